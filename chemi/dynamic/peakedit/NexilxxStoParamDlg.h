// CNexilxxStoParamDlg: the stoichiometry factor of each metal of an
// experiment of the first-generation instruments ("Zorp", "Jevk"), one row
// per metal of the map in a grid. The grid edits the map in place; Cancel
// puts back every factor as it was when the dialog opened, OK marks the
// owning editor modified.
#pragma once
#include <memory>

#include "adsorptive/MetalTable.h"
#include "core/DataContainer.h"
#include "forms/QdFormDialog.h"
#include "forms/QdGridField.h"

class CNexilxxStoParamGrid : public CQdGridSubEditor {
 public:
  enum : int { IDC_GRID = 100 };
  enum : unsigned { IDS_METAL_HEADING = 22804, IDS_FACTOR_HEADING = 22805, IDS_RANGE = 1707 };

  CNexilxxStoParamGrid(CQdEditorBase* parent, MetalTable::StoMap& map);

  void DefineColumns() override;
  void Refresh() override;
  bool ValidateCellHook(int row, int col, const CStr& text) override;
  void StoreCellValue(int row, int col, const CStr& text) override;

  // The factor typed into a cell, false when it is no number; in range:
  // within the quantity's limits as they are shown.
  static bool ParseFactor(const CStr& text, double& factor);
  static bool IsFactorInRange(double factor);
  void RestoreSnapshot() { snapshot_.Restore(); }

 private:
  void FillGrid();
  MetalTable::StoMap& map_;
  CDataContainerSnapshot snapshot_;
};

class CNexilxxStoParamDlg : public CMessageFormDlg {
 public:
  enum : int { IDD = 21069 };

  // owner: the editor marked modified on OK (may be null).
  CNexilxxStoParamDlg(plat::Window* parent, CQdEditorBase* owner, MetalTable::StoMap& map);

  bool CanAccept() override;
  bool CanCancel() override;
  CNexilxxStoParamGrid* GetGrid() const { return grid_; }

 private:
  CQdEditorBase* owner_;
  CNexilxxStoParamGrid* grid_ = nullptr;
};
