#include "documents/SubsetFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <iterator>
#include <sstream>
#include <mutex>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <unordered_map>

#include "core/Log.h"
#include "core/StreamUtil.h"
#include "core/ThreadOwned.h"
#include "documents/DocText.h"
#include "documents/FAttrDatabase.h"
#include "documents/FAttrSubset.h"
#include "documents/FileManager.h"
#include "documents/ReadOnceScope.h"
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

// A stored block's bytes as they are (version byte and body).
class CStoredBytes : public CFileHrx {
 public:
  explicit CStoredBytes(EFMDataID id) : id_(id) {}
  EFMDataID GetTypeId() const override { return id_; }
  bool Load(std::istream& is) override {
    zad::ReadRest(is, bytes);
    return !is.bad();
  }
  bool Save(std::ostream& os) override {
    os.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return os.good();
  }
  std::string bytes;

 private:
  EFMDataID id_;
};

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

namespace {

// One input stream per thread for the blocks read there, made once: a
// stream's construction (its locale and the facets it looks up) cost as much
// as reading a small record. It is handed out only when no read on the
// thread holds it (a record's read may read another block), and put back to
// the state of a stream just made before each read; the buffer it held is
// taken back for the next block's bytes.
struct SBlockStream {
  std::istringstream is{std::string(), std::ios::binary};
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
  struct SGiveBack {
    SBlockStream* s;
    ~SGiveBack() {
      if (s) s->busy = false;
    }
  } giveBack{reused};
  std::string block;
  if (reused) block = std::move(reused->spare);
  int64_t got = 0;
  const bool whole = size >= 0 && !past(bodyAt + length);
  if (whole) {
    block.assign(kBlockHeaderSize + size_t{length}, '\0');
    got = source->readAt(offset, block.data(), block.size());
    if (got < int64_t(kBlockHeaderSize)) return fail(SUBSET_ERR_SEEK, true);
  } else {
    block.assign(kBlockHeaderSize, '\0');
    if (source->readAt(offset, block.data(), kBlockHeaderSize) != kBlockHeaderSize) return fail(SUBSET_ERR_SEEK, true);
  }
  const char* h = block.data();
  if (Get<uint16_t>(h + 12) != id || Get<uint32_t>(h + 14) != length) return fail(SUBSET_ERR_BLOCK_HEADER, true);
  if (!record) return fail(SUBSET_ERR_NO_BLOCK, false);
  if (!whole) {
    if (size >= 0) return fail(bodyError, true);  // past the end
    block.assign(length, '\0');
    if (source->readAt(bodyAt, block.data(), length) != int64_t(length)) return fail(bodyError, true);
  } else {
    if (got != int64_t(block.size())) return fail(bodyError, true);
    block.erase(0, kBlockHeaderSize);
  }
  if (reused) {
    std::istringstream& is = reused->is;
    reused->Reset();
    is.str(std::move(block));
    is.ignore(0);  // the count of the last read, 0 as in a new stream
    const bool loaded = record->Load(is);
    std::string back = std::move(*is.rdbuf()).str();
    if (back.capacity() <= kSpareBlockBytes) reused->spare = std::move(back);
    if (!loaded) return fail(bodyError, true);
  } else {
    std::istringstream is(std::move(block), std::ios::binary);
    if (!record->Load(is)) return fail(bodyError, true);
  }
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
  std::vector<std::pair<uint32_t, uint32_t>> held;  // the original's, kept if the replacement is given up
};

struct CSubsetFile::SUpdate {
  SFileHeader header;  // as on disk when the update began
  CDirectoryData dir;
  CFAttrGroup attrs;
  int64_t size = 0;
  // Places that the directory on disk still points at and this update gave
  // up; they join the free list only with the commit.
  std::vector<CFreeList::Extent> released;
  // Bytes of free space overwritten, to put back when the update is abandoned.
  std::vector<std::pair<uint64_t, std::string>> undo;
  bool changed = false;
  bool headerTouched = false;
};

namespace NSubsetFile {

namespace {

// The folders swept in this run, each with its modification time after the
// sweep. A folder whose time has not moved since holds no file it did not
// hold then, so it needs no second listing: opening two thousand samples of
// one folder lists it once. A time within the last second might not show a
// file made in the same clock tick as the sweep: such a folder is listed once
// more when that second has passed (or when it changes), not at every open
// meanwhile, which for a folder just written (the report run's own files,
// the attribute cache's journal) was a listing per sample opened.
struct SSwept {
  int64_t timeNs = 0;
  bool recent = false;  // the time was within a second of the sweep
};
std::mutex g_sweptMutex;
std::unordered_map<std::string, SSwept> g_swept;

int64_t FolderTimeNs(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

int64_t NowNs() {
  timespec ts {};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

constexpr int64_t kClockTickBoundNs = 1000000000;

}  // namespace

int RemoveStaleTemporaries(const std::string& nativeFolder) {
  const std::string folder = nativeFolder.empty() ? std::string(".") : nativeFolder;
  const int64_t before = FolderTimeNs(folder);
  if (before >= 0) {
    const std::lock_guard<std::mutex> lock(g_sweptMutex);
    const auto it = g_swept.find(folder);
    if (it != g_swept.end() && it->second.timeNs == before &&
        (!it->second.recent || NowNs() - before <= kClockTickBoundNs))
      return 0;
  }
  std::vector<std::string> names;
  if (plat::ListDir(folder, names) != 0) return 0;
  int removed = 0;
  for (const std::string& name : names) {
    if (name.size() < 2 || name[0] != '.') continue;
    const size_t mark = name.rfind(".zadnew-");
    if (mark == std::string::npos || mark < 2) continue;
    const std::string digits = name.substr(mark + 8);
    if (digits.empty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    const long pid = std::stol(digits);
    if (pid <= 0 || pid == static_cast<long>(::getpid())) continue;
    // Only a process that no longer exists gives up its temporary; one that
    // runs (or that we may not signal) may still be writing it.
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    if (plat::RemoveFile(plat::JoinPath(folder, name)) == 0) ++removed;
  }
  const int64_t after = FolderTimeNs(folder);
  const std::lock_guard<std::mutex> lock(g_sweptMutex);
  if (after >= 0)
    g_swept[folder] = SSwept{after, NowNs() - after <= kClockTickBoundNs};
  else
    g_swept.erase(folder);
  return removed;
}

}  // namespace NSubsetFile

namespace {
std::string FolderOf(const std::string& native) {
  size_t slash = native.rfind('/');
  return slash == std::string::npos ? std::string() : native.substr(0, slash == 0 ? 1 : slash);
}
}  // namespace

CSubsetFile::CSubsetFile(const CFileSpec& path, const CHrxKey& key, int openKind) : path_(path), key_(key) {
  if (path_.FileExists()) {
    // A save that was killed left its temporary beside the file it replaced.
    NSubsetFile::RemoveStaleTemporaries(FolderOf(path_.NativePath()));
    bool ro = openKind == kReadOnly || openKind == kReadOnlyAlways;
    readOnly_ = ro ? 1 : 0;
    int err = file_.Open(path_.NativePath(), ro ? plat::File::ReadOnly : plat::File::ReadWrite);
    if (err) {
      lastError_ = err;
      LogSystemError(err, path_.GetDisplayPath(), 2);
      return;
    }
    char raw[SFileHeader::kSize];
    if (file_.ReadAt(0, raw, sizeof raw) != int64_t(sizeof raw)) {
      file_.Close();
      lastError_ = SUBSET_ERR_FILE_HEADER;
      return;
    }
    NotePathSeen();
    header_.Decode(raw);
    if (!header_.IsAccepted()) {
      file_.Close();
      lastError_ = SUBSET_ERR_FILE_HEADER;
      return;
    }
    directory_ = std::make_unique<CDirectory>(*this, header_.IsLegacy());
    bool ok = directory_->IsValid();
    if (ok) {
      // Their bytes are not what was written: listed as unreadable, never read.
      for (uint16_t id : directory_->Data().DropOverwrittenRecords(header_.dirOffset, header_.dirLength))
        unreadable_[id] = EIO;
    }
    if (ok && !directory_->Data().IsConsistent(header_.dirOffset, header_.dirLength)) {
      OnError(SUBSET_ERR_DIRECTORY_DAMAGED);
      ok = false;
    }
    if (ok) {
      // An entry the file cannot hold (cut off, or a length that was damaged)
      // is not trusted: it would move the place of the next block there.
      const int64_t size = file_.Size();
      if (size >= 0)
        for (uint16_t id : directory_->Data().FitToFileSize(uint64_t(size), header_.dirOffset, header_.dirLength))
          unreadable_[id] = SUBSET_ERR_SEEK;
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
  LogSystemError(2, path_.GetDisplayPath(), 2);
}

CSubsetFile::~CSubsetFile() {
  AbortUpdate();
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
  LogSystemError(code, path_.GetDisplayPath(), 2);
}

NSubsetFile::SBlockSource CSubsetFile::Source() {
  NSubsetFile::SBlockSource s;
  if (!file_.IsOpen()) return s;
  s.readAt = [this](uint64_t off, void* buf, uint64_t n) { return ReadBlockBytes(off, buf, n); };
  // A size too large only lets a read come back short, which fails as the
  // size check would; one too small is asked again.
  if (knownSize_ < 0) knownSize_ = file_.Size();
  s.size = knownSize_;
  s.currentSize = [this] { return knownSize_ = file_.Size(); };
  return s;
}

int64_t CSubsetFile::ReadBlockBytes(uint64_t offset, void* buffer, uint64_t n) {
  const uint64_t scope = CReadOnceScope::Current();
  if (scope == 0) return file_.ReadAt(offset, buffer, n);
  if (kept_.scope != scope || kept_.stamp != file_.Stamp()) {
    // First block of this scope, or the file changed through this
    // descriptor: the bytes as they are now, when they are few enough.
    kept_ = SKeptBytes{};
    kept_.scope = scope;
    kept_.stamp = file_.Stamp();
    const int64_t size = file_.Size();
    if (size >= 0 && size <= CReadOnceScope::kMaxKeptBytes) {
      std::string all(static_cast<size_t>(size), '\0');
      if (file_.ReadAt(0, all.data(), all.size()) == size) {
        kept_.bytes = std::move(all);
        kept_.whole = true;
      }
    }
  }
  if (!kept_.whole) return file_.ReadAt(offset, buffer, n);
  // What a positioned read of the kept bytes gives: short at their end.
  const uint64_t size = kept_.bytes.size();
  if (offset >= size) return 0;
  const uint64_t k = std::min<uint64_t>(n, size - offset);
  std::memcpy(buffer, kept_.bytes.data() + offset, k);
  return static_cast<int64_t>(k);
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
  if (ok) {
    unreadable_.erase(id);
    unreadableNotes_.erase(id);
  } else if (code != SUBSET_ERR_NO_BLOCK && id != 101 && id != 102) {
    unreadable_[id] = code;
    unreadableNotes_.erase(id);
  }
  if (!ok && id != 101 && id != 102) {
    if (CFileManager* fm = CFileManager::Get()) return fm->ReadFromDefaultFile(record, id);
  }
  return ok;
}

void CSubsetFile::NotePartlyRead(uint16_t id, const CStr& lost) {
  unreadable_[id] = EIO;
  unreadableNotes_[id] = lost;
}

CStr CSubsetFile::GetUnreadableNote(uint16_t id) const {
  const auto it = unreadableNotes_.find(id);
  return it == unreadableNotes_.end() ? CStr() : it->second;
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

bool CSubsetFile::Create() {
  if (file_.IsOpen()) return true;
  if (!directory_) return false;
  NSubsetFile::RemoveStaleTemporaries(FolderOf(path_.NativePath()));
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
  // Every record of a sample asks for this as it registers: while the path
  // still names the very file that is open (not one a save put in its
  // place), a second descriptor would read the same bytes. Within a
  // read-once scope the answer of the scope's first look (or of the open
  // itself) holds while the descriptor is unchanged: a file another program
  // puts on the path meanwhile is seen by the next scope, as the bytes kept
  // for the scope are.
  const uint64_t scope = CReadOnceScope::Current();
  if (scope != 0 && pathSeenScope_ == scope && pathSeenStamp_ == file_.Stamp()) return true;
  const std::string native = path_.NativePath();
  struct stat onPath {}, open {};
  if (::stat(native.c_str(), &onPath) == 0 && ::fstat(file_.Descriptor(), &open) == 0 &&
      onPath.st_dev == open.st_dev && onPath.st_ino == open.st_ino) {
    NotePathSeen();
    return true;
  }
  plat::File again;
  int err = again.Open(native, readOnly_ ? plat::File::ReadOnly : plat::File::ReadWrite);
  if (err) return false;
  file_ = std::move(again);
  NotePathSeen();
  return true;
}

void CSubsetFile::NotePathSeen() {
  pathSeenScope_ = CReadOnceScope::Current();
  pathSeenStamp_ = file_.Stamp();
}

bool CSubsetFile::Store() {
  if (!file_.IsOpen() || !attributes_) return true;
  if (readOnly_) {
    lastError_ = 13;
    return false;
  }
  if (!attributes_->SaveTo(*this)) {
    AbortUpdate();
    AbortReplace();
    return false;
  }
  Rewind();
  if (update_ && !CommitUpdate()) return false;
  if (staged_ && !CommitReplace()) return false;
  return true;
}

int CSubsetFile::Flush() {
  if (!file_.IsOpen() || readOnly_ || !attributes_) return 0;
  if (!Store()) return 0;
  return UpdateAttributeCache();
}

int CSubsetFile::UpdateAttributeCache() {
  if (!file_.IsOpen() || !attributes_) return 0;
  CFileManager* fm = CFileManager::Get();
  CFAttrDatabase* db = fm ? fm->GetAttributeDatabase(path_) : nullptr;
  if (!db) return 0;
  return db->UpdateFromFile(path_, attributes_->Group(), static_cast<int64_t>(path_.GetLastWriteTime())) ? 1 : 0;
}

CStr CSubsetFile::GetAttribute(uint16_t id) const { return attributes_ ? attributes_->Group().GetValue(id) : CStr(); }

void CSubsetFile::SetAttribute(uint16_t id, const CStr& text) {
  auto pin = pinned_.find(id);
  if (attributes_) attributes_->Group().SetValue(id, pin == pinned_.end() ? text : pin->second);
}

void CSubsetFile::PinAttribute(uint16_t id, const CStr& text) {
  pinned_[id] = text;
  if (attributes_) attributes_->Group().SetValue(id, text);
}

void CSubsetFile::UnpinAttribute(uint16_t id) { pinned_.erase(id); }

void CSubsetFile::SetFileKind(const SFileKind& row) { SetAttribute(row.id, row.text); }

void CSubsetFile::SetTypeNumberAttribute(int n) { SetAttribute(FATTR_STATUS, CStr::FromUtf8(std::to_string(n))); }

const CFAttrGroup& CSubsetFile::GetAttributeTable() const {
  static const CFAttrGroup empty;
  return attributes_ ? attributes_->Group() : empty;
}

bool CSubsetFile::HasSubset(const SFileKind& entry) const {
  return attributes_ && attributes_->Group().HasValue(entry);
}

void CSubsetFile::GetSubsetIds(std::set<uint16_t>& ids) const {
  if (!directory_) return;
  for (const auto& e : directory_->Data().entries) ids.insert(e.id);
}

bool FileHasSubset(const CSubsetFile* file, uint16_t id) {
  if (!file) return false;
  // The directory's entries as they stand, asked for one id without a set
  // of them all (a sample's records ask this some ten times each).
  const CDirectory* dir = file->GetDirectory();
  if (!dir) return false;
  for (const auto& e : dir->Data().entries)
    if (e.id == id) return true;
  return false;
}

uint32_t CSubsetFile::GetSubsetLength(uint16_t id) const { return directory_ ? directory_->GetEntryLength(id) : 0; }

bool CSubsetFile::PurgeSubsets() {
  if (!directory_) return false;
  auto& entries = directory_->Data().entries;
  if (file_.IsOpen() && !staged_) return StageReplacement();
  // Nothing on disk yet, or the content already goes to a temporary:
  // there is no old content to keep.
  std::vector<uint16_t> ids;
  for (const auto& e : entries)
    if (e.id >= 100) ids.push_back(e.id);
  for (uint16_t id : ids) directory_->RemoveEntry(id);
  return true;
}

bool CSubsetFile::StageReplacement() {
  if (readOnly_) {
    OnError(EACCES);
    return false;
  }
  if (update_ || !segments_.empty()) {
    // Someone reads or writes the file through its directory as it stands.
    OnError(EBUSY);
    return false;
  }
  // Records below 100 are not the document's: they go over as they are.
  std::vector<CStoredBytes> kept;
  for (const auto& e : directory_->Data().entries) {
    if (e.id >= 100) continue;
    CStoredBytes r(e.id);
    int32_t code = 0;
    const NSubsetFile::SBlockSource src = Source();
    if (!NSubsetFile::ReadBlock(&src, e.id, header_, e, &r, code, this)) return false;
    kept.push_back(std::move(r));
  }
  // The new content is built beside the old file, which is not written at
  // all: it survives until the new one is complete and renamed over it.
  std::string native = path_.NativePath();
  NSubsetFile::RemoveStaleTemporaries(FolderOf(native));
  size_t slash = native.rfind('/');
  std::string temp = native.substr(0, slash + 1) + "." + native.substr(slash + 1) + ".zadnew-" +
                     std::to_string(static_cast<long>(::getpid()));
  plat::File tmp;
  if (int err = tmp.Open(temp, plat::File::CreateTruncate)) {
    OnError(err);
    return false;
  }
  staged_ = std::make_unique<SStaged>();
  staged_->original = std::move(file_);
  staged_->header = header_;
  staged_->dir = directory_->Data();
  staged_->attrs = GetAttributeTable();
  staged_->tempPath = temp;
  file_ = std::move(tmp);
  staged_->held = std::move(heldUntilDirectory_);
  heldUntilDirectory_.clear();
  directory_->Data().entries.clear();
  directory_->GetFreeList().Reset();
  pendingFree_.clear();
  header_.dirOffset = kNoPlace;
  header_.dirLength = 0;
  bool ok = WriteHeader() && WriteDirectory();
  for (CStoredBytes& r : kept) ok = ok && WriteSubset(r);
  if (!ok) AbortReplace();
  return ok;
}

bool CSubsetFile::CommitReplace() {
  if (!staged_) return true;
  if (!SyncChecked()) {
    AbortReplace();
    return false;
  }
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
  heldUntilDirectory_ = std::move(staged_->held);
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
