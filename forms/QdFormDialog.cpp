#include "forms/QdFormDialog.h"

#include <algorithm>

#include "core/Log.h"
#include "forms/ButtonField.h"
#include "forms/EditField.h"
#include "forms/FormatId.h"
#include "platform/ui/Application.h"
#include "platform/ui/DeferredCall.h"
#include "platform/ui/ExtraControls.h"
#include "platform/ui/Styles.h"
#include "platform/ui/WindowPlacement.h"

CQdFormDialog::CQdFormDialog(plat::Window* parent, int templateId)
    : plat::Dialog(templateId, parent), CQdEditorBase(templateId), templateId_(templateId) {
  plat::EnsureExtraControlClasses();
}

CQdFormDialog::~CQdFormDialog() {
  onOpen_ = nullptr;
  onAccept_ = nullptr;
  onCancel_ = nullptr;
  if (Exists()) DestroyWindow();
  // A wait cursor that the dialog's work set and left does not outlive it.
  savedCursor_.MakeCurrent();
}

void CQdFormDialog::SetMinTrackRect(const plat::Rect& r) {
  minTrack_ = r;
  if (Exists()) ApplyMinTrackSize();
}

void CQdFormDialog::SetMinTrackSize(SMinMaxInfo& info) {
  if (minTrack_.Width() != 0) info.minTrackWidth = minTrack_.Width();
  if (minTrack_.Height() != 0) info.minTrackHeight = minTrack_.Height();
}

void CQdFormDialog::ApplyMinTrackSize() {
  SMinMaxInfo info;
  SetMinTrackSize(info);
  if (info.minTrackWidth != 0 || info.minTrackHeight != 0) SetMinimumTrackSize(info.minTrackWidth, info.minTrackHeight);
}

void CQdFormDialog::BeginModalState() {
  if (Exists()) EnableWindow(false);
}

void CQdFormDialog::EndModalState() {
  if (Exists()) EnableWindow(true);
}

void CQdFormDialog::OnActivate(int state, plat::Window* other, bool minimized) {
  plat::Dialog::OnActivate(state, other, minimized);
  OnActivated(state, other, minimized);
}

void CQdFormDialog::AddObserver(IObserver* o) {
  if (o && std::find(observers_.begin(), observers_.end(), o) == observers_.end()) observers_.push_back(o);
}

void CQdFormDialog::RemoveObserver(IObserver* o) { observers_.erase(std::remove(observers_.begin(), observers_.end(), o), observers_.end()); }

bool CQdFormDialog::RunModal() {
  int r = DoModal();
  if (r == -1 || r == plat::IDABORT) {
    LogMessageBox(FormatStringId(IDS_DIALOG_NOT_OPENED, {CStr(std::to_wstring(templateId_).c_str())}), nullptr, 2);
    cancelled_ = 1;
    return false;
  }
  bool ok = r == plat::IDOK;
  cancelled_ = ok ? 0 : 1;
  return ok;
}

bool CQdFormDialog::CreateModeless(plat::Window* parent) { return CreateModelessFromTemplate(parent, templateId_); }

bool CQdFormDialog::CreateModelessFromTemplate(plat::Window* parent, int templateId) {
  // A dialog made from another template keeps its own editor resource id.
  modeless_ = true;
  if (Exists()) return false;
  return plat::Dialog::Create(templateId, parent);
}

bool CQdFormDialog::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  ApplyMinTrackSize();
  // A title given before the window existed replaces the template's caption.
  const CStr& title = GetStoredTitle();
  if (!title.IsEmpty()) SetWindowText(title.View());
  cancelled_ = 1;
  if (!acceptField_) {
    int id = GetDlgItem(kAcceptButtonId) ? kAcceptButtonId : GetDlgItem(plat::IDOK) ? plat::IDOK : 0;
    if (id) acceptField_ = AddButtonField(id);
  }
  if (!cancelField_ && GetDlgItem(plat::IDCANCEL)) cancelField_ = AddButtonField(plat::IDCANCEL);
  bool result = InitFields();
  if (onOpen_) onOpen_();
  UpdateFields();
  return result;
}

void CQdFormDialog::OnFieldError(CQdField*) {
  if (acceptField_) acceptField_->Enable(false);
}

void CQdFormDialog::OnFieldErrorCleared(CQdField*) {
  if (acceptField_ && !HasFieldErrors()) acceptField_->Enable(true);
}

bool CQdFormDialog::OnCommand(int id, int code) {
  if (id == kAcceptButtonId && code == plat::BN_CLICKED) {
    OnAccept();
    return true;
  }
  return plat::Dialog::OnCommand(id, code);
}

void CQdFormDialog::UpdateBrowseCombos(uint16_t id, const CStr& text, bool flag) {
  for (CQdField* field : GetFields())
    if (auto* combo = dynamic_cast<IBrowseCombo*>(field)) combo->AddBrowseEntry(id, text, flag);
}

void CQdFormDialog::OnAccept() {
  CQdField* current = GetCurrentField();
  if (current && current->Validate() != 0) return;
  for (CQdField* f : GetFields()) {
    if (f && f->HasError() && f->IsEnabled()) return;
  }
  // The focused field has not stored its value yet.
  if (current && current->IsDirty()) current->Save();
  if (!CanAccept()) return;
  if (onAccept_) onAccept_();
  cancelled_ = 0;
  CloseWith(plat::IDOK);
}

void CQdFormDialog::OnCancel() {
  if (!CanCancel()) return;
  RevertData();
  if (onCancel_) onCancel_();
  cancelled_ = 1;
  EnableStoring(false);
  CloseWith(plat::IDCANCEL);
}

void CQdFormDialog::CloseWith(int result) {
  if (!modeless_) {
    EndDialog(result);
    return;
  }
  // The window goes after the button's notification has returned.
  ShowWindow(false);
  selfDelete_ = true;
  plat::CallLater([this] {
    if (Exists()) DestroyWindow();
  });
}

void CQdFormDialog::OnDestroy() {
  OnDestroying();
  UnsubclassFields();
  for (IObserver* o : std::vector<IObserver*>(observers_)) o->OnDialogDestroyed();
  observers_.clear();
  if (modeless_) {
    // A modeless dialog deletes itself once its window is gone.
    plat::CallLater([this] { delete this; });
  }
}

CModelessOwner::CModelessOwner(CQdFormDialog* dialog) : dialog_(dialog) {
  if (dialog_) dialog_->AddObserver(this);
}

CModelessOwner::~CModelessOwner() {
  if (dialog_) {
    dialog_->RemoveObserver(this);
    if (dialog_->IsModeless() && dialog_->Exists()) dialog_->DestroyWindow();
  }
  dialog_ = nullptr;
}

bool CModelessOwner::Create(plat::Window* parent) { return dialog_ && dialog_->CreateModeless(parent); }

CMessageFormDlg::CMessageFormDlg(plat::Window* parent, int templateId, bool readOnly, bool visibleAtStart,
                                 bool withStatusBar)
    : CQdFormDialog(parent, templateId),
      readOnly_(readOnly),
      visibleAtStart_(visibleAtStart),
      withStatusBar_(withStatusBar) {}

bool CMessageFormDlg::InitFields() {
  plat::Rect client = GetClientRect();
  if (withStatusBar_) {
    if (!statusBar_.Exists()) {
      statusBar_.Create(*this, {0, client.bottom, client.right, client.bottom + kBarHeight}, 0,
                        plat::WS_VISIBLE | plat::WS_CLIPSIBLINGS);
    }
    plat::SetWindowSize(*this, {client.Width(), client.Height() + kBarHeight});
  }
  ShowWindow(visibleAtStart_);
  CQdFormDialog::InitFields();
  if (readOnly_ && acceptField_) acceptField_->Enable(false);
  if (!GetCurrentField()) {
    plat::Window* first = GetNextTabItem(nullptr);
    CQdField* f = nullptr;
    for (CQdField* c : GetFields())
      if (c && first && c->GetControl().IsSameWindow(first)) f = c;
    if (!f) return true;
    SetCurrentField(f);
  }
  FocusFirstField();
  return false;
}

void CMessageFormDlg::ShowStatusText(const CStr& text) {
  if (statusBar_.Exists()) statusBar_.SetSimpleText(text.View());
}

void CMessageFormDlg::OnFieldError(CQdField*) {
  if (acceptField_) acceptField_->Enable(false);
}

void CMessageFormDlg::OnFieldErrorCleared(CQdField*) {
  if (!HasFieldErrors() && !readOnly_) {
    if (acceptField_) acceptField_->Enable(true);
    ShowStatusText(CStr());
  }
}

bool CMessageFormDlg::CanAccept() {
  if (HasFieldErrors()) {
    if (acceptField_) acceptField_->Enable(false);
    return false;
  }
  return true;
}

CQdPostErrorDlg::CQdPostErrorDlg(plat::Window* parent, const CStr& message, bool kind, bool showCancel,
                                 const CStr& acceptCaption, const CStr& cancelCaption)
    : CQdFormDialog(parent, kind ? kTemplateKind : kTemplateOther),
      message_(message),
      acceptCaption_(acceptCaption),
      cancelCaption_(cancelCaption),
      showCancel_(showCancel) {
  SetTitle(CStr(u"zadoravo"));
  AddField(new CQdTextEditField(kMessageId, &message_, 0, 0, 0, 0));
}

bool CQdPostErrorDlg::OnInitDialog() {
  bool r = CQdFormDialog::OnInitDialog();
  plat::Window* ok = GetDlgItem(plat::IDOK);
  plat::Window* cancel = GetDlgItem(plat::IDCANCEL);
  if (!acceptCaption_.IsEmpty() && ok) ok->SetWindowText(acceptCaption_.View());
  if (!cancelCaption_.IsEmpty() && cancel) cancel->SetWindowText(cancelCaption_.View());
  if (!showCancel_ && ok && cancel) {
    plat::Rect o = ok->GetWindowRect(), c = cancel->GetWindowRect();
    int left = (o.left + c.left) / 2;
    ok->MoveWindow({left, o.top, left + o.Width(), o.bottom});
    cancel->ShowWindow(false);
  }
  return r;
}
