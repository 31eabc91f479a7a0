#include "documents/SeqFileSegment.h"

#include <algorithm>

#include "documents/SubsetFile.h"
#include "platform/Clock.h"

CSeqFileSegment::CSeqFileSegment(CSubsetFile* file, CBaseHrx* owner, uint16_t id, bool checkHub)
    : owner_(owner), file_(file), id_(id) {
  if (!file || !file->GetDirectory()) {
    file_ = nullptr;
    state_ = SEG_NO_ID;
    return;
  }
  if (checkHub) {
    CHrxHub* hub = CHrxHub::Get();
    if (!hub || !hub->IsRegistered(owner, file->GetKey())) {
      file_ = nullptr;
      owner_ = nullptr;
      state_ = SEG_OWNER_GONE;
      return;
    }
  }
  SDirEntry e = file->GetDirectory()->FindEntry(id);
  if (e.IsEmpty() || e.length < kBlockHeaderSize) {
    file_ = nullptr;
    owner_ = nullptr;
    state_ = SEG_NO_ID;
    return;
  }
  dataStart_ = e.offset + kBlockHeaderSize;
  length_ = e.length - kBlockHeaderSize;
  position_ = length_;
  file->segments_.insert(file->segments_.begin(), this);
}

CSeqFileSegment::~CSeqFileSegment() {
  if (IsOpen()) Close(SEG_CLOSED_WITH_FILE);
}

void CSeqFileSegment::Close(uint16_t state) {
  if (file_) {
    auto& list = file_->segments_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  file_ = nullptr;
  owner_ = nullptr;
  writable_ = 0;
  state_ = state;
}

CReadSegment::CReadSegment(CSubsetFile* file, CBaseHrx* owner, uint16_t id, bool checkHub)
    : CSeqFileSegment(file, owner, id, checkHub) {
  position_ = 0;
}

uint16_t CReadSegment::Read(void* buffer, uint32_t n, uint32_t* countOut) {
  lastCount_ = 0;
  if (countOut) *countOut = 0;
  if (!IsOpen()) return state_;
  uint32_t avail = length_ > position_ ? length_ - position_ : 0;
  uint32_t want = std::min(n, avail);
  int64_t got = want ? file_->file_.ReadAt(uint64_t(dataStart_) + position_, buffer, want) : 0;
  if (got < 0) {
    Close(SEG_STREAM_ERROR);
    return state_;
  }
  position_ += static_cast<uint32_t>(got);
  lastCount_ = static_cast<int32_t>(got);
  if (countOut) *countOut = static_cast<uint32_t>(got);
  if (static_cast<uint32_t>(got) < n && (!countOut || got == 0)) Close(SEG_SHORT_READ);
  return state_;
}

CWriteSegment::CWriteSegment(CSubsetFile* file, CBaseHrx* owner, uint16_t id)
    : CSeqFileSegment(file, owner, id, true) {
  if (!IsOpen()) return;
  writable_ = 1;
  if (uint64_t(dataStart_) + length_ != file_->UsedEnd()) {
    if (file_->AllocateAtEnd(0) == 0) Close(SEG_STREAM_ERROR);
  }
}

uint16_t CWriteSegment::Write(const void* data, uint32_t n) {
  lastCount_ = 0;
  if (!IsOpen()) return state_;
  if (!writable_) {
    Close(SEG_STREAM_ERROR);
    return state_;
  }
  CSubsetFile* f = file_;
  const uint64_t oldPos = uint64_t(dataStart_) + position_;
  int64_t got = n ? f->file_.WriteAt(oldPos, data, n) : 0;
  if (got > 0) {
    const uint64_t newPos = oldPos + uint64_t(got);
    SDirEntry e = f->GetDirectory()->FindEntry(id_);
    if (!e.IsEmpty() && newPos - e.offset <= 0xFFFFFFFFull) {
      f->header_.modified = ClampFileTime(plat::NowSeconds());
      uint32_t newLength = static_cast<uint32_t>(newPos - e.offset);
      f->GetDirectory()->SetEntry(id_, e.offset, newLength);
      // Free space past the file's last block is where a growing segment
      // goes: what it now covers is no longer free.
      f->GetDirectory()->GetFreeList().Carve(oldPos, newPos);
      f->GetDirectory()->SaveTo(*f);
      length_ = newLength - kBlockHeaderSize;
      // Readers of the same segment see the new data at once.
      f->RefreshSegments(id_);
    }
    lastCount_ = static_cast<int32_t>(got);
    position_ += static_cast<uint32_t>(got);
  }
  if (!IsOpen()) return state_;  // the directory write may have failed the file
  if (got == int64_t(n) && f->GetDirectory()->IsValid()) {
    if (position_ > kMaxSegmentData) Close(SEG_TOO_LONG);
    return state_;
  }
  Close(SEG_STREAM_ERROR);
  return state_;
}
