// A file the reader accepts stays readable after a successful write: the
// first bytes choose a record and its size, the rest is the file. After the
// write the file must open again, give the written record back, and every
// other record that read before must read the same.
#include <map>
#include <set>
#include <string>

#include "core/Log.h"
#include "fuzz/FuzzRecords.h"

namespace {

std::map<uint16_t, std::string> ReadAll(CSubsetFile& f) {
  std::map<uint16_t, std::string> out;
  std::set<uint16_t> ids;
  f.GetSubsetIds(ids);
  for (uint16_t id : ids) {
    if (id < 102 || IsSegmentId(id)) continue;  // directory, attributes, segments
    zadfuzz::CRawRecord r(id);
    if (f.ReadSubsetFromFile(r)) out[id] = r.bytes;
  }
  return out;
}

}  // namespace

ZAD_FUZZ_TARGET(record_roundtrip) {
  if (size < 3) return 0;
  const uint16_t id = static_cast<uint16_t>(300 + data[0] % 8);
  const size_t length = size_t(data[1]) * 37 + data[2];
  const std::string path = zadfuzz::PutScratchFile("rt.smp", data + 3, size - 3);
  const CFileSpec spec = CFileSpec::FromNative(path);
  std::map<uint16_t, std::string> before;
  bool wrote = false;
  const std::string content(length, static_cast<char>('a' + data[0] % 26));
  {
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadWrite);
    if (!f.IsValid()) {
      ResetLogFrontEndForTests();
      return 0;
    }
    before = ReadAll(f);
    zadfuzz::CRawRecord r(id);
    r.bytes = content;
    // Half of the writes are saves of their own: one update, committed.
    const bool update = data[0] & 0x80;
    if (update) f.BeginUpdate();
    wrote = f.WriteSubset(r);
    if (update && f.IsUpdating()) wrote = wrote ? f.CommitUpdate() : (f.AbortUpdate(), false);
  }
  if (wrote) {
    CSubsetFile again(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
    ZAD_FUZZ_CHECK(again.IsValid());
    zadfuzz::CRawRecord back(id);
    ZAD_FUZZ_CHECK(again.ReadSubsetFromFile(back));
    ZAD_FUZZ_CHECK(back.bytes == content);
    for (const auto& [other, bytes] : before) {
      if (other == id) continue;
      zadfuzz::CRawRecord r(other);
      ZAD_FUZZ_CHECK(again.ReadSubsetFromFile(r));
      ZAD_FUZZ_CHECK(r.bytes == bytes);
    }
  }
  ResetLogFrontEndForTests();
  return 0;
}
