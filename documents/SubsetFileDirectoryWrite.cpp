// The record file's directory written outside an update, safe against a
// kill at any moment: in its place through a whole copy past the end of the
// file, or moved to a new place when it no longer fits its old one.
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

bool CSubsetFile::WriteDirectoryInPlace() {
  if (header_.dirLength == 0 || header_.dirOffset == kNoPlace) return false;
  CFreeList& fl = directory_->GetFreeList();
  // Written with the capacity that the block on disk was written with.
  if (header_.dirLength < kDirectoryFixedSize + 5) return false;
  uint32_t capOnDisk = (header_.dirLength - kDirectoryFixedSize - 5) / 8;
  if (capOnDisk > 0xFFFF || fl.Extents().size() + 2 > capOnDisk) return false;
  uint16_t cap = fl.GetCapacity();
  fl.SetCapacity(static_cast<uint16_t>(capOnDisk));
  std::string bytes;
  bool ok = SerializeRecord(*directory_, bytes) && bytes.size() == header_.dirLength;
  if (ok) ok = RewriteDirectoryAtHome(bytes);
  fl.SetCapacity(std::max(cap, static_cast<uint16_t>(capOnDisk)));
  return ok;
}

bool CSubsetFile::RewriteDirectoryAtHome(const std::string& bytes) {
  // A kill can cut a write of several pages short at any page, which would
  // leave the live directory half old and half new (new entries with the old
  // free list: a free extent over a record just placed there). So the block
  // being rewritten is never the live one: the new directory is first
  // written whole past the end of the file and the header (one small write
  // at the start, which cannot tear) points at that copy while the block at
  // home is rewritten; then the header points home again and the copy is
  // cut off. Every moment between leaves a header that points at a whole
  // directory, the old one or the new one.
  const uint32_t home = header_.dirOffset;
  // Any failure below is the disk's, not the directory's size: the caller
  // must not take it for "the directory cannot take the move" and place
  // data by a directory that may now live on its copy past the old end.
  directoryWriteFailed_ = true;
  if (staged_) {
    // The temporary that replaces the file only once it is whole: a kill
    // leaves the file as it was, and the temporary is swept away.
    header_.modified = ClampFileTime(plat::NowSeconds());
    const bool written = WriteBlockAt(home, 101, bytes, true) && WriteHeader();
    directoryWriteFailed_ = !written;
    return written;
  }
  const int64_t size = file_.Size();
  if (size < 0) {
    OnError(file_.LastError() ? file_.LastError() : EIO);
    return false;
  }
  const uint64_t spare = std::max<uint64_t>(uint64_t(size), UsedEnd());
  if (spare + kBlockHeaderSize + bytes.size() > 0xFFFFFFFFull) {
    OnError(EFBIG);
    return false;
  }
  auto cutCopy = [&] {
    if (file_.Size() > size) file_.Truncate(static_cast<uint64_t>(size));
  };
  header_.modified = ClampFileTime(plat::NowSeconds());
  if (!WriteBlockAt(static_cast<uint32_t>(spare), 101, bytes, true)) {
    cutCopy();
    return false;
  }
  header_.dirOffset = static_cast<uint32_t>(spare);
  if (!WriteHeader()) {
    header_.dirOffset = home;
    WriteHeader();
    cutCopy();
    return false;
  }
  // From here the copy is the directory; should the block at home not take
  // the write, the file stays on the copy (whole and consistent) and the
  // next directory write brings it home.
  if (!WriteBlockAt(home, 101, bytes, true)) return false;
  header_.dirOffset = home;
  if (!WriteHeader()) {
    header_.dirOffset = static_cast<uint32_t>(spare);
    return false;
  }
  cutCopy();
  directoryWriteFailed_ = false;
  return true;
}

bool CSubsetFile::WriteDirectory() {
  CFreeList& fl = directory_->GetFreeList();
  const bool hasPlace = header_.dirLength != 0 && header_.dirOffset != kNoPlace;
  std::string bytes;
  if (!SerializeRecord(*directory_, bytes)) {
    OnError(EIO);
    return false;
  }
  if (hasPlace && bytes.size() == header_.dirLength) {
    if (!RewriteDirectoryAtHome(bytes)) return false;
    ReleaseHeldPlaces();
    return true;
  }

  // The directory moves. Its size depends only on the free list's capacity,
  // which is settled before a place is taken, so the place fits what is
  // finally written even after its own old block joins the free list.
  CDirectoryData savedDir = directory_->Data();
  SFileHeader savedHeader = header_;
  auto savedPending = pendingFree_;
  int64_t savedSize = file_.Size();
  auto restore = [&]() {
    directory_->Data().entries = savedDir.entries;
    fl.AssignFrom(savedDir.freeList);
    header_ = savedHeader;
    pendingFree_ = savedPending;
    if (savedSize >= 0 && file_.Size() > savedSize) file_.Truncate(static_cast<uint64_t>(savedSize));
  };
  const uint16_t cap0 = fl.GetCapacity();
  size_t adds = hasPlace ? 1 : 0;
  fl.SetCapacity(std::max(cap0, CFreeList::CapacityFor(fl.Extents().size() + adds)));
  uint32_t size = kDirectoryFixedSize + fl.RecordSize();
  uint32_t place = fl.TakeAvoiding(kBlockHeaderSize + size, pendingFree_);
  if (place == 0) {
    if (OpenWriteCursor()) {
      // Moving the write segment releases one more extent.
      fl.SetCapacity(std::max(fl.GetCapacity(), CFreeList::CapacityFor(fl.Extents().size() + adds + 1)));
      size = kDirectoryFixedSize + fl.RecordSize();
    }
    place = AllocateAtEnd(kBlockHeaderSize + size);
    if (place == 0) {
      restore();
      return false;
    }
    savedDir = directory_->Data();
    savedHeader = header_;
    savedPending = pendingFree_;
    savedSize = file_.Size();
  }
  if (hasPlace) ReleaseExtent(header_.dirOffset, kBlockHeaderSize + header_.dirLength);
  if (!SerializeRecord(*directory_, bytes) || bytes.size() != size) {
    restore();
    lastError_ = SUBSET_ERR_WRITE_SIZE;
    return false;
  }
  header_.modified = ClampFileTime(plat::NowSeconds());
  if (!WriteBlockAt(place, 101, bytes, true)) {
    restore();
    return false;
  }
  header_.dirOffset = place;
  header_.dirLength = size;
  if (!WriteHeader()) {
    restore();
    WriteHeader();
    return false;
  }
  WriteReleasedHeaders();
  ReleaseHeldPlaces();
  return true;
}
