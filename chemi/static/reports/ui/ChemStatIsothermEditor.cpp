#include "chemi/static/reports/ui/ChemStatIsothermEditor.h"
#include "chemi/static/reports/ui/ChemStatAnalysisEditor.h"

#include <initializer_list>
#include <tuple>

#include "chemi/static/reports/ChemiIsothermReport.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/QdFormView.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"

using namespace NChemiIsothermFields;

namespace {

CQdCheckField* Check(CQdFieldContainerBase& c, uint16_t& member, int id) {
  return c.AddShortCheckField(reinterpret_cast<short&>(member), id);
}

}  // namespace

CQdNumericEditField<double>* AddChemiIsothermFields(CQdFieldContainerBase& c, CQdEditorBase& editor,
                                                    CChemiIsothermReport& r) {
  Check(c, r.showTable, IDC_TABLE);
  CQdCheckField* graph = Check(c, r.showGraph, IDC_GRAPH);
  CPlotOptions<DPressureAbs, DVolumeAds>& plot = r.plotOptions;
  CQdCheckField* xAuto = Check(c, plot.xAutoScale, IDC_X_AUTO);
  CQdNumericEditField<double>* xMin = c.AddNumericEditField(IDC_X_MIN, plot.xMin, 0, IDC_X_MIN_UNIT);
  CQdNumericEditField<double>* xMax = c.AddNumericEditField(IDC_X_MAX, plot.xMax, 0, IDC_X_MAX_UNIT);
  CQdCheckField* yAuto = Check(c, plot.yAutoScale, IDC_Y_AUTO);
  CQdNumericEditField<double>* yMin = c.AddNumericEditField(IDC_Y_MIN, plot.yMin, 0, IDC_Y_MIN_UNIT);
  CQdNumericEditField<double>* yMax = c.AddNumericEditField(IDC_Y_MAX, plot.yMax, 0, IDC_Y_MAX_UNIT);
  CQdRadioField* axis = c.AddRadioField(reinterpret_cast<short&>(r.pressureAxisLinear), IDC_AXIS_LOG, IDC_AXIS_LINEAR);
  CQdCheckField* first = Check(c, r.showFirst, IDC_SHOW_FIRST);
  CQdCheckField* repeat = Check(c, r.showRepeat, IDC_SHOW_REPEAT);
  CQdCheckField* lines = Check(c, plot.showLines, IDC_LINES);
  CQdCheckField* points = Check(c, plot.showPoints, IDC_POINTS);
  CQdCheckField* overlay = Check(c, plot.overlay, IDC_OVERLAY);
  // The ranges before their automatic boxes: a box enabled again greys its
  // range while it is ticked.
  if (graph)
    for (CQdField* f :
         std::initializer_list<CQdField*>{xMin, xMax, yMin, yMax, xAuto, yAuto, axis, first, repeat, lines, points, overlay})
      if (f) graph->EnableWhenChecked(f, false);
  for (auto [box, lo, hi] : {std::tuple{xAuto, xMin, xMax}, std::tuple{yAuto, yMin, yMax}}) {
    if (box) {
      if (lo) box->DisableWhenChecked(lo, false);
      if (hi) box->DisableWhenChecked(hi, false);
    }
    if (lo && hi) c.AddMinMaxSubEditor(&editor, lo, hi, 0);
  }
  if (axis) axis->setNotifyChanged([&editor, xMin, &r] { OnChemiPressureAxisChanged(editor, xMin, r); });
  return xMin;
}

void OnChemiPressureAxisChanged(CQdEditorBase& editor, CQdNumericEditField<double>* xMin, CChemiIsothermReport& r) {
  TFormattedNumeric<double>& minimum = r.plotOptions.xMin;
  // Stored as given: the format would snap 1e-4 onto its zero bound.
  auto store = [&minimum](double v) { minimum = TFormattedNumeric<double>(&minimum.GetFmt(), v); };
  if (r.pressureAxisLinear == 1) {
    if (xMin) xMin->SetRange(0, kAxisMaximum);
    if (minimum.GetValue() != kLogAxisMinimum) return;
    store(0);
  } else {
    if (xMin) xMin->SetRange(kLogAxisMinimum, kAxisMaximum);
    if (minimum.GetValue() != 0) return;
    store(kLogAxisMinimum);
  }
  editor.UpdateFields();
}

CChemiIsothermDlg::CChemiIsothermDlg(plat::Window* parent, CQdEditorBase* editor, CChemiIsothermReport& report)
    : CInteractiveModalDialog(parent, editor, IDD_OPTIONS, &report), report_(report) {
  xMin_ = AddChemiIsothermFields(*this, *this, report_);
}

bool CChemiIsothermDlg::InitFields() {
  const bool ok = CInteractiveModalDialog::InitFields();
  OnChemiPressureAxisChanged(*this, xMin_, report_);
  return ok;
}

void CChemiIsothermDlg::UpdateFields() {
  CInteractiveModalDialog::UpdateFields();
  // The axis rule reloads the fields itself when it moves the minimum.
  if (adjusting_) return;
  adjusting_ = true;
  OnChemiPressureAxisChanged(*this, xMin_, report_);
  adjusting_ = false;
}

CChemiIsothermEditor::CChemiIsothermEditor(CChemiIsothermReport& report, CContainer* frame)
    : CQdEditor(IDD_OPTIONS, frame, &report, report.GetFileSpec()), report_(report) {
  if (!Exists()) return;
  xMin_ = AddChemiIsothermFields(*this, *this, report_);
  InitFields();
  OnChemiPressureAxisChanged(*this, xMin_, report_);
}

void InstallChemiIsothermEditor() {
  CChemStatReportType::SetOptionsEditor(CChemiIsothermReport::kListId, [](CChemStatReportType& report, plat::Window* parent) {
    auto* frame = dynamic_cast<CContainer*>(parent);
    auto* isotherm = dynamic_cast<CChemiIsothermReport*>(&report);
    if (!frame || !isotherm || !GetDialogTemplateSize(IDD_OPTIONS).created) return false;
    new CChemiIsothermEditor(*isotherm, frame);  // the frame owns its pages
    ShowChemStatOptionsPage(*frame);
    return true;
  });
}
