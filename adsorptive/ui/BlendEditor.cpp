#include "adsorptive/ui/BlendEditor.h"

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/AdsorptiveEditorRules.h"
#include "adsorptive/AdsorptiveData.h"
#include "adsorptive/ui/AdsorptiveCombos.h"
#include "forms/CheckField.h"
#include "forms/FieldData.h"
#include "forms/QdComboField.h"
#include "forms/QdNumericEditField.h"
#include "forms/StaticField.h"
#include "platform/ui/Controls.h"

namespace {
CStr NameOr(const CStr& name) { return name.IsEmpty() ? CStr(IDS_NEW_ADSORPTIVE_NAME) : name; }
}  // namespace

CBlendEditor::CBlendEditor(plat::Window* parent, CAdsorptiveDataSubset& record)
    : CMessageFormDlg(parent, IDD_BLEND_EDITOR, false, true), record_(record) {
  TrackData(record_);
  SAdsorptiveData& d = record_.Data();
  NormalizeAdsorptiveLists(d);
  active_.SetValue(d.isBlend ? d.activeGasConcentration.GetValue() : 0.0);
  balanceField_ = AddNumericEditField(IDC_BLEND_BALANCE, balance_, 0, 207);
  AddStaticField(IDC_BLEND_BALANCE_NAME, NameOr(d.balanceGas));
  AddNumericEditField(IDC_BLEND_ACTIVE, active_, 0, 208);
  AddStaticField(IDC_BLEND_ACTIVE_NAME, NameOr(d.activeGas));
  for (int i = 0; i < 4; ++i) {
    const size_t k = static_cast<size_t>(i);
    used_[k] = d.extraComponentUsed[k];
    concentrations_[k].SetValue(d.extraComponentConcentration[k].GetValue());
    auto* check = static_cast<CQdCheckField*>(AddField(new CQdCheckField(IDC_BLEND_USED0 + i, MakeFieldData(&used_[k]))));
    names_[k] = d.extraComponentName[k];
    combos_[k] = AddBlendComponentCombo(*this, IDC_BLEND_COMBO0 + i, names_[k], record_.GetFileSpec(),
                                        [this] { OnComponentChanged(); });
    auto* conc = AddNumericEditField(IDC_BLEND_CONC0 + i, concentrations_[k], 0, 209 + i);
    if (conc) conc->updateImmediately = true;
    if (check) {
      if (combos_[k]) check->EnableWhenChecked(combos_[k], false);
      if (conc) check->EnableWhenChecked(conc, false);
      check->setNotifyClicked([this] { OnComponentChanged(); });
    }
    if (conc) conc->setNotifyChanged([this] { OnComponentChanged(); });
  }
}

void CBlendEditor::FillCombo(int i) {
  CQdComboBoxField* c = combos_[static_cast<size_t>(i)];
  if (!c) return;
  // The component combo lists the plain gases of the folder by name, the
  // stored name selected.
  blocked_ = true;
  c->Load();
  blocked_ = false;
}

bool CBlendEditor::InitFields() {
  const bool r = CMessageFormDlg::InitFields();
  // The two shares are shown, never typed.
  for (int id : {IDC_BLEND_BALANCE, IDC_BLEND_ACTIVE})
    if (auto* edit = dynamic_cast<plat::Edit*>(GetDlgItem(id))) edit->SetReadOnly(true);
  for (int i = 0; i < 4; ++i) FillCombo(i);
  OnComponentChanged();
  return r;
}

void CBlendEditor::OnComponentChanged() {
  if (blocked_) return;
  SAdsorptiveData& d = record_.Data();
  for (int i = 0; i < 4; ++i) {
    const size_t k = static_cast<size_t>(i);
    d.extraComponentUsed[k] = used_[k];
    d.extraComponentConcentration[k].SetValue(concentrations_[k].GetValue());
    CQdComboBoxField* c = combos_[k];
    if (c && d.extraComponentUsed[k] && c->GetCurSel() >= 0) d.extraComponentName[k] = c->GetText(c->GetCurSel());
  }
  const SBlendBalance b = ComputeBlendBalance(d);
  balance_.SetValue(b.balance);
  if (balanceField_) balanceField_->Load();
  status_ = b.status ? CStr(b.status) : CStr();
  if (b.status == IDS_BLEND_NEGATIVE_BALANCE && balanceField_) OnFieldError(balanceField_);
  else if (b.status && b.unnamedComponent >= 0 && b.unnamedComponent < static_cast<int>(combos_.size()) &&
           combos_[static_cast<size_t>(b.unnamedComponent)])
    // A status of no component (the blend's own, with no field 201) marks no combo.
    OnFieldError(combos_[static_cast<size_t>(b.unnamedComponent)]);
  EnableField(plat::IDOK, b.status == 0 && !HasFieldErrors());
  ShowStatusText(status_);
}

bool CBlendEditor::CanAccept() {
  OnComponentChanged();
  return status_.IsEmpty() && CMessageFormDlg::CanAccept();
}

void CBlendEditor::ShowStatusText(const CStr& text) {
  // The balance share is computed, never typed: its range error says why in
  // the dialog's own words (the share left for the balance gas is negative).
  const bool balanceRange = balanceField_ && balanceField_->HasError() && text == balanceField_->GetErrorText();
  CMessageFormDlg::ShowStatusText(text.IsEmpty() || (balanceRange && !status_.IsEmpty()) ? status_ : text);
}

bool RunBlendEditor(plat::Window* parent, CAdsorptiveDataSubset& record) {
  CBlendEditor dlg(parent, record);
  return dlg.RunModal();
}
