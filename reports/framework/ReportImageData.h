// The image item of a report page (the header logo is its main user). A
// bitmap file is read into a process-wide cache the first time its pixels
// are needed, so that every page showing the same logo shares one copy; any
// other file is left to the report windows, which draw it from its path.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "reports/framework/ReportModel.h"

namespace plat {
class File;
}

// Where the parts of a bitmap file lie, once checked against its length.
struct SBitmapLayout {
  size_t infoOffset = 14;
  size_t infoSize = 0;  // the BITMAPINFO: header and colour table
  size_t bitsOffset = 0;
  size_t bitsSize = 0;
};
// false unless the bytes are a bitmap file whose header, pixel offset and
// image size all lie within the data.
bool CheckBitmapFile(const std::string& bytes, SBitmapLayout* layout);
// The same from the first bytes of a file (at least its headers) and its length.
bool CheckBitmapHeader(const std::string& head, uint64_t fileSize, SBitmapLayout* layout);

class CReportImageCache {
 public:
  struct SEntry {
    uint32_t useCount = 0;
    std::string data;
    bool valid = false;  // the bytes passed CheckBitmapFile
    SBitmapLayout layout;
    const uint8_t* Info() const { return valid ? reinterpret_cast<const uint8_t*>(data.data()) + layout.infoOffset : nullptr; }
    const uint8_t* Bits() const { return valid ? reinterpret_cast<const uint8_t*>(data.data()) + layout.bitsOffset : nullptr; }
  };
  void Load(const CStr& path);
  void Release(const CStr& path);
  const SEntry* Find(const CStr& path) const;
  size_t GetEntryCount() const { return entries_.size(); }

 private:
  std::map<CStr, SEntry> entries_;
};

CReportImageCache& GetReportImageCache();

class CReportImageData : public CReportDataItemBase {
 public:
  enum EKind : int { kNone = 0, kBitmapOld = 1, kBitmap = 2, kMetafile = 3 };
  CReportImageData() = default;
  ~CReportImageData() override;

  // false (kind 0) for a file that does not open, and for a file that starts
  // like a bitmap but whose header does not fit its length.
  bool LoadFile(const CStr& path);
  // The same with the file at path already open (the caller's, left open).
  bool LoadOpenedFile(const CStr& path, plat::File& file);
  int GetKind() const { return kind_; }
  const CStr& GetPath() const { return path_; }
  bool IsBitmap() const { return kind_ == kBitmapOld || kind_ == kBitmap; }
  bool IsMetafile() const { return kind_ == kMetafile; }
  // An enhanced metafile, which this program cannot draw (the report windows
  // log that once per file and draw nothing).
  bool IsEnhancedMetafile() const { return isEmf_; }
  const uint8_t* GetBitmapInfo();
  const uint8_t* GetBits();
  size_t GetBitmapInfoSize();
  size_t GetBitsSize();
  bool HoldsCacheUse() const { return cacheUse_; }

 private:
  const CReportImageCache::SEntry* Entry();
  void Forget(const CStr& path);
  bool ReadOpened(const CStr& path, plat::File& file);
  int kind_ = kNone;
  CStr path_;
  bool cacheUse_ = false;
  bool isEmf_ = false;
};

// Logs, once per path in a program run, that a metafile is not drawn.
void NoteUndrawableMetafile(const CStr& path);
// Logs, once per path in a program run, that records of a metafile were not
// drawn (the picture may look incomplete).
void NotePartlyDrawnMetafile(const CStr& path, int records);
