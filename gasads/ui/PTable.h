// CPTable: the grid that edits a table of pressure points in one of seven
// kinds (which columns, which value of a row a column shows, what may be
// typed and what a new row gets):
//   0 target pressures, shown only;      4 absolute interpolation pressures;
//   1 collected points with one          5 relative interpolation pressures;
//     exclusion check column per report; 6 target pressures of an analysis
//   2 relative pressure and quantity;      (start, limit, dose, interval,
//   3 absolute pressure and quantity;       target).
// A typed value is checked before anything is stored: a refused text leaves
// the table as it was. The ordering rules and the values of new rows are
// plain functions (NPTable) so that they can be checked without a grid.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Str.h"
#include "core/UnitSelectionChangeNotify.h"
#include "forms/QdGridField.h"

class CFmtNum;
class CPressureTableBase;
class CPressureData;

namespace NPTable {

constexpr int kMaxRows = 2000;
// The slack of the minimum check (a single-precision epsilon).
constexpr double kMinimumSlack = 1.1920928955078125e-7;

struct SOrderRules {
  bool descendingAllowed = true;
  bool freeOrder = false;
  double minimum = 1e-9;
  double row0Start = 0;  // the start pressure of row 0 (kind 6; 0 otherwise)
};

// Whether v may stand in row r of the compared values (the value each row
// holds now; the text duplicate check is the grid's).
bool AcceptsValue(const std::vector<double>& values, int r, double v, const SOrderRules& rules);

// The value of an appended row, from the values as shown (display units,
// rounded by the caller); false when the row would descend while descending
// is not allowed or the table is full. round: the display rounding.
bool AppendValue(const std::vector<double>& shown, double lo, double hi, bool descendingAllowed, double (*round)(double),
                 double& out);
// The value of a row inserted before row r (the table holds at least one row).
double InsertValue(const std::vector<double>& values, int r, double lo, double hi);

// A text read through a format: the default when it is not a number, 0 when
// empty, always pulled into the format's range.
double ParseClamped(const CFmtNum& fmt, const CStr& text);

}  // namespace NPTable

// In the family's namespace while the target-pressure page still carries a
// grid class of the same name of its own (PressTableEditor.h).
namespace NGasAds {

class CPTable : public CQdGridSubEditor, public CUnitSelectionChangeNotify {
 public:
  enum EKind : uint32_t {
    kTargetsShown = 0, kCollected = 1, kRelativeQuantity = 2, kAbsoluteQuantity = 3, kAbsoluteInterp = 4,
    kRelativeInterp = 5, kTargets = 6,
  };
  enum : int { ID_SET_SELECTED = 40001, ID_SET_ALL = 40002, ID_CLEAR_SELECTED = 40003, ID_CLEAR_ALL = 40004 };
  enum : int { IDR_COLUMN_MENU = 101, IDR_INTERVAL_MENU = 3552 };
  enum : unsigned {
    IDS_REL = 6351, IDS_ABS = 6352, IDS_QUANTITY = 6353, IDS_REPORT = 6308, IDS_REPORT_UNIT = 5068,
    IDS_PROMPT_REL = 6304, IDS_PROMPT_REL_FREE = 6314, IDS_PROMPT_ABS = 6306, IDS_PROMPT_ABS_FREE = 6315,
    IDS_PROMPT_REL2 = 6305, IDS_PROMPT_QUANTITY = 6307, IDS_START = 8625, IDS_LIMIT = 8627, IDS_DOSE = 8239,
    IDS_INTERVAL = 8240, IDS_TARGET = 8626, IDS_PROMPT_LIMIT = 8241, IDS_PROMPT_DOSE = 8242,
    IDS_PROMPT_INTERVAL = 8243,
  };

  CPTable(CQdEditorBase* parent, int gridId, EKind kind, CPressureTableBase* table, bool freeOrderRequested,
          bool highRange);
  ~CPTable() override;

  void SetOrderRules(bool descendingAllowed);
  void RebuildColumns(bool absolute);
  void SetDoseColumnsShown(bool on) { doseColumns_ = on; }
  // A table of absolute pressures only (kind 1 shows no relative column).
  // An empty table that stays empty until a value is typed: its default row
  // is shown in the grid but reaches the table only with the first value
  // typed into it, and the last row may be deleted again. Without it the
  // default row goes into the table as soon as the grid is filled.
  void SetKeepsEmpty(bool on) { keepsEmpty_ = on; }
  // Whether the grid shows a default row that is not in the table.
  bool ShowsDefaultRow() const { return shownDefault_; }

  // CQdGridSubEditor.
  // The grid's columns for the table's kind and the pressure mode, built
  // afresh; every rebuild of the grid goes through it.
  virtual void SetupColumns();
  void DefineColumns() override { SetupColumns(); }
  bool ValidateCellHook(int row, int col, const CStr& text) override;
  void StoreCellValue(int row, int col, const CStr& text) override;
  bool InsertDataRow(int row) override;
  bool DeleteDataRow(int row) override;
  void ClearRows() override;
  bool AppendDataRow() override;
  void OnUnitSelectionChange() override { SetupColumns(); }

  // The column commands of kind 6 (columns 1 to 3): the text goes into the
  // selected rows (or all), each value read through its column's format
  // and so limited to its range; an empty text stores 0 pulled into range.
  void SetColumnValue(int row, int col, const CStr& text, bool allRows);
  // A right press in the grid: over data column 1, 2 or 3 of a row of a
  // kind-6 table it offers the column commands (menu 3552 for the interval
  // column, 101 for the others) and runs the chosen one.
  void OnMouseHook(uint32_t flags, plat::Point point) override;
  void OnRightClick(plat::Point point);
  // One column command on the cell (row, col): 40001 and 40002 ask for the
  // value first (Cancel changes nothing), 40003 and 40004 clear. False when
  // nothing was stored.
  bool RunColumnCommand(int command, int row, int col);
  // The value dialog over the grid, started from text; true (and text
  // replaced) only on OK.
  bool EditColumnValue(int col, CStr& text, bool allRows);

  bool ValidateText(int row, int col, const CStr& text) const;
  double ParsePressure(const CStr& text) const;
  double RoundToDisplay(double value) const;
  EKind GetKind() const { return kind_; }
  bool IsAbsolute() const { return absolute_; }
  int GetFirstReportColumn() const { return firstReport_; }
  CPressureTableBase* GetTable() const { return table_; }

 private:
  void FillRows();
  void FillRow(int i);
  void StoreValue(int row, int col, const CStr& text);
  void StoreReportCheck(int row, int col, const CStr& text);
  const CFmtNum& PressureFmt() const;
  bool UsesRelative() const;
  // Entered data hold absolute pressures only: no relative column.
  bool AbsoluteOnly() const;
  double Compared(int row) const;
  void InsertTableRow(int at, const CPressureData& row);
  int RowCount() const;
  int ShownRowCount() const { return RowCount() + (shownDefault_ ? 1 : 0); }
  const CPressureData& ShownRow(int row) const;
  double ComparedValue(const CPressureData& d) const;
  CPressureData MakeDefaultRow() const;
  // The column whose values the ordering rules check (-1: none).
  int CheckedColumn() const;
  // The text is the untouched default row's own (its value as shown).
  bool IsDefaultRowText(int row, int col, const CStr& text) const;
  // The shown default row goes into the table (before a value is stored).
  void TakeDefaultRow();

  CPressureTableBase* table_;
  bool freeOrderAllowed_;
  bool reportColumns_ = false;
  int firstReport_ = 0;
  bool freeOrder_;
  EKind kind_;
  bool absolute_ = false;
  const CFmtNum* absFmt_;
  bool doseColumns_ = true;
  bool descendingAllowed_ = true;
  bool keepsEmpty_ = false;
  bool shownDefault_ = false;
  // The default row of an empty table as the grid shows it, and its text in
  // the checked column while that row is untouched.
  std::unique_ptr<CPressureData> defaultRow_;
  CStr defaultText_;
  bool defaultUntouched_ = false;
};

}  // namespace NGasAds
