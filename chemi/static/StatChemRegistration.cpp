#include "chemi/static/StatChemRegistration.h"

#include "chemi/static/ChemStatAnalysisConditions.h"
#include "chemi/static/ChemStatReportOptions.h"
#include "gasads/GasAdsAdsorptiveData.h"

void RegisterChemStatTypes(const SampleFactory& adsorptive) {
  RegisterSampleType(CAnalysisConditions::kTypeId, &NewChemStatAnalysisConditions, SAMPLE_KIND_CONDITIONS);
  if (adsorptive) {
    RegisterSampleType(SUBSET_ADSORPTIVE_FILE, adsorptive, SAMPLE_KIND_OTHER);
  } else {
    RegisterSampleType(
        SUBSET_ADSORPTIVE_FILE,
        [](const CFileSpec& path, EHrxState mode) -> CCoordSubset* {
          return new CGasAdsAdsorptiveData(path, mode, SUBSET_ADSORPTIVE_FILE, CStr(u"N2"));
        },
        SAMPLE_KIND_OTHER);
  }
  RegisterSampleType(
      CChemStatReportOptions::kTypeId,
      [](const CFileSpec& path, EHrxState mode) -> CCoordSubset* {
        return CreateChemStatReportOptions(path, mode).release();
      },
      SAMPLE_KIND_OTHER);
}
