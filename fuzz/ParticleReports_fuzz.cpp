// The stored bodies of the particle-sizing report types, the first byte
// choosing the type: the standard class, sieve, size and cumulative tables
// (options, columns, their lists), the seven distribution graphs, the
// log-probability graph, the two number graphs, the baseline graph, the
// table columns alone, the user-defined report (slots and scripts) and the
// combined report (its whole list of the other types).
// What reads is written, and that form reads back to the same bytes.
#include <memory>
#include <sstream>
#include <string>

#include "fuzz/FuzzTarget.h"
#include "particle/PartReportOptions.h"
#include "particle/reports/BaselineGraph.h"
#include "particle/reports/CombinedDesc.h"
#include "particle/reports/LogProbability.h"
#include "particle/reports/NumberGraphDesc.h"
#include "particle/reports/PartUserReport.h"
#include "particle/reports/ParticleReportTypes.h"
#include "particle/reports/ParticleTables.h"
#include "particle/reports/RowGraphs.h"

namespace {

using namespace NPartlib;

constexpr uint8_t kKinds = 18;

std::unique_ptr<CDataContainer> MakeReportBody(uint8_t kind, CPartReportOpt& options) {
  switch (kind % kKinds) {
    case 0: return std::make_unique<CStdClassTable>(options, nullptr);
    case 1: return std::make_unique<CSieveTable>(options, nullptr);
    case 2: return std::make_unique<CSizeTable>(options, nullptr);
    case 3: return std::make_unique<CCumulativeTable>(options, nullptr);
    case 4: return std::make_unique<CCumulativeGraph>(options, nullptr);
    case 5: return std::make_unique<CFrequencyGraph>(options, nullptr);
    case 6: return std::make_unique<CDiffFromRefGraph>(options, nullptr);
    case 7: return std::make_unique<COutOfSpecGraph>(options, nullptr);
    case 8: return std::make_unique<CRosinRammlerGraph>(options, nullptr);
    case 9: return std::make_unique<CSpecificArea>(options, nullptr);
    case 10: return std::make_unique<CAreaInInterval>(options, nullptr);
    case 11: return std::make_unique<CLogProbability>(options, nullptr);
    case 12: return std::make_unique<CSpecificNumber>(options, nullptr);
    case 13: return std::make_unique<CNumberInInterval>(options, nullptr);
    case 15: return std::make_unique<CVedezeBaselineGraph>(options, nullptr);
    case 16: return std::make_unique<CUDRType>();
    case 17: {
      // The combined list holds the registered types.
      static const bool registered = (RegisterParticleReportTypes(), true);
      (void)registered;
      return std::make_unique<CVedezeCombinedDesc>(options, nullptr);
    }
    default: return std::make_unique<CTableColumns>();
  }
}

}  // namespace

ZAD_FUZZ_TARGET(particle_reports) {
  if (size < 1) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  CPartReportOpt options;
  auto record = MakeReportBody(data[0], options);
  std::istringstream is(bytes);
  if (!record->Load(is)) return 0;
  std::ostringstream os;
  ZAD_FUZZ_CHECK(record->Save(os));
  auto again = MakeReportBody(data[0], options);
  std::istringstream back(os.str());
  ZAD_FUZZ_CHECK(again->Load(back));
  std::ostringstream os2;
  ZAD_FUZZ_CHECK(again->Save(os2));
  ZAD_FUZZ_CHECK(os.str() == os2.str());
  return 0;
}
