#include "gasads/ui/FPTable.h"

#include <algorithm>

#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "gasads/reports/FixedPoreTable.h"
#include "gasads/reports/GasAdsReportQuantities.h"
#include "forms/QdUShortGridCell.h"

CFPTable::CFPTable(CQdEditorBase* parent, int gridId, CFixedPoreTable* table)
    : CQdGridSubEditor(parent, gridId), table_(table) {}

CFPTable::~CFPTable() = default;

void CFPTable::DefineColumns() {
  SetRowLimits(kMinRows, kMaxRows);
  AddGridNumericColumn(0, CStr(), CStr(), PoreSizeFmt());
  SetColumnWidth(1, 14);
  Reload();
}

void CFPTable::UpdateHeading() {
  CQdGridField* g = GetGrid();
  if (!g || GetDataColumnCount() < 1) return;
  CQdBaseColumnInfo* info = g->GetColumnInfo(1);
  if (!info) return;
  CStr heading(static_cast<unsigned>(IDS_HEADING));
  heading.ReplaceAll(CStr(u"%BJHDim"), UnitSelection_BJHPoreDim()->GetChoiceLabel());
  info->heading = heading;
  info->status = CStr(static_cast<unsigned>(IDS_UNIT_TEXT));
  g->SetItemText(0, 1, info->GetHeading().View());
}

bool CFPTable::OnUnitsChangedHook() {
  UpdateHeading();
  return false;
}

void CFPTable::FillRows(int from) {
  if (!table_) return;
  const int n = static_cast<int>(table_->GetCount());
  for (int r = std::max(0, from); r < n && r < GetDataRowCount(); ++r) {
    grid16::SetGridDoubleCell(r, 0, *this, table_->GetAt(static_cast<size_t>(r)));
    // The display format has no width of its own: room for the edit width.
    GetGrid()->SetCellTextLimit(r + 1, 1, PoreSizeFmt().editSpec.width + 1);
    SetRowHeader(r);
  }
}

void CFPTable::Reload() {
  CQdGridField* g = GetGrid();
  if (!g || !table_) return;
  UpdateHeading();
  g->SetGridRowCount(1);
  table_->FillUp();
  AddRows(static_cast<int>(std::min<size_t>(table_->GetCount(), kMaxRows)));
  FillRows(0);
  g->RedrawAll();
  g->UpdateErrorMark();
  g->RestoreFocusCell();
}

void CFPTable::Refresh() {
  Reload();
  CQdGridSubEditor::Refresh();
}

double CFPTable::CandidateFromText(const CStr& text) {
  const CFmtNum& f = PoreSizeFmt();
  DPoreSize v;  // the format's default when the text cannot be read
  CStr t = text;
  t.Trim();
  v.SetFromText(t);
  return std::clamp(v.GetValue(), f.minimum, f.maximum);
}

bool CFPTable::ValidateCellHook(int row, int, const CStr& text) {
  if (!table_ || row < 0) return true;
  return table_->FitsAt(static_cast<size_t>(row), CandidateFromText(text));
}

void CFPTable::StoreCellValue(int row, int col, const CStr& text) {
  if (!table_ || row < 0 || row >= 0xFFFF || static_cast<size_t>(row) >= table_->GetCount()) return;
  // The grid stores before it asks the table's check: a size that breaks the
  // order must not reach the table.
  if (!ValidateCellHook(row, col, text)) return;
  table_->widths[static_cast<size_t>(row)] = CandidateFromText(text);
}

bool CFPTable::InsertDataRow(int row) {
  CQdGridField* g = GetGrid();
  if (!table_ || !g || g->GetRowCount() > kMaxRows || row < 0 || row >= 0xFFFF) return false;
  const size_t before = table_->GetCount();
  if (!table_->InsertNew(static_cast<size_t>(row))) return false;
  // The table put the new entry where it keeps the order (last for a
  // table of fewer than two entries).
  const int at = before < 2 ? static_cast<int>(before) : row;
  if (at < GetDataRowCount()) {
    if (!CQdGridSubEditor::InsertDataRow(at)) {
      table_->RemoveAt(static_cast<size_t>(at));
      return false;
    }
  } else {
    AddRows(1);
  }
  FillRows(at);
  RenumberRows();
  g->RedrawAll();
  return true;
}

bool CFPTable::AppendDataRow() {
  CQdGridField* g = GetGrid();
  if (!table_ || !g || g->GetRowCount() > kMaxRows) return false;
  if (!table_->AppendNew()) return false;
  const int before = GetDataRowCount();
  AddRows(1);
  if (GetDataRowCount() == before) {
    table_->RemoveAt(table_->GetCount() - 1);
    return false;
  }
  FillRows(static_cast<int>(table_->GetCount()) - 1);
  g->RedrawAll();
  return true;
}

bool CFPTable::DeleteDataRow(int row) {
  if (!table_ || table_->GetCount() <= 2) return false;
  if (row >= 0xFFFF) return true;
  if (row < 0 || static_cast<size_t>(row) >= table_->GetCount()) return false;
  table_->RemoveAt(static_cast<size_t>(row));
  if (!CQdGridSubEditor::DeleteDataRow(row)) {
    Reload();
    return true;
  }
  FillRows(row);
  RenumberRows();
  GetGrid()->RedrawAll();
  return true;
}

void CFPTable::ClearRows() {
  if (!table_) return;
  while (table_->GetCount() > 2) table_->RemoveAt(table_->GetCount() - 1);
  Reload();
}
