#include "forms/QdEditor.h"

#include "core/UnitTypes.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/FormatId.h"
#include "forms/RadioField.h"

#include <unordered_set>

CQdEditor::CQdEditor(int templateId, CContainer* frame, CDataContainer* edited, const CFileSpec& file,
                     const plat::Rect& rect)
    : CQdFormView(frame, templateId, rect, false), docFrame_(frame), raw_(edited) {
  Build(edited, file);
}

CQdEditor::CQdEditor(const SArgs& a)
    : CQdFormView(a.frame, a.templateId, a.rect, false), docFrame_(a.frame), weak_(a.edited) {
  auto locked = weak_.lock();
  Build(locked.get(), a.file);
}

void CQdEditor::Build(CDataContainer* edited, const CFileSpec& file) {
  if (edited) TrackData(*edited);
  errorStatus_ = CStr(IDS_PAGE_FIELD_ERROR);
  AddTabStops();
  if (docFrame_) docFrame_->AddPage(this);
  if (file.GetFullPath().CollateNoCase(CFileSpec().GetFullPath()) != 0) {
    if (CHrxHub* hub = CHrxHub::Get()) key_ = hub->HubRegister(this, 0, file, HRX_HOLDER);
  }
}

void CQdEditor::HoldFile(const CFileSpec& file) {
  CHrxHub* hub = CHrxHub::Get();
  if (!hub || file.IsEmpty() || (!key_.IsNull() && key_.GetFile() == file)) return;
  if (!key_.IsNull()) hub->HubUnregister(this, key_);
  key_ = hub->HubRegister(this, 0, file, HRX_HOLDER);
}

CQdEditor::~CQdEditor() {
  RunClosing();
  if (docFrame_) docFrame_->OnPageDestroyed(this);
  statusFields_.clear();
}

CDataContainer* CQdEditor::GetEditedObject() const {
  if (auto p = weak_.lock()) return p.get();
  return raw_;
}

void CQdEditor::AddStatusField(CQdField* field, uint16_t mask) { statusFields_.push_back({field, mask}); }

int CQdEditor::ApplySampleStatus(SampleStatus status, bool keepOthers) {
  lastStatus_ = status;
  statusApplied_ = true;
  for (const SStatusField& s : statusFields_) {
    if (!s.field) continue;
    if (s.mask & status) s.field->Enable(false);
    else if (!keepOthers) s.field->Enable(true);
  }
  if (!keepOthers) RerunEnableRules();
  return static_cast<int>(statusFields_.size());
}

void CQdEditor::RerunEnableRules() {
  // A status that lifts its lock enables its fields in the order they were
  // added, whatever the page's check boxes and radio groups say of them (a
  // backfill gas enabled after the box that greys it). Those rules run
  // again, and then the page's own (code that enables by the record's
  // values); they may only grey further: what was greyed before stays so.
  const std::vector<CQdField*>& fields = GetFields();
  std::unordered_set<CQdField*> greyed;
  for (CQdField* f : fields)
    if (f && !f->IsEnabled()) greyed.insert(f);
  for (CQdField* f : fields) {
    if (auto* check = dynamic_cast<CQdCheckField*>(f)) check->ApplyRules();
    else if (auto* radio = dynamic_cast<CQdRadioField*>(f)) radio->ApplyRules();
  }
  ApplyOwnEnableRules();
  // Greying a box runs its rules once more; a rule that follows a greyed
  // box could lift another lock, so this repeats until nothing changes.
  for (size_t pass = 0; pass <= fields.size(); ++pass) {
    bool changed = false;
    for (CQdField* f : fields) {
      if (!f || !greyed.count(f) || !f->IsEnabled()) continue;
      f->Enable(false);
      changed = true;
    }
    if (!changed) break;
  }
}

void CQdEditor::ReapplySampleStatus() {
  if (statusApplied_) ApplySampleStatus(lastStatus_, true);
}

void CQdEditor::RefreshSampleStatus(bool keepOthers) {
  CHrxHub* hub = CHrxHub::Get();
  if (!hub || key_.IsNull()) return;
  CHrxHub::SGetStatusRequest r = hub->GetStatusRequest(this, key_);
  if (r.response == HRX_ACCEPTED) ApplySampleStatus(r.status, keepOthers);
}

void CQdEditor::OnEditDisableNotify(const CHrxKey& key, SampleStatus status) {
  if (!key_.IsNull() && key == key_) ApplySampleStatus(status, false);
}

void CQdEditor::SetModified(bool modified) {
  CQdEditorBase::SetModified(modified);
  if (docFrame_) docFrame_->UpdateButtons(this);
}

bool CQdEditor::OnCommand(int id, int code) {
  CContainer* frame = docFrame_;
  if (code != plat::BN_CLICKED || (id != plat::IDOK && id != plat::IDCANCEL) || !frame ||
      !frame->GetParentContainer() || FindField(id))
    return CQdFormView::OnCommand(id, code);
  if (id == plat::IDCANCEL) {
    RevertData();
    SetModified(false);
    frame->PostClose();
    return true;
  }
  // OK is the window's own OK: the changes go to the parent (a field in
  // error keeps the window open and says so).
  if (frame->Save(1)) frame->PostClose();
  return true;
}

bool CQdEditor::HasOwnOkCancel() {
  for (int id : {plat::IDOK, plat::IDCANCEL})
    if (!GetDlgItem(id) || FindField(id)) return false;
  return true;
}

void CQdEditor::OnFieldError(CQdField*) {
  if (docFrame_) docFrame_->MarkPageError(this);
}

void CQdEditor::OnFieldErrorCleared(CQdField*) {
  if (docFrame_) docFrame_->UpdateButtons(this);
}

void CQdEditor::ShowStatusText(const CStr& text) {
  if (!frame_) return;
  if (text.IsEmpty() && HasFieldErrors()) ShowInFrame(errorStatus_);
  else ShowInFrame(text);
}

void CQdEditor::SetTitle(const CStr& title) {
  CQdFormView::SetTitle(title);
  if (docFrame_) docFrame_->OnPageTitleChanged(this);
}

void CQdEditor::SetTitleFormat(const CStr& pattern, const CUnits& units) {
  titlePattern_ = pattern;
  titleUnits_ = units;
  UpdateTitle();
}

void CQdEditor::UpdateTitle() {
  if (titlePattern_.IsEmpty()) return;
  CStr title;
  if (titleUnits_.HasCommonFactor(UT_CircleArea()) || titleUnits_.HasCommonFactor(UT_SmallLength()))
    title = FormatPattern(titlePattern_, {UT_CircleArea().GetLabel(), UT_SmallLength().GetLabel()});
  SetTitle(title);
  if (docFrame_) docFrame_->SetWindowText(title.View());
}
