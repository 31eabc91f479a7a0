// CFileSpec: a file or folder path, kept as its full text and as its parts
// (root, directory, stem, extension, and the derived folder and file name).
// Input may use either separator and surrounding blanks; the full path is
// always rebuilt with backslashes, which is the form records and settings
// store. A POSIX absolute path (/home/lab/a.smp) gets the root "Z:" (the
// POSIX root as a drive), so it is stored as Z:\home\lab\a.smp; platform/
// turns it back into /home/lab/a.smp where a file is opened (plat::NativePath).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/DataContainer.h"
#include "core/Str.h"

class CFileSpec : public CBaseDataContainer {
 public:
  CFileSpec() = default;
  CFileSpec(const CStr& text) { Set(text); }
  CFileSpec(const char16_t* text) { Set(text ? CStr(text) : CStr()); }
  CFileSpec(const wchar_t* text) { Set(text ? CStr(text) : CStr()); }
  CFileSpec(const CFileSpec& o) : CBaseDataContainer() { Set(o.full_); }
  CFileSpec& operator=(const CFileSpec& o) {
    if (this != &o) Set(CStr(o.full_));
    return *this;
  }
  CFileSpec& operator=(const CStr& text) {
    Set(text);
    return *this;
  }
  CFileSpec& operator=(const char16_t* text) {
    Set(text ? CStr(text) : CStr());
    return *this;
  }
  ~CFileSpec() override = default;

  // A spec from a native (POSIX, UTF-8) path.
  static CFileSpec FromNative(const std::string& native);
  // The native path where this spec is opened; empty when its root is not mapped.
  std::string NativePath() const;

  // Paths compare as the file system does: this one tells case apart, so
  // /d/A.SMP and /d/a.smp are two files.
  friend bool operator==(const CFileSpec& a, const CFileSpec& b) { return a.full_.Std() == b.full_.Std(); }
  friend bool operator!=(const CFileSpec& a, const CFileSpec& b) { return !(a == b); }
  friend bool operator==(const CFileSpec& a, const CStr& b) { return a.full_.Std() == b.Std(); }
  friend bool operator<(const CFileSpec& a, const CFileSpec& b) { return a.full_.Collate(b.full_) < 0; }
  bool IsEmpty() const { return full_.IsEmpty(); }

  void Set(const CStr& text);
  void Clear();
  void SetFolder(const CStr& text);
  void SetDirectory(const CStr& text);
  void SetExtension(const CStr& text);
  void SetStem(const CStr& text);
  void SetFileName(const CStr& text);
  CStr SetFileNameFromPath(const CStr& path);
  CStr SetStemFromPath(const CStr& path);

  const CStr& GetFullPath() const { return full_; }
  const CStr& GetRoot() const { return root_; }
  const CStr& GetDirectory() const { return directory_; }
  const CStr& GetStem() const { return stem_; }
  const CStr& GetExtension() const { return extension_; }
  const CStr& GetFolder() const { return folder_; }
  const CStr& GetFileName() const { return fileName_; }
  bool IsNetwork() const { return network_; }

  CStr GetExtensionNoDot() const;
  bool SameExtension(const CFileSpec& o) const;
  bool ExtensionIn(const std::vector<CFileSpec>& list) const;
  bool HasWildcards() const;
  bool IsAbsolute() const;
  bool MatchesPattern(const CFileSpec& pattern) const;
  void ResolveAgainst(const CFileSpec& base);
  void ResolveDotRelative(const CFileSpec& base);

  // File-system queries; failures are logged as information entries and give
  // the negative answer.
  bool FileExists() const;
  bool FolderExists() const;
  bool RootExists() const;
  bool IsWritable(bool tryOpen = false) const;
  bool CreateFolder() const;
  bool RemoveFile() const;
  uint64_t GetFolderWriteTime() const;
  uint64_t GetLastWriteTime() const;
  // The path as the user reads it: the native form (/home/lab/a.smp), or the
  // stored form where the root maps to no native folder. Every text shown to
  // the user (titles, pages, messages, the event log) takes this form; the
  // stored form stays inside records and settings.
  CStr GetDisplayPath() const;
  // The display path shortened to at most maxChars with an ellipsis in the
  // middle, the file name kept.
  CStr GetCompactPath(int maxChars) const;

  void Reset() override { Clear(); }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // Describes the spec to the reflection layer: one text member, the full path.
  static void RegisterMeta();

  // The wildcard rule of MatchesPattern, for one part.
  static bool WildcardMatch(const CStr& value, const CStr& pattern);

 private:
  void Rebuild();
  CStr full_, root_, directory_, stem_, extension_, folder_, fileName_;
  bool network_ = false;
};

// Predicate: does a path text have the same file name as the one it was made from?
class SameFileName {
 public:
  explicit SameFileName(const CStr& path);
  bool operator()(const CStr& path) const;

 private:
  std::shared_ptr<CStr> name_;
};

// Whether a path text is plain ASCII (no NUL): such a text is parsed from
// itself alone, whatever the locale, so its parse may be kept and shared.
bool IsPlainAsciiPath(const std::u16string& s);

// Last-write time of a file or folder (seconds since 1970 UTC); throws
// std::runtime_error("last_write_time") when it cannot be read.
uint64_t FileLastWriteTime(const CStr& path);

enum : unsigned { IDS_FS_ERROR = 2719, IDS_FILESPEC_LABEL = 3613 };
