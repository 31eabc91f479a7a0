// The stored SPC records of particle sizing, the first byte choosing the
// record: 0 the variable list (its variable table and selections, either
// version), 1 the SPC document's options record with its list, 2 the
// size-distribution history. What reads is written and reads back; the
// variable list and the history write the same bytes again.
#include <memory>
#include <sstream>
#include <string>

#include "core/FileSpec.h"
#include "fuzz/FuzzTarget.h"
#include "particle/reports/PartlibSPCVariable.h"
#include "particle/reports/SPCOpt.h"
#include "particle/reports/SPCPSDHistory.h"

namespace {

using namespace NPartlib;

std::unique_ptr<CDataContainer> MakeSPCRecord(uint8_t kind) {
  switch (kind % 3) {
    case 0: return std::make_unique<CVedezeSPCVarList>();
    case 1: return std::make_unique<CSPCOpt>(CFileSpec(), nullptr, HRX_NONE);
    default: return std::make_unique<CSPCPSDHistory>(CFileSpec(), HRX_NONE);
  }
}

}  // namespace

ZAD_FUZZ_TARGET(particle_spc) {
  if (size < 1) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  auto record = MakeSPCRecord(data[0]);
  std::istringstream is(bytes);
  if (!record->Load(is)) return 0;
  std::ostringstream os;
  ZAD_FUZZ_CHECK(record->Save(os));
  auto again = MakeSPCRecord(data[0]);
  std::istringstream back(os.str());
  ZAD_FUZZ_CHECK(again->Load(back));
  if (data[0] % 3 != 1) {
    std::ostringstream os2;
    ZAD_FUZZ_CHECK(again->Save(os2));
    ZAD_FUZZ_CHECK(os.str() == os2.str());
  }
  return 0;
}
