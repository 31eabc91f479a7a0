// The record file: its header, opening a file (the directory checked and
// fitted to the file), reading records, the records' attributes, storing and
// flushing, and the hub state of its holders. Its blocks, update
// transaction, directory write and replacement have files of their own.
#include "documents/SubsetFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "core/Log.h"
#include "documents/FAttrDatabase.h"
#include "documents/FAttrSubset.h"
#include "documents/FileManager.h"
#include "documents/ReadOnceScope.h"
#include "documents/SeqFileSegment.h"
#include "documents/SubsetFileParts.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"

using namespace NSubsetFile::Parts;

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
      const int64_t size = SizeForReading();
      if (size >= 0)
        for (uint16_t id : directory_->Data().FitToFileSize(uint64_t(size), header_.dirOffset, header_.dirLength))
          unreadable_[id] = SUBSET_ERR_SEEK;
    }
    if (ok) {
      InstallLiveCheck();
      attributes_ = std::make_unique<CFAttrSubset>(this);
      ownAttributes_ = !directory_->FindEntry(100).IsEmpty() && !unreadable_.count(100);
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
  // Written now: the attributes shown are the file's own from here on.
  ownAttributes_ = true;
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

bool CSubsetFile::SetHubState(CFileHrx& record, EHrxState state) {
  CHrxHub* hub = CHrxHub::Get();
  return hub && hub->SetState(&record, key_, state);
}

bool CFileHrx::SaveTo(CSubsetFile& file) {
  valid_ = file.WriteSubset(*this) ? 1 : 0;
  return valid_ != 0;
}
