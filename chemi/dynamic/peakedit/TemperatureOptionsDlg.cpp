#include "chemi/dynamic/peakedit/TemperatureOptionsDlg.h"

#include "core/Units.h"
#include "forms/CheckField.h"
#include "forms/QdNumericEditField.h"

CTemperatureOptionsDlg::CTemperatureOptionsDlg(plat::Window* parent, bool interpolate, double start, double end)
    : CMessageFormDlg(parent, IDD_TEMPERATURE_OPTIONS), interpolate_(interpolate), start_(start), end_(end) {
  CQdCheckField* on = AddBoolCheckField(interpolate_, IDC_INTERPOLATE);
  for (auto [id, member] : {std::pair{IDC_RANGE_START, &start_}, std::pair{IDC_RANGE_END, &end_}}) {
    auto* f = new CQdNumericEditField<double>(id, *member, 8, 2, 0, 0, NoUnits());
    f->SetRange(0.0, 1.0e6);
    AddField(f);
    // The range matters only while the temperature is interpolated.
    if (on) on->EnableWhenChecked(f, false);
  }
}

bool CTemperatureOptionsDlg::CanAccept() {
  if (!CMessageFormDlg::CanAccept()) return false;
  if (interpolate_ && !(end_ > start_)) {
    // An empty range would interpolate nothing: the user is told so.
    ShowStatusText(CStr(static_cast<unsigned>(IDS_EMPTY_RANGE)));
    return false;
  }
  return true;
}
