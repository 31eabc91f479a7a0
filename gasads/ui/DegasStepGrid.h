// CDegasTableEditor: a degas step table edited in a grid, one row per step:
// soak temperature, the ramp rate of the table's degas-unit type and soak
// time, one to five rows. Every row command changes the table first and then
// the grid; the grid is rebuilt from the table whenever the owner reloads.
#pragma once
#include <memory>

#include "forms/QdGridField.h"

class CDegasTable;

enum : unsigned {
  IDS_DEGAS_GRID_TEMP = 8329,
  IDS_DEGAS_GRID_RATE = 8330,
  IDS_DEGAS_GRID_TIME = 8331,
  IDS_DEGAS_GRID_TEMP_UNIT = 8332,
  IDS_DEGAS_GRID_RATE_UNIT = 8334,
  IDS_DEGAS_GRID_TIME_UNIT = 8336,
};

class CDegasTableEditor : public CQdGridSubEditor {
 public:
  static constexpr int kMinRows = 1;
  static constexpr int kMaxRows = 5;

  CDegasTableEditor(CQdEditorBase* parent, int gridId, CDegasTable* table);
  ~CDegasTableEditor() override;

  void DefineColumns() override;
  // Reloads the grid from the table.
  void Refresh() override;
  void StoreCellValue(int row, int col, const CStr& text) override;
  bool InsertDataRow(int row) override;
  bool DeleteDataRow(int row) override;
  void ClearRows() override;
  bool AppendDataRow() override;

  void FillGrid();
  CDegasTable* GetTable() const { return table_; }
  // Whether the table's type has a ramp-rate column (types 0 to 4).
  bool HasRampColumn() const;

 private:
  void FillRow(int row);
  CDegasTable* table_;
  // The ramp-rate column's format narrowed to what the table's unit takes.
  std::unique_ptr<CFmtNum> limitedRamp_;
};
