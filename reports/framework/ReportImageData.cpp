#include "reports/framework/ReportImageData.h"

#include <cstring>
#include <mutex>
#include <set>

#include "core/FormatText.h"
#include "core/Log.h"
#include "platform/File.h"
#include "platform/FileSystem.h"

namespace {

// A logo is a few kilobytes; a picture file past this is not read whole.
constexpr int64_t kMaxImageBytes = 64 << 20;
constexpr unsigned IDS_BAD_BITMAP = 10380;
constexpr unsigned IDS_METAFILE_NOT_DRAWN = 10381;
constexpr unsigned IDS_METAFILE_PARTLY_DRAWN = 10382;

template <class T>
T Get(const std::string& b, size_t at) {
  T v{};
  std::memcpy(&v, b.data() + at, sizeof(T));
  return v;
}

}  // namespace

bool CheckBitmapFile(const std::string& b, SBitmapLayout* out) { return CheckBitmapHeader(b, b.size(), out); }

bool CheckBitmapHeader(const std::string& b, uint64_t size, SBitmapLayout* out) {
  if (size < 14 + 12 || b.size() < 14 + 12 || b[0] != 'B' || b[1] != 'M') return false;
  const uint32_t bitsOffset = Get<uint32_t>(b, 10);
  const uint32_t headerSize = Get<uint32_t>(b, 14);
  if (headerSize != 12 && (headerSize < 40 || headerSize > 124)) return false;
  if (14ull + headerSize > size || 14ull + headerSize > b.size()) return false;
  int64_t width, height;
  uint16_t bitCount;
  uint32_t compression = 0, clrUsed = 0, imageSize = 0;
  if (headerSize == 12) {
    width = Get<uint16_t>(b, 18);
    height = Get<uint16_t>(b, 20);
    bitCount = Get<uint16_t>(b, 24);
  } else {
    width = Get<int32_t>(b, 18);
    height = Get<int32_t>(b, 22);
    bitCount = Get<uint16_t>(b, 28);
    compression = Get<uint32_t>(b, 30);
    imageSize = Get<uint32_t>(b, 34);
    clrUsed = Get<uint32_t>(b, 46);
  }
  if (height < 0) height = -height;
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535) return false;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
    return false;
  uint64_t infoSize = headerSize;
  if (compression == 3 && headerSize == 40) infoSize += 12;  // the three masks follow the header
  const uint64_t entrySize = headerSize == 12 ? 3 : 4;
  uint64_t colours = bitCount <= 8 ? (clrUsed ? clrUsed : (1ull << bitCount)) : clrUsed;
  if (colours > 256) return false;
  infoSize += colours * entrySize;
  if (bitsOffset < 14 || bitsOffset > size) return false;
  // Some writers leave out unused palette entries: the pixels may start
  // inside the nominal colour table, never inside the header.
  if (bitsOffset < 14 + headerSize) return false;
  if (14 + infoSize > bitsOffset) infoSize = bitsOffset - 14;
  uint64_t need;
  if (compression == 0 || compression == 3) {
    const uint64_t stride = ((static_cast<uint64_t>(width) * bitCount + 31) / 32) * 4;
    need = stride * static_cast<uint64_t>(height);
  } else if (compression == 1 || compression == 2) {
    need = imageSize;
    if (need == 0) return false;
  } else {
    return false;  // embedded JPEG or PNG: not a plain bitmap
  }
  if (static_cast<uint64_t>(bitsOffset) + need > size) return false;
  if (out) {
    out->infoOffset = 14;
    out->infoSize = static_cast<size_t>(infoSize);
    out->bitsOffset = bitsOffset;
    out->bitsSize = static_cast<size_t>(need);
  }
  return true;
}

void CReportImageCache::Load(const CStr& path) {
  auto it = entries_.find(path);
  if (it != entries_.end()) {
    ++it->second.useCount;
    return;
  }
  std::string data;
  if (plat::ReadFile(plat::NativePath(path.View()), data, kMaxImageBytes) != 0) return;
  SEntry e;
  e.useCount = 1;
  e.data = std::move(data);
  e.valid = CheckBitmapFile(e.data, &e.layout);
  entries_.emplace(path, std::move(e));
}

void CReportImageCache::Release(const CStr& path) {
  auto it = entries_.find(path);
  if (it == entries_.end()) return;
  if (--it->second.useCount == 0) entries_.erase(it);
}

const CReportImageCache::SEntry* CReportImageCache::Find(const CStr& path) const {
  auto it = entries_.find(path);
  return it == entries_.end() ? nullptr : &it->second;
}

CReportImageCache& GetReportImageCache() {
  static CReportImageCache cache;
  return cache;
}

CReportImageData::~CReportImageData() {
  if (cacheUse_ && kind_ == kBitmap) GetReportImageCache().Release(path_);
}

void CReportImageData::Forget(const CStr& p) {
  if (cacheUse_ && kind_ == kBitmap) {
    GetReportImageCache().Release(path_);
    cacheUse_ = false;
  }
  path_ = p;
  kind_ = kNone;
  isEmf_ = false;
}

bool CReportImageData::LoadFile(const CStr& p) {
  Forget(p);
  plat::File f;
  if (f.Open(plat::NativePath(p.View()), plat::File::ReadOnly) != 0) return false;
  return ReadOpened(p, f);
}

bool CReportImageData::LoadOpenedFile(const CStr& p, plat::File& f) {
  Forget(p);
  return ReadOpened(p, f);
}

bool CReportImageData::ReadOpened(const CStr& p, plat::File& f) {
  const int64_t size = f.Size();
  // The bitmap headers: file header, then at most the largest info header.
  std::string head(14 + 124, '\0');
  int64_t n = f.ReadAt(0, head.data(), head.size());
  if (n < 0) return false;
  head.resize(static_cast<size_t>(n));
  if (head.size() >= 2 && head[0] == 'B' && head[1] == 'M') {
    // Checked against the real length: the header is only trusted when it
    // fits the file, so a damaged bitmap is never drawn from.
    const bool ok = size >= 0 && size <= kMaxImageBytes &&
                    CheckBitmapHeader(head, static_cast<uint64_t>(size), nullptr);
    if (!ok) {
      LogWarning(FormatTextWith(CStr(IDS_BAD_BITMAP), p.ToWide()), 2);
      return false;
    }
    kind_ = kBitmap;
    return true;
  }
  kind_ = kMetafile;
  // An enhanced metafile starts with its header record (type 1) and carries
  // the signature " EMF" at byte 40.
  isEmf_ = head.size() >= 44 && Get<uint32_t>(head, 0) == 1 && std::memcmp(head.data() + 40, " EMF", 4) == 0;
  return true;
}

const CReportImageCache::SEntry* CReportImageData::Entry() {
  if (kind_ != kBitmap) return nullptr;
  if (!cacheUse_) {
    GetReportImageCache().Load(path_);
    cacheUse_ = true;
  }
  return GetReportImageCache().Find(path_);
}

const uint8_t* CReportImageData::GetBitmapInfo() {
  const auto* e = Entry();
  return e ? e->Info() : nullptr;
}

const uint8_t* CReportImageData::GetBits() {
  const auto* e = Entry();
  return e ? e->Bits() : nullptr;
}

size_t CReportImageData::GetBitmapInfoSize() {
  const auto* e = Entry();
  return e && e->valid ? e->layout.infoSize : 0;
}

size_t CReportImageData::GetBitsSize() {
  const auto* e = Entry();
  return e && e->valid ? e->layout.bitsSize : 0;
}

void NoteUndrawableMetafile(const CStr& path) {
  static std::mutex mutex;
  static std::set<std::u16string> noted;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (!noted.insert(path.Std()).second) return;
  }
  LogInfo(FormatTextWith(CStr(IDS_METAFILE_NOT_DRAWN), path.ToWide()), 2);
}

void NotePartlyDrawnMetafile(const CStr& path, int records) {
  static std::mutex mutex;
  static std::set<std::u16string> noted;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (!noted.insert(path.Std()).second) return;
  }
  LogWarning(FormatTextWith(CStr(IDS_METAFILE_PARTLY_DRAWN), path.ToWide(), records), 2);
}
