// The static-chemisorption model report bodies (Freundlich, Temkin, manual
// isotherm) and the user-defined report's in every stored version: the first byte chooses the reader,
// the rest is its input. A body that reads is written again, and that form
// must read and write back to the same bytes.
#include <sstream>
#include <string>

#include "chemi/static/reports/ChemiFreundlichReport.h"
#include "chemi/static/reports/ChemiManuIsothermReport.h"
#include "chemi/static/reports/ChemiTemkinReport.h"
#include "chemi/static/reports/ChemiUDRType.h"
#include "core/Log.h"
#include "fuzz/FuzzTarget.h"

namespace {

template <class T>
bool StatChemModelRoundTrip(const std::string& in, std::string& out) {
  T record(static_cast<CCoordSubset*>(nullptr));
  std::istringstream is(in, std::ios::binary);
  if (!record.Load(is)) return false;
  std::ostringstream os(std::ios::binary);
  if (!record.Save(os)) return false;
  out = os.str();
  return true;
}

bool RunStatChemModelBody(uint8_t kind, const std::string& in, std::string& out) {
  switch (kind % 4) {
    case 0: return StatChemModelRoundTrip<CChemiFreundlichReportType>(in, out);
    case 1: return StatChemModelRoundTrip<CChemiTemkinReportType>(in, out);
    case 2: return StatChemModelRoundTrip<CChemiManuIsothermReport>(in, out);
    default: return StatChemModelRoundTrip<NStaticChemi::CUDRType>(in, out);
  }
}

}  // namespace

ZAD_FUZZ_TARGET(statchem_model_bodies) {
  if (size < 1) return 0;
  const uint8_t kind = data[0];
  const std::string in(reinterpret_cast<const char*>(data + 1), size - 1);
  {
    CLogQuietScope quiet;
    std::string once, twice;
    if (RunStatChemModelBody(kind, in, once)) {
      ZAD_FUZZ_CHECK(RunStatChemModelBody(kind, once, twice));
      ZAD_FUZZ_CHECK(twice == once);
    }
  }
  ResetLogFrontEndForTests();
  return 0;
}
