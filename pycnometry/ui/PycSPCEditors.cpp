#include "pycnometry/ui/PycSPCEditors.h"

#include "documents/DocumentShell.h"
#include "documents/FileSubsystem.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/EventServer.h"
#include "forms/FieldData.h"
#include "forms/QdFormView.h"
#include "forms/RadioField.h"
#include "pycnometry/PycSPC.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/PycSampleInfo.h"

namespace NPyc {

namespace {

const CSampleInfoZiri* DefaultInfo() {
  if (!g_pFileSubsystem) return nullptr;
  auto* sample = dynamic_cast<CSampleZiri*>(g_pFileSubsystem->GetDefaultSample(SUBSET_PYC_SAMPLE));
  return sample ? sample->GetPycSampleInfo() : nullptr;
}

void BindChecks(CMessageFormDlg& dialog, SPCFlags& flags) {
  for (int i = 0; i < 80; ++i) {
    const int id = CSPCVarListEditor::IDC_FIRST_VARIABLE + i;
    if (!dialog.GetDlgItem(id)) continue;
    dialog.AddField(new CQdCheckField(id, MakeFieldData(&flags[static_cast<size_t>(i)])));
  }
}

}  // namespace

// ---------------------------------------------------------------- document page

CSPCOptEditor::CSPCOptEditor(int templateId, CSPCOpt* options, CContainer* frame)
    : CSPCReportOptEditor(templateId, options, frame), options_(options) {
  CSPCVarList* list = options_ ? options_->GetPycVarList() : nullptr;
  if (!list || !GetDlgItem(IDC_STANDARD)) return;
  // A type this page cannot show is taken as standard.
  if (list->SPCTypeMember() >= 2) list->SetSPCType(kSPCStandard);
  type_ = static_cast<CQdRadioField*>(AddField(new CQdRadioField(IDC_STANDARD, IDC_FOAM, MakeFieldData(&list->SPCTypeMember()))));
  if (type_) type_->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CSPCOptEditor::OnTypeClicked);
}

CSPCOptEditor::~CSPCOptEditor() = default;

int CSPCOptEditor::OnEditVariables(zEvent*) {
  CSPCVarList* list = options_ ? options_->GetPycVarList() : nullptr;
  if (list && list->EditVariables(this)) AfterVariablesEdited();
  return 0;
}

int CSPCOptEditor::OnTypeClicked(zEvent*) {
  CSPCVarList* list = options_ ? options_->GetPycVarList() : nullptr;
  if (!list) return 0;
  const uint16_t before = list->SPCTypeMember();
  list->RemoveIncompatibleVariables();
  if (type_) type_->Load();
  (void)before;
  AfterVariablesEdited();
  return 0;
}

// ---------------------------------------------------------------- variable list

int CSPCVarListEditor::TemplateFor(const CSPCVarList& list) {
  const bool asphalt = GetDocumentShell().GetAppFlag(kAsphaltFlag);
  if (list.IsFoam()) return asphalt ? IDD_FOAM_ASPHALT : IDD_FOAM;
  return asphalt ? IDD_STANDARD_ASPHALT : IDD_STANDARD;
}

CSPCVarListEditor::CSPCVarListEditor(plat::Window* parent, int templateId, CSPCVarList& list)
    : CMessageFormDlg(parent, templateId), list_(list), isFoam_(list.IsFoam()) {
  for (int i = 0; i < 80; ++i)
    selected_[static_cast<size_t>(i)] = list_.FindVariable(static_cast<uint16_t>(CSPCVariable::kFirstId + i)) ? 1 : 0;
}

bool CSPCVarListEditor::InitFields() {
  BindChecks(*this, selected_);
  if (isFoam_)
    for (int id = IDC_FIRST_PAGE_BUTTON; id <= IDC_LAST_PAGE_BUTTON; ++id)
      if (GetDlgItem(id))
        if (CQdButtonField* b = AddButtonField(id))
          b->GetClickedServer().AddHandler(kEventClicked, id, id, this, &CSPCVarListEditor::OnPageButton);
  // User parameters named by the default sample; one flagged as new is not offered.
  if (const CSampleInfoZiri* info = DefaultInfo())
    for (int k = 0; k < 3; ++k) {
      const CUserParameter& p = info->UserParameters.GetAt(static_cast<size_t>(k));
      const int id = IDC_FIRST_USER_PARAMETER + k;
      if (p.DisplayFlag != 0) {
        selected_[static_cast<size_t>(5 + k)] = 0;
        if (plat::Window* w = GetDlgItem(id)) w->ShowWindow(false);
      } else if (plat::Window* w = GetDlgItem(id)) {
        w->SetWindowText(p.Name.View());
      }
    }
  bool changed = false;
  if (!GetDocumentShell().GetAppFlag(kAsphaltFlag))
    for (int i = 71; i <= 79; ++i)
      if (selected_[static_cast<size_t>(i)]) {
        selected_[static_cast<size_t>(i)] = 0;
        changed = true;
      }
  const bool ok = CMessageFormDlg::InitFields();
  SetWindowText((list_.GetTitle() + CStr(u" ") + CStr(GetWindowText().c_str())).Std());
  if (changed) SetModified(true);
  return ok;
}

bool CSPCVarListEditor::CanAccept() {
  if (!CMessageFormDlg::CanAccept()) return false;
  list_.GetTable().Reset();
  for (int i = 0; i < 80; ++i)
    if (selected_[static_cast<size_t>(i)]) list_.AddVariable(CSPCVariable(static_cast<uint16_t>(CSPCVariable::kFirstId + i)));
  return true;
}

int CSPCVarListEditor::OnPageButton(zEvent* e) {
  const int id = e ? static_cast<int>(e->id) : 0;
  if (id >= IDC_FIRST_PAGE_BUTTON && id <= IDC_LAST_PAGE_BUTTON) OpenFoamPage(id - IDC_FIRST_PAGE_BUTTON);
  return 1;
}

bool CSPCVarListEditor::OpenFoamPage(int k) {
  if (k < 0 || k > 4) return false;
  const int templateId = IDD_FOAM_PAGE_FIRST + k;
  if (!GetDialogTemplateSize(templateId).created) return false;
  // The boxes here show what the foam page changed.
  SaveFields();
  CSPCFoamEditor page(this, templateId, selected_);
  const bool accepted = page.RunModal();
  if (accepted) UpdateFields();
  return accepted;
}

CSPCFoamEditor::CSPCFoamEditor(plat::Window* parent, int templateId, SPCFlags& target)
    : CMessageFormDlg(parent, templateId), flags_(target), target_(target) {}

bool CSPCFoamEditor::InitFields() {
  BindChecks(*this, flags_);
  return CMessageFormDlg::InitFields();
}

bool CSPCFoamEditor::CanAccept() {
  if (!CMessageFormDlg::CanAccept()) return false;
  target_ = flags_;
  return true;
}

// ---------------------------------------------------------------- installation

void InstallPycSPCEditors() {
  CSPCVarList::SetEditor([](CSPCVarList& list, plat::Window* parent) {
    const int templateId = CSPCVarListEditor::TemplateFor(list);
    if (!GetDialogTemplateSize(templateId).created) return false;
    CSPCVarListEditor dialog(parent, templateId, list);
    return dialog.RunModal();
  });
  CSPCOpt::SetOptionsEditorOpener([](CSPCOpt& options, plat::Window* parent) {
    auto* frame = dynamic_cast<CContainer*>(parent);
    if (!frame || !GetDialogTemplateSize(CSPCOptEditor::IDD).created) return false;
    auto* editor = new CSPCOptEditor(CSPCOptEditor::IDD, &options, frame);
    editor->InitFields();
    return true;
  });
  CDocumentContainer::PageProvider previous = CDocumentContainer::GetPageProvider();
  CDocumentContainer::SetPageProvider(
      [previous](CDocumentContainer& container, CCoordSubset& record, int operation, int extra) {
        if (auto* spc = dynamic_cast<CSPCOpt*>(&record)) return spc->CreateEditorPages(&container);
        return previous ? previous(container, record, operation, extra) : false;
      });
}

}  // namespace NPyc
