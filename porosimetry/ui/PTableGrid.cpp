#include "porosimetry/ui/PTableGrid.h"

#include <algorithm>

#include "forms/ButtonField.h"
#include "forms/EventServer.h"
#include "forms/QdFormDialog.h"
#include "forms/QdEditor.h"
#include "forms/QdNumericEditField.h"
#include "forms/QdUShortGridCell.h"
#include "porosimetry/JaxtilPressureTable.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Menu.h"
#include "platform/ui/PaintWindow.h"
#include "porosimetry/PressureTableRules.h"
#include "porosimetry/ui/PTableGridColumnEditor.h"

namespace {

bool ParseIn(const CFmtNum& fmt, const CStr& text, double& v) {
  CStr t = text;
  t.Trim();
  if (t.IsEmpty()) {
    v = 0;
    return true;
  }
  return fmt.ParseText(t, nullptr, v) && fmt.IsInRange(v);
}

}  // namespace

CPTableGrid::CPTableGrid(CQdEditorBase* owner, int gridId, CJaxtilPressureTable* table, uint16_t scanning,
                         uint16_t scanMode)
    : CQdGridSubEditor(owner, gridId), table_(table), owner_(owner), scanning_(scanning), scanMode_(scanMode) {
  if (!table_) return;
  SetRowLimits(1, static_cast<int>(NHgPressTable::kMaxRows));
  if (owner_) {
    if (auto* fill = owner_->AddNumericEditField(IDC_FILL_PRESSURE, table_->FillPressure, IDC_FILL_LABEL, IDC_FILL_UNIT)) {
      owner_->AddStatusField(fill, kFillPressureMask);
      fill->GetChangedServer().AddHandler(SEventRegistration{0, 0, [this](zEvent*) {
        OnFillPressureChanged();
        return 0;
      }, kEventChanged, this});
    }
    insertPoints_ = static_cast<CQdButtonField*>(
        owner_->AddField(new CQdButtonField(IDC_INSERT_POINTS, [this] { OnInsertPoints(); })));
  }
  SetRowButtons(IDC_INSERT, IDC_DELETE, IDC_CLEAR, IDC_APPEND);
}

const CFmtNum& CPTableGrid::ScanRateFormat() const {
  return scanMode_ == 1 ? NHgPoro::IntrScanRateFmt() : NHgPoro::PressScanRateFmt();
}

void CPTableGrid::DefineColumns() {
  if (!table_) return;
  AddColumn(CStr(IDS_COL_LOW), 7, CStr(IDS_STATUS_LOW));
  AddGridNumericColumn(1, CStr(IDS_COL_START), CStr(IDS_STATUS_START), NHgPoro::JaxtilPressureFmt());
  AddGridNumericColumn(2, CStr(IDS_COL_INCREMENT), CStr(IDS_STATUS_INCREMENT), NHgPoro::JaxtilPressureIncrementFmt());
  AddGridNumericColumn(3, CStr(IDS_COL_PER_DECADE), CStr(IDS_STATUS_PER_DECADE), NHgPoro::PointsPerDecadeFmt(), true);
  AddGridNumericColumn(4, CStr(IDS_COL_PRESSURE), CStr(IDS_STATUS_PRESSURE), NHgPoro::JaxtilPressureFmt());
  AddGridNumericColumn(5, CStr(IDS_COL_VOLUME), CStr(IDS_STATUS_VOLUME), NHgPoro::SpecificIntVolFmt());
  AddGridNumericColumn(6, CStr(IDS_COL_SCAN_RATE), CStr(IDS_STATUS_SCAN_RATE), ScanRateFormat());
  for (int c = 2; c <= GetDataColumnCount(); ++c) SetColumnWidth(c, 11);
  FillGrid();
}

void CPTableGrid::FillGrid() {
  CQdGridField* g = GetGrid();
  if (!g || !table_) return;
  // A table the grid can show starts at a low-pressure point.
  if (table_->GetCount() == 0 || table_->GetAt(0).Pressure > NHgPressTable::kLowPressureLimit)
    NHgPressTable::InsertPoint(*table_, 0, 20);
  NHgPressTable::AfterPressureChange(*table_);
  g->SetGridRowCount(1);
  AddRows(static_cast<int>(table_->GetCount()));
  // The grid's state first: each row then locks the cells it keeps.
  ApplyReadOnly(IsCellsReadOnly());
  for (int r = 0; r < static_cast<int>(table_->GetCount()); ++r) FillRow(r);
  RenumberRows();
  g->UpdateErrorMark();
  g->RedrawAll();
}

void CPTableGrid::FillRow(int row) {
  CQdGridField* g = GetGrid();
  const CPressureEntry& e = table_->GetAt(static_cast<size_t>(row));
  const size_t lowEnd = NHgPressTable::LowRunEnd(*table_);
  // A sample under analysis keeps its low-pressure points as measured.
  const bool lockedLow = (statusMode_ == 16 || statusMode_ == 32) && row <= table_->LastLowPressureIndex;
  const bool marked = row == table_->LastLowPressureIndex;
  if (static_cast<size_t>(row) <= lowEnd) {
    g->SetCheckCell(row + 1, 1, marked);
  } else {
    SetCellText(row, 0, CStr());
  }
  // The mark moves by ticking another row of the run, never by clearing it.
  SetCellReadOnly(row, 0, static_cast<size_t>(row) > lowEnd || marked || lockedLow || IsCellsReadOnly());
  const double start = row == 0 ? table_->FillPressure.GetValue() : table_->GetAt(static_cast<size_t>(row - 1)).Pressure.GetValue();
  grid16::SetGridDoubleCell(row, 1, *this, start);
  SetCellReadOnly(row, 1, true);
  grid16::SetGridDoubleCell(row, 2, *this, e.PressureIncrement);
  if (e.PressureIncrement.GetValue() == 0) SetCellText(row, 2, CStr());
  grid16::SetGridUShortCell(row, 3, *this, e.PointsPerDecade, true);
  grid16::SetGridDoubleCell(row, 4, *this, e.Pressure);
  grid16::SetGridDoubleCell(row, 5, *this, e.SpecificIntrusionVolume);
  if (e.SpecificIntrusionVolume.GetValue() == 0) SetCellText(row, 5, CStr());
  const bool rated = scanning_ == 1 && row > table_->LastLowPressureIndex;
  if (rated) grid16::SetGridDoubleCell(row, 6, *this, scanMode_ == 1 ? e.IntrusionScanRate.GetValue() : e.PressureScanRate.GetValue());
  else SetCellText(row, 6, CStr());
  SetCellReadOnly(row, 6, !rated || IsCellsReadOnly());
  if (lockedLow)
    for (int c = 1; c < GetDataColumnCount(); ++c) SetCellReadOnly(row, c, true);
  SetRowHeader(row);
}

void CPTableGrid::Refresh() {
  FillGrid();
  CQdGridSubEditor::Refresh();
}

bool CPTableGrid::OnUnitsChangedHook() {
  CQdGridField* g = GetGrid();
  if (!g || !table_) return false;
  // The cells' own refresh would write 0 into the cells an unset increment
  // or volume leaves empty, and mark them out of range.
  g->RefreshColumns();
  FillGrid();
  return true;
}

bool CPTableGrid::ValidateCellHook(int row, int col, const CStr& text) {
  if (!table_ || col != 4) return true;
  double p = 0;
  if (!ParseIn(NHgPoro::JaxtilPressureFmt(), text, p)) return false;
  CStr t = text;
  t.Trim();
  if (t.IsEmpty()) return false;  // a point needs its pressure
  return NHgPressTable::AcceptsPressure(*table_, static_cast<size_t>(row), p);
}

void CPTableGrid::StoreCellValue(int row, int col, const CStr& text) {
  if (!table_ || row < 0 || static_cast<size_t>(row) >= table_->GetCount()) return;
  if (!ValidateCellHook(row, col, text)) return;
  CPressureEntry& e = table_->GetAt(static_cast<size_t>(row));
  CStr t = text;
  t.Trim();
  double v = 0;
  switch (col) {
    case 0:
      // Ticked: the row becomes the last low-pressure point.
      if (t == u"1") SetLastLowPressureRow(row);
      else FillRow(row);
      return;
    case 2:
      if (!ParseIn(NHgPoro::JaxtilPressureIncrementFmt(), t, v)) return;
      e.PressureIncrement = DJaxtilPressureIncrement(v);
      if (!t.IsEmpty()) e.PointsPerDecade = UPointsPerDecade(0);
      break;
    case 3:
      if (!ParseIn(NHgPoro::PointsPerDecadeFmt(), t, v)) return;
      e.PointsPerDecade = UPointsPerDecade(static_cast<unsigned short>(v));
      if (!t.IsEmpty()) e.PressureIncrement = DJaxtilPressureIncrement(0);
      break;
    case 4:
      if (!ParseIn(NHgPoro::JaxtilPressureFmt(), t, v)) return;
      e.Pressure = DJaxtilPressure(v);
      NHgPressTable::AfterPressureChange(*table_);
      FillGrid();
      return;
    case 5:
      if (!ParseIn(NHgPoro::SpecificIntVolFmt(), t, v)) return;
      e.SpecificIntrusionVolume = DSpecificIntVol(v);
      break;
    case 6:
      if (!ParseIn(ScanRateFormat(), t, v)) return;
      if (scanMode_ == 1) e.IntrusionScanRate = DIntrScanRate(v);
      else e.PressureScanRate = DPressScanRate(v);
      break;
    default:
      return;
  }
  FillRow(row);
}

bool CPTableGrid::InsertDataRow(int row) {
  if (!table_) return false;
  const size_t at = row < 0 ? table_->GetCount() : static_cast<size_t>(row);
  double p = 0;
  if (!NHgPressTable::ProposePoint(*table_, at, p) || !NHgPressTable::InsertPoint(*table_, at, p)) return false;
  FillGrid();
  return true;
}

bool CPTableGrid::AppendDataRow() { return InsertDataRow(-1); }

bool CPTableGrid::DeleteDataRow(int row) {
  if (!table_ || row < 0 || !NHgPressTable::DeletePoint(*table_, static_cast<size_t>(row))) return false;
  FillGrid();
  return true;
}

void CPTableGrid::ClearRows() {
  if (!table_) return;
  NHgPressTable::ClearTable(*table_);
  FillGrid();
}

void CPTableGrid::UpdateRowButtons(bool hasCurrentCell) {
  CQdGridSubEditor::UpdateRowButtons(hasCurrentCell);
  if (!table_) return;
  const int row = GetCurrentRow();
  const bool highRow = row > static_cast<int>(table_->LastLowPressureIndex);
  const bool allowed = hasCurrentCell && !IsCellsReadOnly() && statusMode_ != 4 && (statusMode_ == 8 || highRow);
  for (CQdButtonField* b : {insert_, delete_, append_}) {
    if (b) b->Enable(allowed);
  }
  if (insertPoints_) insertPoints_->Enable(allowed && table_->GetCount() < NHgPressTable::kMaxRows);
  if (clear_) clear_->Enable(allowed && statusMode_ == 8);
}

void CPTableGrid::SetStatusMode(SampleStatus status) {
  statusMode_ = (status == 2 || status == 4 || status == 8 || status == 16 || status == 32) ? status : 8;
}

void CPTableGrid::SetScanning(uint16_t scanning, uint16_t scanMode) {
  if (scanning == scanning_ && scanMode == scanMode_) return;
  const bool newMode = scanMode != scanMode_;
  scanning_ = scanning;
  scanMode_ = scanMode;
  if (newMode) {
    InitGrid();
    DefineColumns();
  } else {
    FillGrid();
  }
}

void CPTableGrid::SetTableReadOnly(bool reverberi) {
  SetReadOnly(reverberi || statusMode_ == 4);
  if (IsCellsReadOnly()) return;
  // The rows fill as the status allows (under analysis the low-pressure
  // rows stay as they are).
  FillGrid();
}

void CPTableGrid::OnFillPressureChanged() {
  CQdGridField* g = GetGrid();
  if (!g || !table_) return;
  // Row 0 starts from the new fill pressure; pressures now below it are
  // marked until the user mends them.
  FillGrid();
  ValidateColumn(4);
  g->UpdateErrorMark();
  if (owner_) {
    if (g->HasError()) owner_->OnFieldError(g);
    else owner_->OnFieldErrorCleared(g);
  }
}

void CPTableGrid::TableEdited() {
  FillGrid();
  if (CQdEditorBase* editor = GetParent()) editor->SetModified(true);
}

void CPTableGrid::SetLastLowPressureRow(int row) {
  if (!table_ || row < 0 || table_->GetCount() == 0) return;
  const size_t lowEnd = NHgPressTable::LowRunEnd(*table_);
  table_->LastLowPressureIndex = static_cast<uint16_t>(std::min(static_cast<size_t>(row), lowEnd));
  // The rows after the mark gain or lose their scan-rate cells.
  FillGrid();
}

void CPTableGrid::OnMouseHook(uint32_t flags, plat::Point point) {
  // A press of the right button alone; its release carries no button.
  if ((flags & plat::MK_RBUTTON) && !(flags & plat::MK_LBUTTON)) ShowContextMenu(point);
}

bool CPTableGrid::ShowContextMenu(plat::Point point) {
  CQdGridField* g = GetGrid();
  if (!g || !table_ || IsCellsReadOnly()) return false;
  const plat::GridCell cell = g->CellFromPoint(point);
  const int row = cell.row - g->GetFixedRowCount();
  const int col = cell.col - g->GetFixedColumnCount();
  if (!cell.IsValid() || row < 0 || row >= static_cast<int>(table_->GetCount())) return false;
  if (col != 2 && col != 3 && col != 5 && col != 6) return false;
  plat::Menu menu;
  if (!menu.LoadMenu(col == 6 ? IDR_SCAN_RATE_MENU : IDR_COLUMN_MENU) || menu.GetPopupCount() < 1) return false;
  const int command = plat::PaintWindow::TrackPopupMenuOver(*g, menu.GetItems({0}), point);
  return command && RunColumnCommand(command, row, col);
}

bool CPTableGrid::RunColumnCommand(int command, int row, int col) {
  if (!table_ || row < 0 || row >= static_cast<int>(table_->GetCount())) return false;
  if (col != 2 && col != 3 && col != 5 && col != 6) return false;
  switch (command) {
    case ID_SET_SELECTED:
    case ID_SET_ALL: {
      const bool all = command == ID_SET_ALL;
      CStr text = GetCellText(row, col);
      if (!EditPTableGridColumnValue(GetGrid(), col, scanMode_, all, text)) return false;
      ApplyToColumn(row, col, text, all);
      return true;
    }
    case ID_CLEAR_SELECTED:
    case ID_CLEAR_ALL:
      ApplyToColumn(row, col, CStr(), command == ID_CLEAR_ALL);
      return true;
    default:
      return false;
  }
}

void CPTableGrid::ApplyToColumn(int row, int col, const CStr& text, bool allRows) {
  if (!table_) return;
  CQdGridField* g = GetGrid();
  const int rows = static_cast<int>(table_->GetCount());
  bool any = false;
  for (int r = 0; r < rows; ++r) {
    if (!allRows && !(g && (g->GetItemState(r + 1, col + 1) & plat::GVIS_SELECTED))) continue;
    // A scan rate stands only on the rows that show one.
    if (col == 6 && !(scanning_ == 1 && r > table_->LastLowPressureIndex)) continue;
    StoreCellValue(r, col, text);
    any = true;
  }
  if (!any && !allRows && row >= 0 && row < rows) StoreCellValue(row, col, text);
  TableEdited();
  if (g) g->UpdateErrorMark();
}

size_t CPTableGrid::OnInsertPoints() {
  if (!table_ || table_->GetCount() >= NHgPressTable::kMaxRows) return 0;
  const int current = GetCurrentRow();
  const size_t r = current < 0 ? 0 : std::min(static_cast<size_t>(current), table_->GetCount() - 1);
  const double from = NHgPressTable::PressureAt(*table_, r);
  const double to = NHgPressTable::PressureAt(*table_, r + 1);
  CPTableInsertPointsDlg dlg(GetGrid(), from, to, table_->FillPressure.GetValue(), table_->GetCount());
  if (!dlg.RunModal()) return 0;
  const size_t inserted =
      NHgPressTable::InsertLogPoints(*table_, r, dlg.From.GetValue(), dlg.To.GetValue(), dlg.Count);
  if (inserted == 0) return 0;
  TableEdited();
  if (CQdGridField* g = GetGrid()) g->SetFocusCellTo(static_cast<int>(r) + 2, 5);
  return inserted;
}
