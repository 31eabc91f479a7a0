#include "app/FlowChemFamily.h"

#include "app/FamilyServices.h"
#include "chemi/dynamic/FlowChemReportTypes.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/program/FlowChemAnalysisConditions.h"
#include "chemi/dynamic/program/StepQuantities.h"

void InstallFlowChemFamily() {
  SFamilyServices& f = FamilyServices();
  if (!f.loadFlowRateLimits) f.loadFlowRateLimits = [](int maxFlow, int maxLoopFlow) { ApplyFlowRateLimits(maxFlow, maxLoopFlow); };
  if (!f.registerFlowChemFamily) f.registerFlowChemFamily = [](const CStr& model) { RegisterFlowChemModelOptions(model); };
  if (!f.registerFlowChemSampleTypes)
    f.registerFlowChemSampleTypes = [](const AdsorptiveDataFactory& adsorptive) {
      RegisterFlowChemDocumentTypes(adsorptive);
      // The step programs replace the conditions record kept as stored.
      UseFlowChemAnalysisConditions();
    };
  // The report list the samples' report options are made from.
  if (!f.registerFlowChemReportList)
    f.registerFlowChemReportList = [](CFileSubsystem& files, const CFileSpec& defaultFile) {
      return RegisterFlowChemReportTypes(files, defaultFile);
    };
  if (!f.registerSelectiveAdsSampleTypes) f.registerSelectiveAdsSampleTypes = [] { RegisterSelectiveAdsDocumentTypes(); };
  if (!f.flowChemDefaultSample)
    f.flowChemDefaultSample = [](const CFileSpec& file, const CStr& appName, int mode) -> CSampleBase* {
      return NewFlowChemDefaultSample(file, appName, static_cast<EHrxState>(mode));
    };
  if (!f.selectiveAdsDefaultSample)
    f.selectiveAdsDefaultSample = [](const CFileSpec& file, const CStr& appName, int mode) -> CSampleBase* {
      return NewSelectiveAdsDefaultSample(file, appName, static_cast<EHrxState>(mode));
    };
}
