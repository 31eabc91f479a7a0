#include "gasads/ui/AdsParamEditor.h"

#include "adsorptive/AdsorptiveFileCatalog.h"
#include "adsorptive/ui/AdsorptiveCombos.h"
#include "core/UnitTypes.h"
#include "forms/Container.h"
#include "forms/QdFormView.h"
#include "forms/QdNumericEditField.h"
#include "forms/UnitText.h"
#include "gasads/reports/AdsParameters.h"
#include "reports/output/InteractiveModalDialog.h"

namespace {

const CStr& NoGas() {
  static const CStr text(u"  ");
  return text;
}

// The two-blank entry, or any text that is blanks only, stands for no adsorptive.
bool IsBlank(const CStr& text) {
  for (int i = 0; i < text.GetLength(); ++i)
    if (text.GetAt(i) != u' ') return false;
  return true;
}

constexpr double kValueMin = 0.0, kValueMax = 100.0;

}  // namespace

CAdsParamFields::CAdsParamFields(AdsParameters& table, CQdFieldContainerBase& container, CQdEditorBase* editor,
                                 const CUnits& units, std::function<void()> onChanged)
    : table_(table), editor_(editor), onChanged_(std::move(onChanged)) {
  CMnemonicSet mnemonics;
  for (int i = 0; i < kRows; ++i) {
    auto* value = new CQdNumericEditField<double>(IDC_ADS_VALUE_FIRST + i, table_[i].values[0], 9, 5, 0, 0, units);
    if (container.AddField(value)) {
      value->SetRange(kValueMin, kValueMax);
      value->updateImmediately = true;
      value->setNotifyChanged([this] { NotifyChanged(); });
    } else {
      value = nullptr;
    }
    values_.push_back(value);

    // Row 0 gathers the adsorptives once; the other rows take its list.
    if (i == 0) mnemonics = CollectAdsorptiveMnemonics({AdsorbateBlendFilter(editor_)});
    auto* combo = new CGasMnemonicComboBox(IDC_ADS_GAS_FIRST + i, mnemonics, CStr());
    if (container.AddField(combo))
      combo->AddItem(NoGas(), 8, false);
    else
      combo = nullptr;
    combos_.push_back(combo);
  }
}

void CAdsParamFields::InitGasCombos() {
  for (int i = 0; i < kRows; ++i) {
    CGasMnemonicComboBox* combo = combos_[i];
    if (!combo) continue;
    const CStr& name = table_[i].GetName();
    if (!name.IsEmpty() && combo->SelectString(name, true) < 0) combo->AddItem(name, i, true);
    if (name.IsEmpty()) combo->SelectString(NoGas(), true);
    combo->setNotifySelChanged([this, i] { OnGasSelected(i); });
  }
}

void CAdsParamFields::SelectRowNames() {
  for (int i = 0; i < kRows; ++i) {
    CGasMnemonicComboBox* combo = combos_[i];
    if (!combo || !combo->GetWnd()) continue;
    const CStr& name = table_[i].GetName();
    const bool was = combo->EnableNotify(false);
    combo->SelectString(name.IsEmpty() ? NoGas() : name, true);
    combo->EnableNotify(was);
  }
}

void CAdsParamFields::SetValueRange(int column, double minimum, double maximum) {
  if (column != 0) return;
  for (CQdNumericEditField<double>* f : values_)
    if (f) f->SetRange(minimum, maximum);
}

void CAdsParamFields::OnGasSelected(int row) {
  if (refusing_ || row < 0 || row >= kRows || !combos_[row]) return;
  CGasMnemonicComboBox* combo = combos_[row];
  // The browse entry asks for an adsorptive file and adds its adsorptive.
  combo->OnSelect(6, 0);
  const int sel = combo->GetCurSel();
  if (sel < 0) return;
  const CStr text = combo->GetText(sel);
  if (IsBlank(text)) {
    table_[row].Assign(AdsData::Empty());
    if (values_[row]) values_[row]->Load();
    if (editor_) editor_->SetModified(true);
    return;
  }
  const uint16_t k = table_.IndexOfName(text);
  if (k == AdsParameters::kNotFound || k == row) {
    table_[row].SetName(text);
    if (editor_) editor_->SetModified(true);
    return;
  }
  // Another row holds this adsorptive: the choice is refused, the row keeps
  // what it had.
  refusing_ = true;
  const bool was = combo->EnableNotify(false);
  combo->SelectString(NoGas(), true);
  combo->EnableNotify(was);
  refusing_ = false;
  if (editor_) editor_->ShowStatusText(CStr(IDS_ADS_ALREADY_LISTED));
}

SAdsAttributeFilter AdsorbateBlendFilter(CQdEditorBase* form) {
  // An option dialog shows no record of its own: the editor it opened over
  // (itself perhaps a dialog) leads to the document.
  for (int depth = 0; form && depth < 8; ++depth) {
    auto* dialog = dynamic_cast<CInteractiveModalDialog*>(form);
    if (!dialog || !dialog->GetEditor() || dialog->GetEditor() == form) break;
    form = dialog->GetEditor();
  }
  return form ? MakeBlendFilterFor(*form) : MakeBlendFilterFor(static_cast<const CSubsetOptions*>(nullptr));
}

// ---------------------------------------------------------------- form view

CAdsParamEditor::CAdsParamEditor(int templateId, AdsParameters& table, CContainer* frame, const CUnits& units,
                                 std::function<void()> onChanged)
    : CQdEditor(templateId, frame, &table, CFileSpec()) {
  fields_ = std::make_shared<CAdsParamFields>(table, *this, this, units, std::move(onChanged));
  if (!units.Factors().empty()) AddField(new CUnitText(IDC_ADS_UNIT, units));
  InitFields();
  fields_->InitGasCombos();
}

void CAdsParamEditor::UpdateFields() {
  CQdEditor::UpdateFields();
  if (fields_) fields_->SelectRowNames();
}

void CAdsParamEditor::RevertData() {
  CQdEditor::RevertData();
  if (fields_) {
    fields_->SelectRowNames();
    fields_->NotifyChanged();
  }
}

// ---------------------------------------------------------------- dialog

CAdsParamDlg::CAdsParamDlg(int templateId, CQdEditorBase* owner, AdsParameters& table, const CUnits& units,
                           std::function<void()> onChanged)
    : CInteractiveModalDialog(owner, templateId, &table) {
  fields_ = std::make_shared<CAdsParamFields>(table, *this, this, units, std::move(onChanged));
  if (!units.Factors().empty()) AddField(new CUnitText(IDC_ADS_UNIT, units));
}

bool CAdsParamDlg::InitFields() {
  const bool ok = CInteractiveModalDialog::InitFields();
  fields_->InitGasCombos();
  return ok;
}

void CAdsParamDlg::UpdateFields() {
  CInteractiveModalDialog::UpdateFields();
  if (fields_) fields_->SelectRowNames();
}

// ---------------------------------------------------------------- openers

namespace {

CAdsParamEditor* OpenForm(int templateId, AdsParameters& table, CContainer* frame, const CUnits& units,
                          std::function<void()> onChanged) {
  if (!frame || !GetDialogTemplateSize(templateId).created) return nullptr;
  // One editor of the table per document: an open one is shown again.
  const int open = frame->FindChildWithPage(templateId);
  if (open >= 0) {
    frame->ShowChild(open, true);
    frame->ActivateChild(open);
    return dynamic_cast<CAdsParamEditor*>(frame->GetChild(open)->GetActivePage());
  }
  auto* editor = new CAdsParamEditor(templateId, table, frame, units, std::move(onChanged));
  editor->SetValueRange(0, kValueMin, kValueMax);
  return editor;
}

bool RunDialog(int templateId, AdsParameters& table, CQdEditorBase* owner, const CUnits& units,
               std::function<void()> onChanged) {
  if (!GetDialogTemplateSize(templateId).created) return false;
  CAdsParamDlg dlg(templateId, owner, table, units, std::move(onChanged));
  dlg.SetValueRange(0, kValueMin, kValueMax);
  return dlg.RunModal();
}

}  // namespace

CAdsParamEditor* OpenBJHAdsEditor(AdsParameters& table, CContainer* frame, bool dollimoreHeal,
                                  std::function<void()> onChanged) {
  return OpenForm(dollimoreHeal ? IDD_DH_ADS_PARAMS : IDD_BJH_ADS_PARAMS, table, frame, UT_SmallLength(),
                  std::move(onChanged));
}

bool RunBJHAdsDialog(AdsParameters& table, CQdEditorBase* owner, bool dollimoreHeal, std::function<void()> onChanged) {
  return RunDialog(dollimoreHeal ? IDD_DH_ADS_PARAMS : IDD_BJH_ADS_PARAMS, table, owner, UT_SmallLength(),
                   std::move(onChanged));
}

CAdsParamEditor* OpenDubininAdsEditor(AdsParameters& table, CContainer* frame, std::function<void()> onChanged) {
  return OpenForm(IDD_DUBININ_ADS_PARAMS, table, frame, CUnits(), std::move(onChanged));
}

bool RunDubininAdsDialog(AdsParameters& table, CQdEditorBase* owner, std::function<void()> onChanged) {
  return RunDialog(IDD_DUBININ_ADS_PARAMS, table, owner, CUnits(), std::move(onChanged));
}
