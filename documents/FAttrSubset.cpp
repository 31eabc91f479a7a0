#include "documents/FAttrSubset.h"

#include "core/StreamUtil.h"
#include "documents/FileManager.h"
#include "documents/SubsetData.h"
#include "documents/SubsetFile.h"

namespace {
constexpr int kWideEntries = 12;
constexpr int kWidePool = 64;
constexpr int kWideMaxText = 63;
}  // namespace

bool CFAttrSubsetData::ReadBody(std::istream& is, uint8_t storedVersion) {
  if (storedVersion >= 2) return group.Read(is);
  // Version 1: twelve (id, length, offset) entries over a pool of 64 UTF-16
  // characters; the first empty text ends the list.
  uint16_t ids[kWideEntries], lens[kWideEntries], offs[kWideEntries];
  for (int i = 0; i < kWideEntries; ++i)
    if (!zad::ReadLE(is, ids[i]) || !zad::ReadLE(is, lens[i]) || !zad::ReadLE(is, offs[i])) return false;
  char16_t pool[kWidePool];
  for (auto& c : pool) {
    uint16_t u = 0;
    if (!zad::ReadLE(is, u)) return false;
    c = static_cast<char16_t>(u);
  }
  group.Reset();
  for (int i = 0; i < kWideEntries; ++i) {
    if (lens[i] == 0) break;
    // A live entry reaching outside the pool means the record is damaged.
    if (lens[i] > kWideMaxText || offs[i] + lens[i] > kWidePool) {
      group.Reset();
      return false;
    }
    std::u16string text;
    for (int k = 0; k < lens[i] && pool[offs[i] + k] != 0; ++k) text.push_back(pool[offs[i] + k]);
    if (text.empty()) break;
    // An id given twice keeps its first text, as the current form does when
    // it is read: otherwise what reads back after a save would differ.
    bool seen = false;
    for (size_t j = 0; j < group.Table().GetCount() && !seen; ++j) seen = group.Table().At(j).GetId() == ids[i];
    if (!seen) group.Table().InsertAt(group.GetCount(), CFAttrDesc(ids[i], CStr(text)));
  }
  return true;
}

CFAttrSubset::CFAttrSubset(CSubsetFile* file) {
  Reset();
  bool ok = false;
  if (file) {
    ok = file->ReadSubsetFromFile(*this);
    if (!ok) Reset();
  }
  valid_ = ok ? 1 : 0;
}

CFAttrFileReader::CFAttrFileReader(std::istream& is) {
  if (!is.good()) return;
  char raw[SFileHeader::kSize];
  if (!is.seekg(0) || !is.read(raw, sizeof raw)) return;
  SFileHeader header;
  header.Decode(raw);
  if (!header.IsAccepted()) return;
  NSubsetFile::SBlockSource source;
  source.readAt = [&is](uint64_t off, void* buf, uint64_t n) -> int64_t {
    is.clear();
    if (!is.seekg(static_cast<std::streamoff>(off))) return -1;
    is.read(static_cast<char*>(buf), static_cast<std::streamsize>(n));
    int64_t got = is.gcount();
    is.clear();
    return got;
  };
  is.clear();
  is.seekg(0, std::ios::end);
  source.size = is.good() ? static_cast<int64_t>(is.tellg()) : -1;
  is.clear();

  CDirectoryData dir;
  dir.legacy = header.IsLegacy();
  NSubsetFile::TData<CDirectoryData> dirData(dir);
  int32_t code = 0;
  if (!NSubsetFile::ReadBlock(&source, 101, header, SDirEntry{}, &dirData, code, nullptr)) return;
  dir.DropOverwrittenRecords(header.dirOffset, header.dirLength);
  if (!dir.IsConsistent(header.dirOffset, header.dirLength)) return;
  CFAttrSubsetData attrs;
  NSubsetFile::TData<CFAttrSubsetData> attrData(attrs);
  if (NSubsetFile::ReadBlock(&source, 100, header, dir.FindEntry(100), &attrData, code, nullptr)) {
    group_ = attrs.group;
    ok_ = 1;
  } else {
    group_.Reset();
  }
}
