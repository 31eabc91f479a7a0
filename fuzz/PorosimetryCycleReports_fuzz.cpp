// The porosimetry report types of repeated cycles and of the sample's
// records, the first byte choosing the reader: pore-throat ratio, Reverberi,
// the user-defined report (slots and script list), one user-defined slot,
// the options report. What reads is written, and that form reads back to
// the same bytes.
#include <memory>
#include <sstream>
#include <string>

#include "fuzz/FuzzTarget.h"
#include "porosimetry/reports/HGOptionsReportType.h"
#include "porosimetry/reports/HgUDRType.h"
#include "porosimetry/reports/PoreThroatRatio.h"
#include "porosimetry/reports/ReverberiReport.h"

namespace {

constexpr uint8_t kCycleReportKinds = 5;

std::unique_ptr<CDataContainer> MakeCycleReportRecord(uint8_t kind) {
  switch (kind) {
    case 0: return std::make_unique<CPoreThroatRatio>();
    case 1: return std::make_unique<CReverberiReport>();
    case 2: return std::make_unique<NHgPoro::CUDRType>();
    case 3: return std::make_unique<NHgPoro::SUDRConfig>();
    default: return std::make_unique<CHGOptionsReportType>();
  }
}

}  // namespace

ZAD_FUZZ_TARGET(porosimetry_cycle_reports) {
  if (size < 1) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const uint8_t kind = data[0] % kCycleReportKinds;
  auto record = MakeCycleReportRecord(kind);
  std::istringstream is(bytes);
  if (!record->Load(is)) return 0;
  std::ostringstream os;
  ZAD_FUZZ_CHECK(record->Save(os));
  auto again = MakeCycleReportRecord(kind);
  std::istringstream back(os.str());
  ZAD_FUZZ_CHECK(again->Load(back));
  std::ostringstream os2;
  ZAD_FUZZ_CHECK(again->Save(os2));
  ZAD_FUZZ_CHECK(os.str() == os2.str());
  return 0;
}
