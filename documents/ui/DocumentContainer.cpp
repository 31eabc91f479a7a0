#include "documents/ui/DocumentContainer.h"
#include "documents/UnreadableRecords.h"
#include "platform/ui/Icon.h"

#include <algorithm>
#include <cerrno>

#include "core/Log.h"
#include "documents/CoordSubset.h"
#include "documents/DocText.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleBase.h"
#include "documents/SampleInformation.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/TimeDate.h"
#include "forms/DialogFont.h"
#include "forms/QdEditor.h"
#include "forms/QdFormDialog.h"
#include "forms/StaticField.h"
#include "platform/ui/Application.h"
#include "platform/ui/DeferredCall.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/Styles.h"

namespace {

enum : unsigned {
  IDS_SAVE_CHANGES = 1710,
  IDS_FIELD_ERRORS_SAVE = 1711,
  IDS_FIELD_IN_ERROR_SAVE = 27200,
  IDS_FIELD_IN_ERROR_REPORT = 27201,
  IDS_FIELD_ERRORS_CLOSE = 1712,
  IDS_CHILD_OK = 1716,
  IDS_SAVE = 1717,
  IDS_SAVE_AS = 1718,
  IDS_CHILD_CANCEL = 1719,
  IDS_CLOSE = 1720,
  IDS_EDIT_VIEW = 1721,
  IDS_OVERVIEW = 1722,
  IDS_REPORT = 1734,
  IDS_HUB_FIELD_ERRORS = 2075,
  IDS_HUB_SAVE_FIRST = 2076,
  IDS_REPORT_NEEDS_FILE = 2077,
  IDS_APP_LABEL = 2161,
  IDS_FOREIGN_SAVE = 2391,
  IDS_UNTITLED = 2927,
  IDS_ADMIN_ONLY = 3662,
  IDS_NOT_RECORDED = 3663,
};

constexpr int kLogOnModeFlag = 7;
constexpr int kForeignTemplate = 1258;
constexpr int kForeignText = 1022;
// The instrument model's option that keeps a trail of edits in the sample log.
constexpr int kLogChangesOption = 8216;

CDocumentContainer::PageProvider& Pages() {
  static CDocumentContainer::PageProvider p;
  return p;
}
CDocumentContainer::SaveAsHandler& SaveAs() {
  static CDocumentContainer::SaveAsHandler h;
  return h;
}
std::function<void(CDocumentContainer&)>& Reports() {
  static std::function<void(CDocumentContainer&)> r;
  return r;
}
std::function<bool(CDocumentContainer&, const CStr&)>& ForeignQuestion() {
  static std::function<bool(CDocumentContainer&, const CStr&)> q;
  return q;
}

CStr NoAmpersand(CStr s) {
  s.RemoveAll(CStr(u"&"));
  return s;
}

// The form dialog asking whether a file of another application is saved in
// this program's format under a new name.
class CSaveAsMessageBox : public CQdFormDialog {
 public:
  CSaveAsMessageBox(plat::Window* parent, const CStr& title, const CStr& appName)
      : CQdFormDialog(parent, kForeignTemplate), title_(title), text_(FormatStringId(IDS_FOREIGN_SAVE, {appName})) {}
  bool InitFields() override {
    CQdFormDialog::InitFields();
    SetWindowText(title_.View());
    if (plat::Window* t = GetDlgItem(kForeignText)) t->SetWindowText(text_.View());
    return true;
  }

 private:
  CStr title_, text_;
};

}  // namespace

void CDocumentContainer::SetPageProvider(PageProvider p) { Pages() = std::move(p); }
const CDocumentContainer::PageProvider& CDocumentContainer::GetPageProvider() { return Pages(); }
void CDocumentContainer::SetSaveAsHandler(SaveAsHandler h) { SaveAs() = std::move(h); }
void CDocumentContainer::SetReportRunner(std::function<void(CDocumentContainer&)> r) { Reports() = std::move(r); }
void CDocumentContainer::SetForeignFileQuestion(std::function<bool(CDocumentContainer&, const CStr&)> q) {
  ForeignQuestion() = std::move(q);
}

CDocumentContainer::CDocumentContainer(CCoordSubset* record, bool ownsRecord) : record_(record), ownsRecord_(ownsRecord) {
  if (g_pFileSubsystem && g_pFileSubsystem->IsRestrictUser()) mode_ = 1;
  if (record_) SetDocument(record_, record_->GetTypeId(), record_->GetFileSpec());
}

CDocumentContainer::~CDocumentContainer() {
  NotifyObservers(kEventClosing);
  if (CHrxHub* hub = CHrxHub::Get()) hub->UnregisterAll(this);
  if (Exists()) DestroyWindow();
  if (record_) record_->SetShownInContainer(false);
  if (ownsRecord_) delete record_;
  record_ = nullptr;
}

bool CDocumentContainer::Create(const plat::Rect& rect, plat::MainFrame* main) {
  main_ = main;
  return CreateFrame(rect, main);
}

int CDocumentContainer::AddChild(CQdEditor* owner, CCoordSubset* record) {
  auto* child = new CDocumentContainer(record, false);
  child->mode_ = kModeChild;
  child->openKind_ = record ? 1 : 2;
  // Known before the window opens: the child holds its parent's file (or
  // marks the parent changed) as it opens.
  child->SetParentContainer(this);
  const plat::Rect parent = GetFrameRect();
  if (!child->Create({parent.left + kChildOffsetX, parent.top + kChildOffsetY, parent.left + kChildOffsetX + 480,
                      parent.top + kChildOffsetY + 360},
                     main_)) {
    delete child;
    return -1;
  }
  child->SetDeleteOnDestroy(true);
  // A child is a dialog of its page, at its own size: shown in front of a
  // maximised window it would be maximised with it, its buttons below the
  // fold, and the window behind it restored.
  child->SetKeepsOwnSize(true);
  const int index = AttachChild(owner, child);
  child->ShowFrame(true);
  // A child opens at the default offset from its parent, whatever size it took.
  const plat::Rect r = child->GetFrameRect();
  child->MoveFrame({parent.left + kChildOffsetX, parent.top + kChildOffsetY, parent.left + kChildOffsetX + r.Width(),
                    parent.top + kChildOffsetY + r.Height()});
  return index;
}

namespace {
// A notebook (record type 252) reports on the samples it names, a unified
// method (251) on what its script chooses: both make their own report.
constexpr EFMDataID kNotebookType = 252;
constexpr EFMDataID kUnifiedMethodType = 251;
bool IsNotebook(const CCoordSubset* record) {
  return record && (record->GetTypeId() == kNotebookType || record->GetTypeId() == kUnifiedMethodType);
}
}  // namespace

bool CDocumentContainer::CreateContents() {
  if (!CContainer::CreateContents()) return false;
  // The window holds its record's file (a child showing a part of its
  // parent's record, the parent's file): another holder that asks the
  // file's holders (the degas unit attaching to the sample) asks this
  // window too, which saves its changes first or refuses.
  const CFileSpec held = HeldFile();
  if (record_ || !held.IsEmpty())
    if (CHrxHub* hub = CHrxHub::Get()) key_ = hub->HubRegister(this, 0, held, HRX_HOLDER);
  if (record_) record_->SetShownInContainer(true);
  if (mode_ == kModeChild) {
    // A child shows what its owning page puts into it, with a Close button.
    CreateBars();
    SetIcon(plat::Icon::Load(FrameIconId()), false);
    // A record of its own not yet on disk is a change its parent saves.
    if (openKind_ == 1 && record_ && !record_->GetFileSpec().IsEmpty() && !record_->GetFileSpec().FileExists())
      if (CContainer* parent = GetParentContainer()) {
        parent->MarkModified();
        parent->UpdateButtons(nullptr);
      }
    NotifyObservers(kEventCreated);
    return true;
  }
  CreateBars();
  // The family's icon, from the application that wrote the file.
  SetIcon(plat::Icon::Load(FrameIconId()), false);
  if (IContainerRegistry* list = GetContainerRegistry()) list->AddModelessOwner(this);
  if (HasReports() && record_ && record_->CountSelectedReports() > 0 && !(g_pFileSubsystem && g_pFileSubsystem->AlwaysOpenEditView()))
    view_ = mode_ == 1 ? 1 : 2;
  else if (mode_ == 1)
    view_ = 0;
  if ((GetDocAppFlag(kLogOnModeFlag) && GetDocumentShell().IsAnalystAccount()) || view_ == -1)
    view_ = g_pFileSubsystem && g_pFileSubsystem->GetUserType() == 1 && mode_ != 1 ? 1 : 0;
  // Changes are recorded in a sample's log; a notebook has none.
  if (ShowView(true) && HasReports() && !IsNotebook(record_) && record_->GetSubsetOptions().IsOn(kLogChangesOption))
    snapshot_ = std::make_unique<CRecordDescription>(CRecordDescription::KeptOf(*record_));
  SetTitle(CStr());
  if (record_ && !record_->GetFileSpec().IsEmpty() && !record_->GetFileSpec().FileExists()) ownModified_ = true;
  UpdateSaveButton();
  NotifyObservers(kEventCreated);
  return true;
}

void CDocumentContainer::OnDestroying() {
  if (CHrxHub* hub = CHrxHub::Get()) hub->UnregisterAll(this);
  if (record_) record_->SetShownInContainer(false);
  CContainer::OnDestroying();
  if (deleteOnDestroy_) {
    deleteOnDestroy_ = false;
    plat::CallLater([this] { delete this; });
  }
}

bool CDocumentContainer::HasReports() {
  if (mode_ != kModeChild && IsNotebook(record_)) return true;
  auto* sample = dynamic_cast<CSampleBase*>(record_);
  return sample && !sample->IsDefaultSample() && sample->IsFamilyEnabled();
}

void CDocumentContainer::CreateBars() {
  // The bar is twice a line of the dialog font high; its buttons hold the
  // text with 4 pixels above and below.
  const plat::TextMetrics& metrics = GetDialogTextMetrics();
  const int h = std::max(1, metrics.height + metrics.externalLeading);
  barHeight_ = 2 * h;
  // Every layout of the pages (a tab chosen, a view shown) leaves the bar free.
  SetBottomBarHeight(barHeight_);
  auto width = [this](const CStr& caption) {
    int letters = std::max(8, caption.GetLength());
    return letters * std::max(1, MeasureText(u"H")) + 8;
  };
  CStr saveText(newFile_ ? IDS_SAVE_AS : IDS_SAVE), closeText(IDS_CLOSE);
  if (mode_ == kModeChild) {
    // A child hands its changes to its parent (OK) or asks about them (Cancel).
    const CStr okText(IDS_CHILD_OK), cancelText(IDS_CHILD_CANCEL);
    save_.Create(*this, ID_CONTAINER_SAVE, okText.View(), {0, 0, width(okText), h + 8},
                 plat::WS_VISIBLE | plat::WS_TABSTOP);
    close_.Create(*this, ID_CONTAINER_CLOSE, cancelText.View(), {0, 0, width(cancelText), h + 8},
                  plat::WS_VISIBLE | plat::WS_TABSTOP);
    LayoutBar();
    return;
  }
  save_.Create(*this, ID_CONTAINER_SAVE, saveText.View(), {0, 0, width(saveText), h + 8}, plat::WS_VISIBLE | plat::WS_TABSTOP);
  save_.SetToolTip(CStr(ID_CONTAINER_SAVE).View());
  save_.EnableWindow(false);
  close_.Create(*this, ID_CONTAINER_CLOSE, closeText.View(), {0, 0, width(closeText), h + 8},
                plat::WS_VISIBLE | plat::WS_TABSTOP);
  bool sample = dynamic_cast<CSampleBase*>(record_) != nullptr;
  // A notebook chooses between its overview and its report's editor.
  if ((sample || IsNotebook(record_)) && !(GetDocAppFlag(kLogOnModeFlag) && GetDocumentShell().IsAnalystAccount())) {
    int w = 0;
    for (const auto& e : GetViewEntries()) w = std::max(w, MeasureText(e.first.View()));
    w = std::min(w + 30, 22 * std::max(1, MeasureText(u"W")));
    chooser_.Create(*this, IDC_CONTAINER_VIEW, {0, 0, std::max(w, 80), 200},
                    plat::CBS_DROPDOWNLIST | plat::WS_VISIBLE | plat::WS_TABSTOP | plat::WS_VSCROLL);
  }
  if ((sample && !record_->IsDefaultSample()) || IsNotebook(record_)) CreateReportButton();
  LayoutBar();
}

void CDocumentContainer::CreateReportButton() {
  if (report_.Exists()) return;
  CStr text(IDS_REPORT);
  int w = std::max(8, text.GetLength()) * std::max(1, MeasureText(u"H")) + 8;
  const plat::TextMetrics& metrics = GetDialogTextMetrics();
  const int h = std::max(1, metrics.height + metrics.externalLeading) + 8;
  report_.Create(*this, ID_CONTAINER_REPORT, text.View(), {0, 0, w, h}, plat::WS_VISIBLE | plat::WS_TABSTOP);
  report_.SetToolTip(CStr(ID_CONTAINER_REPORT).View());
  report_.EnableWindow(MayReport());
}

bool CDocumentContainer::MayReport() {
  // Reports of an analysed sample; a file not analysed yet only for an
  // analyst whose role allows the preview.
  return HasReports() || (record_ && record_->GetFileSpec().FileExists() &&
                          GetDocumentShell().AnalystMayPreviewPreAnalysisFiles());
}

unsigned CDocumentContainer::FrameIconId() const {
  if (!record_ || record_->GetTypeId() == 1050 || record_->GetTypeId() == 1620) return ReportFrameResourceId(0);
  CSubsetFile* f = record_->GetSubsetFile();
  if (!f || !g_pFileSubsystem) return ReportFrameResourceId(0);
  CStr name = f->GetAttribute(FATTR_APP_NAME);
  if (name.IsEmpty()) name = f->GetAttribute(FATTR_SECOND_NAME);
  return ReportFrameResourceId(g_pFileSubsystem->GetKindCategory(name));
}

void CDocumentContainer::LayoutBar() {
  plat::Rect c = GetClientRect();
  int top = c.bottom - plat::StatusBar::kHeight - barHeight_;
  int x = 4;
  const int buttonHeight = save_.Exists() ? save_.GetWindowRect().Height() : 22;
  for (plat::Window* w : {static_cast<plat::Window*>(&save_), static_cast<plat::Window*>(&close_),
                          static_cast<plat::Window*>(&report_), static_cast<plat::Window*>(&chooser_)}) {
    if (!w->Exists()) continue;
    plat::Rect r = w->GetWindowRect();
    int height = w == &chooser_ ? std::max(22, buttonHeight) : r.Height();
    const int y = top + std::max(0, (barHeight_ - height) / 2);
    w->MoveWindow({x, y, x + r.Width(), y + height});
    x += r.Width() + 6;
  }
}

void CDocumentContainer::OnPageActivated(CQdEditor* page) {
  if (mode_ != kModeChild || !save_.Exists()) return;
  // A form with its own OK and Cancel (a dialog's form shown in a child
  // window) closes the window with them: a second row of the same two
  // buttons under it would only repeat them, so the window's row gives way
  // and the page takes its room.
  const bool own = page && page->HasOwnOkCancel();
  save_.ShowWindow(!own);
  close_.ShowWindow(!own);
  SetBottomBarHeight(own ? 0 : barHeight_);
}

void CDocumentContainer::OnSizeHook(int type, int cx, int cy) {
  // The page leaves room for the bar above the status bar (the base's layout).
  CContainer::OnSizeHook(type, cx, cy);
  LayoutBar();
}

std::vector<std::pair<CStr, int>> CDocumentContainer::GetViewEntries() {
  std::vector<std::pair<CStr, int>> out;
  out.emplace_back(NoAmpersand(CStr(IDS_OVERVIEW)), 0);
  if (mode_ != 1) out.emplace_back(NoAmpersand(CStr(IDS_EDIT_VIEW)), 1);
  if (HasReports() && record_) {
    // A sample's extra views are its interactive report editors.
    auto* sample = dynamic_cast<CSampleBase*>(record_);
    int n = sample ? sample->GetInteractiveEditorCount() : record_->CountSelectedReports();
    int first = mode_ == 1 ? 1 : 2;
    for (int i = 0; i < n; ++i)
      out.emplace_back(sample ? sample->GetInteractiveEditorName(i) : record_->GetName(i), first + i);
  }
  return out;
}

void CDocumentContainer::RefreshChooser() {
  if (!chooser_.Exists()) return;
  chooser_.ResetContent();
  for (const auto& [text, view] : GetViewEntries()) {
    int i = chooser_.AddString(text.View());
    chooser_.SetItemData(i, view);
    if (view == view_) chooser_.SetCurSel(i);
  }
}

bool CDocumentContainer::SelectView(int view) {
  view_ = view;
  RefreshChooser();
  return ShowView(true);
}

bool CDocumentContainer::ShowView(bool relayout) {
  if (chooser_.Exists() && chooser_.GetCurSel() >= 0) view_ = static_cast<int>(chooser_.GetItemData(chooser_.GetCurSel()));
  if (!record_) return false;
  GetDocumentShell().BeginWaitCursor();
  bool modified = IsModified();
  // The pages and the child windows they opened go; what the children
  // changed is in the record and stays marked with the container.
  while (GetChildCount() > 0) DestroyChild(GetChildCount() - 1);
  for (CQdEditor* p : std::vector<CQdEditor*>(GetPages())) delete p;
  bool ok = true;
  if (Pages()) {
    if (view_ == 0) ok = Pages()(*this, *record_, 23, 0);
    else if (view_ == 1 && mode_ != 1) ok = Pages()(*this, *record_, 21, 0);
    else ok = Pages()(*this, *record_, 26, view_ - (mode_ == 1 ? 1 : 2));
  }
  if (ok) {
    RefreshChooser();
    if (!GetPages().empty()) ActivatePage(0, false);
    if (relayout) FitWindow();
    // Laid out as after a resize, so that the page leaves room for the bar.
    if (relayout) OnSizeHook(0, 0, 0);
    SetModified(modified);
    previousView_ = view_;
    SetTitle(CStr());
  }
  GetDocumentShell().EndWaitCursor();
  return ok;
}

void CDocumentContainer::FitWindow() {
  // A maximised or minimised window keeps the state the user gave it: a
  // new view is laid out in it as it is.
  if (!Exists() || IsMaximized() || IsMinimized()) return;
  const plat::Rect r = GetFrameRect();
  plat::Size want = GetPreferredSize();
  if (want.cx <= 0 || want.cy <= 0) {
    // An extra view (a report) takes 80 % of the area in each direction; a
    // single page that asks for less keeps its own size in that direction.
    const bool extraView = view_ >= 2 || (mode_ == kModeRestricted && view_ >= 1);
    if (!extraView || !main_) return;
    const plat::Size area = main_->GetChildAreaSize();
    want = {area.cx * 8 / 10, area.cy * 8 / 10};
    if (GetPages().size() == 1) {
      const plat::Rect page = GetPages().front()->GetWindowRect();
      if (page.Width() > 0 && page.Width() < area.cx) want.cx = page.Width();
      if (page.Height() > 0 && page.Height() < area.cy) want.cy = page.Height();
    }
  }
  if (want.cx > 0 && want.cy > 0) {
    MoveFrame({r.left, r.top, r.left + want.cx, r.top + want.cy});
    Layout();
  }
}

CStr CDocumentContainer::GetPathTitle() {
  if (!record_) return CStr();
  CFileSpec path = record_->GetFileSpec();
  CStr suffix;
  CFileManager* fm = CFileManager::Get();
  if (fm && fm->IsProductFileType(record_->GetTypeId())) {
    // The program that wrote the file (its application name, or the second
    // name when that is empty), for every file of the program's families.
    CStr name = record_->GetDisplayName();
    if (name.IsEmpty() && !record_->GetSubsetFile()) {
      name = fm->GetCachedAttribute(path, FATTR_APP_NAME);
      if (name.IsEmpty()) name = fm->GetCachedAttribute(path, FATTR_SECOND_NAME);
    }
    suffix = u" " + CStr(IDS_APP_LABEL) + u" " + name;
  }
  CStr title = path.GetDisplayPath() + suffix;
  // A title too wide for the window shortens the path, never the name of the
  // program that wrote the file: that stays whatever the folder's length.
  int width = GetClientRect().Width();
  if (width > 0 && MeasureText(title.View()) + 60 >= width) {
    int n = path.GetDisplayPath().GetLength() + 2;
    CStr shortPath = path.GetCompactPath(n);
    while (n > 0 && MeasureText((shortPath + suffix).View()) + 60 >= width) {
      if (shortPath.GetLength() <= path.GetFileName().GetLength() + 6) {
        shortPath = path.GetFileName();
        break;
      }
      shortPath = path.GetCompactPath(--n);
    }
    title = shortPath + suffix;
  }
  return title;
}

void CDocumentContainer::SetTitle(const CStr& text) {
  CStr title = text;
  // A new file keeps its "Untitled" title, a child the title of its page.
  if (title.IsEmpty() && (newFile_ || mode_ == kModeChild)) return;
  if (title.IsEmpty()) title = GetPathTitle();
  SetWindowText(title.View());
}

void CDocumentContainer::SetNewFile(bool on) {
  newFile_ = on;
  if (on) {
    int n = g_pFileSubsystem ? ++g_pFileSubsystem->UntitledCounter() : 1;
    SetWindowText(FormatStringId(IDS_UNTITLED, {int64_t(n)}).View());
  }
  if (save_.Exists()) save_.SetWindowText(CStr(on ? IDS_SAVE_AS : IDS_SAVE).View());
}

bool CDocumentContainer::IsModified() const { return ownModified_ || CContainer::IsModified(); }

void CDocumentContainer::SetModified(bool modified) {
  ownModified_ = modified;
  CContainer::SetModified(modified);
  UpdateSaveButton();
  RefreshTitle();
}

void CDocumentContainer::UpdateButtons(CQdEditor* page) {
  CContainer::UpdateButtons(page);
  UpdateSaveButton();
  RefreshTitle();
}

void CDocumentContainer::RefreshTitle() {
  // An edit (the sample's id among them) shows in the title; a new file
  // keeps its "Untitled" title and a child its page's.
  if (!record_ || newFile_ || mode_ == kModeChild || !Exists()) return;
  const CStr title = GetPathTitle();
  if (title.Std() != GetWindowText()) SetWindowText(title.View());
}

void CDocumentContainer::UpdateSaveButton() {
  if (!save_.Exists()) return;
  // A child's OK closes it with or without changes; only errors keep it.
  const bool valid = !HasFieldErrors();
  save_.EnableWindow((mode_ == kModeChild || IsModified()) && valid);
  if (chooser_.Exists()) chooser_.EnableWindow(valid);
}

bool CDocumentContainer::IsForeignFile(CStr& appName) const {
  if (!record_) return false;
  CFileSpec path = record_->GetFileSpec();
  if (!path.FileExists() || record_->IsDefaultSample()) return false;
  CSubsetFile* f = record_->GetSubsetFile();
  appName = f ? f->GetAttribute(FATTR_APP_NAME) : CStr();
  if (appName.IsEmpty()) return false;
  CFileManager* fm = CFileManager::Get();
  return fm && !fm->IsOwnFileName(record_->GetTypeId(), appName);
}

bool CDocumentContainer::HasForeignAppName() const {
  CStr name;
  return IsForeignFile(name);
}

void CDocumentContainer::OnSaved() {
  HoldSavedFile();
  SetTitle(CStr());
  UpdateSaveButton();
}

bool CDocumentContainer::SaveAndCheck(bool close) {
  // A document opened only to read is never written; a new one has no file
  // yet, and naming it is the user's Save, not a side effect of an editor.
  if (!record_ || record_->GetHubState() == HRX_READER) return false;
  if (newFile_ || mode_ == kModeChild) return true;
  plat::WaitCursor wait;
  const bool saved = Save(0);
  if (saved && close) RequestClose(false);
  return true;
}

bool CDocumentContainer::Save(int flag) {
  const bool fromButton = flag != 0;
  if (mode_ == kModeChild) return SaveChild();
  if (!IsModified() && !newFile_) return true;
  if (HasFieldErrors()) {
    ActivateFrame();
    RefuseForFieldInError(IDS_FIELD_IN_ERROR_SAVE);
    return false;
  }
  if (!record_) return false;
  CStr foreignName;
  if (IsForeignFile(foreignName)) {
    bool again = ForeignQuestion() ? ForeignQuestion()(*this, foreignName)
                                   : CSaveAsMessageBox(this, CStr(GetWindowText()), foreignName).RunModal();
    if (!again) return false;
    // From the Save button the window goes on with the file just written: a
    // new window takes its place when that file is of another type, and
    // nothing is left marked unsaved. A cancelled or failed save leaves the
    // window as it was and is not reported as a save.
    bool saved = RunSaveAs(0, fromButton);
    if (!fromButton) {
      if (saved) SetModified(false);
      return saved;
    }
    if (!saved) return false;
    if (GetSuccessor()) {
      RequestClose(false);
      return true;
    }
    SetModified(false);
    OnSaved();
  } else if (newFile_) {
    bool saved = RunSaveAs(1);
    if (saved) {
      // The document now lives in the file just written: nothing is unsaved,
      // and every page shows that file.
      newFile_ = false;
      SetModified(false);
      RefreshAll();
      SetTitle(CStr());
      if (save_.Exists()) save_.SetWindowText(CStr(IDS_SAVE).View());
      if (dynamic_cast<CSampleBase*>(record_)) CreateReportButton();
      LayoutBar();
    }
    if (!saved) return false;
  } else {
    CFileSpec path = record_->GetFileSpec();
    if (!path.FolderExists()) {
      LogMessageBox(FormatStringId(2646, {path.GetDisplayPath()}), this, 2);
      return false;
    }
    if (path.FileExists() && !path.IsWritable()) {
      LogMessageBox(FormatStringId(2647, {path.GetDisplayPath()}), this, 2);
      return false;
    }
    if (!record_->IsDefaultSample() && g_pFileSubsystem) {
      CStr ext = path.GetExtension();
      int kind = ext.CollateNoCase(u".QXT") == 0 || ext.CollateNoCase(u".QXT-Ixmolt") == 0 ? 3
                 : ext.CollateNoCase(u".SMP") == 0                                       ? 1
                                                                                         : 0;
      if (kind) g_pFileSubsystem->GetDirectoryInfo(kind).SetDirectory(path.GetFolder());
    }
    CDocumentShell& shell = GetDocumentShell();
    if (GetDocAppFlag(kLogOnModeFlag) && shell.GetAccountType() != 1 && record_->GetTypeId() != 300) {
      LogMessageBox(FormatStringId(IDS_ADMIN_ONLY, {path.GetFileName(), shell.GetUserDisplayName()}), this, 2);
      return false;
    }
    if (snapshot_) {
      CTimeDate now;
      now.SetNow();
      if (!RecordChangesInSampleLog(*record_, *snapshot_, shell.GetUserDisplayName(), now)) {
        LogMessageBox(FormatStringId(IDS_NOT_RECORDED, {path.GetFileName(), shell.GetUserDisplayName()}), this, 2);
        return false;
      }
    }
    if (!ConfirmSaveOverUnreadable(*record_, this)) return false;
    {
      // The details of a failed save go to the event log; the user is told
      // once, with the first of them.
      CStr why;
      bool saved;
      {
        CLogQuietScope quiet;
        saved = record_->SaveAs(path) != 0;
        if (!quiet.HeldBack().empty()) why = quiet.HeldBack().front();
      }
      if (!saved) {
        if (why.IsEmpty()) LogSystemError(record_->GetFileError() ? record_->GetFileError() : EIO, path.GetDisplayPath(), 2);
        else LogMessageBox(why, this, 2);
        return false;
      }
    }
    ForgetUnreadableRecords(*record_);
    if (IContainerRegistry* list = GetContainerRegistry()) list->UnregisterOpenFile(record_->GetFileSpec());
    if (CSubsetFile* f = record_->GetSubsetFile()) {
      CFileManager* fm = CFileManager::Get();
      CStr registered = fm ? fm->GetAppName(record_->GetTypeId()) : CStr();
      if (!registered.IsEmpty() && f->GetAttribute(FATTR_APP_NAME).Collate(registered) != 0)
        f->SetAttribute(FATTR_APP_NAME, registered);
      CStr ext = path.GetExtension();
      if (ext.CollateNoCase(u".QXT") == 0 || ext.CollateNoCase(u".QXT-Ixmolt") == 0)
        f->SetAttribute(FATTR_SECOND_NAME, f->GetAttribute(FATTR_APP_NAME));
      f->Flush();
    }
    record_->RewindIfNew();
    SetModified(false);
    LogInfo(FormatStringId(IDS_LOG_FILE_SAVED, {path.GetDisplayPath()}), 2);
  }
  if (CQdEditor* p = GetActivePage()) p->FocusFirstField();
  NotifyObservers(kEventSaved);
  if (closeAfterSave_) {
    closeAfterSave_ = false;
    return Close(false);
  }
  return true;
}

void CDocumentContainer::RefuseForFieldInError(unsigned textId, const CContainer* where) {
  const CStr text = (where ? where : this)->DescribeFieldInError(textId);
  LogMessageBox(text.IsEmpty() ? CStr(IDS_FIELD_ERRORS_SAVE) : text, this, 2);
}

bool CDocumentContainer::SaveChild() {
  if (!IsModified()) {
    PostClose();
    return true;
  }
  if (HasFieldErrors()) {
    ActivateFrame();
    RefuseForFieldInError(IDS_FIELD_IN_ERROR_SAVE);
    return false;
  }
  // The changes are the parent's now: it is marked and this window closes
  // without asking about them again.
  HandChangesToParent();
  ownModified_ = false;
  CContainer::SetModified(false);
  PostClose();
  return true;
}

void CDocumentContainer::HandChangesToParent() {
  CContainer* parent = GetParentContainer();
  if (!parent) return;
  if (CQdEditor* page = parent->GetActivePage()) page->SetModified(true);
  else parent->MarkModified();
  parent->UpdateButtons(nullptr);
}

void CDocumentContainer::DropEdits() {
  if (mode_ == kModeChild) {
    // A child edits its parent's record in place: its page puts back what
    // it held when it opened.
    if (CQdEditor* page = GetActivePage()) page->RevertData();
    ownModified_ = false;
    CContainer::SetModified(false);
    // The parent counted this window's changes as its own: with them gone
    // its Save button says again what the parent itself holds.
    if (CContainer* parent = GetParentContainer()) parent->UpdateButtons(nullptr);
    return;
  }
  if (record_) record_->Load(CFileSpec(), HRX_READER);
  SetModified(false);
}

void CDocumentContainer::CloseAsOwnerGoes() {
  // The page that opened this window goes: the changes are kept (handed to
  // the parent) or dropped, and the window closes either way.
  if (!IsModified() || !Exists()) return;
  if (LogYesNo(FormatStringId(IDS_SAVE_CHANGES, {CStr(GetWindowText())}), this, 2).IsYes()) {
    if (mode_ == kModeChild) HandChangesToParent();
    else Save(0);
  } else {
    DropEdits();
  }
}

bool CDocumentContainer::RunSaveAs(int flag, bool reopen) {
  IContainerRegistry* list = SaveAs() ? nullptr : GetContainerRegistry();
  const bool saved = SaveAs() ? SaveAs()(*this, flag) : list && list->SaveIfRegistered(this, reopen);
  if (saved) HoldSavedFile();
  return saved;
}

void CDocumentContainer::HoldSavedFile() {
  // Saved under a new name and still shown here, the record lives in the
  // file just written: the window and its pages hold that file from now
  // on, so that what changes it (an import, a status) reaches them at once
  // and not only a window opened on it afresh.
  CHrxHub* hub = CHrxHub::Get();
  const CFileSpec held = HeldFile();
  if (!hub || held.IsEmpty() || mode_ == kModeChild) return;
  if (key_.GetFile() != held) {
    if (!key_.IsNull()) hub->HubUnregister(this, key_);
    key_ = hub->HubRegister(this, 0, held, HRX_HOLDER);
  }
  for (CQdEditor* page : GetPages())
    if (page) page->HoldFile(held);
}

bool CDocumentContainer::CanClose() {
  if (mode_ == kModeChild) {
    if (HasFieldErrors()) {
      if (IsModified() && !LogYesNo(CStr(IDS_FIELD_ERRORS_CLOSE), this, 2).IsYes()) return false;
      DropEdits();
      return true;
    }
    if (!IsModified()) return true;
    ActivateFrame();
    SLogAnswer a = LogYesNoCancel(FormatStringId(IDS_SAVE_CHANGES, {CStr(GetWindowText())}), this, 2);
    if (a.IsYes()) {
      HandChangesToParent();
      return true;
    }
    if (a.IsNo()) {
      DropEdits();
      return true;
    }
    return false;
  }
  if (IContainerRegistry* list = GetContainerRegistry(); list && record_)
    list->UnregisterOpenFile(record_->GetFileSpec());
  // Replaced after a save under a new name: what it shows is on disk in the
  // file its successor shows, even when its own file (never written, or
  // another application's) keeps it marked as modified.
  if (GetSuccessor()) return true;
  if (HasFieldErrors()) {
    if (IsModified() && !LogYesNo(CStr(IDS_FIELD_ERRORS_CLOSE), this, 2).IsYes()) return false;
    DropEdits();
    return true;
  }
  if (IsModified()) {
    ActivateFrame();
    SLogAnswer a = LogYesNoCancel(FormatStringId(IDS_SAVE_CHANGES, {CStr(GetWindowText())}), this, 2);
    if (a.IsYes()) return Save(false);
    if (a.IsNo()) {
      DropEdits();
      return true;
    }
    return false;
  }
  return true;
}

bool CDocumentContainer::Close(bool now) {
  if (!CanClose()) return false;
  // Asked already: the close itself must not ask again.
  ownModified_ = false;
  CContainer::SetModified(false);
  if (now) {
    OnClosing();
    DestroyWindow();
  } else {
    PostClose();
  }
  return true;
}

bool CDocumentContainer::OnCommand(int id, int code) {
  if (id == ID_CONTAINER_SAVE && code == plat::BN_CLICKED) {
    Save(true);
    return true;
  }
  if (id == ID_CONTAINER_CLOSE && code == plat::BN_CLICKED) {
    PostClose();
    return true;
  }
  if (id == ID_CONTAINER_REPORT && code == plat::BN_CLICKED) {
    // The report is made from the file, so a document never saved is saved
    // first, rather than reported as no sample. Declined, there is no file
    // to report: the user is told so, and the window keeps every edit.
    // A field in error holds what was typed, its member the last valid
    // value: a report of that would pass for what the window shows.
    if (CContainer* root = GetRootContainer(); root->HasFieldErrors()) {
      if (auto* shown = dynamic_cast<CDocumentContainer*>(root)) shown->ActivateFrame();
      RefuseForFieldInError(IDS_FIELD_IN_ERROR_REPORT, root);
      return true;
    }
    if (newFile_) {
      const CStr title(GetWindowText());
      if (!LogYesNo(FormatStringId(IDS_HUB_SAVE_FIRST, {title}), this, 2).IsYes()) {
        LogMessageBox(FormatStringId(IDS_REPORT_NEEDS_FILE, {title}), this, 2);
        return true;
      }
      if (!Save(true) || newFile_) return true;
    }
    if (Reports()) Reports()(*this);
    return true;
  }
  if (id == IDC_CONTAINER_VIEW && code == plat::CBN_SELCHANGE) {
    ShowView(true);
    return true;
  }
  return CContainer::OnCommand(id, code);
}

CFileSpec CDocumentContainer::HeldFile() const {
  if (record_) return record_->GetFileSpec();
  if (openKind_ == 2)
    if (auto* parent = dynamic_cast<const CDocumentContainer*>(GetParentContainer()); parent && parent->GetRecord())
      return parent->GetRecord()->GetFileSpec();
  return CFileSpec();
}

bool CDocumentContainer::IsOwnKey(const CHrxKey& key) const {
  const CFileSpec held = HeldFile();
  if (!record_ && held.IsEmpty()) return false;
  return key.GetId() == 0 && key.GetFile() == held;
}

EHrxResponse CDocumentContainer::OnHubRegister(const CHrxKey& key, EHrxState state) {
  if (!IsOwnKey(key)) return HRX_NO_OBJECTION;
  if (state != HRX_DEGAS_ATTACH && state != HRX_DEGAS_CREATE) return HRX_NO_OBJECTION;
  if (HasFieldErrors()) {
    LogError(FormatStringId(IDS_HUB_FIELD_ERRORS, {CStr(GetWindowText())}), 2);
    return HRX_REFUSED;
  }
  if (IsModified() && !LogYesNo(FormatStringId(IDS_HUB_SAVE_FIRST, {CStr(GetWindowText())}), this, 2).IsYes())
    return HRX_REFUSED;
  bool saved = Save(false);
  if (saved && CanClose()) PostClose();
  return saved ? HRX_ACCEPTED : HRX_REFUSED;
}

void CDocumentContainer::FollowStatus(SampleStatus status) {
  if (!record_ || record_->IsDefaultSample() || !report_.Exists()) return;
  // The views follow the status both ways: a sample that now holds data
  // offers its interactive report editors without being reopened.
  report_.EnableWindow((status & 7) ? MayReport() : false);
  RefreshChooser();
}

EHrxResponse CDocumentContainer::OnSetStatusRequest(const CHrxKey& key, SampleStatus status) {
  if (IsOwnKey(key)) FollowStatus(status);
  return HRX_NO_OBJECTION;
}

void CDocumentContainer::OnEditDisableNotify(const CHrxKey& key, SampleStatus status) {
  if (!IsOwnKey(key)) return;
  // Another holder of the file changed the status: the sample shown here
  // takes it. The sample that sent the notice already holds it, so it is
  // not told again (that would notify the holders once more, and again).
  if (auto* sample = dynamic_cast<CSampleBase*>(record_); sample && sample->GetStatus() != status)
    sample->SetStatus(status);
  // Whoever changed the status (an import, the program itself), the
  // Report button and the views follow it, not only when a page asked.
  FollowStatus(status);
}

void InstallDocumentContainerFactory(plat::MainFrame* main) {
  CCoordSubset::SetEditorFactory([main](CCoordSubset* record) -> plat::Window* {
    if (!record) return nullptr;
    // The window owns itself once created; it is deleted with its window.
    auto* c = new CDocumentContainer(record, true);
    if (!c->Create({}, main)) {
      c->SetOwnsRecord(false);
      delete c;
      return nullptr;
    }
    c->SetDeleteOnDestroy(true);
    c->ShowFrame(true);
    return c;
  });
}
