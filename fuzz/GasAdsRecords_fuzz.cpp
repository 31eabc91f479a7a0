// The gas-adsorption records read from their stored form: the first byte
// chooses the record, the rest is its body. What reads is written again,
// and that form must read and write back to the same bytes.
#include <memory>
#include <sstream>
#include <string>

#include "core/Log.h"
#include "fuzz/FuzzTarget.h"
#include "gasads/reports/AdsParameters.h"
#include "gasads/reports/AlphaSReportType.h"
#include "gasads/Backfill.h"
#include "gasads/reports/BETReportType.h"
#include "gasads/DegasStep.h"
#include "gasads/reports/DiffHysteresisReport.h"
#include "gasads/reports/DubininReportType.h"
#include "gasads/DoseOptions.h"
#include "gasads/EquilOptions.h"
#include "gasads/reports/FixedPoreTable.h"
#include "gasads/reports/FPlotReportType.h"
#include "gasads/FreeSpaceOptions.h"
#include "gasads/reports/FreundlichReportType.h"
#include "gasads/GasAdsAnalysisPrep.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsSampleInfo.h"
#include "gasads/GasCollFreespace.h"
#include "gasads/GasCollPoAndT.h"
#include "gasads/reports/HKPhysicalParams.h"
#include "gasads/reports/HKReportType.h"
#include "gasads/reports/IsothermReport.h"
#include "gasads/reports/LangmuirReportType.h"
#include "gasads/reports/MPMethodReportType.h"
#include "gasads/PoAndTDC.h"
#include "gasads/PressureOptions.h"
#include "gasads/SampleTubeData.h"
#include "gasads/reports/SummaryPassFail.h"
#include "gasads/reports/TemkinReportType.h"
#include "gasads/reports/TPlotReportType.h"

namespace {

template <class T>
bool LoadAndSave(T& record, const std::string& in, std::string& out) {
  std::istringstream is(in, std::ios::binary);
  if (!record.Load(is)) return false;
  std::ostringstream os(std::ios::binary);
  record.Save(os);
  out = os.str();
  return true;
}

template <class T, class... A>
bool Fresh(const std::string& in, std::string& out, A... args) {
  auto record = std::make_unique<T>(args...);
  return LoadAndSave(*record, in, out);
}

constexpr int kKinds = 31;

bool Run(uint8_t kind, const std::string& in, std::string& out) {
  switch (kind % kKinds) {
    case 0: return Fresh<CGasAdsDoseOpt>(in, out);
    case 1: return Fresh<CGasAdsAnalysisEquil>(in, out);
    case 2: return Fresh<CGasAdsFreespace>(in, out);
    case 3: return Fresh<CGasAdsAnalysisPrep>(in, out);
    case 4: return Fresh<CGasAdsPressureOpt>(in, out);
    case 5: return Fresh<CGasAdsAnalysisBackf>(in, out);
    case 6: return Fresh<CGasCollFreespace>(in, out);
    case 7: return Fresh<CGasCollPoAndT>(in, out);
    case 8: return Fresh<PoAndTDC>(in, out);
    case 9: return Fresh<CSampleTubeData>(in, out);
    case 10: return Fresh<CSummaryPassFail>(in, out);
    case 11: return Fresh<CDegasTable>(in, out);
    case 12: return Fresh<CHKPhysicalParams>(in, out);
    case 13: return Fresh<CGasAdsCollectedData>(in, out);
    case 14: return Fresh<CGasAdsSmpInfo>(in, out);
    case 15: return Fresh<CBETReportType>(in, out, static_cast<CCoordSubset*>(nullptr));
    case 16: return Fresh<CTPlotReportType>(in, out, static_cast<CCoordSubset*>(nullptr));
    case 17: return Fresh<CIsothermReportType>(in, out, static_cast<CCoordSubset*>(nullptr));
    case 18: return Fresh<CQuasiPavruneTable>(in, out);
    case 19: return Fresh<PoTable>(in, out);
    case 20: return Fresh<CAlphaSReportType>(in, out, static_cast<CCoordSubset*>(nullptr));
    case 21: return Fresh<CLangmuirReportType>(in, out, static_cast<CCoordSubset*>(nullptr));
    case 22: return Fresh<CTemkinReportType>(in, out, static_cast<CCoordSubset*>(nullptr));
    case 23: return Fresh<CFreundlichReportType>(in, out, static_cast<CCoordSubset*>(nullptr));
    case 24: return Fresh<CFPlotReportType>(in, out, static_cast<CCoordSubset*>(nullptr));
    case 25: return Fresh<CHKReportType>(in, out, static_cast<CCoordSubset*>(nullptr));
    case 26: return Fresh<CMPMethodReportType>(in, out, static_cast<CCoordSubset*>(nullptr));
    case 27: return Fresh<CDubininReportType>(in, out, static_cast<CCoordSubset*>(nullptr));
    case 28: return Fresh<CDiffHysteresisReport>(in, out, static_cast<CCoordSubset*>(nullptr));
    case 29: return Fresh<AdsParameters>(in, out);
    default: return Fresh<CFixedPoreTable>(in, out);
  }
}

}  // namespace

ZAD_FUZZ_TARGET(gasads_records) {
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
