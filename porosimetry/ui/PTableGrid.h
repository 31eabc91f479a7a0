// The grid of a porosimetry pressure table: one line per pressure point
// with the start pressure of its step, the increment or points per decade,
// the pressure, the intrusion volume that ends the step and, for
// high-pressure points while scanning, the scan rate. The last low-pressure
// point is marked in the first column. The table's rules (first point at
// most 50, none below the fill pressure, the points proposed for new rows)
// are those of NHgPressTable.
#pragma once
#include <cstddef>
#include <cstdint>

#include "documents/HrxHub.h"
#include "forms/QdGridField.h"

class CJaxtilPressureTable;
class CQdButtonField;
class CQdEditorBase;

class CPTableGrid : public CQdGridSubEditor {
 public:
  enum : int { IDC_FILL_PRESSURE = 105, IDC_FILL_LABEL = 106, IDC_FILL_UNIT = 107 };
  enum : int { IDC_APPEND = 2160, IDC_INSERT = 2162, IDC_CLEAR = 2163, IDC_DELETE = 2164, IDC_INSERT_POINTS = 114 };
  // The right-click menus of the value columns and of the scan-rate column.
  enum : int { IDR_COLUMN_MENU = 101, IDR_SCAN_RATE_MENU = 3552 };
  enum : int { ID_SET_SELECTED = 40001, ID_SET_ALL = 40002, ID_CLEAR_SELECTED = 40003, ID_CLEAR_ALL = 40004 };
  enum : unsigned {
    IDS_COL_LOW = 19130, IDS_COL_START = 19131, IDS_COL_INCREMENT = 19132, IDS_COL_PER_DECADE = 19133,
    IDS_COL_PRESSURE = 19134, IDS_COL_VOLUME = 19135, IDS_COL_SCAN_RATE = 19136,
    IDS_STATUS_LOW = 19998, IDS_STATUS_START = 19999, IDS_STATUS_INCREMENT = 20000, IDS_STATUS_PER_DECADE = 20001,
    IDS_STATUS_PRESSURE = 20002, IDS_STATUS_VOLUME = 20003, IDS_STATUS_SCAN_RATE = 20004,
  };
  static constexpr uint16_t kFillPressureMask = 54;

  CPTableGrid(CQdEditorBase* owner, int gridId, CJaxtilPressureTable* table, uint16_t scanning, uint16_t scanMode);

  void DefineColumns() override;
  void Refresh() override;
  // Another unit choice: the headings and every row shown again from the
  // table, as a fresh fill shows them.
  bool OnUnitsChangedHook() override;
  bool ValidateCellHook(int row, int col, const CStr& text) override;
  void StoreCellValue(int row, int col, const CStr& text) override;
  bool InsertDataRow(int row) override;
  bool DeleteDataRow(int row) override;
  void ClearRows() override;
  bool AppendDataRow() override;
  void UpdateRowButtons(bool hasCurrentCell) override;
  void OnMouseHook(uint32_t flags, plat::Point point) override;

  // The menu of the clicked cell (columns 2, 3, 5 and 6 of a data row) and
  // its command; false when the cell has none or the command did nothing.
  bool ShowContextMenu(plat::Point point);
  bool RunColumnCommand(int command, int row, int col);
  // The text stored in the column of the selected rows (all rows when
  // asked; the clicked row when none is selected), as typed into each.
  void ApplyToColumn(int row, int col, const CStr& text, bool allRows);
  // The mark of the last low-pressure point moved to row (at most the end
  // of the leading low-pressure run).
  void SetLastLowPressureRow(int row);
  // The insert-points dialog over the current row; the number inserted.
  size_t OnInsertPoints();
  // The fill pressure changed: row 0's start and the pressures below it.
  void OnFillPressureChanged();

  // The sample status the editor received: 2, 4, 8, 16 or 32 (others are 8).
  void SetStatusMode(SampleStatus status);
  void SetScanning(uint16_t scanning, uint16_t scanMode);
  void SetTableReadOnly(bool reverberi);
  void FillGrid();

 private:
  void FillRow(int row);
  void TableEdited();
  const CFmtNum& ScanRateFormat() const;
  CJaxtilPressureTable* table_;
  CQdEditorBase* owner_;
  uint16_t scanning_;
  uint16_t scanMode_;
  uint16_t statusMode_ = 8;
  CQdButtonField* insertPoints_ = nullptr;  // owned by the editor's field list
};
