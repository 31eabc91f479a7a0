#include "chemi/dynamic/ui/BaselineEditor.h"

#include "platform/ui/Application.h"

CBaselineEditor::CBaselineEditor(plat::Window* parent, CBaselineOptions& options, bool readOnly)
    : CMessageFormDlg(parent, IDD_TEMPLATE, readOnly), options_(options), working_(options) {
  // Control, its units label and the value (in stored order 0 to 5).
  const struct {
    int id, unit, value;
  } fields[] = {{IDC_ACCEL_CHANGE, IDC_ACCEL_CHANGE_UNIT, 0},       {IDC_DURATION_CHANGE, IDC_DURATION_CHANGE_UNIT, 1},
                {IDC_SLOPE, IDC_SLOPE_UNIT, 4},                     {IDC_DURATION_STABLE, IDC_DURATION_STABLE_UNIT, 5},
                {IDC_ACCEL_RETURN, IDC_ACCEL_RETURN_UNIT, 2},       {IDC_DURATION_RETURN, IDC_DURATION_RETURN_UNIT, 3}};
  for (const auto& f : fields) {
    AddNumericEditField(f.id, working_.Value(f.value), 0, f.unit);
    if (readOnly) EnableField(f.id, false);
  }
}

bool CBaselineEditor::CanAccept() {
  if (!CMessageFormDlg::CanAccept()) return false;
  options_ = working_;
  return true;
}

void InstallBaselineEditor() {
  CBaselineOptions::SetEditor([](plat::Window* parent, CBaselineOptions& options, bool readOnly) {
    CBaselineEditor dlg(parent ? parent : plat::GetMainWindow(), options, readOnly);
    return dlg.RunModal();
  });
}
