#include "gasads/ui/DegasStepGrid.h"

#include <algorithm>

#include "gasads/DegasStep.h"
#include "forms/QdUShortGridCell.h"

namespace {

const CFmtNum* RampFormat(uint16_t type) {
  switch (type) {
    case DegasUnitDravelt: return &DraveltRampRateFmt();
    case DegasUnitOvk:
    case DegasUnitOvkSteps: return &OvkRampRateFmt();
    case DegasUnitHeatingMantle: return &HeatingMantleRampRateFmt();
    case DegasUnitPrep: return &PrepRampRateFmt();
    default: return nullptr;
  }
}

CDegasTableEntry DefaultStep() {
  CDegasTableEntry e;
  e.Reset();
  return e;
}

}  // namespace

CDegasTableEditor::CDegasTableEditor(CQdEditorBase* parent, int gridId, CDegasTable* table)
    : CQdGridSubEditor(parent, gridId), table_(table) {}

CDegasTableEditor::~CDegasTableEditor() = default;

bool CDegasTableEditor::HasRampColumn() const { return table_ && RampFormat(table_->GetUnitType()) != nullptr; }

void CDegasTableEditor::DefineColumns() {
  if (!table_) return;
  SetRowLimits(kMinRows, kMaxRows);
  AddGridNumericColumn(0, CStr(IDS_DEGAS_GRID_TEMP), CStr(IDS_DEGAS_GRID_TEMP_UNIT), SoakTempFmt());
  if (const CFmtNum* ramp = RampFormat(table_->GetUnitType())) {
    if (table_->HasRampLimits()) {
      // A rate the unit would not take is refused as it is typed, not
      // changed without a word when the program is sent.
      limitedRamp_ = std::make_unique<CFmtNum>(*ramp);
      limitedRamp_->minimum = std::max(ramp->minimum, table_->GetRampLow());
      limitedRamp_->maximum = std::min(ramp->maximum, table_->GetRampHigh());
      limitedRamp_->defaultValue =
          std::min(limitedRamp_->maximum, std::max(limitedRamp_->minimum, ramp->defaultValue));
      ramp = limitedRamp_.get();
    }
    AddGridNumericColumn(1, CStr(IDS_DEGAS_GRID_RATE), CStr(IDS_DEGAS_GRID_RATE_UNIT), *ramp);
  }
  // Columns are only appended: without a ramp-rate column the soak time
  // would have to be column 1, and is not added.
  grid16::AddGridUShortColumn(2, CStr(IDS_DEGAS_GRID_TIME), CStr(IDS_DEGAS_GRID_TIME_UNIT), SoakTimeFmt(), *this);
  // Room for the two-line headings.
  for (int c = 1; c <= GetDataColumnCount(); ++c) SetColumnWidth(c, 13);
  FillGrid();
}

void CDegasTableEditor::FillGrid() {
  CQdGridField* g = GetGrid();
  if (!g || !table_) return;
  g->SetGridRowCount(1);
  if (table_->GetCount() == 0) table_->Reset();
  if (GetDataRowCount() < table_->GetCount()) AddRows(table_->GetCount() - GetDataRowCount());
  for (int r = 0; r < table_->GetCount(); ++r) FillRow(r);
  g->UpdateErrorMark();
  g->RestoreFocusCell();
}

void CDegasTableEditor::FillRow(int row) {
  if (!table_ || row < 0 || row >= table_->GetCount()) return;
  const CDegasTableEntry& e = table_->EntryAt(static_cast<uint16_t>(row));
  grid16::SetGridDoubleCell(row, 0, *this, e.SoakTemp);
  if (HasRampColumn()) {
    grid16::SetGridDoubleCell(row, 1, *this, e.RampRateFor(table_->GetUnitType()));
    grid16::SetGridUShortCell(row, 2, *this, e.SoakTime.GetValue(), false);
  }
  SetRowHeader(row);
}

void CDegasTableEditor::Refresh() {
  FillGrid();
  CQdGridSubEditor::Refresh();
}

void CDegasTableEditor::StoreCellValue(int row, int col, const CStr& text) {
  if (!table_ || row < 0 || row >= table_->GetCount()) return;
  CDegasTableEntry& e = table_->EntryAt(static_cast<uint16_t>(row));
  CStr t = text;
  t.Trim();
  switch (col) {
    case 0:
      e.SoakTemp.SetFromText(t);
      break;
    case 1:
      if (HasRampColumn()) e.RampRateFor(table_->GetUnitType()).SetFromText(t);
      break;
    case 2:
      if (HasRampColumn()) e.SoakTime.SetFromText(t);
      break;
    default:
      break;
  }
}

bool CDegasTableEditor::InsertDataRow(int row) {
  if (!table_ || table_->GetCount() >= CDegasTable::kMaxSteps || row > 65534) return false;
  const int at = (GetDataRowCount() == 0 || row < 0) ? GetDataRowCount() : row;
  if (at > table_->GetCount()) return false;
  table_->Insert(DefaultStep(), static_cast<uint16_t>(at));
  if (at < GetDataRowCount()) {
    if (!CQdGridSubEditor::InsertDataRow(at)) {
      table_->RemoveAt(static_cast<uint16_t>(at));
      return false;
    }
  } else {
    AddRows(1);
  }
  for (int r = at; r < table_->GetCount(); ++r) FillRow(r);
  RenumberRows();
  GetGrid()->RedrawAll();
  return true;
}

bool CDegasTableEditor::DeleteDataRow(int row) {
  if (!table_ || table_->GetCount() < 2 || row < 0 || row > 65534 || row >= table_->GetCount()) return false;
  table_->RemoveAt(static_cast<uint16_t>(row));
  if (!CQdGridSubEditor::DeleteDataRow(row)) {
    FillGrid();
    return true;
  }
  for (int r = row; r < table_->GetCount(); ++r) FillRow(r);
  RenumberRows();
  GetGrid()->RedrawAll();
  return true;
}

void CDegasTableEditor::ClearRows() {
  if (!table_) return;
  table_->RemoveAll();
  FillGrid();  // leaves one default step
}

bool CDegasTableEditor::AppendDataRow() {
  if (!table_ || table_->GetCount() >= CDegasTable::kMaxSteps || GetGrid()->GetRowCount() > 65535) return false;
  const int before = GetDataRowCount();
  AddRows(1);
  if (GetDataRowCount() == before) return false;
  table_->Insert(DefaultStep(), static_cast<uint16_t>(table_->GetCount()));
  FillRow(table_->GetCount() - 1);
  GetGrid()->RedrawAll();
  return true;
}
