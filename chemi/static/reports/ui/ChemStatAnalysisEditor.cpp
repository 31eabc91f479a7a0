#include "chemi/static/reports/ui/ChemStatAnalysisEditor.h"

#include <algorithm>
#include <initializer_list>
#include <tuple>

#include "chemi/static/reports/ChemStatAnalysisReportType.h"
#include "chemi/static/reports/ChemiIsothermReport.h"
#include "chemi/static/reports/ChemiLangmuirReport.h"
#include "chemi/static/reports/ui/ChemStatIsothermEditor.h"
#include "chemi/static/reports/ui/ChemiFreundlichEditor.h"
#include "chemi/static/reports/ui/ChemiLangmuirEditor.h"
#include "chemi/static/reports/ui/ChemiManuIsothermEditor.h"
#include "chemi/static/reports/ui/ChemiTemkinEditor.h"
#include "chemi/static/reports/ui/ChemStatPressuresDialog.h"
#include "chemi/static/ui/ChemStatOptionPages.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/QdFormView.h"
#include "forms/QdNumericEditField.h"
#include "platform/ui/DialogTemplate.h"

using namespace NChemStatAnalysisFields;

namespace {

CQdCheckField* Check(CQdFieldContainerBase& c, uint16_t& member, int id) {
  return c.AddShortCheckField(reinterpret_cast<short&>(member), id);
}

void EnableWith(CQdCheckField* box, std::initializer_list<CQdField*> fields) {
  if (!box) return;
  for (CQdField* f : fields)
    if (f) box->EnableWhenChecked(f, false);
}

int TemplateOf(const CChemStatAnalysisReportType& report) { return static_cast<int>(report.GetOptionsTemplateId()); }

}  // namespace

void AddChemStatAnalysisFields(CQdFieldContainerBase& c, CQdEditorBase* editor, CChemStatAnalysisReportType& r,
                               int templateId, std::function<void()> onPressures) {
  CQdCheckField* difference = Check(c, r.showDifferenceResults, IDC_DIFFERENCE_RESULTS);
  CQdCheckField* repeat = Check(c, r.showRepeatResults, IDC_REPEAT_RESULTS);
  CQdCheckField* first = Check(c, r.showFirstResults, IDC_FIRST_RESULTS);
  if (templateId == IDD_INTERACTIVE) return;
  CQdCheckField* summary = Check(c, r.showSummary, IDC_SUMMARY);
  Check(c, r.showTabular, IDC_TABULAR);
  CQdCheckField* graph = Check(c, r.showGraph, IDC_GRAPH);
  CPlotOptions<DPressureAbs, DVolumeAds>& plot = r.plotOptions;
  CQdCheckField* xAuto = Check(c, plot.xAutoScale, IDC_X_AUTO);
  CQdNumericEditField<double>* xMin = c.AddNumericEditField(IDC_X_MIN, plot.xMin, 0, IDC_X_MIN_UNIT);
  CQdNumericEditField<double>* xMax = c.AddNumericEditField(IDC_X_MAX, plot.xMax, 0, IDC_X_MAX_UNIT);
  CQdCheckField* yAuto = Check(c, plot.yAutoScale, IDC_Y_AUTO);
  CQdNumericEditField<double>* yMin = c.AddNumericEditField(IDC_Y_MIN, plot.yMin, 0, IDC_Y_MIN_UNIT);
  CQdNumericEditField<double>* yMax = c.AddNumericEditField(IDC_Y_MAX, plot.yMax, 0, IDC_Y_MAX_UNIT);
  CQdCheckField* plotFirst = Check(c, r.plotFirst, IDC_PLOT_FIRST);
  CQdCheckField* plotRepeat = Check(c, r.plotRepeat, IDC_PLOT_REPEAT);
  // Only the difference method draws the difference isotherm.
  CQdCheckField* plotDifference =
      templateId == IDD_DIFFERENCE ? Check(c, r.plotDifference, IDC_PLOT_DIFFERENCE) : nullptr;
  CQdCheckField* lines = Check(c, plot.showLines, IDC_LINES);
  CQdCheckField* points = Check(c, plot.showPoints, IDC_POINTS);
  CQdCheckField* overlay = Check(c, plot.overlay, IDC_OVERLAY);
  if (CQdButtonField* b = c.AddButtonField(IDC_PRESSURES))
    b->setNotifyClicked([onPressures] {
      if (onPressures) onPressures();
    });

  // The results boxes keep their values while the summary is off.
  EnableWith(summary, {difference, repeat, first});
  // The ranges before their automatic boxes: a box enabled again greys its
  // range while it is ticked.
  EnableWith(graph, {xMin, xMax, yMin, yMax, xAuto, yAuto, plotFirst, plotRepeat, plotDifference, lines, points, overlay});
  // A manual axis range is typed only while its automatic scale is off.
  for (auto [box, lo, hi] : {std::tuple{xAuto, xMin, xMax}, std::tuple{yAuto, yMin, yMax}}) {
    if (box) {
      if (lo) box->DisableWhenChecked(lo, false);
      if (hi) box->DisableWhenChecked(hi, false);
    }
    if (lo && hi) c.AddMinMaxSubEditor(editor, lo, hi, 0);
  }
}

namespace {

std::function<void()> PressuresOf(CChemStatAnalysisReportType& report, CQdEditorBase& editor) {
  return [&report, &editor] {
    RunChemStatPressuresDialog(report, editor.GetWnd(), true, [&editor] { editor.SetModified(true); });
  };
}

}  // namespace

CChemiAnalysisDlg::CChemiAnalysisDlg(plat::Window* parent, CQdEditorBase* editor, CChemStatAnalysisReportType& report)
    : CInteractiveModalDialog(parent, editor, TemplateOf(report), &report), report_(report) {
  AddChemStatAnalysisFields(*this, this, report_, TemplateOf(report_), PressuresOf(report_, *this));
}

CChemiAnalysisEditor::CChemiAnalysisEditor(int templateId, CChemStatAnalysisReportType& report, CContainer* frame)
    : CQdEditor(templateId, frame, &report, report.GetFileSpec()), report_(report) {
  if (!Exists()) return;
  AddChemStatAnalysisFields(*this, this, report_, templateId, PressuresOf(report_, *this));
  InitFields();
}

void ShowChemStatOptionsPage(CContainer& frame, const CStr& untitled) {
  const int index = static_cast<int>(frame.GetPages().size()) - 1;
  CQdEditor* page = index >= 0 ? frame.GetPages()[static_cast<size_t>(index)] : nullptr;
  if (!page) return;
  // The page is named as its form is (the window's tab and title said nothing).
  if (page->GetStoredTitle().IsEmpty())
    if (const auto form = plat::FindDialogTemplate(static_cast<int>(page->GetTemplateId()))) {
      CStr caption(form->caption);
      caption.RemoveAll(CStr(u"&"));
      page->SetTitle(caption);
    }
  if (page->GetStoredTitle().IsEmpty()) page->SetTitle(untitled);
  frame.SetTitle(page->GetStoredTitle());
  frame.ShowPage(index, true);
  FitChemStatChildToPage(frame);
}

bool RunChemStatReportOptionsDialog(CChemStatReportType& report, plat::Window* parent, CQdEditorBase* editor) {
  if (auto* analysis = dynamic_cast<CChemStatAnalysisReportType*>(&report)) {
    CChemiAnalysisDlg dlg(parent, editor, *analysis);
    return dlg.RunModal();
  }
  if (auto* isotherm = dynamic_cast<CChemiIsothermReport*>(&report)) {
    CChemiIsothermDlg dlg(parent, editor, *isotherm);
    return dlg.RunModal();
  }
  if (auto* langmuir = dynamic_cast<CChemiLangmuirReportType*>(&report)) {
    CChemiLangmuirReportDlg dlg(parent, editor, *langmuir);
    return dlg.RunModal();
  }
  bool result = false;
  if (RunChemiFreundlichDialog(report, parent, editor, &result) || RunChemiTemkinDialog(report, parent, editor, &result))
    return result;
  return false;
}

void InstallChemStatAnalysisEditors() {
  for (uint16_t id : std::initializer_list<uint16_t>{CChemStatDifferenceReportType::kListId, CChemStatSinfeltReportType::kListId})
    CChemStatReportType::SetOptionsEditor(id, [](CChemStatReportType& report, plat::Window* parent) {
      auto* frame = dynamic_cast<CContainer*>(parent);
      auto* analysis = dynamic_cast<CChemStatAnalysisReportType*>(&report);
      if (!frame || !analysis || !GetDialogTemplateSize(TemplateOf(*analysis)).created) return false;
      new CChemiAnalysisEditor(TemplateOf(*analysis), *analysis, frame);  // the frame owns its pages
      ShowChemStatOptionsPage(*frame);
      return true;
    });
  InstallChemiIsothermEditor();
  InstallChemiLangmuirEditor();
  InstallChemiFreundlichEditor();
  InstallChemiTemkinEditor();
  InstallChemiManuIsothermEditor();
}
