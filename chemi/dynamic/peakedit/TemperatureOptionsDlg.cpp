#include "chemi/dynamic/peakedit/TemperatureOptionsDlg.h"

#include "chemi/dynamic/peakedit/InterpTempDlg.h"
#include "core/Units.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/EventServer.h"
#include "forms/QdNumericEditField.h"

CInterpOptsDlg::CInterpOptsDlg(plat::Window* parent, CPeakEditor* editor, bool interpolate, double start, double end,
                               bool signalCorrection, bool showCorrection)
    : CMessageFormDlg(parent, IDD_TEMPERATURE_OPTIONS),
      editor_(editor),
      interpolate_(interpolate),
      start_(start),
      end_(end),
      correction_(signalCorrection),
      showCorrection_(showCorrection) {
  CQdCheckField* on = AddBoolCheckField(interpolate_, IDC_INTERPOLATE);
  for (auto [id, member] : {std::pair{IDC_RANGE_START, &start_}, std::pair{IDC_RANGE_END, &end_}}) {
    auto* f = new CQdNumericEditField<double>(id, *member, 8, 2, 0, 0, NoUnits());
    f->SetRange(0.0, 1.0e6);
    AddField(f);
    // The range matters only while the temperature is interpolated.
    if (on) on->EnableWhenChecked(f, false);
  }
  if (CQdButtonField* b = AddButtonField(IDC_RANGE_BUTTON)) {
    b->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CInterpOptsDlg::OnRange);
    if (on && editor_) on->EnableWhenChecked(b, false);
  }
  AddBoolCheckField(correction_, IDC_SIGNAL_CORRECTION);
}

bool CInterpOptsDlg::InitFields() {
  const bool ok = CMessageFormDlg::InitFields();
  ShowField(IDC_SIGNAL_CORRECTION, showCorrection_);
  if (!editor_) EnableField(IDC_RANGE_BUTTON, false);
  return ok;
}

int CInterpOptsDlg::OnRange(zEvent*) {
  if (!editor_) return 1;
  // The typed range is what the graph starts from.
  for (int id : {static_cast<int>(IDC_RANGE_START), static_cast<int>(IDC_RANGE_END)})
    if (CQdField* f = FindField(id)) f->Save();
  CInterpTempDlg dlg(this, *editor_, start_, end_);
  if (!dlg.RunModal()) return 1;
  start_ = dlg.GetStart();
  end_ = dlg.GetEnd();
  for (int id : {static_cast<int>(IDC_RANGE_START), static_cast<int>(IDC_RANGE_END)})
    if (CQdField* f = FindField(id)) f->Load();
  return 1;
}

bool CInterpOptsDlg::CanAccept() {
  if (!CMessageFormDlg::CanAccept()) return false;
  if (interpolate_ && !(end_ > start_)) {
    // An empty range would interpolate nothing: the user is told so.
    ShowStatusText(CStr(static_cast<unsigned>(IDS_EMPTY_RANGE)));
    return false;
  }
  return true;
}
