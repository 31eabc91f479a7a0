#include "forms/DirSelectEditField.h"

#include "core/FileSpec.h"
#include "forms/EditorBase.h"
#include "platform/ui/Application.h"

namespace {
FolderBrowser& Browser() {
  static FolderBrowser b;
  return b;
}

// Root and directory of a text taken as a folder, as CFileSpec writes them.
CStr FolderPart(const CStr& text) {
  CFileSpec spec;
  spec.SetFolder(text);
  return spec.GetFolder();
}
}  // namespace

void SetFolderBrowser(FolderBrowser browser) { Browser() = std::move(browser); }

bool BrowseForFolder(const CStr& startPath, plat::Window* parent, CStr& chosen) {
  return Browser() && Browser()(startPath, parent, chosen);
}

CQdDirSelectEditField::CQdDirSelectEditField(int controlId, CStr* folder) : CQdField(controlId), folder_(folder) {}

bool CQdDirSelectEditField::GetBackgroundBrush(plat::Color& color, bool& opaque) {
  if (HasError()) {
    color = 0x0000FF;
    opaque = false;
  } else {
    color = 0xFFFFFF;
    opaque = true;
  }
  return true;
}

bool CQdDirSelectEditField::OnCtlColor(plat::Color& color) {
  bool opaque = true;
  return GetBackgroundBrush(color, opaque);
}

bool CQdDirSelectEditField::SetContainer(CQdEditorBase* container) {
  if (Exists()) return true;
  if (!CQdField::SetContainer(container) || controlId_ == 0) return false;
  plat::Window* wnd = container_ ? container_->GetWnd() : nullptr;
  if (!wnd || !SubclassDlgItem(controlId_, *wnd)) return false;
  EnableBrowseButton(true);
  Load();
  return true;
}

void CQdDirSelectEditField::Enable(bool enable) {
  CQdField::Enable(enable);
  if (Exists()) {
    dirty_ = true;
    Validate();
  }
}

bool CQdDirSelectEditField::EnableNotify(bool enable) {
  bool was = CQdField::EnableNotify(enable);
  changedServer_.Enable(enable);
  selChangedServer_.Enable(enable);
  return was;
}

namespace {
// The folder as the user reads and types it (native), and as it is stored.
CStr ShownFolder(const CStr& stored) {
  if (stored.IsEmpty()) return stored;
  CFileSpec spec;
  spec.SetFolder(stored);
  return spec.GetDisplayPath();
}
CStr StoredFolder(const CStr& shown) {
  if (shown.IsEmpty() || shown.GetAt(0) != u'/') return shown;
  std::string native = shown.ToUtf8();
  if (native.back() != '/') native += '/';
  return CFileSpec::FromNative(native).GetFolder();
}
}  // namespace

void CQdDirSelectEditField::Load() {
  live_ = false;
  if (Exists()) {
    SetWindowText(ShownFolder(folder_ ? *folder_ : CStr()).View());
    Validate();
  }
  live_ = true;
}

int CQdDirSelectEditField::Validate() {
  if (!IsEnabled()) {
    SetError(true);
    return 0;
  }
  int code = 8;
  {
    CFileSpec spec;
    spec.SetFolder(StoredFolder(CStr(GetWindowText())));
    if (spec.RootExists() && spec.FolderExists()) code = 0;
  }
  if (code == 0) SetError(true);
  else SetError(false, code, true);
  InvalidateWindow(true);
  return code;
}

void CQdDirSelectEditField::SetFolderText(const CStr& text) {
  if (!folder_) return;
  if (*folder_ == FolderPart(text)) return;
  *folder_ = text;
  if (Exists()) {
    bool was = live_;
    live_ = false;
    SetWindowText(ShownFolder(text).View());
    live_ = was;
  }
  dirty_ = true;
  Validate();
}

void CQdDirSelectEditField::OnReflectedNotify(int code) {
  if (code != plat::EN_CHANGE || !live_) return;
  Validate();
  dirty_ = true;
  if (container_) {
    container_->SetModified(true);
    changedServer_.Fire(this, kEventEditChanged, static_cast<uint32_t>(controlId_), 0, nullptr);
  }
}

void CQdDirSelectEditField::OnFocusOut(plat::Window*) {
  if (IsBeingDestroyed()) return;  // the bound folder text may be gone already
  Validate();
  if (dirty_ && !HasError()) {
    live_ = false;
    if (Exists()) SetFolderText(StoredFolder(CStr(GetWindowText())));
    if (container_ && !HasError()) changedServer_.Fire(this, kEventChanged, static_cast<uint32_t>(controlId_), 0, nullptr);
    live_ = true;
  }
}

void CQdDirSelectEditField::OnBrowse() {
  if (!Browser()) return;
  CFileSpec start;
  start.SetFolder(folder_ ? *folder_ : CStr());
  start.SetFileName(u"*.*");
  CStr chosen;
  if (Browser()(start.GetFullPath(), plat::GetMainWindow(), chosen)) {
    SetFolderText(chosen);
    AfterUpdate();
  }
}

void CQdDirSelectEditField::AfterUpdate() {
  Validate();
  live_ = false;
  SetFolderText(StoredFolder(CStr(GetWindowText())));
  live_ = true;
  if (container_ && !HasError()) changedServer_.Fire(this, kEventChanged, static_cast<uint32_t>(controlId_), 0, nullptr);
}
