// The list-box fields: CQdListBoxField (single or multiple selection; files
// may be dropped on it) and CQdCheckListBoxField (a check box in front of
// each item; selecting a text checks it). Both keep items added before the
// control exists (CQdListBoxBase).
//
// A disabled CQdListBoxField keeps its window enabled, so it can still be
// scrolled and read, but it ignores the user's selections, double-clicks,
// drops and focus changes, and refuses the program's selections.
//
// CQdListBoxField widens the list's horizontal extent to every item it adds
// or inserts, so a long item can be scrolled to; the extent never shrinks.
#pragma once
#include <vector>

#include "core/FileSpec.h"
#include "forms/QdListBoxBase.h"
#include "platform/ui/ListControls.h"

// The item operations both list-box fields share over the platform list box.
class CQdListBoxItems : public plat::ListBox, public CQdListBoxBase {
 public:
  explicit CQdListBoxItems(int controlId) : CQdListBoxBase(controlId) {}

  using CQdListBoxBase::AddItem;
  using CQdListBoxBase::AddString;
  using CQdListBoxBase::GetText;
  using CQdListBoxBase::InsertString;

  bool IsSelected(int index) override;
  CStr GetText(int index) override;
  int GetItemData(int index) override;
  void* GetItemObject(int index) override;
  void SetItemData(int index, int data) override;
  void SetItemObject(int index, void* object) override;
  void ResetContent() override;
  std::vector<int> GetSelectedIndexes() override;
  int AddStringRaw(const CStr& text) override;
  int InsertStringRaw(int index, const CStr& text) override;
  int FindStringExact(const CStr& text) override;
  plat::Window* GetWnd() override { return Exists() ? this : nullptr; }
  plat::Window& GetControl() override { return *this; }
};

class CQdListBoxField : public CQdListBoxItems {
 public:
  explicit CQdListBoxField(int controlId);
  ~CQdListBoxField() override;

  int SelectString(const CStr& text, bool select) override;
  int SetCurSel(int index, bool select) override;
  int GetCurSel() override { return currentIndex_; }
  int SelectRaw(int index, bool select) override;
  int AddStringRaw(const CStr& text) override;
  int InsertStringRaw(int index, const CStr& text) override;

  bool SetContainer(CQdEditorBase* container) override;
  void Load() override;
  void Enable(bool enable) override;
  bool IsEnabled() override { return enabled_; }

  bool IsFieldEnabled() const { return enabled_; }
  bool IsMultipleSelection() const;
  // The files of a files-dropped event; empty for any other event.
  static std::vector<CFileSpec> GetDroppedFiles(const zEvent* event);

 protected:
  void OnReflectedNotify(int code) override;
  void OnFocusIn(plat::Window* previous) override;
  void OnFocusOut(plat::Window* next) override;
  void OnFilesDropped(const std::vector<std::string>& nativePaths);
  // Makes the horizontal extent wide enough for the text.
  void WidenExtentFor(const CStr& text);

  bool enabled_ = true;
};

class CQdCheckListBoxField : public CQdListBoxItems {
 public:
  explicit CQdCheckListBoxField(int controlId);
  ~CQdCheckListBoxField() override;

  // Sets the check mark and fires code 5 with the index.
  void SetCheckNotify(int index, bool check);
  bool IsItemChecked(int index) const;

  int SelectString(const CStr& text, bool select) override;
  int SetCurSel(int index, bool select) override;
  int GetCurSel() override { return currentIndex_; }
  int SelectRaw(int index, bool select) override;

  bool SetContainer(CQdEditorBase* container) override;

 protected:
  void OnReflectedNotify(int code) override;
  void OnFocusIn(plat::Window* previous) override;
  void OnFocusOut(plat::Window* next) override;
};
