// CQdListCtrlField: a report-style list view bound to the form framework.
// It fires code 1 on a click or right click and 4 on a double-click (click
// server), code 2 when an item becomes selected (selection server), and
// sorts by a clicked column through its owner's comparison callback: the
// first click of a column sorts ascending, the next click of the same column
// toggles. The sort parameter handed to the callback is column + 1 when
// ascending and -(column + 1) when descending. Lists of fewer than 3 items
// are not sorted. Enable(false) records the state only: the list can still
// be scrolled, but clicks, selections and header clicks are ignored.
// UI thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Str.h"
#include "forms/EventServer.h"
#include "forms/Field.h"
#include "platform/ui/ListView.h"

class CQdListCtrlField : public plat::ListView, public CQdField, public CQdFieldSelChangedMixin, public CQdFieldClickedMixin {
 public:
  // (item data 1, item data 2, sort parameter) → negative, 0 or positive.
  using CompareFunc = std::function<int(int64_t, int64_t, int64_t)>;

  CQdListCtrlField(int controlId, bool multipleSelection, CompareFunc compare);
  ~CQdListCtrlField() override;

  bool SetContainer(CQdEditorBase* container) override;
  void Enable(bool enable) override;
  bool IsEnabled() override { return enabled_; }
  bool EnableNotify(bool enable) override;
  void Load() override {}
  int Validate() override { return 0; }
  const void* GetDataAddress() const override { return nullptr; }
  bool AcceptsMnemonic() const override { return true; }
  plat::Window* GetWnd() override { return Exists() ? this : nullptr; }
  plat::Window& GetControl() override { return *this; }

  // Called after the default handling of every key press; derived lists
  // handle their keys here.
  virtual void OnListKey(int virtualKey, int repeatCount, int flags) {}

  // A left-aligned column as wide as `chars` letters "H" in the list's font.
  int InsertColumnChars(int index, const CStr& title, int chars);
  // Each column as wide as the wider of its contents and contents+header.
  void AutoSizeColumns();
  // False (nothing added) without columns or when the cells do not match them.
  bool AddRow(int row, const std::vector<CStr>& cells);
  // Selects and shows an item; -1 clears the selection and fires code 2.
  void SelectItem(int index);
  // Clears the selection of an item, or with -1 of every item.
  void DeselectItems(int index);
  // Marks the sort column in the header and sorts by the current state.
  void ApplySort();

  // Whether the header shows the native sort marks (always on this
  // platform; the bitmap marks of old controls are not needed).
  static bool IsNewCommonControls();

  int sortColumn = -1;
  bool ascending = true;

 protected:
  void OnReflectedNotify(int code) override;
  void OnKeyDown(int virtualKey) override;
  void OnFocusIn(plat::Window* previous) override;
  void OnFocusOut(plat::Window* next) override;
  void OnColumnClick(int column);
  void MarkSortColumn();
  int64_t SortParameter() const { return ascending ? sortColumn + 1 : -(sortColumn + 1); }

  CompareFunc compare_;
  bool multipleSelection_;
  bool enabled_ = true;
};
