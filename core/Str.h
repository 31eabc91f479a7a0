// CStr: the program's one string type. UTF-16 code units (char16_t), compared
// by the collation of the C run-time's current locale, with one stored form
// that every persistent class uses for its text fields.
//
// Wide C strings appear in two kinds here: `const char16_t*` (u"...") is our
// text as it is; `const wchar_t*` (L"...", UTF-32 on this platform) is
// converted. Lengths and indexes are always UTF-16 code units.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include <boost/format/format_fwd.hpp>

class SStreamRef;

class CStr {
 public:
  using Char = char16_t;

  CStr() = default;
  CStr(const CStr& o) : text_(o.text_) {}
  CStr(CStr&& o) noexcept : text_(std::move(o.text_)) {}
  explicit CStr(unsigned int id);  // string-table entry; unknown id gives ""
  CStr(const boost::wformat& f);
  CStr(const char* s);            // from the ANSI code page; null gives ""
  CStr(const char16_t* s);
  CStr(const wchar_t* s);
  CStr(std::u16string s) : text_(std::move(s)) {}
  CStr(std::u16string_view s) : text_(s) {}
  virtual ~CStr() = default;

  CStr& operator=(const CStr& o) {
    text_ = o.text_;
    return *this;
  }
  CStr& operator=(CStr&& o) noexcept {
    text_ = std::move(o.text_);
    return *this;
  }
  CStr& operator=(const boost::wformat& f);
  CStr& operator=(const char* s);
  CStr& operator=(const char16_t* s);
  CStr& operator=(const wchar_t* s);

  static CStr FromUtf8(std::string_view s);
  std::string ToUtf8() const;
  std::wstring ToWide() const;  // UTF-32, for wide streams and Boost.Format
  const std::u16string& Std() const { return text_; }
  std::u16string_view View() const { return text_; }

  CStr& LoadString(unsigned int id);
  CStr& Assign(const char* s, int len);
  CStr& Assign(const std::string& s);
  void Empty() { text_.clear(); }

  // Comparison by collation.
  int Collate(const CStr& o) const;
  int Collate(const char16_t* s) const;  // -1 for null
  int Collate(const wchar_t* s) const;
  int CollateNoCase(const CStr& o) const;
  int CollateNoCase(const char16_t* s) const;  // null compares like ""
  int CollateNoCase(const wchar_t* s) const;

  friend bool operator==(const CStr& a, const CStr& b) { return a.Collate(b) == 0; }
  friend bool operator==(const CStr& a, const char16_t* b) { return b && a.Collate(b) == 0; }
  friend bool operator==(const char16_t* a, const CStr& b) { return a && b.Collate(a) == 0; }
  friend bool operator==(const CStr& a, const wchar_t* b) { return b && a.Collate(b) == 0; }
  friend bool operator==(const wchar_t* a, const CStr& b) { return a && b.Collate(a) == 0; }
  friend bool operator!=(const CStr& a, const CStr& b) { return !(a == b); }
  friend bool operator!=(const CStr& a, const char16_t* b) { return !(a == b); }
  friend bool operator!=(const char16_t* a, const CStr& b) { return !(a == b); }
  friend bool operator!=(const CStr& a, const wchar_t* b) { return !(a == b); }
  friend bool operator!=(const wchar_t* a, const CStr& b) { return !(a == b); }
  friend bool operator<(const CStr& a, const CStr& b) { return a.Collate(b) < 0; }
  friend bool operator>(const CStr& a, const CStr& b) { return a.Collate(b) > 0; }
  friend bool operator>(const CStr& a, const char16_t* b) { return b && a.Collate(b) > 0; }
  friend bool operator>(const CStr& a, const wchar_t* b) { return b && a.Collate(b) > 0; }

  // Concatenation.
  friend CStr operator+(const CStr& a, const CStr& b);
  friend CStr operator+(const CStr& a, const char16_t* b);
  friend CStr operator+(const char16_t* a, const CStr& b);
  friend CStr operator+(const CStr& a, const wchar_t* b);
  friend CStr operator+(const wchar_t* a, const CStr& b);
  CStr& operator+=(const CStr& o);
  CStr& operator+=(const char16_t* s);
  CStr& operator+=(const wchar_t* s);
  CStr& operator+=(char16_t c);
  CStr& operator+=(wchar_t c);
  CStr& operator+=(const boost::wformat& f);
  CStr& Append(const char16_t* begin, const char16_t* end);
  CStr& Append(char16_t c, int count);
  CStr& AppendWithSeparator(const CStr& other, const CStr& separator);

  // Access, search and editing.
  int GetLength() const { return static_cast<int>(text_.size()); }
  const char16_t* GetString() const { return text_.c_str(); }
  bool IsEmpty() const { return text_.empty(); }
  bool IsBlank() const;
  char16_t GetAt(int index) const;
  void SetAt(int index, char16_t ch);
  int Find(char16_t ch, int start = 0) const;
  int Find(const CStr& sub, int start = 0) const;
  int FindLast(const CStr& sub, int start = 0) const;
  int FindLast(const char16_t* sub, int start = 0) const;
  int ReverseFind(char16_t ch, int start = 0) const;
  int Insert(int index, const char16_t* s);
  int Insert(int index, char16_t ch);
  int RemoveFirst(const CStr& sub, int start = 0);
  void RemoveAll(const CStr& sub);
  int Replace(const CStr& pattern, const CStr& replacement, int start = 0);
  int Replace(char16_t pattern, char16_t replacement, int start = 0);
  int ReplaceAll(const CStr& pattern, const CStr& replacement);
  int ReplaceAll(char16_t pattern, char16_t replacement);
  CStr Mid(int start, int count = -1) const;
  CStr Left(int count) const;
  CStr Right(int count) const;
  CStr& Trim();
  CStr& TrimLeft();
  CStr& TrimRight();
  CStr& TrimRightNewlines();
  CStr& MakeLower();
  CStr& MakeUpper();

  // The ANSI (Windows-1252) form, kept in a buffer of this object.
  const char* GetAnsi() const;
  int CopyToAnsi(char* dst, int len) const;
  int CopyToWide(char16_t* dst, int count) const;

  // Stored form.
  void Write(std::ostream& os) const;
  void Read(std::istream& is);
  // Bytes that Write gives: the text up to its first NUL.
  int GetStoredSize() const;
  void ReadAnsi(std::istream& is, int n);
  void WriteAnsiFixed(std::ostream& os, int len) const;

 private:
  std::u16string text_;
  mutable std::string narrow_;  // conversion buffer only; not part of the value
};

bool IsStrRecordNext(std::istream& is);
bool IsLegacyStrRecordNext(std::istream& is);

void Serialize(SStreamRef& ref, CStr& s);
void SerializeAnsi(SStreamRef& ref, CStr& s, int n);

std::wostream& operator<<(std::wostream& os, const CStr& s);
std::ostream& operator<<(std::ostream& os, const CStr& s);  // UTF-8, for tests and logs

// Hash for unordered containers (code units, not collation).
struct CStrHash {
  size_t operator()(const CStr& s) const { return std::hash<std::u16string>()(s.Std()); }
};
