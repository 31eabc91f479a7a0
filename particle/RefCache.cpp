#include "particle/RefCache.h"

#include <ctime>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "particle/PreparedData.h"

namespace NPartlib {

namespace {

CRefCache::SampleOpener& Opener() {
  static CRefCache::SampleOpener opener;
  return opener;
}

bool OpenWithChanges(const CFileSpec& path) { return GetDocumentShell().IsOpenDocumentModified(path); }

}  // namespace

bool IsParticleSampleAppName(const CStr& name) {
  return name == CStr(u"Viva") || name == CStr(u"Vizi") || name == CStr(u"Zadoravo Particle Sizing");
}

CRefCache& CRefCache::Instance() {
  static CRefCache cache;
  return cache;
}

void CRefCache::SetSampleOpener(SampleOpener opener) { Opener() = std::move(opener); }
bool CRefCache::HasSampleOpener() { return static_cast<bool>(Opener()); }

long CRefCache::GetUseCount(unsigned slot) const {
  const SSlot& s = slots_.at(slot);
  return s.data ? s.data.use_count() - 1 : 0;
}

int CRefCache::FindSlot(const CStr& key) const {
  for (unsigned i = 0; i < kSlots; ++i)
    if (!slots_[i].key.IsEmpty() && slots_[i].key == key) return static_cast<int>(i);
  return -1;
}

void CRefCache::Clear() {
  for (SSlot& s : slots_) s = SSlot();
  cursor_ = kSlots - 1;
  status_ = kLoaded;
}

uint64_t CRefCache::CurrentFileTime(const CFileSpec& path) {
  if (OpenWithChanges(path) || !path.FileExists()) return 0;
  return path.GetLastWriteTime();
}

CRefCache::DataPtr CRefCache::Get(const CFileSpec& path) {
  status_ = kLoaded;
  const CStr key = path.GetFullPath();
  if (path.IsEmpty() || key.IsEmpty()) {
    status_ = kEmptyPath;
    return nullptr;
  }
  const int found = FindSlot(key);
  if (found >= 0) {
    SSlot& slot = slots_[static_cast<unsigned>(found)];
    bool stale = OpenWithChanges(path);
    if (!stale && path.FileExists() && path.GetLastWriteTime() != slot.fileTime) stale = true;
    if (!stale && slot.data) return slot.data;
    // Stale: the file is read again into the same slot. Users of the old
    // data keep them through their own pointers until they let go.
    auto [status, data] = Load(path);
    if ((status & 0x0F) < 3 || !data) {
      if (slot.data.use_count() <= 1) slot = SSlot();
      status_ = status;
      return nullptr;
    }
    Fill(slot, key, data, CurrentFileTime(path));
    return data;
  }
  auto [status, data] = Load(path);
  status_ = status;
  if ((status & 0x0F) < 3 || !data) return nullptr;
  return Insert(key, data, CurrentFileTime(path));
}

void CRefCache::Fill(SSlot& slot, const CStr& key, const DataPtr& data, uint64_t fileTime) {
  slot.data = data;
  slot.key = key;
  slot.loadTime = static_cast<int64_t>(std::time(nullptr));
  slot.fileTime = fileTime;
}

CRefCache::DataPtr CRefCache::Insert(const CStr& key, const DataPtr& data, uint64_t fileTime) {
  for (unsigned k = 0; k < kSlots; ++k) {
    SSlot& s = slots_[(cursor_ + k) % kSlots];
    if (s.key.IsEmpty()) {
      Fill(s, key, data, fileTime);
      return data;
    }
  }
  for (unsigned k = 1; k <= kSlots; ++k) {
    const unsigned i = (cursor_ + k) % kSlots;
    if (i == cursor_) continue;
    if (slots_[i].data.use_count() <= 1) {
      cursor_ = i;
      Fill(slots_[i], key, data, fileTime);
      return data;
    }
  }
  // Every slot is held: the caller's pointer is the data's only owner.
  return data;
}

std::pair<uint16_t, CRefCache::DataPtr> CRefCache::Load(const CFileSpec& path) {
  if (!path.FileExists()) return {kNoData, nullptr};
  CFileManager* fm = CFileManager::Get();
  const CStr app = fm ? fm->GetCachedAttribute(path, 0) : CStr();
  if (!IsParticleSampleAppName(app)) return {kNoData, nullptr};
  if (!Opener()) {
    LogError(CStr(u"Comparison files cannot be read: no particle-sizing sample reader is installed."));
    return {kNoData, nullptr};
  }
  std::unique_ptr<CPreparedData> data = Opener()(path);
  if (!data) return {kNoData, nullptr};
  return {kLoaded, DataPtr(std::move(data))};
}

}  // namespace NPartlib
