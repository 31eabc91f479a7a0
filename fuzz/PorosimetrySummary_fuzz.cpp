// The porosimetry summary and its parts, the first byte choosing the
// reader: the summary, its pass/fail body, percentiles, row switches, peak
// table, the porosimetry table with its lists, fractal dimension,
// Mayer-Stowe and pore structure. What reads is written, and that form
// reads back to the same bytes.
#include <memory>
#include <sstream>
#include <string>

#include "fuzz/FuzzTarget.h"
#include "porosimetry/reports/FractalDimension.h"
#include "porosimetry/reports/MayerStoweReport.h"
#include "porosimetry/reports/PoreStructureReport.h"
#include "porosimetry/reports/PorosimetrySummary.h"

namespace {

constexpr uint8_t kHgSummaryKinds = 11;

std::unique_ptr<CDataContainer> MakeHgSummaryRecord(uint8_t kind) {
  switch (kind) {
    case 0: return std::make_unique<CPorosimetrySummary>();
    case 1: return std::make_unique<CHGSummaryPassFail>();
    case 2: return std::make_unique<CHGSummaryPercentiles>();
    case 3: return std::make_unique<CPoreStructSummary>();
    case 4: return std::make_unique<CPhyPropSummary>();
    case 5: return std::make_unique<CHgPeakTable>();
    case 6: return std::make_unique<CPorosimetryTable>();
    case 7: return std::make_unique<CTabularDataSet>();
    case 8: return std::make_unique<CFractalDimension>();
    case 9: return std::make_unique<CMayerStoweReport>();
    default: return std::make_unique<CPoreStructureReport>();
  }
}

}  // namespace

ZAD_FUZZ_TARGET(porosimetry_summary) {
  if (size < 1) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const uint8_t kind = data[0] % kHgSummaryKinds;
  // The pass/fail body is stored without a version byte of its own.
  const bool bare = kind == 1;
  auto record = MakeHgSummaryRecord(kind);
  std::istringstream is(bytes);
  if (!(bare ? record->Read(is) : record->Load(is))) return 0;
  std::ostringstream os;
  ZAD_FUZZ_CHECK(bare ? record->Write(os) : record->Save(os));
  auto again = MakeHgSummaryRecord(kind);
  std::istringstream back(os.str());
  ZAD_FUZZ_CHECK(bare ? again->Read(back) : again->Load(back));
  std::ostringstream os2;
  ZAD_FUZZ_CHECK(bare ? again->Write(os2) : again->Save(os2));
  ZAD_FUZZ_CHECK(os.str() == os2.str());
  return 0;
}
