// The record file's update transaction: records written beside the content
// on disk, which stays valid until one header write switches to the new
// directory; an update abandoned (or killed) leaves the file as it was.
#include "documents/SubsetFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "core/Log.h"
#include "documents/DocText.h"
#include "documents/FAttrSubset.h"
#include "documents/SeqFileSegment.h"
#include "documents/SubsetFileParts.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"

using namespace NSubsetFile::Parts;

bool CSubsetFile::WriteSubsetInUpdate(uint16_t id, const std::string& bytes) {
  const uint32_t size = static_cast<uint32_t>(bytes.size());
  const SDirEntry old = directory_->FindEntry(id);
  if (old.IsEmpty() && directory_->Data().entries.size() >= kDirectorySlots) {
    OnError(SUBSET_ERR_DIRECTORY_FULL);
    return false;
  }
  // A record that is stored exactly so stays where it is: a save of an
  // unchanged document leaves its file unchanged.
  if (!old.IsEmpty() && old.length == size && (old.offset != 0 || old.length != 0)) {
    CStoredBytes stored(id);
    int32_t code = 0;
    const NSubsetFile::SBlockSource src = Source();
    if (NSubsetFile::ReadBlock(&src, id, header_, old, &stored, code, nullptr) && stored.bytes == bytes) return true;
  }
  // Even a record of unchanged size moves: its old bytes belong to the
  // content on disk until the commit.
  const uint32_t need = kBlockHeaderSize + size;
  CFreeList saved;
  saved.AssignFrom(directory_->GetFreeList());
  uint32_t place = directory_->GetFreeList().Take(need);
  if (place == 0) place = AllocateAtEnd(need);
  auto giveBack = [&]() { directory_->GetFreeList().AssignFrom(saved); };
  if (place == 0) {
    giveBack();
    return false;
  }
  if (!WriteBlockAt(place, id, bytes, true)) {
    giveBack();
    return false;
  }
  directory_->SetEntry(id, place, size);
  update_->changed = true;
  if (!old.IsEmpty() && (old.offset != 0 || old.length != 0)) {
    uint32_t len = static_cast<uint32_t>(std::min<uint64_t>(CDirectoryData::BlockLength(old), 0xFFFFFFFFu));
    const SDirEntry before = update_->dir.FindEntry(id);
    if (before.offset == old.offset && before.length == old.length) {
      update_->released.emplace_back(old.offset, len);
    } else {
      // Written earlier in this same update: nothing on disk points there.
      directory_->GetFreeList().Add(old.offset, len);
    }
  }
  return true;
}

bool CSubsetFile::SyncChecked() {
  if (file_.Sync() == 0) return true;
  OnError(file_.LastError() ? file_.LastError() : EIO);
  return false;
}

bool CSubsetFile::BeginUpdate() {
  if (update_ || staged_ || readOnly_ || !file_.IsOpen() || !directory_ || OpenWriteCursor()) return false;
  if (header_.dirLength == 0 || header_.dirOffset == kNoPlace) return false;
  const int64_t size = file_.Size();
  if (size < 0) return false;
  NSubsetFile::RemoveStaleTemporaries(FolderOf(path_.NativePath()));
  WriteReleasedHeaders();
  update_ = std::make_unique<SUpdate>();
  update_->header = header_;
  update_->dir = directory_->Data();
  update_->attrs = GetAttributeTable();
  update_->size = size;
  return true;
}

void CSubsetFile::AbortUpdate() {
  if (!update_) return;
  std::unique_ptr<SUpdate> u = std::move(update_);
  for (auto it = u->undo.rbegin(); it != u->undo.rend(); ++it)
    file_.WriteAt(it->first, it->second.data(), it->second.size());
  if (file_.Size() > u->size) file_.Truncate(static_cast<uint64_t>(u->size));
  header_ = u->header;
  if (u->headerTouched) WriteHeader();
  directory_->Data().entries = u->dir.entries;
  directory_->GetFreeList().AssignFrom(u->dir.freeList);
  if (attributes_) attributes_->Group() = u->attrs;
  pendingFree_.clear();
}

bool CSubsetFile::CommitUpdate() {
  if (!update_) return true;
  SUpdate& u = *update_;
  if (!u.changed) {
    update_.reset();
    return true;
  }
  CFreeList& fl = directory_->GetFreeList();
  // What the file on disk points at until the header switches: the places
  // this update gave up and the old directory. They become free with the
  // switch, so the new directory already lists them.
  std::vector<CFreeList::Extent> held = u.released;
  if (u.header.dirLength != 0 && u.header.dirOffset != kNoPlace)
    held.emplace_back(u.header.dirOffset, kBlockHeaderSize + u.header.dirLength);
  // The directory's size depends only on the free list's capacity, settled
  // before its place is taken.
  fl.SetCapacity(std::max(fl.GetCapacity(), CFreeList::CapacityFor(fl.Extents().size() + held.size() + 1)));
  const uint32_t size = kDirectoryFixedSize + fl.RecordSize();
  uint32_t place = fl.Take(kBlockHeaderSize + size);
  if (place == 0) place = AllocateAtEnd(kBlockHeaderSize + size);
  if (place == 0) {
    AbortUpdate();
    return false;
  }
  header_.dirOffset = place;
  header_.dirLength = size;
  for (const auto& [off, len] : held) fl.Add(off, len);
  std::string bytes;
  if (!SerializeRecord(*directory_, bytes) || bytes.size() != size) {
    OnError(SUBSET_ERR_WRITE_SIZE);
    AbortUpdate();
    return false;
  }
  // Everything the new header points at is on the disk before the header.
  if (!WriteBlockAt(place, 101, bytes, true) || !SyncChecked()) {
    AbortUpdate();
    return false;
  }
  header_.modified = ClampFileTime(plat::NowSeconds());
  u.headerTouched = true;
  if (!WriteHeader() || !SyncChecked()) {
    AbortUpdate();
    return false;
  }
  // Committed. The old places are marked free for the reader of the raw
  // file; nothing relies on those marks.
  pendingFree_ = held;
  update_.reset();
  WriteReleasedHeaders();
  return true;
}
