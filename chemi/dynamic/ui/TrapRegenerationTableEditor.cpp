#include "chemi/dynamic/ui/TrapRegenerationTableEditor.h"

#include "chemi/dynamic/program/TvorTrapRegenerationStep.h"
#include "core/FormatText.h"

namespace NFlowTvor {

namespace {

CStr Heading(unsigned id, const CFmtNum& fmt) { return FormatTextWith(CStr(id), fmt.units.GetLabel()); }

}  // namespace

CTrapRegenerationTableEditor::CTrapRegenerationTableEditor(CQdEditorBase* parent, CTrapRegenerationTable& table)
    : CQdGridSubEditor(parent, IDC_GRID), table_(table) {}

void CTrapRegenerationTableEditor::DefineColumns() {
  SetRowLimits(1, CTrapRegenerationTable::kMaxRows);
  const CTrapRegenerationTable::SRow row;
  AddGridNumericColumn(0, Heading(IDS_TEMPERATURE, row.temperature.GetFmt()), CStr(IDS_TEMPERATURE + 1),
                       row.temperature.GetFmt());
  AddGridNumericColumn(1, Heading(IDS_RATE, row.rate.GetFmt()), CStr(IDS_RATE + 1), row.rate.GetFmt());
  AddGridNumericColumn(2, Heading(IDS_TIME, row.time.GetFmt()), CStr(IDS_TIME + 1), row.time.GetFmt());
  for (int c = 1; c <= 3; ++c) SetColumnWidth(c, 10);
  SetRowButtons(IDC_INSERT, IDC_DELETE, 0, IDC_APPEND);
  Refresh();
}

void CTrapRegenerationTableEditor::FillRow(int row) {
  CQdGridField* g = GetGrid();
  if (!g || row < 0 || row >= table_.GetCount()) return;
  const CTrapRegenerationTable::SRow& r = table_.Row(row);
  const double v[3] = {r.temperature.GetValue(), r.rate.GetValue(), r.time.GetValue()};
  for (int c = 0; c < 3; ++c)
    if (auto* cell = dynamic_cast<CQdNumericGridCell*>(g->GetProgramCell(row + 1, c + 1))) {
      cell->value = v[c];
      cell->RefreshText(*g, row + 1, c + 1);
      g->SetCellValidState(row + 1, c + 1, true, true);
    }
  SetRowHeader(row);
  g->UpdateErrorMark();
}

void CTrapRegenerationTableEditor::Refresh() {
  CQdGridField* g = GetGrid();
  if (!g) return;
  if (table_.GetCount() == 0) table_.Reset();
  g->SetGridRowCount(1);
  AddRows(table_.GetCount());
  for (int r = 0; r < table_.GetCount(); ++r) FillRow(r);
  g->RestoreFocusCell();
}

void CTrapRegenerationTableEditor::StoreCellValue(int row, int col, const CStr& text) {
  if (row < 0 || row >= table_.GetCount()) return;
  CTrapRegenerationTable::SRow& r = table_.Row(row);
  CStr t = text;
  t.Trim();
  if (col == 0) r.temperature.SetFromText(t);
  else if (col == 1) r.rate.SetFromText(t);
  else if (col == 2) r.time.SetFromText(t);
}

bool CTrapRegenerationTableEditor::InsertDataRow(int row) {
  if (row < 0 || table_.GetCount() >= CTrapRegenerationTable::kMaxRows || row > table_.GetCount()) return false;
  if (!CQdGridSubEditor::InsertDataRow(row)) return false;
  table_.InsertCopyAt(row);
  for (int r = row; r < table_.GetCount(); ++r) FillRow(r);
  return true;
}

bool CTrapRegenerationTableEditor::AppendDataRow() {
  const int last = table_.GetCount() - 1;
  if (last < 0 || table_.GetCount() >= CTrapRegenerationTable::kMaxRows) return false;
  if (!CQdGridSubEditor::AppendDataRow()) return false;
  table_.InsertCopyAt(table_.GetCount());
  FillRow(table_.GetCount() - 1);
  return true;
}

bool CTrapRegenerationTableEditor::DeleteDataRow(int row) {
  if (row < 0 || table_.GetCount() <= 1) return false;
  if (!CQdGridSubEditor::DeleteDataRow(row)) return false;
  table_.RemoveAt(row);
  for (int r = row; r < table_.GetCount(); ++r) FillRow(r);
  return true;
}

void CTrapRegenerationTableEditor::ResetProgram() {
  table_.Clear();
  Refresh();
}

}  // namespace NFlowTvor
