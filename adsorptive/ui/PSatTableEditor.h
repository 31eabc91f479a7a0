// The saturation-pressure table of an adsorptive edited in a grid page: two
// to ten rows of saturation pressure (rising strictly from row to row) and
// temperature, with insert, delete and append buttons. New rows continue the
// table: extrapolated at its ends, midway between two rows inside it.
#pragma once
#include <cstddef>

#include "forms/QdEditor.h"
#include "forms/QdGridField.h"

class CPsatVsT;
class CPsatVsTDC;

enum : int {
  IDD_PSAT_TABLE = 1379,
  IDC_PSAT_GRID = 100,
  IDC_PSAT_APPEND = 2160,
  IDC_PSAT_INSERT = 2162,
  IDC_PSAT_DELETE = 2164,
};

class CPSatVTTable : public CQdGridSubEditor {
 public:
  static constexpr int kMinRows = 2;
  static constexpr int kMaxRows = 10;

  CPSatVTTable(CQdEditorBase* parent, CPsatVsT* table);

  void DefineColumns() override;
  // Reloads the grid from the table (padded to the minimum row count).
  void Refresh() override;
  bool ValidateCellHook(int row, int col, const CStr& text) override;
  void StoreCellValue(int row, int col, const CStr& text) override;
  bool InsertDataRow(int row) override;
  bool DeleteDataRow(int row) override;
  void ClearRows() override;
  bool AppendDataRow() override;

  // The row a new row at index k of the table would get; the table is not changed.
  static void NewRow(const CPsatVsT& table, size_t k, double& pressure, double& temperature);
  static void PadToMinimum(CPsatVsT& table);

 private:
  void FillRow(int row);
  CPsatVsT* table_;
};

class PSatTableEditor : public CQdEditor {
 public:
  PSatTableEditor(CPsatVsTDC* table, CContainer* frame, const CStr& titleText, const CFileSpec& file);
  ~PSatTableEditor() override;
  void SetModified(bool modified) override;
  CPSatVTTable* GetTable() const { return grid_; }

 private:
  CPSatVTTable* grid_ = nullptr;
};
