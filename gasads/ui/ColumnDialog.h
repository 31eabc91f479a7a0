// The column dialog of the tabular pore-size reports: six drop-down lists
// (controls 2610..2615), one per position of a column array, each listing the
// array's choice texts for that position. A pick is stored in the array at
// once; Cancel restores the array as it was when the dialog opened. The lists
// are rebuilt when the user changes the unit selections while it is open.
#pragma once
#include <array>

#include "core/UnitSelectionChangeNotify.h"
#include "forms/QdFormDialog.h"

class CColumnArrayBase;
class CQdComboBoxField;

class CColumnArrayDialog : public CQdFormDialog, public CUnitSelectionChangeNotify {
 public:
  enum : int { kTemplateId = 5102, kFirstCombo = 2610 };
  enum : unsigned { IDS_TITLE = 8831 };

  CColumnArrayDialog(CColumnArrayBase& columns, plat::Window* parent, int templateId = kTemplateId);
  ~CColumnArrayDialog() override;

  bool InitFields() override;
  void OnUnitSelectionChange() override;
  virtual void FillColumnLists();
  // A changed selection of the list at a position (outside 0..5 nothing is
  // stored, but the dialog is still marked modified).
  void OnColumnSelChanged(int position);
  CQdComboBoxField* GetCombo(int position) const;

 private:
  CColumnArrayBase& columns_;
  std::array<CQdComboBoxField*, 6> combos_{};
  std::array<int, 6> bound_{};
};

// Runs the column dialog over the array, titled with the report's name.
// True when the user accepted; false when cancelled, and false (with warning
// 1771 logged by the template check) when the dialog template is missing.
bool EditColumns(CColumnArrayBase& columns, plat::Window* parent, const CStr& title,
                 int templateId = CColumnArrayDialog::kTemplateId);
