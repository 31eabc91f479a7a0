#include "app/AppDocumentShell.h"

#include "app/AppFlags.h"
#include "core/Log.h"
#include "app/MainFrameBase.h"
#include "app/BaseApp.h"
#include "app/Defaults.h"
#include "documents/ui/FileSelectCombo.h"
#include "documents/ui/SampleLogCommentDlg.h"
#include "forms/FieldContainer.h"
#include "forms/QdMenu.h"
#include "platform/ui/Application.h"
#include "reports/framework/ReportExport.h"
#include "reports/framework/ReportStyles.h"
#include "reports/framework/TickTimer.h"
#include "reports/output/OutputReportModel.h"
#include "reports/python/PyManager.h"
#include "services/AccountInfo.h"
#include "services/IniSettings.h"
#include "services/ui/OptionsPassword.h"
#include "services/ui/CommBalanceEditor.h"

namespace {

// The menu's update-UI as the document layer sees it.
class CFrameMenuState : public CMenuState {
 public:
  explicit CFrameMenuState(CQdMenu& menu) : menu_(menu) {}
  void Check(int id, bool on) override { menu_.CheckItem(id, on); }
  void Enable(int id, bool on) override { menu_.EnableItem(id, on); }

 private:
  CQdMenu& menu_;
};

int g_waitDepth = 0;
std::unique_ptr<plat::WaitCursor> g_wait;

void SetReportLogo(const CFileSpec& f) { SetDefaultLogoFile(f.GetFullPath()); }
void SetReportStyleFile(const CFileSpec& f) { SetStyleFilePath(f.GetFullPath()); }

}  // namespace

CAppDocumentShell::CAppDocumentShell() {
  // Defaults made from now on tell the report styles themselves; the ones
  // already made are told here, as their hooks would have.
  SetReportFileHooks(SetReportLogo, SetReportStyleFile);
  if (g_pDefaults && g_pDefaults->IsValid()) {
    CFileSpec logo = g_pDefaults->GetProgramDir();
    logo.SetFileName(u"vqxlogo.emf");
    SetReportLogo(logo);
    CFileSpec style = g_pDefaults->GetDataDir();
    style.SetFileName(u"reportstyle.dta");
    SetReportStyleFile(style);
  }
  // Long exports let the windows breathe and show the wait cursor.
  SetReportExportHost({&plat::ProcessPendingEvents, [] { GetDocumentShell().BeginWaitCursor(); },
                       [] { GetDocumentShell().EndWaitCursor(); }});
  // The timer stays for the rest of the program run, as the tick timers expect.
  SetTickTimerHost([](std::function<void()> procedure) { (new plat::Timer)->Start(100, true, std::move(procedure)); });
  // The form layer's file-selection combo is the program's own.
  SetFileSelectComboFactory([](int id, CFileSelectorInfo* directory, CStr* bound, const CStr& pattern, bool keepCurrent,
                               const CStr& modelFilter) -> CQdComboBoxField* {
    return new CFileSelectComboField(id, directory, bound, pattern, keepCurrent, modelFilter, 0, false);
  });
}

bool CAppDocumentShell::GetAppFlag(int index) { return ::GetAppFlag(index); }
void CAppDocumentShell::SetAppFlag(int index) { ::SetAppFlag(index); }
void CAppDocumentShell::ClearAppFlag(int index) { ::ClearAppFlag(index); }
bool CAppDocumentShell::IsServiceMode() { return g_pDefaults && g_pDefaults->IsServiceMode(); }

CStr CAppDocumentShell::ReadProfileString(const CStr& section, const CStr& key, const CStr& def) {
  CIniSettings* s = g_pDefaults ? g_pDefaults->GetSettings() : nullptr;
  if (!s) return CDocumentShell::ReadProfileString(section, key, def);
  CStr out;
  s->ReadString(section, key, out, 4096, def);
  return out;
}

void CAppDocumentShell::WriteProfileString(const CStr& section, const CStr& key, const CStr& value) {
  CIniSettings* s = g_pDefaults ? g_pDefaults->GetSettings() : nullptr;
  if (!s) return CDocumentShell::WriteProfileString(section, key, value);
  s->WriteString(section, key, value);
}

void CAppDocumentShell::WriteProfileStrings(const CStr& section, const std::vector<std::pair<CStr, CStr>>& entries) {
  CIniSettings* s = g_pDefaults ? g_pDefaults->GetSettings() : nullptr;
  if (!s) return CDocumentShell::WriteProfileStrings(section, entries);
  s->WriteStrings(section, entries);
}

CFileSpec CAppDocumentShell::GetDataDir() { return g_pDefaults ? g_pDefaults->GetDataDir() : CFileSpec(); }

bool CAppDocumentShell::IsFileOpenInWindow(const CFileSpec& path) {
  CMainFrameBase* f = CMainFrameBase::Get();
  return f && f->IsFileOpen(path);
}

CCoordSubset* CAppDocumentShell::FindOpenDocument(const CFileSpec& path) {
  CMainFrameBase* f = CMainFrameBase::Get();
  CContainer* c = f ? f->FindContainerByFile(path) : nullptr;
  return c ? c->GetDocument() : nullptr;
}

CCoordSubset* CAppDocumentShell::GetActiveRootDocument() {
  CMainFrameBase* f = CMainFrameBase::Get();
  CContainer* c = f ? f->GetActiveContainer(0, false) : nullptr;
  CCoordSubset* doc = c ? c->GetDocument() : nullptr;
  return doc ? doc->GetRootRecord() : nullptr;
}

bool CAppDocumentShell::IsOpenDocumentModified(const CFileSpec& path) {
  CMainFrameBase* f = CMainFrameBase::Get();
  CContainer* c = f ? f->FindContainerByFile(path) : nullptr;
  return c && c->IsModified();
}

void CAppDocumentShell::MarkOpenDocumentModified(const CFileSpec& path) {
  CMainFrameBase* f = CMainFrameBase::Get();
  if (CContainer* c = f ? f->FindContainerByFile(path) : nullptr) {
    c->MarkModified();
    c->UpdateButtons(nullptr);
  }
}

uint16_t CAppDocumentShell::GetFileTypeFlags() {
  CMainFrameBase* f = CMainFrameBase::Get();
  return f ? static_cast<uint16_t>(f->combinedCommandFlags) : 0;
}

uint16_t CAppDocumentShell::GetFileTypeFlagsOf(uint16_t typeId) {
  CMainFrameBase* f = CMainFrameBase::Get();
  return f ? static_cast<uint16_t>(f->GetFileTypeFlags(typeId)) : 0;
}

void CAppDocumentShell::BindMenuCommand(int commandId, std::function<void(CMenuState*)> handler) {
  CBaseApp* app = CBaseApp::Instance();
  CQdMenu* menu = app ? app->GetMenu() : nullptr;
  if (!menu || !handler) return;
  if (commandId == 0) {
    menu->GetServer().AddHandler(SEventRegistration{0, 0,
                                                    [menu, handler](zEvent*) {
                                                      CFrameMenuState state(*menu);
                                                      handler(&state);
                                                      return 0;
                                                    },
                                                    kEventMenuOpened, this});
    return;
  }
  menu->AddCommand(
      [menu, handler](zEvent*) {
        CFrameMenuState state(*menu);
        handler(&state);
        return 1;
      },
      this, static_cast<uint32_t>(commandId));
}

void CAppDocumentShell::BeginWaitCursor() {
  if (g_waitDepth++ == 0) g_wait = std::make_unique<plat::WaitCursor>();
}

void CAppDocumentShell::EndWaitCursor() {
  if (g_waitDepth > 0 && --g_waitDepth == 0) g_wait.reset();
}

void CAppDocumentShell::RunBalanceEditor() {
  // Constructing the editor runs it.
  CCommBalanceEditor editor(plat::GetMainWindow(), g_pDefaults ? g_pDefaults->GetSettings() : nullptr);
}

bool CAppDocumentShell::RunCommentDialog(void* parentWindow, CStr& text) {
  auto* parent = static_cast<plat::Window*>(parentWindow);
  return RunSampleLogCommentDialog(parent ? parent : plat::GetMainWindow(), text);
}

bool CAppDocumentShell::RunOptionsPassword(int mode) {
  COptionsPassword dialog(CMainFrameBase::Get(), mode == 1 ? COptionsPassword::kCheck : COptionsPassword::kSet);
  dialog.RunModal();
  return dialog.IsAccepted();
}

bool CAppDocumentShell::IsAnalystAccount() { return ::IsAnalystAccount(); }

CStr CAppDocumentShell::GetCustomRepositoryDir() { return ::GetCustomRepositoryDir(); }
bool CAppDocumentShell::AnalystMayPreviewPreAnalysisFiles() { return ::CanAnalystPreviewPreAnalysisFiles(); }
int CAppDocumentShell::GetAccountType() { return CAccountInfo::Instance().GetAccountType(); }
CStr CAppDocumentShell::GetUserDisplayName() { return ::GetUserDisplayName(); }
bool CAppDocumentShell::IsPythonInitialized() { return ::IsPythonInitialized(); }

void CAppDocumentShell::SetRestrictedMenus(bool restricted) {
  if (CMainFrameBase* frame = CMainFrameBase::Get()) frame->SetOptionsRestricted(restricted);
}

void CAppDocumentShell::OutputReportModel(unsigned resourceId, std::shared_ptr<CReportModel> model, CReportDest& dest,
                                          const CFileSpec& outputPath) {
  ::OutputReportModel(resourceId, std::move(model), dest, outputPath);
}
