#include "app/MainFrameBase.h"

#include <algorithm>

#include "app/Defaults.h"
#include "core/Log.h"
#include "forms/Container.h"
#include "forms/DialogFont.h"
#include "forms/QdMenu.h"
#include "platform/FileSystem.h"
#include "platform/ui/Application.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/ExtraControls.h"
#include "services/InitStartupType.h"

namespace {
bool g_programClosing = false;

CStr ExtensionOfWildcard(const CStr& wildcard) {
  int dot = wildcard.ReverseFind(u'.');
  return dot < 0 ? CStr() : wildcard.Mid(dot);
}
}  // namespace

bool CMainFrameBase::IsProgramClosing() { return g_programClosing; }
void CMainFrameBase::ResetProgramClosingForTests() { g_programClosing = false; }

CMainFrameBase::CMainFrameBase(uint16_t iconId, WizardFactory wizard) : iconId_(iconId), wizard_(std::move(wizard)) {
  OnPosted<SPendingTransferMessage>([](const SPendingTransferMessage& m) {
    if (m.message >= kMsgTransferFirst && m.message <= kMsgTransferLast && m.transfer)
      m.transfer->CompletePendingTransfer(m.message);
  });
}

CMainFrameBase::~CMainFrameBase() {
  placement_.Detach(true);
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
  return true;
}

int CMainFrameBase::FinishCreate(CQdMenu* menu) {
  // Dialog templates may name the grid and the other extra controls.
  plat::EnsureExtraControlClasses();
  menu_ = menu;
  if (menu_) menu_->AttachToFrame(this, [] { return IsProgramClosing(); });
  return 1;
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
    if (c->GetDocumentFile().GetFullPath().CollateNoCase(path.GetFullPath()) == 0) return c;
  }
  return nullptr;
}

CContainer* CMainFrameBase::FindContainerByType(uint16_t typeId) {
  for (CContainer* c : containers_) {
    if (c->HasDocument() && c->GetDocumentType() == typeId) return c->GetRootContainer();
  }
  return nullptr;
}

void CMainFrameBase::RegisterFileType(uint16_t family, uint16_t typeId, const CStr& wildcard, bool sample, bool stamp) {
  fileTypes_[typeId] = SFileTypeEntry{uint8_t(sample ? 1 : 0), uint8_t(stamp ? 1 : 0), wildcard};
  // The set ignores case: the first registration of a wildcard stays.
  families_[family].insert(SFamilyTypeEntry{wildcard, typeId});
}

void CMainFrameBase::RegisterTypeWildcard(uint16_t typeId, const CStr& wildcard) {
  fileTypes_[typeId] = SFileTypeEntry{0, 0, wildcard};
}

void CMainFrameBase::SetFileTypeFlags(uint16_t typeId, uint32_t flags) {
  combinedCommandFlags |= flags;
  commandFlags_[typeId] = flags;
}

uint32_t CMainFrameBase::GetFileTypeFlags(uint16_t typeId) const {
  auto it = commandFlags_.find(typeId);
  return it == commandFlags_.end() ? 0 : it->second;
}

void CMainFrameBase::AddStateCommandIds(std::initializer_list<int> ids) {
  for (int id : ids) {
    if (id < 1) break;
    stateCommandIds_.push_back(id);
  }
}

bool CMainFrameBase::IsSampleWildcard(const CFileSpec& path) const {
  for (const auto& [id, e] : fileTypes_) {
    if (e.sampleType && ExtensionOfWildcard(e.wildcard).CollateNoCase(path.GetExtension()) == 0) return true;
  }
  return false;
}

void CMainFrameBase::RegisterOpenFile(const CFileSpec& path, const CFAttrGroup& attributes) {
  if (path.FileExists() || openNewFiles_.count(path.GetFullPath())) return;
  openNewFiles_.emplace(path.GetFullPath(), attributes);
}

CStr CMainFrameBase::GetOpenFileAttribute(const CFileSpec& path, uint16_t attribute) const {
  auto it = openNewFiles_.find(path.GetFullPath());
  return it == openNewFiles_.end() ? CStr() : it->second.GetValue(attribute);
}

void CMainFrameBase::UnregisterOpenFile(const CFileSpec& path) { openNewFiles_.erase(path.GetFullPath()); }

plat::Size CMainFrameBase::GetChildBarSize() const { return {GetClientSize().cx, 23}; }

void CMainFrameBase::PostClose(unsigned messageId) {
  closingMessage_ = static_cast<uint16_t>(messageId);
  closingRequest_ = 1;
  PostCloseMessage();
}

void CMainFrameBase::OnDropFiles(const std::vector<std::string>& paths) {
  std::set<CStr> extensions;
  for (const auto& [id, e] : fileTypes_) extensions.insert(ExtensionOfWildcard(e.wildcard));
  std::vector<CFileSpec> kept;
  for (const std::string& p : paths) {
    CFileSpec f(CStr(plat::StoredPath(p)));
    // The collation tells case apart: ".smp" is not ".SMP".
    if (extensions.count(f.GetExtension())) kept.push_back(f);
  }
  OpenFiles(kept);
}

int CMainFrameBase::CloseAllContainers(bool) {
  bool all = true;
  for (auto it = containers_.rbegin(); it != containers_.rend(); ++it) {
    CContainer* c = *it;
    if (!c->RequestClose(false)) {
      c->ActivateFrame();
      all = false;
    }
  }
  return all ? 1 : 0;
}

void CMainFrameBase::OnClose() {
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
  if (g_pDefaults) g_pDefaults->SaveUnitSelections();
  StopStartupUnits();
  CloseLogUI();
  plat::MainFrame::OnClose();
}

int GetReportFrameResourceId(int code) {
  switch (code) {
    case 1: return 202;
    case 2: return 201;
    case 4: return 210;
    case 5: return 219;
    case 6: return 220;
    case 7: return 221;
    case 8: return 222;
    default: return 200;
  }
}
