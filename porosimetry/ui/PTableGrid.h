// The grid of a porosimetry pressure table: one line per pressure point
// with the start pressure of its step, the increment or points per decade,
// the pressure, the intrusion volume that ends the step and, for
// high-pressure points while scanning, the scan rate. The last low-pressure
// point is marked in the first column. The table's rules (first point at
// most 50, none below the fill pressure, the points proposed for new rows)
// are those of NHgPressTable.
#pragma once
#include <cstdint>

#include "documents/HrxHub.h"
#include "forms/QdGridField.h"

class CJaxtilPressureTable;
class CQdEditorBase;

class CPTableGrid : public CQdGridSubEditor {
 public:
  enum : int { IDC_FILL_PRESSURE = 105, IDC_FILL_LABEL = 106, IDC_FILL_UNIT = 107 };
  enum : int { IDC_APPEND = 2160, IDC_INSERT = 2162, IDC_CLEAR = 2163, IDC_DELETE = 2164 };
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
  bool ValidateCellHook(int row, int col, const CStr& text) override;
  void StoreCellValue(int row, int col, const CStr& text) override;
  bool InsertDataRow(int row) override;
  bool DeleteDataRow(int row) override;
  void ClearRows() override;
  bool AppendDataRow() override;
  void UpdateRowButtons(bool hasCurrentCell) override;

  // The sample status the editor received: 2, 4, 8, 16 or 32 (others are 8).
  void SetStatusMode(SampleStatus status);
  void SetScanning(uint16_t scanning, uint16_t scanMode);
  void SetTableReadOnly(bool reverberi);
  void FillGrid();

 private:
  void FillRow(int row);
  const CFmtNum& ScanRateFormat() const;
  CJaxtilPressureTable* table_;
  CQdEditorBase* owner_;
  uint16_t scanning_;
  uint16_t scanMode_;
  uint16_t statusMode_ = 8;
};
