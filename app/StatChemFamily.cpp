#include "app/StatChemFamily.h"

#include <fstream>
#include <sstream>

#include "app/BaseApp.h"
#include "app/FamilyServices.h"
#include "app/FileTypeTables.h"
#include "app/MainFrameBase.h"
#include "core/FormatText.h"
#include "reports/framework/ui/ExportOptions.h"
#include "reports/framework/ui/ExportOptionsEditor.h"
#include "chemi/static/CollectedData.h"
#include "documents/FileSubsystem.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/FileSelector.h"
#include "forms/Container.h"
#include "forms/QdEditor.h"
#include "forms/QdMenu.h"
#include "platform/ui/Application.h"
#include "chemi/static/ChemStatSample.h"
#include "chemi/static/ChemStatSampleInfo.h"
#include "chemi/static/StatChemModels.h"
#include "chemi/static/StatChemRegistration.h"
#include "chemi/static/ui/ChemStatConditionsEditor.h"
#include "chemi/static/ui/ChemStatPointsImport.h"
#include "chemi/static/ui/ChemStatSamplePages.h"
#include "chemi/static/reports/ChemStatReportGen.h"
#include "chemi/static/reports/ChemStatReportType.h"
#include "chemi/static/reports/ChemStatReportTypes.h"
#include "chemi/static/reports/ui/ChemStatAnalysisEditor.h"
#include "chemi/static/reports/ui/ChemStatInteractivePage.h"
#include "chemi/static/reports/ui/ChemStatROEditor.h"
#include "chemi/static/reports/ui/ChemiUDREditor.h"
#include "chemi/static/reports/ui/HOAReportChemStat.h"
#include "chemi/static/reports/ui/HOAVTTEReportChemStat.h"
#include "documents/DocumentShell.h"
#include "documents/HrxHub.h"
#include "documents/ui/DocumentContainer.h"
#include "platform/FileSystem.h"
#include "reports/crosssample/Notebook.h"

namespace {

// File > Import Points: the measured points of the open static
// chemisorption sample from a text file, as the family's import reads them;
// the window's sample then has changes to save.
// File > Import Points from Clipboard: the same from the clipboard's text.
constexpr uint32_t kStatChemImportPointsId = 50040;
constexpr uint32_t kStatChemImportClipboardId = 50041;
constexpr unsigned kStatChemImportPointsText = 13505;
constexpr unsigned kStatChemImportClipboardText = 13506;
int g_statChemMenuOwner = 0;

// The points an import read: the isotherm and its repeat.
size_t ImportedPointCount(const CollectedData& data) {
  return static_cast<size_t>(data.GetFirstTable().GetCount()) + data.GetRepeatTable().GetCount();
}

// What came in is said where the user looks after a menu command: the main
// window's status bar, in the words of the sample's log entry (the event
// log has its own entry already).
void ConfirmImported(CMainFrameBase& frame, const CStr& source, size_t points) {
  const CStr said(FormatFromStringId(CSampleBase::IDS_LOG_IMPORTED_POINTS) % points % source.ToWide());
  frame.SetStatusText(said.View());
}

// The sample now holds points: every page locks what only a sample without
// analysis data may change, and the window offers its Report button and the
// views of the reports over the points at once, before the sample is saved
// (the sample tells every holder of its file).
void MarkImported(CChemStatSample& sample, CContainer& container) {
  // Points of a sample marked as entered data stay entered data: its gas,
  // temperature and free space remain the user's to give.
  const CChemStatSampleInfo* info = sample.GetChemStatSampleInfo();
  const SampleStatus status = info && info->GetDataKind() != 0 ? SAMPLE_STATUS_ENTERED : 1;
  sample.SetStatus(status);
  container.SetModified(true);
}

int ImportStatChemPointsIntoActiveSample(bool fromClipboard) {
  auto* frame = dynamic_cast<CMainFrameBase*>(plat::GetMainWindow());
  if (!frame || !g_pFileSubsystem) return 1;
  CContainer* container = frame->GetActiveContainer(CChemStatSample::kTypeId, false);
  auto* sample = container ? dynamic_cast<CChemStatSample*>(container->GetDocument()) : nullptr;
  CollectedData* data = sample ? sample->GetChemStatCollectedData() : nullptr;
  if (!data) return 1;
  if (fromClipboard) {
    if (ImportChemStatPointsFromClipboard(*data) != 0) return 1;
    sample->LogImportedPoints(CStr(CollectedData::IDS_CLIPBOARD), ImportedPointCount(*data));
    MarkImported(*sample, *container);
    ConfirmImported(*frame, CStr(CollectedData::IDS_CLIPBOARD), ImportedPointCount(*data));
    return 1;
  }
  SFileSelectParams params = GetFileSelectParams(1);
  params.SetTitleId(1615);  // not "Open Sample": the points go into the sample in front
  params.SetFilter(CStr(u"*.TXT"));
  params.SetMustExist(true);
  params.SetMultiSelect(false);
  CFileSpec proposed;
  proposed.SetFolder(g_pFileSubsystem->GetSampleDirectory());
  proposed.SetFileName(u"*.TXT");
  std::unique_ptr<CFileSelector> selector = MakeFileSelector(params, proposed, &g_pFileSubsystem->GetDirectoryInfo(1));
  const std::vector<CFileSpec> chosen = selector->ChooseFiles();
  if (selector->IsCancelled() || chosen.empty()) return 1;
  const CFileSpec& file = chosen.front();
  // The bytes as stored: the header's units may be 8-bit.
  std::ifstream in(file.NativePath(), std::ios::binary);
  std::ostringstream bytes;
  if (in) bytes << in.rdbuf();
  std::istringstream text(bytes.str());
  if (data->ImportPointsText(text, file.GetFullPath()) != 0) return 1;
  sample->LogImportedPoints(file.GetDisplayPath(), ImportedPointCount(*data));
  // The sample now holds measured points: analysed, as the mass-spectrometer
  // import of the flow family leaves its sample, so its reports are offered.
  // No page shows the points: the window learns it has changes.
  MarkImported(*sample, *container);
  ConfirmImported(*frame, file.GetDisplayPath(), ImportedPointCount(*data));
  return 1;
}

void InstallStatChemImportMenu() {
  CBaseApp* app = CBaseApp::Instance();
  CQdMenu* menu = app ? app->GetMenu() : nullptr;
  if (!menu || menu->FindPopupOf(static_cast<int>(kStatChemImportPointsId)) >= 0) return;
  const int file = menu->FindPopupOf(1017);
  if (file < 0) return;
  // Beside the other imports of the File menu.
  int position = menu->GetItemCount({file});
  const std::vector<plat::MenuItemInfo> items = menu->GetItems({file});
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].id == 50000 || items[i].id == 1017) position = static_cast<int>(i) + 1;
  menu->InsertItem({file}, position, static_cast<int>(kStatChemImportPointsId),
                   CStr(kStatChemImportPointsText).View());
  menu->InsertItem({file}, position + 1, static_cast<int>(kStatChemImportClipboardId),
                   CStr(kStatChemImportClipboardText).View());
  menu->AddCommand([](zEvent*) { return ImportStatChemPointsIntoActiveSample(false); }, &g_statChemMenuOwner,
                   kStatChemImportPointsId);
  menu->AddCommand([](zEvent*) { return ImportStatChemPointsIntoActiveSample(true); }, &g_statChemMenuOwner,
                   kStatChemImportClipboardId);
}

}  // namespace

void InstallStatChemFamily() {
  SFamilyServices& f = FamilyServices();
  if (!f.registerChemStatFamily) f.registerChemStatFamily = [](const CStr& model) { RegisterChemStatModels(model); };
  if (!f.registerChemStatSampleTypes)
    f.registerChemStatSampleTypes = [](const AdsorptiveDataFactory& adsorptive) {
      RegisterChemStatTypes(adsorptive);
      // Samples and methods open as their records.
      RegisterChemStatDocumentTypes();
    };
  if (!f.chemStatDefaultSample)
    f.chemStatDefaultSample = [](const CFileSpec& file, const CStr& appName, int mode) -> CSampleBase* {
      return CreateChemStatDefaultSample(file, appName, static_cast<EHrxState>(mode));
    };
  // The pages of the family's analysis-conditions files, over the pages
  // the frame made.
  {
    auto previous = f.setupOtherMenus;
    f.setupOtherMenus = [previous] {
      if (previous) previous();
      InstallChemStatConditionsPages();
      InstallChemStatSamplePages();
      // Their report settings follow on a page of their own; report-options
      // files open on it.
      InstallChemStatROEditor();
      // A sample's reports: every selected type of the family over its data.
      CChemStatSample::SetReportRun([](CChemStatSample& sample, CReportModel& model) { CChemStatReportGen run(sample, &model); });
      // The ranges that the point selections of older files turn into.
      CChemStatSample::SetRangeFinder([](CReportTypeBase& type) {
        auto* own = dynamic_cast<CChemStatReportType*>(&type);
        return own ? std::make_pair(&own->firstRange, &own->secondRange)
                   : std::pair<CChemStatPressureRange*, CChemStatPressureRange*>(nullptr, nullptr);
      });
      // The options pages of the family's report types.
      InstallChemStatAnalysisEditors();
      InstallChemiUDREditors();
      // Their interactive editors, as views of a sample's window.
      InstallChemStatInteractiveEditors();
      InstallStatChemImportMenu();
    };
  }
  // The heats of adsorption of notebook sets that hold static-chemisorption
  // samples, notebook kinds of their own; a kind that cannot be registered
  // fails the start-up as every report list does.
  {
    auto notebookPrototype = [] {
      return NotebookPrototypeFile(GetDocumentShell().GetDataDir(),
                                   CFileSpec::FromNative(plat::ProgramPath()).GetStem());
    };
    if (!f.addChemStatHoaNotebookReport)
      f.addChemStatHoaNotebookReport = [notebookPrototype] {
        return RegisterChemStatHOANotebookKind(notebookPrototype());
      };
    if (!f.addChemStatHoaVtteNotebookReport)
      f.addChemStatHoaVtteNotebookReport = [notebookPrototype] {
        return RegisterChemStatHOAVTTENotebookKind(notebookPrototype());
      };

    auto previous = f.setupOtherMenus;
    f.setupOtherMenus = [previous] {
      if (previous) previous();
      // File > Open Heat of Adsorption makes notebooks of this kind, which
      // treat a set without static-chemisorption samples as the base kind.
      CBaseApp* app = CBaseApp::Instance();
      if (CQdMenu* menu = app ? app->GetMenu() : nullptr)
        CHOAReportChemStat::SetupMenuProcessing(*menu, [](const CFileSpec& notebook) {
          auto* frame = dynamic_cast<CMainFrameBase*>(plat::GetMainWindow());
          if (!frame) return false;
          frame->OpenFiles({notebook});
          return true;
        });
    };
  }
  // The report list the samples' report options are made from.
  if (!f.registerChemStatReportList)
    f.registerChemStatReportList = [](CFileSubsystem& files, const CFileSpec& defaultFile) {
      return RegisterChemStatReportTypes(files, defaultFile);
    };
}

namespace NStatChemFamily {
ExportFunction GetExportFunction() {
  return NExportOptions::GetExportFn(CExportOptionsEditor::IDD_CHEMSTAT, CStr(IDS_EXPORT_TITLE_CHEMSTAT));
}
}  // namespace NStatChemFamily
