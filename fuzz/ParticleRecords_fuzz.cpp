// The particle-sizing readers of outside input, the first byte choosing
// the reader: the size and cumulative lists, the reduced data, the
// cumulative table, the curve and profile records, a test and the test
// list, the liquid, the sample material, the material library, the
// collected data, the shared report options with their file lists, the
// peak-finding options, the statistics table and the peak columns, and the
// cumulative text import over the rest decoded as a file.
// What reads is written, and that form reads back to the same bytes.
#include <memory>
#include <sstream>
#include <string>

#include "fuzz/FuzzTarget.h"
#include "particle/CumulativeTextImport.h"
#include "particle/CumulativeVsSize.h"
#include "particle/LiquidProperties.h"
#include "particle/ParticleCollectedData.h"
#include "particle/PartReportOptions.h"
#include "particle/PeakColumnTable.h"
#include "particle/PeakFindingOptions.h"
#include "particle/StatVariableTable.h"
#include "particle/SampleProperties.h"
#include "particle/TestData.h"

namespace {

constexpr uint8_t kKinds = 18;

std::unique_ptr<CDataContainer> MakeParticleRecord(uint8_t kind) {
  switch (kind % kKinds) {
    case 0: return std::make_unique<CParticleSizeList>();
    case 1: return std::make_unique<CCumulativeList>();
    case 2: return std::make_unique<CReducedParticleData>();
    case 3: return std::make_unique<CCumulativeVsSize>();
    case 4: return std::make_unique<NPartlib::CRawDensityProfile>();
    case 5: return std::make_unique<NPartlib::CFullScale>();
    case 6: return std::make_unique<NPartlib::CBaseline>();
    case 7: return std::make_unique<NPartlib::CVedezeTestData>();
    case 8: return std::make_unique<NPartlib::CVedezeTestDataList>();
    case 10: return std::make_unique<NPartlib::CLiquidProperties>();
    case 11: return std::make_unique<NPartlib::CSampleProperties>();
    case 12: return std::make_unique<NPartlib::CSamplePropList>();
    case 13: return std::make_unique<NPartlib::CVedezeCollectedData>();
    case 14: return std::make_unique<NPartlib::CPeakFindingOptions>();
    case 15: return std::make_unique<NPartlib::CStatVariableTable>();
    case 16: return std::make_unique<NPartlib::CPeakColumnTable>();
    case 17: return std::make_unique<NPartlib::CPartReportOpt>();
    default: return nullptr;  // 9: the text import
  }
}

}  // namespace

ZAD_FUZZ_TARGET(particle_records) {
  if (size < 1) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  auto record = MakeParticleRecord(data[0]);
  if (!record) {
    CStr message;
    if (auto text = NPartlib::DecodeImportText(bytes, message)) {
      const CCumulativeTextImport in(*text);
      ZAD_FUZZ_CHECK(in.GetSizes().size() == in.GetValues().size());
      // A text imports whole or not at all (the reason is a text of the
      // resource module, which a fuzzer may lack).
      ZAD_FUZZ_CHECK(in.IsOk() || in.GetSizes().empty());
      for (size_t i = 1; in.IsOk() && i < in.GetSizes().size(); ++i)
        ZAD_FUZZ_CHECK(in.GetSizes()[i] >= in.GetSizes()[i - 1]);
    }
    return 0;
  }
  std::istringstream is(bytes);
  if (!record->Load(is)) return 0;
  std::ostringstream os;
  ZAD_FUZZ_CHECK(record->Save(os));
  auto again = MakeParticleRecord(data[0]);
  std::istringstream back(os.str());
  ZAD_FUZZ_CHECK(again->Load(back));
  std::ostringstream os2;
  ZAD_FUZZ_CHECK(again->Save(os2));
  ZAD_FUZZ_CHECK(os.str() == os2.str());
  return 0;
}
