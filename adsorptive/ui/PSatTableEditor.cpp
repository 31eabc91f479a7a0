#include "adsorptive/ui/PSatTableEditor.h"

#include <algorithm>
#include <boost/format.hpp>

#include "adsorptive/AdsorptiveQuantities.h"
#include "adsorptive/PsatVsTDC.h"

namespace {

double ParseOr(const CFmtNum& fmt, const CStr& text, double fallback) {
  TFormattedNumeric<double> q(&fmt, fallback);
  CStr t = text;
  t.Trim();
  return q.SetFromText(t);
}

}  // namespace

CPSatVTTable::CPSatVTTable(CQdEditorBase* parent, CPsatVsT* table)
    : CQdGridSubEditor(parent, IDC_PSAT_GRID), table_(table) {}

void CPSatVTTable::DefineColumns() {
  SetRowLimits(kMinRows, kMaxRows);
  AddGridNumericColumn(0, CStr(3239u), CStr(3237u), PoPressFmt());
  AddGridNumericColumn(1, CStr(3238u), CStr(3236u), PsatTemperatureFmt());
  SetColumnWidth(1, 16);
  SetColumnWidth(2, 14);
  SetRowButtons(IDC_PSAT_INSERT, IDC_PSAT_DELETE, 0, IDC_PSAT_APPEND);
  Refresh();
}

void CPSatVTTable::PadToMinimum(CPsatVsT& table) {
  while (table.PsatTableSize() < static_cast<size_t>(kMinRows))
    table.Add(table.PsatTableLastPressure() + 0.1, table.PsatTableLastTemperature() + 0.1);
}

void CPSatVTTable::FillRow(int row) {
  CQdGridField* g = GetGrid();
  if (!g || !table_) return;
  const double v[2] = {table_->PsatTablePressure(static_cast<size_t>(row)),
                       table_->PsatTableTemperature(static_cast<size_t>(row))};
  for (int c = 0; c < 2; ++c) {
    if (auto* cell = dynamic_cast<CQdNumericGridCell*>(g->GetProgramCell(row + 1, c + 1))) {
      cell->value = v[c];
      cell->RefreshText(*g, row + 1, c + 1);
      g->SetCellValidState(row + 1, c + 1, true, true);
    }
  }
  SetRowHeader(row);
  g->UpdateErrorMark();
}

void CPSatVTTable::Refresh() {
  CQdGridField* g = GetGrid();
  if (!g || !table_) return;
  g->SetGridRowCount(1);
  PadToMinimum(*table_);
  AddRows(static_cast<int>(table_->PsatTableSize()));
  for (int r = 0; r < static_cast<int>(table_->PsatTableSize()); ++r) FillRow(r);
  g->RestoreFocusCell();
}

void CPSatVTTable::NewRow(const CPsatVsT& t, size_t k, double& p, double& temp) {
  const double pMin = PoPressFmt().minimum, pMax = PoPressFmt().maximum;
  const double tMin = PsatTemperatureFmt().minimum, tMax = PsatTemperatureFmt().maximum;
  const size_t n = t.PsatTableSize();
  auto P = [&](size_t i) { return t.PsatTablePressure(i); };
  auto T = [&](size_t i) { return t.PsatTableTemperature(i); };
  auto clampT = [&](double x, double half) { return x > tMax ? tMax : (x < tMin ? half : x); };
  if (n == 0) {
    p = pMin;
    temp = tMin;
  } else if (n == 1) {
    p = P(0) + pMin;
    temp = T(0) + tMin;
  } else if (k == 0) {
    p = std::max(pMin, 2 * P(0) - P(1));
    temp = clampT(2 * T(0) - T(1), T(0) / 2);
  } else if (k >= n) {
    p = std::min(pMax, 2 * P(n - 1) - P(n - 2));
    temp = clampT(2 * T(n - 1) - T(n - 2), T(n - 1) / 2);
  } else {
    p = (P(k - 1) + P(k)) / 2;
    temp = (T(k - 1) + T(k)) / 2;
  }
}

bool CPSatVTTable::ValidateCellHook(int row, int col, const CStr& text) {
  if (col != 0 || !table_) return true;
  const CFmtNum& f = PoPressFmt();
  const double value = ParseOr(f, text, f.defaultValue);
  if (table_->PsatTableSize() == 1) return true;
  if (row + 1 < GetDataRowCount()) {
    const double next = ParseOr(f, GetCellText(row + 1, 0), f.maximum);
    if (!(value < next)) return false;
  }
  if (row > 0) {
    const double previous = ParseOr(f, GetCellText(row - 1, 0), f.minimum);
    if (!(previous < value)) return false;
  }
  return true;
}

void CPSatVTTable::StoreCellValue(int row, int col, const CStr& text) {
  if (!table_ || row < 0) return;
  // A pressure that breaks the rising order is not taken into the table.
  if (!ValidateCellHook(row, col, text)) return;
  if (static_cast<size_t>(row) >= table_->PsatTableSize()) table_->Add(0, 0);
  if (col == 0) table_->SetPressure(static_cast<size_t>(row), ParseOr(PoPressFmt(), text, table_->PsatTablePressure(row)));
  else if (col == 1)
    table_->SetTemperature(static_cast<size_t>(row), ParseOr(PsatTemperatureFmt(), text, table_->PsatTableTemperature(row)));
}

bool CPSatVTTable::InsertDataRow(int row) {
  if (!table_ || table_->PsatTableSize() >= static_cast<size_t>(kMaxRows) || row < 0) return false;
  double p = 0, t = 0;
  NewRow(*table_, static_cast<size_t>(row), p, t);
  if (!CQdGridSubEditor::InsertDataRow(row)) return false;
  table_->InsertAt(static_cast<size_t>(row), p, t);
  for (int r = row; r < GetDataRowCount(); ++r) FillRow(r);
  return true;
}

bool CPSatVTTable::AppendDataRow() {
  if (!table_ || table_->PsatTableSize() >= static_cast<size_t>(kMaxRows)) return false;
  double p = 0, t = 0;
  NewRow(*table_, table_->PsatTableSize(), p, t);
  if (!CQdGridSubEditor::AppendDataRow()) return false;
  table_->Add(p, t);
  FillRow(GetDataRowCount() - 1);
  return true;
}

bool CPSatVTTable::DeleteDataRow(int row) {
  if (!table_ || table_->PsatTableSize() <= static_cast<size_t>(kMinRows)) return false;
  if (!CQdGridSubEditor::DeleteDataRow(row)) return false;
  table_->RemoveAt(static_cast<size_t>(row));
  for (int r = row; r < GetDataRowCount(); ++r) FillRow(r);
  return true;
}

void CPSatVTTable::ClearRows() {
  if (!table_) return;
  while (table_->PsatTableSize() > static_cast<size_t>(kMinRows)) table_->RemoveAt(table_->PsatTableSize() - 1);
  Refresh();
}

PSatTableEditor::PSatTableEditor(CPsatVsTDC* table, CContainer* frame, const CStr& titleText, const CFileSpec& file)
    : CQdEditor(IDD_PSAT_TABLE, frame, table, file) {
  grid_ = new CPSatVTTable(this, table);
  CStr pattern(GetWindowText());
  if (pattern.IsEmpty()) pattern = CStr(3232u) + u" - %s";
  CStr title;
  try {
    title = CStr(boost::wformat(pattern.ToWide()) % titleText.ToWide());
  } catch (const boost::io::format_error&) {
    title = pattern;  // a caption that is no pattern is shown as it stands
  }
  SetTitle(title);
  InitFields();
  RefreshSampleStatus(false);
}

PSatTableEditor::~PSatTableEditor() = default;

void PSatTableEditor::SetModified(bool modified) {
  if (modified)
    if (CHrxHub* hub = CHrxHub::Get()) hub->NewMassNotify(this, GetKey());
  CQdEditor::SetModified(modified);
}
