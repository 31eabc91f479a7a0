#include "reports/spc/ui/SPCGraphSetEditor.h"

#include "core/FormatText.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/FieldData.h"
#include "forms/QdMinMaxSubEditor.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "platform/ui/DialogTemplate.h"
#include "reports/spc/SPCGraphSet.h"
#include "reports/spc/SPCReportOpt.h"
#include "reports/spc/SPCVarComboBox.h"

namespace {

bool TemplateHas(int templateId, int id) {
  auto t = plat::FindDialogTemplate(templateId);
  return t && t->FindControl(id);
}

CSPCGraphSetEditor::ControlDataRunner& Runner() {
  static CSPCGraphSetEditor::ControlDataRunner r;
  return r;
}

// A radio group over a u16 choice; a stored value beyond the buttons reads
// as the first.
CQdRadioField* AddChoice(CQdFieldContainerBase& c, uint16_t& value, int first, int last) {
  if (value > static_cast<uint16_t>(last - first)) value = 0;
  return static_cast<CQdRadioField*>(c.AddField(new CQdRadioField(first, last, MakeFieldData(&value))));
}

}  // namespace

void CSPCGraphSetEditor::SetControlDataRunner(ControlDataRunner runner) { Runner() = std::move(runner); }

CSPCGraphSetEditor::CSPCGraphSetEditor(CSPCGraphSet* set, CContainer* frame)
    : CQdEditor(IDD_GRAPH_SET, frame, set, set ? set->GetFileSpec() : CFileSpec()), set_(set) {
  if (!set_) return;
  const int t = IDD_GRAPH_SET;
  CSPCReportOpt* options = set_->GetSPCOptions();
  const CBaseSPCVarList* list = options ? options->GetVarList() : nullptr;

  if (TemplateHas(t, IDC_REGRESSION) && TemplateHas(t, IDC_CONTROL_CHART)) {
    if (CQdRadioField* calc = AddChoice(*this, set_->CalcTypeRef(), IDC_REGRESSION, IDC_CONTROL_CHART))
      calc->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CSPCGraphSetEditor::OnCalcTypeClicked);
  }
  auto combo = [&](int id, uint16_t* bound) {
    if (!list || !TemplateHas(t, id)) return;
    auto* field = static_cast<CSPCVarComboBox*>(AddField(new CSPCVarComboBox(*list, id, bound)));
    if (field) field->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CSPCGraphSetEditor::OnVariableChanged);
  };
  combo(IDC_X_VARIABLE, &set_->XVariableRef());
  if (TemplateHas(t, IDC_X_MIN) && TemplateHas(t, IDC_X_MAX) && TemplateHas(t, IDC_X_AUTO)) {
    CGraphAxisOptions& x = set_->GetXAxis();
    xMin_ = AddNumericEditField(IDC_X_MIN, x.MinimumRef(), 0, 0);
    xMax_ = AddNumericEditField(IDC_X_MAX, x.MaximumRef(), IDC_X_MAX_LABEL, 0);
    xAuto_ = AddShortCheckField(x.AutoScalingRef(), IDC_X_AUTO);
    if (xAuto_) xAuto_->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CSPCGraphSetEditor::OnAxisAutoClicked);
    AddMinMaxSubEditor(this, xMin_, xMax_);
  }
  for (int g = 0; g < CSPCGraphSet::kGraphs; ++g) {
    combo(kYVariable[g], &set_->YVariableRef(g));
    CGraphAxisOptions& y = set_->GetYAxis(g);
    auto* mn = AddNumericEditField(kYMin[g], y.MinimumRef(), 0, 0);
    auto* mx = AddNumericEditField(kYMax[g], y.MaximumRef(), 0, 0);
    if (CQdCheckField* automatic = AddShortCheckField(y.AutoScalingRef(), kYAuto[g])) {
      if (mn) automatic->DisableWhenChecked(mn, false);
      if (mx) automatic->DisableWhenChecked(mx, false);
    }
    AddMinMaxSubEditor(this, mn, mx);
    if (CQdButtonField* b = AddButtonField(kControlButton[g])) {
      b->GetClickedServer().AddHandler(SEventRegistration{0, 0,
                                                          [this, g](zEvent*) {
                                                            EditControlData(g + 1);
                                                            return 1;
                                                          },
                                                          kEventClicked, this});
    }
  }
  if (TemplateHas(t, IDC_SORT_FIRST)) AddChoice(*this, set_->SortRef(), IDC_SORT_FIRST, IDC_SORT_LAST);
  InitFields();
}

CSPCGraphSetEditor::~CSPCGraphSetEditor() = default;

bool CSPCGraphSetEditor::InitFields() {
  const bool ok = CQdEditor::InitFields();
  UpdateControls();
  return ok;
}

void CSPCGraphSetEditor::RevertData() {
  CQdEditor::RevertData();
  RefreshTitle();
}

int CSPCGraphSetEditor::OnCalcTypeClicked(zEvent*) {
  UpdateControls();
  return 0;
}

int CSPCGraphSetEditor::OnVariableChanged(zEvent*) {
  RefreshTitle();
  return 0;
}

int CSPCGraphSetEditor::OnAxisAutoClicked(zEvent*) {
  UpdateControls();
  return 0;
}

void CSPCGraphSetEditor::UpdateControls() {
  if (!set_ || !GetWnd()) return;
  const bool control = set_->GetCalcType() == CSPCGraphSet::kControlChart;
  if (FindField(IDC_SORT_FIRST)) EnableField(IDC_SORT_FIRST, control);
  for (int id = IDC_SORT_FIRST; id <= IDC_SORT_LAST; ++id)
    if (plat::Window* w = GetDlgItem(id)) w->EnableWindow(control);
  if (plat::Window* w = GetDlgItem(IDC_CONTROL_GROUP)) w->EnableWindow(control);
  if (plat::Window* w = GetDlgItem(IDC_REGRESSION_GROUP)) w->EnableWindow(!control);
  if (FindField(IDC_X_VARIABLE)) EnableField(IDC_X_VARIABLE, !control);
  if (xAuto_) xAuto_->Enable(!control);
  const bool limits = !control && !set_->GetXAxis().IsAutomatic();
  if (xMin_) xMin_->Enable(limits);
  if (xMax_) xMax_->Enable(limits);
  RefreshTitle();
}

void CSPCGraphSetEditor::RefreshTitle() {
  if (!set_) return;
  if (CSPCReportOpt* options = set_->GetSPCOptions()) options->NumberDuplicateGraphSets();
  if (CContainer* frame = GetDocumentFrame())
    if (CContainer* parent = frame->GetParentContainer()) parent->RefreshAll();
  SetTitle(set_->GetDisplayName());
}

void CSPCGraphSetEditor::EditControlData(int n) {
  if (!set_ || n < 1 || n > CSPCGraphSet::kGraphs) return;
  CSPCControlData& data = set_->GetControlData(n - 1);
  const CSPCControlData before = data;
  CSPCControlDataEdit dialog(GetWnd(), data, CStr(FormatFromStringId(IDS_SPC_CONTROL_DATA_TITLE) % n));
  const bool accepted = Runner() ? Runner()(dialog) : dialog.RunModal();
  if (accepted) SetModified(true);
  else data = before;
}

CSPCControlDataEdit::CSPCControlDataEdit(plat::Window* parent, CSPCControlData& data, const CStr& title)
    : CMessageFormDlg(parent, IDD_CONTROL_DATA), data_(data), title_(title) {}

bool CSPCControlDataEdit::InitFields() {
  if (!built_) {
    built_ = true;
    CQdRadioField* centre = AddChoice(*this, data_.CenterKindRef(), IDC_CENTER_FIRST, IDC_CENTER_FIRST + 2);
    CQdRadioField* limit = AddChoice(*this, data_.LimitKindRef(), IDC_LIMIT_FIRST, IDC_LIMIT_FIRST + 2);
    auto* value = AddNumericEditField(IDC_CENTER_VALUE, data_.CenterValueRef(), 0, IDC_CENTER_UNIT);
    auto* sigma = AddNumericEditField(IDC_SIGMA, data_.SigmaMultipleRef(), 0, IDC_SIGMA_UNIT);
    auto* l1 = AddNumericEditField(IDC_LIMIT1, data_.Limit1Ref(), 0, IDC_LIMIT1_UNIT);
    auto* l2 = AddNumericEditField(IDC_LIMIT2, data_.Limit2Ref(), 0, IDC_LIMIT2_UNIT);
    if (centre && value) centre->EnableWhenSelected(value, IDC_CENTER_VALUE_CHOICE, false);
    if (limit && sigma) limit->EnableWhenSelected(sigma, IDC_LIMIT_SIGMA_CHOICE, false);
    if (limit && l1) limit->EnableWhenSelected(l1, IDC_LIMIT_VALUES_CHOICE, false);
    if (limit && l2) limit->EnableWhenSelected(l2, IDC_LIMIT_VALUES_CHOICE, false);
  }
  const bool ok = CMessageFormDlg::InitFields();
  if (!title_.IsEmpty()) SetTitle(title_);
  return ok;
}
