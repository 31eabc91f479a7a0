// The option editors of the t-plot report: the form view (TPlotEditor), the
// modal dialog (CTPlotDlg) and the interactive part (CTPlotInteractiveEditor: the
// t-plot graph with its draggable thickness range beside the isotherm). The
// form view and the dialog build one field list (BuildTPlotFields) over the
// report type's own members: the thickness equation and its editor, where
// the total surface area comes from, the correction factor, the thickness
// range (each end keeps the other on its side), the outputs and the plot's
// axis scales.
//
// The equation button opens the chosen equation's editor: in the dialog as
// a modal dialog, in the form view as a page in a child window of the
// document frame (a second press shows the open one).
#pragma once
#include <functional>
#include <memory>

#include "forms/FieldContainer.h"
#include "forms/QdEditor.h"
#include "gasads/ui/InteractiveReport.h"
#include "reports/output/InteractiveModalDialog.h"

class CTPlotReportType;
class CQdEditorBase;
template <class T>
class CQdNumericEditField;
template <class T>
class CQdMinMaxSubEditor;

enum : int {
  IDC_TPLOT_EQ_FIRST = 11140, IDC_TPLOT_EQ_LAST = 11145, IDC_TPLOT_EDIT_EQ = 11010, IDC_TPLOT_SOURCE_BET = 11257,
  IDC_TPLOT_SOURCE_LANGMUIR = 11258, IDC_TPLOT_SOURCE_ENTERED = 11259, IDC_TPLOT_AREA = 11250,
  IDC_TPLOT_AREA_LABEL = 11251, IDC_TPLOT_FACTOR = 11242, IDC_TPLOT_FACTOR_LABEL = 11246, IDC_TPLOT_PRESSURES = 11020,
  IDC_TPLOT_LOWER = 11244, IDC_TPLOT_LOWER_LABEL = 11245, IDC_TPLOT_LOWER_UNIT = 11241, IDC_TPLOT_UPPER = 11243,
  IDC_TPLOT_UPPER_UNIT = 11240, IDC_TPLOT_TABULAR = 11016, IDC_TPLOT_PLOT = 11014, IDC_TPLOT_OVERLAY = 11046,
  IDC_TPLOT_AUTO_X = 11032, IDC_TPLOT_X_MIN = 11034, IDC_TPLOT_X_MIN_LABEL = 11057, IDC_TPLOT_X_MAX = 11035,
  IDC_TPLOT_X_UNIT = 11051, IDC_TPLOT_AUTO_Y = 11033, IDC_TPLOT_Y_MIN = 11036, IDC_TPLOT_Y_MIN_LABEL = 11060,
  IDC_TPLOT_Y_MAX = 11037, IDC_TPLOT_Y_UNIT = 11052,
};

// The rules that keep the thickness range ordered (stored units): a new
// lower bound pushes the upper one 0.1 above it, a new upper bound pushes
// the lower one 0.1 below it, both within 0 to 999.
namespace NTPlotRange {
constexpr double kMaximum = 999;
constexpr double kStep = 0.1;
struct SRange {
  double lower;
  double upper;
};
SRange LowerChanged(SRange range);
SRange UpperChanged(SRange range);
// The stored range as the interactive graph takes it: each end that lies in
// the thickness quantity's limits once rounded to its 4 decimals is held in
// them; an end outside them keeps its value.
SRange ClampForGraph(SRange range);
}  // namespace NTPlotRange

struct STPlotHooks {
  std::function<void()> editEquation;
  std::function<void()> pressures;
  // A changed equation kind, source, entered area or factor (empty in the
  // dialog, which recalculates nothing).
  std::function<void()> changed;
};

// The fields that the range handlers reload.
struct STPlotFields {
  CQdNumericEditField<double>* lower = nullptr;
  CQdNumericEditField<double>* upper = nullptr;
  CQdMinMaxSubEditor<double>* range = nullptr;
};

STPlotFields BuildTPlotFields(CQdFieldContainerBase& container, CQdEditorBase* editor, CTPlotReportType& tplot,
                              STPlotHooks hooks);

class CTPlotDlg : public CInteractiveModalDialog {
 public:
  enum : int { IDD = 5149 };
  CTPlotDlg(CQdEditorBase* editor, CTPlotReportType& tplot);
  // The selected equation's dialog over this one; true on OK.
  bool EditEquation();
  // Takes the place of the report type's pressures dialog (the range and
  // points, without interpolation table) when set.
  static std::function<void(CTPlotReportType&, plat::Window*)>& PressuresRunner();
  CTPlotReportType& GetReportType() const { return tplot_; }

 private:
  CTPlotReportType& tplot_;
  STPlotFields fields_;
};

class TPlotEditor : public CQdEditor {
 public:
  enum : int { IDD = 5149, IDD_INTERACTIVE = 5450 };
  TPlotEditor(CTPlotReportType& tplot, CContainer* frame, int templateId = IDD);
  // The interactive editor recalculates here; the plain form view does not.
  virtual void OnOptionsChanged();
  void SetOptionsChanged(std::function<void()> f) { optionsChanged_ = std::move(f); }
  // Opens (or shows) the selected equation's page; the child window's index,
  // -1 when nothing opened.
  int EditEquation();
  void OnReportPressures();
  CTPlotReportType& GetReportType() const { return tplot_; }
  // The page of the equation's editor while it is open.
  CQdEditor* GetEquationPage() const { return equationPage_; }

 private:
  CTPlotReportType& tplot_;
  CStr frameText_;
  STPlotFields fields_;
  std::function<void()> optionsChanged_;
  CQdEditor* equationPage_ = nullptr;
};

// The interactive part of the t-plot editor without its window host: graph
// 0 shows the t-plot with the thickness range (drawn in the displayed
// thickness unit, held in angstroms); dragging it stores the range and
// recalculates.
class CTPlotInteractiveEditor : public CInteractiveReport {
 public:
  CTPlotInteractiveEditor(plat::Window* host, CTPlotReportType& tplot, CReportType* isotherm, std::shared_ptr<GADList> data,
                    ISettingsAccess* settings, SHooks hooks = {});
  void Start();
  void OnGraphRangeChanged(int pane, double low, double high) override;
  void BuildGraph(int pane, CReportGraphData& graph) override;
  void UpdateGraph(int pane, CReportGraphData& graph) override;
  void FillPageTable(CReportOptionsTable& table) override;
  void OnUnitSelectionChange() override;
  void Recalculate() override;
  int GetRecalculations() const { return recalcs_; }
  // The host's range fields show a dragged range at once (and a host that
  // stores its fields never writes an old range back).
  void SetRangeShown(std::function<void()> reload) { rangeShown_ = std::move(reload); }

 private:
  void SelectStoredRange();
  CTPlotReportType& tplot_;
  int recalcs_ = 0;
  std::function<void()> rangeShown_;
};

// Opens the selected equation's editor as a page in a child window of the
// owner's document frame, or shows the one already open on its template;
// recalc is the owner's reaction to a change, *page (when given) points at
// the page while it is open. The child window's index, -1 when nothing opened.
int OpenThicknessEquationPage(CQdEditor& owner, CTPlotReportType& tplot, const CStr& frameText,
                              std::function<void()> recalc, CQdEditor** page);

// Registers the options form, the interactive editor (a page of the
// sample's window on template 5450) and the dialog for the t-plot's list id.
void InstallTPlotEditors();
