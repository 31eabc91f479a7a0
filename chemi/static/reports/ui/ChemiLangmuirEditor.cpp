#include "chemi/static/reports/ui/ChemiLangmuirEditor.h"
#include "chemi/static/reports/ui/ChemStatAnalysisEditor.h"

#include <initializer_list>

#include "chemi/static/reports/ChemiLangmuirReport.h"
#include "chemi/static/reports/ui/ChemStatPressuresDialog.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/QdFormView.h"
#include "forms/QdNumericEditField.h"

using namespace NChemiLangmuirFields;

namespace {

CQdCheckField* Check(CQdFieldContainerBase& c, uint16_t& member, int id) {
  return c.AddShortCheckField(reinterpret_cast<short&>(member), id);
}

using Num = CQdNumericEditField<double>*;

void EnableWith(CQdCheckField* box, std::initializer_list<CQdField*> fields) {
  if (!box) return;
  for (CQdField* f : fields)
    if (f) box->EnableWhenChecked(f, false);
}

void DisableWith(CQdCheckField* box, std::initializer_list<CQdField*> fields) {
  if (!box) return;
  for (CQdField* f : fields)
    if (f) box->DisableWhenChecked(f, false);
}

void Pair(CQdFieldContainerBase& c, CQdEditorBase& editor, Num lo, Num hi) {
  if (lo && hi) c.AddMinMaxSubEditor(&editor, lo, hi, 0);
}

// The dissociative plot's flags follow the Langmuir plot's.
void CopyPlotFlags(CChemiLangmuirReportType& r) {
  r.dissociativeOptions.overlay = r.langmuirOptions.overlay ? 1 : 0;
  r.dissociativeOptions.xAutoScale = r.langmuirOptions.xAutoScale ? 1 : 0;
  r.dissociativeOptions.yAutoScale = r.langmuirOptions.yAutoScale ? 1 : 0;
}

}  // namespace

void AddChemiLangmuirFields(CQdFieldContainerBase& c, CQdEditorBase& editor, CChemiLangmuirReportType& r) {
  CQdCheckField* dissociative = Check(c, r.dissociative, IDC_DISSOCIATIVE);
  Check(c, r.useFirst, IDC_FIRST);
  Check(c, r.useRepeat, IDC_REPEAT);
  Check(c, r.useDifference, IDC_DIFFERENCE);
  Check(c, r.showTabular, IDC_TABULAR);
  CQdCheckField* langmuir = Check(c, r.showLangmuirPlot, IDC_LANGMUIR_PLOT);
  auto& lp = r.langmuirOptions;
  auto& dp = r.dissociativeOptions;
  auto& ip = r.isothermOptions;
  CQdCheckField* lpOverlay = Check(c, lp.overlay, IDC_LP_OVERLAY);
  CQdCheckField* lpX = Check(c, lp.xAutoScale, IDC_LP_X_AUTO);
  Num lpX0 = c.AddNumericEditField(IDC_LP_X_MIN, lp.xMin, IDC_LP_X_MIN_UNIT, 0);
  Num lpX1 = c.AddNumericEditField(IDC_LP_X_MAX, lp.xMax, 0, IDC_LP_X_MAX_UNIT);
  Num dpX0 = c.AddNumericEditField(IDC_DP_X_MIN, dp.xMin, 0, 0);
  Num dpX1 = c.AddNumericEditField(IDC_DP_X_MAX, dp.xMax, 0, IDC_DP_X_MAX_UNIT);
  CQdCheckField* lpY = Check(c, lp.yAutoScale, IDC_LP_Y_AUTO);
  Num lpY0 = c.AddNumericEditField(IDC_LP_Y_MIN, lp.yMin, IDC_LP_Y_MIN_UNIT, 0);
  Num lpY1 = c.AddNumericEditField(IDC_LP_Y_MAX, lp.yMax, 0, IDC_LP_Y_MAX_UNIT);
  Num dpY0 = c.AddNumericEditField(IDC_DP_Y_MIN, dp.yMin, 0, 0);
  Num dpY1 = c.AddNumericEditField(IDC_DP_Y_MAX, dp.yMax, 0, IDC_DP_Y_MAX_UNIT);
  CQdCheckField* isotherm = Check(c, r.showIsothermPlot, IDC_ISOTHERM_PLOT);
  CQdCheckField* ipOverlay = Check(c, ip.overlay, IDC_IP_OVERLAY);
  CQdCheckField* ipX = Check(c, ip.xAutoScale, IDC_IP_X_AUTO);
  Num ipX0 = c.AddNumericEditField(IDC_IP_X_MIN, ip.xMin, IDC_IP_X_MIN_UNIT, 0);
  Num ipX1 = c.AddNumericEditField(IDC_IP_X_MAX, ip.xMax, 0, IDC_IP_X_MAX_UNIT);
  CQdCheckField* ipY = Check(c, ip.yAutoScale, IDC_IP_Y_AUTO);
  Num ipY0 = c.AddNumericEditField(IDC_IP_Y_MIN, ip.yMin, IDC_IP_Y_MIN_UNIT, 0);
  Num ipY1 = c.AddNumericEditField(IDC_IP_Y_MAX, ip.yMax, 0, IDC_IP_Y_MAX_UNIT);
  if (CQdButtonField* b = c.AddButtonField(IDC_PRESSURES))
    b->setNotifyClicked([&r, &editor] {
      RunChemStatPressuresDialog(r, editor.GetWnd(), true, [&editor] { editor.SetModified(true); });
    });

  // The ranges before their automatic boxes: a box enabled again greys its
  // range while it is ticked.
  EnableWith(langmuir, {lpX0, lpX1, lpY0, lpY1, dpX0, dpX1, dpY0, dpY1, lpOverlay, lpX, lpY});
  EnableWith(isotherm, {ipX0, ipX1, ipY0, ipY1, ipOverlay, ipX, ipY});
  DisableWith(lpX, {lpX0, lpX1, dpX0, dpX1});
  DisableWith(lpY, {lpY0, lpY1, dpY0, dpY1});
  DisableWith(ipX, {ipX0, ipX1});
  DisableWith(ipY, {ipY0, ipY1});
  Pair(c, editor, lpX0, lpX1);
  Pair(c, editor, dpX0, dpX1);
  Pair(c, editor, lpY0, lpY1);
  Pair(c, editor, dpY0, dpY1);
  Pair(c, editor, ipX0, ipX1);
  Pair(c, editor, ipY0, ipY1);
  for (CQdCheckField* box : {lpOverlay, lpX, lpY})
    if (box) box->setNotifyChanged([&r] { CopyPlotFlags(r); });
  if (dissociative) dissociative->setNotifyChanged([&c, &r] { OnChemiLangmuirDissociativeChanged(c, r); });
}

void OnChemiLangmuirDissociativeChanged(CQdFieldContainerBase& c, const CChemiLangmuirReportType& r) {
  const bool plain = r.dissociative == 0;
  for (int id : {IDC_LP_X_MIN, IDC_LP_X_MAX, IDC_LP_X_MAX_UNIT, IDC_LP_Y_MIN, IDC_LP_Y_MAX, IDC_LP_Y_MAX_UNIT})
    c.ShowField(id, plain);
  for (int id : {IDC_DP_X_MIN, IDC_DP_X_MAX, IDC_DP_X_MAX_UNIT, IDC_DP_Y_MIN, IDC_DP_Y_MAX, IDC_DP_Y_MAX_UNIT})
    c.ShowField(id, !plain);
}

CChemiLangmuirReportDlg::CChemiLangmuirReportDlg(plat::Window* parent, CQdEditorBase* editor,
                                                 CChemiLangmuirReportType& report)
    : CInteractiveModalDialog(parent, editor, IDD_OPTIONS, &report), report_(report) {
  AddChemiLangmuirFields(*this, *this, report_);
}

bool CChemiLangmuirReportDlg::InitFields() {
  const bool ok = CInteractiveModalDialog::InitFields();
  OnChemiLangmuirDissociativeChanged(*this, report_);
  return ok;
}

CChemiLangmuirEditor::CChemiLangmuirEditor(CChemiLangmuirReportType& report, CContainer* frame)
    : CQdEditor(IDD_OPTIONS, frame, &report, report.GetFileSpec()), report_(report) {
  if (!Exists()) return;
  AddChemiLangmuirFields(*this, *this, report_);
  InitFields();
  OnChemiLangmuirDissociativeChanged(*this, report_);
  CopyPlotFlags(report_);
}

void InstallChemiLangmuirEditor() {
  CChemStatReportType::SetOptionsEditor(CChemiLangmuirReportType::kListId,
                                        [](CChemStatReportType& report, plat::Window* parent) {
                                          auto* frame = dynamic_cast<CContainer*>(parent);
                                          auto* langmuir = dynamic_cast<CChemiLangmuirReportType*>(&report);
                                          if (!frame || !langmuir || !GetDialogTemplateSize(IDD_OPTIONS).created)
                                            return false;
                                          new CChemiLangmuirEditor(*langmuir, frame);  // the frame owns its pages
                                          ShowChemStatOptionsPage(*frame);
                                          return true;
                                        });
}
