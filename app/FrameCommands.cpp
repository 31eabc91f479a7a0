// The main frame's menu part: the commands it subscribes when it is
// finished (save, close, help pages, the event log), the document commands
// of the first registered file type, the enabling rules run whenever the
// menu or a popup opens, and the help and web pages opened with the
// desktop's default program.
#include <algorithm>

#include "app/ApplicationTypeChoice.h"
#include "app/BaseApp.h"
#include "app/LibraryManagerDlg.h"
#include "app/Defaults.h"
#include "app/MainFrameBase.h"
#include "app/RecordOverviewPage.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/CoordSubset.h"
#include "documents/FileSubsystem.h"
#include "documents/FileKinds.h"
#include "documents/FileSelectorInfo.h"
#include "documents/SampleBase.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/FileLibraries.h"
#include "documents/ui/FileSelector.h"
#include "documents/ui/FileSelectParams.h"
#include "forms/Field.h"
#include "forms/QdEditor.h"
#include "forms/QdMenu.h"
#include "platform/ui/Application.h"
#include "platform/ui/DesktopOpen.h"
#include "platform/ui/ExtraControls.h"
#include "reports/crosssample/FileListReport.h"
#include "gasads/ui/HOAConvert.h"
#include "gasads/ui/HOAReport.h"
#include "reports/crosssample/Notebook.h"
#include "reports/python/MultiType.h"
#include "reports/crosssample/ReportLogDlg.h"
#include "reports/framework/ReportDest.h"
#include "reports/output/ReportFrameRegistry.h"
#include "reports/output/ReportGraphWin.h"
#include "reports/output/ReportModelFrame.h"
#include "app/AppFlags.h"
#include "services/AccountInfo.h"
#include "services/LogUI.h"
#include "services/ui/LogWindowScreen.h"

namespace {

enum : unsigned {
  ID_FILE_IMPORT = 1017,
  ID_FILE_CLOSE_REPORTS = 1019,
  ID_REPORT_STYLE = 1031,
  ID_FILE_LIBRARIES = 1101,
  ID_FILE_NEW_FOLDER = 1294,
  ID_FILE_AUDIT_TRAIL = 1295,
  ID_FILE_METHOD_WIZARD = 1310,
  ID_FILE_LIST_FILES = 1011,
  ID_SERVICE_MODE_ITEM = 22,
  ID_SERVICE_MODE = 1097,
};

// The families' imports into the File menu: mass-spectrometer data, the
// networked pycnometers' results, static-chemisorption points and mercury
// intrusion data (each from a file and from the clipboard).
constexpr int kFamilyImportIds[] = {50000, 50001, 50040, 50041, 50042, 50043};
}  // namespace

int CMainFrameBase::FinishCreate() {
  // Dialog templates may name the grid and the other extra controls.
  plat::EnsureExtraControlClasses();
  // The family choice of the document commands.
  SetTypeChoice([](const std::vector<uint16_t>& types, const CStr& title) {
    return CApplicationTypeChoice::Choose(types, title);
  });
  // Every record that opens its editor gets a document container in this
  // frame; until the families bring their editors a record shows its overview.
  InstallDocumentContainerFactory(this);
  // A container's Report button reports on the file it shows, to the
  // user's report destination (marked preliminary while it has unsaved edits).
  CDocumentContainer::SetReportRunner([](CDocumentContainer& container) {
    // A notebook runs the report of the kind it holds, to its own destination.
    if (auto* notebook = dynamic_cast<CNotebook*>(container.GetRecord())) {
      notebook->RunReport();
      return;
    }
    // A unified method runs its script in print mode, one page per output.
    if (auto* method = dynamic_cast<NMultiType::CUDRType*>(container.GetRecord())) {
      method->GenerateReport();
      return;
    }
    if (CCoordSubset* record = container.GetRecord()) {
      // The report is made from the file: when the reports ticked on the
      // window are not those the file would report, the user is asked to
      // save first, so that what is ticked is reported. Declined, the file
      // is reported as it stands (and says so when it has nothing to
      // report); the window keeps its edits either way.
      CFileSpec path = record->GetFileSpec();
      auto* sample = dynamic_cast<CSampleBase*>(record);
      if (sample && container.IsModified() && sample->CountOutputReports() > 0) {
        std::unique_ptr<CCoordSubset> stored = OpenSampleFile(path, HRX_READER, false);
        auto* saved = dynamic_cast<CSampleBase*>(stored.get());
        if (saved && saved->IsValid() && !saved->ReportsSameAs(*sample)) {
          stored.reset();
          const bool yes =
              LogYesNo(FormatTextWith(CStr(2076u), CStr(container.GetWindowText()).ToWide()), &container, 2).IsYes();
          if (yes) {
            if (!container.Save(true)) return;
            // Saved under a new name (a file of another program is saved in
            // this program's format), the window that goes on holds the file
            // to report; one that still holds unsaved edits was not saved,
            // and reporting the old file would pass for the edits.
            auto* shown = dynamic_cast<CDocumentContainer*>(container.GetSuccessor());
            if (!shown) shown = &container;
            if (shown->IsModified() || !shown->GetRecord()) return;
            path = shown->GetRecord()->GetFileSpec();
          }
        }
      }
      // The Report button shows its report; the destination last chosen for
      // batch reports (kept in the settings) is not this button's.
      CPreviewDest dest;
      GenerateReportForFile(path, dest, false);
    }
  });
  InstallRecordOverviewPages();
  // Report graphs are shown in the interactive graph windows.
  InstallReportGraphWindows();
  extraEntries_.clear();
  if (CBaseApp* app = CBaseApp::Instance()) {
    CFileSpec menuText = app->GetHelpFile();
    menuText.SetFileName(u"menu.txt");
    ReadMenuText(menuText);
  }
  if (menu_) {
    menu_->AddCommand(this, &CMainFrameBase::OnSave, ID_FILE_SAVE);
    menu_->AddCommand(this, &CMainFrameBase::OnSaveAll, ID_FILE_SAVE_ALL);
    menu_->AddCommand(this, &CMainFrameBase::OnCloseDocument, ID_FILE_CLOSE);
    menu_->AddCommand(this, &CMainFrameBase::OnCloseAll, ID_FILE_CLOSE_ALL);
    menu_->AddCommand(
        [](zEvent*) {
          CloseAllReportFrames();
          return 1;
        },
        this, ID_FILE_CLOSE_REPORTS);
    // 1031 (report style) and 1097 (service mode) are the defaults' commands.
    menu_->AddCommand(this, &CMainFrameBase::OnManual, ID_HELP_MANUAL);
    menu_->AddCommand(this, &CMainFrameBase::OnVideos, ID_HELP_VIDEOS);
    menu_->AddCommand(this, &CMainFrameBase::OnWebPage, ID_HELP_WEB);
    menu_->AddCommand(this, &CMainFrameBase::OnShowLog, ID_VIEW_LOG);
    menu_->AddCommand(this, &CMainFrameBase::OnEditDefaultSample, ID_FILE_EDIT_DEFAULT);
    menu_->AddCommand(this, &CMainFrameBase::OnImport, ID_FILE_IMPORT);
    menu_->AddCommand(
        [](zEvent*) {
          CLibraryManagerDlg dlg;
          dlg.RunModal();
          return 1;
        },
        this, ID_FILE_LIBRARIES);
    // The platform frame's own commands.
    menu_->AddCommand(this, &CMainFrameBase::OnAbout, ID_APP_ABOUT);
    menu_->AddCommand(this, &CMainFrameBase::OnHelp, ID_HELP_INDEX);
    menu_->AddCommand(this, &CMainFrameBase::OnExit, ID_APP_EXIT);
    menu_->AddCommand(this, &CMainFrameBase::OnWindowCommand, ID_WINDOW_FIRST, ID_WINDOW_MORE);
    menu_->AddCommand(this, &CMainFrameBase::OnWindowArrange, ID_WINDOW_NEXT, ID_WINDOW_TILE);
    // The enabling rules run each time the menu or a popup opens, before
    // the subscribers of the opening (a family greying its own items).
    menu_->SetFrameRefresh([this] {
      UpdateCommandState();
      RebuildWindowMenu();
      UpdateSaveCommands(g_pFileSubsystem && g_pFileSubsystem->IsRestrictUser());
    });
  }
  SetIcon(plat::Icon::Load(iconId_), true);
  return 1;
}

void CMainFrameBase::RegisterDocumentCommands() {
  if (!menu_) return;
  menu_->AddCommand(this, &CMainFrameBase::OnNewSample, ID_FILE_NEW_SAMPLE);
  menu_->AddCommand(this, &CMainFrameBase::RunMethodWizard, ID_FILE_METHOD_WIZARD);
  menu_->AddCommand(this, &CMainFrameBase::OnOpen, ID_FILE_OPEN);
  menu_->AddCommand(
      [](zEvent*) {
        CreateDirectoryDlg dlg;
        dlg.RunModal();
        return 1;
      },
      this, ID_FILE_NEW_FOLDER);
  menu_->AddCommand(
      [this](zEvent*) {
        // The log's own database when the event log runs, else the one beside the settings file.
        CFileSpec current = CLogUI::Instance() ? CLogUI::Instance()->GetDatabaseFile()
                                               : GetEventLogFile(g_pDefaults ? g_pDefaults->GetIniFile() : CFileSpec());
        if (g_pDefaults && g_pDefaults->GetSettings())
          RunAuditTrailCommand(this, current, g_pDefaults->GetDataDir(), *g_pDefaults->GetSettings());
        return 1;
      },
      this, ID_FILE_AUDIT_TRAIL);
  menu_->AddCommand(
      [this](zEvent*) {
        SFileSelectParams params = GetFileSelectParams(7);
        params.SetShowColumn2(true);
        params.SetShowColumn3(true);
        // The selector keeps its sort and filters with the place of sample
        // files (their library when there is one), but starts in the
        // samples folder, as File > Open does, or at the active sample's
        // own file when one is open.
        CFileSelectorInfo* dir = g_pFileSubsystem ? &g_pFileSubsystem->GetFileTypeDirectoryInfo(FILETYPE_SAMPLE) : nullptr;
        CFileSpec initial;
        if (g_pFileSubsystem) initial.SetFolder(GetDirectoryInfoDisplay(g_pFileSubsystem->GetDirectoryInfo(DIRKIND_SAMPLE)));
        initial.SetFileName(u"*.SMP");
        if (CContainer* active = GetActiveContainer(0, false))
          if (CCoordSubset* doc = active->GetDocument())
            if (const CFileSpec own = doc->GetFileSpec();
                !own.GetFileName().IsEmpty() && own.GetExtension().CollateNoCase(initial.GetExtension()) == 0)
              initial = own;
        // The list itself is named LIST beside them.
        CFileSpec listFile = initial;
        listFile.SetFileName(u"LIST.LST");
        params.SetDestinationPattern(listFile.GetFullPath());
        std::unique_ptr<CFileSelector> selector = MakeFileSelector(params, initial, dir);
        for (const auto& [id, e] : fileTypes_) {
          const SFileKindRow& row = FindFileKindByPath(CFileSpec(e.wildcard));
          if (row.kind == 0 || row.fileType == FILETYPE_NONE) continue;
          selector->SetFileType(row.kind);
        }
        if (!GetActiveContainer(0, false)) selector->SelectAllOnOpen();
        RunListFilesCommand(*selector, [this](const CFileSpec& f) { return IsSampleWildcard(f); });
        return 1;
      },
      this, ID_FILE_LIST_FILES);
  menu_->AddCommand(
      [this](zEvent*) {
        // Without a notebook report there is nothing a notebook could hold.
        if (CNotebookKinds::Get().Kinds().empty()) {
          LogMessageBoxId(IDS_NOTEBOOK_NO_KINDS, this, 2);
          return 1;
        }
        SFileSelectParams params = GetFileSelectParams(1);
        params.SetTitleId(1391);
        params.SetFilter(CStr(kNotebookWildcard));
        params.SetMultiSelect(false);
        params.SetMustExist(false);
        CFileSelectorInfo* dir = g_pFileSubsystem ? &g_pFileSubsystem->GetDirectoryInfo(DIRKIND_COUNT) : nullptr;
        CFileSpec initial;
        if (dir) initial.SetFolder(GetDirectoryInfoDisplay(*dir));
        initial.SetFileName(kNotebookWildcard);
        std::unique_ptr<CFileSelector> selector = MakeFileSelector(params, initial, dir);
        selector->AddPattern(CStr(u"Zadoravo"));
        selector->AddPattern(CStr(u"Zadoravo Chemi"));
        std::vector<CFileSpec> files = selector->ChooseFiles();
        if (files.empty()) return 1;
        CFileSpec file = files.back();
        file.SetExtension(u".NBK");
        OpenFiles({file});
        return 1;
      },
      this, ID_CMD_OPEN_NOTEBOOK);
  // Opens a heat-of-adsorption notebook, or makes one of an older state file.
  menu_->AddCommand(
      [this](zEvent*) {
        OpenHOAFileAsNotebook(CHOAReport::kReportListId, [this](const CFileSpec& notebook) {
          OpenFiles({notebook});
          return true;
        });
        return 1;
      },
      this, ID_CMD_OPEN_HOA_FILE);
  if (!MayUseAdministratorCommands()) menu_->EnableItem(ID_FILE_METHOD_WIZARD, false);
}

int CMainFrameBase::RunMethodWizard(zEvent*) {
  if (wizard_) wizard_();
  return 1;
}

// Shell commands.

namespace {
// A file to open that is not there (help, manual, videos, menu entries):
// "%s was not found ... in the folder %s ...".
constexpr unsigned kIdsShellFileMissing = 3856;
}  // namespace

int CMainFrameBase::OpenShell(const CFileSpec& file, unsigned failMessage) {
  if (!file.FileExists()) {
    // Said as it is, with the place looked in, rather than as a failure of
    // the program that would have shown it.
    CFileSpec folder;
    folder.SetFolder(file.GetFolder());
    const int notFound = 2;  // the classic "file not found"
    LogMessageBox(CStr(FormatFromStringId(kIdsShellFileMissing) % file.GetFileName().ToWide() %
                       folder.GetDisplayPath().ToWide()),
                  nullptr, 2);
    return notFound;
  }
  int result;
  {
    plat::WaitCursor wait;
    result = plat::OpenWithDesktop(file.NativePath());
  }
  if (result <= 32)
    LogMessageBox(CStr(FormatFromStringId(failMessage) % file.GetDisplayPath().ToWide() % result), nullptr, 2);
  return result;
}

int CMainFrameBase::OnHelp(zEvent*) {
  if (CBaseApp* app = CBaseApp::Instance()) OpenShell(app->GetHelpFile(), IDS_SHELL_FILE_FAILED);
  return 1;
}

namespace {
// A page in a sub-folder of the help file's folder.
CFileSpec HelpPage(const char16_t* subFolder, const char16_t* name) {
  CFileSpec f;
  if (CBaseApp* app = CBaseApp::Instance()) f.SetFolder(app->GetHelpFile().GetFolder() + subFolder);
  f.SetFileName(name);
  return f;
}
}  // namespace

int CMainFrameBase::OnManual(zEvent*) {
  if (CBaseApp::Instance()) OpenShell(HelpPage(u"manual\\", u"index.htm"), IDS_SHELL_FILE_FAILED);
  return 1;
}

int CMainFrameBase::OnVideos(zEvent*) {
  if (CBaseApp::Instance()) OpenShell(HelpPage(u"video\\", u"videos.html"), IDS_SHELL_FILE_FAILED);
  return 1;
}

int CMainFrameBase::OnWebPage(zEvent*) {
  int result;
  {
    plat::WaitCursor wait;
    result = plat::OpenWithDesktop(CStr(kMakerWebAddress).ToUtf8());
  }
  if (result <= 32)
    LogMessageBox(CStr(FormatFromStringId(IDS_SHELL_WEB_FAILED) % CStr(kMakerWebAddress).ToWide() % result), nullptr,
                  2);
  return 1;
}

int CMainFrameBase::OnExtraEntry(zEvent* e) {
  const size_t index = e ? e->id - ID_EXTRA_FIRST : extraEntries_.size();
  if (index < extraEntries_.size()) OpenShell(extraEntries_[index], IDS_SHELL_FILE_FAILED);
  return 1;
}

int CMainFrameBase::OnShowLog(zEvent*) {
  ShowLogWindow(true);
  // Older subscriptions of the command run too.
  return 0;
}

int CMainFrameBase::OnExit(zEvent*) {
  PostCloseMessage();
  return 1;
}

// Document commands of the menu.

namespace {

// A command from the menu leaves the focus where it was: the field being
// edited takes what was typed, and tells its page (a mass field updates the
// sample's record through its change), before anything is saved.
void CommitFieldBeingEdited(CContainer& c) {
  if (CQdEditor* page = c.GetActivePage())
    if (CQdField* field = page->GetCurrentField()) field->CommitEdit();
}

}  // namespace

int CMainFrameBase::OnSave(zEvent*) {
  CContainer* c = GetActiveContainer(0, false);
  if (!c) return 0;
  CommitFieldBeingEdited(*c);
  c->Save(1);
  return 1;
}

int CMainFrameBase::OnSaveAll(zEvent*) {
  std::vector<CContainer*> list = containers_;
  for (CContainer* c : list) {
    if (std::find(containers_.begin(), containers_.end(), c) == containers_.end()) continue;
    CommitFieldBeingEdited(*c);
    c->Save(0);
  }
  return 1;
}

int CMainFrameBase::OnCloseDocument(zEvent*) {
  CContainer* c = GetActiveContainer(0, false);
  if (!c) {
    // A report window in front closes as a document window does.
    if (auto* report = dynamic_cast<CReportModelFrame*>(GetActiveChild())) {
      report->PostClose();
      return 1;
    }
    return 0;
  }
  c->RequestClose(false);
  return 1;
}

int CMainFrameBase::OnCloseAll(zEvent*) {
  CloseAllContainers(false);
  return 1;
}

// Enabling rules.

void CMainFrameBase::UpdateCommandState() {
  SetOptionsRestricted(g_pFileSubsystem && g_pFileSubsystem->IsRestrictUser());
  UpdateBatchCommandState();
}

void CMainFrameBase::SetOptionsRestricted(bool restricted) {
  if (!menu_) return;
  for (int id : {1100, 1313, 1031, 1097, 1017}) menu_->EnableItem(id, !restricted);
  // Locked options lock what changes the program's set-up and the samples'
  // data too: the default samples, the method wizard (administrators only
  // even when open) and every family's import.
  menu_->EnableItem(ID_FILE_EDIT_DEFAULT, !restricted);
  menu_->EnableItem(ID_FILE_METHOD_WIZARD, !restricted && MayUseAdministratorCommands());
  for (int id : kFamilyImportIds) menu_->EnableItem(id, !restricted);
  for (int id : stateCommandIds_) menu_->EnableItem(id, !restricted);
  menu_->EnableItem(ID_FILE_LIBRARIES, !restricted && HasExistingLibrary());
}

void CMainFrameBase::UpdateSaveCommands(bool restricted) {
  if (!menu_) return;
  if (!saveAsSubscribed_) {
    saveAsSubscribed_ = true;
    menu_->AddCommand(this, &CMainFrameBase::OnSaveAs, ID_FILE_SAVE_AS);
  }
  CContainer* active = GetActiveContainer(0, false);
  CCoordSubset* doc = active ? active->GetDocument() : nullptr;
  CContainer* own = GetActiveContainer(0, true);
  CCoordSubset* childDoc = own ? own->GetDocument() : nullptr;
  // Save As only for a document of a registered type (or holding one), or
  // for an active child window whose own document is one; every other
  // document leaves it greyed, not as the last menu left it.
  for (const auto& [id, e] : fileTypes_) {
    if (doc && (doc->GetTypeId() == id || doc->FindChild(id))) {
      menu_->EnableItem(ID_FILE_SAVE_AS, !restricted);
      if (!restricted) break;
      continue;
    }
    menu_->EnableItem(ID_FILE_SAVE_AS, false);
    if (childDoc && childDoc->GetTypeId() == id && !restricted) {
      menu_->EnableItem(ID_FILE_SAVE_AS, true);
      break;
    }
  }
  menu_->EnableItem(ID_FILE_SAVE, active != nullptr);
  menu_->EnableItem(ID_FILE_CLOSE, active != nullptr || dynamic_cast<CReportModelFrame*>(GetActiveChild()) != nullptr);
  menu_->EnableItem(ID_FILE_SAVE_ALL, !containers_.empty());
  menu_->EnableItem(ID_FILE_CLOSE_ALL, !containers_.empty());
  menu_->EnableItem(ID_SERVICE_MODE_ITEM, g_pDefaults && g_pDefaults->IsServiceMode());
  // In log-on mode a person who is not an administrator saves under a new
  // name nothing, and in place only samples (type 300).
  if (GetAppFlag(kAppFlagLogOnMode) && doc && !IsAdministratorAccount()) {
    menu_->EnableItem(ID_FILE_SAVE_AS, false);
    if (doc->GetTypeId() != 300) menu_->EnableItem(ID_FILE_SAVE, false);
  }
}
