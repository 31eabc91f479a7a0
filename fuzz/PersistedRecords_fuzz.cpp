// Records read from their stored form: the first byte chooses the kind, the
// rest is the record. What reads is written again, and that form must read
// and write back to the same bytes.
#include <sstream>
#include <string>

#include "core/Log.h"
#include "documents/CollectedDataBase.h"
#include "documents/Directory.h"
#include "documents/FAttrGroup.h"
#include "documents/FAttrSubset.h"
#include "documents/SampleLog.h"
#include "fuzz/FuzzTarget.h"

namespace {

class CData : public CollectedDataBase {
 public:
  EFMDataID GetTypeId() const override { return 303; }
  int WriteOwnPart(CSubsetFile*) override { return 1; }
};

// Reads the record from in; on success its stored form goes to out.
template <class T>
bool LoadAndSave(const std::string& in, std::string& out) {
  T record;
  std::istringstream is(in, std::ios::binary);
  if (!record.Load(is)) return false;
  std::ostringstream os(std::ios::binary);
  record.Save(os);
  out = os.str();
  return true;
}

bool Run(uint8_t kind, const std::string& in, std::string& out) {
  switch (kind % 6) {
    case 0: return LoadAndSave<CData>(in, out);
    case 1: return LoadAndSave<CFreeList>(in, out);
    case 2: return LoadAndSave<CSampleLogItem>(in, out);
    case 3: return LoadAndSave<CFAttrGroup>(in, out);
    case 4: return LoadAndSave<CFAttrSubset>(in, out);
    default: return LoadAndSave<CDirectory>(in, out);
  }
}

}  // namespace

ZAD_FUZZ_TARGET(persisted_records) {
  if (size < 1) return 0;
  const uint8_t kind = data[0];
  std::string once, twice;
  if (Run(kind, std::string(reinterpret_cast<const char*>(data + 1), size - 1), once)) {
    ZAD_FUZZ_CHECK(Run(kind, once, twice));
    ZAD_FUZZ_CHECK(twice == once);
  }
  ResetLogFrontEndForTests();
  return 0;
}
