#include "documents/ui/SmpInfoEditorBase.h"

#include "core/Log.h"
#include "documents/SampleBase.h"
#include "documents/ui/MassFieldsSubEditor.h"
#include "forms/EditField.h"
#include "forms/StaticField.h"
#include "forms/SubEditor.h"
#include "platform/ui/DialogTemplate.h"

namespace {

// The form edits the record's texts in place (a cancelled form restores the
// record from its snapshot). The record's own setter leaves user text 4
// alone, so the form reaches the members through the record's protected
// interface.
struct InfoMembers : CSampleInformationBase {
  static CStr& Text(CSampleInformationBase& i, int n) { return (i.*(&InfoMembers::userText_))[n - 1]; }
  static CStr& Label(CSampleInformationBase& i, int n) { return (i.*(&InfoMembers::label_))[n - 1]; }
  static CStr& Comment(CSampleInformationBase& i) { return i.*(&InfoMembers::comment_); }
};

constexpr uint32_t kSingleLine = 65568;  // empty allowed, single line
constexpr uint32_t kMultiLine = 65600;   // empty allowed, comment

bool TemplateHas(const plat::Dialog& dlg, int id) {
  auto t = dlg.GetTemplate();
  return t && t->FindControl(id);
}

}  // namespace

SmpInfoEditorBase::SmpInfoEditorBase(plat::Window* parent, CSampleInformationBase* info, int templateId)
    : CMessageFormDlg(parent, templateId, false, true), info_(info) {
  if (!info_) return;
  TrackData(*info_);
  const CFileSpec file = info_->GetFileSpec();
  if (!file.GetFullPath().IsEmpty()) {
    if (CHrxHub* hub = CHrxHub::Get()) key_ = hub->HubRegister(this, 0, file, HRX_HOLDER);
  }
  dataKindCopy_ = info_->GetDataKind();
  // The method choice (control 1169) needs the method combo field, which the
  // forms layer does not have yet: a form with that control shows it inert.

  AddTextEditField(InfoMembers::Text(*info_, 1), 51, kSingleLine, IDC_TEXT1, IDC_LABEL1);
  AddTextEditField(InfoMembers::Text(*info_, 2), 41, kSingleLine, IDC_TEXT2, IDC_LABEL2);
  AddTextEditField(InfoMembers::Text(*info_, 3), 41, kSingleLine, IDC_TEXT3, IDC_LABEL3);
  if (HasControl(IDC_TEXT4)) AddTextEditField(InfoMembers::Text(*info_, 4), 41, kSingleLine, IDC_TEXT4, IDC_LABEL4);
  mass_ = new CMassFieldsSubEditor(this, &info_->GetMass(), [this](int id) { return HasControl(id); });
  AddSubEditor(mass_);
  if (HasControl(IDC_COMMENT)) AddTextEditField(InfoMembers::Comment(*info_), 512, kMultiLine, IDC_COMMENT, 0);
}

SmpInfoEditorBase::~SmpInfoEditorBase() {
  if (CHrxHub* hub = CHrxHub::Get()) hub->UnregisterAll(this);
}

bool SmpInfoEditorBase::HasControl(int id) const { return TemplateHas(*this, id); }

bool SmpInfoEditorBase::OnInitDialog() {
  bool r = CMessageFormDlg::OnInitDialog();
  for (int id : {IDC_HIDDEN2, IDC_HIDDEN1}) {
    if (plat::Window* w = GetDlgItem(id)) w->ShowWindow(false);
  }
  RefreshLabels();
  return r;
}

void SmpInfoEditorBase::OnDestroying() {
  if (CHrxHub* hub = CHrxHub::Get()) hub->UnregisterAll(this);
  key_ = CHrxKey();
}

bool SmpInfoEditorBase::InitFields() { return CMessageFormDlg::InitFields(); }

void SmpInfoEditorBase::RefreshLabels() {
  if (!info_ || !GetWnd()) return;
  const int labels[] = {IDC_LABEL1, IDC_LABEL2, IDC_LABEL3};
  for (int n = 1; n <= 3; ++n) {
    if (plat::Window* w = GetDlgItem(labels[n - 1])) w->SetWindowText(info_->GetUserTextLabel(n).View());
  }
  const bool show2 = info_->GetUserTextOption(2) == 0;
  const bool show3 = info_->GetUserTextOption(3) == 0;
  ShowField(IDC_LABEL2, show2);
  ShowField(IDC_TEXT2, show2);
  ShowField(IDC_LABEL3, show3);
  ShowField(IDC_TEXT3, show3);
  if (HasControl(IDC_TEXT4)) {
    if (plat::Window* w = GetDlgItem(IDC_LABEL4)) w->SetWindowText(info_->GetUserTextLabel(4).View());
    const bool show4 = info_->GetUserTextOption(4) == 0;
    ShowField(IDC_LABEL4, show4);
    ShowField(IDC_TEXT4, show4);
  }
}

void SmpInfoEditorBase::OnDataKindChanged() {
  if (!info_ || info_->GetDataKind() == dataKindCopy_) return;
  if (ConfirmDataKindChange(info_->GetDataKind())) {
    dataKindCopy_ = info_->GetDataKind();
    return;
  }
  info_->SetDataKind(dataKindCopy_);
  UpdateFields();
}

bool SmpInfoEditorBase::ConfirmDataKindChange(CollectedDataType kind) {
  CHrxHub* hub = CHrxHub::Get();
  if (!hub) return false;
  // A sample that has not been analysed yet (status 8) changes without a question.
  CHrxHub::SGetStatusRequest status = hub->GetStatusRequest(this, key_);
  const bool fresh = status.response == HRX_ACCEPTED && status.status == SAMPLE_STATUS_NEW;
  if (!fresh && LogYesNoId(IDS_CONFIRM_DATA_KIND, GetWnd(), 2) != 0) return false;
  const SampleStatus next = kind != 0 ? SAMPLE_STATUS_ENTERED : SAMPLE_STATUS_NEW;
  if (hub->SetStatusRequest(this, key_, next) != HRX_ACCEPTED) {
    LogMessageBoxId(IDS_DATA_KIND_REFUSED, nullptr, 2);
    return false;
  }
  return true;
}

int SmpInfoEditorBase::MergeSetupFile(const CFileSpec& file) {
  if (!info_) return 1;
  auto* sample = dynamic_cast<CSampleBase*>(info_->GetRootRecord());
  if (sample && sample != static_cast<CCoordSubset*>(info_) && sample->ApplySetupFile(file, true)) {
    RefreshLabels();
    UpdateFields();
    SetModified(true);
    return 1;
  }
  LogSystemError(info_->GetFileError(), file.GetDisplayPath(), 2);
  return 1;
}

bool SmpInfoEditorBase::SaveFields() {
  bool ok = CMessageFormDlg::SaveFields();
  if (mass_) mass_->StoreInto();
  return ok;
}

bool SmpInfoEditorBase::CanAccept() {
  if (!CMessageFormDlg::CanAccept()) return false;
  // The text fields stored themselves on leaving; the masses are copies.
  if (mass_) mass_->StoreInto();
  return true;
}

bool SmpInfoEditorBase::HasFieldErrors() {
  if (CMessageFormDlg::HasFieldErrors()) return true;
  for (CSubEditor* s : GetSubEditors()) {
    if (s && s->HasFieldErrors()) return true;
  }
  return false;
}

int LayoutStaticLabels(CSampleInformationBase* info, const plat::Dialog& page, CSubEditor* sub) {
  if (!info || !sub) return 0;
  auto t = page.GetTemplate();
  if (!t) return 0;
  int added = 0;
  const int ids[] = {SmpInfoEditorBase::IDC_LABEL1, SmpInfoEditorBase::IDC_LABEL2};
  for (int n = 1; n <= 2; ++n) {
    const plat::ControlTemplate* c = t->FindControl(ids[n - 1]);
    if (!c) continue;
    if (c->className == "Edit") {
      if (sub->AddTextEditField(InfoMembers::Label(*info, n), 21, kSingleLine, ids[n - 1], 0)) ++added;
    } else if (c->className == "Static") {
      if (sub->AddStaticField(ids[n - 1], info->GetUserTextLabel(n))) ++added;
    }
  }
  return added;
}

bool EditSampleInformation(plat::Window* parent, CSampleInformationBase* info, int templateId) {
  if (!info) return false;
  SmpInfoEditorBase dlg(parent, info, templateId);
  return dlg.RunModal();
}
