#include "forms/QdGridField.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/FormattedNumeric.h"
#include "core/Log.h"
#include "forms/ButtonField.h"
#include "forms/DialogFont.h"
#include "forms/EditorBase.h"
#include "forms/EventServer.h"
#include "forms/FormatId.h"
#include "forms/QdNumericEditField.h"
#include "platform/ui/Styles.h"

namespace {
constexpr plat::Color kRed = 0x0000FF, kWhite = 0xFFFFFF;
enum : unsigned { IDS_RANGE_OR_MORE = 1729, IDS_RANGE_OR_LESS = 1730, IDS_RANGE_ANY = 1731 };

CStr Trimmed(CStr s) {
  s.Trim();
  return s;
}

CStr ReplaceAllIn(CStr s, const CStr& what, const CStr& with) {
  s.ReplaceAll(what, with);
  return s;
}
}  // namespace

CStr CQdNumericColumnInfo::GetHeading() const { return ReplaceAllIn(heading, u"%Unit", Trimmed(format.units.GetLabel())); }

CStr CQdNumericColumnInfo::GetUnitText() const {
  CStr s = ReplaceAllIn(status, u"%Unit", Trimmed(format.units.GetLabel()));
  // A side the column does not limit (the largest double stands for none)
  // is not written out as a number of hundreds of digits: the range names
  // the bound there is, or that there is none.
  auto limits = [](double bound) { return std::fabs(bound) < std::numeric_limits<double>::max(); };
  const bool hasLo = limits(format.minimum), hasHi = limits(format.maximum);
  const CStr lo = Trimmed(format.Format(format.minimum)), hi = Trimmed(format.Format(format.maximum));
  if (!hasLo || !hasHi) {
    const CStr range = hasLo   ? FormatStringId(IDS_RANGE_OR_MORE, {lo})
                       : hasHi ? FormatStringId(IDS_RANGE_OR_LESS, {hi})
                               : CStr(static_cast<unsigned>(IDS_RANGE_ANY));
    s = ReplaceAllIn(s, u"%min to %max", range);
  }
  s = ReplaceAllIn(s, u"%min", hasLo ? lo : CStr(static_cast<unsigned>(IDS_RANGE_ANY)));
  return ReplaceAllIn(s, u"%max", hasHi ? hi : CStr(static_cast<unsigned>(IDS_RANGE_ANY)));
}

CStr CQdBaseGridCell::ErrorText() const {
  const unsigned id = CQdField::ErrorMessageId(errorCode);
  return id ? CStr(id) : CStr();
}

CStr CQdNumericGridCell::ErrorText() const {
  if (errorCode != 2 || !format) return CQdBaseGridCell::ErrorText();
  // Out of range: the range to type in, as a numeric edit field gives it.
  auto limits = [](double bound) { return std::fabs(bound) < std::numeric_limits<double>::max(); };
  const bool hasLo = limits(format->minimum), hasHi = limits(format->maximum);
  const CStr lo = Trimmed(format->Format(format->minimum)), hi = Trimmed(format->Format(format->maximum));
  if (hasLo && hasHi) return FormatStringId(IDS_NUMERIC_RANGE_ERROR, {lo, hi});
  if (hasLo) return FormatStringId(IDS_NUMERIC_RANGE_ERROR_FROM, {lo});
  if (hasHi) return FormatStringId(IDS_NUMERIC_RANGE_ERROR_UP_TO, {hi});
  return CQdBaseGridCell::ErrorText();
}

bool CQdNumericGridCell::IsValidChar(char32_t ch) const {
  // 16-bit cells take a signed integer, double cells a decimal number.
  return ::IsCharAllowed(static_cast<char16_t>(ch), integer ? 0x2 : 0x8);
}

void CQdNumericGridCell::SetFormat(const CFmtNum* fmt, bool isInteger) {
  format = fmt;
  integer = isInteger;
}

bool CQdNumericGridCell::Check(const CStr& raw) {
  if (!format) {
    errorCode = 0;
    return true;
  }
  CStr text = Trimmed(raw);
  if (text.IsEmpty()) {
    if (emptyMeansZero) {
      value = 0;
      errorCode = 0;
      return true;
    }
    errorCode = 1;
    return false;
  }
  int end = 0;
  double v = 0;
  bool ok = false;
  if (integer) {
    short typed = 0;
    ok = ParseShortQuantity(*format, text, &end, typed);
    v = typed;
  } else {
    ok = format->ParseText(text, &end, v);
  }
  if (!ok) {
    errorCode = end >= 0 && end < text.GetLength() ? 4 : 2;
    return false;
  }
  if (rangeCheck && !format->IsInRange(v)) {
    errorCode = 2;  // the previous value stays
    return false;
  }
  value = v;
  errorCode = 0;
  return true;
}

void CQdNumericGridCell::RefreshText(plat::Grid& grid, int row, int col) {
  if (!format) return;
  errorCode = rangeCheck && !format->IsInRange(value) ? 2 : 0;
  grid.SetCellInvalid(row, col, errorCode != 0);
  if (emptyMeansZero && value == 0) grid.SetItemText(row, col, u"");
  else grid.SetItemText(row, col, Trimmed(format->FormatField(value)).View());
}

CQdGridField::CQdGridField(int controlId, CQdGridSubEditor* owner) : CQdField(controlId), owner_(owner) {}

CQdGridField::~CQdGridField() = default;

bool CQdGridField::SetContainer(CQdEditorBase* container) {
  if (Exists()) return true;
  if (!CQdField::SetContainer(container) || controlId_ == 0) return false;
  plat::Window* wnd = container_->GetWnd();
  if (!wnd || !SubclassDlgItem(controlId_, *wnd)) return false;
  ApplyRememberedState();
  if (owner_) {
    owner_->InitGrid();
    owner_->DefineColumns();
  }
  return true;
}

CQdBaseGridCell* CQdGridField::GetProgramCell(int row, int col) const {
  if (row < 0 || row >= static_cast<int>(cells_.size())) return nullptr;
  const auto& r = cells_[static_cast<size_t>(row)];
  return col >= 0 && col < static_cast<int>(r.size()) ? r[static_cast<size_t>(col)].get() : nullptr;
}

void CQdGridField::SetProgramCell(int row, int col, std::unique_ptr<CQdBaseGridCell> cell) {
  if (!IsValid(row, col)) return;
  if (cells_.size() < static_cast<size_t>(GetRowCount())) cells_.resize(static_cast<size_t>(GetRowCount()));
  auto& r = cells_[static_cast<size_t>(row)];
  if (r.size() <= static_cast<size_t>(col)) r.resize(static_cast<size_t>(col) + 1);
  r[static_cast<size_t>(col)] = std::move(cell);
}

int CQdGridField::InsertGridRow(int before) {
  int r = InsertRow(before);
  if (r >= 0) cells_.emplace(cells_.begin() + std::min<size_t>(static_cast<size_t>(r), cells_.size()));
  return r;
}

bool CQdGridField::DeleteGridRow(int row) {
  if (!DeleteRow(row)) return false;
  if (row < static_cast<int>(cells_.size())) cells_.erase(cells_.begin() + row);
  return true;
}

void CQdGridField::SetGridRowCount(int rows) {
  SetRowCount(rows);
  cells_.resize(static_cast<size_t>(rows));
}

bool CQdGridField::EnsureRow(int row) {
  if (row < 0 || row < GetRowCount()) return true;
  if (owner_) return owner_->GrowToRow(row);
  SetGridRowCount(row + 1);
  return true;
}

bool CQdGridField::SetTextCell(int row, int col, const CStr& text, int limit) {
  if (!EnsureRow(row) || !IsValid(row, col)) return false;
  SetCellType(row, col, plat::GridCellType::Text);
  SetItemText(row, col, text.View());
  SetCellTextLimit(row, col, limit);
  SetProgramCell(row, col, std::make_unique<CQdBaseGridCell>());
  return true;
}

bool CQdGridField::SetComboCell(int row, int col, const CStr& text, const std::vector<std::u16string>& options) {
  if (!EnsureRow(row) || !IsValid(row, col)) return false;
  SetCellType(row, col, plat::GridCellType::List);
  SetCellOptions(row, col, options);
  SetItemText(row, col, text.View());
  SetProgramCell(row, col, std::make_unique<CQdGridCellCombo>());
  return true;
}

bool CQdGridField::SetCheckCell(int row, int col, bool checked) {
  if (!EnsureRow(row) || !IsValid(row, col)) return false;
  SetCellType(row, col, plat::GridCellType::Check);
  SetCellCheck(row, col, checked);
  SetItemBkColour(row, col, plat::kGridDefaultColor);
  SetProgramCell(row, col, nullptr);
  return true;
}

void CQdGridField::SetColumnInfo(std::unique_ptr<CQdBaseColumnInfo> info) {
  if (!info) return;
  int col = info->column;
  bool replaced = infos_.count(col) != 0;
  infos_[col] = std::move(info);
  if (replaced) {
    auto* n = dynamic_cast<CQdNumericColumnInfo*>(infos_[col].get());
    for (int r = 1; r < GetRowCount(); ++r)
      if (CQdBaseGridCell* c = GetProgramCell(r, col)) c->SetFormat(n ? &n->format : nullptr, n && n->integer);
  }
}

CQdBaseColumnInfo* CQdGridField::GetColumnInfo(int col) const {
  auto it = infos_.find(col);
  return it == infos_.end() ? nullptr : it->second.get();
}

const CFmtNum* CQdGridField::GetColumnData(int col) const {
  CQdBaseColumnInfo* i = GetColumnInfo(col);
  return i ? i->GetFormat() : nullptr;
}

bool CQdGridField::HasError() const {
  for (int r = 1; r < GetRowCount(); ++r)
    for (int c = 1; c < GetColumnCount(); ++c)
      if (IsCellInvalid(r, c)) return true;
  return false;
}

void CQdGridField::MarkModified() {
  if (!container_) return;
  container_->SetModified(true);
  if (HasError()) container_->OnFieldError(this);
  else container_->OnFieldErrorCleared(this);
}

void CQdGridField::UpdateBackColor(int row, int col) {
  CQdBaseGridCell* cell = GetProgramCell(row, col);
  if (!cell || cell->colouringOff) return;
  plat::Color c = IsCellInvalid(row, col) ? kRed
                  : (GetItemState(row, col) & plat::GVIS_READONLY) ? plat::GetSysColor(plat::SysColor::ButtonFace)
                                                                    : kWhite;
  SetItemBkColour(row, col, c);
}

void CQdGridField::SetCellValidState(int row, int col, bool valid, bool mark) {
  if (valid) SetCellInvalid(row, col, false);
  else if (mark) SetCellInvalid(row, col, true);
  UpdateBackColor(row, col);
  RedrawCell(row, col);
  bool any = HasError();
  if (!any && valid) SetError(true);
  else if (!any && !valid && mark) SetError(false, 4);
  UpdateErrorMark();
}

void CQdGridField::UpdateErrorMark() {
  if (!IsValid(0, 0)) return;
  bool err = HasError();
  SetItemText(0, 0, err ? u"X" : u"");
  SetItemFgColour(0, 0, err ? kRed : plat::kGridDefaultColor);
  RedrawCell(0, 0);
}

bool CQdGridField::IsValidChar(int row, int col, char32_t ch) {
  CQdBaseGridCell* cell = GetProgramCell(row, col);
  return !cell || cell->IsValidChar(ch);
}

bool CQdGridField::OnEditTextChanged(int row, int col, const std::u16string& text) {
  CQdBaseGridCell* cell = GetProgramCell(row, col);
  bool ok = true;
  if (cell) {
    ok = cell->Check(CStr(text));
    if (ok && !ValidateCellText(row, col, CStr(text))) {
      cell->errorCode = 6;
      ok = false;
    }
  }
  SetCellInvalid(row, col, !ok);
  UpdateBackColor(row, col);
  MarkModified();
  UpdateErrorMark();
  if (focus_.row == row && focus_.col == col) ShowColumnStatus(col);
  return ok;
}

bool CQdGridField::OnEndEdit(int row, int col, const std::u16string& text) {
  if (row <= 0) return true;
  CQdBaseGridCell* cell = GetProgramCell(row, col);
  bool valid = !cell || cell->Check(CStr(text));
  if (valid && cell) cell->RefreshText(*this, row, col);
  // The table checks the text as it will be stored before anything reaches
  // its data: a refused cell stays marked and the record keeps its value.
  const CStr shown(GetItemText(row, col));
  if (valid && !ValidateCellText(row, col, shown)) {
    if (cell) cell->errorCode = 6;
    valid = false;
  }
  SetCellValidState(row, col, valid, true);
  if (valid && owner_) {
    owner_->StoreCellValue(row - 1, col - 1, shown);
    valid = owner_->ValidateCell(row - 1, col - 1);
  }
  if (valid) Save();
  MarkModified();
  if (focus_.row == row && focus_.col == col) ShowColumnStatus(col);
  return valid;
}

void CQdGridField::OnEndEditDone(int row, int col) { RedrawAll(); }

void CQdGridField::OnFocusCellChanged(int row, int col) {
  if (row < 0 || col < 0) return;
  focus_ = {row, col};
  last_ = focus_;
  if (owner_) {
    if (CQdBaseGridCell* c = GetProgramCell(row, col); c && c->IsCombo()) owner_->OnComboCellHook(row - 1, col - 1);
  }
  NotifySelectionChanged();
  if (owner_) owner_->UpdateRowButtons(true);
  ShowColumnStatus(col);
}

bool CQdGridField::ValidateCellText(int row, int col, const CStr& text) {
  return !owner_ || owner_->ValidateCellHook(row - 1, col - 1, text);
}

void CQdGridField::NotifySelectionChanged() {
  if (owner_) owner_->OnSelectionChangedHook();
}

void CQdGridField::OnMouseNotify(uint32_t flags, plat::Point point) {
  if (owner_ && IsEditable()) owner_->OnMouseHook(flags, point);
}

void CQdGridField::OnCheckChanged(int row, int col) {
  if (!owner_ || row < 1 || col < 1) return;
  owner_->StoreCellValue(row - 1, col - 1, CStr(GetCellCheck(row, col) ? u"1" : u"0"));
}

void CQdGridField::SetFocusCellOrCurrent(int row, int col) {
  SetFocusCellTo(row == -1 ? last_.row : row, col == -1 ? last_.col : col);
}

bool CQdGridField::DeleteColumn(int col) {
  if (col < 0 || col >= GetColumnCount() || !plat::Grid::DeleteColumn(col)) return false;
  for (auto& r : cells_)
    if (col < static_cast<int>(r.size())) r.erase(r.begin() + col);
  std::map<int, std::unique_ptr<CQdBaseColumnInfo>> moved;
  for (auto& [c, info] : infos_) {
    if (c == col) continue;
    int at = c > col ? c - 1 : c;
    info->column = at;
    moved[at] = std::move(info);
  }
  infos_ = std::move(moved);
  if (focus_.col == col) focus_ = {-1, -1};
  else if (focus_.col > col) --focus_.col;
  if (last_.col == col) last_ = {-1, -1};
  else if (last_.col > col) --last_.col;
  UpdateErrorMark();
  return true;
}

void CQdGridField::DeleteAllColumns() {
  for (int c = GetColumnCount() - 1; c >= 0; --c) plat::Grid::DeleteColumn(c);
  for (auto& r : cells_) r.clear();
  infos_.clear();
  focus_ = last_ = {-1, -1};
}

bool CQdGridField::OnLButtonDown(int, int) { return IsEditable(); }

void CQdGridField::ShowColumnStatus(int col) {
  if (!container_) return;
  // A refused cell says why, as a refused edit field does; another shows
  // its column's unit and range.
  if (focus_.col == col && focus_.row > 0 && IsValid(focus_.row, col) && IsCellInvalid(focus_.row, col))
    if (CQdBaseGridCell* cell = GetProgramCell(focus_.row, col))
      if (const CStr why = cell->ErrorText(); !why.IsEmpty()) {
        container_->ShowStatusText(why);
        return;
      }
  CQdBaseColumnInfo* i = GetColumnInfo(col);
  container_->ShowStatusText(i ? i->GetUnitText() : CStr());
}

void CQdGridField::SetFocusCellTo(int row, int col) {
  SetFocusCell(row, col);
  focus_ = GetFocusCell();
  if (focus_.IsValid()) {
    last_ = focus_;
    EnsureVisible(focus_.row, focus_.col);
    if (HasKeyboardFocus()) ShowColumnStatus(focus_.col);
  }
  if (owner_) owner_->UpdateRowButtons(focus_.IsValid());
}

void CQdGridField::RestoreFocusCell() {
  if (focus_.IsValid() && IsValid(focus_.row, focus_.col)) {
    SetFocusCellTo(focus_.row, focus_.col);
    return;
  }
  focus_ = GetFocusCell();
  last_ = focus_;
  if (focus_.IsValid()) SetFocusCellTo(focus_.row, focus_.col);
  else if (owner_) owner_->UpdateRowButtons(false);
}

void CQdGridField::OnSetFocus(plat::Window* previous) {
  CQdField::OnSetFocus(previous);
  plat::GridCell c = focus_.IsValid() ? focus_ : GetFocusCell();
  if (!c.IsValid() && GetRowCount() > 1 && GetColumnCount() > 1) c = {1, 1};
  if (c.IsValid()) SetFocusCellTo(c.row, c.col);
}

void CQdGridField::OnKillFocus(plat::Window* next) {
  CQdField::OnKillFocus(next);
  if (owner_) owner_->UpdateRowButtons(GetFocusCell().IsValid());
}

void CQdGridField::OnUnitSelectionChange() {
  if (!Exists()) return;
  if (owner_ && owner_->OnUnitsChangedHook()) return;
  RefreshColumns();
}

void CQdGridField::RefreshColumns() {
  SetRedraw(false);
  for (auto& [col, info] : infos_) {
    for (int r = 1; r < GetRowCount(); ++r)
      if (CQdBaseGridCell* c = GetProgramCell(r, col)) c->RefreshText(*this, r, col);
    SetItemText(0, col, info->GetHeading().View());
  }
  SetRedraw(true);
  RedrawAll();
}

// ---- the table editor ----

CQdGridSubEditor::CQdGridSubEditor(CQdEditorBase* parent, int gridId) : CSubEditor(parent) {
  grid_ = new CQdGridField(gridId, this);
  AddField(grid_);
}

CQdGridSubEditor::~CQdGridSubEditor() = default;

void CQdGridSubEditor::InitGrid() {
  grid_->SetFont(GetDialogFont());
  grid_->SetColumnCount(1);
  grid_->SetFixedRowCount(1);
  grid_->SetGridRowCount(1);
  grid_->SetFixedColumnCount(1);
  charWidth_ = std::max(1, grid_->MeasureText(u"X"));
  // Wide enough for the "%5d" row numbers (one character would cut them).
  grid_->SetColumnWidth(0, std::max(charWidth_ * 6, 36));
  grid_->SetItemFormat(0, 0, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
  grid_->SetRowHeight(0, 2 * std::max(13, GetDialogTextMetrics().height) + 6);  // two-line headings
  grid_->SetRowResize(false);
  grid_->SetColumnResize(false);
  grid_->UpdateErrorMark();
}

int CQdGridSubEditor::AddColumn(const CStr& heading, int widthChars, const CStr& status) {
  int col = grid_->InsertColumn(-1);
  grid_->SetColumnWidth(col, widthChars * charWidth_);
  grid_->SetItemFormat(0, col, plat::DT_CENTER | plat::DT_WORDBREAK | plat::DT_EDITCONTROL);
  grid_->SetItemText(0, col, heading.View());
  if (!status.IsEmpty()) grid_->SetColumnInfo(std::make_unique<CQdBaseColumnInfo>(col, heading, status));
  for (int r = 1; r < grid_->GetRowCount(); ++r) grid_->SetTextCell(r, col, CStr(), 0);
  return col - 1;
}

CQdNumericColumnInfo* CQdGridSubEditor::AddGridNumericColumn(int dataCol, const CStr& heading, const CStr& status,
                                                             const CFmtNum& fmt, bool integer) {
  if (dataCol != GetDataColumnCount()) return nullptr;
  int col = grid_->InsertColumn(-1);
  auto info = std::make_unique<CQdNumericColumnInfo>(col, heading, status, fmt);
  info->integer = integer;
  CQdNumericColumnInfo* raw = info.get();
  grid_->SetColumnInfo(std::move(info));
  grid_->SetItemFormat(0, col, plat::DT_CENTER | plat::DT_WORDBREAK | plat::DT_EDITCONTROL);
  grid_->SetItemText(0, col, raw->GetHeading().View());
  grid_->SetColumnWidth(col, std::max(fmt.editSpec.width, 8) * charWidth_);
  for (int r = 1; r < grid_->GetRowCount(); ++r) MakeRowCells(r);
  return raw;
}

CQdColumnInfo<short>* AddGridUShortColumn(int dataCol, const CStr& heading, const CStr& status, const CFmtNum& format,
                                          CQdGridSubEditor& grid) {
  return grid.AddGridNumericColumn(dataCol, heading, status, format, true);
}

CQdColumnInfo<double>* AddGridNumericColumn(int dataCol, const CStr& heading, const CStr& status,
                                            const CFmtNum& format, CQdGridSubEditor& grid) {
  return grid.AddGridNumericColumn(dataCol, heading, status, format, false);
}

void CQdGridSubEditor::SetColumnWidth(int gridCol, int widthChars) { grid_->SetColumnWidth(gridCol, widthChars * charWidth_); }

void CQdGridSubEditor::MakeRowCells(int r) {
  for (int c = 1; c < grid_->GetColumnCount(); ++c) {
    if (grid_->GetProgramCell(r, c)) continue;
    auto* info = dynamic_cast<CQdNumericColumnInfo*>(grid_->GetColumnInfo(c));
    if (info) {
      auto cell = std::make_unique<CQdNumericGridCell>();
      cell->SetFormat(&info->format, info->integer);
      // The typed text is bounded by the edit width in the user's unit, one
      // more for a sign; an edit width of 0 writes the number as wide as it
      // needs, so nothing bounds it.
      const int width =
          CFmtNum::ResolveNotation(info->format.AdjustForUnits(info->format.editSpec), 0).width;
      grid_->SetCellTextLimit(r, c, width > 0 ? width + 1 : 0);
      grid_->SetItemFormat(r, c, plat::DT_RIGHT | plat::DT_VCENTER | plat::DT_SINGLELINE);
      grid_->SetProgramCell(r, c, std::move(cell));
    } else {
      grid_->SetProgramCell(r, c, std::make_unique<CQdBaseGridCell>());
    }
    grid_->UpdateBackColor(r, c);
  }
}

int CQdGridSubEditor::GetDataRowCount() const { return std::max(0, grid_->GetRowCount() - 1); }
int CQdGridSubEditor::GetDataColumnCount() const { return std::max(0, grid_->GetColumnCount() - 1); }

void CQdGridSubEditor::AddRows(int count) {
  if (maxRows_ > 0) count = std::min(count, maxRows_ - GetDataRowCount());
  if (count <= 0) return;
  int first = grid_->GetRowCount();
  grid_->SetGridRowCount(first + count);
  for (int r = first; r < first + count; ++r) MakeRowCells(r);
  RenumberRows();
}

void CQdGridSubEditor::SetRowHeader(int dataRow) {
  if (grid_->GetFixedColumnCount() < 1) return;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%5d", dataRow + 1);
  grid_->SetItemText(dataRow + 1, 0, CStr(buf).View());
  grid_->SetItemFormat(dataRow + 1, 0, plat::DT_RIGHT | plat::DT_VCENTER | plat::DT_SINGLELINE);
}

bool CQdGridSubEditor::GrowToRow(int gridRow) {
  const int first = grid_->GetRowCount();
  if (gridRow < first) return true;
  if (maxRows_ > 0 && gridRow > maxRows_) return false;  // grid row r is data row r - 1
  grid_->SetGridRowCount(gridRow + 1);
  for (int r = first; r <= gridRow; ++r) MakeRowCells(r);
  RenumberRows();
  return true;
}

bool CQdGridSubEditor::SetCellCheck(int dataRow, int dataCol, bool checked) {
  const int row = dataRow + 1, col = dataCol + 1;
  if (dataRow < 0 || dataCol < 0) return false;
  if (row < grid_->GetRowCount() && col < grid_->GetColumnCount() &&
      grid_->GetCellType(row, col) == plat::GridCellType::Check) {
    grid_->SetCellCheck(row, col, checked);
    return true;
  }
  return grid_->SetCheckCell(row, col, checked);
}

void CQdGridSubEditor::RenumberRows() {
  for (int r = 0; r < GetDataRowCount(); ++r) SetRowHeader(r);
}

bool CQdGridSubEditor::InsertDataRow(int row) {
  if (row < 0 || row >= GetDataRowCount()) return false;
  int r = grid_->InsertGridRow(row + 1);
  if (r < 0) return false;
  MakeRowCells(r);
  return true;
}

bool CQdGridSubEditor::AppendDataRow() {
  int r = grid_->InsertGridRow(-1);
  if (r < 0) return false;
  MakeRowCells(r);
  return true;
}

bool CQdGridSubEditor::DeleteDataRow(int row) { return row >= 0 && grid_->DeleteGridRow(row + 1); }

void CQdGridSubEditor::ClearRows() {
  grid_->SetGridRowCount(1);
  grid_->SetError(true);
  grid_->UpdateErrorMark();
  grid_->RestoreFocusCell();
}

CStr CQdGridSubEditor::GetCellText(int dataRow, int dataCol) const { return CStr(grid_->GetItemText(dataRow + 1, dataCol + 1)); }

void CQdGridSubEditor::SetCellText(int dataRow, int dataCol, const CStr& text) {
  int r = dataRow + 1, c = dataCol + 1;
  if (!grid_->IsValid(r, c)) return;
  grid_->SetItemText(r, c, text.View());
  if (auto* n = dynamic_cast<CQdNumericGridCell*>(grid_->GetProgramCell(r, c))) {
    if (n->Check(text)) n->RefreshText(*grid_, r, c);
  }
}

bool CQdGridSubEditor::ValidateCell(int dataRow, int dataCol) {
  int r = dataRow + 1, c = dataCol + 1;
  if (!grid_->IsValid(r, c)) return false;
  bool valid = true;
  if (!appliedReadOnly_) {
    CStr text(grid_->GetItemText(r, c));
    CQdBaseGridCell* cell = grid_->GetProgramCell(r, c);
    valid = (!cell || cell->Check(text)) && ValidateCellHook(dataRow, dataCol, text);
  }
  grid_->SetCellValidState(r, c, valid, true);
  return valid;
}

bool CQdGridSubEditor::ValidateRow(int row) {
  bool all = true;
  for (int c = 0; c < GetDataColumnCount(); ++c)
    if (!ValidateCell(row, c)) all = false;
  return all;
}

bool CQdGridSubEditor::ValidateColumn(int col) {
  bool all = true;
  for (int r = 0; r < GetDataRowCount(); ++r)
    if (!ValidateCell(r, col)) all = false;
  return all;
}

int CQdGridSubEditor::InsertEmptyRow(int row) {
  if (maxRows_ > 0 && GetDataRowCount() >= maxRows_) return -1;
  int r = grid_->InsertGridRow(row >= 0 && row < GetDataRowCount() ? row + 1 : -1);
  if (r < 1) return -1;
  MakeRowCells(r);
  RenumberRows();
  return r - 1;
}

bool CQdGridSubEditor::ValidateAllRows() {
  for (int r = 0; r < GetDataRowCount(); ++r)
    if (!ValidateRow(r)) return false;
  return true;
}

int CQdGridSubEditor::GetCurrentRow() {
  plat::GridCell c = grid_->GetFocusCell();
  if (!c.IsValid()) c = grid_->last_;
  return c.IsValid() ? c.row - 1 : -1;
}

int CQdGridSubEditor::SetFocusColumn(int dataCol) {
  if (dataCol < GetDataColumnCount()) focusColumn_ = dataCol;
  return GetDataColumnCount();
}

void CQdGridSubEditor::SetRowButtons(int insertId, int deleteId, int clearId, int appendId) {
  CQdEditorBase* p = GetParent();
  auto take = [&](int id) -> CQdButtonField* {
    if (!id || !p) return nullptr;
    auto* b = dynamic_cast<CQdButtonField*>(p->FindField(id));
    if (!b) b = p->AddButtonField(id);
    if (b && p->GetWnd()) b->SetContainer(p);
    return b;
  };
  insert_ = take(insertId);
  delete_ = take(deleteId);
  clear_ = take(clearId);
  append_ = take(appendId);
  EnableRowCommands(true);
  UpdateRowButtons(false);
}

void CQdGridSubEditor::EnableRowCommands(bool enable) {
  // The handlers answer only while the commands are on; the registrations stay.
  commandsBound_ = enable;
  static const int kCode = kEventClicked;
  auto bind = [&](CQdButtonField* b, int (CQdGridSubEditor::*m)(zEvent*)) {
    if (!b || !enable) return;
    b->GetClickedServer().AddHandler(SEventRegistration{0, 0, [this, m](zEvent* e) {
      return commandsBound_ ? (this->*m)(e) : 0;
    }, kCode, this});
  };
  if (enable && !boundOnce_) {
    bind(insert_, &CQdGridSubEditor::OnInsert);
    bind(delete_, &CQdGridSubEditor::OnDelete);
    bind(clear_, &CQdGridSubEditor::OnClear);
    bind(append_, &CQdGridSubEditor::OnAppend);
    boundOnce_ = true;
  }
}

void CQdGridSubEditor::UpdateRowButtons(bool hasCurrent) {
  if (CQdEditorBase* parent = GetParent()) parent->OnEditorHook(hasCurrent);
  auto set = [](CQdButtonField* b, bool on) {
    if (b) b->Enable(on);
  };
  int rows = GetDataRowCount();
  bool full = maxRows_ > 0 && rows >= maxRows_;
  if (appliedReadOnly_) {
    set(insert_, false);
    set(delete_, false);
    set(append_, false);
    set(clear_, false);
  } else if (!hasCurrent) {
    set(insert_, false);
    set(delete_, false);
    set(append_, false);
    if (rows == 0) set(clear_, false);
  } else {
    set(insert_, !full);
    set(append_, !full);
    set(delete_, rows > minRows_);
    if (rows > 0) set(clear_, true);
  }
}

void CQdGridSubEditor::FinishCommand() {
  if (!grid_->HasKeyboardFocus()) grid_->TakeFocus();
  grid_->RedrawAll();
  grid_->Save();
}

static int FocusColumnFor(int focusColumn, const plat::GridCell& last) {
  return focusColumn == -2 ? last.col : focusColumn + 1;
}

int CQdGridSubEditor::OnInsert(zEvent*) {
  if (maxRows_ > 0 && GetDataRowCount() >= maxRows_) return 1;
  int row = GetCurrentRow();
  if (row < 0 || !InsertDataRow(row)) return 1;
  RenumberRows();
  if (ValidateRow(row)) grid_->SetFocusCellTo(row + 1, std::max(1, FocusColumnFor(focusColumn_, grid_->last_)));
  grid_->MarkModified();
  FinishCommand();
  return 1;
}

int CQdGridSubEditor::OnDelete(zEvent*) {
  if (GetDataRowCount() <= minRows_) return 1;
  int row = GetCurrentRow();
  if (row < 0 || !DeleteDataRow(row)) return 1;
  if (GetDataRowCount() == 0) {
    grid_->MarkModified();
    return 1;
  }
  int target = std::min(row, GetDataRowCount() - 1);
  RenumberRows();
  bool all = ValidateAllRows();
  grid_->UpdateErrorMark();
  if (all) {
    grid_->SetFocusCellTo(target + 1, std::max(1, FocusColumnFor(focusColumn_, grid_->last_)));
    grid_->SetError(true);
  }
  grid_->MarkModified();
  FinishCommand();
  return 1;
}

int CQdGridSubEditor::OnClear(zEvent*) {
  SLogAnswer a = LogYesNoId(IDS_GRID_CLEAR_QUESTION, nullptr, 2);
  if (!a.IsYes()) return 1;
  ClearRows();
  grid_->MarkModified();
  grid_->Save();
  if (GetDataRowCount() > 0) grid_->TakeFocus();
  UpdateRowButtons(false);
  return 1;
}

int CQdGridSubEditor::OnAppend(zEvent*) {
  if (maxRows_ > 0 && GetDataRowCount() >= maxRows_) return 1;
  if (!AppendDataRow()) return 1;
  RenumberRows();
  int last = GetDataRowCount() - 1;
  if (ValidateRow(last)) grid_->SetFocusCellTo(last + 1, std::max(1, FocusColumnFor(focusColumn_, grid_->last_)));
  grid_->MarkModified();
  FinishCommand();
  grid_->ScrollToBottom();
  return 1;
}

void CQdGridSubEditor::SetCellReadOnly(int row, int col, bool ro) {
  int r = row + 1, c = col + 1;
  if (!grid_->IsValid(r, c)) return;
  uint32_t s = grid_->GetItemState(r, c) & ~(plat::GVIS_FIXED | plat::GVIS_FOCUSED);
  grid_->SetItemState(r, c, ro ? (s | plat::GVIS_READONLY) : (s & ~plat::GVIS_READONLY));
  grid_->SetItemBkColour(r, c, ro ? plat::GetSysColor(plat::SysColor::ButtonFace) : kWhite);
}

void CQdGridSubEditor::SetColumnReadOnly(int col, bool ro) {
  if (col >= GetDataColumnCount()) return;
  for (int r = 0; r < GetDataRowCount(); ++r) SetCellReadOnly(r, col, ro);
  grid_->RedrawColumn(col + 1);
}

void CQdGridSubEditor::ApplyReadOnly(bool ro) {
  if (ro != appliedReadOnly_) {
    appliedReadOnly_ = ro;
    ValidateAllRows();
  }
  for (int c = 0; c < GetDataColumnCount(); ++c) SetColumnReadOnly(c, !grid_->IsEditable() || ro);
}

void CQdGridSubEditor::SetReadOnly(bool ro) {
  requestedReadOnly_ = ro;
  grid_->SetEditable(!ro);
  ApplyReadOnly(ro);
  UpdateRowButtons(true);
}

void CQdGridSubEditor::EnableAll() {
  requestedReadOnly_ = false;
  grid_->SetEditable(true);
  ApplyReadOnly(false);
  UpdateRowButtons(true);
}

void CQdGridSubEditor::DisableAll() {
  requestedReadOnly_ = true;
  grid_->SetEditable(false);
  ApplyReadOnly(true);
  UpdateRowButtons(true);
}
