// The option editors of the Langmuir surface-area report: the form view
// (CLangmuirEditor), the modal dialog (CLangmuirDlg), both over one field
// list (BuildLangmuirFields), and the interactive part (CLangmuirInteractive:
// the Langmuir transform plot whose dragged pressure range is the report's
// fit range). The interactive editor has no option fields of its own.
#pragma once
#include <functional>
#include <memory>

#include "forms/QdEditor.h"
#include "gasads/ui/InteractiveReport.h"
#include "reports/output/InteractiveModalDialog.h"

class CLangmuirReportType;
class CQdEditorBase;
class CQdFieldContainerBase;

enum : int {
  IDC_LANG_TABULAR = 11016, IDC_LANG_PLOT = 11014, IDC_LANG_PLOT_OVERLAY = 11046, IDC_LANG_PLOT_AUTO_X = 11032,
  IDC_LANG_PLOT_AUTO_Y = 11033, IDC_LANG_PLOT_X_MIN = 11034, IDC_LANG_PLOT_X_MAX = 11035, IDC_LANG_PLOT_Y_MIN = 11036,
  IDC_LANG_PLOT_Y_MAX = 11037, IDC_LANG_ISO = 11015, IDC_LANG_ISO_OVERLAY = 11047, IDC_LANG_ISO_AUTO_X = 11040,
  IDC_LANG_ISO_AUTO_Y = 11041, IDC_LANG_ISO_X_MIN = 11042, IDC_LANG_ISO_X_MAX = 11043, IDC_LANG_ISO_Y_MIN = 11044,
  IDC_LANG_ISO_Y_MAX = 11045, IDC_LANG_FIT_LOW = 11678, IDC_LANG_FIT_HIGH = 11679, IDC_LANG_FIT_UNIT = 11680,
  IDC_LANG_PRESSURES = 11017,
};

// The field list of the Langmuir options over the report; the button opens
// the report pressures with the report's interpolation table (onPressures).
void BuildLangmuirFields(CQdFieldContainerBase& container, CQdEditorBase* editor, CLangmuirReportType& report,
                         std::function<void()> onPressures);

// The report pressures dialog over the report's interpolation table and its
// use-table flag, opened over the editor window.
void EditLangmuirPressures(CLangmuirReportType& report, CQdEditorBase& editor);

class CLangmuirDlg : public CInteractiveModalDialog {
 public:
  enum : int { IDD = 5113 };
  CLangmuirDlg(CQdEditorBase* editor, CLangmuirReportType& report);

 private:
  CLangmuirReportType& report_;
};

class CLangmuirEditor : public CQdEditor {
 public:
  enum : int { IDD = 5113, IDD_INTERACTIVE = 5453 };
  CLangmuirEditor(CLangmuirReportType& report, CContainer* frame);
  CLangmuirReportType& GetReportType() const { return report_; }

 private:
  CLangmuirReportType& report_;
};

// The interactive part of the Langmuir editor without its window host.
class CLangmuirInteractive : public CInteractiveReport {
 public:
  CLangmuirInteractive(plat::Window* host, CLangmuirReportType& report, CReportType* isotherm,
                       std::shared_ptr<GADList> data, ISettingsAccess* settings, SHooks hooks = {});
  void Start();
  // low and high in display units of absolute pressure.
  void OnGraphRangeChanged(int pane, double low, double high) override;
  void BuildGraph(int pane, CReportGraphData& graph) override;
  void UpdateGraph(int pane, CReportGraphData& graph) override;
  void FillPageTable(CReportOptionsTable& table) override;
  void Recalculate() override;
  void OnUnitSelectionChange() override;
  int GetRecalculations() const { return recalcs_; }

 private:
  void ShowFitRange();
  CLangmuirReportType& report_;
  int recalcs_ = 0;
};

// The Langmuir editors under the report's list id.
void InstallLangmuirEditors();
