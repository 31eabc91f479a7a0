// The record file's blocks: a block's header, one block read from the file
// (or from any byte source, as the folder's attribute reader reads one),
// a record's block written in its place or at a new one, and where a new
// block goes: a free extent, the end of the file, or past the segment that
// grows there.
#include "documents/SubsetFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <istream>
#include <memory>
#include <string>

#include "core/ByteViewBuf.h"
#include "core/Log.h"
#include "core/ThreadOwned.h"
#include "documents/DocText.h"
#include "documents/FAttrSubset.h"
#include "documents/ReadOnceScope.h"
#include "documents/SeqFileSegment.h"
#include "documents/SubsetFileParts.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"

using namespace NSubsetFile::Parts;

namespace {

// One input stream per thread for the blocks read there, made once: a
// stream's construction (its locale and the facets it looks up) cost as much
// as reading a small record. It is handed out only when no read on the
// thread holds it (a record's read may read another block), and put back to
// the state of a stream just made before each read. It reads a block's body
// in place, where the bytes lie (the file's bytes kept for a read-once
// scope, or the buffer the block was read into); that buffer is taken back
// for the next block's bytes.
struct SBlockStream {
  CByteViewBuf view;
  std::istream is{&view};
  const std::ios::fmtflags flags = is.flags();
  const std::streamsize precision = is.precision();
  const char fill = is.fill();
  const std::locale locale = is.getloc();
  bool busy = false;
  std::string spare;
  void Reset() {
    is.exceptions(std::ios::goodbit);
    is.clear();
    is.flags(flags);
    is.precision(precision);
    is.width(0);
    is.fill(fill);
    is.tie(nullptr);
    if (is.getloc() != locale) is.imbue(locale);
  }
};
SBlockStream* TakeBlockStream() {
  SBlockStream* s = CThreadOwned<SBlockStream>::Get();
  if (!s || s->busy) return nullptr;
  s->busy = true;
  return s;
}

// A buffer kept for the next block is at most this large.
constexpr size_t kSpareBlockBytes = 1 << 20;

}  // namespace

namespace NSubsetFile {

std::string BlockHeader(bool live, uint16_t id, uint32_t length) {
  std::string h(kBlockHeaderSize, '\0');
  std::memcpy(h.data(), live ? "SUBSET" : "FREE  ", 6);
  std::string digits = std::to_string(id).substr(0, 5);
  std::memcpy(h.data() + 6, digits.data(), digits.size());
  Put(h.data() + 12, id);
  Put(h.data() + 14, length);
  return h;
}

bool ReadBlock(const SBlockSource* source, uint16_t id, const SFileHeader& header, const SDirEntry& entry,
               CDataContainer* record, int32_t& code, CSubsetFileErrorNotifyInterface* errors) {
  auto fail = [&](int32_t c, bool report) {
    code = c;
    if (report && errors) errors->OnError(c);
    return false;
  };
  if (!source || !source->readAt) return fail(SUBSET_ERR_NO_BLOCK, false);
  uint32_t offset, length;
  if (id == 101) {
    offset = header.dirOffset;
    length = header.dirLength;
  } else {
    if (entry.id == 0) return fail(SUBSET_ERR_NO_BLOCK, false);
    offset = entry.offset;
    length = entry.length;
  }
  int64_t size = source->size;
  // Whether [from, from + n) lies past the source's end; a size that may be
  // out of date is asked again first.
  auto past = [&](uint64_t end) {
    if (size < 0 || end <= uint64_t(size)) return false;
    if (source->currentSize) size = source->currentSize();
    return size >= 0 && end > uint64_t(size);
  };
  if (past(uint64_t(offset) + kBlockHeaderSize)) return fail(SUBSET_ERR_SEEK, true);
  // A damaged directory is its own error; other records report the C
  // library's input/output error.
  const int32_t bodyError = id == 101 ? SUBSET_ERR_DIRECTORY_DAMAGED : EIO;
  const uint64_t bodyAt = uint64_t(offset) + kBlockHeaderSize;
  // Header and body in one read where the body is known to lie within the
  // source (a source of unknown size gets nothing allocated for a body
  // before its header is checked); the checks come in the same order as
  // with two reads.
  SBlockStream* reused = TakeBlockStream();
  // Handed back with nothing in view, however the read ends: the stream
  // never points at bytes that may be gone by its next read.
  struct SGiveBack {
    SBlockStream* s;
    ~SGiveBack() {
      if (!s) return;
      s->view.View(nullptr, 0);
      s->busy = false;
    }
  } giveBack{reused};
  const bool whole = size >= 0 && !past(bodyAt + length);
  // The block from the source's bytes in memory, taken as readAt would give
  // it, or read into a buffer of its own.
  SBlockSource::SInMemory mem;
  const bool inPlace = source->inMemory && source->inMemory(mem);
  std::string block;
  if (reused && !inPlace) block = std::move(reused->spare);
  // The n bytes at `at` (fewer at the source's end) and how many there are.
  auto take = [&](uint64_t at, uint64_t n, const char*& p) -> int64_t {
    if (inPlace) {
      p = mem.data + std::min(at, mem.size);
      return at >= mem.size ? 0 : static_cast<int64_t>(std::min<uint64_t>(n, mem.size - at));
    }
    block.assign(static_cast<size_t>(n), '\0');
    p = block.data();
    return source->readAt(at, block.data(), n);
  };
  const char* h = nullptr;
  int64_t got = 0;
  if (whole) {
    got = take(offset, kBlockHeaderSize + uint64_t{length}, h);
    if (got < int64_t(kBlockHeaderSize)) return fail(SUBSET_ERR_SEEK, true);
  } else if (take(offset, kBlockHeaderSize, h) != kBlockHeaderSize) {
    return fail(SUBSET_ERR_SEEK, true);
  }
  if (Get<uint16_t>(h + 12) != id || Get<uint32_t>(h + 14) != length) return fail(SUBSET_ERR_BLOCK_HEADER, true);
  if (!record) return fail(SUBSET_ERR_NO_BLOCK, false);
  const char* body = nullptr;
  if (!whole) {
    if (size >= 0) return fail(bodyError, true);  // past the end
    if (take(bodyAt, length, body) != int64_t(length)) return fail(bodyError, true);
  } else {
    if (got != int64_t(kBlockHeaderSize + uint64_t{length})) return fail(bodyError, true);
    body = h + kBlockHeaderSize;
  }
  if (reused) {
    reused->Reset();
    reused->view.View(body, length);
    reused->is.ignore(0);  // the count of the last read, 0 as in a new stream
    const bool loaded = record->Load(reused->is);
    if (!inPlace && block.capacity() <= kSpareBlockBytes) reused->spare = std::move(block);
    if (!loaded) return fail(bodyError, true);
  } else {
    CByteViewBuf view(body, length);
    std::istream is(&view);
    if (!record->Load(is)) return fail(bodyError, true);
  }
  code = 0;
  return true;
}

}  // namespace NSubsetFile

NSubsetFile::SBlockSource CSubsetFile::Source() {
  NSubsetFile::SBlockSource s;
  if (!file_.IsOpen()) return s;
  s.readAt = [this](uint64_t off, void* buf, uint64_t n) { return ReadBlockBytes(off, buf, n); };
  // A size too large only lets a read come back short, which fails as the
  // size check would; one too small is asked again.
  if (knownSize_ < 0) knownSize_ = SizeForReading();
  s.size = knownSize_;
  s.currentSize = [this] { return knownSize_ = file_.Size(); };
  s.inMemory = [this](NSubsetFile::SBlockSource::SInMemory& m) {
    if (!KeepBytesForScope() || !kept_.whole) return false;
    m.data = kept_.bytes.get();
    m.size = kept_.count;
    m.holder = kept_.bytes;
    return true;
  };
  return s;
}

bool CSubsetFile::KeepBytesForScope() {
  const uint64_t scope = CReadOnceScope::Current();
  if (scope == 0) return false;
  if (kept_.scope != scope || kept_.stamp != file_.Stamp()) {
    // First need of this scope, or the file changed through this
    // descriptor: the bytes as they are now, when they are few enough.
    kept_ = SKeptBytes{};
    kept_.scope = scope;
    kept_.stamp = file_.Stamp();
    kept_.size = file_.Size();
    if (kept_.size >= 0 && kept_.size <= CReadOnceScope::kMaxKeptBytes) {
      // Not filled first: the read overwrites every byte, and bytes a short
      // read left are never kept.
      const uint64_t n = static_cast<uint64_t>(kept_.size);
      std::shared_ptr<char[]> all(new char[n]);
      if (file_.ReadAt(0, all.get(), n) == kept_.size) {
        kept_.bytes = std::move(all);
        kept_.count = n;
        kept_.whole = true;
      }
    }
  }
  return true;
}

int64_t CSubsetFile::SizeForReading() {
  // The size asked when the scope's bytes were read answers for the scope:
  // its blocks are read from those bytes.
  if (KeepBytesForScope() && kept_.size >= 0) return kept_.size;
  return file_.Size();
}

int64_t CSubsetFile::ReadBlockBytes(uint64_t offset, void* buffer, uint64_t n) {
  if (!KeepBytesForScope() || !kept_.whole) return file_.ReadAt(offset, buffer, n);
  // What a positioned read of the kept bytes gives: short at their end.
  const uint64_t size = kept_.count;
  if (offset >= size) return 0;
  const uint64_t k = std::min<uint64_t>(n, size - offset);
  std::memcpy(buffer, kept_.bytes.get() + offset, k);
  return static_cast<int64_t>(k);
}

bool CSubsetFile::WriteHeader() {
  char raw[SFileHeader::kSize];
  header_.Encode(raw);
  int64_t n = file_.WriteAt(0, raw, sizeof raw);
  if (n != int64_t(sizeof raw)) {
    OnError(n < 0 ? file_.LastError() : SUBSET_ERR_WRITE_SIZE);
    return false;
  }
  return true;
}

bool CSubsetFile::WriteBlockAt(uint32_t place, uint16_t id, const std::string& record, bool /*sizeChecked*/) {
  std::string block = NSubsetFile::BlockHeader(true, id, static_cast<uint32_t>(record.size()));
  block += record;
  int64_t n = WriteKeepingUndo(place, block.data(), block.size());
  if (n < 0) {
    OnError(file_.LastError() ? file_.LastError() : EIO);
    return false;
  }
  if (n != int64_t(block.size())) {
    lastError_ = SUBSET_ERR_WRITE_SIZE;
    if (n == 0) {
      LogMessageBox(FormatStringId(IDS_SUBSET_NOTHING_WRITTEN, {path_.GetDisplayPath()}), nullptr, 2);
    } else {
      int64_t after = std::max<int64_t>(0, n - kBlockHeaderSize);
      LogMessageBox(FormatStringId(IDS_SUBSET_SIZE_MISMATCH,
                                   {path_.GetFullPath(), int64_t(id), after, int64_t(record.size())}),
                    nullptr, 2);
    }
    return false;
  }
  return true;
}

void CSubsetFile::ReleaseExtent(uint32_t offset, uint32_t length) {
  directory_->GetFreeList().Add(offset, length);
  pendingFree_.emplace_back(offset, length);
}

void CSubsetFile::ReleaseHeldPlaces() {
  // The directory just written no longer points at them: free from now on.
  for (const auto& [off, len] : heldUntilDirectory_) directory_->GetFreeList().Add(off, len);
  heldUntilDirectory_.clear();
}

void CSubsetFile::WriteReleasedHeaders() {
  for (const auto& [off, len] : pendingFree_) {
    // A place that a later step of the same write took again stays as it is.
    if (HasLiveBlockIn(off, uint64_t(off) + kBlockHeaderSize)) continue;
    uint32_t headerLength = len >= kBlockHeaderSize ? len - kBlockHeaderSize : 0;
    std::string h = NSubsetFile::BlockHeader(false, 1, headerLength);
    file_.WriteAt(off, h.data(), h.size());  // informational only; readers never rely on it
  }
  pendingFree_.clear();
}

uint64_t CSubsetFile::UsedEnd() const {
  uint64_t start = 32;
  if (header_.dirLength != 0 && header_.dirOffset != kNoPlace)
    start = uint64_t(header_.dirOffset) + kBlockHeaderSize + header_.dirLength;
  uint64_t end = directory_ ? directory_->GetUsedEnd(start) : start;
  for (const auto& [off, len] : pendingFree_) end = std::max<uint64_t>(end, uint64_t(off) + len);
  for (const auto& [off, len] : heldUntilDirectory_) end = std::max<uint64_t>(end, uint64_t(off) + len);
  if (update_) {
    // The old content stays in use on disk until the commit.
    for (const auto& [off, len] : update_->released) end = std::max<uint64_t>(end, uint64_t(off) + len);
    const SFileHeader& h = update_->header;
    if (h.dirLength != 0 && h.dirOffset != kNoPlace)
      end = std::max<uint64_t>(end, uint64_t(h.dirOffset) + kBlockHeaderSize + h.dirLength);
  }
  return end;
}

int64_t CSubsetFile::WriteKeepingUndo(uint64_t place, const char* data, uint64_t n) {
  if (update_ && place < uint64_t(update_->size) && n > 0) {
    uint64_t k = std::min<uint64_t>(n, uint64_t(update_->size) - place);
    std::string old(k, '\0');
    int64_t got = file_.ReadAt(place, old.data(), k);
    if (got < 0) return -1;
    old.resize(static_cast<size_t>(got));
    update_->undo.emplace_back(place, std::move(old));
  }
  return file_.WriteAt(place, data, n);
}

bool CSubsetFile::WriteSubset(CFileHrx& record) {
  if (readOnly_) {
    lastError_ = 13;
    return false;
  }
  if (!directory_) {
    lastError_ = SUBSET_ERR_NO_BLOCK;
    return false;
  }
  if (!file_.IsOpen() && !Create()) return false;
  const uint16_t id = record.GetTypeId();
  if (id == 101 && update_) {
    update_->changed = true;  // written once, by the commit
    return true;
  }
  if (id == 101) return WriteDirectory();

  std::string bytes;
  if (!SerializeRecord(record, bytes)) {
    OnError(EIO);
    return false;
  }
  if (bytes.size() > 0x7FFF0000u) {
    OnError(EFBIG);
    return false;
  }
  if (update_) return WriteSubsetInUpdate(id, bytes);
  const uint32_t size = static_cast<uint32_t>(bytes.size());
  const SDirEntry old = directory_->FindEntry(id);
  if (!old.IsEmpty() && old.length == size && old.offset != 0) {
    header_.modified = ClampFileTime(plat::NowSeconds());
    bool ok = WriteBlockAt(old.offset, id, bytes, true);
    if (ok) RefreshSegments(id);
    return ok;
  }
  if (old.IsEmpty() && directory_->Data().entries.size() >= kDirectorySlots) {
    OnError(SUBSET_ERR_DIRECTORY_FULL);
    return false;
  }

  // The record moves: new place first, then the directory, then the old place
  // is released. Until the directory is written the old copy stays valid.
  CDirectoryData savedDir = directory_->Data();
  SFileHeader savedHeader = header_;
  int64_t savedSize = file_.Size();
  auto restore = [&]() {
    directory_->Data().entries = savedDir.entries;
    directory_->GetFreeList().AssignFrom(savedDir.freeList);
    header_ = savedHeader;
    pendingFree_.clear();
    if (savedSize >= 0 && file_.Size() > savedSize) file_.Truncate(static_cast<uint64_t>(savedSize));
  };
  const uint32_t need = kBlockHeaderSize + size;
  uint32_t place = directory_->GetFreeList().Take(need);
  if (place == 0) {
    place = AllocateAtEnd(need);
    if (place == 0) {
      restore();
      return false;
    }
    // A segment that moved out of the way is committed; keep that.
    savedDir = directory_->Data();
    savedHeader = header_;
    savedSize = file_.Size();
  }
  header_.modified = ClampFileTime(plat::NowSeconds());
  if (!WriteBlockAt(place, id, bytes, true)) {
    restore();
    return false;
  }
  directory_->SetEntry(id, place, size);
  if (!old.IsEmpty() && (old.offset != 0 || old.length != 0))
    ReleaseExtent(old.offset, static_cast<uint32_t>(std::min<uint64_t>(uint64_t(old.length) + kBlockHeaderSize, 0xFFFFFFFFu)));
  if (!WriteDirectory()) {
    int32_t err = lastError_;
    restore();
    lastError_ = err;
    return false;
  }
  WriteReleasedHeaders();
  RefreshSegments(id);
  return true;
}

uint32_t CSubsetFile::AllocateAtEnd(uint32_t n) {
  CWriteSegment* ws = OpenWriteCursor();
  SDirEntry seg = ws && ws->id_ != 0 ? directory_->FindEntry(ws->id_) : SDirEntry{};
  if (!seg.IsEmpty() && seg.length >= kBlockHeaderSize) {
    const uint64_t segEnd = uint64_t(seg.offset) + seg.length;
    uint64_t othersEnd = 32;
    if (header_.dirLength != 0 && header_.dirOffset != kNoPlace)
      othersEnd = uint64_t(header_.dirOffset) + kBlockHeaderSize + header_.dirLength;
    for (const auto& e : directory_->Data().entries)
      if (e.id != seg.id) othersEnd = std::max<uint64_t>(othersEnd, uint64_t(e.offset) + CDirectoryData::BlockLength(e));
    for (const auto& [off, len] : pendingFree_) othersEnd = std::max<uint64_t>(othersEnd, uint64_t(off) + len);
    for (const auto& [off, len] : heldUntilDirectory_)
      othersEnd = std::max<uint64_t>(othersEnd, uint64_t(off) + len);
    const bool last = othersEnd <= seg.offset;
    if (!last && n > 0) {
      // Bring the segment to the end first; then it is the last block.
      if (AllocateAtEnd(0) == 0) return 0;
      return AllocateAtEnd(n);
    }
    uint64_t newPlace;
    if (last) {
      const uint64_t shift = (uint64_t(n) & ~uint64_t(0xFFFF)) + 131072;
      // Never onto the segment's own bytes: they stay valid until the
      // directory points at the copy.
      newPlace = uint64_t(seg.offset) + std::max<uint64_t>(shift, seg.length);
    } else {
      newPlace = std::max(othersEnd, segEnd);
    }
    if (newPlace + seg.length > 0xFFFFFFFFull) {
      OnError(EFBIG);
      return 0;
    }
    const int64_t sizeBefore = file_.Size();
    auto copyTo = [&](uint64_t to) {
      std::string chunk;
      for (uint64_t done = 0; done < seg.length;) {
        uint64_t k = std::min<uint64_t>(1 << 20, seg.length - done);
        chunk.assign(k, '\0');
        int64_t got = file_.ReadAt(seg.offset + done, chunk.data(), k);
        if (got < 0) got = 0;  // a short segment is copied zero-filled
        if (file_.WriteAt(to + done, chunk.data(), k) != int64_t(k)) {
          OnError(file_.LastError() ? file_.LastError() : EIO);
          if (sizeBefore >= 0) file_.Truncate(static_cast<uint64_t>(sizeBefore));
          return false;
        }
        done += k;
      }
      return true;
    };
    // Free space at the end of the file may lie where the copy goes: it is
    // taken out of the free list before the directory lists the copy there.
    directory_->GetFreeList().Carve(newPlace, newPlace + seg.length);
    if (!copyTo(newPlace)) return 0;
    directory_->SetEntry(seg.id, static_cast<uint32_t>(newPlace), seg.length);
    // Commit the move while the directory keeps its size; the old bytes are
    // then unreferenced before anything is written over them.
    directoryWriteFailed_ = false;
    if (WriteDirectoryInPlace()) {
      if (last) {
        uint64_t freeLen = newPlace - seg.offset - n;
        ReleaseExtent(seg.offset + n, static_cast<uint32_t>(freeLen));
      } else {
        ReleaseExtent(seg.offset, seg.length);
      }
      RefreshSegments(seg.id);
      return seg.offset;
    }
    // A write that failed on the disk fails the save: the directory may
    // now be the copy just past the old end, where the fallback below could
    // place the segment.
    if (directoryWriteFailed_) return 0;
    // The directory on disk cannot take the move (no directory there yet,
    // or one too small for the free list): it still points at the old
    // bytes, so they are held until a whole directory write, and what the
    // caller writes goes after them.
    heldUntilDirectory_.emplace_back(seg.offset, seg.length);
    if (!last) {
      RefreshSegments(seg.id);
      return static_cast<uint32_t>(newPlace);  // not handed out: the caller asks again with the segment last
    }
    const uint64_t place = uint64_t(seg.offset) + seg.length;
    if (newPlace < place + n) {
      // The copy sits where the caller's block must go: move it past that.
      const uint64_t further = place + n + (uint64_t(n) & ~uint64_t(0xFFFF)) + 131072;
      if (further + seg.length > 0xFFFFFFFFull) {
        OnError(EFBIG);
        return 0;
      }
      directory_->GetFreeList().Carve(further, further + seg.length);
      if (!copyTo(further)) return 0;
      directory_->SetEntry(seg.id, static_cast<uint32_t>(further), seg.length);
      newPlace = further;
    }
    if (newPlace > place + n) ReleaseExtent(static_cast<uint32_t>(place + n), static_cast<uint32_t>(newPlace - place - n));
    RefreshSegments(seg.id);
    return static_cast<uint32_t>(place);
  }
  uint64_t end = UsedEnd();
  directory_->TrimFreeList(end);
  if (update_) {
    // Past everything the file holds, so nothing on disk is overwritten.
    const int64_t size = file_.Size();
    if (size > 0) end = std::max<uint64_t>(end, uint64_t(size));
  }
  if (end + n > 0xFFFFFFFFull) {
    OnError(EFBIG);
    return 0;
  }
  return static_cast<uint32_t>(end);
}
