#include "forms/QdComboField.h"

#include "forms/DialogFont.h"
#include "forms/EditorBase.h"
#include "platform/ui/Styles.h"

CQdComboBoxField::CQdComboBoxField(int controlId, bool clickOnDropDown)
    : CQdListBoxBase(controlId), clickOnDropDown_(clickOnDropDown) {}

CQdComboBoxField::CQdComboBoxField(CQdEditorBase* container, const plat::Rect& rect, uint32_t style, int controlId)
    : CQdListBoxBase(controlId) {
  container_ = container;
  plat::Window* parent = container ? container->GetWnd() : nullptr;
  if (!parent) return;
  if (style == 0) style = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_VSCROLL | plat::WS_TABSTOP | plat::CBS_DROPDOWNLIST;
  if (Create(*parent, controlId, rect, style)) SetFont(GetDialogFont());
}

CQdComboBoxField::~CQdComboBoxField() = default;

int CQdComboBoxField::SelectString(const CStr& text, bool select) {
  if (!Exists()) return -1;
  int index = plat::ComboBox::FindStringExact(-1, text.View());
  if (index < 0) return -1;
  if (!select) return index;
  // The change is told once the entry is selected: a handler reads the
  // combo's selection, not the one it had before.
  const bool changed = index != currentIndex_;
  plat::ComboBox::SetCurSel(index);
  currentIndex_ = index;
  if (changed) OnSelectionChange();
  return index;
}

int CQdComboBoxField::SetCurSel(int index, bool select) {
  int c = SelectRaw(index, select);
  if (select) currentIndex_ = index;
  if (c != currentIndex_) OnSelectionChange();
  return currentIndex_;
}

int CQdComboBoxField::GetCurSel() { return Exists() ? plat::ComboBox::GetCurSel() : -1; }

CStr CQdComboBoxField::GetText(int index) { return CStr(GetLBText(index)); }

int CQdComboBoxField::GetItemData(int index) { return static_cast<int>(plat::ComboBox::GetItemData(index)); }

void* CQdComboBoxField::GetItemObject(int index) {
  return reinterpret_cast<void*>(static_cast<intptr_t>(plat::ComboBox::GetItemData(index)));
}

void CQdComboBoxField::SetItemData(int index, int data) { plat::ComboBox::SetItemData(index, data); }

void CQdComboBoxField::SetItemObject(int index, void* object) {
  plat::ComboBox::SetItemData(index, static_cast<int64_t>(reinterpret_cast<intptr_t>(object)));
}

void CQdComboBoxField::ResetContent() {
  CQdListBoxBase::ResetContent();
  if (Exists()) plat::ComboBox::ResetContent();
}

std::vector<int> CQdComboBoxField::GetSelectedIndexes() {
  selectedIndexes_.clear();
  int sel = GetCurSel();
  if (sel != -1) selectedIndexes_.push_back(sel);
  return selectedIndexes_;
}

int CQdComboBoxField::SelectRaw(int index, bool select) {
  if (!Exists()) return -1;
  if (select) {
    plat::ComboBox::SetCurSel(index);
    currentIndex_ = index;
  }
  return plat::ComboBox::GetCurSel();
}

int CQdComboBoxField::AddStringRaw(const CStr& text) { return plat::ComboBox::AddString(text.View()); }

int CQdComboBoxField::InsertStringRaw(int index, const CStr& text) {
  return plat::ComboBox::InsertString(index, text.View());
}

int CQdComboBoxField::FindStringExact(const CStr& text) {
  if ((text.IsEmpty() && !pending_.empty()) || !Exists()) return FindPending(text);
  return plat::ComboBox::FindStringExact(-1, text.View());
}

bool CQdComboBoxField::SetContainer(CQdEditorBase* container) {
  if (Exists()) {
    // A combo created by the field itself still takes its waiting items once.
    if (!pending_.empty()) {
      std::vector<SPendingItem> items;
      items.swap(pending_);
      for (auto& p : items) {
        int index = AddStringRaw(p.text);
        WriteItemData(index, p);
        if (p.select) currentIndex_ = SelectRaw(index, true);
      }
    }
    return true;
  }
  if (!CQdListBoxBase::SetContainer(container)) return false;
  SetFont(GetDialogFont());
  return true;
}

void CQdComboBoxField::OnReflectedNotify(int code) {
  if (code == plat::CBN_SELCHANGE) {
    currentIndex_ = GetCurSel();
    if (OnSelectionChange() && storeOnSelection_) Save();
    FireSelChanged();
  } else if (code == plat::CBN_DROPDOWN) {
    if (clickOnDropDown_) clickedServer_.Fire(this, kEventClicked, static_cast<uint32_t>(controlId_), currentIndex_, nullptr);
    else OnDropDown();
  } else if (code == plat::CBN_EDITCHANGE) {
    if (!(GetStyle() & plat::CBS_DROPDOWN)) return;
    if (storeOnSelection_) Save();
    OnEditTextChanged();
  }
}
