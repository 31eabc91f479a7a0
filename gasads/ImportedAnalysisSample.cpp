// The sample side of the high-pressure line's import: what one imported run
// puts into the records of a new gas-adsorption sample.
#include <algorithm>

#include "gasads/GasAdsAdsorptiveData.h"
#include "gasads/GasAdsAnalysisCond.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsReportList.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/GasAdsSample.h"
#include "gasads/GasAdsSampleInfo.h"
#include "documents/SampleInformation.h"
#include "gasads/GasCollFreespace.h"
#include "gasads/GasCollPoAndT.h"
#include "gasads/GasCollPressTable.h"
#include "gasads/ImportedAnalysis.h"
#include "reports/framework/ReportID.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportType.h"

namespace NTarvex {

bool ImportIntoSample(CGasAdsSample& sample, CStr& messages, const CFileSpec& dataFile, uint16_t run) {
  const CImportedAnalysis imported(dataFile, run);
  if (!imported.IsComplete()) {
    messages = CStr(messages.Std() + imported.GetImportErrorText(dataFile).Std());
    return false;
  }
  if (CSampleInformationBase* info = sample.GetSampleInfo())
    CGasAdsSmpInfo::CopyFromImportedHeliumData(*info, imported.GetSampleText1(), imported.GetSampleText2(),
                                               imported.GetHeaderText2(), imported.GetSampleMass());
  if (auto* gas = dynamic_cast<CGasAdsAdsorptiveData*>(sample.GetAdsorptive())) {
    SImportedGasRecord record;
    record.gas = imported.GetAdsorptiveMnemonic();
    record.molecularWeight = imported.GetMolarMass();
    record.flag = imported.IsPoComputed() ? 1 : 0;
    gas->SetFromImportedRecord(messages, record);
  }
  if (auto* analysis = dynamic_cast<CGasAdsAnalysisCond*>(sample.GetAnalysisConditions())) {
    SImportedConditions c;
    c.freeSpace1 = imported.GetFreeSpace1();
    c.freeSpace2 = imported.GetFreeSpace2();
    c.po = imported.GetSaturationPressure();
    c.bathTemperature = imported.GetAnalysisTemperature();
    c.propertySource = imported.GetPropertySourceText();
    analysis->SetFromImportedRecord(c);
  }
  // An imported analysis: its data are the user's own, as entered data are.
  // The status empties the collected data, which the run then fills.
  sample.SetStatus(4);
  if (auto* data = dynamic_cast<CGasAdsCollectedData*>(sample.GetCollectedData())) {
    NLegacyFreeSpace::SLayout2 fs;
    fs.v1 = imported.GetFreeSpace1();
    fs.v2 = imported.GetFreeSpace2();
    fs.v3 = imported.GetStemVolume();
    data->GetFreespace().ImportLegacy(fs);
    SLegacyConditions conditions;
    conditions.ambientTemperature = imported.GetHeliumRunTemperature();
    conditions.bathTemperature = imported.GetAnalysisTemperature();
    conditions.enteredPo = imported.GetSaturationPressure();
    // The isotherm's adsorption branch ends at its highest pressure.
    const uint32_t highest = imported.GetHighestPressureIndex();
    data->ConvertSpecialInstrumentRecord(messages, conditions, imported.GetPressures(), imported.GetQuantities(),
                                         static_cast<uint16_t>(std::min<uint32_t>(highest, 0xFFFE)),
                                         imported.GetStartTime(), imported.GetPropertySourceText());
  }
  if (auto* options = dynamic_cast<CGasAdsReportOpt*>(sample.GetReportOptions())) {
    // The Langmuir fit reaches the run's highest pressure.
    const std::vector<double>& p = imported.GetPressures();
    const uint32_t at = imported.GetHighestPressureIndex();
    options->ImportHishReportSelection(&sample, imported.IsPoComputed(), at < p.size() ? p[at] : 0.0);
  }
  return true;
}

}  // namespace NTarvex
