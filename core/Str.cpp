#include "core/Str.h"

#include <boost/format.hpp>
#include <algorithm>
#include <cstring>
#include <istream>
#include <ostream>
#include <vector>

#include "core/DataContainer.h"
#include "core/StreamUtil.h"
#include "platform/Locale.h"
#include "platform/Resources.h"
#include "platform/Text.h"

namespace {

constexpr unsigned char kStrMarker = 0xE0;
constexpr uint32_t kLegacyTag = 0x05765768;

std::u16string_view UpToFirstNul(const std::u16string& s) {
  return std::u16string_view(s).substr(0, std::min(s.size(), s.find(u'\0')));
}

std::u16string FromC(const char16_t* s) { return s ? std::u16string(s) : std::u16string(); }
std::u16string FromW(const wchar_t* s) { return s ? plat::WideToUtf16(s) : std::u16string(); }

bool FormatResult(const boost::wformat& f, std::u16string& out) {
  try {
    out = plat::WideToUtf16(f.str());
    return true;
  } catch (const boost::io::format_error&) {
    return false;
  }
}

}  // namespace

CStr::CStr(unsigned int id) : text_(plat::Resources().GetString(id)) {}
CStr::CStr(const boost::wformat& f) { FormatResult(f, text_); }
CStr::CStr(const char* s) : text_(s ? plat::AnsiToUtf16(s) : std::u16string()) {}
CStr::CStr(const char16_t* s) : text_(FromC(s)) {}
CStr::CStr(const wchar_t* s) : text_(FromW(s)) {}

CStr& CStr::operator=(const boost::wformat& f) {
  std::u16string r;
  if (FormatResult(f, r)) text_ = std::move(r);
  return *this;
}
CStr& CStr::operator=(const char* s) {
  text_ = s ? plat::AnsiToUtf16(s) : std::u16string();
  return *this;
}
CStr& CStr::operator=(const char16_t* s) {
  text_ = FromC(s);
  return *this;
}
CStr& CStr::operator=(const wchar_t* s) {
  text_ = FromW(s);
  return *this;
}

CStr CStr::FromUtf8(std::string_view s) { return CStr(plat::Utf8ToUtf16(s)); }
std::string CStr::ToUtf8() const { return plat::Utf16ToUtf8(text_); }
std::wstring CStr::ToWide() const { return plat::Utf16ToWide(text_); }

CStr& CStr::LoadString(unsigned int id) {
  const auto& r = plat::Resources();
  if (r.HasString(id)) text_ = r.GetString(id);
  return *this;
}

CStr& CStr::Assign(const char* s, int len) {
  if (!s || len <= 0) {
    text_.clear();
  } else {
    text_ = plat::AnsiToUtf16(std::string_view(s, static_cast<size_t>(len)));
  }
  return *this;
}

CStr& CStr::Assign(const std::string& s) {
  text_ = plat::AnsiToUtf16(s);
  return *this;
}

int CStr::Collate(const CStr& o) const { return plat::Collate(text_, o.text_); }
int CStr::Collate(const char16_t* s) const { return s ? plat::Collate(text_, s) : -1; }
int CStr::Collate(const wchar_t* s) const { return s ? plat::Collate(text_, FromW(s)) : -1; }
int CStr::CollateNoCase(const CStr& o) const { return plat::CollateNoCase(text_, o.text_); }
int CStr::CollateNoCase(const char16_t* s) const { return plat::CollateNoCase(text_, s ? s : u""); }
int CStr::CollateNoCase(const wchar_t* s) const { return plat::CollateNoCase(text_, FromW(s)); }

CStr operator+(const CStr& a, const CStr& b) { return CStr(a.text_ + b.text_); }
CStr operator+(const CStr& a, const char16_t* b) { return CStr(a.text_ + FromC(b)); }
CStr operator+(const char16_t* a, const CStr& b) { return CStr(FromC(a) + b.text_); }
CStr operator+(const CStr& a, const wchar_t* b) { return CStr(a.text_ + FromW(b)); }
CStr operator+(const wchar_t* a, const CStr& b) { return CStr(FromW(a) + b.text_); }

CStr& CStr::operator+=(const CStr& o) {
  text_ += o.text_;
  return *this;
}
CStr& CStr::operator+=(const char16_t* s) {
  if (s) text_ += s;
  return *this;
}
CStr& CStr::operator+=(const wchar_t* s) {
  if (s) text_ += FromW(s);
  return *this;
}
CStr& CStr::operator+=(char16_t c) {
  text_ += c;
  return *this;
}
CStr& CStr::operator+=(wchar_t c) {
  text_ += plat::WideToUtf16(std::wstring_view(&c, 1));
  return *this;
}
CStr& CStr::operator+=(const boost::wformat& f) {
  std::u16string r;
  if (FormatResult(f, r)) text_ += r;
  return *this;
}

CStr& CStr::Append(const char16_t* begin, const char16_t* end) {
  if (!begin) return *this;
  if (!end) text_ += begin;
  else if (end > begin) text_.append(begin, static_cast<size_t>(end - begin));
  return *this;
}

CStr& CStr::Append(char16_t c, int count) {
  if (count > 0) text_.append(static_cast<size_t>(count), c);
  return *this;
}

CStr& CStr::AppendWithSeparator(const CStr& other, const CStr& separator) {
  if (other.IsEmpty()) return *this;
  if (!IsEmpty()) text_ += separator.text_;
  text_ += other.text_;
  return *this;
}

bool CStr::IsBlank() const {
  for (char16_t c : text_)
    if (!plat::IsSpace(c)) return false;
  return true;
}

char16_t CStr::GetAt(int index) const {
  return index < 0 || index >= GetLength() ? char16_t(0) : text_[static_cast<size_t>(index)];
}

void CStr::SetAt(int index, char16_t ch) {
  if (index >= 0 && index < GetLength()) text_[static_cast<size_t>(index)] = ch;
}

int CStr::Find(char16_t ch, int start) const {
  if (start < 0) start = 0;
  auto p = text_.find(ch, static_cast<size_t>(start));
  return p == std::u16string::npos ? -1 : static_cast<int>(p);
}

int CStr::Find(const CStr& sub, int start) const {
  if (start < 0) start = 0;
  if (start > GetLength()) return -1;
  auto p = text_.find(sub.text_, static_cast<size_t>(start));
  return p == std::u16string::npos ? -1 : static_cast<int>(p);
}

int CStr::FindLast(const CStr& sub, int start) const {
  if (start < 0) start = 0;
  if (start >= GetLength()) return -1;
  auto p = text_.rfind(sub.text_);
  if (p == std::u16string::npos || static_cast<int>(p) < start) return -1;
  return static_cast<int>(p);
}

int CStr::FindLast(const char16_t* sub, int start) const { return sub ? FindLast(CStr(sub), start) : -1; }

int CStr::ReverseFind(char16_t ch, int start) const {
  if (start < 0) start = 0;
  if (start >= GetLength()) return -1;
  auto p = text_.rfind(ch);
  if (p == std::u16string::npos || static_cast<int>(p) < start) return -1;
  return static_cast<int>(p);
}

int CStr::Insert(int index, const char16_t* s) {
  if (!s) return -1;
  if (index < 0) index = 0;
  if (index > GetLength()) index = GetLength();
  text_.insert(static_cast<size_t>(index), s);
  return GetLength();
}

int CStr::Insert(int index, char16_t ch) {
  if (index < 0) index = 0;
  if (index > GetLength()) index = GetLength();
  text_.insert(text_.begin() + index, ch);
  return GetLength();
}

int CStr::RemoveFirst(const CStr& sub, int start) {
  if (sub.IsEmpty()) return 0;
  int p = Find(sub, start);
  if (p < 0) return 0;
  text_.erase(static_cast<size_t>(p), sub.text_.size());
  return GetLength();
}

void CStr::RemoveAll(const CStr& sub) {
  if (sub.IsEmpty()) return;
  for (;;) {
    auto p = text_.find(sub.text_);
    if (p == std::u16string::npos) return;
    text_.erase(p, sub.text_.size());
  }
}

namespace {

int ReplaceIn(std::u16string& s, const std::u16string& pat, const std::u16string& rep) {
  int n = 0;
  std::u16string out;
  size_t pos = 0;
  for (;;) {
    size_t p = s.find(pat, pos);
    if (p == std::u16string::npos) break;
    out.append(s, pos, p - pos);
    out += rep;
    pos = p + pat.size();
    ++n;
  }
  if (n) {
    out.append(s, pos, std::u16string::npos);
    s = std::move(out);
  }
  return n;
}

}  // namespace

int CStr::Replace(const CStr& pattern, const CStr& replacement, int start) {
  if (IsEmpty() || pattern.IsEmpty()) return -1;
  if (text_.find(pattern.text_) == std::u16string::npos) return -1;
  if (start <= 0) return ReplaceIn(text_, pattern.text_, replacement.text_);
  if (start > GetLength()) start = GetLength();
  std::u16string kept = text_.substr(0, static_cast<size_t>(start));
  std::u16string rest = text_.substr(static_cast<size_t>(start));
  int n = ReplaceIn(rest, pattern.text_, replacement.text_);
  text_ = kept + rest;
  return n + start;
}

int CStr::Replace(char16_t pattern, char16_t replacement, int start) {
  if (IsEmpty()) return -1;
  if (text_.find(pattern) == std::u16string::npos) return -1;
  if (start < 0) start = 0;
  int n = 0;
  for (size_t i = static_cast<size_t>(start); i < text_.size(); ++i)
    if (text_[i] == pattern) {
      text_[i] = replacement;
      ++n;
    }
  return n + start;
}

// Repeats the replacement until the pattern no longer occurs, so that runs
// collapse (four slashes to one). A replacement that contains its pattern
// would never get there: then the first pass is all there is. Nor would
// one that rebuilds the pattern with its neighbours, which only a shorter
// replacement cannot do for ever (each pass shortens the text): a longer
// one stops after the first pass, one of the same length after as many
// passes as the text has characters.
int CStr::ReplaceAll(const CStr& pattern, const CStr& replacement) {
  int first = Replace(pattern, replacement, 0);
  if (first < 0) return first;
  if (replacement.text_.find(pattern.text_) != std::u16string::npos) return first;
  if (replacement.text_.size() > pattern.text_.size()) return first;
  const bool shrinks = replacement.text_.size() < pattern.text_.size();
  size_t passesLeft = text_.size();
  while (!IsEmpty() && text_.find(pattern.text_) != std::u16string::npos && (shrinks || passesLeft-- > 0))
    Replace(pattern, replacement, 0);
  return first;
}

int CStr::ReplaceAll(char16_t pattern, char16_t replacement) {
  // One pass replaces every occurrence; a character replaced by itself is stable.
  return Replace(pattern, replacement, 0);
}

CStr CStr::Mid(int start, int count) const {
  if (start < 0) start = 0;
  if (start >= GetLength()) return CStr();
  size_t n = count < 0 ? std::u16string::npos : static_cast<size_t>(count);
  return CStr(text_.substr(static_cast<size_t>(start), n));
}

CStr CStr::Left(int count) const {
  if (count <= 0) return CStr();
  return CStr(text_.substr(0, static_cast<size_t>(count)));
}

CStr CStr::Right(int count) const {
  if (count <= 0) return CStr();
  if (count >= GetLength()) return *this;
  return CStr(text_.substr(text_.size() - static_cast<size_t>(count)));
}

CStr& CStr::Trim() {
  TrimRight();
  return TrimLeft();
}

CStr& CStr::TrimLeft() {
  size_t i = 0;
  while (i < text_.size() && plat::IsSpace(text_[i])) ++i;
  text_.erase(0, i);
  return *this;
}

CStr& CStr::TrimRight() {
  size_t n = text_.size();
  while (n > 0 && plat::IsSpace(text_[n - 1])) --n;
  text_.resize(n);
  return *this;
}

CStr& CStr::TrimRightNewlines() {
  size_t n = text_.size();
  while (n > 0 && (text_[n - 1] == u'\r' || text_[n - 1] == u'\n')) --n;
  text_.resize(n);
  return *this;
}

CStr& CStr::MakeLower() {
  plat::ToLowerInPlace(text_);
  return *this;
}

CStr& CStr::MakeUpper() {
  plat::ToUpperInPlace(text_);
  return *this;
}

const char* CStr::GetAnsi() const {
  narrow_ = plat::Utf16ToAnsi(text_);
  return narrow_.c_str();
}

int CStr::CopyToAnsi(char* dst, int len) const {
  if (!dst) return 0;
  narrow_ = plat::Utf16ToAnsi(text_);
  if (len < 1) len = static_cast<int>(narrow_.size()) + 1;
  size_t n = std::min(static_cast<size_t>(len), narrow_.size() + 1);
  std::memcpy(dst, narrow_.c_str(), n);
  dst[len - 1] = 0;
  return static_cast<int>(std::strlen(dst));
}

int CStr::CopyToWide(char16_t* dst, int count) const {
  if (!dst) return 0;
  if (count < 1 || count > GetLength()) count = GetLength();
  std::memcpy(dst, text_.data(), static_cast<size_t>(count) * sizeof(char16_t));
  dst[count] = 0;
  return count;
}

int CStr::GetStoredSize() const { return text_.empty() ? 7 : static_cast<int>(9 + 2 * text_.size()); }

void CStr::Write(std::ostream& os) const {
  // The whole text goes out, a NUL inside it too: the count covers every
  // code unit. Readers (ours among them) stop at the first NUL, so such a
  // text reads back as its part before the NUL.
  os.put(static_cast<char>(kStrMarker));
  zad::WriteLE<uint16_t>(os, 1);
  uint32_t n = text_.empty() ? 0 : static_cast<uint32_t>(2 * text_.size() + 2);
  zad::WriteLE<uint32_t>(os, n);
  if (n) {
    for (char16_t c : text_) zad::WriteLE<uint16_t>(os, static_cast<uint16_t>(c));
    zad::WriteLE<uint16_t>(os, 0);
  }
}

void CStr::Read(std::istream& is) {
  int c = is.peek();
  if (c == std::char_traits<char>::eof()) {
    // Nothing to read: the record ends here, which is a short read.
    is.setstate(std::ios::failbit);
    return;
  }
  if (static_cast<unsigned char>(c) == kStrMarker) {
    is.get();
    uint16_t ver = 0;
    uint32_t n = 0;
    if (!zad::ReadLE(is, ver) || !zad::ReadLE(is, n)) return;
    if (n == 0) {
      text_.clear();
      return;
    }
    std::string bytes;
    // The count comes from the file: read only what is there, so a damaged
    // count fails the read instead of allocating it.
    if (!zad::ReadBytesBounded(is, n, bytes)) return;
    std::u16string t;
    t.reserve(n / 2 + 1);
    for (size_t i = 0; i < bytes.size(); i += 2) {
      uint16_t u = static_cast<unsigned char>(bytes[i]);
      if (i + 1 < bytes.size()) u |= static_cast<uint16_t>(static_cast<unsigned char>(bytes[i + 1]) << 8);
      if (u == 0) break;
      t.push_back(static_cast<char16_t>(u));
    }
    text_ = std::move(t);
    return;
  }
  if (IsLegacyStrRecordNext(is)) {
    uint32_t tag = 0, len = 0;
    zad::ReadLE(is, tag);
    if (!zad::ReadLE(is, len)) return;
    if (len >= 0x7FFFFFFF) {
      is.setstate(std::ios::failbit);
      return;
    }
    ReadAnsi(is, static_cast<int>(len + 1));
  }
}

void CStr::ReadAnsi(std::istream& is, int n) {
  if (n <= 0) {
    text_.clear();
    return;
  }
  std::string bytes;
  if (!zad::ReadBytesBounded(is, static_cast<uint64_t>(n), bytes)) return;
  size_t z = bytes.find('\0');
  if (z != std::string::npos) bytes.resize(z);
  text_ = plat::AnsiToUtf16(bytes);
}

void CStr::WriteAnsiFixed(std::ostream& os, int len) const {
  if (len <= 0) return;
  narrow_ = plat::Utf16ToAnsi(UpToFirstNul(text_));
  std::string out(static_cast<size_t>(len), '\0');
  std::memcpy(out.data(), narrow_.data(), std::min(narrow_.size(), out.size()));
  os.write(out.data(), len);
}

bool IsStrRecordNext(std::istream& is) {
  int c = is.peek();
  return c != std::char_traits<char>::eof() && static_cast<unsigned char>(c) == kStrMarker;
}

bool IsLegacyStrRecordNext(std::istream& is) {
  auto pos = is.tellg();
  unsigned char b[4] = {0, 0, 0, 0};
  is.read(reinterpret_cast<char*>(b), 4);
  bool ok = is.gcount() == 4;
  is.clear();
  is.seekg(pos);
  if (!ok) return false;
  uint32_t v = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
  return v == kLegacyTag;
}

void Serialize(SStreamRef& ref, CStr& s) {
  if (!ref.IsGood()) return;
  if (ref.IsReading()) s.Read(ref.GetIStream());
  else s.Write(ref.GetOStream());
}

void SerializeAnsi(SStreamRef& ref, CStr& s, int n) {
  if (ref.CanRead()) s.ReadAnsi(ref.GetIStream(), n);
}

std::wostream& operator<<(std::wostream& os, const CStr& s) { return os << s.ToWide(); }
std::ostream& operator<<(std::ostream& os, const CStr& s) { return os << s.ToUtf8(); }
