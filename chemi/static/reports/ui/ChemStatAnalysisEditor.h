// The options of the metal-dispersion reports (difference and Sinfelt
// methods), edited in two places over one field list: the modal dialog a
// report opens over its interactive editor, and the options page of the
// report options of a sample or method. The graph's axis ranges are shown
// and typed in the user's units; the pressures button opens the report
// pressures dialog of the report.
#pragma once
#include <functional>

#include "forms/QdEditor.h"
#include "reports/output/InteractiveModalDialog.h"

class CChemStatAnalysisReportType;
class CChemStatReportType;
class CQdEditorBase;
class CQdFieldContainerBase;

namespace NChemStatAnalysisFields {
enum : int {
  IDC_DIFFERENCE_RESULTS = 101, IDC_FIRST_RESULTS = 102, IDC_PLOT_FIRST = 103, IDC_PLOT_REPEAT = 104,
  IDC_PLOT_DIFFERENCE = 105, IDC_REPEAT_RESULTS = 106, IDC_SUMMARY = 153, IDC_TABULAR = 11016, IDC_GRAPH = 11014,
  IDC_X_AUTO = 11032, IDC_Y_AUTO = 11033, IDC_X_MIN = 11034, IDC_X_MAX = 11035, IDC_Y_MIN = 11036, IDC_Y_MAX = 11037,
  IDC_X_MIN_UNIT = 11057, IDC_X_MAX_UNIT = 11051, IDC_Y_MIN_UNIT = 11060, IDC_Y_MAX_UNIT = 11052,
  IDC_LINES = 11030, IDC_POINTS = 11031, IDC_OVERLAY = 11046, IDC_PRESSURES = 14068,
};
enum : int { IDD_DIFFERENCE = 13032, IDD_SINFELT = 13070, IDD_INTERACTIVE = 13079 };
}  // namespace NChemStatAnalysisFields

// The fields of the options on a container of the given template: the
// interactive editor's (13079) gets only the three results boxes; the
// difference-plot box exists only on the difference method's template.
// onPressures runs when the pressures button is pressed.
void AddChemStatAnalysisFields(CQdFieldContainerBase& container, CQdEditorBase* editor,
                               CChemStatAnalysisReportType& report, int templateId, std::function<void()> onPressures);

class CChemiAnalysisDlg : public CInteractiveModalDialog {
 public:
  // editor: the editor the dialog opens over (may be null).
  CChemiAnalysisDlg(plat::Window* parent, CQdEditorBase* editor, CChemStatAnalysisReportType& report);

 private:
  CChemStatAnalysisReportType& report_;
};

class CChemiAnalysisEditor : public CQdEditor {
 public:
  CChemiAnalysisEditor(int templateId, CChemStatAnalysisReportType& report, CContainer* frame);
  CChemStatAnalysisReportType& GetReportType() const { return report_; }

 private:
  CChemStatAnalysisReportType& report_;
};

// The options dialog of a report of the family (metal dispersion,
// isotherm or Langmuir) over the editor it was asked from; false when the report has
// none or the user cancelled.
bool RunChemStatReportOptionsDialog(CChemStatReportType& report, plat::Window* parent, CQdEditorBase* editor);

// The options page just put into a report's options window, shown under its
// title (its form's caption, else the given one), the window grown to hold
// the page (within most of a screen).
void ShowChemStatOptionsPage(CContainer& frame, const CStr& untitled = CStr());

// The options pages of the two methods, the isotherm and the Langmuir
// report under their report-list ids.
void InstallChemStatAnalysisEditors();
