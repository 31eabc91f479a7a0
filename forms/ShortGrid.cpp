#include "forms/ShortGrid.h"

#include <algorithm>
#include <memory>

#include "core/FormattedNumeric.h"

CQdShortGridCell::CQdShortGridCell(short value, bool emptyWhenZero, bool rangeChecking) : value16_(value) {
  emptyMeansZero = emptyWhenZero;
  rangeCheck = rangeChecking;
  integer = true;
  this->value = value;
  errorCode = kValid;
}

bool CQdShortGridCell::IsValidChar(char32_t ch) const { return IsCharAllowed(static_cast<char16_t>(ch), 0x2); }

void CQdShortGridCell::SetFormat(const CFmtNum* fmt, bool) {
  format = fmt;
  integer = true;
  maxLength_ = fmt ? CFmtNum::ResolveNotation(fmt->AdjustForUnits(fmt->editSpec), 0).width + 1 : 0;
}

void CQdShortGridCell::Validate() {
  if (!format) return;
  errorCode = kValid;
  if (rangeCheck && !IsShortInRange(*format, value16_)) errorCode = kOutOfRange;
}

CStr CQdShortGridCell::GetText() const {
  if (!format || (emptyMeansZero && value16_ == 0)) return CStr();
  CStr s = format->FormatField(value16_);
  s.Trim();
  return s;
}

bool CQdShortGridCell::Check(const CStr& raw) {
  if (!format) {
    errorCode = kValid;
    return true;
  }
  CStr text = raw;
  text.Trim();
  if (text.IsEmpty()) {
    if (emptyMeansZero) {
      value16_ = 0;
      value = 0;
      errorCode = kValid;
      return true;
    }
    errorCode = kEmpty;
    return false;
  }
  short typed = 0;
  if (!ParseShortQuantity(*format, text, nullptr, typed)) {
    errorCode = kNotANumber;
    return false;
  }
  if (rangeCheck && !IsShortInRange(*format, typed)) {
    errorCode = kOutOfRange;
    return false;
  }
  value16_ = typed;
  value = typed;
  errorCode = kValid;
  return true;
}

void CQdShortGridCell::RefreshText(plat::Grid& grid, int row, int col) {
  if (!format) return;
  Validate();
  grid.SetCellInvalid(row, col, errorCode != kValid);
  grid.SetItemText(row, col, GetText().View());
}

CQdShortColumnInfo* AddShortColumn(int dataCol, const CStr& heading, const CStr& unitText, const CFmtNum& fmt,
                                   CQdGridSubEditor& grid) {
  CQdGridField* g = grid.GetGrid();
  if (!g || dataCol != grid.GetDataColumnCount()) return nullptr;
  const int col = g->InsertColumn(-1);
  auto info = std::make_unique<CQdShortColumnInfo>(col, heading, unitText, fmt);
  CQdShortColumnInfo* raw = info.get();
  g->SetColumnInfo(std::move(info));
  g->SetItemFormat(0, col, plat::DT_CENTER | plat::DT_WORDBREAK | plat::DT_EDITCONTROL);
  g->SetItemText(0, col, raw->GetHeading().View());
  grid.SetColumnWidth(col, std::max(fmt.editSpec.width, 8));
  for (int r = 1; r < g->GetRowCount(); ++r) SetShortCell(r - 1, dataCol, grid, 0, false);
  return raw;
}

bool SetShortCell(int r, int c, CQdGridSubEditor& grid, short value, bool emptyWhenZero) {
  CQdGridField* g = grid.GetGrid();
  if (!g || r < 0 || c < 0) return false;
  if (r >= g->GetRowCount() - 1) grid.AddRows(r + 2 - g->GetRowCount());
  const int gr = r + 1, gc = c + 1;
  if (!g->IsValid(gr, gc)) return false;
  // The new cell takes over the look and checks of the one it replaces.
  const CQdBaseGridCell* old = g->GetProgramCell(gr, gc);
  if (!old) return false;
  auto cell = std::make_unique<CQdShortGridCell>(value, emptyWhenZero, old->rangeCheck);
  cell->colouringOff = old->colouringOff;
  cell->SetFormat(g->GetColumnData(gc), true);
  g->SetCellTextLimit(gr, gc, cell->GetMaxTextLength());
  g->SetItemFormat(gr, gc, plat::DT_RIGHT | plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
  CQdShortGridCell* placed = cell.get();
  g->SetProgramCell(gr, gc, std::move(cell));
  placed->RefreshText(*g, gr, gc);
  g->SetCellValidState(gr, gc, placed->GetState() == 0, true);
  g->UpdateBackColor(gr, gc);
  g->RedrawCell(gr, gc);
  return true;
}
