// The grid field and its table editor. CQdGridSubEditor owns one
// CQdGridField (a grid control of the form), defines its columns, keeps the
// rows numbered in column 0 under the header row 0, validates every cell
// (numeric cells against their column's format, in the user's units), marks
// invalid cells red with a red "X" in the corner, enforces the row limits and
// drives the insert, delete, clear and append buttons. Families derive their
// tables from CQdGridSubEditor: DefineColumns, and StoreCellValue to take a
// cell's text into their data.
//
// Data indexes (the sub-editor's) count from the first data row and column;
// grid indexes (the field's) include the header row and the number column.
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "core/FmtNum.h"
#include "core/UnitSelectionChangeNotify.h"
#include "forms/Field.h"
#include "forms/SubEditor.h"
#include "platform/ui/Grid.h"

class CQdGridSubEditor;
class CQdButtonField;
struct zEvent;

enum : unsigned { IDS_GRID_CLEAR_QUESTION = 2568 };

class CQdBaseColumnInfo {
 public:
  CQdBaseColumnInfo(int column, const CStr& heading, const CStr& status) : column(column), heading(heading), status(status) {}
  virtual ~CQdBaseColumnInfo() = default;
  virtual const CFmtNum* GetFormat() const { return nullptr; }
  virtual CStr GetHeading() const { return heading; }
  // The unit text shown while the column is current (the status text).
  virtual CStr GetUnitText() const { return status; }
  CStr GetStatusText() const { return GetUnitText(); }
  int column;
  CStr heading, status;
};

class CQdNumericColumnInfo : public CQdBaseColumnInfo {
 public:
  CQdNumericColumnInfo(int column, const CStr& heading, const CStr& status, const CFmtNum& fmt)
      : CQdBaseColumnInfo(column, heading, status), format(fmt) {}
  const CFmtNum* GetFormat() const override { return &format; }
  CStr GetHeading() const override;
  CStr GetUnitText() const override;
  CFmtNum format;
  bool integer = false;
};

// The column info of a grid column of values of type T (double, or 16-bit
// values shown as whole numbers): one numeric column type with its own
// copy of the format, the integer flag telling the two apart.
template <class T>
using CQdColumnInfo = CQdNumericColumnInfo;

// A program cell: its error code (0 valid, 1 empty, 2 not a number or out of
// range, 4 bad character, 6 refused by the table), its checks and colours.
class CQdBaseGridCell {
 public:
  virtual ~CQdBaseGridCell() = default;
  virtual bool IsValidChar(char32_t ch) const { return true; }
  virtual bool Check(const CStr& text) { errorCode = 0; return true; }
  virtual void RefreshText(plat::Grid& grid, int row, int col) {}
  virtual void SetFormat(const CFmtNum* fmt, bool integer) {}
  virtual bool IsCombo() const { return false; }
  // Why the cell's text was refused, as an edit field says it; empty when
  // it was not.
  virtual CStr ErrorText() const;
  // The cell's modified mark: the grid's state bit 0x80 of that cell.
  virtual bool IsModified(const plat::Grid& grid, int row, int col) const {
    return (grid.GetItemState(row, col) & plat::GVIS_MODIFIED) != 0;
  }
  virtual void SetModified(plat::Grid& grid, int row, int col, bool on) {
    const uint32_t state = grid.GetItemState(row, col);
    grid.SetItemState(row, col, on ? state | plat::GVIS_MODIFIED : state & ~uint32_t(plat::GVIS_MODIFIED));
  }
  int errorCode = 0;
  bool colouringOff = false;
  bool rangeCheck = true;
};

class CQdNumericGridCell : public CQdBaseGridCell {
 public:
  bool IsValidChar(char32_t ch) const override;
  bool Check(const CStr& text) override;
  void RefreshText(plat::Grid& grid, int row, int col) override;
  void SetFormat(const CFmtNum* fmt, bool integer) override;
  CStr ErrorText() const override;
  const CFmtNum* format = nullptr;
  bool integer = false;
  bool emptyMeansZero = false;
  double value = 0;
};

class CQdGridCellCombo : public CQdBaseGridCell {
 public:
  bool IsCombo() const override { return true; }
};

class CQdGridField : public plat::Grid, public CQdField, public CUnitSelectionChangeNotify {
 public:
  CQdGridField(int controlId, CQdGridSubEditor* owner);
  ~CQdGridField() override;

  bool SetContainer(CQdEditorBase* container) override;
  plat::Window* GetWnd() override { return Exists() ? this : nullptr; }
  plat::Window& GetControl() override { return *this; }
  const void* GetDataAddress() const override { return nullptr; }
  bool HasError() const override;
  void MarkModified() override;
  void OnSetFocus(plat::Window* previous) override;
  void OnKillFocus(plat::Window* next) override;
  void OnUnitSelectionChange() override;

  void SetColumnInfo(std::unique_ptr<CQdBaseColumnInfo> info);
  CQdBaseColumnInfo* GetColumnInfo(int col) const;
  const CFmtNum* GetColumnData(int col) const;
  CQdBaseGridCell* GetProgramCell(int row, int col) const;
  void SetProgramCell(int row, int col, std::unique_ptr<CQdBaseGridCell> cell);
  bool SetTextCell(int row, int col, const CStr& text, int limit);
  bool SetComboCell(int row, int col, const CStr& text, const std::vector<std::u16string>& options);
  bool SetCheckCell(int row, int col, bool checked);
  // A row past the last grows the grid to hold it (through the owning
  // sub-editor, within its row limit).
  bool EnsureRow(int row);
  void SetCellValidState(int row, int col, bool valid, bool mark = true);
  void UpdateBackColor(int row, int col);
  void UpdateErrorMark();
  void RefreshColumns();
  void ShowColumnStatus(int col);
  void SetFocusCellTo(int row, int col);
  // -1 for the row or column stands for the last focus cell's.
  void SetFocusCellOrCurrent(int row, int col);
  void RestoreFocusCell();
  // Deletes a grid column with its column info and program cells; the infos
  // of the columns after it move down with them.
  bool DeleteColumn(int col);
  void DeleteAllColumns();
  // The table's check of a typed text in a cell (grid indexes).
  virtual bool ValidateCellText(int row, int col, const CStr& text);
  // Tells the table that the focus cell changed.
  virtual void NotifySelectionChanged();
  plat::GridCell GetRememberedCell() const { return focus_; }
  // Row operations that keep the program cells with their rows.
  int InsertGridRow(int before);
  bool DeleteGridRow(int row);
  void SetGridRowCount(int rows);
  bool IsColumnDataCell(int row, int col) const { return row >= 1 && col >= 1 && IsValid(row, col); }

 protected:
  bool IsValidChar(int row, int col, char32_t ch) override;
  bool OnEditTextChanged(int row, int col, const std::u16string& text) override;
  bool OnEndEdit(int row, int col, const std::u16string& text) override;
  void OnEndEditDone(int row, int col) override;
  void OnFocusCellChanged(int row, int col) override;
  bool OnLButtonDown(int row, int col) override;
  void OnMouseNotify(uint32_t flags, plat::Point point) override;
  // A check cell toggled by the user goes to the table like a typed "1" or "0".
  void OnCheckChanged(int row, int col) override;
  void OnFocusIn(plat::Window* previous) override { OnSetFocus(previous); }
  void OnFocusOut(plat::Window* next) override { OnKillFocus(next); }

 private:
  CQdGridSubEditor* owner_;
  std::vector<std::vector<std::unique_ptr<CQdBaseGridCell>>> cells_;  // by grid row, then column
  std::map<int, std::unique_ptr<CQdBaseColumnInfo>> infos_;
  plat::GridCell focus_, last_;
  friend class CQdGridSubEditor;
};

class CQdGridSubEditor;

// A numeric column of unsigned 16-bit values, appended as data column
// dataCol (null when that is not the next column): its heading (with "%Unit"),
// status text (with "%Unit", "%min", "%max") and a copy of the format.
CQdColumnInfo<short>* AddGridUShortColumn(int dataCol, const CStr& heading, const CStr& status, const CFmtNum& format,
                                          CQdGridSubEditor& grid);
// The same for double values.
CQdColumnInfo<double>* AddGridNumericColumn(int dataCol, const CStr& heading, const CStr& status,
                                            const CFmtNum& format, CQdGridSubEditor& grid);

class CQdGridSubEditor : public CSubEditor {
 public:
  CQdGridSubEditor(CQdEditorBase* parent, int gridId);
  ~CQdGridSubEditor() override;

  virtual void DefineColumns() = 0;
  virtual void EnableRowCommands(bool enable);
  virtual void UpdateRowButtons(bool hasCurrentCell);
  virtual bool ValidateCellHook(int row, int col, const CStr& text) { return true; }
  virtual void StoreCellValue(int row, int col, const CStr& text) {}
  virtual bool ValidateRow(int row);
  virtual bool ValidateAllRows();
  virtual bool OnUnitsChangedHook() { return false; }
  virtual void OnComboCellHook(int row, int col) {}
  virtual void OnSelectionChangedHook() {}
  // Mouse presses and releases in the grid while it is editable.
  virtual void OnMouseHook(uint32_t flags, plat::Point point) {}
  virtual bool InsertDataRow(int row);
  virtual bool DeleteDataRow(int row);
  virtual void ClearRows();
  virtual bool AppendDataRow();
  virtual void ApplyReadOnly(bool readOnly);
  void EnableAll() override;
  void DisableAll() override;

  void InitGrid();
  int AddColumn(const CStr& heading, int widthChars, const CStr& status);
  CQdNumericColumnInfo* AddGridNumericColumn(int dataCol, const CStr& heading, const CStr& status, const CFmtNum& fmt,
                                             bool integer = false);
  void SetColumnWidth(int gridCol, int widthChars);
  void AddRows(int count);
  void SetRowHeader(int dataRow);
  void RenumberRows();
  int GetDataRowCount() const;
  int GetDataColumnCount() const;
  int GetCurrentRow();
  int SetFocusColumn(int dataCol);
  void SetRowButtons(int insertId, int deleteId, int clearId, int appendId);
  CStr GetCellText(int dataRow, int dataCol) const;
  void SetCellText(int dataRow, int dataCol, const CStr& text);
  bool ValidateCell(int dataRow, int dataCol);
  // Every data row of the column, each cell's mark refreshed; true when all
  // are valid (and when there are no rows).
  bool ValidateColumn(int dataCol);
  // An empty row before the data row (appended when the row is past the
  // last); its data index, -1 when the grid took no row.
  int InsertEmptyRow(int dataRow);
  void SetCellReadOnly(int row, int col, bool readOnly);
  // Sets an existing check cell, or puts a check cell in place of the cell
  // (a row past the last grows the grid first).
  bool SetCellCheck(int dataRow, int dataCol, bool checked);
  // Grows the grid to hold the grid row (within the row limit), the new rows
  // made and every row renumbered; false when the limit does not allow it.
  bool GrowToRow(int gridRow);
  void SetColumnReadOnly(int col, bool readOnly);
  void SetReadOnly(bool readOnly);
  void SetRowLimits(int minimum, int maximum) {
    minRows_ = minimum;
    maxRows_ = maximum;
  }
  CQdGridField* GetGrid() const { return grid_; }
  bool IsCellsReadOnly() const { return appliedReadOnly_; }

  int OnInsert(zEvent*);
  int OnDelete(zEvent*);
  int OnClear(zEvent*);
  int OnAppend(zEvent*);

 protected:
  void FinishCommand();
  void MakeRowCells(int gridRow);

  CQdButtonField* insert_ = nullptr;
  CQdButtonField* delete_ = nullptr;
  CQdButtonField* append_ = nullptr;
  CQdButtonField* clear_ = nullptr;
  CQdGridField* grid_;
  int maxRows_ = 0, minRows_ = 0;
  int charWidth_ = 1;
  bool appliedReadOnly_ = false, requestedReadOnly_ = false;
  int focusColumn_ = -1;
  bool commandsBound_ = false;
  bool boundOnce_ = false;
};
