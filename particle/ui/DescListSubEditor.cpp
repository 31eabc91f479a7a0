#include "particle/ui/DescListSubEditor.h"

#include "forms/ButtonField.h"
#include "forms/EditorBase.h"
#include "forms/EventServer.h"

namespace {

enum : unsigned { IDS_SAVE_AS_NEW = 15784, IDS_SAVE_CHANGES = 15785 };

}  // namespace

void CDescListBoxField::Load() {
  // Loading shows the current name; it is no choice of the user's, so the
  // selection-changed handlers hear nothing of it.
  const bool was = EnableNotify(false);
  CQdListBoxField::Load();
  int chosen = -1;
  for (int i = 0; i < GetCount(); ++i) {
    if (GetText(i) == currentName_) chosen = i;
  }
  SetCurSel(chosen, true);
  EnableNotify(was);
}

CDescListSubEditor::CDescListSubEditor(CQdEditorBase* form, int baseId, std::function<void(int)> onSelection)
    : CSubEditor(form), form_(form), onSelection_(std::move(onSelection)) {
  list_ = static_cast<CDescListBoxField*>(AddField(new CDescListBoxField(baseId)));
  first_ = static_cast<CQdButtonField*>(AddField(new CQdButtonField(baseId + 1)));
  second_ = static_cast<CQdButtonField*>(AddField(new CQdButtonField(baseId + 2)));
  if (list_) {
    list_->GetSelChangedServer().AddHandler(SEventRegistration{
        0, 0, [this](zEvent* e) { return OnSelectionChanged(e ? e->parameter : -1), 0; }, kEventSelChanged, this});
  }
}

void CDescListSubEditor::EnableButton(CQdButtonField* button, bool enable) {
  if (!button) return;
  // A button that loses its use while it has the focus hands the focus on.
  if (!enable && form_ && button->GetWnd() && button->HasKeyboardFocus()) {
    if (plat::Window* parent = button->GetParent()) {
      if (plat::Window* next = parent->GetNextTabItem(button)) next->TakeFocus();
    }
  }
  button->Enable(enable);
}

void CDescListSubEditor::EnableButtons(bool first, bool second) {
  // Enable before disabling, so that a focus handed on can land on the other.
  if (first) EnableButton(first_, true);
  if (second) EnableButton(second_, true);
  if (!first) EnableButton(first_, false);
  if (!second) EnableButton(second_, false);
}

void CDescListSubEditor::SetList(const std::vector<CStr>& names, const CStr& currentName) {
  if (!list_) return;
  const bool wasDisabled = !list_->IsFieldEnabled();
  if (wasDisabled) list_->Enable(true);
  // A refill is the program's doing, not the user's choice: no notifications.
  const bool notified = list_->EnableNotify(false);
  list_->ResetContent();
  for (size_t i = 0; i < names.size(); ++i) list_->AddItem(names[i], static_cast<int>(i), names[i] == currentName);
  list_->SetCurrentName(currentName);
  list_->Load();
  list_->EnableNotify(notified);
  if (list_->GetCurSel() < 0) {
    EnableButtons(true, false);
    newName_ = 1;
  } else {
    EnableButtons(false, true);
    newName_ = 0;
  }
  if (wasDisabled) list_->Enable(false);
}

void CDescListSubEditor::SetCurrentName(const CStr& name) {
  if (list_) list_->SetCurrentName(name);
}

void CDescListSubEditor::OnSelectionChanged(int value) {
  EnableButtons(false, true);
  newName_ = 0;
  if (onSelection_) onSelection_(value);
}

void CDescListSubEditor::SelectName(const CStr& name) {
  EnableButtons(false, true);
  SetCurrentName(name);
  newName_ = 0;
}

void CDescListSubEditor::StartNewName() {
  EnableButtons(true, false);
  newName_ = 1;
}

void CDescListSubEditor::MarkNew() {
  if (newName_ != 0) return;
  if (first_) first_->SetWindowText(CStr(static_cast<unsigned>(IDS_SAVE_AS_NEW)).GetString());
  EnableButtons(true, false);
  newName_ = 1;
}

void CDescListSubEditor::MarkChanged(int value) {
  if (newName_ == 0) {
    if (first_) first_->SetWindowText(CStr(static_cast<unsigned>(IDS_SAVE_CHANGES)).GetString());
    EnableButtons(true, false);
  }
  if (onSelection_) onSelection_(value);
}
