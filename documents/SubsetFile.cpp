#include "documents/SubsetFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <unistd.h>

#include "core/Log.h"
#include "documents/DocText.h"
#include "documents/FAttrDatabase.h"
#include "documents/FAttrSubset.h"
#include "documents/FileManager.h"
#include "documents/SeqFileSegment.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"

namespace {

constexpr char kSignature[12] = {'^', 'v', 'V', 'Q', 'X', '#', '#', '&', '&', 'F', 'S', 0};
constexpr char kOldSignature[12] = {'C', '+', '+', ' ', 'I', 'S', ' ', 'G', 'O', 'O', 'D', 0};
constexpr uint32_t kNoPlace = 0xFFFFFFFF;
// Version byte, entry count and the 1,410 slots; the free list record follows.
constexpr uint32_t kDirectoryFixedSize = 1 + 2 + 10 * kDirectorySlots;

template <class T>
void Put(char* p, T v) {
  std::memcpy(p, &v, sizeof v);  // little-endian, like the files
}
template <class T>
T Get(const char* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

bool SerializeRecord(CDataContainer& record, std::string& out) {
  std::ostringstream os(std::ios::binary);
  bool ok = record.Save(os);
  out = os.str();
  return ok && os.good();
}

}  // namespace

int32_t ClampFileTime(int64_t s) {
  if (s < INT32_MIN) return INT32_MIN;
  if (s > INT32_MAX) return INT32_MAX;
  return static_cast<int32_t>(s);
}

SFileHeader::SFileHeader() {
  std::memcpy(signature, kSignature, sizeof signature);
  version[0] = '0';
  version[1] = '2';
  reserved[0] = reserved[1] = '0';
  created = modified = ClampFileTime(plat::NowSeconds());
}

void SFileHeader::Encode(char out[kSize]) const {
  std::memcpy(out, signature, 12);
  std::memcpy(out + 12, version, 2);
  std::memcpy(out + 14, reserved, 2);
  Put(out + 16, created);
  Put(out + 20, modified);
  Put(out + 24, dirOffset);
  Put(out + 28, dirLength);
}

void SFileHeader::Decode(const char in[kSize]) {
  std::memcpy(signature, in, 12);
  std::memcpy(version, in + 12, 2);
  std::memcpy(reserved, in + 14, 2);
  created = Get<int32_t>(in + 16);
  modified = Get<int32_t>(in + 20);
  dirOffset = Get<uint32_t>(in + 24);
  dirLength = Get<uint32_t>(in + 28);
}

bool SFileHeader::IsAccepted() const {
  bool sig = std::memcmp(signature, kSignature, 12) == 0 || std::memcmp(signature, kOldSignature, 12) == 0;
  bool ver = version[0] == '0' && (version[1] == '2' || version[1] == '1');
  return sig && ver && reserved[0] == '0' && reserved[1] == '0';
}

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
  if (source->size >= 0 && uint64_t(offset) + kBlockHeaderSize > uint64_t(source->size))
    return fail(SUBSET_ERR_SEEK, true);
  char h[kBlockHeaderSize];
  if (source->readAt(offset, h, kBlockHeaderSize) != kBlockHeaderSize) return fail(SUBSET_ERR_SEEK, true);
  if (Get<uint16_t>(h + 12) != id || Get<uint32_t>(h + 14) != length) return fail(SUBSET_ERR_BLOCK_HEADER, true);
  if (!record) return fail(SUBSET_ERR_NO_BLOCK, false);
  // A damaged directory is its own error; other records report the C
  // library's input/output error.
  const int32_t bodyError = id == 101 ? SUBSET_ERR_DIRECTORY_DAMAGED : EIO;
  uint64_t bodyAt = uint64_t(offset) + kBlockHeaderSize;
  if (source->size >= 0 && bodyAt + length > uint64_t(source->size)) return fail(bodyError, true);
  std::string body(length, '\0');
  if (source->readAt(bodyAt, body.data(), length) != int64_t(length)) return fail(bodyError, true);
  std::istringstream is(body, std::ios::binary);
  if (!record->Load(is)) return fail(bodyError, true);
  code = 0;
  return true;
}

}  // namespace NSubsetFile

struct CSubsetFile::SStaged {
  plat::File original;
  SFileHeader header;
  CDirectoryData dir;
  CFAttrGroup attrs;
  std::string tempPath;
};

CSubsetFile::CSubsetFile(const CFileSpec& path, const CHrxKey& key, int openKind) : path_(path), key_(key) {
  if (path_.FileExists()) {
    bool ro = openKind == kReadOnly || openKind == kReadOnlyAlways;
    readOnly_ = ro ? 1 : 0;
    int err = file_.Open(path_.NativePath(), ro ? plat::File::ReadOnly : plat::File::ReadWrite);
    if (err) {
      lastError_ = err;
      LogSystemError(err, path_.GetFullPath(), 2);
      return;
    }
    char raw[SFileHeader::kSize];
    if (file_.ReadAt(0, raw, sizeof raw) != int64_t(sizeof raw)) {
      file_.Close();
      lastError_ = SUBSET_ERR_FILE_HEADER;
      return;
    }
    header_.Decode(raw);
    if (!header_.IsAccepted()) {
      file_.Close();
      lastError_ = SUBSET_ERR_FILE_HEADER;
      return;
    }
    directory_ = std::make_unique<CDirectory>(*this, header_.IsLegacy());
    bool ok = directory_->IsValid();
    if (ok && !directory_->Data().IsConsistent(header_.dirOffset, header_.dirLength)) {
      OnError(SUBSET_ERR_DIRECTORY_DAMAGED);
      ok = false;
    }
    if (ok) {
      InstallLiveCheck();
      attributes_ = std::make_unique<CFAttrSubset>(this);
      valid_ = 1;
    } else {
      file_.Close();
      directory_.reset();
    }
    return;
  }
  if (openKind == kCreate && path_.FolderExists()) {
    header_.dirOffset = kNoPlace;
    header_.dirLength = 0;
    directory_ = std::make_unique<CDirectory>();
    InstallLiveCheck();
    attributes_ = std::make_unique<CFAttrSubset>();
    valid_ = 1;
    return;
  }
  lastError_ = 2;
  LogSystemError(2, path_.GetFullPath(), 2);
}

CSubsetFile::~CSubsetFile() {
  CloseSegments(1);
  AbortReplace();
  file_.Close();
}

void CSubsetFile::InstallLiveCheck() {
  directory_->GetFreeList().SetLiveCheck([this](uint64_t from, uint64_t to) { return HasLiveBlockIn(from, to); });
}

bool CSubsetFile::HasLiveBlockIn(uint64_t from, uint64_t to) const {
  if (header_.dirLength != 0 && header_.dirOffset != kNoPlace) {
    uint64_t b = header_.dirOffset, e = b + kBlockHeaderSize + header_.dirLength;
    if (b < to && e > from) return true;
  }
  if (!directory_) return false;
  for (const auto& en : directory_->Data().entries) {
    if (en.offset == 0 && en.length == 0) continue;
    uint64_t b = en.offset, e = b + std::max<uint64_t>(CDirectoryData::BlockLength(en), 1);
    if (b < to && e > from) return true;
  }
  return false;
}

void CSubsetFile::OnError(int32_t code) {
  lastError_ = code;
  LogSystemError(code, path_.GetFullPath(), 2);
}

NSubsetFile::SBlockSource CSubsetFile::Source() {
  NSubsetFile::SBlockSource s;
  if (!file_.IsOpen()) return s;
  s.readAt = [this](uint64_t off, void* buf, uint64_t n) { return file_.ReadAt(off, buf, n); };
  s.size = file_.Size();
  return s;
}

uint16_t CSubsetFile::ReleaseOpen() {
  CHrxHub* hub = CHrxHub::Get();
  for (size_t i = 0; i < segments_.size();) {
    CSeqFileSegment* s = segments_[i];
    if (!hub || !s->owner_ || !hub->IsRegistered(s->owner_, key_)) {
      s->Close(17);  // detaches itself
    } else {
      ++i;
    }
  }
  if (openCount_ > 0) --openCount_;
  return openCount_;
}

bool CSubsetFile::ReadSubset(CFileHrx& record, bool consultHub) {
  CHrxHub* hub = CHrxHub::Get();
  if (consultHub && openCount_ > 1 && hub) {
    CHrxKey k = hub->FindKey(record.GetTypeId(), path_);
    if (!k.IsNull()) {
      auto answer = hub->GetReadRequest(&record, k);
      switch (answer.response) {
        case HRX_REFUSED:
          OnError(SUBSET_ERR_READ_REFUSED);
          return false;
        case HRX_ACCEPTED:
          answer.stream->seekg(0);
          return record.Load(*answer.stream);
        case HRX_NO_OBJECTION:
          break;
        default:
          LogMessageBoxId(IDS_SUBSET_UNEXPECTED_READ, nullptr, 2);
          return false;
      }
    }
  }
  return ReadSubsetFromFile(record);
}

bool CSubsetFile::ReadSubsetFromFile(CFileHrx& record) {
  uint16_t id = record.GetTypeId();
  SDirEntry entry = directory_ ? directory_->FindEntry(id) : SDirEntry{};
  Rewind();
  NSubsetFile::SBlockSource src = Source();
  int32_t code = 0;
  bool ok = NSubsetFile::ReadBlock(file_.IsOpen() ? &src : nullptr, id, header_, entry, &record, code, this);
  if (!ok && id != 101 && id != 102) {
    if (CFileManager* fm = CFileManager::Get()) return fm->ReadFromDefaultFile(record, id);
  }
  return ok;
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
  int64_t n = file_.WriteAt(place, block.data(), block.size());
  if (n < 0) {
    OnError(file_.LastError() ? file_.LastError() : EIO);
    return false;
  }
  if (n != int64_t(block.size())) {
    lastError_ = SUBSET_ERR_WRITE_SIZE;
    if (n == 0) {
      LogMessageBox(FormatStringId(IDS_SUBSET_NOTHING_WRITTEN, {path_.GetFullPath()}), nullptr, 2);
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
  return end;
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
  if (ok) ok = WriteBlockAt(header_.dirOffset, 101, bytes, true);
  if (ok) ok = WriteHeader();
  fl.SetCapacity(std::max(cap, static_cast<uint16_t>(capOnDisk)));
  return ok;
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
    header_.modified = ClampFileTime(plat::NowSeconds());
    return WriteBlockAt(header_.dirOffset, 101, bytes, true);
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
    int64_t sizeBefore = file_.Size();
    std::string chunk;
    for (uint64_t done = 0; done < seg.length;) {
      uint64_t k = std::min<uint64_t>(1 << 20, seg.length - done);
      chunk.assign(k, '\0');
      int64_t got = file_.ReadAt(seg.offset + done, chunk.data(), k);
      if (got < 0) got = 0;  // a short segment is copied zero-filled
      if (file_.WriteAt(newPlace + done, chunk.data(), k) != int64_t(k)) {
        OnError(file_.LastError() ? file_.LastError() : EIO);
        if (sizeBefore >= 0) file_.Truncate(static_cast<uint64_t>(sizeBefore));
        return 0;
      }
      done += k;
    }
    directory_->SetEntry(seg.id, static_cast<uint32_t>(newPlace), seg.length);
    // Commit the move while the directory keeps its size; the old bytes are
    // then unreferenced before anything is written over them.
    WriteDirectoryInPlace();
    if (last) {
      uint64_t freeLen = newPlace - seg.offset - n;
      ReleaseExtent(seg.offset + n, static_cast<uint32_t>(freeLen));
    } else {
      ReleaseExtent(seg.offset, seg.length);
    }
    RefreshSegments(seg.id);
    return seg.offset;
  }
  uint64_t end = UsedEnd();
  directory_->TrimFreeList(end);
  if (end + n > 0xFFFFFFFFull) {
    OnError(EFBIG);
    return 0;
  }
  return static_cast<uint32_t>(end);
}

bool CSubsetFile::Create() {
  if (file_.IsOpen()) return true;
  if (!directory_) return false;
  int err = file_.Open(path_.NativePath(), plat::File::CreateTruncate);
  if (err) {
    OnError(err);
    return false;
  }
  header_.created = ClampFileTime(plat::NowSeconds());
  header_.dirOffset = kNoPlace;
  header_.dirLength = 0;
  bool ok = WriteHeader() && directory_->SaveTo(*this);
  if (!ok) file_.Close();
  return ok;
}

bool CSubsetFile::Rewind() { return file_.IsOpen(); }

bool CSubsetFile::Reopen() {
  if (!file_.IsOpen()) return false;
  if (staged_) return true;  // the new content lives in the temporary until committed
  plat::File again;
  int err = again.Open(path_.NativePath(), readOnly_ ? plat::File::ReadOnly : plat::File::ReadWrite);
  if (err) return false;
  file_ = std::move(again);
  return true;
}

int CSubsetFile::Flush() {
  if (!file_.IsOpen() || readOnly_ || !attributes_) return 0;
  attributes_->SaveTo(*this);
  Rewind();
  if (staged_ && !CommitReplace()) return 0;
  CFileManager* fm = CFileManager::Get();
  CFAttrDatabase* db = fm ? fm->GetAttributeDatabase(path_) : nullptr;
  if (!db) return 0;
  return db->UpdateFromFile(path_, attributes_->Group(), static_cast<int64_t>(path_.GetLastWriteTime())) ? 1 : 0;
}

CStr CSubsetFile::GetAttribute(uint16_t id) const { return attributes_ ? attributes_->Group().GetValue(id) : CStr(); }

void CSubsetFile::SetAttribute(uint16_t id, const CStr& text) {
  if (attributes_) attributes_->Group().SetValue(id, text);
}

void CSubsetFile::SetAttributeRow(const SFileKind& row) { SetAttribute(row.id, row.text); }

void CSubsetFile::SetTypeNumberAttribute(int n) { SetAttribute(FATTR_STATUS, CStr::FromUtf8(std::to_string(n))); }

const CFAttrGroup& CSubsetFile::GetAttributeTable() const {
  static const CFAttrGroup empty;
  return attributes_ ? attributes_->Group() : empty;
}

bool CSubsetFile::HasAttribute(const SFileKind& query) const {
  return attributes_ && attributes_->Group().HasValue(query);
}

void CSubsetFile::GetSubsetIds(std::set<uint16_t>& ids) const {
  if (!directory_) return;
  for (const auto& e : directory_->Data().entries) ids.insert(e.id);
}

uint32_t CSubsetFile::GetSubsetLength(uint16_t id) const { return directory_ ? directory_->GetEntryLength(id) : 0; }

void CSubsetFile::PurgeSubsets() {
  if (!directory_) return;
  auto& entries = directory_->Data().entries;
  bool below100 = std::any_of(entries.begin(), entries.end(), [](const SDirEntry& e) { return e.id < 100; });
  bool content = std::any_of(entries.begin(), entries.end(), [](const SDirEntry& e) { return e.id >= 100; });
  if (file_.IsOpen() && !readOnly_ && content && !below100 && segments_.empty() && !staged_) {
    // Build the new content beside the old file, so the old one survives
    // until the new one is complete.
    std::string native = path_.NativePath();
    size_t slash = native.rfind('/');
    std::string temp = native.substr(0, slash + 1) + "." + native.substr(slash + 1) + ".zadnew-" +
                       std::to_string(static_cast<long>(::getpid()));
    plat::File tmp;
    if (tmp.Open(temp, plat::File::CreateTruncate) == 0) {
      staged_ = std::make_unique<SStaged>();
      staged_->original = std::move(file_);
      staged_->header = header_;
      staged_->dir = directory_->Data();
      staged_->attrs = GetAttributeTable();
      staged_->tempPath = temp;
      file_ = std::move(tmp);
      entries.clear();
      directory_->GetFreeList().Reset();
      pendingFree_.clear();
      header_.dirOffset = kNoPlace;
      header_.dirLength = 0;
      if (WriteHeader() && WriteDirectory()) return;
      AbortReplace();
    }
  }
  std::vector<uint16_t> ids;
  for (const auto& e : entries)
    if (e.id >= 100) ids.push_back(e.id);
  for (uint16_t id : ids) directory_->RemoveEntry(id);
}

bool CSubsetFile::CommitReplace() {
  if (!staged_) return true;
  file_.Sync();
  int err = plat::RenameFile(staged_->tempPath, path_.NativePath());
  if (err) {
    OnError(err);
    AbortReplace();
    return false;
  }
  staged_->original.Close();
  staged_.reset();
  return true;
}

void CSubsetFile::AbortReplace() {
  if (!staged_) return;
  file_.Close();
  plat::RemoveFile(staged_->tempPath);
  file_ = std::move(staged_->original);
  header_ = staged_->header;
  if (directory_) {
    directory_->Data().entries = staged_->dir.entries;
    directory_->GetFreeList().AssignFrom(staged_->dir.freeList);
  }
  if (attributes_) attributes_->Group() = staged_->attrs;
  pendingFree_.clear();
  staged_.reset();
}

bool CSubsetFile::SetHubState(CFileHrx& record, EHrxState state) {
  CHrxHub* hub = CHrxHub::Get();
  return hub && hub->SetState(&record, key_, state);
}

bool CFileHrx::SaveTo(CSubsetFile& file) {
  valid_ = file.WriteSubset(*this) ? 1 : 0;
  return valid_ != 0;
}
