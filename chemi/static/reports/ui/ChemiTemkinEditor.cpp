#include "chemi/static/reports/ui/ChemiTemkinEditor.h"

#include "core/UnitTypes.h"
#include "forms/UnitText.h"
#include "chemi/static/reports/ui/ChemStatAnalysisEditor.h"

#include <initializer_list>
#include <tuple>
#include <utility>
#include <vector>

#include "chemi/static/reports/ChemiTemkinReport.h"
#include "chemi/static/reports/ui/ChemStatPressuresDialog.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/QdFormView.h"
#include "forms/QdNumericEditField.h"

using namespace NChemiTemkinFields;

namespace {

using TemkinNum = CQdNumericEditField<double>*;

CQdCheckField* TemkinCheck(CQdFieldContainerBase& c, uint16_t& member, int id) {
  return c.AddShortCheckField(reinterpret_cast<short&>(member), id);
}

void TemkinTie(CQdCheckField* box, bool enable, std::initializer_list<CQdField*> fields) {
  if (!box) return;
  for (CQdField* f : fields)
    if (f) enable ? box->EnableWhenChecked(f, false) : box->DisableWhenChecked(f, false);
}

template <class F>
void TemkinNotify(F* field, const std::function<void()>& recalculate) {
  if (field && recalculate) field->setNotifyChanged(recalculate);
}

}  // namespace

void AddChemiTemkinFields(CQdFieldContainerBase& c, CQdEditorBase& editor, CChemiTemkinReportType& r,
                          bool interactiveOnly, const std::function<void()>& recalculate) {
  if (r.heat.GetValue() < r.heat.GetFmt().minimum) r.heat.SetValue(r.heat.GetFmt().minimum);
  CQdCheckField* useUptake = TemkinCheck(c, r.useUptake, IDC_USE_UPTAKE);
  TemkinNum uptake = c.AddNumericEditField(IDC_UPTAKE, r.uptake, 0, IDC_UPTAKE_UNIT);
  CQdCheckField* useHeat = TemkinCheck(c, r.useHeat, IDC_USE_HEAT);
  TemkinNum heat = c.AddNumericEditField(IDC_HEAT, r.heat, 0, IDC_HEAT_UNIT);
  for (TemkinNum f : {uptake, heat})
    if (f) f->updateImmediately = true;
  TemkinTie(useUptake, true, {uptake});
  TemkinTie(useHeat, true, {heat});
  TemkinNotify(useUptake, recalculate);
  TemkinNotify(uptake, recalculate);
  TemkinNotify(useHeat, recalculate);
  TemkinNotify(heat, recalculate);
  for (auto [member, id] : {std::pair{&r.useFirst, int(IDC_FIRST)}, std::pair{&r.useRepeat, int(IDC_REPEAT)},
                            std::pair{&r.useDifference, int(IDC_DIFFERENCE)}})
    TemkinNotify(TemkinCheck(c, *member, id), recalculate);
  if (interactiveOnly) return;

  TemkinCheck(c, r.showTabular, IDC_TABULAR);
  CQdCheckField* plot = TemkinCheck(c, r.showModelPlot, IDC_PLOT);
  auto& tp = r.temkinOptions;
  auto& ip = r.isothermOptions;
  CQdCheckField* tpOverlay = TemkinCheck(c, tp.overlay, IDC_TP_OVERLAY);
  CQdCheckField* tpX = TemkinCheck(c, tp.xAutoScale, IDC_TP_X_AUTO);
  TemkinNum tpX0 = c.AddNumericEditField(IDC_TP_X_MIN, tp.xMin, IDC_TP_X_MIN_UNIT, 0);
  TemkinNum tpX1 = c.AddNumericEditField(IDC_TP_X_MAX, tp.xMax, 0, 0);
  // The logarithm has no unit of its own: the text names the pressure's
  // symbol as the user's unit choice writes it.
  CQdField* tpXUnit = c.AddField(new CUnitText(
      IDC_TP_X_UNIT, UnitSelection_GasPressureSym(),
      {CUnitText::SChoiceText{38, 7281}, CUnitText::SChoiceText{39, 7282}, CUnitText::SChoiceText{}}));
  CQdCheckField* tpY = TemkinCheck(c, tp.yAutoScale, IDC_TP_Y_AUTO);
  TemkinNum tpY0 = c.AddNumericEditField(IDC_TP_Y_MIN, tp.yMin, IDC_TP_Y_MIN_UNIT, 0);
  TemkinNum tpY1 = c.AddNumericEditField(IDC_TP_Y_MAX, tp.yMax, 0, IDC_TP_Y_UNIT);
  CQdCheckField* iso = TemkinCheck(c, r.showIsothermPlot, IDC_ISOTHERM_PLOT);
  CQdCheckField* ipOverlay = TemkinCheck(c, ip.overlay, IDC_IP_OVERLAY);
  CQdCheckField* ipX = TemkinCheck(c, ip.xAutoScale, IDC_IP_X_AUTO);
  TemkinNum ipX0 = c.AddNumericEditField(IDC_IP_X_MIN, ip.xMin, IDC_IP_X_MIN_UNIT, 0);
  TemkinNum ipX1 = c.AddNumericEditField(IDC_IP_X_MAX, ip.xMax, 0, IDC_IP_X_MAX_UNIT);
  CQdCheckField* ipY = TemkinCheck(c, ip.yAutoScale, IDC_IP_Y_AUTO);
  TemkinNum ipY0 = c.AddNumericEditField(IDC_IP_Y_MIN, ip.yMin, IDC_IP_Y_MIN_UNIT, 0);
  TemkinNum ipY1 = c.AddNumericEditField(IDC_IP_Y_MAX, ip.yMax, 0, IDC_IP_Y_MAX_UNIT);
  if (CQdButtonField* b = c.AddButtonField(IDC_PRESSURES))
    b->setNotifyClicked([&r, &editor] {
      RunChemStatPressuresDialog(r, editor.GetWnd(), true, [&editor] { editor.SetModified(true); });
    });
  // The ranges before their automatic boxes: a box enabled again greys its
  // range while it is ticked.
  TemkinTie(plot, true, {tpX0, tpX1, tpY0, tpY1, tpOverlay, tpX, tpY});
  TemkinTie(iso, true, {ipOverlay, ipX, ipY});
  TemkinTie(tpX, false, {tpX0, tpX1, tpXUnit});
  TemkinTie(tpY, false, {tpY0, tpY1});
  // The isotherm plot's ranges follow their automatic boxes' state also
  // while the plot's box greys those boxes.
  for (auto [box, lo, hi] : {std::tuple{ipX, ipX0, ipX1}, std::tuple{ipY, ipY0, ipY1}})
    if (box)
      for (CQdField* f : {static_cast<CQdField*>(lo), static_cast<CQdField*>(hi)})
        if (f) box->DisableWhenCheckedAlone(f);
  for (auto [lo, hi] : {std::pair{tpX0, tpX1}, std::pair{tpY0, tpY1}, std::pair{ipX0, ipX1}, std::pair{ipY0, ipY1}})
    if (lo && hi) c.AddMinMaxSubEditor(&editor, lo, hi, 0);
}

CChemiTemkinDlg::CChemiTemkinDlg(plat::Window* parent, CQdEditorBase* editor, CChemiTemkinReportType& report)
    : CInteractiveModalDialog(parent, editor, IDD_OPTIONS, &report) {
  AddChemiTemkinFields(*this, *this, report, false, {});
}

CChemiTemkinEditor::CChemiTemkinEditor(CChemiTemkinReportType& report, CContainer* frame)
    : CQdEditor(IDD_OPTIONS, frame, &report, report.GetFileSpec()), report_(report) {
  if (!Exists()) return;
  AddChemiTemkinFields(*this, *this, report_, false, {});
  InitFields();
}

bool RunChemiTemkinDialog(CChemStatReportType& report, plat::Window* parent, CQdEditorBase* editor, bool* result) {
  auto* temkin = dynamic_cast<CChemiTemkinReportType*>(&report);
  if (!temkin) return false;
  CChemiTemkinDlg dlg(parent, editor, *temkin);
  *result = dlg.RunModal();
  return true;
}

void InstallChemiTemkinEditor() {
  CChemStatReportType::SetOptionsEditor(CChemiTemkinReportType::kListId,
                                        [](CChemStatReportType& report, plat::Window* parent) {
                                          auto* frame = dynamic_cast<CContainer*>(parent);
                                          auto* temkin = dynamic_cast<CChemiTemkinReportType*>(&report);
                                          if (!frame || !temkin || !GetDialogTemplateSize(IDD_OPTIONS).created)
                                            return false;
                                          new CChemiTemkinEditor(*temkin, frame);  // the frame owns its pages
                                          ShowChemStatOptionsPage(*frame);
                                          return true;
                                        });
}
