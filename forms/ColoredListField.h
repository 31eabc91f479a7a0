// The coloured list: CQdFancyListCtrl is a sub-editor that adds a
// CQdFancyListField (a list box whose items each have their own text
// colour) to its parent editor and owns a message target of its own. Ctrl
// with the up or down arrow in the list posts a move request — the
// registered message "WM_MOVELISTBOXENTRY", wParam VK_UP or VK_DOWN, lParam
// the item's index — to that target, found by its class name; a derived
// control decides in OnVKey what moving means. A request posted while no
// target of the class exists is dropped. Colours follow the items through
// InsertEntry, DeleteEntry and ResetContent; items added through the list's
// own operations have no colour and draw black.
// UI thread only.
#pragma once
#include <string>
#include <vector>

#include "forms/QdListField.h"
#include "forms/SubEditor.h"
#include "platform/ui/Types.h"
#include "platform/ui/Window.h"

// The number of a window message registered by name: the same name gives the
// same number for the life of the process.
unsigned RegisterMessageName(const CStr& name);
// "WM_MOVELISTBOXENTRY".
unsigned GetMoveListBoxEntryMessage();

class CQdFancyListField : public CQdListBoxField {
 public:
  CQdFancyListField(int controlId, const CStr* ownerClassName);

  bool SetContainer(CQdEditorBase* container) override;
  void ResetContent() override;
  // Unselects every item of a multiple-selection list.
  void DeselectAll();
  // The list's handling of a navigation key: -2 when it handled the key,
  // -1 when the list box should. Ctrl with an arrow posts a move request.
  int HandleVirtualKey(int virtualKey, bool control);

  void InsertColor(int index, plat::Color color);
  void RemoveColor(int index);
  // Removes an item and its colour.
  void DeleteEntry(int index);
  // The colour an item is drawn with when not selected (black without one).
  plat::Color GetItemColor(int index) const;
  size_t GetColorCount() const { return colors_.size(); }

 protected:
  void OnKeyDown(int virtualKey) override;
  // Gives every item the colour it has in the colours (black without one).
  void ApplyColors();

 private:
  std::vector<plat::Color> colors_;
  const CStr* ownerClassName_;
};

class CQdFancyListCtrl : public plat::Window, public CSubEditor {
 public:
  CQdFancyListCtrl(CQdEditorBase* parent, int listControlId);
  ~CQdFancyListCtrl() override;

  // A move request arrived (wParam the key, lParam the item's index).
  virtual void OnVKey(int virtualKey, int index) = 0;

  CQdFancyListField* GetList() const { return list_; }
  const CStr& GetClassName() const { return className_; }
  void InsertEntry(int index, const CStr& text, int data, bool select, plat::Color color);
  void DeleteEntry(int index);
  void ResetContent();
  void Refresh() override {}

  // Posts a move request to the target of a class; false when none exists.
  static bool PostMoveRequest(const CStr& className, int virtualKey, int index);

 protected:
  void OnMessage(unsigned message, int64_t wParam, int64_t lParam) override;

 private:
  friend struct SFancyListDispatch;
  CStr className_;
  CQdFancyListField* list_ = nullptr;  // owned by the parent editor
};
