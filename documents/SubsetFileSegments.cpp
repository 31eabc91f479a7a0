// The sequential-segment operations of CSubsetFile.
#include <algorithm>
#include <vector>

#include "documents/SeqFileSegment.h"
#include "documents/SubsetFile.h"

namespace {

template <class T>
std::shared_ptr<T> Closed(uint16_t state) {
  auto c = std::make_shared<T>(nullptr, nullptr, 0, false);
  c->Close(state);
  return c;
}

template <>
std::shared_ptr<CWriteSegment> Closed<CWriteSegment>(uint16_t state) {
  auto c = std::make_shared<CWriteSegment>(nullptr, nullptr, 0);
  c->Close(state);
  return c;
}

}  // namespace

void CSubsetFile::RefreshSegments(uint16_t id) {
  if (!directory_) return;
  SDirEntry e = directory_->FindEntry(id);
  if (e.IsEmpty() || e.length < kBlockHeaderSize) return;
  for (CSeqFileSegment* s : segments_) {
    if (s->id_ != id) continue;
    s->dataStart_ = e.offset + kBlockHeaderSize;
    s->length_ = e.length - kBlockHeaderSize;
  }
}

CWriteSegment* CSubsetFile::OpenWriteCursor() const {
  for (CSeqFileSegment* s : segments_)
    if (s->writable_ && s->IsOpen()) return static_cast<CWriteSegment*>(s);
  return nullptr;
}

void CSubsetFile::CloseSegments(uint16_t state) {
  while (!segments_.empty()) segments_.front()->Close(state);
}

void CSubsetFile::StartSegmentBlock(uint16_t id) {
  directory_->SaveTo(*this);
  uint64_t end = UsedEnd();
  directory_->TrimFreeList(end);
  if (end + kBlockHeaderSize > 0xFFFFFFFFull) return;
  // The new block lies past everything else: its header goes first, then
  // the directory points at it.
  std::string h = NSubsetFile::BlockHeader(true, id, 0);
  if (file_.WriteAt(end, h.data(), h.size()) != int64_t(h.size())) return;
  directory_->SetEntry(id, static_cast<uint32_t>(end), kBlockHeaderSize);
  directory_->SaveTo(*this);
}

std::shared_ptr<CReadSegment> CSubsetFile::OpenReadSegment(CFileHrx* owner, uint16_t id, bool checkHub) {
  return std::make_shared<CReadSegment>(this, owner, id, checkHub);
}

// A cursor for an owner that does not hold the file would close at once; the
// block it would have started is then never made.
static bool OwnerHolds(CFileHrx* owner, const CHrxKey& key) {
  CHrxHub* hub = CHrxHub::Get();
  return hub && hub->IsRegistered(owner, key);
}

std::shared_ptr<CWriteSegment> CSubsetFile::OpenWriteSegment(CFileHrx* owner, uint16_t n) {
  if (readOnly_) return Closed<CWriteSegment>(SEG_READ_ONLY);
  // A segment streams straight into the file: an open update is committed first.
  if (update_ && !CommitUpdate()) return Closed<CWriteSegment>(SEG_READ_ONLY);
  if (OpenWriteCursor()) return Closed<CWriteSegment>(SEG_OTHER_OPEN);
  if (!OwnerHolds(owner, key_)) return Closed<CWriteSegment>(SEG_OWNER_GONE);
  if (!file_.IsOpen() && !Create()) return Closed<CWriteSegment>(SEG_READ_ONLY);
  if (n >= kDirectorySlots) return Closed<CWriteSegment>(SEG_NO_FREE_ID);
  uint16_t id = 0;
  for (uint32_t c = kFirstSegmentId + n; c <= kLastSegmentId; ++c) {
    if (directory_->FindEntry(static_cast<uint16_t>(c)).IsEmpty()) {
      id = static_cast<uint16_t>(c);
      break;
    }
  }
  if (id == 0) return Closed<CWriteSegment>(SEG_NO_FREE_ID);
  StartSegmentBlock(id);
  return std::make_shared<CWriteSegment>(this, owner, id);
}

std::shared_ptr<CWriteSegment> CSubsetFile::OpenWriteSegmentId(CFileHrx* owner, uint16_t id) {
  if (readOnly_) return Closed<CWriteSegment>(SEG_READ_ONLY);
  // A segment streams straight into the file: an open update is committed first.
  if (update_ && !CommitUpdate()) return Closed<CWriteSegment>(SEG_READ_ONLY);
  if (OpenWriteCursor()) return Closed<CWriteSegment>(SEG_OTHER_OPEN);
  if (!OwnerHolds(owner, key_)) return Closed<CWriteSegment>(SEG_OWNER_GONE);
  if (!file_.IsOpen() && !Create()) return Closed<CWriteSegment>(SEG_READ_ONLY);
  if (id < kFirstSegmentId || id > kLastSegmentId || directory_->FindEntry(id).IsEmpty())
    return Closed<CWriteSegment>(SEG_NO_ID);
  StartSegmentBlock(id);
  return std::make_shared<CWriteSegment>(this, owner, id);
}

std::shared_ptr<CWriteSegment> CSubsetFile::OpenAppendSegment(CFileHrx* owner, uint16_t id) {
  if (readOnly_) return Closed<CWriteSegment>(SEG_READ_ONLY);
  // A segment streams straight into the file: an open update is committed first.
  if (update_ && !CommitUpdate()) return Closed<CWriteSegment>(SEG_READ_ONLY);
  if (!segments_.empty()) return Closed<CWriteSegment>(SEG_OTHER_OPEN);
  return std::make_shared<CWriteSegment>(this, owner, id);
}

bool CSubsetFile::CopySegment(uint16_t id, CFileHrx* owner, CSubsetFile& destination) {
  auto reader = OpenReadSegment(owner, id, true);
  if (!reader->IsOpen()) return false;
  uint16_t free = 0;
  for (uint32_t c = kFirstSegmentId; c <= kLastSegmentId; ++c) {
    if (!destination.directory_ || destination.directory_->FindEntry(static_cast<uint16_t>(c)).IsEmpty()) {
      free = static_cast<uint16_t>(c);
      break;
    }
  }
  auto writer = free == id ? destination.OpenWriteSegment(owner, 0) : Closed<CWriteSegment>(SEG_NO_FREE_ID);
  if (!writer->IsOpen()) return false;
  std::vector<char> buf(4096);
  while (reader->IsOpen() && writer->IsOpen()) {
    std::fill(buf.begin(), buf.end(), 0);
    uint32_t got = 0;
    reader->Read(buf.data(), static_cast<uint32_t>(buf.size()), &got);
    if (got == 0) break;
    writer->Write(buf.data(), got);
  }
  return true;
}

bool CSubsetFile::CopySegments(CFileHrx* owner, CSubsetFile* destination) {
  if (!owner || !destination || !directory_) return false;
  std::vector<uint16_t> ids;
  for (const auto& e : directory_->Data().entries)
    if (e.id >= kFirstSegmentId && e.id <= kLastSegmentId) ids.push_back(e.id);
  std::sort(ids.begin(), ids.end());
  for (uint16_t id : ids) {
    if (!CopySegment(id, owner, *destination)) {
      lastError_ = SUBSET_ERR_SEGMENT_COPY;
      return false;
    }
  }
  return true;
}
