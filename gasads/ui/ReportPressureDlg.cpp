#include "gasads/ui/ReportPressureDlg.h"

#include <cmath>

#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/RadioField.h"
#include "gasads/PressureData.h"
#include "reports/framework/ReportListBase.h"

// ---------------------------------------------------------------- standard points

namespace NReportPressures {

std::vector<double> StandardPoints(uint16_t choice) {
  switch (choice) {
    case kSinglePoint: return {0.3};
    case kThreePoints: return {0.08, 0.14, 0.2};
    case kFivePoints: return {0.06, 0.08, 0.12, 0.16, 0.2};
    case kLowFive: return {0.01, 0.03, 0.06, 0.08, 0.1};
    default: return {};
  }
}

namespace {

void InsertRowAt(CPressureTableBase& t, int at, double x) {
  const int n = t.GetCount();
  t.SetCount(static_cast<uint16_t>(n + 1));
  for (int i = n; i > at; --i) t.GetRow(static_cast<uint16_t>(i)) = t.GetRow(static_cast<uint16_t>(i - 1));
  CPressureData row;
  row.ValueRef(1) = x;
  t.GetRow(static_cast<uint16_t>(at)) = row;
}

}  // namespace

int InsertPoint(CPressureTableBase& t, double x, int& last) {
  const int n = t.GetCount();
  if (n == 0) {
    InsertRowAt(t, 0, x);
    last = 0;
    return 0;
  }
  last = std::clamp(last, 0, n - 1);
  if (n == 1) {
    const double v = t.GetRow(static_cast<uint16_t>(last)).Value(1);
    if (std::fabs(x - v) < 1e-9) return -1;
    const int at = x > v ? 1 : 0;
    InsertRowAt(t, at, x);
    ++last;
    return at;
  }
  for (int i = 0; i <= last; ++i) {
    const double v = t.GetRow(static_cast<uint16_t>(i)).Value(1);
    if (std::fabs(v - x) < 1e-9) return -1;
    if (v > x) {
      InsertRowAt(t, i, x);
      ++last;
      return i;
    }
  }
  if (last != 0) {
    ++last;
    InsertRowAt(t, last, x);
    return last;
  }
  InsertRowAt(t, 0, x);
  return 0;
}

void GenerateStandardPoints(CPressureTableBase& t, uint16_t choice) {
  int last = t.GetCount() - 1;
  for (int i = 1; i < t.GetCount(); ++i)
    if (t.GetRow(static_cast<uint16_t>(i - 1)).Value(1) > t.GetRow(static_cast<uint16_t>(i)).Value(1)) {
      last = i - 1;
      break;
    }
  const std::vector<double> points = StandardPoints(choice);
  if (points.empty()) return;
  if (t.GetCount() == 1 && t.GetRow(0).Value(1) == 1e-9) {
    t.RemoveAll();
    last = 0;
  }
  for (double x : points) InsertPoint(t, x, last);
}

}  // namespace NReportPressures

// ---------------------------------------------------------------- points grid

CReportPressuresSubEdit::CReportPressuresSubEdit(CQdEditorBase* parent, CPressureTableBase* table, uint16_t reportId,
                                                 bool highRange)
    : NGasAds::CPTable(parent, CReportPressuresDialog::IDC_POINTS, kCollected, table, true, highRange),
      points_(table), reportId_(reportId) {}

void CReportPressuresSubEdit::SetupColumns() {
  NGasAds::CPTable::SetupColumns();
  ShowReportColumn(reportId_, 5);
}

void CReportPressuresSubEdit::ShowReportColumn(uint16_t id, int width) {
  if (!points_ || GetFirstReportColumn() <= 0 || !GetGrid()) return;
  const int32_t index = points_->GetReportList().IndexOfId(id);
  if (index < 0) return;
  SetColumnWidth(GetFirstReportColumn() + index + 1, width);
  GetGrid()->RedrawAll();
}

void CReportPressuresSubEdit::SetExclusionForAll(bool excluded) {
  if (!points_) return;
  const int32_t index = points_->GetReportList().IndexOfId(reportId_);
  if (index < 0) return;
  for (uint16_t i = 0; i < points_->GetCount(); ++i) points_->GetRow(i).SetFlag(static_cast<uint32_t>(index), excluded);
  if (GetGrid()) {
    GetGrid()->MarkModified();
    SetupColumns();
  }
}

int CReportPressuresSubEdit::OnIncludeAll() {
  SetExclusionForAll(false);
  return 1;
}

int CReportPressuresSubEdit::OnExcludeAll() {
  SetExclusionForAll(true);
  return 1;
}

// ---------------------------------------------------------------- interpolation grid

CReportInterpTableSubEditor::CReportInterpTableSubEditor(CQdEditorBase* parent, int controlId, EKind kind,
                                                         CPressureTable* table)
    : NGasAds::CPTable(parent, controlId, kind, table, true, false), interp_(table) {}

bool CReportInterpTableSubEditor::GenerateTable(plat::Window* owner) {
  if (!interp_) return false;
  short choice = NReportPressures::kFivePoints;
  CMessageFormDlg choose(owner, CReportPressuresDialog::IDD_GENERATE);
  choose.AddRadioField(choice, CReportPressuresDialog::IDC_FIRST_CHOICE, CReportPressuresDialog::IDC_FIRST_CHOICE + 4);
  if (!choose.RunModal()) return false;
  NReportPressures::GenerateStandardPoints(*interp_, static_cast<uint16_t>(choice));
  SetupColumns();
  UpdateRowButtons(true);
  return true;
}

int CReportInterpTableSubEditor::InsertPoint(double x) {
  if (!interp_) return -1;
  int last = static_cast<int>(interp_->GetCount()) - 1;
  const int at = NReportPressures::InsertPoint(*interp_, x, last);
  if (at >= 0) SetupColumns();
  return at;
}

// ---------------------------------------------------------------- dialogs

CReportPressuresDialog::CReportPressuresDialog(plat::Window* parent, int templateId, CPressureTableBase* points,
                                               uint16_t reportId, const CStr& reportName, CPressureRange* range,
                                               bool highRange)
    : CMessageFormDlg(parent, templateId), range_(range) {
  if (range_) {
    savedRange_.Assign(*range_);
    AddPressureRangeSubEditor(*range_, IDC_LOWER, IDC_LOWER_UNIT, IDC_UPPER, IDC_UPPER_UNIT);
  }
  if (points) {
    grid_ = new CReportPressuresSubEdit(this, points, reportId, highRange);
    if (CQdButtonField* b = AddButtonField(IDC_INCLUDE_ALL)) b->setNotifyClicked([this] { grid_->OnIncludeAll(); });
    if (CQdButtonField* b = AddButtonField(IDC_EXCLUDE_ALL)) b->setNotifyClicked([this] { grid_->OnExcludeAll(); });
  }
  title_ = CStr(static_cast<unsigned>(IDS_TITLE));
  title_.ReplaceAll(CStr(u"%1%"), reportName);
}

bool CReportPressuresDialog::InitFields() {
  const bool ok = CMessageFormDlg::InitFields();
  SetWindowText(title_.View());
  // The points are what the dialog is opened for: the cursor starts there.
  if (grid_ && grid_->GetGrid()) SetCurrentField(grid_->GetGrid());
  if (!grid_) {
    EnableField(IDC_INCLUDE_ALL, false);
    EnableField(IDC_EXCLUDE_ALL, false);
    EnableField(IDC_POINTS, false);
  }
  return ok;
}

void CReportPressuresDialog::OnCancel() {
  if (range_) range_->Assign(savedRange_);
  CMessageFormDlg::OnCancel();
}

CReportPressuresDialogBET::CReportPressuresDialogBET(plat::Window* parent, CPressureTableBase* points,
                                                     uint16_t reportId, const CStr& reportName, CPressureRange* range,
                                                     CPressureTable* table, uint16_t* useTable, bool highRange)
    : CReportPressuresDialog(parent, IDD_WITH_TABLE, points, reportId, reportName, range, highRange),
      table_(table), useTable_(useTable), savedUse_(useTable ? *useTable : 0),
      kind_(range && range->IsAbsolute() ? NGasAds::CPTable::kAbsoluteInterp : NGasAds::CPTable::kRelativeInterp) {
  if (table_) savedTable_ = std::make_unique<CPressureTable>(*table_);
  if (useTable_)
    if (CQdCheckField* f = AddShortCheckField(reinterpret_cast<short&>(*useTable_), IDC_USE_TABLE))
      f->setNotifyChanged([this] { OnUseTableClicked(); });
  if (table_) {
    tableGrid_ = new CReportInterpTableSubEditor(this, IDC_TABLE, kind_, table_);
    tableGrid_->SetRowButtons(IDC_INSERT, IDC_DELETE, IDC_CLEAR, IDC_APPEND);
    if (CQdButtonField* b = AddButtonField(IDC_GENERATE)) b->setNotifyClicked([this] { GenerateTable(); });
  }
}

bool CReportPressuresDialogBET::InitFields() {
  const bool ok = CReportPressuresDialog::InitFields();
  // With an interpolation table in use, the cursor starts in the table (a
  // table not in use is greyed and cannot take it).
  if (tableGrid_ && tableGrid_->GetGrid() && useTable_ && *useTable_) SetCurrentField(tableGrid_->GetGrid());
  OnUseTableClicked();
  return ok;
}

int CReportPressuresDialogBET::OnUseTableClicked() {
  const bool use = useTable_ && *useTable_ != 0;
  EnableField(IDC_TABLE, use);
  if (tableGrid_) {
    if (use)
      tableGrid_->EnableAll();
    else
      tableGrid_->DisableAll();
    tableGrid_->SetReadOnly(!use);
  }
  for (int id : {IDC_INSERT, IDC_DELETE, IDC_CLEAR, IDC_APPEND}) EnableField(id, use);
  const bool relative = kind_ == NGasAds::CPTable::kRelativeInterp;
  ShowField(IDC_GENERATE, relative);
  if (relative) EnableField(IDC_GENERATE, use);
  return 1;
}

void CReportPressuresDialogBET::GenerateTable() {
  if (tableGrid_) tableGrid_->GenerateTable(GetWnd());
}

void CReportPressuresDialogBET::OnCancel() {
  if (table_ && savedTable_) table_->AssignAll(*savedTable_);
  if (useTable_) *useTable_ = savedUse_;
  CReportPressuresDialog::OnCancel();
}
