// CDescListSubEditor: a list of entry names (stored materials, stored
// liquids) with two buttons on the next two control ids. While the current
// name is no entry of the list the first button (store it) is the active
// one; while an entry is selected the second (use it) is. The editors of the
// entry's contents call MarkNew and MarkChanged; what the buttons do is the
// deriving editor's.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/Str.h"
#include "forms/QdListField.h"
#include "forms/SubEditor.h"

class CQdButtonField;
class CQdEditorBase;

// A list box that shows its current name as selected.
class CDescListBoxField : public CQdListBoxField {
 public:
  explicit CDescListBoxField(int controlId) : CQdListBoxField(controlId) {}
  // Selects the item whose text is the current name (the last of equal
  // ones), or none, without raising change notifications.
  void Load() override;
  void SetCurrentName(const CStr& name) { currentName_ = name; }
  const CStr& GetCurrentName() const { return currentName_; }

 private:
  CStr currentName_;
};

class CDescListSubEditor : public CSubEditor {
 public:
  CDescListSubEditor(CQdEditorBase* form, int baseId, std::function<void(int)> onSelection = nullptr);

  void SetList(const std::vector<CStr>& names, const CStr& currentName);
  void SetCurrentName(const CStr& name);
  virtual void OnSelectionChanged(int value);
  void SelectName(const CStr& name);
  void StartNewName();
  // The entry's contents became those of a new entry / were changed.
  void MarkNew();
  void MarkChanged(int value);

  bool IsNewName() const { return newName_ != 0; }
  CDescListBoxField* GetList() const { return list_; }
  CQdButtonField* GetFirstButton() const { return first_; }
  CQdButtonField* GetSecondButton() const { return second_; }

 private:
  void EnableButtons(bool first, bool second);
  void EnableButton(CQdButtonField* button, bool enable);

  CDescListBoxField* list_ = nullptr;
  CQdButtonField* first_ = nullptr;
  CQdButtonField* second_ = nullptr;
  CQdEditorBase* form_ = nullptr;
  uint16_t newName_ = 0;
  std::function<void(int)> onSelection_;
};
