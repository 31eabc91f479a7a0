#include "forms/CheckField.h"

#include "forms/EditorBase.h"

int CQdCheckField::SEnableWhenChecked::Evaluate() {
  if (data->Get() != 0) return enableMode ? 0 : 2;
  return enableMode ? 1 : 3;
}

CQdCheckField::CQdCheckField(int controlId, std::shared_ptr<CQdFieldData> data) : CQdButtonField(controlId), data_(std::move(data)) {}

void CQdCheckField::SetCheck(int state) {
  data_->Set(state);
  if (Exists()) plat::Button::SetCheck(data_->Get() != 0 ? plat::BST_CHECKED : plat::BST_UNCHECKED);
  ApplyRules();
}

bool CQdCheckField::IsChecked() {
  if (Exists()) return GetCheck() == plat::BST_CHECKED;
  return data_->Get() != 0;
}

void CQdCheckField::AddRule(CQdField* target, bool enableMode, bool cascade, bool whileDisabled) {
  auto rule = std::make_shared<SEnableWhenChecked>(data_, enableMode);
  rules_.push_back(rule);
  dependents_.push_back({target, rule, cascade, whileDisabled});
}

void CQdCheckField::EnableWhenChecked(CQdField* target, bool cascade) { AddRule(target, true, cascade); }
void CQdCheckField::DisableWhenChecked(CQdField* target, bool cascade) { AddRule(target, false, cascade); }
void CQdCheckField::DisableWhenCheckedAlone(CQdField* target) { AddRule(target, false, false, true); }

void CQdCheckField::ApplyRules() {
  // A disabled box leaves its dependents alone, except those that follow its
  // stored state whatever its own state.
  const bool enabled = IsEnabled();
  for (auto& d : dependents_) {
    if (!enabled && !d.whileDisabled) continue;
    auto rule = d.rule.lock();
    if (!rule || !d.target) continue;
    int r = rule->Evaluate();
    if (r == 0 || r == 3) d.target->Enable(true);
    else d.target->Disable();
  }
}

bool CQdCheckField::SetContainer(CQdEditorBase* container) {
  if (Exists()) return true;
  if (!AttachButton(container)) return false;
  Load();
  return true;
}

void CQdCheckField::Enable(bool enable) {
  CQdField::Enable(enable);
  ApplyRules();
}

void CQdCheckField::Disable() {
  CQdField::Enable(false);
  for (auto& d : dependents_) {
    if (d.cascade && d.target) d.target->Disable();
  }
}

bool CQdCheckField::EnableNotify(bool enable) {
  bool was = CQdButtonField::EnableNotify(enable);
  changedServer_.Enable(enable);
  return was;
}

bool CQdCheckField::Save() {
  bool ok = CQdField::Save();
  if (ok) {
    if (Exists()) data_->Set(GetCheck() == plat::BST_CHECKED ? 1 : 0);
    else data_->Set(data_->Get() != 0 ? 1 : 0);
  }
  if (container_) container_->ApplyMemberRules();
  return ok;
}

void CQdCheckField::Load() {
  if (!container_) return;
  data_->Set(data_->Get() != 0 ? 1 : 0);
  if (Exists()) plat::Button::SetCheck(data_->Get() != 0 ? plat::BST_CHECKED : plat::BST_UNCHECKED);
  ApplyRules();
}

void CQdCheckField::OnClicked() {
  Save();
  ApplyRules();
  clickedServer_.Fire(this, kEventClicked, static_cast<uint32_t>(controlId_), 0, nullptr);
  changedServer_.Fire(this, kEventChanged, static_cast<uint32_t>(controlId_), 0, nullptr);
}
