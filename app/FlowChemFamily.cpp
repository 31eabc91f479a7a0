#include "app/FlowChemFamily.h"

#include "app/FamilyServices.h"
#include "chemi/dynamic/FlowChemReportTypes.h"
#include "chemi/dynamic/FlowChemSPCOpt.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/program/FlowChemAnalysisConditions.h"
#include "chemi/dynamic/program/StepQuantities.h"
#include "chemi/dynamic/ui/FlowChemExport.h"
#include "app/MainFrameBase.h"
#include "chemi/dynamic/ui/FlowChemSPCOptEditor.h"
#include "documents/ui/DocumentContainer.h"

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
  // The family's SPC documents: their type and their report list.
  if (!f.registerFlowChemSpcOptType) f.registerFlowChemSpcOptType = [] { RegisterFlowChemSPCOptions(); };
  if (!f.registerFlowChemSpcReportList)
    f.registerFlowChemSpcReportList = [](CFileSubsystem& files) { return CreateFlowChemSPCPrototypes(&files); };
  if (!f.registerSelectiveAdsSampleTypes) f.registerSelectiveAdsSampleTypes = [] { RegisterSelectiveAdsDocumentTypes(); };
  if (!f.flowChemDefaultSample)
    f.flowChemDefaultSample = [](const CFileSpec& file, const CStr& appName, int mode) -> CSampleBase* {
      return NewFlowChemDefaultSample(file, appName, static_cast<EHrxState>(mode));
    };
  // The export of the family's files, and of the breakthrough samples'
  // (their own title); other families' export functions stay.
  {
    auto previous = f.setExportFunctions;
    f.setExportFunctions = [previous](CMainFrameBase& frame) {
      if (previous) previous(frame);
      std::map<int, ExportFunction> functions = frame.GetExportFunctions();
      functions[5] = NFlowChem::GetExportFn(CStr(22777u));
      functions[8] = NFlowChem::GetExportFn(CStr(22898u));
      frame.SetExportFunctions(functions);
    };
  }
  if (!f.selectiveAdsDefaultSample)
    f.selectiveAdsDefaultSample = [](const CFileSpec& file, const CStr& appName, int mode) -> CSampleBase* {
      return NewSelectiveAdsDefaultSample(file, appName, static_cast<EHrxState>(mode));
    };
}

void InstallFlowChemSPCPages() {
  InstallFlowChemSPCEditors();
  CDocumentContainer::PageProvider previous = CDocumentContainer::GetPageProvider();
  CDocumentContainer::SetPageProvider(
      [previous](CDocumentContainer& container, CCoordSubset& record, int operation, int extra) {
        auto* spc = dynamic_cast<CFlowChemSPCOpt*>(&record);
        if (!spc) return previous ? previous(container, record, operation, extra) : false;
        return spc->EditOptions(&container);
      });
}
