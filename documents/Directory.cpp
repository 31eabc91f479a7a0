#include "documents/Directory.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/StreamUtil.h"
#include "documents/SubsetFile.h"

namespace {
constexpr uint32_t kFirstPairOffset = 0xFFFFFFFF;
constexpr uint32_t kClosingPairOffset = 0x7FFFFFFF;
constexpr uint64_t kFileHeaderSize = 32;
}  // namespace

// ---- CFreeList ----

void CFreeList::Reset() {
  capacity_ = 50;
  extents_.clear();
}

uint32_t CFreeList::RecordSize() const {
  size_t pairs = std::max<size_t>(capacity_, extents_.size() + 2);
  return static_cast<uint32_t>(1 + 4 + 8 * pairs);
}

bool CFreeList::Read(std::istream& is) {
  uint16_t capacity = 0, used = 0;
  if (!zad::ReadLE(is, capacity) || !zad::ReadLE(is, used)) return false;
  // More pairs in use than written would make the tail count wrap.
  if (used > capacity) return false;
  uint32_t first[2];
  if (!zad::ReadLE(is, first[0]) || !zad::ReadLE(is, first[1])) return false;
  std::vector<Extent> got;
  uint32_t n = used >= 2 ? used - 2u : 0u;
  for (uint32_t i = 0; i < n; ++i) {
    Extent e;
    if (!zad::ReadLE(is, e.first) || !zad::ReadLE(is, e.second)) return false;
    got.push_back(e);
  }
  uint32_t closing[2];
  if (!zad::ReadLE(is, closing[0]) || !zad::ReadLE(is, closing[1])) return false;
  // used counts the two framing pairs; when fewer are claimed, only the first
  // pair and the closing pair have been read and the tail is the rest.
  uint32_t written = std::max<uint32_t>(used, 2);
  for (uint32_t i = written; i < capacity; ++i) {
    uint32_t skip[2];
    if (!zad::ReadLE(is, skip[0]) || !zad::ReadLE(is, skip[1])) return false;
  }
  std::sort(got.begin(), got.end());
  // The first and the closing pair are always there: a list stored with a
  // capacity below two holds two pairs all the same, and is written back so.
  capacity_ = std::max<uint16_t>(capacity, 2);
  extents_ = std::move(got);
  return true;
}

bool CFreeList::Write(std::ostream& os) {
  uint16_t used = static_cast<uint16_t>(extents_.size() + 2);
  // The stored capacity counts every pair written, so that the reader's
  // "used within capacity" holds for what this writes.
  zad::WriteLE<uint16_t>(os, std::max(capacity_, used));
  zad::WriteLE<uint16_t>(os, used);
  zad::WriteLE<uint32_t>(os, kFirstPairOffset);
  zad::WriteLE<uint32_t>(os, 0);
  for (const auto& e : extents_) {
    zad::WriteLE<uint32_t>(os, e.first);
    zad::WriteLE<uint32_t>(os, e.second);
  }
  zad::WriteLE<uint32_t>(os, kClosingPairOffset);
  zad::WriteLE<uint32_t>(os, 0);
  for (uint32_t i = used; i < capacity_; ++i) {
    zad::WriteLE<uint32_t>(os, 0);
    zad::WriteLE<uint32_t>(os, 0);
  }
  return static_cast<bool>(os);
}

void CFreeList::AssignFrom(const CFreeList& o) {
  capacity_ = o.capacity_;
  extents_ = o.extents_;
}

uint16_t CFreeList::CapacityFor(size_t n) {
  uint64_t want = ((uint64_t(n) + 2) / 50) * 50 + 50;
  return static_cast<uint16_t>(std::min<uint64_t>(want, 0xFFFF));
}

void CFreeList::UpdateCapacity() { capacity_ = std::max(capacity_, CapacityFor(extents_.size())); }

void CFreeList::Add(uint32_t offset, uint32_t length) {
  if (length == 0) return;
  extents_.emplace_back(offset, length);
  std::sort(extents_.begin(), extents_.end());
  size_t run = 0;
  for (size_t i = 1; i < extents_.size(); ++i) {
    uint64_t runEnd = uint64_t(extents_[run].first) + extents_[run].second;
    uint64_t off = extents_[i].first;
    bool merge = off <= runEnd + kBlockHeaderSize;
    // A gap of up to one block header is absorbed, unless a block lives in
    // it: an empty sequential segment is exactly that long.
    if (merge && off > runEnd && live_ && live_(runEnd, off)) merge = false;
    if (!merge) {
      run = i;
      continue;
    }
    uint64_t end = std::max<uint64_t>(runEnd, off + extents_[i].second);
    extents_[run].second = static_cast<uint32_t>(std::min<uint64_t>(end - extents_[run].first, 0xFFFFFFFFu));
    extents_[i].second = 0;
  }
  extents_.erase(std::remove_if(extents_.begin(), extents_.end(), [](const Extent& e) { return e.second == 0; }),
                 extents_.end());
  UpdateCapacity();
}

uint32_t CFreeList::Take(uint32_t n) {
  if (n == 0 || n >= 0x7FFFFFFF) return 0;
  for (auto it = extents_.begin(); it != extents_.end(); ++it) {
    if (it->second < n) continue;
    uint32_t place = it->first;
    it->first += n;
    it->second -= n;
    if (it->second == 0) extents_.erase(it);
    return place;
  }
  return 0;
}

uint32_t CFreeList::TakeAvoiding(uint32_t n, const std::vector<Extent>& avoid) {
  if (avoid.empty()) return Take(n);
  if (n == 0 || n >= 0x7FFFFFFF) return 0;
  for (size_t i = 0; i < extents_.size(); ++i) {
    uint64_t b = extents_[i].first, e = b + extents_[i].second;
    uint64_t cand = b;
    bool moved = true;
    while (moved && cand + n <= e) {
      moved = false;
      for (const auto& a : avoid) {
        uint64_t ab = a.first, ae = ab + a.second;
        if (ab < cand + n && ae > cand) {
          cand = ae;
          moved = true;
        }
      }
    }
    if (cand + n > e) continue;
    // Split the extent around the place taken.
    Extent before(static_cast<uint32_t>(b), static_cast<uint32_t>(cand - b));
    Extent after(static_cast<uint32_t>(cand + n), static_cast<uint32_t>(e - cand - n));
    extents_.erase(extents_.begin() + static_cast<std::ptrdiff_t>(i));
    if (after.second) extents_.insert(extents_.begin() + static_cast<std::ptrdiff_t>(i), after);
    if (before.second) extents_.insert(extents_.begin() + static_cast<std::ptrdiff_t>(i), before);
    return static_cast<uint32_t>(cand);
  }
  return 0;
}

void CFreeList::TrimFrom(uint64_t end) {
  extents_.erase(std::remove_if(extents_.begin(), extents_.end(), [end](const Extent& e) { return e.first >= end; }),
                 extents_.end());
}

void CFreeList::Carve(uint64_t from, uint64_t to) {
  if (to <= from) return;
  std::vector<Extent> kept;
  for (const Extent& e : extents_) {
    const uint64_t b = e.first, end = b + e.second;
    if (end <= from || b >= to) {
      kept.push_back(e);
      continue;
    }
    if (b < from) kept.emplace_back(e.first, static_cast<uint32_t>(from - b));
    if (end > to) kept.emplace_back(static_cast<uint32_t>(to), static_cast<uint32_t>(end - to));
  }
  extents_ = std::move(kept);
}

// ---- CDirectoryData ----

void CDirectoryData::Clear() {
  entries.clear();
  freeList.Reset();
}

bool CDirectoryData::ReadBody(std::istream& is, uint8_t storedVersion) {
  uint16_t count = 0;
  if (!zad::ReadLE(is, count)) return false;
  const uint16_t slots = storedVersion >= 2 ? kDirectorySlots : kLegacyDirectorySlots;
  if (count > slots) return false;
  // Every slot is stored, used or not: they are read as one block (a file
  // holds some 1,400 of them) and only the used ones are decoded, in place
  // where the stream's buffer holds them all.
  constexpr size_t kSlotSize = 2 + 4 + 4;
  const size_t tableSize = size_t{slots} * kSlotSize;
  const char* table = zad::TakeBuffered(is, tableSize);
  std::string raw;
  if (!table) {
    raw.assign(tableSize, '\0');
    if (!is.read(raw.data(), static_cast<std::streamsize>(raw.size()))) return false;
    table = raw.data();
  }
  std::vector<SDirEntry> got(count);
  for (uint16_t i = 0; i < count; ++i) {
    const char* p = table + size_t{i} * kSlotSize;
    std::memcpy(&got[i].id, p, 2);  // little-endian, like the files
    std::memcpy(&got[i].offset, p + 2, 4);
    std::memcpy(&got[i].length, p + 6, 4);
  }
  CFreeList fl;
  if (!legacy) {
    SStreamRef ref(&is);
    ::Serialize(ref, fl);
    if (!ref.IsGood()) return false;
  }
  entries = std::move(got);
  // Keep the extents as stored (no re-merge) and the owner's live check.
  freeList.AssignFrom(fl);
  return true;
}

bool CDirectoryData::WriteBody(std::ostream& os) {
  zad::WriteLE<uint16_t>(os, static_cast<uint16_t>(entries.size()));
  // Every slot is stored, used or not, so the table goes out as one block
  // (some 1,400 slots; a sample writes one table per nested record) instead
  // of three small stream writes per slot.
  constexpr size_t kSlotSize = 2 + 4 + 4;
  std::string raw(size_t{kDirectorySlots} * kSlotSize, '\0');
  const size_t used = std::min<size_t>(entries.size(), kDirectorySlots);
  for (size_t i = 0; i < used; ++i) {
    char* p = raw.data() + i * kSlotSize;
    std::memcpy(p, &entries[i].id, 2);  // little-endian, like the files
    std::memcpy(p + 2, &entries[i].offset, 4);
    std::memcpy(p + 6, &entries[i].length, 4);
  }
  os.write(raw.data(), static_cast<std::streamsize>(raw.size()));
  SStreamRef ref(&os);
  ::Serialize(ref, freeList);
  return ref.IsGood();
}

SDirEntry CDirectoryData::FindEntry(uint16_t id) const {
  for (const auto& e : entries)
    if (e.id == id) return e;
  return SDirEntry{};
}

SDirEntry CDirectoryData::SetEntry(uint16_t id, uint32_t offset, uint32_t length) {
  for (auto& e : entries) {
    if (e.id == id) {
      e.offset = offset;
      e.length = length;
      return e;
    }
  }
  if (entries.size() >= kDirectorySlots) return SDirEntry{};
  entries.push_back({id, offset, length});
  return entries.back();
}

void CDirectoryData::RemoveEntry(uint16_t id) {
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].id != id) continue;
    SDirEntry gone = entries[i];
    entries[i] = entries.back();
    entries.pop_back();
    if (gone.offset != 0 || gone.length != 0)
      freeList.Add(gone.offset, static_cast<uint32_t>(std::min<uint64_t>(BlockLength(gone), 0xFFFFFFFFu)));
    return;
  }
}

uint64_t CDirectoryData::GetUsedEnd(uint64_t start, uint32_t headerSize) const {
  uint64_t end = start;
  for (const auto& e : entries) {
    uint64_t eEnd = uint64_t(e.offset) + e.length + (IsSegmentId(e.id) ? 0 : headerSize);
    end = std::max(end, eEnd);
  }
  return end;
}

std::set<uint16_t> CDirectoryData::GetIds() const {
  std::set<uint16_t> ids;
  for (const auto& e : entries) ids.insert(e.id);
  return ids;
}

namespace {

// Where a block begins: the directory's own, every placed entry's and every
// free extent's.
std::vector<uint64_t> BlockStarts(const CDirectoryData& d, uint32_t dirOffset, uint32_t dirLength) {
  std::vector<uint64_t> starts;
  if (dirLength != 0) starts.push_back(dirOffset);
  for (const auto& e : d.entries)
    if (e.offset != 0 || e.length != 0) starts.push_back(e.offset);
  for (const auto& x : d.freeList.Extents()) starts.push_back(x.first);
  return starts;
}

}  // namespace

std::vector<uint16_t> CDirectoryData::DropOverwrittenRecords(uint32_t dirOffset, uint32_t dirLength) {
  const std::vector<uint64_t> starts = BlockStarts(*this, dirOffset, dirLength);
  std::vector<uint16_t> dropped;
  std::vector<SDirEntry> kept;
  for (const auto& e : entries) {
    bool overwritten = false;
    if (e.id > kLastSegmentId && (e.offset != 0 || e.length != 0)) {
      const uint64_t b = e.offset, end = b + BlockLength(e);
      for (uint64_t s : starts)
        if (s > b && s < end) overwritten = true;
    }
    if (overwritten)
      dropped.push_back(e.id);
    else
      kept.push_back(e);
  }
  entries = std::move(kept);
  return dropped;
}

std::vector<uint16_t> CDirectoryData::FitToFileSize(uint64_t size, uint32_t dirOffset, uint32_t dirLength) {
  std::vector<uint64_t> starts = BlockStarts(*this, dirOffset, dirLength);
  starts.push_back(size);
  std::vector<uint16_t> dropped;
  std::vector<SDirEntry> kept;
  for (SDirEntry e : entries) {
    const bool placed = e.offset != 0 || e.length != 0;
    if (placed && uint64_t(e.offset) + BlockLength(e) > size) {
      // A segment is read up to where its bytes stop (a file cut short while
      // it was appended to): what came before the cut stays readable, and
      // the bytes of a block after it never join it.
      uint64_t stop = size;
      for (uint64_t s : starts)
        if (s > e.offset) stop = std::min(stop, s);
      if (IsSegmentId(e.id) && uint64_t(e.offset) + kBlockHeaderSize <= stop) {
        e.length = static_cast<uint32_t>(stop - e.offset);
      } else {
        dropped.push_back(e.id);
        continue;
      }
    }
    kept.push_back(e);
  }
  entries = std::move(kept);
  freeList.Carve(size, ~uint64_t{0});
  return dropped;
}

bool CDirectoryData::IsConsistent(uint32_t dirOffset, uint32_t dirLength) const {
  // Every live block, the directory's own included, as [begin, end).
  std::vector<std::pair<uint64_t, uint64_t>> blocks;
  if (dirLength != 0) blocks.emplace_back(dirOffset, uint64_t(dirOffset) + kBlockHeaderSize + dirLength);
  for (const auto& e : entries) {
    if (e.id == 0) return false;
    if (e.offset == 0 && e.length == 0) continue;  // a place cleared and not yet taken
    if (e.offset < kFileHeaderSize) return false;
    if (IsSegmentId(e.id) && e.length < kBlockHeaderSize) return false;
    uint64_t end = uint64_t(e.offset) + BlockLength(e);
    if (end > 0xFFFFFFFFull) return false;
    blocks.emplace_back(e.offset, end);
  }
  std::sort(blocks.begin(), blocks.end());
  for (size_t i = 1; i < blocks.size(); ++i)
    if (blocks[i].first < blocks[i - 1].second) return false;
  // Extents: ascending, apart, beyond the header, clear of every block.
  const auto& ext = freeList.Extents();
  for (size_t i = 0; i < ext.size(); ++i) {
    uint64_t b = ext[i].first, e = b + ext[i].second;
    if (ext[i].second == 0 || b < kFileHeaderSize || e > 0xFFFFFFFFull) return false;
    if (i > 0 && b < uint64_t(ext[i - 1].first) + ext[i - 1].second) return false;
    auto it = std::lower_bound(blocks.begin(), blocks.end(), std::make_pair(e, uint64_t(0)));
    if (it != blocks.begin() && std::prev(it)->second > b) return false;
  }
  return true;
}

// ---- CDirectory ----

CDirectory::CDirectory() { Reset(); valid_ = 0; }

CDirectory::CDirectory(CSubsetFile& file, bool legacy) {
  Reset();
  data_.legacy = legacy;
  valid_ = file.ReadSubsetFromFile(*this) ? 1 : 0;
}

void CDirectory::Reset() {
  valid_ = 1;
  bool legacy = data_.legacy;
  data_.Clear();
  data_.legacy = legacy;
}

bool CDirectory::Read(std::istream& is) { return data_.ReadBody(is, GetStoredVersion()); }

bool CDirectory::Write(std::ostream& os) { return data_.WriteBody(os); }
