// The pictures that image windows draw from a file path (every image item
// that is not a bitmap: pictures in other formats, metafiles), loaded once
// per path and shared by every window that shows it. A window acquires the
// path on its first drawing and releases it when its item changes or it
// goes; the loaded picture lives while any window holds the path.
//
// An enhanced metafile is played once into a picture of its own size. A
// file that cannot be drawn (unreadable, not a picture, a metafile whose
// records cannot be played) is cached without a picture, and drawing it
// draws nothing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Str.h"
#include "platform/ui/DrawContext.h"
#include "reports/framework/ReportImageData.h"

class CReportImageFileCache {
 public:
  struct SEntry {
    CStr path;
    uint16_t count = 0;
    bool loaded = false;      // a picture could be read
    std::string bitmap;       // the picture as a bitmap file
    std::string metafile;     // an enhanced metafile's own records, drawn at the output's resolution
    SBitmapLayout layout;
  };

  // Raises the path's count, or reads the file for a new entry.
  void AcquireMetafile(const CStr& path);
  // Lowers the count; at 0 the picture goes. A path without an entry is ignored.
  void ReleaseMetafile(const CStr& path);
  const SEntry* Find(const CStr& path) const;
  size_t GetEntryCount() const { return entries_.size(); }
  // Draws the path's picture stretched into r; false when there is none.
  bool Draw(const CStr& path, plat::DrawContext& dc, const plat::Rect& r) const;

 private:
  std::vector<SEntry> entries_;
};

// The one cache of the process (made on first use).
CReportImageFileCache& GetReportImageFileCache();
