// CFileFilterList: the file-type filters of one file selector, pairs of a
// description and a pattern ("*.SMP", or several joined with "; "), in the
// order the file dialog offers them. Duplicate pairs are ignored.
#pragma once
#include <vector>

#include "core/FileSpec.h"
#include "core/Str.h"

class CFileFilterList {
 public:
  struct SEntry {
    CStr name;
    CStr pattern;
  };

  void Add(const CStr& name, const CStr& pattern);
  // The description and pattern of a file kind of the file-kind table.
  void AddFileKind(int32_t kind);
  void AddAllFiles();
  // With two or more entries: an entry of all patterns joined with "; " put
  // in front; fewer entries change nothing.
  void AddCombined(const CStr& name);
  void Clear() { entries_.clear(); }

  size_t GetCount() const { return entries_.size(); }
  const std::vector<SEntry>& Entries() const { return entries_; }
  CStr GetPattern(int index) const;
  // form 0 the name, 1 the pattern, 2 name and pattern.
  CStr GetText(int index, int form) const;
  // The path has the extension of one of the patterns.
  bool MatchesAny(const CFileSpec& path) const;
  // 1-based index of the first entry with the extension of the current
  // filter (a combined first entry is skipped); 1 when none.
  int IndexOf(const CStr& currentFilter) const;

  // The extensions of a pattern that may join several with ";".
  static std::vector<CStr> PatternExtensions(const CStr& pattern);
  static CStr ExtensionOf(const CStr& pattern);

 private:
  std::vector<SEntry> entries_;
};
