// The option editors of the BET surface-area report: the form view
// (CBETEditor), the modal dialog (CBETDlg) and the interactive editor
// (CBETInteractiveEditor: the form with the BET plot, the second plot and
// the isotherm, whose dragged ranges recalculate the report). The form view
// and the dialog build one field list (BuildBETFields) over the report
// type's own members.
#pragma once
#include <functional>
#include <memory>

#include "forms/FieldContainer.h"
#include "forms/QdEditor.h"
#include "gasads/ui/InteractiveReport.h"
#include "reports/output/InteractiveModalDialog.h"

class CBETReportType;
class CQdEditorBase;

enum : int {
  IDC_BET_TABULAR = 11016, IDC_BET_PLOT = 11014, IDC_BET_PLOT_OVERLAY = 11046, IDC_BET_PLOT_AUTO_X = 11032,
  IDC_BET_PLOT_AUTO_Y = 11033, IDC_BET_PLOT_X_MIN = 11034, IDC_BET_PLOT_X_MAX = 11035, IDC_BET_PLOT_Y_MIN = 11036,
  IDC_BET_PLOT_Y_MAX = 11037, IDC_BET_ISO = 11015, IDC_BET_ISO_OVERLAY = 11047, IDC_BET_ISO_AUTO_X = 11040,
  IDC_BET_ISO_AUTO_Y = 11041, IDC_BET_ISO_X_MIN = 11042, IDC_BET_ISO_X_MAX = 11043, IDC_BET_ISO_Y_MIN = 11044,
  IDC_BET_ISO_Y_MAX = 11045, IDC_BET_RANGE_LOW = 11678, IDC_BET_RANGE_HIGH = 11679, IDC_BET_RANGE_UNIT = 11680,
  IDC_BET_PRESSURES = 11017,
};

// The field list of the BET options over the report type; the button opens
// the report pressures (onPressures), a changed option calls onChanged.
void BuildBETFields(CQdFieldContainerBase& container, CQdEditorBase* editor, CBETReportType& bet,
                    std::function<void()> onPressures, std::function<void()> onChanged);

class CBETDlg : public CInteractiveModalDialog {
 public:
  enum : int { IDD = 5112 };
  CBETDlg(CQdEditorBase* editor, CBETReportType& bet);
  // The report pressures dialog over the report's interpolation table,
  // true on OK; installed by the family (null: the button does nothing).
  static std::function<bool(CBETReportType&, plat::Window*)>& PressuresRunner();

 private:
  CBETReportType& bet_;
};

class CBETEditor : public CQdEditor {
 public:
  enum : int { IDD = 5112, IDD_INTERACTIVE = 5452 };
  CBETEditor(CBETReportType& bet, CContainer* frame, int templateId = IDD);
  virtual void OnOptionsChanged() {}
  void OnReportPressures();
  CBETReportType& GetReportType() const { return bet_; }

 protected:
  CBETReportType& bet_;
};

// The interactive part of the BET editor without its window host: the
// BET plot (graph 0) and the second plot (graph 2) share the BET range;
// dragging either stores it, moves the other and recalculates.
class CBETInteractiveEditor : public CInteractiveReport {
 public:
  CBETInteractiveEditor(plat::Window* host, CBETReportType& bet, CReportType* isotherm, std::shared_ptr<GADList> data,
                  ISettingsAccess* settings, SHooks hooks = {});
  void Start();
  void OnGraphRangeChanged(int pane, double low, double high) override;
  void BuildGraph(int pane, CReportGraphData& graph) override;
  void UpdateGraph(int pane, CReportGraphData& graph) override;
  void FillPageTable(CReportOptionsTable& table) override;
  int GetRecalculations() const { return recalcs_; }
  // The stored BET range shown on both graphs (after it was typed).
  void ShowBETRange();
  void Recalculate() override;

 private:
  CBETReportType& bet_;
  int recalcs_ = 0;
};

// The BET editors of list id 103: the options form (5112) in the frame the
// report-options page gives, the interactive editor (5452) as a page of the
// sample's document frame, and the modal options dialog.
void InstallBETEditors();
