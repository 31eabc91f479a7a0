#include "app/MainFrameBase.h"

#include <optional>

#include <algorithm>

#include "app/Defaults.h"
#include "core/Log.h"
#include "documents/CoordSubset.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleNaming.h"
#include "documents/ui/UnitSelectionDialog.h"
#include "documents/ui/FileSelector.h"
#include "forms/DialogFont.h"
#include "forms/EventServer.h"
#include "forms/QdMenu.h"
#include "platform/FileSystem.h"
#include "platform/Locale.h"
#include "platform/ui/Application.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/ExtraControls.h"
#include "reports/output/ReportFrameRegistry.h"
#include "reports/output/ReportModelFrame.h"
#include "reports/python/PyManager.h"
#include "services/ProfileFile.h"
#include "services/InitStartupType.h"

namespace {
bool g_programClosing = false;
}  // namespace

bool CMainFrameBase::IsProgramClosing() { return g_programClosing; }
void CMainFrameBase::ResetProgramClosingForTests() { g_programClosing = false; }

CMainFrameBase* CMainFrameBase::Get() { return dynamic_cast<CMainFrameBase*>(plat::GetMainWindow()); }

CMainFrameBase::CMainFrameBase(uint16_t iconId, WizardFactory wizard) : iconId_(iconId), wizard_(std::move(wizard)) {
  OnPosted<SPendingTransferMessage>([](const SPendingTransferMessage& m) {
    if (m.message >= kMsgTransferFirst && m.message <= kMsgTransferLast && m.transfer)
      m.transfer->CompletePendingTransfer(m.message);
  });
  // The user's locale for every category: numbers and dates as the user reads them.
  plat::SetUserLocale();
  CPyManager::SetPythonHome(CFileSpec());
  SetContainerRegistry(this);
}

CMainFrameBase::~CMainFrameBase() {
  placement_.Detach(true);
  plat::SetSessionEndQuery(nullptr);
  if (GetContainerRegistry() == this) SetContainerRegistry(nullptr);
  ReleaseDialogFonts();
  SetStartupFrameHooks({});
}

bool CMainFrameBase::CreateFrame(const CFileSpec& programDir, const CStr& title) {
  if (!Create(title.View(), {})) return false;
  std::string dir = plat::NativePath(programDir.GetFullPath().View());
  if (!dir.empty() && dir.back() != '/') dir += '/';
  backgroundMissing_ = LoadBackgroundPicture(dir + "Bkgnd.png");
  centreMissing_ = LoadCentrePicture(dir + "VqxCenterIcon.emf");
  DragAcceptFiles(true);
  SetStartupFrameHooks({[this] {
                          plat::ChildFrame* c = GetActiveChild();
                          return c && c->IsMaximized();
                        },
                        [] {}, [this](unsigned id) { PostClose(id); }});
  plat::SetSessionEndQuery([this] { return QueryEndSession(); });
  return true;
}

void CMainFrameBase::RestoreWindowPosition(const CFileSpec& settingsFile) {
  placement_.Load(settingsFile, u"private", u"MainWinPos", 0);
  placement_.Attach(this, true);
  UpdateNow();
}

bool CMainFrameBase::PostTransfer(unsigned message, std::shared_ptr<IPendingTransfer> transfer) {
  if (message < kMsgTransferFirst || message > kMsgTransferLast || !transfer) return false;
  return Post(SPendingTransferMessage{message, std::move(transfer)});
}

void CMainFrameBase::OnMessage(unsigned message, int64_t, int64_t lParam) {
  if (message >= kMsgUnitFirst && message <= kMsgUnitLast) {
    RunStartupTypeCallback(static_cast<int>(message - kMsgUnitFirst));
    return;
  }
  if (message >= kMsgTransferFirst && message <= kMsgTransferLast && lParam != 0) {
    // A number is not an object: transfers arrive only as typed messages.
    LogWarning(CStr(u"A transfer message without its object was ignored."), 2);
  }
}

// Open containers.

void CMainFrameBase::AddModelessOwner(CContainer* c) {
  if (c && std::find(containers_.begin(), containers_.end(), c) == containers_.end()) containers_.push_back(c);
}

void CMainFrameBase::RemoveModelessOwner(CContainer* c) {
  auto it = std::find(containers_.begin(), containers_.end(), c);
  if (c && it != containers_.end()) containers_.erase(it);
}

CContainer* CMainFrameBase::GetActiveContainer(uint16_t typeId, bool ownLevel) {
  plat::ChildFrame* active = GetActiveChild();
  if (!active) return nullptr;
  CContainer* found = nullptr;
  for (CContainer* c : containers_) {
    if (c->FindContainerOfWindow(active)) {
      found = dynamic_cast<CContainer*>(active);
      break;
    }
  }
  if (!found) return nullptr;
  if (!ownLevel) found = found->GetRootContainer();
  if (!found) return nullptr;
  if (typeId == 0 || found->GetDocumentType() == typeId) return found;
  return nullptr;
}

CContainer* CMainFrameBase::FindContainerByFile(const CFileSpec& path) {
  for (CContainer* c : containers_) {
    if (!c->HasDocument()) continue;
    CFileSpec file = c->GetDocument() ? c->GetDocument()->GetFileSpec() : c->GetDocumentFile();
    if (file == path) return c;
  }
  return nullptr;
}

CContainer* CMainFrameBase::FindContainerByType(uint16_t typeId) {
  for (CContainer* c : containers_) {
    if (c->HasDocument() && c->GetDocumentType() == typeId) return c->GetRootContainer();
  }
  return nullptr;
}

int CMainFrameBase::CloseAllContainers(bool) {
  bool all = true;
  // Closing a container takes it off the list: walk a copy.
  std::vector<CContainer*> list = containers_;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    CContainer* c = *it;
    if (std::find(containers_.begin(), containers_.end(), c) == containers_.end()) continue;
    // Closed at once, so that a container that agreed has released its
    // document before the program goes on.
    if (!c->RequestClose(true)) {
      c->ActivateFrame();
      all = false;
    }
  }
  return all ? 1 : 0;
}

// Registries.

void CMainFrameBase::RegisterFileType(uint16_t family, uint16_t typeId, const CStr& wildcard, bool sample, bool stamp) {
  if (fileTypes_.empty()) RegisterDocumentCommands();
  fileTypes_[typeId] = SFileTypeEntry{uint8_t(sample ? 1 : 0), uint8_t(stamp ? 1 : 0), wildcard};
  // The set ignores case: the first registration of a wildcard stays.
  families_[family].insert(SFamilyTypeEntry{wildcard, typeId});
}

void CMainFrameBase::RegisterTypeWildcard(uint16_t typeId, const CStr& wildcard) {
  if (fileTypes_.empty()) RegisterDocumentCommands();
  fileTypes_[typeId] = SFileTypeEntry{0, 0, wildcard};
}

void CMainFrameBase::SetFileTypeFlags(uint16_t typeId, uint32_t flags) {
  if (commandFlags_.empty() && !reportRunRegistered_ && menu_) {
    reportRunRegistered_ = true;
    menu_->AddCommand(this, &CMainFrameBase::OnReportRun, ID_FILE_REPORT_RUN);
  }
  combinedCommandFlags |= flags;
  commandFlags_[typeId] = flags;
}

uint32_t CMainFrameBase::GetFileTypeFlags(uint16_t typeId) const {
  auto it = commandFlags_.find(typeId);
  return it == commandFlags_.end() ? 0 : it->second;
}

void CMainFrameBase::SetExportFunctions(const std::map<int, ExportFunction>& functions) {
  if (&functions != &exportFunctions_) exportFunctions_ = functions;
  if (!exportRegistered_ && menu_) {
    exportRegistered_ = true;
    menu_->AddCommand(this, &CMainFrameBase::OnExport, ID_FILE_EXPORT);
  }
}

void CMainFrameBase::AddStateCommandIds(std::initializer_list<int> ids) {
  for (int id : ids) {
    if (id < 1) break;
    stateCommandIds_.push_back(id);
  }
}

bool CMainFrameBase::IsSampleWildcard(const CFileSpec& path) const {
  for (const auto& [id, e] : fileTypes_) {
    if (e.sampleType && path.SameExtension(CFileSpec(e.wildcard))) return true;
  }
  return false;
}

std::pair<uint16_t, bool> CMainFrameBase::FindTypeByWildcard(const CFileSpec& path,
                                                             const CCoordSubset* document) const {
  for (const auto& [id, e] : fileTypes_) {
    if (!path.SameExtension(CFileSpec(e.wildcard))) continue;
    if (document && !document->MatchesType(id) && !document->FindChild(id)) continue;
    return {id, true};
  }
  return {0, false};
}

// Open new files.

void CMainFrameBase::RegisterOpenFile(const CFileSpec& path, const CFAttrGroup& attributes) {
  if (path.FileExists() || openNewFiles_.count(path.GetFullPath())) return;
  openNewFiles_.emplace(path.GetFullPath(), attributes);
}

CStr CMainFrameBase::GetOpenFileAttribute(const CFileSpec& path, uint16_t attribute) const {
  auto it = openNewFiles_.find(path.GetFullPath());
  return it == openNewFiles_.end() ? CStr() : it->second.GetValue(attribute);
}

void CMainFrameBase::UnregisterOpenFile(const CFileSpec& path) { openNewFiles_.erase(path.GetFullPath()); }

bool CMainFrameBase::IsOpenNewFile(const CFileSpec& path) const {
  return openNewFiles_.count(path.GetFullPath()) != 0;
}

plat::Size CMainFrameBase::GetChildBarSize() const { return {GetClientSize().cx, 23}; }

// Files written.

void CMainFrameBase::OnNotify(const CFileSpec& path) {
  if (writeGuard_ || !g_pFileSubsystem) return;
  // Families without a default sample of their own share the general one:
  // each sample saves once.
  std::set<CSampleBase*> saved;
  for (const auto& [family, types] : families_) {
    CSampleBase* sample = g_pFileSubsystem->GetDefaultSample(family);
    if (!sample || !(sample->GetFileSpec() == path) || !saved.insert(sample).second) continue;
    sample->GetNamingControl().RefreshSequenceText();
    // The default sample's own save must not come back here.
    writeGuard_ = 1;
    sample->SaveAs(CFileSpec());
    // A next number saved from the default sample's window is the next id
    // of every family that shares its range.
    g_pFileSubsystem->ShareSequence(sample);
    writeGuard_ = 0;
  }
}

// Closing.

void CMainFrameBase::PostClose(unsigned messageId, bool unattended) {
  closingMessage_ = static_cast<uint16_t>(messageId);
  closingRequest_ = 1;
  unattendedClose_ = unattended;
  PostCloseMessage();
}

bool CMainFrameBase::QueryEndSession() { return QueryCloseStartupUnits(0) != 0; }

void CMainFrameBase::OnDropFiles(const std::vector<std::string>& paths) {
  std::set<CStr> extensions;
  for (const auto& [id, e] : fileTypes_) extensions.insert(CFileSpec(e.wildcard).GetExtension());
  std::vector<CFileSpec> kept;
  for (const std::string& p : paths) {
    CFileSpec f(CStr(plat::StoredPath(p)));
    // The collation tells case apart: ".smp" is not ".SMP".
    if (extensions.count(f.GetExtension())) kept.push_back(f);
  }
  OpenFiles(kept);
}

namespace {

enum : unsigned { IDS_CLOSE_WAITS_FOR_OUTPUT = 10827 };

// Runs the close again once the report output under way has ended.
plat::Timer& CloseRetryTimer() {
  // Never destroyed: it may still be asked for while the program winds down.
  static plat::Timer* timer = new plat::Timer;
  return *timer;
}

}  // namespace

void CMainFrameBase::OnClose() {
  // A report window in the middle of an output (its print dialog answered,
  // the job or a file being written) is let finish first: an accepted print
  // job is never thrown away by a close that came right after it. The end of
  // the session does not wait for a dialog nobody may answer.
  static bool saidWaiting = false;
  if (!closingRequest_ && IsReportOutputBusy()) {
    if (!saidWaiting) {
      const CStr text(static_cast<unsigned>(IDS_CLOSE_WAITS_FOR_OUTPUT));
      SetStatusText(text.View());
      LogInfo(text, 2);
      saidWaiting = true;
    }
    CloseRetryTimer().Start(100, false, [this] { OnClose(); });
    return;
  }
  saidWaiting = false;
  // The close stores the windows' places, the unit choices and more, key by
  // key: the settings file is replaced once, when the close is over.
  NProfile::CWritesTogether settingsTogether;
  std::optional<CLogUnattendedScope> unattended;
  if (closingRequest_ && unattendedClose_) unattended.emplace();
  unattendedClose_ = false;
  placement_.Detach(true);
  if (closingRequest_ && closingMessage_) LogMessageBoxId(closingMessage_, nullptr, 2);
  bool agreed = CloseAllContainers(false) != 0;
  if (!agreed) {
    if (!closingRequest_) return;
    // Even a forced close never throws away what the user has not saved.
    for (CContainer* c : containers_) {
      if (c->Exists() && c->IsModified()) {
        LogWarning(CStr(u"The program stays open: a document with unsaved changes did not close."), 2);
        closingRequest_ = 0;
        return;
      }
    }
  }
  if (!QueryCloseStartupUnits(0) && !closingRequest_) return;
  g_programClosing = true;
  // Report windows hold no document and ask nothing, but they must go before
  // the frame: each deletes itself, and its report, from the event queue,
  // which the end of the program still empties.
  const std::vector<CReportModelFrame*> reports = GetReportFrames();
  for (CReportModelFrame* report : reports)
    if (report->Exists()) report->DestroyWindow();
  // The unit choices are kept; a unit dialog still open at the close was
  // never confirmed, so the choices it tried go back first.
  // Its window goes now, while the event queue that deletes it still runs.
  if (CUnitSelDlg* units = CBaseUnitsDialogHandler::Get().GetOpenDialog()) {
    units->CanCancel();
    if (units->Exists()) units->DestroyWindow();
  }
  if (g_pDefaults) g_pDefaults->SaveUnitSelections();
  if (menu_) menu_->GetServer().RemoveHandlers(kEventMenuCommand, this);
  StopStartupUnits();
  CloseLogUI();
  plat::SetSessionEndQuery(nullptr);
  plat::MainFrame::OnClose();
  plat::QuitMessageLoop(0);
}

int GetReportFrameResourceId(int code) { return static_cast<int>(ReportFrameResourceId(code)); }

std::unique_ptr<CFileSelector> MakeFileSelector(SFileSelectParams& params, const CFileSpec& initial,
                                                CFileSelectorInfo* directory) {
  return std::make_unique<CFileSelector>(params, initial.GetFullPath(), directory, 0u, CStr(), nullptr);
}
