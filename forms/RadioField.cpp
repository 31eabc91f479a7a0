#include "forms/RadioField.h"

#include <map>
#include <set>

#include "forms/EditorBase.h"
#include "platform/ui/Dialog.h"

void CQdRadioButton::OnClicked() {
  if (!Exists() || !container_) return;
  if (group_ && group_->GetWnd()) group_->OnButtonClicked(this);
  clickedServer_.Fire(this, kEventClicked, static_cast<uint32_t>(controlId_), 0, nullptr);
}

void CQdRadioButton::OnFocusIn(plat::Window* previous) {
  if (group_) group_->OnSetFocus(previous);
}

void CQdRadioButton::OnFocusOut(plat::Window* next) {
  if (group_) group_->OnKillFocus(next);
}

int CQdRadioField::SEnableWhenChecked::Evaluate() {
  if (data->Get() == index) return enableMode ? 0 : 2;
  return enableMode ? 1 : 3;
}

CQdRadioField::CQdRadioField(int firstId, int lastId, std::shared_ptr<CQdFieldData> data)
    : CQdField(firstId), firstId_(firstId), lastId_(lastId), data_(std::move(data)) {
  for (int id = firstId; id <= lastId; ++id) pending_.push_back({true, true, id, std::nullopt});
  unsigned count = lastId >= firstId ? static_cast<unsigned>(lastId - firstId + 1) : 0;
  if (static_cast<unsigned>(data_->Get()) >= count) data_->Set(0);
}

CQdRadioField::~CQdRadioField() = default;

CQdRadioField::SPending* CQdRadioField::FindPending(int id) {
  for (auto& p : pending_) {
    if (p.buttonId == id) return &p;
  }
  return nullptr;
}

CQdRadioButton* CQdRadioField::GetButton(int id) const {
  for (auto& b : buttons_) {
    if (b->GetControlId() == id) return b.get();
  }
  return nullptr;
}

bool CQdRadioField::IsGroupButton(const plat::Window* w) const {
  if (!w) return false;
  for (auto& b : buttons_) {
    if (b->IsSameWindow(w)) return true;
  }
  return false;
}

void CQdRadioField::EnableWhenSelected(CQdField* target, int buttonId, bool cascade) {
  auto r = std::make_shared<SEnableWhenChecked>(data_, buttonId - firstId_, true);
  rules_.push_back(r);
  dependents_.push_back({target, r, cascade});
}

void CQdRadioField::DisableWhenSelected(CQdField* target, int buttonId, bool cascade) {
  auto r = std::make_shared<SEnableWhenChecked>(data_, buttonId - firstId_, false);
  rules_.push_back(r);
  dependents_.push_back({target, r, cascade});
}

void CQdRadioField::EnableChoice(int buttonId, bool enable) {
  if (SPending* p = FindPending(buttonId)) p->enabled = enable;
  if (CQdRadioButton* b = GetButton(buttonId)) b->Enable(enable);
  Load();
}

void CQdRadioField::ShowChoice(int buttonId, bool show) {
  if (SPending* p = FindPending(buttonId)) p->visible = show;
  if (CQdRadioButton* b = GetButton(buttonId)) b->Show(show);
  Load();
}

void CQdRadioField::SetChoiceText(int buttonId, const CStr& caption) {
  if (SPending* p = FindPending(buttonId)) p->caption = caption;
  if (CQdRadioButton* b = GetButton(buttonId)) b->SetText(caption);
}

void CQdRadioField::ApplyRules() {
  if (!IsEnabled()) {
    for (auto& d : dependents_) {
      if (d.cascade && d.target) d.target->Disable();
    }
    return;
  }
  std::map<CQdField*, std::set<int>> verdicts;
  for (auto& d : dependents_) {
    auto rule = d.rule.lock();
    if (rule && d.target) verdicts[d.target].insert(rule->Evaluate());
  }
  for (auto& [target, results] : verdicts) {
    if (results.count(0)) {
      target->Enable(true);
    } else if (results.count(1) || results.count(2)) {
      target->Load();
      target->Disable();
    } else if (results.count(3)) {
      target->Enable(true);
    }
  }
}

bool CQdRadioField::SetContainer(CQdEditorBase* container) {
  if (!buttons_.empty()) return true;
  if (static_cast<unsigned>(data_->Get()) > static_cast<unsigned>(lastId_ - firstId_)) data_->Set(0);
  bool ok = CQdField::SetContainer(container);
  plat::Window* wnd = container_ ? container_->GetWnd() : nullptr;
  if (wnd) {
    for (int id = firstId_; id <= lastId_; ++id) {
      if (!wnd->GetDlgItem(id)) continue;
      auto b = std::make_unique<CQdRadioButton>(id, this);
      b->SetContainer(container_);
      buttons_.push_back(std::move(b));
    }
  }
  for (auto& p : pending_) {
    CQdRadioButton* b = GetButton(p.buttonId);
    if (!b) continue;
    if (!p.visible) b->Hide();
    else if (!p.enabled) b->Disable();
    if (p.caption) b->SetText(*p.caption);
  }
  if (!buttons_.empty()) pending_.clear();
  Load();
  return ok;
}

void CQdRadioField::Enable(bool enable) {
  for (auto& p : pending_) p.enabled = enable;
  for (auto& b : buttons_) b->Enable(enable);
  Load();
}

void CQdRadioField::Show(bool show) {
  for (auto& p : pending_) p.visible = show;
  for (auto& b : buttons_) b->Show(show);
  Load();
}

bool CQdRadioField::IsEnabled() {
  if (!container_) return false;
  for (auto& b : buttons_) {
    if (b->IsEnabled()) return true;
  }
  return false;
}

bool CQdRadioField::HasFocus() {
  for (auto& b : buttons_) {
    if (b->HasFocus()) return true;
  }
  return false;
}

void CQdRadioField::SetFocus() {
  if (CQdRadioButton* b = GetButton(firstId_ + data_->Get())) b->SetFocus();
}

plat::Window* CQdRadioField::GetWnd() { return buttons_.empty() ? nullptr : buttons_.front()->GetWnd(); }

plat::Window& CQdRadioField::GetControl() { return buttons_.empty() ? noWindow_ : *buttons_.front(); }

std::vector<plat::Window*> CQdRadioField::GetWindows() {
  std::vector<plat::Window*> out;
  for (auto& b : buttons_) out.push_back(b.get());
  return out;
}

bool CQdRadioField::EnableNotify(bool enable) {
  bool was = CQdField::EnableNotify(enable);
  clickedServer_.Enable(enable);
  changedServer_.Enable(enable);
  return was;
}

bool CQdRadioField::Save() {
  bool ok = CQdField::Save();
  for (auto& b : buttons_) {
    if (b->Exists() && b->GetCheck() == plat::BST_CHECKED && b->IsEnabled()) {
      data_->Set(b->GetControlId() - firstId_);
      if (container_) container_->ApplyMemberRules();
      return ok;
    }
  }
  return false;
}

void CQdRadioField::Load() {
  if (!container_) return;
  ApplyRules();
  plat::Window* wnd = container_->GetWnd();
  auto* dlg = dynamic_cast<plat::Dialog*>(wnd);
  if (!wnd) return;
  int check = firstId_ + data_->Get();
  if (dlg) {
    dlg->CheckRadioButton(firstId_, lastId_, check);
  } else {
    for (auto& b : buttons_) b->plat::Button::SetCheck(b->GetControlId() == check ? plat::BST_CHECKED : plat::BST_UNCHECKED);
  }
}

void CQdRadioField::OnKillFocus(plat::Window* next) {
  if (IsGroupButton(next)) return;
  CQdField::OnKillFocus(next);
}

void CQdRadioField::OnButtonClicked(CQdRadioButton*) {
  Save();
  Load();
  plat::Window* first = GetWnd();
  clickedServer_.Fire(first, kEventClicked, static_cast<uint32_t>(firstId_), 0, nullptr);
  changedServer_.Fire(first, kEventChanged, static_cast<uint32_t>(firstId_), 0, nullptr);
}
