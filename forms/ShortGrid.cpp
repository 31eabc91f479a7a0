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
  return wholegrid::AppendColumn<CQdShortColumnInfo>(dataCol, heading, unitText, fmt, grid, [&](int r) {
    SetShortCell(r, dataCol, grid, 0, false);
  });
}

bool SetShortCell(int r, int c, CQdGridSubEditor& grid, short value, bool emptyWhenZero) {
  return wholegrid::PlaceCell<CQdShortGridCell>(r, c, grid, value, emptyWhenZero);
}
