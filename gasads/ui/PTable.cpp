#include "gasads/ui/PTable.h"

#include <algorithm>
#include <cmath>

#include "core/AdsorptionQuantities.h"
#include "core/FmtNum.h"
#include "core/PressureQuantities.h"
#include "documents/DocumentShell.h"
#include "gasads/GasAdsQuantities.h"
#include "gasads/reports/GasAdsReportQuantities.h"
#include "gasads/PressureData.h"
#include "gasads/PressureTable.h"
#include "forms/QdUShortGridCell.h"
#include "gasads/ui/PTableColumnEditor.h"
#include "platform/ui/Menu.h"
#include "platform/ui/PaintWindow.h"
#include "reports/framework/ReportListBase.h"

// ---------------------------------------------------------------- rules

namespace NPTable {

bool AcceptsValue(const std::vector<double>& values, int r, double v, const SOrderRules& rules) {
  const int n = static_cast<int>(values.size());
  if (r < 0 || r >= n) return true;
  if (v + kMinimumSlack < rules.minimum) return false;
  if (r == 0 && rules.row0Start >= v) return false;
  const int last = n - 1;
  auto at = [&](int i) { return values[static_cast<size_t>(i)]; };
  if (!rules.descendingAllowed) {
    if (r >= 2 && at(r - 1) > v) return false;
    if (r < last && v > at(r + 1)) return false;
  }
  if (!rules.freeOrder) {
    // Rising then falling is allowed (adsorption, then desorption); falling
    // and rising again is not.
    if (r > 0 && r < last && v < at(r - 1) && v < at(r + 1)) return false;
    if (r >= 2 && at(r - 2) > at(r - 1) && v > at(r - 1)) return false;
    if (r < last - 1 && v > at(r + 1) && at(r + 2) > at(r + 1)) return false;
  }
  return true;
}

bool AppendValue(const std::vector<double>& shown, double lo, double hi, bool descendingAllowed, double (*round)(double),
                 double& out) {
  const size_t n = shown.size();
  if (n >= static_cast<size_t>(kMaxRows)) return false;
  if (n == 0) {
    out = round(hi);
    return true;
  }
  const double p = n == 1 ? 0 : round(shown[n - 2]);
  const double q = round(shown[n - 1]);
  double e = round((q - p) + q);
  if (lo >= e)
    e = std::max(lo, q / 2);
  else if (e > hi)
    e = n > 1 ? p : q / 2;
  if (e < q && !descendingAllowed) return false;
  out = e;
  return true;
}

double InsertValue(const std::vector<double>& values, int r, double lo, double hi) {
  if (values.empty()) return hi;
  if (values.size() == 1) return values[0] * 0.5;
  if (r <= 0) {
    const double e = 2 * values[0] - values[1];
    if (e > hi) return values[1];
    if (e < lo) return values[0] * 0.5;
    return e;
  }
  r = std::min<int>(r, static_cast<int>(values.size()) - 1);
  return (values[static_cast<size_t>(r - 1)] + values[static_cast<size_t>(r)]) * 0.5;
}

double ParseClamped(const CFmtNum& fmt, const CStr& text) {
  double v = fmt.defaultValue;
  CStr trimmed = text;
  trimmed.Trim();
  if (trimmed.IsEmpty())
    v = 0;
  else if (double parsed; fmt.ParseText(trimmed, nullptr, parsed))
    v = parsed;
  if (fmt.maximum > fmt.minimum) v = std::clamp(v, fmt.minimum, fmt.maximum);
  return v;
}

}  // namespace NPTable

// ---------------------------------------------------------------- grid

namespace {

double RoundRel(double v) { return PressureRelFmt().units.FromDisplay(PressureRelFmt().RoundToDisplay(v)); }

}  // namespace

namespace NGasAds {

CPTable::CPTable(CQdEditorBase* parent, int gridId, EKind kind, CPressureTableBase* table, bool freeOrderRequested,
                 bool highRange)
    : CQdGridSubEditor(parent, gridId), table_(table), freeOrderAllowed_(freeOrderRequested && GetDocAppFlag(3)),
      freeOrder_(freeOrderAllowed_), kind_(kind), absFmt_(highRange ? &PressureAbsHighFmt() : &PressureAbsFmt()) {
  SetRowLimits(0, NPTable::kMaxRows);
}

CPTable::~CPTable() = default;

void CPTable::SetOrderRules(bool descendingAllowed) {
  descendingAllowed_ = descendingAllowed;
  freeOrder_ = descendingAllowed && freeOrderAllowed_;
}

void CPTable::RebuildColumns(bool absolute) {
  absolute_ = absolute;
  SetupColumns();
}

bool CPTable::UsesRelative() const {
  return kind_ == kTargetsShown || kind_ == kRelativeQuantity || kind_ == kRelativeInterp || kind_ == kTargets;
}

const CFmtNum& CPTable::PressureFmt() const { return UsesRelative() && !absolute_ ? PressureRelFmt() : *absFmt_; }

int CPTable::RowCount() const { return table_ ? table_->GetCount() : 0; }

const CPressureData& CPTable::ShownRow(int row) const {
  if (shownDefault_ && row >= RowCount() && defaultRow_) return *defaultRow_;
  return table_->GetRow(static_cast<uint16_t>(row));
}

double CPTable::ComparedValue(const CPressureData& d) const {
  return kind_ == kCollected || kind_ == kAbsoluteQuantity || kind_ == kAbsoluteInterp ? d.Value(3) : d.Value(1);
}

double CPTable::Compared(int row) const { return ComparedValue(ShownRow(row)); }

CPressureData CPTable::MakeDefaultRow() const {
  CPressureData row;
  const bool small = kind_ == kAbsoluteQuantity || kind_ == kAbsoluteInterp;
  row.ValueRef(UsesRelative() ? 1 : 3) = small ? 1e-6 : 1e-9;
  if (kind_ == kAbsoluteInterp) row.ValueRef(0) = row.Value(3);
  return row;
}

int CPTable::CheckedColumn() const {
  if (kind_ == kTargets) return 4;
  if (kind_ == kAbsoluteInterp || kind_ == kRelativeInterp) return 0;
  return -1;
}

bool CPTable::IsDefaultRowText(int r, int c, const CStr& text) const {
  if (r != 0 || c != CheckedColumn() || !defaultUntouched_ || !defaultRow_) return false;
  if (!shownDefault_ && (RowCount() != 1 || Compared(0) != ComparedValue(*defaultRow_))) return false;
  return text == defaultText_;
}

void CPTable::TakeDefaultRow() {
  if (!shownDefault_ || !defaultRow_ || !table_) return;
  shownDefault_ = false;
  InsertTableRow(0, *defaultRow_);
}

void CPTable::SetupColumns() {
  CQdGridField* g = GetGrid();
  if (!g) return;
  // Every rebuild starts from the bare grid (row-header column included).
  g->DeleteAllColumns();
  InitGrid();
  reportColumns_ = false;
  firstReport_ = 0;
  auto prompt = [&] {
    if (absolute_) return CStr(freeOrder_ ? IDS_PROMPT_ABS_FREE : IDS_PROMPT_ABS);
    return CStr(freeOrder_ ? IDS_PROMPT_REL_FREE : IDS_PROMPT_REL);
  };
  const CFmtNum& pfmt = PressureFmt();
  const CStr pressureHeading(absolute_ || !UsesRelative() ? IDS_ABS : IDS_REL);
  switch (kind_) {
    case kTargetsShown:
    case kAbsoluteInterp:
    case kRelativeInterp:
      AddGridNumericColumn(0, pressureHeading, prompt(), pfmt);
      SetColumnWidth(1, 14);
      break;
    case kCollected:
      AddGridNumericColumn(0, CStr(IDS_ABS), CStr(), *absFmt_);
      if (!AbsoluteOnly()) AddGridNumericColumn(1, CStr(IDS_REL), CStr(), PressureRelFmt());
      AddGridNumericColumn(GetDataColumnCount(), CStr(IDS_QUANTITY), CStr(), VolumeAdsFmt());
      reportColumns_ = true;
      break;
    case kRelativeQuantity:
      AddGridNumericColumn(0, pressureHeading, CStr(IDS_PROMPT_REL2), pfmt);
      AddGridNumericColumn(1, CStr(IDS_QUANTITY), CStr(IDS_PROMPT_QUANTITY), VolumeAdsFmt());
      reportColumns_ = true;
      break;
    case kAbsoluteQuantity:
      AddGridNumericColumn(0, CStr(IDS_ABS), CStr(IDS_PROMPT_ABS), *absFmt_);
      AddGridNumericColumn(1, CStr(IDS_QUANTITY), CStr(IDS_PROMPT_QUANTITY), VolumeAdsFmt());
      reportColumns_ = true;
      break;
    case kTargets:
      AddGridNumericColumn(0, CStr(IDS_START), prompt(), pfmt);
      AddGridNumericColumn(1, CStr(IDS_LIMIT), CStr(IDS_PROMPT_LIMIT), pfmt);
      AddGridNumericColumn(2, CStr(IDS_DOSE), CStr(IDS_PROMPT_DOSE), DoseIncrementFmt());
      AddGridNumericColumn(3, CStr(IDS_INTERVAL), CStr(IDS_PROMPT_INTERVAL), EquilibrationIntervalFmt(), true);
      AddGridNumericColumn(4, CStr(IDS_TARGET), prompt(), pfmt);
      if (!doseColumns_) SetColumnWidth(3, 0), SetColumnWidth(4, 0);
      else SetColumnWidth(4, 11);  // room for the interval's heading
      break;
  }
  // The measured points stay beside their report checks however far the
  // checks scroll: every data column joins the row-header column as fixed.
  if (kind_ == kCollected || kind_ == kRelativeQuantity || kind_ == kAbsoluteQuantity)
    g->SetFixedColumnCount(1 + GetDataColumnCount());
  // Several rows of a column take one value through the column commands.
  g->SetMultiSelect(kind_ == kTargets);
  FillRows();
  if (kind_ == kAbsoluteInterp || kind_ == kRelativeInterp) SetFocusColumn(0);
  if (kind_ == kTargets) SetFocusColumn(4);
}

void CPTable::InsertTableRow(int at, const CPressureData& row) {
  const int n = RowCount();
  at = std::clamp(at, 0, n);
  table_->SetCount(static_cast<uint16_t>(n + 1));
  for (int i = n; i > at; --i) table_->GetRow(static_cast<uint16_t>(i)) = table_->GetRow(static_cast<uint16_t>(i - 1));
  table_->GetRow(static_cast<uint16_t>(at)) = row;
}

void CPTable::FillRows() {
  CQdGridField* g = GetGrid();
  if (!g || !table_) return;
  firstReport_ = 0;
  if (reportColumns_) {
    firstReport_ = GetDataColumnCount();
    const CReportListBase& list = table_->GetReportList();
    for (uint16_t k = 0; k < list.GetCount(); ++k) {
      CStr heading(IDS_REPORT);
      heading.ReplaceAll(CStr(u" "), CStr(u"\n"));
      // Hidden until a user of the grid shows the column it edits.
      const int col = AddColumn(heading, 7, CStr(IDS_REPORT_UNIT));
      SetColumnWidth(col + 1, 0);
    }
  }
  // An empty table shows a default row to type into. Its value is below
  // what may be typed (it only holds the place), so while it stands as it
  // was put it is not checked, and a table that keeps empty never gets it.
  shownDefault_ = false;
  if (RowCount() == 0 && kind_ != kCollected) {
    defaultRow_ = std::make_unique<CPressureData>(MakeDefaultRow());
    defaultUntouched_ = true;
    if (keepsEmpty_)
      shownDefault_ = true;
    else
      InsertTableRow(0, *defaultRow_);
  }
  if (kind_ == kTargets)
    for (int i = 1; i < RowCount(); ++i)
      table_->GetRow(static_cast<uint16_t>(i)).startPressure = table_->GetRow(static_cast<uint16_t>(i - 1)).Value(1);
  g->SetGridRowCount(1);
  AddRows(ShownRowCount());
  for (int i = 0; i < ShownRowCount(); ++i) FillRow(i);
  if (defaultUntouched_ && CheckedColumn() >= 0 && ShownRowCount() > 0) defaultText_ = GetCellText(0, CheckedColumn());
  ApplyReadOnly(IsCellsReadOnly());
  // The points of a data set are what was measured: only their report
  // checks can be changed, however often the rows are filled again.
  if (reportColumns_)
    for (int c = 0; c < firstReport_; ++c) SetColumnReadOnly(c, true);
  g->RedrawAll();
  ValidateAllRows();
}

bool CPTable::AbsoluteOnly() const { return table_ && table_->IsEntered(); }

void CPTable::FillRow(int i) {
  CQdGridField* g = GetGrid();
  const CPressureData& d = ShownRow(i);
  const double f = absolute_ ? 1000 : 1;
  // The display formats carry no edit width: room for a typed number.
  auto put = [&](int c, double v) {
    grid16::SetGridDoubleCell(i, c, *this, v);
    g->SetCellTextLimit(i + 1, c + 1, 24);
  };
  switch (kind_) {
    case kCollected:
    case kAbsoluteQuantity:
    case kAbsoluteInterp:
      put(0, d.Value(3));
      break;
    case kTargets:
      // An unset limit or dose increment stands as an empty cell, which is
      // a valid entry (0), not a missing one.
      for (int c : {1, 2})
        if (auto* cell = dynamic_cast<CQdNumericGridCell*>(g->GetProgramCell(i + 1, c + 1))) cell->emptyMeansZero = true;
      put(0, f * d.startPressure);
      put(1, f * d.pressureIncrement.GetValue());
      if (d.pressureIncrement.GetValue() == 0) SetCellText(i, 1, CStr());
      put(2, d.doseIncrement.GetValue());
      if (d.doseIncrement.GetValue() == 0) SetCellText(i, 2, CStr());
      put(3, d.equilibrationInterval.GetValue());
      put(4, f * d.Value(1));
      SetCellReadOnly(i, 0, i > 0);
      break;
    default:
      put(0, f * d.Value(1));
      break;
  }
  if (kind_ == kCollected) {
    int c = 1;
    if (!AbsoluteOnly()) put(c++, d.Value(1));
    put(c, d.Value(4));
  } else if (kind_ == kRelativeQuantity || kind_ == kAbsoluteQuantity) {
    put(1, d.Value(4));
  }
  if (reportColumns_ && firstReport_ > 0)
    for (int k = 0; k + firstReport_ < GetDataColumnCount(); ++k)
      g->SetCheckCell(i + 1, firstReport_ + k + 1, d.TestFlag(static_cast<uint32_t>(k)));
  SetRowHeader(i);
}

double CPTable::ParsePressure(const CStr& text) const {
  if (kind_ == kAbsoluteInterp) return NPTable::ParseClamped(PressureAbsHighFmt(), text);
  if (absolute_) return NPTable::ParseClamped(PressureAbsHighFmt(), text) / 1000;
  return NPTable::ParseClamped(PressureRelFmt(), text);
}

double CPTable::RoundToDisplay(double value) const {
  const CFmtNum& fmt = UsesRelative() ? PressureRelFmt() : *absFmt_;
  return fmt.units.FromDisplay(fmt.RoundToDisplay(value));
}

bool CPTable::ValidateText(int r, int c, const CStr& text) const {
  if (firstReport_ > 0 && c >= firstReport_) return true;
  if (kind_ == kCollected) return true;
  const bool examined = (kind_ == kTargets && c == 4) || ((kind_ == kAbsoluteInterp || kind_ == kRelativeInterp) && c == 0);
  if (!examined) return true;
  if (!table_ || r < 0 || r >= ShownRowCount()) return true;
  if (IsDefaultRowText(r, c, text)) return true;
  double v;
  if (UsesRelative() && !absolute_)
    v = NPTable::ParseClamped(PressureRelFmt(), text);
  else
    v = NPTable::ParseClamped(PressureAbsHighFmt(), text) / (absolute_ ? 1000 : 1);
  NPTable::SOrderRules rules;
  rules.descendingAllowed = descendingAllowed_;
  rules.freeOrder = freeOrder_;
  rules.minimum = kind_ == kAbsoluteQuantity || kind_ == kAbsoluteInterp ? 1e-6 : 1e-9;
  rules.row0Start = ShownRow(0).startPressure;
  std::vector<double> values;
  for (int i = 0; i < ShownRowCount(); ++i) values.push_back(Compared(i));
  if (!NPTable::AcceptsValue(values, r, v, rules)) return false;
  // The same text as a neighbour of the column is a duplicate point.
  const int last = ShownRowCount() - 1;
  if (r > 0 && text == GetCellText(r - 1, c)) return false;
  if (r < last && text == GetCellText(r + 1, c)) return false;
  return true;
}

bool CPTable::ValidateCellHook(int row, int col, const CStr& text) { return ValidateText(row, col, text); }

void CPTable::StoreCellValue(int row, int col, const CStr& text) {
  // Checked before anything is stored: a refused text must not reach the table.
  if (!ValidateText(row, col, text)) return;
  StoreValue(row, col, text);
}

void CPTable::StoreValue(int r, int c, const CStr& text) {
  if (!table_ || r < 0 || r >= ShownRowCount()) return;
  // The default row's own text stores nothing; anything else typed into a
  // shown default row makes it a row of the table first.
  if (IsDefaultRowText(r, c, text)) return;
  if (r == 0) defaultUntouched_ = false;
  TakeDefaultRow();
  CPressureData& d = table_->GetRow(static_cast<uint16_t>(r));
  bool stored = false;
  if (kind_ == kAbsoluteInterp && c == 0) {
    d.ValueRef(3) = ParsePressure(text);
    d.ValueRef(0) = d.Value(3);
    stored = true;
  } else if (kind_ == kRelativeInterp && c == 0) {
    d.ValueRef(1) = ParsePressure(text);
    stored = true;
  } else if (kind_ == kTargets) {
    switch (c) {
      case 0: table_->GetRow(0).startPressure = ParsePressure(text); stored = true; break;
      case 1: {
        // Shown like the targets (absolute in absolute mode), kept within
        // the relative pressure's range.
        const CFmtNum& rel = PressureRelFmt();
        const double v = absolute_ ? ParsePressure(text) : NPTable::ParseClamped(rel, text);
        d.pressureIncrement.SetValue(std::clamp(v, rel.minimum, rel.maximum));
        stored = true;
        break;
      }
      case 2: d.doseIncrement.SetValue(NPTable::ParseClamped(DoseIncrementFmt(), text)); stored = true; break;
      case 3:
        d.equilibrationInterval.SetValue(
            static_cast<unsigned short>(std::lround(NPTable::ParseClamped(EquilibrationIntervalFmt(), text))));
        stored = true;
        break;
      case 4:
        d.ValueRef(1) = ParsePressure(text);
        if (r + 1 < RowCount()) {
          table_->GetRow(static_cast<uint16_t>(r + 1)).startPressure = d.Value(1);
          if (GetGrid()) FillRow(r + 1);
        }
        stored = true;
        break;
    }
  }
  if (stored && GetGrid()) GetGrid()->MarkModified();
  StoreReportCheck(r, c, text);
}

void CPTable::StoreReportCheck(int r, int c, const CStr& text) {
  if (!table_ || r < 0 || r >= RowCount() || !reportColumns_ || firstReport_ <= 0 || c < firstReport_) return;
  table_->GetRow(static_cast<uint16_t>(r)).SetFlag(static_cast<uint32_t>(c - firstReport_), text == CStr(u"1"));
  if (GetGrid()) GetGrid()->MarkModified();
}

bool CPTable::AppendDataRow() {
  if (!table_ || RowCount() >= NPTable::kMaxRows) return false;
  // The first row of a table that keeps empty takes the place of the shown
  // default row.
  shownDefault_ = false;
  defaultUntouched_ = false;
  const bool rel = UsesRelative();
  const double lo = rel ? (absolute_ ? 5e-10 : 1e-9) : absFmt_->minimum;
  const double hi = rel ? PressureRelFmt().maximum : absFmt_->maximum;
  std::vector<double> shown;
  for (int i = 0; i < RowCount(); ++i) shown.push_back(Compared(i));
  double e;
  // Rounded as the grid shows the values: relative pressures, or in
  // absolute mode the thousandths as the absolute format shows them.
  double (*rounding)(double) = &RoundRel;
  const bool high = absFmt_ == &PressureAbsHighFmt();
  if (rel && absolute_)
    rounding = high ? +[](double v) {
      return PressureAbsHighFmt().units.FromDisplay(PressureAbsHighFmt().RoundToDisplay(v * 1000)) / 1000;
    }
                 : +[](double v) {
                     return PressureAbsFmt().units.FromDisplay(PressureAbsFmt().RoundToDisplay(v * 1000)) / 1000;
                   };
  else if (!rel)
    rounding = high ? +[](double v) { return PressureAbsHighFmt().units.FromDisplay(PressureAbsHighFmt().RoundToDisplay(v)); }
                 : +[](double v) { return PressureAbsFmt().units.FromDisplay(PressureAbsFmt().RoundToDisplay(v)); };
  const bool ok = NPTable::AppendValue(shown, lo, hi, descendingAllowed_, rounding, e);
  if (!ok) return false;
  CPressureData row;
  row.ValueRef(rel ? 1 : 3) = e;
  if (kind_ == kAbsoluteInterp) row.ValueRef(0) = row.Value(3);
  if (RowCount() > 0) {
    const CPressureData& prev = table_->GetRow(static_cast<uint16_t>(RowCount() - 1));
    row.startPressure = prev.Value(1);
    row.doseIncrement = prev.doseIncrement;
    row.equilibrationInterval = prev.equilibrationInterval;
  }
  InsertTableRow(RowCount(), row);
  if (GetGrid()) FillRows();
  return true;
}

bool CPTable::InsertDataRow(int r) {
  if (!table_ || RowCount() >= NPTable::kMaxRows) return false;
  shownDefault_ = false;
  defaultUntouched_ = false;
  const bool rel = UsesRelative();
  const double lo = rel ? 1e-9 : absFmt_->minimum;
  const double hi = rel ? PressureRelFmt().maximum : absFmt_->maximum;
  std::vector<double> values;
  for (int i = 0; i < RowCount(); ++i) values.push_back(Compared(i));
  r = std::clamp(r, 0, std::max(0, RowCount() - 1));
  const double v = RoundToDisplay(NPTable::InsertValue(values, r, lo, hi));
  CPressureData row;
  row.ValueRef(rel ? 1 : 3) = v;
  if (kind_ == kAbsoluteInterp) row.ValueRef(0) = v;
  if (RowCount() > 0) {
    const CPressureData& from = table_->GetRow(static_cast<uint16_t>(r > 0 ? r - 1 : 0));
    row.doseIncrement = from.doseIncrement;
    row.equilibrationInterval = from.equilibrationInterval;
    row.startPressure = r > 0 ? from.Value(1) : 0;
  }
  InsertTableRow(r, row);
  if (r + 1 < RowCount()) table_->GetRow(static_cast<uint16_t>(r + 1)).startPressure = v;
  if (GetGrid()) FillRows();
  return true;
}

bool CPTable::DeleteDataRow(int r) {
  // A table that keeps empty may lose its last row (the default row is
  // shown again); others keep one.
  if (!table_ || RowCount() < (keepsEmpty_ ? 1 : 2) || r < 0 || r >= RowCount()) return false;
  table_->RemoveAt(static_cast<uint16_t>(r));
  if (r > 0 && r < RowCount())
    table_->GetRow(static_cast<uint16_t>(r)).startPressure = table_->GetRow(static_cast<uint16_t>(r - 1)).Value(1);
  CQdGridField* g = GetGrid();
  if (!g) return true;
  FillRows();
  // The last row gone, typing goes on in the row that is last now.
  if (r == RowCount() && RowCount() > 0) {
    const int col = kind_ == kTargets ? 4 : std::max(0, CheckedColumn());
    g->SetFocusCellTo(RowCount(), col + 1);
  }
  return true;
}

void CPTable::ClearRows() {
  if (!table_) return;
  while (RowCount() > 0) table_->RemoveAt(static_cast<uint16_t>(RowCount() - 1));
  SetupColumns();
}

void CPTable::SetColumnValue(int row, int col, const CStr& text, bool allRows) {
  if (!table_ || kind_ != kTargets || col < 1 || col > 3) return;
  // Each value goes through its column's format and is limited to its
  // range, so a column command cannot store what a typed cell could not.
  bool any = false;
  CQdGridField* g = GetGrid();
  for (int d = 0; d < RowCount(); ++d) {
    if (!allRows && !(g && (g->GetItemState(d + 1, col + 1) & plat::GVIS_SELECTED))) continue;
    StoreValue(d, col, text);
    any = true;
  }
  if (!any) StoreValue(row, col, text);
  if (g) {
    FillRows();
    g->UpdateErrorMark();
  }
  if (CQdEditorBase* editor = GetParent()) editor->SetModified(true);
}

void CPTable::OnMouseHook(uint32_t flags, plat::Point point) {
  // A press of the right button alone; its release carries no button.
  if ((flags & plat::MK_RBUTTON) && !(flags & plat::MK_LBUTTON)) OnRightClick(point);
}

void CPTable::OnRightClick(plat::Point point) {
  CQdGridField* g = GetGrid();
  if (!g || !table_ || kind_ != kTargets) return;
  const plat::GridCell cell = g->CellFromPoint(point);
  const int row = cell.row - g->GetFixedRowCount();
  const int col = cell.col - g->GetFixedColumnCount();
  if (!cell.IsValid() || row < 0 || row >= RowCount() || col < 1 || col > 3) return;
  plat::Menu menu;
  if (!menu.LoadMenu(col == 3 ? IDR_INTERVAL_MENU : IDR_COLUMN_MENU) || menu.GetPopupCount() < 1) return;
  const int command = plat::PaintWindow::TrackPopupMenuOver(*g, menu.GetItems({0}), point);
  if (command) RunColumnCommand(command, row, col);
}

bool CPTable::RunColumnCommand(int command, int row, int col) {
  if (!table_ || kind_ != kTargets || row < 0 || row >= RowCount() || col < 1 || col > 3) return false;
  switch (command) {
    case ID_SET_SELECTED:
    case ID_SET_ALL: {
      const bool all = command == ID_SET_ALL;
      CStr text = GetGrid() ? GetCellText(row, col) : CStr();
      if (!EditColumnValue(col, text, all)) return false;
      SetColumnValue(row, col, text, all);
      return true;
    }
    case ID_CLEAR_SELECTED:
    case ID_CLEAR_ALL:
      SetColumnValue(row, col, CStr(), command == ID_CLEAR_ALL);
      return true;
    default:
      return false;
  }
}

bool CPTable::EditColumnValue(int col, CStr& text, bool allRows) {
  return EditPTableColumnValue(GetGrid(), col, absolute_, allRows, text);
}

}  // namespace NGasAds
