#include "forms/QdUShortGridCell.h"

#include <cmath>
#include <memory>

#include "core/UserNumber.h"
#include "forms/ShortGrid.h"

bool ParseUnsignedShort(const CStr& text, uint16_t& value) {
  // Read as every other typed number is, with the program locale's marks: its
  // grouping mark is dropped, and its decimal mark (a comma in much of Europe)
  // makes the text a fraction, which a whole-number column refuses rather
  // than reading "1,5" as 15.
  const std::u16string_view view = text.View();
  if (view.empty() || view.front() < u'0' || view.front() > u'9') return false;
  long long v = 0;
  if (!ParseUserInteger(text, nullptr, v) || v < 0 || v > 65535) return false;
  value = static_cast<uint16_t>(v);
  return true;
}

CQdUShortGridCell::CQdUShortGridCell(uint16_t value, bool emptyWhenZero, bool rangeChecking) : value16_(value) {
  emptyMeansZero = emptyWhenZero;
  rangeCheck = rangeChecking;
  integer = true;
  this->value = value;
  errorCode = kValid;
}

bool CQdUShortGridCell::IsValidChar(char32_t ch) const { return IsCharAllowed(static_cast<char16_t>(ch), 0x4); }

void CQdUShortGridCell::SetFormat(const CFmtNum* fmt, bool) {
  format = fmt;
  integer = true;
  numberStyle_ = 4;
  maxLength_ = fmt ? fmt->editSpec.width + 1 : 0;
}

void CQdUShortGridCell::Validate() {
  if (!format) return;
  errorCode = kValid;
  if (rangeCheck && !format->IsInRange(value16_)) errorCode = kOutOfRange;
}

CStr CQdUShortGridCell::GetText() const {
  if (!format || (emptyMeansZero && value16_ == 0)) return CStr();
  CStr s = format->FormatField(value16_);
  s.Trim();
  return s;
}

bool CQdUShortGridCell::Check(const CStr& raw) {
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
  uint16_t typed = 0;
  if (!ParseUnsignedShort(text, typed)) {
    errorCode = kRefused;
    return false;
  }
  // Typed in the display unit; held in the format's stored unit.
  const double stored = format->units.FromDisplay(typed);
  const double whole = std::round(stored);
  if (!(whole >= 0 && whole <= 65535) || (rangeCheck && !format->IsInRange(whole))) {
    errorCode = kOutOfRange;
    return false;
  }
  value16_ = static_cast<uint16_t>(whole);
  value = value16_;
  errorCode = kValid;
  return true;
}

void CQdUShortGridCell::RefreshText(plat::Grid& grid, int row, int col) {
  if (!format) return;
  Validate();
  grid.SetCellInvalid(row, col, errorCode != kValid);
  grid.SetItemText(row, col, GetText().View());
}

namespace grid16 {

CQdUShortColumnInfo* AddGridUShortColumn(int dataCol, const CStr& heading, const CStr& unitText, const CFmtNum& fmt,
                                         CQdGridSubEditor& grid) {
  return wholegrid::AppendColumn<CQdUShortColumnInfo>(dataCol, heading, unitText, fmt, grid, [&](int r) {
    SetGridUShortCell(r, dataCol, grid, 0, false);
  });
}

bool SetGridUShortCell(int r, int c, CQdGridSubEditor& grid, uint16_t value, bool emptyWhenZero) {
  return wholegrid::PlaceCell<CQdUShortGridCell>(r, c, grid, value, emptyWhenZero);
}

bool SetGridDoubleCell(int r, int c, CQdGridSubEditor& grid, double value) {
  CQdGridField* g = grid.GetGrid();
  if (!g || r < 0 || c < 0) return false;
  if (r >= g->GetRowCount() - 1) grid.AddRows(r + 2 - g->GetRowCount());
  auto* cell = dynamic_cast<CQdNumericGridCell*>(g->GetProgramCell(r + 1, c + 1));
  if (!cell) return false;
  cell->value = value;
  cell->RefreshText(*g, r + 1, c + 1);
  g->SetCellValidState(r + 1, c + 1, cell->errorCode == 0, true);
  g->UpdateBackColor(r + 1, c + 1);
  return true;
}

}  // namespace grid16
