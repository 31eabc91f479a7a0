#include "chemi/static/reports/ui/ChemiFreundlichEditor.h"

#include "core/UnitTypes.h"
#include "forms/UnitText.h"
#include "chemi/static/reports/ui/ChemStatAnalysisEditor.h"

#include <initializer_list>
#include <tuple>
#include <utility>
#include <vector>

#include "chemi/static/reports/ChemiFreundlichReport.h"
#include "chemi/static/reports/ui/ChemStatPressuresDialog.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/QdFormView.h"
#include "forms/QdNumericEditField.h"

using namespace NChemiFreundlichFields;

namespace {

using FreundlichNum = CQdNumericEditField<double>*;

CQdCheckField* FreundlichCheck(CQdFieldContainerBase& c, uint16_t& member, int id) {
  return c.AddShortCheckField(reinterpret_cast<short&>(member), id);
}

void FreundlichTie(CQdCheckField* box, bool enable, std::initializer_list<CQdField*> fields) {
  if (!box) return;
  for (CQdField* f : fields)
    if (f) enable ? box->EnableWhenChecked(f, false) : box->DisableWhenChecked(f, false);
}

template <class F>
void FreundlichNotify(F* field, const std::function<void()>& recalculate) {
  if (field && recalculate) field->setNotifyChanged(recalculate);
}

}  // namespace

void AddChemiFreundlichFields(CQdFieldContainerBase& c, CQdEditorBase& editor, CChemiFreundlichReportType& r,
                              bool interactiveOnly, const std::function<void()>& recalculate) {
  CQdCheckField* use = FreundlichCheck(c, r.useCapacity, IDC_USE_CAPACITY);
  FreundlichNum capacity = c.AddNumericEditField(IDC_CAPACITY, r.capacity, 0, IDC_CAPACITY_UNIT);
  if (capacity) capacity->updateImmediately = true;
  FreundlichTie(use, true, {capacity});
  FreundlichNotify(use, recalculate);
  FreundlichNotify(capacity, recalculate);
  for (auto [member, id] : {std::pair{&r.useFirst, int(IDC_FIRST)}, std::pair{&r.useRepeat, int(IDC_REPEAT)},
                            std::pair{&r.useDifference, int(IDC_DIFFERENCE)}})
    FreundlichNotify(FreundlichCheck(c, *member, id), recalculate);
  if (interactiveOnly) return;

  FreundlichCheck(c, r.showTabular, IDC_TABULAR);
  CQdCheckField* plot = FreundlichCheck(c, r.showModelPlot, IDC_PLOT);
  auto& lp = r.logOptions;
  auto& ip = r.isothermOptions;
  CQdCheckField* lpOverlay = FreundlichCheck(c, lp.overlay, IDC_LP_OVERLAY);
  CQdCheckField* lpX = FreundlichCheck(c, lp.xAutoScale, IDC_LP_X_AUTO);
  FreundlichNum lpX0 = c.AddNumericEditField(IDC_LP_X_MIN, lp.xMin, IDC_LP_X_MIN_UNIT, 0);
  FreundlichNum lpX1 = c.AddNumericEditField(IDC_LP_X_MAX, lp.xMax, 0, 0);
  // The logarithm has no unit of its own: the text names the pressure's
  // symbol as the user's unit choice writes it.
  CQdField* lpXUnit = c.AddField(new CUnitText(
      IDC_LP_X_UNIT, UnitSelection_GasPressureSym(),
      {CUnitText::SChoiceText{38, 7234}, CUnitText::SChoiceText{39, 7235}, CUnitText::SChoiceText{}}));
  CQdCheckField* lpY = FreundlichCheck(c, lp.yAutoScale, IDC_LP_Y_AUTO);
  FreundlichNum lpY0 = c.AddNumericEditField(IDC_LP_Y_MIN, lp.yMin, IDC_LP_Y_MIN_UNIT, 0);
  FreundlichNum lpY1 = c.AddNumericEditField(IDC_LP_Y_MAX, lp.yMax, 0, IDC_LP_Y_UNIT);
  CQdCheckField* iso = FreundlichCheck(c, r.showIsothermPlot, IDC_ISOTHERM_PLOT);
  CQdCheckField* ipOverlay = FreundlichCheck(c, ip.overlay, IDC_IP_OVERLAY);
  CQdCheckField* ipX = FreundlichCheck(c, ip.xAutoScale, IDC_IP_X_AUTO);
  FreundlichNum ipX0 = c.AddNumericEditField(IDC_IP_X_MIN, ip.xMin, IDC_IP_X_MIN_UNIT, 0);
  FreundlichNum ipX1 = c.AddNumericEditField(IDC_IP_X_MAX, ip.xMax, 0, IDC_IP_X_MAX_UNIT);
  CQdCheckField* ipY = FreundlichCheck(c, ip.yAutoScale, IDC_IP_Y_AUTO);
  FreundlichNum ipY0 = c.AddNumericEditField(IDC_IP_Y_MIN, ip.yMin, IDC_IP_Y_MIN_UNIT, 0);
  FreundlichNum ipY1 = c.AddNumericEditField(IDC_IP_Y_MAX, ip.yMax, 0, IDC_IP_Y_MAX_UNIT);
  if (CQdButtonField* b = c.AddButtonField(IDC_PRESSURES))
    b->setNotifyClicked([&r, &editor] {
      RunChemStatPressuresDialog(r, editor.GetWnd(), true, [&editor] { editor.SetModified(true); });
    });
  // The ranges before their automatic boxes: a box enabled again greys its
  // range while it is ticked.
  FreundlichTie(plot, true, {lpX0, lpX1, lpY0, lpY1, lpOverlay, lpX, lpY});
  FreundlichTie(iso, true, {ipOverlay, ipX, ipY});
  FreundlichTie(lpX, false, {lpX0, lpX1, lpXUnit});
  FreundlichTie(lpY, false, {lpY0, lpY1});
  // The isotherm plot's ranges follow their automatic boxes' state also
  // while the plot's box greys those boxes.
  for (auto [box, lo, hi] : {std::tuple{ipX, ipX0, ipX1}, std::tuple{ipY, ipY0, ipY1}})
    if (box)
      for (CQdField* f : {static_cast<CQdField*>(lo), static_cast<CQdField*>(hi)})
        if (f) box->DisableWhenCheckedAlone(f);
  for (auto [lo, hi] : {std::pair{lpX0, lpX1}, std::pair{lpY0, lpY1}, std::pair{ipX0, ipX1}, std::pair{ipY0, ipY1}})
    if (lo && hi) c.AddMinMaxSubEditor(&editor, lo, hi, 0);
}

CChemiFreundlichDlg::CChemiFreundlichDlg(plat::Window* parent, CQdEditorBase* editor,
                                         CChemiFreundlichReportType& report)
    : CInteractiveModalDialog(parent, editor, IDD_OPTIONS, &report) {
  AddChemiFreundlichFields(*this, *this, report, false, {});
}

CChemiFreundlichEditor::CChemiFreundlichEditor(CChemiFreundlichReportType& report, CContainer* frame)
    : CQdEditor(IDD_OPTIONS, frame, &report, report.GetFileSpec()), report_(report) {
  if (!Exists()) return;
  AddChemiFreundlichFields(*this, *this, report_, false, {});
  InitFields();
}

bool RunChemiFreundlichDialog(CChemStatReportType& report, plat::Window* parent, CQdEditorBase* editor, bool* result) {
  auto* freundlich = dynamic_cast<CChemiFreundlichReportType*>(&report);
  if (!freundlich) return false;
  CChemiFreundlichDlg dlg(parent, editor, *freundlich);
  *result = dlg.RunModal();
  return true;
}

void InstallChemiFreundlichEditor() {
  CChemStatReportType::SetOptionsEditor(CChemiFreundlichReportType::kListId,
                                        [](CChemStatReportType& report, plat::Window* parent) {
                                          auto* frame = dynamic_cast<CContainer*>(parent);
                                          auto* freundlich = dynamic_cast<CChemiFreundlichReportType*>(&report);
                                          if (!frame || !freundlich || !GetDialogTemplateSize(IDD_OPTIONS).created)
                                            return false;
                                          new CChemiFreundlichEditor(*freundlich, frame);  // the frame owns its pages
                                          ShowChemStatOptionsPage(*frame);
                                          return true;
                                        });
}
