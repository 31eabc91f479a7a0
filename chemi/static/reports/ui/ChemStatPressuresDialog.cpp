#include "chemi/static/reports/ui/ChemStatPressuresDialog.h"

#include "chemi/static/CAD.h"
#include "chemi/static/CollectedData.h"
#include "chemi/static/reports/ChemStatReportGen.h"
#include "chemi/static/reports/ChemStatReportType.h"
#include "core/AdsorptionQuantities.h"
#include "forms/ButtonField.h"
#include "gasads/PressureData.h"
#include "reports/framework/ReportListBase.h"

// ---------------------------------------------------------------- points grid

namespace {

void PutNumber(CQdGridSubEditor& grid, int r, int c, double value) {
  CQdGridField* g = grid.GetGrid();
  auto* cell = g ? dynamic_cast<CQdNumericGridCell*>(g->GetProgramCell(r + 1, c + 1)) : nullptr;
  if (!cell) return;
  cell->value = value;
  cell->RefreshText(*g, r + 1, c + 1);
  g->SetCellValidState(r + 1, c + 1, cell->errorCode == 0, true);
}

// The row of a side of a pair, null when the side has none or it is empty.
const CPressureData* PairPoint(const CChemStatPressureTable& t, int row) {
  if (row < 0 || row >= t.GetCount()) return nullptr;
  const CPressureData& d = t.GetRow(static_cast<uint16_t>(row));
  return d.IsBlank() ? nullptr : &d;
}

}  // namespace

CChemStatCollDataGrid::CChemStatCollDataGrid(CQdEditorBase* parent, int gridId, CAD* data, uint16_t reportId)
    : CQdGridSubEditor(parent, gridId), data_(data), reportId_(reportId) {}

int CChemStatCollDataGrid::ReportIndex() const {
  return data_ ? data_->GetTable(CAD::kFirst).GetReportList().IndexOfId(reportId_) : -1;
}

int CChemStatCollDataGrid::GetReportColumn() const {
  const int index = ReportIndex();
  return index < 0 ? -1 : kFirstCheckColumn + index;
}

void CChemStatCollDataGrid::DefineColumns() {
  CQdGridField* g = GetGrid();
  if (!g) return;
  g->DeleteAllColumns();
  InitGrid();
  AddGridNumericColumn(0, CStr(IDS_FIRST_PRESSURE), CStr(), PressureAbsFmt());
  AddGridNumericColumn(1, CStr(IDS_FIRST_QUANTITY), CStr(), VolumeAdsFmt());
  AddGridNumericColumn(2, CStr(IDS_REPEAT_PRESSURE), CStr(), PressureAbsFmt());
  AddGridNumericColumn(3, CStr(IDS_REPEAT_QUANTITY), CStr(), VolumeAdsFmt());
  if (data_) {
    const CReportListBase& list = data_->GetTable(CAD::kFirst).GetReportList();
    // Hidden but the edited report's own.
    for (uint16_t k = 0; k < list.GetCount(); ++k) SetColumnWidth(AddColumn(CStr(IDS_LEFT_OUT), 7, CStr(IDS_LEFT_OUT_STATUS)) + 1, 0);
  }
  Fill();
}

void CChemStatCollDataGrid::Fill() {
  CQdGridField* g = GetGrid();
  if (!g) return;
  g->SetGridRowCount(1);
  const std::vector<std::pair<int, int>> none;
  const auto& pairs = data_ ? data_->GetPairs() : none;
  AddRows(pairs.empty() ? 1 : static_cast<int>(pairs.size()));
  const int checks = GetDataColumnCount() - kFirstCheckColumn;
  for (size_t i = 0; i < pairs.size(); ++i) {
    const int r = static_cast<int>(i);
    const CPressureData* first = PairPoint(data_->GetTable(CAD::kFirst), pairs[i].first);
    const CPressureData* repeat = PairPoint(data_->GetTable(CAD::kRepeat), pairs[i].second);
    if (first) {
      PutNumber(*this, r, 0, first->Value(3));
      PutNumber(*this, r, 1, first->Value(4));
    } else {
      SetCellText(r, 0, CStr());
      SetCellText(r, 1, CStr());
    }
    if (repeat) {
      PutNumber(*this, r, 2, repeat->Value(3));
      PutNumber(*this, r, 3, repeat->Value(4));
    } else {
      SetCellText(r, 2, CStr());
      SetCellText(r, 3, CStr());
    }
    // A row without a first point shows no check, whatever its repeat point holds.
    for (int k = 0; k < checks; ++k)
      g->SetCheckCell(r + 1, kFirstCheckColumn + k + 1, first && first->TestFlag(static_cast<uint32_t>(k)));
    SetRowHeader(r);
  }
  if (pairs.empty()) SetRowHeader(0);
  for (int c = 0; c < GetDataColumnCount(); ++c) SetColumnReadOnly(c, true);
  const int own = GetReportColumn();
  if (own >= 0 && own < GetDataColumnCount()) {
    SetColumnWidth(own + 1, 5);
    SetColumnReadOnly(own, pairs.empty());
  }
  g->RedrawAll();
  g->RestoreFocusCell();
}

void CChemStatCollDataGrid::StoreCellValue(int row, int col, const CStr& text) {
  if (!data_ || col < kFirstCheckColumn || row < 0 || static_cast<size_t>(row) >= data_->GetPairs().size()) return;
  data_->SetPairExclusion(static_cast<size_t>(row), static_cast<uint32_t>(col - kFirstCheckColumn), text == CStr(u"1"));
  if (GetGrid()) GetGrid()->MarkModified();
}

void CChemStatCollDataGrid::SetExclusionForAll(bool excluded) {
  const int index = ReportIndex();
  if (index < 0) return;
  for (int kind : {CAD::kFirst, CAD::kRepeat}) {
    CChemStatPressureTable& t = data_->GetTable(kind);
    for (uint16_t i = 0; i < t.GetCount(); ++i)
      if (!t.GetRow(i).IsBlank()) t.GetRow(i).SetFlag(static_cast<uint32_t>(index), excluded);
  }
  if (GetGrid()) {
    GetGrid()->MarkModified();
    Fill();
  }
}

// ---------------------------------------------------------------- dialog

CChemStatReportPressuresDialog::CChemStatReportPressuresDialog(plat::Window* parent, int templateId, CAD* data,
                                                               uint16_t reportId, const CStr& reportName,
                                                               CPressureRange* first, CPressureRange* second)
    : CMessageFormDlg(parent, templateId), hasSecond_(second != nullptr) {
  if (first) AddPressureRangeSubEditor(*first, IDC_LOWER, IDC_LOWER_UNIT, IDC_UPPER, IDC_UPPER_UNIT);
  if (second) AddPressureRangeSubEditor(*second, IDC_FIT_LOWER, IDC_FIT_LOWER_UNIT, IDC_FIT_UPPER, IDC_FIT_UPPER_UNIT);
  if (data) {
    grid_ = new CChemStatCollDataGrid(this, IDC_POINTS, data, reportId);
    if (CQdButtonField* b = AddButtonField(IDC_INCLUDE_ALL)) b->setNotifyClicked([this] { grid_->SetExclusionForAll(false); });
    if (CQdButtonField* b = AddButtonField(IDC_EXCLUDE_ALL)) b->setNotifyClicked([this] { grid_->SetExclusionForAll(true); });
  }
  title_ = CStr(static_cast<unsigned>(IDS_TITLE));
  title_.ReplaceAll(CStr(u"%1%"), reportName);
}

bool CChemStatReportPressuresDialog::InitFields() {
  const bool ok = CMessageFormDlg::InitFields();
  SetWindowText(title_.View());
  if (!grid_) {
    EnableField(IDC_INCLUDE_ALL, false);
    EnableField(IDC_EXCLUDE_ALL, false);
    EnableField(IDC_POINTS, false);
  }
  if (!hasSecond_)
    for (int id = IDC_FIT_FIRST; id <= IDC_FIT_LAST; ++id) ShowField(id, false);
  return ok;
}

// ---------------------------------------------------------------- runner

bool RunChemStatPressuresDialog(CChemStatReportType& report, plat::Window* parent, bool withSecondRange,
                                const std::function<void()>& markModified) {
  if (!parent) return false;
  CChemStatPressureRange first, second;
  first.Assign(report.firstRange);
  second.Assign(report.secondRange);
  std::unique_ptr<CChemStatDataSet> data = report.GetAnalysisData();
  CChemStatReportPressuresDialog dlg(parent, CChemStatReportPressuresDialog::IDD_PRESSURES, data.get(),
                                     report.GetReportListId(), report.GetDisplayName(), &report.firstRange,
                                     withSecondRange ? &report.secondRange : nullptr);
  if (!dlg.RunModal()) {
    report.firstRange.Assign(first);
    report.secondRange.Assign(second);
    return false;
  }
  if (data) {
    data->CopyExclusions();
    if (CollectedData* collected = report.GetOwnerCollectedData())
      data->WriteExclusions(report.GetReportListId(), *collected);
  }
  if (markModified) markModified();
  return true;
}
