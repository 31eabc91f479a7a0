#include "gasads/ui/PressTableEditor.h"

#include <algorithm>

#include "core/AdsorptionQuantities.h"
#include "core/PressureQuantities.h"
#include "documents/HrxHub.h"
#include "documents/SubsetOptions.h"
#include "forms/Container.h"
#include "gasads/GasAdsAnalysisCond.h"
#include "gasads/PressureTable.h"
#include "forms/QdUShortGridCell.h"

namespace {
// The stored column of the target: absolute pressures in column 0, relative in 1.
uint16_t TargetColumn(bool absolute) { return absolute ? 0 : 1; }
double Top(bool absolute) { return absolute ? PressureAbsFmt().maximum : 1.0; }
}  // namespace

namespace NPressTable {

bool InsertBefore(CPressureTable& t, int at, bool absolute) {
  const int n = t.GetCount();
  if (n >= CPTable::kMaxRows || at < 0 || at > n) return false;
  const uint16_t c = TargetColumn(absolute);
  CPressureData row = t.GetDefaultRow();
  double p = row.Value(c);
  if (n > 0) {
    if (at == 0) {
      p = t.GetRow(0).Value(c) / 2;
    } else if (at < n) {
      p = (t.GetRow(static_cast<uint16_t>(at - 1)).Value(c) + t.GetRow(static_cast<uint16_t>(at)).Value(c)) / 2;
    } else {
      const double last = t.GetRow(static_cast<uint16_t>(n - 1)).Value(c);
      const double step = n > 1 ? last - t.GetRow(static_cast<uint16_t>(n - 2)).Value(c) : 0.0;
      p = step > 0 ? std::min(last + step, Top(absolute)) : last;
    }
    row = t.GetRow(static_cast<uint16_t>(at == n ? n - 1 : at));
  }
  row.ValueRef(c) = p;
  t.Add(row);
  // Add appends: move the new row into its place.
  for (int i = n; i > at; --i) std::swap(t.GetRow(static_cast<uint16_t>(i)), t.GetRow(static_cast<uint16_t>(i - 1)));
  return true;
}

bool Delete(CPressureTable& t, int at, int minimum) {
  if (t.GetCount() <= std::max(minimum, 1) || at < 0 || at >= t.GetCount()) return false;
  return t.RemoveAt(static_cast<uint16_t>(at));
}

void EnsureRow(CPressureTable& t) {
  if (t.GetCount() > 0) return;
  // A first target a user can start from (0 is no target at all).
  CPressureData row = t.GetDefaultRow();
  if (row.Value(0) <= 0) row.ValueRef(0) = kFirstAbsolute;
  if (row.Value(1) <= 0) row.ValueRef(1) = kFirstRelative;
  t.Add(row);
}

void Clear(CPressureTable& t) {
  t.RemoveAll();
  EnsureRow(t);
}

}  // namespace NPressTable

// ---------------------------------------------------------------- grid

CPTable::CPTable(CQdEditorBase* parent, int gridId, int kind, CPressureTable* table, int, bool readOnly)
    : CQdGridSubEditor(parent, gridId), kind_(kind), table_(table) {
  absolute_ = table_ && table_->HasAbsolutePressures();
  requestedReadOnly_ = readOnly;
}

CPTable::~CPTable() = default;

const CFmtNum& CPTable::PressureFormat() const { return absolute_ ? PressureAbsFmt() : PressureRelFmt(); }

void CPTable::DefineColumns() {
  if (!table_) return;
  SetRowLimits(minimumRows_, kMaxRows);
  if (absolute_)
    AddGridNumericColumn(0, CStr(IDS_ABS_HEADER), CStr(IDS_ABS_UNIT), PressureFormat());
  else
    AddGridNumericColumn(0, CStr(IDS_REL_HEADER), CStr(IDS_REL_UNIT), PressureFormat());
  if (kind_ == 6 && doseColumn_) AddGridNumericColumn(1, CStr(IDS_DOSE_HEADER), CStr(IDS_DOSE_UNIT), DoseIncrementFmt());
  for (int c = 1; c <= GetDataColumnCount(); ++c) SetColumnWidth(c, 14);
  FillGrid();
}

void CPTable::RebuildColumns(bool absolute) {
  absolute_ = absolute;
  if (table_) table_->SetPressureMode(absolute ? 1 : 0);
  InitGrid();
  DefineColumns();
}

void CPTable::FillGrid() {
  CQdGridField* g = GetGrid();
  if (!g || !table_) return;
  NPressTable::EnsureRow(*table_);
  g->SetGridRowCount(1);
  if (GetDataRowCount() < table_->GetCount()) AddRows(table_->GetCount() - GetDataRowCount());
  for (int r = 0; r < table_->GetCount(); ++r) FillRow(r);
  RenumberRows();
  g->UpdateErrorMark();
  g->RestoreFocusCell();
}

void CPTable::FillRow(int row) {
  const CPressureData& d = table_->GetRow(static_cast<uint16_t>(row));
  grid16::SetGridDoubleCell(row, 0, *this, d.Value(TargetColumn(absolute_)));
  if (GetDataColumnCount() > 1) grid16::SetGridDoubleCell(row, 1, *this, d.doseIncrement);
  SetRowHeader(row);
}

void CPTable::Refresh() {
  FillGrid();
  CQdGridSubEditor::Refresh();
}

bool CPTable::Parse(int col, const CStr& text, double& value) const {
  const CFmtNum& fmt = col == 0 ? PressureFormat() : DoseIncrementFmt();
  CStr t = text;
  t.Trim();
  return fmt.ParseText(t, nullptr, value) && fmt.IsInRange(value);
}

bool CPTable::ValidateCellHook(int, int col, const CStr& text) {
  double v = 0;
  return Parse(col, text, v);
}

void CPTable::StoreCellValue(int row, int col, const CStr& text) {
  if (!table_ || row < 0 || row >= table_->GetCount()) return;
  double v = 0;
  if (!Parse(col, text, v)) return;  // the cell stays marked; the row keeps its value
  CPressureData& d = table_->GetRow(static_cast<uint16_t>(row));
  if (col == 0)
    d.ValueRef(TargetColumn(absolute_)) = v;
  else if (col == 1)
    d.doseIncrement = DDoseIncrement(v);
  table_->SetEntered(1);
}

bool CPTable::InsertDataRow(int row) {
  if (!table_) return false;
  const int at = row < 0 ? table_->GetCount() : row;
  if (!NPressTable::InsertBefore(*table_, at, absolute_)) return false;
  FillGrid();
  GetGrid()->RedrawAll();
  return true;
}

bool CPTable::DeleteDataRow(int row) {
  if (!table_ || !NPressTable::Delete(*table_, row, minimumRows_)) return false;
  FillGrid();
  GetGrid()->RedrawAll();
  return true;
}

void CPTable::ClearRows() {
  if (!table_) return;
  NPressTable::Clear(*table_);
  FillGrid();
}

bool CPTable::AppendDataRow() { return InsertDataRow(-1); }

// ---------------------------------------------------------------- editor

CGasAdsPressTableEditor::CGasAdsPressTableEditor(int templateId, CContainer* frame, CPressureTable* table,
                                                 const CFileSpec& file, CGasAdsAnalysisCond* conditions,
                                                 CDataContainer* snapshot)
    : CQdEditor(templateId, frame, snapshot ? snapshot : table, file), table_(table), conditions_(conditions) {
  if (!table_) return;
  const CSubsetOptions* o = conditions_ ? &conditions_->GetSubsetOptions() : nullptr;
  const int kind = conditions_ ? 6 : 0;
  const bool readOnly = o && o->IsOn(8208);
  grid_ = new CPTable(this, IDC_GRID, kind, table_, 1, readOnly);
  AddSubEditor(grid_);
  grid_->SetMinimumRows(1);
  grid_->SetDoseColumn(o && o->IsOn(1046));
  grid_->SetRowButtons(IDC_INSERT, IDC_DELETE, IDC_CLEAR, IDC_APPEND);
  InitFields();
  if (conditions_) ApplyPressureMode(conditions_->IsAbsoluteMode());
  const int status = AskStatus();
  if (status >= 0) {
    ApplySampleStatus(static_cast<SampleStatus>(status), false);
    if (status == 1 || status == 2 || status == 4) SetTableReadOnly(true);
    else if (readOnly) grid_->SetReadOnly(true);
  } else if (readOnly) {
    grid_->SetReadOnly(true);
  }
}

CGasAdsPressTableEditor::~CGasAdsPressTableEditor() = default;

int CGasAdsPressTableEditor::AskStatus() {
  CHrxHub* hub = CHrxHub::Get();
  if (!hub || GetKey().IsNull()) return -1;
  const auto answer = hub->GetStatusRequest(this, GetKey());
  if (answer.response == HRX_REFUSED) return -1;
  return answer.response == HRX_NO_OBJECTION ? 8 : static_cast<int>(answer.status);
}

void CGasAdsPressTableEditor::SetTableReadOnly(bool readOnly) {
  if (!grid_) return;
  // On these models the targets may still change while the analysis is
  // prepared (2) or waits (32).
  if (readOnly && conditions_ && conditions_->GetSubsetOptions().IsOn(8206)) {
    const int s = AskStatus();
    if (s == 2 || s == 32) readOnly = false;
  }
  grid_->SetReadOnly(readOnly);
}

void CGasAdsPressTableEditor::ApplyPressureMode(bool absolute) {
  if (!grid_) return;
  grid_->RebuildColumns(absolute);
  if (!HasFieldErrors())
    if (CContainer* frame = GetDocumentFrame()) frame->UpdateButtons(this);
  if (!grid_->IsCellsReadOnly()) {
    const int s = AskStatus();
    if (s != 4) grid_->UpdateRowButtons(true);
  }
}

void CGasAdsPressTableEditor::UpdateFields() {
  CQdEditor::UpdateFields();
  if (conditions_ && grid_) ApplyPressureMode(conditions_->IsAbsoluteMode());
}
