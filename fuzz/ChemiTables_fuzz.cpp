// The chemisorption table records read from their stored form: the first
// byte chooses the record (detector calibration, metal, stoichiometry
// parameters, metal table, flow-chemisorption sample information), the rest
// is its stored record. What reads is written again, and that form must
// read and write back to the same bytes.
#include <memory>
#include <sstream>
#include <string>

#include "adsorptive/MetalTable.h"
#include "chemi/dynamic/FlowChemSampleInfo.h"
#include "chemi/dynamic/NexilCalibrationData.h"
#include "core/Log.h"
#include "fuzz/FuzzTarget.h"

namespace {

template <class T>
bool LoadAndSave(const std::string& in, std::string& out) {
  auto record = std::make_unique<T>();
  std::istringstream is(in, std::ios::binary);
  if (!record->Load(is)) return false;
  std::ostringstream os(std::ios::binary);
  record->Save(os);
  out = os.str();
  return true;
}

bool Run(uint8_t kind, const std::string& in, std::string& out) {
  switch (kind % 5) {
    case 0: return LoadAndSave<CNexilCalibrationData>(in, out);
    case 1: return LoadAndSave<Metal>(in, out);
    case 2: return LoadAndSave<StoParameters>(in, out);
    case 3: return LoadAndSave<MetalTable>(in, out);
    default: return LoadAndSave<NFlowChem::CSampleInfo>(in, out);
  }
}

}  // namespace

ZAD_FUZZ_TARGET(chemi_tables) {
  if (size < 1) return 0;
  const uint8_t kind = data[0];
  std::string once, twice;
  {
    CLogQuietScope quiet;
    if (Run(kind, std::string(reinterpret_cast<const char*>(data + 1), size - 1), once)) {
      ZAD_FUZZ_CHECK(Run(kind, once, twice));
      ZAD_FUZZ_CHECK(twice == once);
    }
  }
  ResetLogFrontEndForTests();
  return 0;
}
