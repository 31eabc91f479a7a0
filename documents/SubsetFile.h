// CSubsetFile: one open record file. A 32-byte header is followed by blocks,
// each holding one record (a subset, named by its 16-bit type id) or one
// sequential data segment; the directory (subset 101) says where each block
// lies and keeps the free list, the attributes live in subset 100. Records
// are rewritten in place when their size is unchanged, otherwise placed in the
// first released extent that fits or at the end; the file never shrinks.
// Errors are numeric codes: below 1000 the C library's, 1001-1010 the
// container's own (their texts are string ids code + 9364).
//
// Every integer in the file is little-endian. A block is written at its new
// place before the directory points at it, and an old place is released only
// after that, so a failed write leaves the previous content readable. The
// live directory block is never the one being written: a rewrite in place
// goes through a copy past the end that the header points at meanwhile.
//
// A save of several records in place is one update (BeginUpdate): the changed
// records go to free space or past the end, never over bytes the file on disk
// still uses; the commit writes the new directory to a place of its own and
// then the file header, whose directory place is the single switch from the
// old content to the new. Only then are the old places released. An update
// that fails or is abandoned puts back every byte it wrote.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/FileSpec.h"
#include "documents/Directory.h"
#include "documents/FAttrGroup.h"
#include "documents/HrxHub.h"
#include "platform/File.h"

class CFAttrSubset;
class CSeqFileSegment;
class CReadSegment;
class CWriteSegment;

enum : int32_t {
  SUBSET_ERR_REFUSED = 1001,      // another holder refused the registration
  SUBSET_ERR_NO_BLOCK = 1002,     // no stream, no directory entry, or no record
  SUBSET_ERR_SEEK = 1003,         // the block lies outside the file
  SUBSET_ERR_BLOCK_HEADER = 1004, // the block header's id or length differs from the directory
  SUBSET_ERR_READ_REFUSED = 1005, // another holder refused the read
  SUBSET_ERR_FILE_HEADER = 1006,  // the file header is unreadable or not accepted
  SUBSET_ERR_WRITE_SIZE = 1007,   // the record was not written whole
  SUBSET_ERR_DIRECTORY_FULL = 1008, // no directory slot is left for a new subset
  SUBSET_ERR_DIRECTORY_DAMAGED = 1009, // the directory contradicts itself or cannot be read
  SUBSET_ERR_SEGMENT_COPY = 1010, // a sequential segment could not be copied
};

enum : unsigned {
  IDS_SUBSET_UNEXPECTED_READ = 1394,
  IDS_SUBSET_SIZE_MISMATCH = 1396,
  IDS_SUBSET_NOTHING_WRITTEN = 1399,
};

struct SFileHeader {
  char signature[12];
  char version[2];
  char reserved[2];
  int32_t created = 0;
  int32_t modified = 0;
  uint32_t dirOffset = 0xFFFFFFFF;
  uint32_t dirLength = 0xFFFFFFFF;

  SFileHeader();
  static constexpr size_t kSize = 32;
  void Encode(char out[kSize]) const;
  void Decode(const char in[kSize]);
  // Signature one of the two known forms, version "02" or "01", then "00".
  bool IsAccepted() const;
  bool IsLegacy() const { return version[0] == '0' && version[1] == '1'; }
};

// Seconds since 1970 clamped to the signed 32-bit range of the header.
int32_t ClampFileTime(int64_t seconds);

class CSubsetFileErrorNotifyInterface {
 public:
  virtual ~CSubsetFileErrorNotifyInterface() = default;
  virtual void OnError(int32_t code) = 0;
};

namespace NSubsetFile {

// Where blocks are read from: an open file or a caller's stream.
struct SBlockSource {
  std::function<int64_t(uint64_t offset, void* buffer, uint64_t n)> readAt;
  int64_t size = -1;  // bytes in the source, -1 unknown
  // Where size may be out of date (an open file's size as last seen): asked
  // for the size now before a block is found to lie outside the source.
  std::function<int64_t()> currentSize;
  // The source's bytes where it has them in memory (a record file's bytes
  // kept for a read-once scope), asked where readAt would be asked first:
  // true with the view filled, and the block is then taken from there, as
  // readAt would give it, and its record reads the body in place.
  struct SInMemory {
    const char* data = nullptr;
    uint64_t size = 0;
    // Keeps the bytes alive while a record reads them, whatever that read
    // does to the source meanwhile.
    std::shared_ptr<const void> holder;
  };
  std::function<bool(SInMemory&)> inMemory;
};

// Reads one record block: id 101 from the header's place, others from the
// directory entry. The header's id and length must match; the body is read
// only as far as the source holds it.
bool ReadBlock(const SBlockSource* source, uint16_t id, const SFileHeader& header, const SDirEntry& entry,
               CDataContainer* record, int32_t& code, CSubsetFileErrorNotifyInterface* errors);

// The 18-byte header of a block.
std::string BlockHeader(bool live, uint16_t id, uint32_t length);

}  // namespace NSubsetFile

class CSubsetFile : public CBaseHrx, public CSubsetFileErrorNotifyInterface {
 public:
  enum EOpenKind : int { kReadOnly = 1, kCreate = 2, kReadOnlyAlways = 3, kReadWrite = 0 };

  CSubsetFile(const CFileSpec& path, const CHrxKey& key, int openKind);
  ~CSubsetFile() override;
  CSubsetFile(const CSubsetFile&) = delete;
  CSubsetFile& operator=(const CSubsetFile&) = delete;

  bool IsValid() const { return valid_ != 0; }
  // Whether the attributes are the file's own: false for a file whose
  // subset 100 is missing or unreadable (which shows the default file's)
  // until the file is stored with attributes of its own.
  bool HasOwnAttributes() const { return ownAttributes_; }
  bool IsReadOnly() const { return readOnly_ != 0; }
  bool HasStream() const { return file_.IsOpen(); }
  int32_t GetLastError() const { return lastError_; }
  void SetLastError(int32_t code) { lastError_ = code; }
  const CFileSpec& GetPath() const { return path_; }
  const CHrxKey& GetKey() const { return key_; }
  void SetKey(const CHrxKey& key) { key_ = key; }
  uint16_t GetOpenCount() const { return openCount_; }
  void AddOpen() { ++openCount_; }
  uint16_t ReleaseOpen();

  bool ReadSubset(CFileHrx& record, bool consultHub);
  bool ReadSubsetFromFile(CFileHrx& record);
  // Records the file lists but that could not be read (damaged, cut off),
  // with the error of each: their readers stand empty or on defaults, so a
  // save would write that in place of what the file held. A record read
  // well later, or written, leaves the list.
  const std::map<uint16_t, int32_t>& GetUnreadableRecords() const { return unreadable_; }
  void ForgetUnreadableRecords() {
    unreadable_.clear();
    unreadableNotes_.clear();
  }
  // A record that read, but whose data elsewhere in the file (a data block it
  // names) did not read whole: listed as unreadable with what the user is to
  // be told it lost, in place of the record's kind.
  void NotePartlyRead(uint16_t id, const CStr& lost);
  // That text, or an empty one for a record that was not read at all.
  CStr GetUnreadableNote(uint16_t id) const;
  bool WriteSubset(CFileHrx& record);
  bool Create();
  bool Rewind();
  bool Reopen();
  // Store, then the attribute cache: 1 when the cache was updated, 0 when
  // there is none or the store failed (GetLastError tells which).
  int Flush();

  CStr GetAttribute(uint16_t id) const;
  void SetAttribute(uint16_t id, const CStr& text);
  // While an attribute is pinned it holds the pinned text: SetAttribute of
  // its id keeps it (a save that must write its own application name, what
  // ever the records' writers set).
  void PinAttribute(uint16_t id, const CStr& text);
  void UnpinAttribute(uint16_t id);
  void SetFileKind(const SFileKind& row);
  void SetTypeNumberAttribute(int n);
  const CFAttrGroup& GetAttributeTable() const;
  // Whether the file holds the attribute of the entry's id with a value.
  bool HasSubset(const SFileKind& entry) const;

  void GetSubsetIds(std::set<uint16_t>& ids) const;
  uint32_t GetSubsetLength(uint16_t id) const;
  // Removes every subset from 100 up. A file that is on disk is never
  // written for that: its new content is built in a temporary file beside it
  // (records below 100 copied over) that replaces it only at CommitReplace
  // (Flush commits too); AbortReplace keeps the old content. False, with the
  // error reported and the file untouched, when the temporary cannot be
  // started (no space, no rights, the file busy): nothing may be written then.
  bool PurgeSubsets();
  bool IsReplacing() const { return staged_ != nullptr; }
  // After a save: when a quarter of the file or more is free space that
  // saves could not reuse, the file is rewritten with its records packed
  // (through a temporary renamed over it, so that it is whole at every
  // moment). Nothing is done while an update, a replacement or a segment
  // is open, or when the file holds a sequential segment or a record that
  // does not read; true when the file was rewritten.
  bool CompactIfSparse();
  bool CommitReplace();
  void AbortReplace();
  // An update in place of a file that holds stored records; false (and no
  // update) when one is already open, a write segment is open, or the file
  // holds nothing yet. Store commits an open update too.
  bool BeginUpdate();
  bool IsUpdating() const { return update_ != nullptr; }
  bool CommitUpdate();
  void AbortUpdate();
  // Stores the attributes and commits an open update or replacement. False
  // when anything failed to be written: the pending work is then abandoned
  // and the file on disk keeps its previous content.
  bool Store();
  // Brings the attribute cache up to date: 1 when it was updated.
  int UpdateAttributeCache();
  bool SetHubState(CFileHrx& record, EHrxState state);

  // Sequential segments.
  std::shared_ptr<CReadSegment> OpenReadSegment(CFileHrx* owner, uint16_t id, bool checkHub);
  std::shared_ptr<CWriteSegment> OpenWriteSegment(CFileHrx* owner, uint16_t n);
  std::shared_ptr<CWriteSegment> OpenWriteSegmentId(CFileHrx* owner, uint16_t id);
  std::shared_ptr<CWriteSegment> OpenAppendSegment(CFileHrx* owner, uint16_t id);
  bool CopySegment(uint16_t id, CFileHrx* owner, CSubsetFile& destination);
  bool CopySegments(CFileHrx* owner, CSubsetFile* destination);

  // Layout, for the directory, the segments and tests.
  const SFileHeader& GetHeader() const { return header_; }
  CDirectory* GetDirectory() { return directory_.get(); }
  const CDirectory* GetDirectory() const { return directory_.get(); }
  uint64_t UsedEnd() const;
  uint32_t AllocateAtEnd(uint32_t n);

  void OnError(int32_t code) override;

 private:
  std::map<uint16_t, int32_t> unreadable_;
  std::map<uint16_t, CStr> unreadableNotes_;
  friend class CSeqFileSegment;
  friend class CWriteSegment;
  friend class CReadSegment;
  struct SStaged;
  struct SUpdate;

  NSubsetFile::SBlockSource Source();
  // A block's bytes: from the disk, or within a read-once scope from the
  // file's bytes kept there (CReadOnceScope).
  int64_t ReadBlockBytes(uint64_t offset, void* buffer, uint64_t n);
  // Within a read-once scope: the file's bytes kept for the scope (read at
  // its first need), true when they are; outside one false.
  bool KeepBytesForScope();
  // The file's size: within a read-once scope the size its kept bytes were
  // read at (the file as the scope first saw it), otherwise asked anew.
  int64_t SizeForReading();
  bool WriteDirectory();
  bool StageReplacement();
  bool WriteBlockAt(uint32_t place, uint16_t id, const std::string& record, bool sizeChecked);
  bool WriteSubsetInUpdate(uint16_t id, const std::string& bytes);
  int64_t WriteKeepingUndo(uint64_t place, const char* data, uint64_t n);
  bool SyncChecked();
  bool WriteHeader();
  void WriteReleasedHeaders();
  void ReleaseExtent(uint32_t offset, uint32_t length);
  bool HasLiveBlockIn(uint64_t from, uint64_t to) const;
  void InstallLiveCheck();
  void RefreshSegments(uint16_t id);
  void StartSegmentBlock(uint16_t id);
  CWriteSegment* OpenWriteCursor() const;
  bool WriteDirectoryInPlace();
  // Rewrites the directory block where the header says it lies (same size),
  // through a copy past the end so that no kill finds it half written.
  bool RewriteDirectoryAtHome(const std::string& bytes);
  void CloseSegments(uint16_t state);

  CFileSpec path_;
  CHrxKey key_;
  uint16_t readOnly_ = 0;
  uint16_t openCount_ = 0;
  plat::File file_;
  uint16_t valid_ = 0;
  bool ownAttributes_ = true;
  std::map<uint16_t, CStr> pinned_;
  int32_t lastError_ = 0;
  SFileHeader header_;
  std::unique_ptr<CFAttrSubset> attributes_;
  std::unique_ptr<CDirectory> directory_;
  std::vector<CSeqFileSegment*> segments_;  // open cursors, newest first
  // Released places whose on-disk header is marked free once the directory
  // no longer points at them.
  std::vector<std::pair<uint32_t, uint32_t>> pendingFree_;
  // Places a moved write segment left while the directory on disk could not
  // take the move: the directory there still points at them, so they are
  // neither reused nor overwritten until a whole directory write commits.
  std::vector<std::pair<uint32_t, uint32_t>> heldUntilDirectory_;
  // The last directory rewrite failed on the disk (set by
  // RewriteDirectoryAtHome; a directory too small to be rewritten leaves it
  // clear).
  bool directoryWriteFailed_ = false;
  void ReleaseHeldPlaces();
  std::unique_ptr<SStaged> staged_;
  std::unique_ptr<SUpdate> update_;
  // The file's size as last asked of the system (-1 not yet): a block read
  // checks against it and asks again only when the block seems to lie past it.
  int64_t knownSize_ = -1;
  // The file's bytes as read whole within a read-once scope, with the scope
  // and the descriptor's stamp they hold for (whole false: not kept, read
  // block by block). Shared with the reads of records that view them, so
  // that bytes a change of the file lets go stay alive until those end.
  struct SKeptBytes {
    uint64_t scope = 0;
    uint64_t stamp = 0;
    bool whole = false;
    int64_t size = -1;  // the size asked when the bytes were read
    std::shared_ptr<const char[]> bytes;
    uint64_t count = 0;  // how many bytes
  };
  SKeptBytes kept_;
  // The read-once scope and descriptor stamp under which the path was last
  // seen to name the open file (opened by it, or checked by Reopen): within
  // that scope the path is not asked again until something changes the
  // descriptor.
  uint64_t pathSeenScope_ = 0;
  uint64_t pathSeenStamp_ = 0;
  void NotePathSeen();
};

// Whether the file lists a record of the type (false without a file).
bool FileHasSubset(const CSubsetFile* file, uint16_t id);

namespace NSubsetFile {
// Removes the ".NAME.zadnew-PID" temporaries in a folder that a save of a
// process no longer running left behind; returns how many went.
int RemoveStaleTemporaries(const std::string& nativeFolder);
}  // namespace NSubsetFile
