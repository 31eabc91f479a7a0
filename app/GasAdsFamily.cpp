#include "app/GasAdsFamily.h"

#include "app/FamilyServices.h"
#include "app/IntrFuncQueue.h"
#include "app/MainFrameBase.h"
#include "documents/DocumentShell.h"
#include "documents/ui/DocumentContainer.h"
#include "core/Log.h"
#include "gasads/reports/ContourCalc.h"
#include "gasads/reports/DiffHysteresisReport.h"
#include "gasads/reports/GasAdsCurveExport.h"
#include "gasads/reports/GasAdsReportGen.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/reports/GasAdsSPCOpt.h"
#include "gasads/reports/GasAdsUDRType.h"
#include "gasads/reports/LangmuirReportType.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/GasAdsSample.h"
#include "gasads/GasAdsSampleInfo.h"
#include "gasads/SampleTube.h"
#include "gasads/ui/AnlCondNoviceSubEditor.h"
#include "gasads/ui/CombineIsotherms.h"
#include "gasads/ui/DFTInteractiveEditor.h"
#include "gasads/ui/GasAdsAnalysisCondEditor.h"
#include "gasads/ui/PTAnalysisCondEditor.h"
#include "gasads/ui/ReportEditorsInstall.h"
#include "gasads/ui/ReportPressureHooks.h"
#include "gasads/ui/DegasCondEditor.h"
#include "gasads/ui/GasAdsReportOptEditor.h"
#include "gasads/ui/GasAdsSPCOptEditor.h"
#include "gasads/ui/GasAdsSampleInfoEditor.h"
#include "gasads/ui/GasAdsSimpleEditor.h"
#include "gasads/ui/HOAReport.h"
#include "gasads/ui/IASTCompositionReport.h"
#include "gasads/ui/IsothermSetEditors.h"
#include "gasads/ui/SampleTubeEditor.h"
#include "platform/FileSystem.h"
#include "reports/crosssample/Notebook.h"
#include "reports/python/PyManager.h"

namespace {
bool g_installed = false;

// A step of a DFT editor's regularisation scan as a job of the program's
// idle queue; it ends (and goes) when the step answers false.
class CDFTEditorStepJob : public CInteruptFunc {
 public:
  explicit CDFTEditorStepJob(CDFTScanSteps::Step step) : step_(std::move(step)) {}
  CInteruptFunc* Run() override {
    if (step_()) return this;
    delete this;
    return nullptr;
  }

 private:
  CDFTScanSteps::Step step_;
};

CIntrFuncQueue& DFTEditorStepQueue() { return InterruptQueue(); }
}  // namespace

bool DFTEditorStepsPending() { return !DFTEditorStepQueue().IsEmpty(); }

void InstallGasAdsFamily() {
  g_installed = true;
  // A high-pressure import sets the ranges of two report types that the
  // options record cannot name itself.
  // Save As of a sample offers its alpha-s and thickness curves.
  CGasAdsSample::SetCurveExporter([](CGasAdsSample& sample, const CFileSpec& path) {
    return NGasAdsCurveExport::ExportToFile(sample, path);
  });
  CGasAdsReportOpt::SetHishImportHooks(
      {[](CReportType& udr, const CPressureRange& range) {
         if (auto* u = dynamic_cast<NGasAds::CUDRType*>(&udr)) u->SetRangeForAll(range);
       },
       [](CReportType& langmuir, double highestPressure) {
         if (auto* l = dynamic_cast<CLangmuirReportType*>(&langmuir)) l->SetPressureLimit(highestPressure);
       }});
  // The sample's collected data are the family's record (the report
  // options follow once their list is registered).
  InstallGasAdsRecords();
  UseSampleTubeRecord();
  UseGasAdsSmpInfoRecord();
  InstallGasAdsReportGen();
  // The contour maps take their contours from the embedded interpreter. A
  // failed script leaves the cells without contours, a note on the map and
  // its reason in the event log: pages are also built while printing or
  // writing files, so no message box.
  CDiffHysteresisReport::SetInterpreterProbe([] { return IsPythonUsable(); });
  CDiffHysteresisReport::SetInterpreterStart([] { StartPythonInBackground(); });
  CDiffHysteresisReport::SetContourFill([](CReportGraphExtraData& extra) {
    CStr error;
    if (FillContourMap(extra, &error)) return CStr();
    LogWarning(error);
    return error.IsEmpty() ? CStr(u"?") : error;
  });
  SFamilyServices& f = FamilyServices();
  // The heat-of-adsorption notebooks: prototypes made for the program's
  // prototype notebook file.
  auto notebookPrototype = [] {
    return NotebookPrototypeFile(GetDocumentShell().GetDataDir(), CFileSpec::FromNative(plat::ProgramPath()).GetStem());
  };
  if (!f.addHoaNotebookReport)
    f.addHoaNotebookReport = [notebookPrototype] { return RegisterHOANotebookKind(notebookPrototype()); };
  if (!f.addHoaVtteNotebookReport)
    f.addHoaVtteNotebookReport = [notebookPrototype] { return RegisterHOAVTTENotebookKind(notebookPrototype()); };
  if (!f.addIastNotebookReport)
    f.addIastNotebookReport = [notebookPrototype] { return RegisterIASTNotebookKind(notebookPrototype()); };
  // With the family's own sample class in place the plain sample is no
  // longer registered for data id 300.
  if (!f.registerGasAdsSampleTypes)
    f.registerGasAdsSampleTypes = [](const AdsorptiveDataFactory& adsorptive) {
      RegisterGasAdsSampleTypes(adsorptive);
      RegisterGasAdsSPCOptions();
    };
  if (!f.gasAdsDefaultSample)
    f.gasAdsDefaultSample = [](const CFileSpec& file, const CStr& appName, int mode) -> CSampleBase* {
      return CreateGasAdsDefaultSample(file, appName, static_cast<EHrxState>(mode));
    };
  // Command 1010: the combine-isotherms window. Its combined sample is a new
  // sample of the main frame, named by the default sample, and OK opens it
  // in a document window as a file not saved yet.
  if (!f.openCombineIsotherms) f.openCombineIsotherms = [] { return OpenCombineIsotherms(); };
  CCombineIsotherms::SetSampleFactory([]() -> std::unique_ptr<CCoordSubset> {
    CMainFrameBase* frame = CMainFrameBase::Get();
    return frame ? frame->NewSampleFromDefault(GASADS_SUBSET_SAMPLE) : nullptr;
  });
  CCombineIsotherms::SetSampleOpener([](std::unique_ptr<CCoordSubset> sample) {
    CMainFrameBase* frame = CMainFrameBase::Get();
    return frame && frame->OpenNewDocument(std::move(sample)) != nullptr;
  });
  if (!f.registerGasAdsReportTypes)
    f.registerGasAdsReportTypes = [](CFileSubsystem& files) {
      return RegisterGasAdsReportTypes(files) && RegisterGasAdsSPCReports(&files);
    };
}

void InstallGasAdsPages() {
  if (!g_installed) return;
  InstallGasAdsEditorPages();
  InstallGasAdsReportOptionWindows();
  InstallDegasCondEditors();
  InstallAnlCondNoviceEditor();
  InstallGasAdsAnalysisCondEditor();
  InstallPTAnalysisCondEditor();
  InstallSampleTubeEditors();
  InstallGasAdsSmpInfoEditors();
  InstallGasAdsSPCEditors();
  InstallGasAdsReportEditors();
  CDFTScanSteps::SetQueue({[](CDFTScanSteps::Step step) -> void* {
                             auto* job = new CDFTEditorStepJob(std::move(step));
                             DFTEditorStepQueue().Push(job);
                             return static_cast<CInteruptFunc*>(job);
                           },
                           [](void* job) { DFTEditorStepQueue().Cancel(static_cast<CInteruptFunc*>(job)); }});
  // The DFT dual model's Open button shows the second sample in a window of
  // its own (the one already open, when there is one).
  CDFTBaseReportEditor::SecondSampleWindowOpener() = [](const CStr& path) {
    CMainFrameBase* frame = CMainFrameBase::Get();
    if (!frame) return false;
    CFileSpec file;
    file = path;
    frame->OpenFiles({file});
    return frame->FindContainerByFile(file) != nullptr;
  };
  InstallGasAdsReportPressureHooks();
  NGasNotebook::InstallIsothermFileChooser();
  // An SPC document opened or made by the user shows the family's SPC page
  // in its container (in every view), not the record overview.
  CDocumentContainer::PageProvider previous = CDocumentContainer::GetPageProvider();
  CDocumentContainer::SetPageProvider(
      [previous](CDocumentContainer& container, CCoordSubset& record, int operation, int extra) {
        // A sample that will wait for the interpreter in its report lets it
        // start while the user looks at the sample.
        if (auto* sample = dynamic_cast<CGasAdsSample*>(&record); sample && !sample->IsDefaultSample())
          CGasAdsReportGen::StartInterpreterIfNeeded(*sample);
        auto* spc = dynamic_cast<CGasLibSPCOpt*>(&record);
        if (!spc) return previous ? previous(container, record, operation, extra) : false;
        return spc->EditOptions(&container);
      });
}
