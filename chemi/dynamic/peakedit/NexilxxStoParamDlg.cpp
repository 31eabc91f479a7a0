#include "chemi/dynamic/peakedit/NexilxxStoParamDlg.h"

#include "core/FormatText.h"

CNexilxxStoParamGrid::CNexilxxStoParamGrid(CQdEditorBase* parent, MetalTable::StoMap& map)
    : CQdGridSubEditor(parent, IDC_GRID), map_(map) {
  for (auto& [name, parameters] : map_) snapshot_.Add(parameters);
}

bool CNexilxxStoParamGrid::ParseFactor(const CStr& text, double& factor) {
  CStr t = text;
  t.Trim();
  int end = 0;
  return !t.IsEmpty() && StoichiometryFactorFmt().ParseText(t, &end, factor);
}

bool CNexilxxStoParamGrid::IsFactorInRange(double factor) { return StoichiometryFactorFmt().IsInRange(factor); }

void CNexilxxStoParamGrid::DefineColumns() {
  const CFmtNum& fmt = StoichiometryFactorFmt();
  AddColumn(CStr(static_cast<unsigned>(IDS_METAL_HEADING)), 16, CStr());
  const CStr range = FormatTextWith(CStr(static_cast<unsigned>(IDS_RANGE)), fmt.FormatField(fmt.minimum).ToWide(),
                                    fmt.FormatField(fmt.maximum).ToWide());
  AddGridNumericColumn(1, CStr(static_cast<unsigned>(IDS_FACTOR_HEADING)), range, fmt);
  FillGrid();
}

void CNexilxxStoParamGrid::FillGrid() {
  CQdGridField* g = GetGrid();
  if (!g) return;
  g->SetGridRowCount(1);
  if (!map_.empty()) AddRows(static_cast<int>(map_.size()));
  int r = 0;
  for (const auto& [name, parameters] : map_) {
    SetCellText(r, 0, name);
    CStr shown = StoichiometryFactorFmt().FormatField(parameters.GetItem(0).factor);
    shown.Trim();
    SetCellText(r, 1, shown);
    SetRowHeader(r);
    ++r;
  }
  SetColumnReadOnly(0, true);
  g->UpdateErrorMark();
}

void CNexilxxStoParamGrid::Refresh() {
  FillGrid();
  CQdGridSubEditor::Refresh();
}

bool CNexilxxStoParamGrid::ValidateCellHook(int, int col, const CStr& text) {
  if (col != 1) return true;
  double factor = 0;
  const bool ok = ParseFactor(text, factor) && IsFactorInRange(factor);
  if (CQdEditorBase* parent = GetParent())
    if (plat::Window* w = parent->GetWnd())
      if (plat::Window* button = w->GetDlgItem(1)) button->EnableWindow(ok);
  return ok;
}

void CNexilxxStoParamGrid::StoreCellValue(int row, int col, const CStr& text) {
  if (col != 1) return;
  double factor = 0;
  if (!ParseFactor(text, factor)) return;
  const auto it = map_.find(GetCellText(row, 0));
  if (it == map_.end()) return;
  it->second.Item(0).factor = factor;
}

CNexilxxStoParamDlg::CNexilxxStoParamDlg(plat::Window* parent, CQdEditorBase* owner, MetalTable::StoMap& map)
    : CMessageFormDlg(parent, IDD, false, true, false), owner_(owner) {
  grid_ = new CNexilxxStoParamGrid(this, map);
  AddSubEditor(grid_);
}

bool CNexilxxStoParamDlg::CanAccept() {
  if (!CMessageFormDlg::CanAccept()) return false;
  if (owner_) owner_->SetModified(true);
  return true;
}

bool CNexilxxStoParamDlg::CanCancel() {
  // Every factor as it was when the dialog opened.
  if (grid_) grid_->RestoreSnapshot();
  return CMessageFormDlg::CanCancel();
}
