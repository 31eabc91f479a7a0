// The combo-box fields: CQdComboBoxField (items with integer or object data,
// selection events, optionally a click event each time its list opens) and
// CQdComboBoxTypedField<T>, which stores the data of the chosen item (or its
// index when the items carry no integer data) in a member of an integer or
// enumeration type and fires code 3 when it did.
#pragma once
#include <type_traits>

#include "forms/QdListBoxBase.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/Types.h"

class CQdComboBoxField : public plat::ComboBox, public CQdListBoxBase {
 public:
  explicit CQdComboBoxField(int controlId, bool clickOnDropDown = false);
  // Creates the combo itself in the container's window; style 0 means a
  // visible drop-down list with a scroll bar that is a tab stop.
  CQdComboBoxField(CQdEditorBase* container, const plat::Rect& rect, uint32_t style, int controlId);
  ~CQdComboBoxField() override;

  using CQdListBoxBase::AddItem;
  using CQdListBoxBase::AddString;
  using CQdListBoxBase::GetText;
  using CQdListBoxBase::InsertString;

  int SelectString(const CStr& text, bool select) override;
  int SetCurSel(int index, bool select) override;
  int GetCurSel() override;
  bool IsSelected(int index) override { return index == GetCurSel(); }
  CStr GetText(int index) override;
  int GetItemData(int index) override;
  void* GetItemObject(int index) override;
  void SetItemData(int index, int data) override;
  void SetItemObject(int index, void* object) override;
  void ResetContent() override;
  std::vector<int> GetSelectedIndexes() override;
  int SelectRaw(int index, bool select) override;
  int AddStringRaw(const CStr& text) override;
  int InsertStringRaw(int index, const CStr& text) override;
  int FindStringExact(const CStr& text) override;

  bool SetContainer(CQdEditorBase* container) override;
  plat::Window* GetWnd() override { return Exists() ? this : nullptr; }
  plat::Window& GetControl() override { return *this; }

  void SetStoreOnSelection(bool store) { storeOnSelection_ = store; }
  bool IsClickOnDropDown() const { return clickOnDropDown_; }

  // Hooks of the control's notifications; nothing here.
  virtual void OnEditTextChanged() {}
  virtual void OnDropDown() {}

 protected:
  void OnReflectedNotify(int code) override;
  void OnFocusIn(plat::Window* previous) override { CQdField::OnSetFocus(previous); }
  void OnFocusOut(plat::Window* next) override { CQdField::OnKillFocus(next); }

  bool clickOnDropDown_ = false;
  bool storeOnSelection_ = true;
};

template <class T>
class CQdComboBoxTypedField : public CQdComboBoxField {
  static_assert(std::is_integral_v<T> || std::is_enum_v<T>, "an integer or enumeration member");

 public:
  CQdComboBoxTypedField(int controlId, T* member) : CQdComboBoxField(controlId), data_(member) {}

  const void* GetDataAddress() const override { return data_; }

  bool SetContainer(CQdEditorBase* container) override {
    if (Exists()) return true;
    // The item whose data equals the member is selected when the control
    // fills; an item added with select overrides the member.
    if (data_) {
      for (auto& p : pending_) {
        if (p.data == kNoData) continue;  // items without integer data bind by index
        if (p.select) *data_ = static_cast<T>(p.data);
        else if (static_cast<long long>(*data_) == static_cast<long long>(p.data)) p.select = true;
      }
    }
    return CQdComboBoxField::SetContainer(container);
  }

  bool Save() override {
    if (!CQdComboBoxField::Save()) return false;
    int sel = GetCurSel();
    if (sel == -1 || !data_) return false;
    int value = itemDataKind_ == kDataInteger ? GetItemData(sel) : sel;
    *data_ = static_cast<T>(value);
    changedServer_.Fire(this, kEventChanged, static_cast<uint32_t>(controlId_), currentIndex_, nullptr);
    return true;
  }

 private:
  T* data_;
};
