#include "gasads/ui/EquilOptionsEditor.h"

#include "core/AdsorptionQuantities.h"
#include "core/PressureQuantities.h"
#include "core/UnitTypes.h"
#include "documents/HrxHub.h"
#include "documents/SubsetOptions.h"
#include "forms/FieldData.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "forms/UnitText.h"
#include "gasads/GasAdsQuantities.h"
#include "gasads/reports/GasAdsReportQuantities.h"
#include "forms/QdUShortGridCell.h"
#include "platform/ui/DialogTemplate.h"

using NGasAdsAnalysisEquil::SEquil;

namespace NEquilTable {

namespace {
constexpr SEquil kDefaultRow{CGasAdsAnalysisEquil::kDefaultInterval, 1.0};
int Count(const CGasAdsAnalysisEquil& r) {
  return r.RowCount > CGasAdsAnalysisEquil::kMaxRows ? CGasAdsAnalysisEquil::kMaxRows : r.RowCount;
}
}  // namespace

bool IsOrdered(const CGasAdsAnalysisEquil& r, int row, double candidate) {
  const int n = Count(r);
  auto at = [&](int i) { return i == row ? candidate : r.Rows[i].endPressure; };
  bool falling = false;
  for (int i = 1; i < n; ++i) {
    const double a = at(i - 1), b = at(i);
    if (a == b) return false;
    if (b < a) falling = true;
    else if (falling) return false;
  }
  return true;
}

void EnsureRow(CGasAdsAnalysisEquil& r) {
  if (r.RowCount == 0) {
    r.RowCount = 1;
    r.Rows[0] = kDefaultRow;
  }
  if (r.RowCount > CGasAdsAnalysisEquil::kMaxRows) r.RowCount = CGasAdsAnalysisEquil::kMaxRows;
}

bool InsertBefore(CGasAdsAnalysisEquil& r, int at) {
  const int n = Count(r);
  if (n >= CGasAdsAnalysisEquil::kMaxRows || at < 0 || at > n) return false;
  double p = 1.0;
  if (n > 0) p = at == 0 ? r.Rows[0].endPressure / 2 : at == n ? r.Rows[n - 1].endPressure : (r.Rows[at - 1].endPressure + r.Rows[at].endPressure) / 2;
  for (int i = n; i > at; --i) r.Rows[i] = r.Rows[i - 1];
  r.Rows[at] = SEquil{CGasAdsAnalysisEquil::kDefaultInterval, p};
  r.RowCount = static_cast<uint16_t>(n + 1);
  return true;
}

bool Delete(CGasAdsAnalysisEquil& r, int at) {
  const int n = Count(r);
  if (n < 2 || at < 0 || at >= n) return false;
  for (int i = at; i + 1 < n; ++i) r.Rows[i] = r.Rows[i + 1];
  r.RowCount = static_cast<uint16_t>(n - 1);
  return true;
}

bool Append(CGasAdsAnalysisEquil& r) {
  const int n = Count(r);
  if (n > 9) return false;
  double p = 1.0;
  if (n > 0) {
    const double last = r.Rows[n - 1].endPressure;
    const bool halve = last == 1.0 || (n > 1 && last < r.Rows[n - 2].endPressure);
    p = halve ? last / 2 : last / 2 + 0.5;
  }
  r.Rows[n] = SEquil{CGasAdsAnalysisEquil::kDefaultInterval, p};
  r.RowCount = static_cast<uint16_t>(n + 1);
  return true;
}

void Clear(CGasAdsAnalysisEquil& r) {
  r.RowCount = 0;
  EnsureRow(r);
}

}  // namespace NEquilTable

// ---------------------------------------------------------------- grid

CEquilIntTableEditor::CEquilIntTableEditor(CQdEditorBase* parent, int gridId, CGasAdsAnalysisEquil* record,
                                           bool absolute)
    : CQdGridSubEditor(parent, gridId), record_(record), absolute_(absolute) {}

CEquilIntTableEditor::~CEquilIntTableEditor() = default;

const CFmtNum& CEquilIntTableEditor::PressureFormat() const {
  if (!absolute_) return PressureRelFmt();
  return record_ && record_->GetSubsetOptions().IsOn(8208) ? PressureAbsHighFmt() : PressureAbsFmt();
}

bool CEquilIntTableEditor::ParsePressure(const CStr& text, double& stored) const {
  CStr t = text;
  t.Trim();
  double v = 0;
  if (!PressureFormat().ParseText(t, nullptr, v) || !PressureFormat().IsInRange(v)) return false;
  // Absolute end pressures are kept as mmHg / 1000.
  stored = absolute_ ? v / 1000.0 : v;
  return true;
}

void CEquilIntTableEditor::DefineColumns() {
  if (!record_) return;
  SetRowLimits(1, CGasAdsAnalysisEquil::kMaxRows);
  if (absolute_)
    AddGridNumericColumn(0, CStr(IDS_ABS_HEADER), CStr(IDS_ABS_UNIT), PressureFormat());
  else
    AddGridNumericColumn(0, CStr(IDS_REL_HEADER), CStr(IDS_REL_UNIT), PressureFormat());
  grid16::AddGridUShortColumn(1, CStr(IDS_INTERVAL), CStr(IDS_INTERVAL_UNIT), EquilibrationIntervalFmt(), *this);
  for (int c = 1; c <= GetDataColumnCount(); ++c) SetColumnWidth(c, 13);
  FillGrid();
}

void CEquilIntTableEditor::FillGrid() {
  CQdGridField* g = GetGrid();
  if (!g || !record_) return;
  NEquilTable::EnsureRow(*record_);
  g->SetGridRowCount(1);
  if (GetDataRowCount() < record_->RowCount) AddRows(record_->RowCount - GetDataRowCount());
  for (int r = 0; r < record_->RowCount; ++r) FillRow(r);
  RenumberRows();
  g->UpdateErrorMark();
  g->RestoreFocusCell();
}

void CEquilIntTableEditor::FillRow(int row) {
  const SEquil& e = record_->Rows[row];
  grid16::SetGridDoubleCell(row, 0, *this, absolute_ ? e.endPressure * 1000.0 : e.endPressure);
  grid16::SetGridUShortCell(row, 1, *this, e.interval, false);
  SetRowHeader(row);
}

void CEquilIntTableEditor::Refresh() {
  FillGrid();
  CQdGridSubEditor::Refresh();
}

bool CEquilIntTableEditor::ValidateCellHook(int row, int col, const CStr& text) {
  if (col != 0 || !record_) return true;
  double p = 0;
  if (!ParsePressure(text, p)) return false;
  return NEquilTable::IsOrdered(*record_, row, p);
}

void CEquilIntTableEditor::StoreCellValue(int row, int col, const CStr& text) {
  if (!record_ || row < 0 || row >= record_->RowCount) return;
  if (col == 0) {
    double p = 0;
    if (ParsePressure(text, p) && NEquilTable::IsOrdered(*record_, row, p)) record_->Rows[row].endPressure = p;
  } else if (col == 1) {
    CStr t = text;
    t.Trim();
    uint16_t v = 0;
    record_->Rows[row].interval = ParseUnsignedShort(t, v) ? v : CGasAdsAnalysisEquil::kDefaultInterval;
  }
}

bool CEquilIntTableEditor::InsertDataRow(int row) {
  if (!record_) return false;
  const int at = row < 0 ? record_->RowCount : row;
  if (!NEquilTable::InsertBefore(*record_, at)) return false;
  FillGrid();
  GetGrid()->RedrawAll();
  return true;
}

bool CEquilIntTableEditor::DeleteDataRow(int row) {
  if (!record_ || !NEquilTable::Delete(*record_, row)) return false;
  if (!CQdGridSubEditor::DeleteDataRow(row)) {
    FillGrid();
    return true;
  }
  for (int r = row; r < record_->RowCount; ++r) FillRow(r);
  RenumberRows();
  GetGrid()->RedrawAll();
  return true;
}

void CEquilIntTableEditor::ClearRows() {
  if (!record_) return;
  NEquilTable::Clear(*record_);
  FillGrid();
}

bool CEquilIntTableEditor::AppendDataRow() {
  if (!record_ || !NEquilTable::Append(*record_)) return false;
  FillGrid();
  GetGrid()->RedrawAll();
  return true;
}

// ---------------------------------------------------------------- editor

CGasAdsAnalysisEquilEditor::CGasAdsAnalysisEquilEditor(int templateId, CGasAdsAnalysisEquil* record,
                                                       CContainer* frame, const CFileSpec& file, bool absolute)
    : CQdEditor(templateId, frame, record, file), record_(record), templateId_(templateId), absolute_(absolute) {
  if (!record_) return;
  CHrxHub* hub = CHrxHub::Get();
  if (hub && !GetKey().IsNull() && hub->GetStatusRequest(this, GetKey()).response == HRX_REFUSED) return;
  hasFields_ = true;
  const uint16_t mask = record_->GetSubsetOptions().IsOn(8206) ? 5 : 7;
  CQdRadioField* method = nullptr;
  if (Has(IDC_METHOD_FIRST)) {
    if (record_->AnalysisMethod > IDC_METHOD_LAST - IDC_METHOD_FIRST) record_->AnalysisMethod = 0;
    method = static_cast<CQdRadioField*>(
        AddField(new CQdRadioField(IDC_METHOD_FIRST, IDC_METHOD_LAST, MakeFieldData(&record_->AnalysisMethod))));
    if (method) AddStatusField(method, mask);
  }
  auto seconds = [&](int id, uint16_t& member, int label, int unit) {
    auto* f = static_cast<CQdNumericEditField<unsigned short>*>(
        AddField(new CQdNumericEditField<unsigned short>(id, member, 5, 0, label, unit, UT_Time_Seconds())));
    if (f) {
      f->SetRange(1, 10000);
      AddStatusField(f, mask);
    }
    return f;
  };
  if (Has(IDC_INTERVAL)) {
    // One interval for the whole analysis: row 0 of the table.
    if (auto* f = seconds(IDC_INTERVAL, record_->Rows[0].interval, IDC_INTERVAL_LABEL, IDC_INTERVAL_UNIT); f && method)
      method->EnableWhenSelected(f, IDC_METHOD_FIRST, false);
  } else if (Has(IDC_GRID)) {
    grid_ = new CEquilIntTableEditor(this, IDC_GRID, record_, absolute_);
    AddSubEditor(grid_);
    grid_->SetRowButtons(IDC_INSERT, IDC_DELETE, IDC_CLEAR, IDC_APPEND);
  }
  if (Has(IDC_VALUE)) {
    uint16_t& member = Has(IDC_METHOD_LAST) ? record_->MethodValue : record_->HighPressureDelay;
    if (auto* f = seconds(IDC_VALUE, member, 0, IDC_VALUE_UNIT); f && method)
      method->EnableWhenSelected(f, IDC_METHOD_LAST, false);
  }
  if (Has(IDC_VALUE_PRESSURE_UNIT))
    if (CQdField* t = AddField(new CUnitText(IDC_VALUE_PRESSURE_UNIT, UnitSelection_GasPressureSym(),
                                             {CUnitText::SChoiceText{38, IDS_UNIT_MMHG},
                                              CUnitText::SChoiceText{39, IDS_UNIT_OTHER}, CUnitText::SChoiceText{}})))
      AddStatusField(t, 5);
  if (absolute_)
    for (int id : {static_cast<int>(IDC_VALUE), static_cast<int>(IDC_VALUE_PRESSURE_UNIT), static_cast<int>(IDC_VALUE_UNIT)})
      if (plat::Window* w = GetDlgItem(id)) w->ShowWindow(false);
  InitFields();
  if (hub && !GetKey().IsNull()) {
    const auto answer = hub->GetStatusRequest(this, GetKey());
    if (answer.response != HRX_REFUSED) {
      const SampleStatus status = answer.response == HRX_NO_OBJECTION ? 8 : answer.status;
      ApplySampleStatus(status, true);
      if ((status & mask) && grid_) grid_->SetReadOnly(true);
    }
  }
}

CGasAdsAnalysisEquilEditor::~CGasAdsAnalysisEquilEditor() = default;

bool CGasAdsAnalysisEquilEditor::Has(int id) const {
  auto t = plat::FindDialogTemplate(templateId_);
  return t && t->FindControl(id);
}

void CGasAdsAnalysisEquilEditor::SetAbsoluteMode(bool absolute) {
  absolute_ = absolute;
  if (grid_) {
    grid_->SetAbsolute(absolute);
    grid_->InitGrid();
    grid_->DefineColumns();
    grid_->FillGrid();
  }
  for (int id : {static_cast<int>(IDC_VALUE), static_cast<int>(IDC_VALUE_PRESSURE_UNIT), static_cast<int>(IDC_VALUE_UNIT)})
    if (plat::Window* w = GetDlgItem(id)) w->ShowWindow(!absolute);
}
