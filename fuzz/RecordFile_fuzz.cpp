// The record file as it opens: the header, the directory and its free list,
// then every record the directory names, read back as raw bytes.
#include <set>

#include "core/Log.h"
#include "fuzz/FuzzRecords.h"

ZAD_FUZZ_TARGET(record_file) {
  const std::string path = zadfuzz::PutScratchFile("f.smp", data, size);
  const CFileSpec spec = CFileSpec::FromNative(path);
  {
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
    if (f.IsValid()) {
      std::set<uint16_t> ids;
      f.GetSubsetIds(ids);
      for (uint16_t id : ids) {
        zadfuzz::CRawRecord r(id);
        f.ReadSubsetFromFile(r);
        (void)f.GetSubsetLength(id);
      }
      (void)f.GetAttributeTable().GetValue(0);
    }
  }
  ResetLogFrontEndForTests();
  return 0;
}
