#include "reports/output/ImageCache.h"

#include <memory>

#include "platform/File.h"
#include "reports/output/EmfPlayer.h"
#include "platform/FileSystem.h"
#include "platform/ui/DrawTargets.h"
#include "platform/ui/Picture.h"

namespace {

// Larger files are not pictures a report shows; they are not read at all.
constexpr int64_t kMaxPictureBytes = 64ll << 20;
// Nor are pictures larger than this drawn (their bitmap would be huge).
constexpr int kMaxPictureSide = 8000;

bool ReadPicture(const CStr& path, CReportImageFileCache::SEntry& e) {
  plat::File f;
  const std::string native = plat::NativePath(path.View());
  if (f.Open(native, plat::File::ReadOnly) != 0) return false;
  const int64_t size = f.Size();
  if (size <= 0 || size > kMaxPictureBytes) return false;
  std::string bytes(static_cast<size_t>(size), '\0');
  if (f.ReadAt(0, bytes.data(), bytes.size()) != size) return false;
  // An enhanced metafile is played into a bitmap of its own size (on a
  // white ground), which is then stretched like any other picture.
  if (NEmf::IsEnhancedMetafile(bytes)) {
    const plat::Size s = NEmf::PictureSize(bytes);
    if (s.cx <= 0 || s.cy <= 0 || s.cx > kMaxPictureSide || s.cy > kMaxPictureSide) {
      NoteUndrawableMetafile(path);
      return false;
    }
    plat::ImageBuffer buffer(s.cx, s.cy);
    buffer.Fill(plat::Rgb(255, 255, 255));
    bool played;
    NEmf::SPlayStats stats;
    {
      std::unique_ptr<plat::DrawContext> dc = buffer.Begin();
      played = NEmf::Play(bytes, *dc, plat::Rect{0, 0, s.cx, s.cy}, &stats);
    }
    if (!played) NoteUndrawableMetafile(path);
    else if (stats.unknown > 0) NotePartlyDrawnMetafile(path, stats.unknown);
    e.bitmap = buffer.ToBmp();
    // A metafile that plays is drawn from its records wherever it goes, so a
    // vector logo is as sharp on paper and in a PDF as the page itself; the
    // bitmap is what a failed play falls back on.
    if (played) e.metafile = std::move(bytes);
    return CheckBitmapFile(e.bitmap, &e.layout);
  }
  plat::Picture picture;
  if (!picture.Load(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) return false;
  const plat::Size s = picture.GetSize();
  if (s.cx <= 0 || s.cy <= 0 || s.cx > kMaxPictureSide || s.cy > kMaxPictureSide) return false;
  plat::ImageBuffer buffer(s.cx, s.cy);
  {
    std::unique_ptr<plat::DrawContext> dc = buffer.Begin();
    if (!dc->DrawImageFile(plat::Rect{0, 0, s.cx, s.cy}, native)) return false;
  }
  e.bitmap = buffer.ToBmp();
  return CheckBitmapFile(e.bitmap, &e.layout);
}

}  // namespace

void CReportImageFileCache::AcquireMetafile(const CStr& path) {
  for (SEntry& e : entries_) {
    if (e.path == path) {
      if (e.count < 0xFFFF) ++e.count;
      return;
    }
  }
  SEntry e;
  e.path = path;
  e.count = 1;
  e.loaded = ReadPicture(path, e);
  if (!e.loaded) e.bitmap.clear();
  entries_.push_back(std::move(e));
}

void CReportImageFileCache::ReleaseMetafile(const CStr& path) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->path != path) continue;
    if (it->count > 0) --it->count;
    if (it->count == 0) entries_.erase(it);
    return;
  }
}

const CReportImageFileCache::SEntry* CReportImageFileCache::Find(const CStr& path) const {
  for (const SEntry& e : entries_)
    if (e.path == path) return &e;
  return nullptr;
}

bool CReportImageFileCache::Draw(const CStr& path, plat::DrawContext& dc, const plat::Rect& r) const {
  const SEntry* e = Find(path);
  if (!e || !e->loaded) return false;
  if (!e->metafile.empty()) {
    const int saved = dc.Save();
    dc.IntersectClipRect(r);
    dc.FillRect(r, plat::Rgb(255, 255, 255));
    const bool played = NEmf::Play(e->metafile, dc, r);
    dc.Restore(saved);
    if (played) return true;
  }
  const auto* base = reinterpret_cast<const uint8_t*>(e->bitmap.data());
  return dc.StretchDib(r, base + e->layout.infoOffset, e->layout.infoSize, base + e->layout.bitsOffset,
                       e->layout.bitsSize);
}

CReportImageFileCache& GetReportImageFileCache() {
  static CReportImageFileCache* cache = new CReportImageFileCache();
  return *cache;
}
