#include "app/AppFrame.h"

#include <algorithm>

#include "app/ApplicationTypeChoice.h"
#include "app/BaseApp.h"
#include "app/Defaults.h"
#include "app/DocumentWindow.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/CoordSubset.h"
#include "services/ui/LogWindowScreen.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "forms/QdMenu.h"
#include "platform/FileSystem.h"
#include "platform/ui/Application.h"
#include "platform/ui/DesktopOpen.h"

namespace {

bool g_closing = false;
FileChooser g_chooser;

bool SameExtension(const CStr& wildcard, const CFileSpec& path) {
  CFileSpec w(wildcard);
  return w.GetExtension().CollateNoCase(path.GetExtension()) == 0;
}

}  // namespace

bool SAppFamilyType::operator<(const SAppFamilyType& o) const { return wildcard.CollateNoCase(o.wildcard) < 0; }

void SetFileChooser(FileChooser chooser) { g_chooser = std::move(chooser); }
std::vector<CFileSpec> ChooseFiles(const SFileChoice& choice) {
  return g_chooser ? g_chooser(choice) : std::vector<CFileSpec>();
}

CAppFrame::CAppFrame(uint16_t iconId) : iconId_(iconId) { defaultOpenFile_ = CFileSpec(CStr(u"*.SMP")); }

CAppFrame::~CAppFrame() {
  containers_.clear();
  owned_.clear();
}

CAppFrame* CAppFrame::Get() { return dynamic_cast<CAppFrame*>(plat::GetMainWindow()); }

bool CAppFrame::IsClosing() { return g_closing; }

bool CAppFrame::LoadFrame(const CStr& title) {
  if (!Create(title.Std())) return false;
  LoadBackgroundPicture(plat::JoinPath(plat::ProgramDir(), "Bkgnd.png"));
  DragAcceptFiles(true);
  return true;
}

int CAppFrame::FinishCreate() {
  // The family choice of the document commands.
  SetTypeChoice([](const std::vector<uint16_t>& types, const CStr& title) {
    return CApplicationTypeChoice::Choose(types, title);
  });
  // Every record that opens its editor gets a document window in this frame.
  CCoordSubset::SetEditorFactory([this](CCoordSubset* record) -> plat::Window* {
    ReapContainers();
    auto window = std::make_unique<CDocumentWindow>(*this, record, true);
    if (!window->Open()) {
      window->ReleaseDocument();
      return nullptr;
    }
    owned_.push_back(std::move(window));
    return owned_.back().get();
  });
  extraEntries_.clear();
  if (CBaseApp* app = CBaseApp::Instance()) {
    CFileSpec menuText = app->GetHelpFile();
    menuText.SetFileName(u"menu.txt");
    ReadMenuText(menuText);
  }
  if (menu_) {
    menu_->AddCommand(this, &CAppFrame::OnSave, ID_FILE_SAVE);
    menu_->AddCommand(this, &CAppFrame::OnSaveAll, ID_FILE_SAVE_ALL);
    menu_->AddCommand(this, &CAppFrame::OnCloseDocument, ID_FILE_CLOSE);
    menu_->AddCommand(this, &CAppFrame::OnCloseAll, ID_FILE_CLOSE_ALL);
    menu_->AddCommand(this, &CAppFrame::OnManual, ID_HELP_MANUAL);
    menu_->AddCommand(this, &CAppFrame::OnVideos, ID_HELP_VIDEOS);
    menu_->AddCommand(this, &CAppFrame::OnWebPage, ID_HELP_WEB);
    menu_->AddCommand(this, &CAppFrame::OnShowLog, ID_VIEW_LOG);
    menu_->AddCommand(this, &CAppFrame::OnEditDefaultSample, ID_FILE_EDIT_DEFAULT);
    // The platform frame's own commands.
    menu_->AddCommand(this, &CAppFrame::OnAbout, ID_APP_ABOUT);
    menu_->AddCommand(this, &CAppFrame::OnHelp, ID_HELP_INDEX);
    menu_->AddCommand(this, &CAppFrame::OnExit, ID_APP_EXIT);
    menu_->AddCommand(this, &CAppFrame::OnWindowCommand, ID_WINDOW_FIRST, ID_WINDOW_MORE);
    menu_->AddCommand(this, &CAppFrame::OnWindowArrange, ID_WINDOW_NEXT, ID_WINDOW_TILE);
    // The enabling rules run each time the menu or a popup opens.
    menu_->GetServer().AddHandler(SEventRegistration{0, 0, [this](zEvent*) {
                                                       UpdateCommandState();
                                                       RebuildWindowMenu();
                                                       UpdateSaveCommands(g_pFileSubsystem &&
                                                                          g_pFileSubsystem->IsRestrictUser());
                                                       return 0;
                                                     },
                                                     kEventMenuOpened, this});
  }
  return 1;
}

void CAppFrame::RestoreWindowPosition() {
  ShowWindow(true);
  UpdateNow();
}

// Registries.

void CAppFrame::RegisterDocumentCommands() {
  if (!menu_) return;
  menu_->AddCommand(this, &CAppFrame::OnNewSample, ID_FILE_NEW_SAMPLE);
  menu_->AddCommand(this, &CAppFrame::OnOpen, ID_FILE_OPEN);
}

void CAppFrame::RegisterFileType(uint16_t familyType, uint16_t typeId, const CStr& wildcard, bool sampleType,
                                 bool stamp) {
  if (fileTypes_.empty()) RegisterDocumentCommands();
  fileTypes_[typeId] = SAppFileType{static_cast<uint8_t>(sampleType), static_cast<uint8_t>(stamp), wildcard};
  families_[familyType].insert(SAppFamilyType{wildcard, typeId});
}

void CAppFrame::RegisterTypeWildcard(uint16_t typeId, const CStr& wildcard) {
  if (fileTypes_.empty()) RegisterDocumentCommands();
  fileTypes_[typeId] = SAppFileType{0, 0, wildcard};
}

void CAppFrame::SetFileTypeFlags(uint16_t typeId, uint32_t flags) {
  combinedFlags_ |= flags;
  flags_[typeId] = flags;
}

uint32_t CAppFrame::GetFileTypeFlags(uint16_t typeId) const {
  auto it = flags_.find(typeId);
  return it == flags_.end() ? 0 : it->second;
}

void CAppFrame::AddStateCommandIds(std::initializer_list<int> ids) {
  for (int id : ids) {
    if (id < 1) break;
    stateCommands_.push_back(id);
  }
}

bool CAppFrame::IsSampleWildcard(const CFileSpec& path) const {
  for (const auto& [id, e] : fileTypes_)
    if (e.sampleType && SameExtension(e.wildcard, path)) return true;
  return false;
}

std::pair<uint16_t, bool> CAppFrame::FindTypeByWildcard(const CFileSpec& path, const CCoordSubset* document) const {
  for (const auto& [id, e] : fileTypes_) {
    if (!SameExtension(e.wildcard, path)) continue;
    if (document && !document->MatchesType(id) && !document->FindChild(id)) continue;
    return {id, true};
  }
  return {0, false};
}

// Open document windows.

void CAppFrame::AddModelessOwner(CDocumentWindow* c) {
  if (c && std::find(containers_.begin(), containers_.end(), c) == containers_.end()) containers_.push_back(c);
}

void CAppFrame::RemoveModelessOwner(CDocumentWindow* c) {
  auto it = std::find(containers_.begin(), containers_.end(), c);
  if (it != containers_.end()) containers_.erase(it);
}

CDocumentWindow* CAppFrame::GetActiveContainer(uint16_t typeId, bool ownLevel) const {
  plat::ChildFrame* active = GetActiveChild();
  for (CDocumentWindow* c : containers_) {
    if (!active || !c->IsSameWindow(active)) continue;
    CDocumentWindow* answer = ownLevel ? c : c->GetRootContainer();
    if (!answer) return nullptr;
    if (typeId == 0) return answer;
    return answer->GetDocument() && answer->GetDocument()->GetTypeId() == typeId ? answer : nullptr;
  }
  return nullptr;
}

CDocumentWindow* CAppFrame::FindContainerByFile(const CFileSpec& path) const {
  for (CDocumentWindow* c : containers_)
    if (c->GetDocument() && c->GetDocument()->GetFileSpec() == path) return c;
  return nullptr;
}

bool CAppFrame::CloseAllContainers() {
  bool all = true;
  std::vector<CDocumentWindow*> list = containers_;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (!(*it)->RequestCloseDocument(true)) {
      (*it)->ActivateFrame();
      all = false;
    }
  }
  return all;
}

void CAppFrame::ReapContainers() {
  owned_.erase(std::remove_if(owned_.begin(), owned_.end(), [](const auto& c) { return c->IsClosed(); }),
               owned_.end());
}

// Open new files.

void CAppFrame::RegisterOpenFile(const CFileSpec& path, const CFAttrGroup& attributes) {
  if (path.FileExists() || openNewFiles_.count(path.GetFullPath())) return;
  openNewFiles_.emplace(path.GetFullPath(), attributes);
}

CStr CAppFrame::GetOpenFileAttribute(const CFileSpec& path, uint16_t index) const {
  auto it = openNewFiles_.find(path.GetFullPath());
  return it == openNewFiles_.end() ? CStr() : it->second.GetValue(index);
}

void CAppFrame::UnregisterOpenFile(const CFileSpec& path) { openNewFiles_.erase(path.GetFullPath()); }

bool CAppFrame::IsOpenNewFile(const CFileSpec& path) const { return openNewFiles_.count(path.GetFullPath()) != 0; }

// Menu commands that the frame serves itself.

int CAppFrame::OpenShell(const CFileSpec& file, unsigned failMessage) {
  int result;
  {
    plat::WaitCursor wait;
    result = plat::OpenWithDesktop(file.NativePath());
  }
  if (result <= 32)
    LogMessageBox(CStr(FormatFromStringId(failMessage) % file.GetFullPath().ToWide() % result), nullptr, 2);
  return result;
}

int CAppFrame::OnHelp(zEvent*) {
  if (CBaseApp* app = CBaseApp::Instance()) OpenShell(app->GetHelpFile(), IDS_SHELL_FILE_FAILED);
  return 1;
}

int CAppFrame::OnManual(zEvent*) {
  if (CBaseApp* app = CBaseApp::Instance()) {
    CFileSpec f;
    f.SetFolder(app->GetHelpFile().GetFolder() + u"manual\\");
    f.SetFileName(u"index.htm");
    OpenShell(f, IDS_SHELL_FILE_FAILED);
  }
  return 1;
}

int CAppFrame::OnVideos(zEvent*) {
  if (CBaseApp* app = CBaseApp::Instance()) {
    CFileSpec f;
    f.SetFolder(app->GetHelpFile().GetFolder() + u"video\\");
    f.SetFileName(u"videos.html");
    OpenShell(f, IDS_SHELL_FILE_FAILED);
  }
  return 1;
}

int CAppFrame::OnWebPage(zEvent*) {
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

int CAppFrame::OnExtraEntry(zEvent* e) {
  const size_t index = e ? e->id - ID_EXTRA_FIRST : extraEntries_.size();
  if (index < extraEntries_.size()) OpenShell(extraEntries_[index], IDS_SHELL_FILE_FAILED);
  return 1;
}

int CAppFrame::OnShowLog(zEvent*) {
  ShowLogWindow(true);
  return 1;
}

int CAppFrame::OnExit(zEvent*) {
  PostCloseMessage();
  return 1;
}

int CAppFrame::OnSave(zEvent*) {
  CDocumentWindow* c = GetActiveContainer(0, false);
  if (!c) return 0;
  c->Save(1);
  return 1;
}

int CAppFrame::OnSaveAll(zEvent*) {
  std::vector<CDocumentWindow*> list = containers_;
  for (CDocumentWindow* c : list) c->Save(0);
  return 1;
}

int CAppFrame::OnCloseDocument(zEvent*) {
  CDocumentWindow* c = GetActiveContainer(0, false);
  if (!c) return 0;
  c->RequestCloseDocument(false);
  return 1;
}

int CAppFrame::OnCloseAll(zEvent*) {
  CloseAllContainers();
  return 1;
}

void CAppFrame::UpdateCommandState() {
  if (!menu_) return;
  const bool restricted = g_pFileSubsystem && g_pFileSubsystem->IsRestrictUser();
  for (int id : {1100, 1313, 1031, 1097, 1017}) menu_->EnableItem(id, !restricted);
  for (int id : stateCommands_) menu_->EnableItem(id, !restricted);
}

void CAppFrame::UpdateSaveCommands(bool restricted) {
  if (!menu_) return;
  if (!saveAsSubscribed_) {
    saveAsSubscribed_ = true;
    menu_->AddCommand(this, &CAppFrame::OnSaveAs, ID_FILE_SAVE_AS);
  }
  CDocumentWindow* active = GetActiveContainer(0, false);
  CCoordSubset* doc = active ? active->GetDocument() : nullptr;
  bool saveAs = false;
  for (const auto& [id, e] : fileTypes_) {
    if (doc && (doc->GetTypeId() == id || doc->FindChild(id)) && !restricted) {
      saveAs = true;
      break;
    }
  }
  if (!fileTypes_.empty()) menu_->EnableItem(ID_FILE_SAVE_AS, saveAs);
  menu_->EnableItem(ID_FILE_SAVE, active != nullptr);
  menu_->EnableItem(ID_FILE_CLOSE, active != nullptr);
  menu_->EnableItem(ID_FILE_SAVE_ALL, !containers_.empty());
  menu_->EnableItem(ID_FILE_CLOSE_ALL, !containers_.empty());
  menu_->EnableItem(22, g_pDefaults && g_pDefaults->IsServiceMode());
}

// The close sequence.

bool CAppFrame::CloseFrame() {
  if (closed_) return true;
  if (!CloseAllContainers()) return false;
  g_closing = true;
  if (g_pDefaults) g_pDefaults->SaveUnitSelections();
  CloseLogUI();
  closed_ = true;
  ShowWindow(false);
  CBaseApp::EndMainLoop(0);
  return true;
}

void CAppFrame::OnClose() { CloseFrame(); }

void CAppFrame::OnDropFiles(const std::vector<std::string>& paths) {
  std::set<CStr> extensions;
  for (const auto& [id, e] : fileTypes_) extensions.insert(CFileSpec(e.wildcard).GetExtension());
  std::vector<CFileSpec> files;
  for (const std::string& p : paths) {
    CFileSpec f = CFileSpec::FromNative(p);
    if (extensions.count(f.GetExtension())) files.push_back(f);
  }
  OpenFiles(files);
}
