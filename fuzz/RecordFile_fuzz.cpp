// The record file as it opens: the header, the directory and its free list,
// then every record the directory names, read back as raw bytes. Read again
// within a read-once scope (the file's bytes read once and its blocks read
// from them in place), everything comes out the same.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Log.h"
#include "documents/ReadOnceScope.h"
#include "fuzz/FuzzRecords.h"

namespace {

struct SRecordRead {
  bool ok;
  std::string bytes;
  int32_t error;
  uint32_t length;
  bool operator==(const SRecordRead&) const = default;
};

std::vector<SRecordRead> ReadRecordFile(const CFileSpec& spec, bool inScope) {
  std::optional<CReadOnceScope> scope;
  if (inScope) scope.emplace();
  std::vector<SRecordRead> got;
  CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
  got.push_back({f.IsValid(), std::string(), f.GetLastError(), 0});
  if (f.IsValid()) {
    std::set<uint16_t> ids;
    f.GetSubsetIds(ids);
    for (uint16_t id : ids) {
      zadfuzz::CRawRecord r(id);
      f.SetLastError(0);
      const bool ok = f.ReadSubsetFromFile(r);
      got.push_back({ok, r.bytes, f.GetLastError(), f.GetSubsetLength(id)});
    }
    got.push_back({true, f.GetAttributeTable().GetValue(0).ToUtf8(), 0, 0});
  }
  return got;
}

}  // namespace

ZAD_FUZZ_TARGET(record_file) {
  const std::string path = zadfuzz::PutScratchFile("f.smp", data, size);
  const CFileSpec spec = CFileSpec::FromNative(path);
  const std::vector<SRecordRead> plain = ReadRecordFile(spec, false);
  ZAD_FUZZ_CHECK(ReadRecordFile(spec, true) == plain);
  ResetLogFrontEndForTests();
  return 0;
}
