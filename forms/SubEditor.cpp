#include "forms/SubEditor.h"

#include <algorithm>

#include "forms/CheckField.h"
#include "forms/EditorBase.h"
#include "forms/Field.h"
#include "forms/QdNumericEditField.h"

CSubEditor::CSubEditor(CQdEditorBase* parent) : parent_(parent) {
  if (parent_ && !parent_->OwnsSubEditor(this)) parent_->RegisterSubEditor(this);
}

CSubEditor::~CSubEditor() {
  if (parent_ && !parent_->IsDestroying()) parent_->UnregisterSubEditor(this);
}

void CSubEditor::AddStatusField(CQdField* field, uint16_t mask) {
  if (parent_) parent_->AddStatusField(field, mask);
}

CQdField* CSubEditor::FindField(int id) {
  for (CQdField* f : fields_) {
    if (f->GetControlId() == id) return f;
  }
  return nullptr;
}

CQdField* CSubEditor::FindFieldByKey(bool byId, uintptr_t key) {
  if (byId) return FindField(static_cast<int>(key));
  for (CQdField* f : fields_) {
    if (reinterpret_cast<uintptr_t>(f->GetDataAddress()) == key) return f;
  }
  return nullptr;
}

CSubEditor* CSubEditor::AddSubEditor(CSubEditor* s) { return parent_ ? parent_->AddSubEditor(s) : nullptr; }

CQdField* CSubEditor::AddField(CQdField* field) {
  if (!parent_) {
    delete field;
    return nullptr;
  }
  CQdField* kept = parent_->AddField(field);
  if (kept) fields_.push_back(kept);
  return kept;
}

void CSubEditor::EnableAll() {
  for (CQdField* f : fields_) f->Enable(true);
}

void CSubEditor::DisableAll() {
  for (CQdField* f : fields_) f->Disable();
}

void CSubEditor::HideAll() {
  for (CQdField* f : fields_) f->Hide();
}

bool CSubEditor::IsAnyDirty() const {
  return std::any_of(fields_.begin(), fields_.end(), [](CQdField* f) { return f->IsDirty(); });
}

bool CSubEditor::HasFieldErrors() const { return GetFieldInError() != nullptr; }

CQdField* CSubEditor::GetFieldInError() const {
  auto it = std::find_if(fields_.begin(), fields_.end(), [](CQdField* f) { return f->HasError(); });
  return it == fields_.end() ? nullptr : *it;
}

CQdCheckField* CSubEditor::AddBoolCheckField(int controlId, bool& member) {
  return CQdFieldContainerBase::AddBoolCheckField(member, controlId);
}

CQdNumericEditField<double>* CSubEditor::AddNumericEditField(int controlId, TFormattedNumeric<double>& quantity) {
  return CQdFieldContainerBase::AddNumericEditField(controlId, quantity, 0, 0);
}

void CSubEditor::WatchField(CQdField* field) {
  if (field && std::find(fields_.begin(), fields_.end(), field) == fields_.end()) fields_.push_back(field);
}

plat::Window* CSubEditor::GetItemWindow() { return parent_ ? parent_->GetWnd() : nullptr; }
