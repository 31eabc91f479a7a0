#include "app/FlowChemFamily.h"

#include <functional>

#include "app/FamilyServices.h"
#include "app/IntrFuncQueue.h"
#include "chemi/dynamic/reports/FlowChemReportTypes.h"
#include "chemi/dynamic/reports/FlowChemSPCOpt.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/program/ExperimentStepSource.h"
#include "chemi/dynamic/program/FlowChemAnalysisConditions.h"
#include "chemi/dynamic/program/FlowChemSampleGases.h"
#include "chemi/dynamic/program/StepQuantities.h"
#include "chemi/dynamic/ui/FlowChemExport.h"
#include "chemi/dynamic/ui/BreakthroughImport.h"
#include "chemi/dynamic/ui/BreakthroughGasEditor.h"
#include "chemi/dynamic/ui/ExperimentListInterrupt.h"
#include "chemi/dynamic/ui/MassSpecImport.h"
#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/calibration/SavedCalibration.h"
#include "documents/FileSubsystem.h"
#include "documents/HrxHub.h"
#include "documents/SampleTypeRegistry.h"
#include "forms/ColoredListField.h"
#include "forms/Container.h"
#include "documents/SampleNaming.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/FileSelector.h"
#include "platform/ui/Application.h"
#include "app/MainFrameBase.h"
#include "chemi/dynamic/ui/FlowChemSPCOptEditor.h"
#include "documents/ui/DocumentContainer.h"

namespace {

// One step of an experiment list's filler on the idle queue; it goes (from
// its own last pass, after the step) once the step answers false.
class CFlowChemListFillStep : public CInteruptFunc {
 public:
  explicit CFlowChemListFillStep(std::function<bool()> step) : step_(std::move(step)) {}
  CInteruptFunc* Run() override {
    if (step_()) return this;
    delete this;
    return nullptr;
  }

 private:
  std::function<bool()> step_;
};

CIntrFuncQueue& FlowChemListFillQueue() { return InterruptQueue(); }


// The sample that receives a mass-spectrometer import: chosen, or named
// and made as File > New Sample makes one, then opened in its window
// (container). Null when cancelled or when the file is no flow
// chemisorption sample.
CFlowChemSample* SelectImportSample(CMainFrameBase* frame, CContainer*& container) {
  container = nullptr;
  if (!frame || !g_pFileSubsystem) return nullptr;
  SFileSelectParams params = GetFileSelectParams(14);
  params.SetTitleId(22799);
  params.SetShowColumn2(true);
  params.SetShowColumn3(true);
  params.SetOverwriteAllowed(false);
  CFileSpec proposed;
  proposed.SetFolder(frame->SampleFolderForType(FLOWCHEM_SUBSET_SAMPLE));
  proposed.SetFileName(u"*.SMP");
  NextSampleFileNameForType(proposed, FLOWCHEM_SUBSET_SAMPLE);
  std::unique_ptr<CFileSelector> selector =
      MakeFileSelector(params, proposed, &g_pFileSubsystem->GetDirectoryInfo(1));
  const std::vector<CFileSpec> chosen = selector->ChooseFiles();
  if (selector->IsCancelled() || chosen.empty()) return nullptr;
  const CFileSpec path = chosen.front();
  frame->RememberSampleFolder(FLOWCHEM_SUBSET_SAMPLE, path.GetFolder());
  if (!path.FileExists()) {
    // A new sample of that name, made as File > New Sample makes one.
    std::unique_ptr<CCoordSubset> made = CreateSampleForType(FLOWCHEM_SUBSET_SAMPLE, path, HRX_EDIT, true);
    auto* sample = dynamic_cast<CFlowChemSample*>(made.get());
    if (!sample || !sample->IsValid()) return nullptr;
    // Named as a new sample is: the id template expanded, and the
    // default sample moves on to the next number.
    if (CSampleBase* def = g_pFileSubsystem->GetDefaultSample(FLOWCHEM_SUBSET_SAMPLE)) {
      CStr unused;
      def->RenameWithTemplate(unused, true, CStr());
    }
    sample->SetDefaultDescription();
    sample->SetSampleId(CStr());
    if (!sample->SaveAs(CFileSpec())) return nullptr;
  }
  frame->OpenFiles({path});
  container = frame->FindContainerByFile(path);
  return container ? dynamic_cast<CFlowChemSample*>(container->GetDocument()) : nullptr;
}

}  // namespace

void InstallFlowChemFamily() {
  SFamilyServices& f = FamilyServices();
  // The name under which a holder of collected data announces new data to
  // the other programs of the desktop; this program listens to its hub.
  RegisterMessageName(CStr(u"VQXM_CDchemlib_NEW_DATA"));
  NFlowChem::InstallBreakthroughImport();
  NFlowChem::InstallBreakthroughGasEditor();
  // The experiments' vapour and loop-flow decisions read the sample's program.
  InstallProgramExperimentStepSource();
  // The report pages read their overlay samples over the idle passes.
  CExperimentListInterrupt::SetQueue({[](std::function<bool()> step) -> void* {
                                        auto* job = new CFlowChemListFillStep(std::move(step));
                                        FlowChemListFillQueue().Push(job);
                                        return static_cast<CInteruptFunc*>(job);
                                      },
                                      [](void* job) {
                                        FlowChemListFillQueue().Cancel(static_cast<CInteruptFunc*>(job));
                                      }});
  if (!f.loadFlowRateLimits) f.loadFlowRateLimits = [](int maxFlow, int maxLoopFlow) { ApplyFlowRateLimits(maxFlow, maxLoopFlow); };
  if (!f.registerFlowChemFamily) f.registerFlowChemFamily = [](const CStr& model) { RegisterFlowChemModelOptions(model); };
  if (!f.registerFlowChemSampleTypes)
    f.registerFlowChemSampleTypes = [](const AdsorptiveDataFactory&) {
      // The family's gases are edited on its own adsorptive form; where the
      // program registered adsorptive files before, that registration stays.
      RegisterFlowChemDocumentTypes(&CFlowChemAdsorptiveData::Create);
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
  // Application command 50000: mass-spectrometer data files into a sample
  // chosen or named for them, which then opens with its new experiments.
  if (!f.importMassSpecForSample)
    f.importMassSpecForSample = []() -> int {
      auto* frame = dynamic_cast<CMainFrameBase*>(plat::GetMainWindow());
      CContainer* container = nullptr;
      CFlowChemSample* sample = SelectImportSample(frame, container);
      if (!sample || !NFlowChem::ImportMassSpecData(sample)) return 1;
      if (CChemLibCollectedData* data = sample->GetChemCollectedData()) data->SetOrigin(CStr(u"MASS"));
      sample->SaveAs(CFileSpec());
      // The pages again: the sample now takes the acquisition settings'
      // page in place of a step program.
      auto* window = dynamic_cast<CDocumentContainer*>(container);
      if (window) window->ShowView(true);
      else container->RefreshAll();
      // The window learns the sample's new status through one of its pages,
      // as from any other holder: its Report button is offered at once.
      if (CHrxHub* hub = CHrxHub::Get())
        for (CQdEditor* page : container->GetPages())
          if (page && hub->IsRegistered(page, page->GetKey())) {
            hub->SetStatusRequest(page, page->GetKey(), static_cast<SampleStatus>(sample->GetStatus()));
            break;
          }
      return 1;
    };
  // A sample calibrated with a calibration edited and saved since under the
  // same name is offered the saved curve as it opens.
  f.documentOpened.push_back([](CCoordSubset& document, plat::Window* window) {
    auto* sample = dynamic_cast<CFlowChemSample*>(&document);
    CChemLibCollectedData* data = sample ? sample->GetChemCollectedData() : nullptr;
    return data && OfferSavedCalibrations(*data, sample->GetFileSpec(), ESavedCurveRoad::kOpen, window) > 0;
  });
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
