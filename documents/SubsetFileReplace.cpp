// The record file's whole content replaced: the new content is written into
// a temporary beside the file, which is renamed over the file once it is
// whole; the old file is never written meanwhile.
#include "documents/SubsetFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>

#include "core/Log.h"
#include "documents/DocText.h"
#include "documents/FAttrSubset.h"
#include "documents/SeqFileSegment.h"
#include "documents/SubsetFileParts.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"

using namespace NSubsetFile::Parts;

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

bool CSubsetFile::CompactIfSparse() {
  if (readOnly_ || update_ || staged_ || !segments_.empty() || !file_.IsOpen() || !directory_) return false;
  const int64_t size = file_.Size();
  if (size <= 0) return false;
  uint64_t unused = 0;
  for (const auto& [offset, length] : directory_->Data().freeList.Extents()) unused += length;
  // A record that changes moves, and its old place is free only once the
  // save is committed: a file saved again and again would hold every old
  // copy it could not reuse. Past a quarter of the file, the file is
  // rewritten packed.
  constexpr uint64_t kLeastWorthCompacting = 64 * 1024;
  if (unused < kLeastWorthCompacting || unused * 4 < static_cast<uint64_t>(size)) return false;
  std::vector<CStoredBytes> records;
  for (const auto& e : directory_->Data().entries) {
    if (e.id < 100) continue;  // the replacement copies these itself
    // Sequential segments are read and written through their cursors; a
    // file holding one is left as it is.
    if (IsSegmentId(e.id)) return false;
    CStoredBytes r(e.id);
    int32_t code = 0;
    const NSubsetFile::SBlockSource src = Source();
    // A record that does not read stays where it is, with the file.
    if (!NSubsetFile::ReadBlock(&src, e.id, header_, e, &r, code, this)) return false;
    records.push_back(std::move(r));
  }
  if (!StageReplacement()) return false;
  for (CStoredBytes& r : records)
    if (!WriteSubset(r)) {
      AbortReplace();
      return false;
    }
  return CommitReplace();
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
