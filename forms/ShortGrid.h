// Signed 16-bit columns and cells of program grids: the column keeps its own
// copy of the numeric format; a cell holds its value as a signed 16-bit
// number, reads typed text as a whole number in the user's display unit and
// answers its state: 0 valid, 1 empty, 2 out of range as displayed, 4 not a
// number (or outside -32768..32767). Range tests compare the values as the
// grid shows them (ShortDisplayValue).
#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>

#include "forms/QdGridField.h"

class CQdShortColumnInfo : public CQdNumericColumnInfo {
 public:
  CQdShortColumnInfo(int column, const CStr& heading, const CStr& unitText, const CFmtNum& fmt)
      : CQdNumericColumnInfo(column, heading, unitText, fmt) {
    integer = true;
  }
};

class CQdShortGridCell : public CQdNumericGridCell {
 public:
  enum : int { kValid = 0, kEmpty = 1, kOutOfRange = 2, kNotANumber = 4 };

  CQdShortGridCell(short value, bool emptyWhenZero, bool rangeChecking);

  bool IsValidChar(char32_t ch) const override;
  // Takes the typed text; true when the state is 0 afterwards. A text that
  // does not read or is out of range keeps the previous value.
  bool Check(const CStr& text) override;
  void RefreshText(plat::Grid& grid, int row, int col) override;
  void SetFormat(const CFmtNum* fmt, bool integer) override;
  // The state of the held value against the bound format, and the text it shows.
  void Validate();
  CStr GetText() const;

  short GetValue() const { return value16_; }
  int GetState() const { return errorCode; }
  int GetMaxTextLength() const { return maxLength_; }

 private:
  short value16_;
  int maxLength_ = 0;
};

// Appends data column dataCol (null, grid unchanged, when that is not the
// next column): its heading (with "%Unit"), its unit text (with "%Unit",
// "%min" and "%max") and a copy of the format of a 16-bit quantity type.
CQdShortColumnInfo* AddShortColumn(int dataCol, const CStr& heading, const CStr& unitText, const CFmtNum& fmt,
                                   CQdGridSubEditor& grid);
// Places a signed 16-bit cell with the value at data row r, column c, adding
// rows up to r when r is past the last one. False when the grid has no cell there.
bool SetShortCell(int r, int c, CQdGridSubEditor& grid, short value, bool emptyWhenZero);

// What the whole-number columns of every width share: appending the column
// and placing a cell that takes over the look and checks of the one it
// replaces. Info is the column's class; Cell the cell's, with GetValue type V,
// GetMaxTextLength and GetState.
namespace wholegrid {

// Appends data column dataCol (null, grid unchanged, when that is not the
// next column) and fills the rows there are with place(row).
template <class Info, class Place>
Info* AppendColumn(int dataCol, const CStr& heading, const CStr& unitText, const CFmtNum& fmt,
                   CQdGridSubEditor& grid, Place place) {
  CQdGridField* g = grid.GetGrid();
  if (!g || dataCol != grid.GetDataColumnCount()) return nullptr;
  const int col = g->InsertColumn(-1);
  auto info = std::make_unique<Info>(col, heading, unitText, fmt);
  Info* raw = info.get();
  g->SetColumnInfo(std::move(info));
  g->SetItemFormat(0, col, plat::DT_CENTER | plat::DT_WORDBREAK | plat::DT_EDITCONTROL);
  g->SetItemText(0, col, raw->GetHeading().View());
  grid.SetColumnWidth(col, std::max(fmt.editSpec.width, 8));
  for (int r = 1; r < g->GetRowCount(); ++r) place(r - 1);
  return raw;
}

// Places a cell with the value at data row r, column c, adding rows up to r
// when r is past the last one. False when the grid has no cell there.
template <class Cell, class V>
bool PlaceCell(int r, int c, CQdGridSubEditor& grid, V value, bool emptyWhenZero) {
  CQdGridField* g = grid.GetGrid();
  if (!g || r < 0 || c < 0) return false;
  if (r >= g->GetRowCount() - 1) grid.AddRows(r + 2 - g->GetRowCount());
  const int gr = r + 1, gc = c + 1;
  if (!g->IsValid(gr, gc)) return false;
  const CQdBaseGridCell* old = g->GetProgramCell(gr, gc);
  if (!old) return false;
  auto cell = std::make_unique<Cell>(value, emptyWhenZero, old->rangeCheck);
  cell->colouringOff = old->colouringOff;
  cell->SetFormat(g->GetColumnData(gc), true);
  g->SetCellTextLimit(gr, gc, cell->GetMaxTextLength());
  g->SetItemFormat(gr, gc, plat::DT_RIGHT | plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
  Cell* placed = cell.get();
  g->SetProgramCell(gr, gc, std::move(cell));
  placed->RefreshText(*g, gr, gc);
  g->SetCellValidState(gr, gc, placed->GetState() == 0, true);
  g->UpdateBackColor(gr, gc);
  g->RedrawCell(gr, gc);
  return true;
}

}  // namespace wholegrid
