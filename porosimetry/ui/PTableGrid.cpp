#include "porosimetry/ui/PTableGrid.h"

#include <algorithm>

#include "forms/ButtonField.h"
#include "forms/QdEditor.h"
#include "forms/QdNumericEditField.h"
#include "gasads/ui/Grid16.h"
#include "porosimetry/JaxtilPressureTable.h"
#include "porosimetry/PressureTableRules.h"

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
    if (auto* fill = owner_->AddNumericEditField(IDC_FILL_PRESSURE, table_->FillPressure, IDC_FILL_LABEL, IDC_FILL_UNIT))
      owner_->AddStatusField(fill, kFillPressureMask);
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
  for (int r = 0; r < static_cast<int>(table_->GetCount()); ++r) FillRow(r);
  RenumberRows();
  ApplyReadOnly(IsCellsReadOnly());
  g->UpdateErrorMark();
  g->RedrawAll();
}

void CPTableGrid::FillRow(int row) {
  CQdGridField* g = GetGrid();
  const CPressureEntry& e = table_->GetAt(static_cast<size_t>(row));
  const size_t lowEnd = NHgPressTable::LowRunEnd(*table_);
  if (static_cast<size_t>(row) <= lowEnd) {
    g->SetCheckCell(row + 1, 1, row == table_->LastLowPressureIndex);
  } else {
    SetCellText(row, 0, CStr());
  }
  // The mark moves through the rules, not by a click on another box.
  SetCellReadOnly(row, 0, true);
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
  SetRowHeader(row);
}

void CPTableGrid::Refresh() {
  FillGrid();
  CQdGridSubEditor::Refresh();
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
  FillGrid();
  if (statusMode_ == 16 || statusMode_ == 32)
    for (int r = 0; r <= table_->LastLowPressureIndex && r < static_cast<int>(table_->GetCount()); ++r)
      for (int c = 0; c < GetDataColumnCount(); ++c) SetCellReadOnly(r, c, true);
}
