#include "app/HgPoroFamily.h"

#include <memory>
#include <vector>

#include "app/BaseApp.h"
#include "app/FamilyServices.h"
#include "app/MainFrameBase.h"
#include "documents/FileSubsystem.h"
#include "documents/HrxHub.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/FileSelector.h"
#include "forms/QdMenu.h"
#include "platform/ui/Application.h"
#include "porosimetry/JaxtilCollectedData.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/JaxtilSampleInfo.h"
#include "porosimetry/reports/HgReportRun.h"
#include "porosimetry/reports/ui/HGSummaryEditor.h"
#include "porosimetry/reports/ui/HgCycleReportEditors.h"
#include "porosimetry/reports/ui/HgReportEditors.h"
#include "porosimetry/reports/ui/PorosimetryInteractiveEditor.h"
#include "porosimetry/series/HgporoSPCOpt.h"
#include "porosimetry/series/ui/HgporoSPCOptEditor.h"
#include "porosimetry/series/ui/JaxtilSampleAverage.h"
#include "porosimetry/ui/HgPoroEditors.h"
#include "porosimetry/ui/IntrusionImport.h"

namespace {

// File > Import Intrusion Data: the open porosimetry sample's measured
// points from a text file; File > Import Intrusion Data from Clipboard: the
// same from the clipboard's text. Only an import that replaced the points
// leaves the window with changes to save.
constexpr uint32_t kHgImportFileId = 50042;
constexpr uint32_t kHgImportClipboardId = 50043;
constexpr unsigned kHgImportFileText = 20106;
constexpr unsigned kHgImportClipboardText = 20107;
int g_hgPoroMenuOwner = 0;

int ImportIntrusionIntoActiveSample(bool fromClipboard) {
  auto* frame = dynamic_cast<CMainFrameBase*>(plat::GetMainWindow());
  if (!frame || !g_pFileSubsystem) return 1;
  CContainer* container = frame->GetActiveContainer(SUBSET_HGPORO_SAMPLE, false);
  auto* sample = container ? dynamic_cast<CJaxtilSample*>(container->GetDocument()) : nullptr;
  CJaxtilCollectedData* data = sample ? sample->GetJaxtilCollectedData() : nullptr;
  if (!data) return 1;
  int result = 0;
  CStr source(8128u);  // "the clipboard"
  const double mass = sample->GetJaxtilSampleInfo() ? sample->GetJaxtilSampleInfo()->GetSampleMass().GetValue() : 0.0;
  if (fromClipboard) {
    result = ImportIntrusionFromClipboard(*data, mass);
  } else {
    SFileSelectParams params = GetFileSelectParams(1);
    params.SetTitleId(1616);  // not "Open Sample": the data go into the sample in front
    params.SetFilter(CStr(u"*.TXT"));
    params.SetMustExist(true);
    params.SetMultiSelect(false);
    CFileSpec proposed;
    proposed.SetFolder(g_pFileSubsystem->GetSampleDirectory());
    proposed.SetFileName(u"*.TXT");
    std::unique_ptr<CFileSelector> selector =
        MakeFileSelector(params, proposed, &g_pFileSubsystem->GetDirectoryInfo(1));
    const std::vector<CFileSpec> chosen = selector->ChooseFiles();
    if (selector->IsCancelled() || chosen.empty()) return 1;
    result = ImportIntrusionFromFile(*data, chosen.front(), mass);
    source = chosen.front().GetDisplayPath();
  }
  if (!IntrusionImportChangedPoints(result)) return 1;
  sample->LogImportedPoints(source, data->GetIntrusionData().GetPointCount());
  // A new sample now holds points entered from outside: its reports are
  // offered. Any other sample keeps its status, but its window learns of
  // the data all the same: a sample whose status came with a sample taken
  // over had no points to report until now.
  const SampleStatus status = sample->TakeImportedPoints();
  // The sample tells the holders of its file: the pages' fields follow the
  // status (the assembly mass is weighed for entered data), and the window
  // offers its Report button and report views before the sample is saved.
  sample->SetStatus(status);
  // The information page shows the data choice the import set.
  for (CQdEditor* page : container->GetPages())
    if (auto* info = dynamic_cast<NHgPoroUi::CHgPoroSampleInfoEditor*>(page)) {
      info->TakeDataKind();
      info->RefreshSampleStatus(false);
    }
  container->SetModified(true);
  return 1;
}

void InstallHgPoroImportMenu() {
  CBaseApp* app = CBaseApp::Instance();
  CQdMenu* menu = app ? app->GetMenu() : nullptr;
  if (!menu || menu->FindPopupOf(static_cast<int>(kHgImportFileId)) >= 0) return;
  const int file = menu->FindPopupOf(1017);
  if (file < 0) return;
  // After the other imports of the File menu.
  int position = menu->GetItemCount({file});
  const std::vector<plat::MenuItemInfo> items = menu->GetItems({file});
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].id == 50000 || items[i].id == 1017 || items[i].id == 50041) position = static_cast<int>(i) + 1;
  menu->InsertItem({file}, position, static_cast<int>(kHgImportFileId), CStr(kHgImportFileText).View());
  menu->InsertItem({file}, position + 1, static_cast<int>(kHgImportClipboardId), CStr(kHgImportClipboardText).View());
  menu->AddCommand([](zEvent*) { return ImportIntrusionIntoActiveSample(false); }, &g_hgPoroMenuOwner,
                   kHgImportFileId);
  menu->AddCommand([](zEvent*) { return ImportIntrusionIntoActiveSample(true); }, &g_hgPoroMenuOwner,
                   kHgImportClipboardId);
}

}  // namespace

void InstallHgPoroFamily() {
  SFamilyServices& f = FamilyServices();
  if (!f.registerHgPoroFamily) f.registerHgPoroFamily = [](const CStr& model) { RegisterHgPoroSubsetOptions(model); };
  if (!f.registerHgPoroSampleTypes) f.registerHgPoroSampleTypes = [] { RegisterHgPoroFamily(); };
  if (!f.hgPoroDefaultSample)
    f.hgPoroDefaultSample = [](const CFileSpec& file, const CStr& appName, int mode) -> CSampleBase* {
      return CJaxtilDefaultSample::CreateAndLoad(file, appName, static_cast<EHrxState>(mode));
    };
  // The family's SPC documents: their type and their report list.
  if (!f.registerHgPoroSpcOptType) f.registerHgPoroSpcOptType = [] { RegisterHgporoSPCOpt(); };
  if (!f.registerHgPoroSpcReportList)
    f.registerHgPoroSpcReportList = [](CFileSubsystem& files) { return RegisterHgporoSPCReports(&files); };
  // Command 8000: up to four samples averaged into a new, unsaved sample.
  if (!f.showHgSampleAverage)
    f.showHgSampleAverage = [] {
      CMainFrameBase* frame = CMainFrameBase::Get();
      CJaxtilSampleAverage dialog(frame, [frame](std::unique_ptr<CCoordSubset> doc) -> CContainer* {
        return frame ? frame->OpenNewDocument(std::move(doc)) : nullptr;
      });
      dialog.RunModal();
      return 1;
    };
  // The pages, once the frame has made the containers' own.
  {
    auto previous = f.setupOtherMenus;
    f.setupOtherMenus = [previous] {
      if (previous) previous();
      InstallHgPoroEditors();
      // A sample whose report will wait for the interpreter lets it start
      // while the user looks at the sample.
      CDocumentContainer::PageProvider previous = CDocumentContainer::GetPageProvider();
      CDocumentContainer::SetPageProvider(
          [previous](CDocumentContainer& container, CCoordSubset& record, int operation, int extra) {
            if (auto* sample = dynamic_cast<CJaxtilSample*>(&record); sample && !sample->IsDefaultSample())
              StartHgInterpreterIfNeeded(*sample);
            return previous ? previous(container, record, operation, extra) : false;
          });
      InstallHgporoSPCEditors();
      InstallHgPoroImportMenu();
      // The interactive report editors, the sample window's extra views.
      InstallHgPoroInteractiveEditors();
    };
  }
  // The samples' report run.
  InstallHgPoroReportRun();
  // The summary's options editors on the Report Options page.
  InstallHgSummaryEditors();
  InstallHgReportEditors();
  InstallHgCycleReportEditors();
}
