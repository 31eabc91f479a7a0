// CFileSelectorInfo: the remembered settings of one default folder (directory
// kind): its settings section in the profile file, its folder and file-name
// pattern, the status filter and sort order last chosen, and the folder below
// the documents root used when nothing was remembered or the remembered
// folder has gone.
#pragma once
#include <cstdint>

#include "core/FileSpec.h"
#include "core/Str.h"

class CFileSelectorInfo {
 public:
  CFileSelectorInfo() = default;
  CFileSelectorInfo(const CStr& section, const CStr& defaultSubFolder, const CStr& pattern, uint32_t status,
                    int32_t messageId);
  CFileSelectorInfo(const CFileSelectorInfo&) = default;
  CFileSelectorInfo& operator=(const CFileSelectorInfo&) = default;
  virtual ~CFileSelectorInfo() = default;

  // Reads "Status", "SortColumn", "SortAscending" and "Directory" from its
  // section; a missing folder is replaced (with a message) and saved.
  void Load();
  void Save() const;
  // Replaces the folder (the file name is kept) and saves, unless this is the
  // shared fallback information or a library.
  void SetDirectory(const CStr& folder);

  const CStr& GetSection() const { return section_; }
  const CFileSpec& GetPath() const { return path_; }
  uint32_t GetStatusFilter() const { return status_; }
  void SetStatusFilter(uint32_t s) { status_ = s; }
  int32_t GetMessageId() const { return messageId_; }
  uint32_t GetSortColumn() const { return sortColumn_; }
  uint32_t GetSortFlag() const { return sortFlag_; }
  void SetSort(uint32_t column, uint32_t flag) {
    sortColumn_ = column;
    sortFlag_ = flag;
  }
  const CStr& GetDefaultSubFolder() const { return defaultSubFolder_; }
  bool IsLibrary() const;
  // Libraries: the whole path is the library file; enabled tells whether the
  // edition uses the library of that file type.
  void SetPath(const CFileSpec& path) { path_ = path; }
  bool IsEnabled() const { return enabled_ != 0; }
  void SetEnabled(bool enabled) { enabled_ = enabled ? 1 : 0; }

  // The shared information answered for a directory kind nobody holds.
  static CFileSelectorInfo& Fallback();
  bool IsFallback() const;

 private:
  CStr section_;
  CFileSpec path_;
  uint32_t status_ = 0;
  int32_t messageId_ = 0;
  uint32_t sortColumn_ = 0;
  uint32_t sortFlag_ = 0;
  CStr defaultSubFolder_;
  uint8_t enabled_ = 0;
};

// The library path for a library information, else empty.
CStr GetDirectoryInfoPath(const CFileSelectorInfo& info);
// The full path for a library, else the folder.
CStr GetDirectoryInfoDisplay(const CFileSelectorInfo& info);
// A folder that exists and that the user log-on mode allows: the given one,
// else (with the message of messageId, 1566 when 0) the documents root plus
// the sub-folder, else the root itself.
CStr EnsureValidFolder(const CStr& folder, int32_t messageId, const CStr& subFolder);
// In the user log-on mode only folders below the documents root or the
// custom repository folder may be used; outside it every folder may.
bool IsAllowedFolder(const CStr& path);
// The base of the remembered folders: the custom repository folder (with a
// trailing backslash) in the user log-on mode, else the documents root.
CStr GetDirectoryBase();
