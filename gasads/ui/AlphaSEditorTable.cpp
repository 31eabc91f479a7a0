#include "gasads/ui/AlphaSEditorTable.h"

#include "core/FormatText.h"
#include "core/Log.h"
#include "gasads/reports/AlphaSReportType.h"
#include "gasads/reports/AlsFile.h"
#include "gasads/reports/GasAdsReportQuantities.h"
#include "gasads/ui/AlphaSEditor.h"
#include "forms/QdUShortGridCell.h"

// ---------------------------------------------------------------- grid

CAlphaSTable::CAlphaSTable(CQdEditorBase* parent, CAlphaSBaseEditor& owner)
    : CQdGridSubEditor(parent, IDC_ALS_TABLE), owner_(owner) {}

std::vector<CQdPoint>& CAlphaSTable::Points() { return owner_.GetReportType().reference; }

void CAlphaSTable::DefineColumns() {
  SetRowLimits(1, static_cast<int>(NAlsFile::kMaxPoints));
  AddGridNumericColumn(0, CStr(static_cast<unsigned>(IDS_PRESSURE)), CStr(static_cast<unsigned>(IDS_PRESSURE_STATUS)),
                       PressureAlphaSFmt());
  AddGridNumericColumn(1, CStr(static_cast<unsigned>(IDS_ALPHA)), CStr(static_cast<unsigned>(IDS_ALPHA_STATUS)),
                       AlphaSFmt());
  SetColumnWidth(1, 12);
  SetColumnWidth(2, 10);
  Reload();
}

void CAlphaSTable::Reload() {
  CQdGridField* g = GetGrid();
  if (!g) return;
  std::vector<CQdPoint>& points = Points();
  NAlphaSTable::FillUp(points);
  g->SetGridRowCount(1);
  AddRows(static_cast<int>(points.size()));
  for (int r = 0; r < GetDataRowCount(); ++r) {
    grid16::SetGridDoubleCell(r, 0, *this, points[static_cast<size_t>(r)].x);
    grid16::SetGridDoubleCell(r, 1, *this, points[static_cast<size_t>(r)].y);
    // The display formats have no width of their own: room for the edit width.
    g->SetCellTextLimit(r + 1, 1, PressureAlphaSFmt().editSpec.width + 1);
    g->SetCellTextLimit(r + 1, 2, AlphaSFmt().editSpec.width + 1);
    SetRowHeader(r);
  }
  g->RedrawAll();
  g->UpdateErrorMark();
  g->RestoreFocusCell();
}

void CAlphaSTable::Refresh() {
  Reload();
  CQdGridSubEditor::Refresh();
}

double CAlphaSTable::ValueOfText(int col, const CStr& text) const {
  const CFmtNum& f = col == 0 ? PressureAlphaSFmt() : AlphaSFmt();
  double v = f.defaultValue;
  CStr t = text;
  t.Trim();
  if (!f.ParseText(t, nullptr, v)) return -1;
  return v;
}

bool CAlphaSTable::ValidateCellHook(int row, int col, const CStr& text) {
  const double v = ValueOfText(col, text);
  if (!NAlphaSTable::AcceptsValue(Points(), row, col, v)) return false;
  return true;
}

void CAlphaSTable::StoreCellValue(int row, int col, const CStr& text) {
  std::vector<CQdPoint>& points = Points();
  if (row < 0 || row > static_cast<int>(points.size()) || (col != 0 && col != 1)) return;
  if (row == static_cast<int>(points.size())) points.emplace_back(0, 0);
  // Only a value the table accepts is stored: a refused one stays in the
  // cell, marked, while the reference keeps its point.
  if (!ValidateCellHook(row, col, text)) return;
  const double v = ValueOfText(col, text);
  if (col == 0) points[static_cast<size_t>(row)].x = v;
  else points[static_cast<size_t>(row)].y = v;
  owner_.GetHost().SetModified(true);
  owner_.OnOptionsChanged();
}

bool CAlphaSTable::InsertDataRow(int row) {
  std::vector<CQdPoint>& points = Points();
  if (!NAlphaSTable::InsertPoint(points, row)) {
    LogMessageBox(FormatTextWith(CStr(static_cast<unsigned>(NAlphaSTable::IDS_INSERT_REFUSED)),
                                 PressureAlphaSFmt().Format(NAlphaSTable::kMinPressure).Trim().ToWide(),
                                 AlphaSFmt().Format(NAlphaSTable::kMinAlphaS).Trim().ToWide()),
                  owner_.GetHost().GetWnd(), 2);
    return false;
  }
  Reload();
  owner_.GetHost().SetModified(true);
  owner_.OnOptionsChanged();
  return true;
}

bool CAlphaSTable::AppendDataRow() {
  if (!NAlphaSTable::AppendPoint(Points())) return false;
  Reload();
  owner_.GetHost().SetModified(true);
  owner_.OnOptionsChanged();
  return true;
}

bool CAlphaSTable::DeleteDataRow(int row) {
  if (!NAlphaSTable::DeletePoint(Points(), row)) return false;
  Reload();
  owner_.OnOptionsChanged();
  return true;
}

void CAlphaSTable::ClearRows() {
  Points().clear();
  Reload();
  owner_.GetHost().SetModified(true);
  owner_.OnOptionsChanged();
}

