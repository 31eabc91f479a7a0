#include "documents/ui/SmpInfoEditorBase.h"

#include <string>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SampleBase.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/MassFieldsSubEditor.h"
#include "forms/Container.h"
#include "forms/EditField.h"
#include "forms/QdComboField.h"
#include "forms/StaticField.h"
#include "forms/SubEditor.h"
#include "platform/ui/DialogTemplate.h"

namespace {

// The page edits the record's texts in place. The record's own setter
// leaves user text 4 alone, so the page reaches the members through the
// record's protected interface.
struct InfoMembers : CSampleInformationBase {
  static CStr& Text(CSampleInformationBase& i, int n) { return (i.*(&InfoMembers::userText_))[n - 1]; }
  static CStr& Label(CSampleInformationBase& i, int n) { return (i.*(&InfoMembers::label_))[n - 1]; }
  static CStr& Comment(CSampleInformationBase& i) { return i.*(&InfoMembers::comment_); }
  static CStr& Method(CSampleInformationBase& i) { return i.*(&InfoMembers::methodName_); }
};

constexpr uint32_t kSingleLine = 65568;  // empty allowed, single line
constexpr uint32_t kMultiLine = 65600;   // empty allowed, comment

bool TemplateHas(int templateId, int id) {
  auto t = plat::FindDialogTemplate(templateId);
  return t && t->FindControl(id);
}

SMethodComboHooks& Hooks() {
  static SMethodComboHooks hooks;
  return hooks;
}

// The data id of the record the container shows (the sample), else the
// information's own root.
uint16_t ShownDataId(CContainer* container, CSampleInformationBase* info) {
  if (auto* dc = dynamic_cast<CDocumentContainer*>(container)) {
    if (dc->GetRecord()) return dc->GetRecord()->GetTypeId();
  }
  if (container && container->GetDocumentType()) return container->GetDocumentType();
  CCoordSubset* root = info ? info->GetRootRecord() : nullptr;
  return root ? root->GetTypeId() : 0;
}

}  // namespace

void SetMethodComboHooks(SMethodComboHooks hooks) { Hooks() = std::move(hooks); }
bool HasMethodComboHooks() { return static_cast<bool>(Hooks().create); }
bool GetMethodComboFile(CQdComboBoxField& combo, CFileSpec& out) {
  return Hooks().selectedFile && Hooks().selectedFile(combo, out);
}

CQdComboBoxField* AddMethodCombo(CSampleInformationBase* info, CQdEditor& editor, int controlId, uint16_t dataId,
                                 const CStr& appName) {
  if (!info) return nullptr;
  if (!Hooks().create) {
    LogError(CStr(u"Method combo ") + CStr::FromUtf8(std::to_string(controlId)) +
                 CStr(u": the program has registered no method combo; the method cannot be chosen."),
             2);
    return nullptr;
  }
  CQdComboBoxField* combo = Hooks().create(controlId, &InfoMembers::Method(*info), dataId, appName);
  if (!combo) return nullptr;
  if (!editor.AddField(combo)) return nullptr;
  editor.AddStatusField(combo, SmpInfoEditorBase::kMethodStatusMask);
  return combo;
}

SmpInfoEditorBase::SmpInfoEditorBase(CContainer* container, CSampleInformationBase* info, int templateId,
                                     const CStr& methodModel)
    : CQdEditor(templateId, container, info, info ? info->GetFileSpec() : CFileSpec()),
      info_(info),
      templateId_(templateId) {
  if (!info_) return;
  dataKindCopy_ = info_->GetDataKind();

  if (HasControl(IDC_METHOD)) {
    CStr appName = methodModel;
    if (CFileManager* fm = CFileManager::Get(); fm && appName.IsEmpty()) appName = fm->GetAppName(info_->GetTypeId());
    method_ = AddMethodCombo(info_, *this, IDC_METHOD, ShownDataId(container, info_), appName);
    if (method_) method_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &SmpInfoEditorBase::OnMerge);
  }

  AddTextEditField(InfoMembers::Text(*info_, 1), 51, kSingleLine, IDC_TEXT1, IDC_LABEL1);
  AddTextEditField(InfoMembers::Text(*info_, 2), 41, kSingleLine, IDC_TEXT2, IDC_LABEL2);
  AddTextEditField(InfoMembers::Text(*info_, 3), 41, kSingleLine, IDC_TEXT3, IDC_LABEL3);
  if (HasControl(IDC_TEXT4)) AddTextEditField(InfoMembers::Text(*info_, 4), 41, kSingleLine, IDC_TEXT4, IDC_LABEL4);
  mass_ = new CMassFieldsSubEditor(this, &info_->GetMass(), [this](int id) { return HasControl(id); });
  // On a page the record is what the container saves: every change goes in at once.
  mass_->SetStoreOnChange(true);
  AddSubEditor(mass_);
  if (HasControl(IDC_COMMENT)) AddTextEditField(InfoMembers::Comment(*info_), 512, kMultiLine, IDC_COMMENT, 0);

  InitFields();
  mass_->Refresh();
  for (int id : {IDC_HIDDEN2, IDC_HIDDEN1}) {
    if (plat::Window* w = GetDlgItem(id)) w->ShowWindow(false);
  }
  RefreshLabels();
  CStr title(IDS_PAGE_TITLE);
  title.RemoveAll(CStr(u"&"));
  SetTitle(title);
}

SmpInfoEditorBase::~SmpInfoEditorBase() = default;

bool SmpInfoEditorBase::HasControl(int id) const { return TemplateHas(templateId_, id); }

void SmpInfoEditorBase::UpdateFields() {
  CQdEditor::UpdateFields();
  if (mass_) mass_->Refresh();
  RefreshLabels();
}

void SmpInfoEditorBase::SetModified(bool modified) {
  CQdEditor::SetModified(modified);
  if (CContainer* c = GetDocumentFrame(); modified && c) c->SetModified(true);
}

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

void SmpInfoEditorBase::TakeDataKind() {
  if (!info_) return;
  dataKindCopy_ = info_->GetDataKind();
  UpdateFields();
}

bool SmpInfoEditorBase::ConfirmDataKindChange(CollectedDataType kind) {
  CHrxHub* hub = CHrxHub::Get();
  if (!hub) return false;
  // A sample that has not been analysed yet (status 8) changes without a question.
  CHrxHub::SGetStatusRequest status = hub->GetStatusRequest(this, GetKey());
  const bool fresh = status.response == HRX_ACCEPTED && status.status == SAMPLE_STATUS_NEW;
  plat::Window* parent = GetDocumentFrame() ? static_cast<plat::Window*>(GetDocumentFrame()) : GetWnd();
  if (!fresh && LogYesNoId(IDS_CONFIRM_DATA_KIND, parent, 2) != 0) return false;
  const SampleStatus next = kind != 0 ? SAMPLE_STATUS_ENTERED : SAMPLE_STATUS_NEW;
  if (hub->SetStatusRequest(this, GetKey(), next) != HRX_ACCEPTED) {
    LogMessageBoxId(IDS_DATA_KIND_REFUSED, nullptr, 2);
    return false;
  }
  auto* sample = dynamic_cast<CSampleBase*>(info_->GetRootRecord());
  if (sample && sample != static_cast<CCoordSubset*>(info_)) {
    // Only a window the user sees is hidden while the data go, and shown again.
    CContainer* frame = GetDocumentFrame();
    const bool shown = frame && frame->IsWindowVisible();
    sample->OnClearData(
        [frame, shown](bool show) {
          if (shown) frame->ShowWindow(show);
        },
        next);
  }
  return true;
}

int SmpInfoEditorBase::OnMerge(zEvent*) {
  if (!method_ || !Hooks().selectedFile) return 1;
  CFileSpec file;
  if (!Hooks().selectedFile(*method_, file)) return 1;
  return MergeSetupFile(file);
}

int SmpInfoEditorBase::MergeSetupFile(const CFileSpec& file) {
  if (!info_) return 1;
  auto* sample = dynamic_cast<CSampleBase*>(info_->GetRootRecord());
  if (sample && sample != static_cast<CCoordSubset*>(info_) && sample->SaveAsSample(file, true)) {
    RefreshLabels();
    // The method may have changed what every page of the sample shows.
    if (CContainer* c = GetDocumentFrame()) c->RefreshAll();
    else UpdateFields();
    SetModified(true);
    return 1;
  }
  LogSystemError(info_->GetFileError(), file.GetDisplayPath(), 2);
  return 1;
}

CQdField* SmpInfoEditorBase::GetFieldInError() {
  if (CQdField* f = CQdEditor::GetFieldInError()) return f;
  for (CSubEditor* s : GetSubEditors()) {
    if (CQdField* f = s ? s->GetFieldInError() : nullptr) return f;
  }
  return nullptr;
}

int LayoutStaticLabels(CSampleInformationBase* info, int templateId, CSubEditor* sub) {
  if (!info || !sub) return 0;
  auto t = plat::FindDialogTemplate(templateId);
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
