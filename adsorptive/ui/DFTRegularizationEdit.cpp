#include "adsorptive/ui/DFTRegularizationEdit.h"

#include "adsorptive/DFTModelChoice.h"
#include "adsorptive/ModelSpecChangeNotify.h"
#include "forms/CheckField.h"
#include "forms/EditorBase.h"
#include "forms/FieldData.h"
#include "forms/QdComboField.h"
#include "forms/QdNumericEditField.h"

namespace {
constexpr uint16_t kUserChoice = 14;
}

CDFTRegularizationEdit::CDFTRegularizationEdit(CDFTRegularization& reg, CQdEditorBase* parent,
                                               CModelSpecChangeNotify* notify, bool flagCheck)
    : CSubEditor(parent), reg_(reg), notify_(notify), lastChoice_(reg.IsLastChoice()) {
  choice_ = static_cast<CQdComboBoxField*>(AddField(new CQdComboBoxField(IDC_DFT_REG_CHOICE)));
  if (choice_) {
    choice_->SetStoreOnSelection(false);
    FillChoices();
    choice_->setNotifySelChanged([this] { OnChoiceSelected(); });
  }
  value_ = AddNumericEditField(IDC_DFT_REG_VALUE, reg_.params[kUserChoice]);
  if (value_) {
    value_->Enable(reg_.selection == kUserChoice);
    if (notify_) value_->updateImmediately = true;
    value_->setNotifyChanged([this] { OnUserValueChanged(); });
  }
  plat::Window* window = parent ? parent->GetWnd() : nullptr;
  if (window) {
    if (flagCheck && window->GetDlgItem(IDC_DFT_REG_FLAG)) {
      auto* flag = static_cast<CQdCheckField*>(AddField(new CQdCheckField(IDC_DFT_REG_FLAG, MakeFieldData(&reg_.flag))));
      if (flag && notify_) flag->setNotifyClicked([this] { notify_->OnModelChanged(); });
    }
    if (window->GetDlgItem(IDC_DFT_REG_LAST)) {
      last_ = AddBoolCheckField(IDC_DFT_REG_LAST, lastChoice_);
      if (last_) last_->setNotifyClicked([this] { OnLastChoiceClicked(); });
    }
  }
}

void CDFTRegularizationEdit::FillChoices() {
  if (!choice_) return;
  const std::vector<CStr> texts = DFTRegularizationChoiceTexts(reg_);
  choice_->ResetContent();
  for (size_t i = 0; i < texts.size(); ++i)
    choice_->AddItem(texts[i], static_cast<int>(i), i == reg_.selection);
}

void CDFTRegularizationEdit::UpdateFields() {
  lastChoice_ = reg_.IsLastChoice();
  FillChoices();
  if (value_) {
    value_->Load();
    value_->Enable(reg_.selection == kUserChoice);
  }
  if (last_) last_->Load();
}

void CDFTRegularizationEdit::SetSelection(uint16_t n) {
  if (n >= CDFTRegularization::kChoices || !choice_) return;
  choice_->SetCurSel(n, true);
  OnChoiceSelected();
}

int CDFTRegularizationEdit::OnChoiceSelected() {
  const int sel = choice_ ? choice_->GetCurSel() : -1;
  if (sel < 0 || sel >= CDFTRegularization::kChoices || sel == reg_.selection) return 0;
  reg_.selection = static_cast<uint16_t>(sel);
  if (value_) value_->Enable(sel == kUserChoice);
  lastChoice_ = reg_.IsLastChoice();
  if (last_) last_->SetCheck(lastChoice_ ? 1 : 0);
  if (CQdEditorBase* p = GetParent()) p->SetModified(true);
  if (notify_) notify_->OnRegularizationChanged();
  return 1;
}

int CDFTRegularizationEdit::OnUserValueChanged() {
  FillChoices();
  if (notify_) notify_->OnRegularizationValueChanged();
  return 0;
}

int CDFTRegularizationEdit::OnLastChoiceClicked() {
  if (!choice_ || !last_) return 0;
  choice_->SetCurSel(last_->IsChecked() ? static_cast<uint16_t>(CDFTRegularization::kLastChoice) : kUserChoice, true);
  return OnChoiceSelected();
}

CDFTRegularizationEdit* CreateDFTRegularizationEdit(CDFTRegularization& reg, CQdEditorBase& parent,
                                                    CModelSpecChangeNotify* notify, bool flagCheck) {
  auto* edit = new CDFTRegularizationEdit(reg, &parent, notify, flagCheck);
  return static_cast<CDFTRegularizationEdit*>(parent.AddSubEditor(edit));
}
