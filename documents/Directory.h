// The directory of a record file (subset 101): where each subset's block lies,
// and the free list of extents that released blocks left behind. The
// directory's own place is kept in the file header, so it can move like any
// other record. CDirectoryData is the plain content, shared with the
// attribute-only reader; CDirectory is the record of an open file.
#pragma once
#include <cstdint>
#include <functional>
#include <istream>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

#include "documents/FileHrx.h"

struct SDirEntry {
  uint16_t id = 0;
  uint32_t offset = 0;
  uint32_t length = 0;
  bool IsEmpty() const { return id == 0; }
};

enum : uint16_t {
  kDirectorySlots = 1410,
  kLegacyDirectorySlots = 60,
  kFirstSegmentId = 2000,
  kLastSegmentId = 3409,
  kBlockHeaderSize = 18,
};

// Sequential segments have their own range of ids; every id outside it is an
// ordinary record, whose block is its 18-byte header and then its body.
inline bool IsSegmentId(uint16_t id) { return id >= kFirstSegmentId && id <= kLastSegmentId; }

// Released extents, kept in ascending order of offset (then length).
class CFreeList : public CDataContainer {
 public:
  using Extent = std::pair<uint32_t, uint32_t>;  // offset, length
  // Answers whether a live block starts inside [from, to): the merge rule
  // bridges small gaps between extents and must never swallow a block there.
  using LiveCheck = std::function<bool(uint64_t from, uint64_t to)>;

  CFreeList() { Reset(); }
  void Reset() override;
  uint8_t GetVersion() const override { return 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  void Add(uint32_t offset, uint32_t length);
  uint32_t Take(uint32_t n);
  // First fit like Take, but never inside the given ranges (places released in
  // the current write, which the directory on disk still points at).
  uint32_t TakeAvoiding(uint32_t n, const std::vector<Extent>& avoid);
  void TrimFrom(uint64_t end);
  // Takes [from, to) out of the list: extents inside go, extents across an
  // end are cut there (a block is about to be written on that range).
  void Carve(uint64_t from, uint64_t to);

  // Capacity and extents of another list; this list keeps its live check.
  void AssignFrom(const CFreeList& o);
  // The capacity that Add would give for a list of n extents.
  static uint16_t CapacityFor(size_t n);
  void SetLiveCheck(LiveCheck check) { live_ = std::move(check); }
  const std::vector<Extent>& Extents() const { return extents_; }
  uint16_t GetCapacity() const { return capacity_; }
  void SetCapacity(uint16_t c) { capacity_ = c; }
  // Size of the record (version byte included) for the current capacity.
  uint32_t RecordSize() const;

 private:
  void UpdateCapacity();
  uint16_t capacity_ = 50;
  std::vector<Extent> extents_;
  LiveCheck live_;
};

class CDirectoryData {
 public:
  bool legacy = false;  // the file header says "01": no free list stored
  std::vector<SDirEntry> entries;  // slots in use, in slot order
  CFreeList freeList;

  void Clear();
  // The body after the version byte, by stored version.
  bool ReadBody(std::istream& is, uint8_t storedVersion);
  bool WriteBody(std::ostream& os);

  SDirEntry FindEntry(uint16_t id) const;
  SDirEntry SetEntry(uint16_t id, uint32_t offset, uint32_t length);
  // Removes the entry and gives its block to the free list.
  void RemoveEntry(uint16_t id);
  uint64_t GetUsedEnd(uint64_t start, uint32_t headerSize = kBlockHeaderSize) const;
  std::set<uint16_t> GetIds() const;
  // Extent of an entry's block on disk (header included).
  static uint64_t BlockLength(const SDirEntry& e) {
    return IsSegmentId(e.id) ? e.length : uint64_t(e.length) + kBlockHeaderSize;
  }
  // Removes and answers the records above the segment range whose block a
  // later block or a free extent starts inside. Such a record was written when
  // its block was measured without its header, so what followed it overwrote
  // its last bytes; the file stays readable without it.
  std::vector<uint16_t> DropOverwrittenRecords(uint32_t dirOffset, uint32_t dirLength);
  // Fits what was read to a file of `size` bytes: a record whose block runs
  // past the end is removed and answered (its bytes are not in the file), a
  // sequential segment keeps the part the file holds up to the next block,
  // and free space past the end is no longer listed. Without this, the next
  // block would be placed after the phantom end and the file grown to it.
  std::vector<uint16_t> FitToFileSize(uint64_t size, uint32_t dirOffset, uint32_t dirLength);
  // Checks what was read against itself: no overlapping blocks, no extent
  // over a live block or the file header, no offsets that wrap.
  bool IsConsistent(uint32_t dirOffset, uint32_t dirLength) const;
};

class CDirectory : public CFileHrx {
 public:
  CDirectory();                                // empty, for a new file
  CDirectory(CSubsetFile& file, bool legacy);  // read from the file
  EFMDataID GetTypeId() const override { return 101; }
  void Reset() override;
  uint8_t GetVersion() const override { return 2; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  SDirEntry FindEntry(uint16_t id) const { return data_.FindEntry(id); }
  uint32_t GetEntryOffset(uint16_t id) const { return FindEntry(id).offset; }
  uint32_t GetEntryLength(uint16_t id) const { return FindEntry(id).length; }
  SDirEntry SetEntry(uint16_t id, uint32_t offset, uint32_t length) { return data_.SetEntry(id, offset, length); }
  void RemoveEntry(uint16_t id) { data_.RemoveEntry(id); }
  uint64_t GetUsedEnd(uint64_t start, uint32_t headerSize = kBlockHeaderSize) const {
    return data_.GetUsedEnd(start, headerSize);
  }
  void TrimFreeList(uint64_t end) { data_.freeList.TrimFrom(end); }
  std::set<uint16_t> GetIds() const { return data_.GetIds(); }
  CFreeList& GetFreeList() { return data_.freeList; }
  CDirectoryData& Data() { return data_; }
  const CDirectoryData& Data() const { return data_; }

 private:
  CDirectoryData data_;
};
