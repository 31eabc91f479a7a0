// The cold-trap regeneration program edited in a grid inside the step's
// dialog: one to five segments of target temperature, heating rate and hold
// time, with insert, delete and append buttons (a new segment starts as a
// copy of its neighbour) and a reset to the default program.
#pragma once
#include "forms/QdGridField.h"

namespace NFlowTvor {

class CTrapRegenerationTable;

class CTrapRegenerationTableEditor : public CQdGridSubEditor {
 public:
  enum : int { IDC_GRID = 184, IDC_INSERT = 185, IDC_DELETE = 186, IDC_RESET = 187, IDC_APPEND = 188 };
  enum : unsigned { IDS_TEMPERATURE = 22814, IDS_RATE = 22816, IDS_TIME = 22818 };
  CTrapRegenerationTableEditor(CQdEditorBase* parent, CTrapRegenerationTable& table);

  void DefineColumns() override;
  // Reloads the grid from the table; an empty table becomes the default program.
  void Refresh() override;
  void StoreCellValue(int row, int col, const CStr& text) override;
  bool InsertDataRow(int row) override;
  bool AppendDataRow() override;
  bool DeleteDataRow(int row) override;
  // The default program again.
  void ResetProgram();

 private:
  void FillRow(int row);
  CTrapRegenerationTable& table_;
};

}  // namespace NFlowTvor
