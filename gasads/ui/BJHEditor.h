// The option editors of the BJH and Dollimore-Heal pore-size reports (both
// branches of each): the modal dialog (CBJHDlg), the form view (CBJHEditor)
// and the interactive editor (CBJHInteractiveEditor: the options beside the
// pore volume and the pore area graphs, each the cumulative curve and the
// log derivative on two y axes, whose draggable range is the pore-size
// range, and the isotherm). All three build their fields with
// one mixin, CBJHBaseEditor: the thickness curve and its editor, the
// caption flag, the Kelvin fraction (BJH adsorption only), the correction
// (BJH only), the cumulative-plot order and the adsorbate parameters; the
// dialog and the form view add the pore-size range, the output list with
// its tabular and plot editors, and the report pressures.
//
// The sub-editors open, in the dialog, as modal dialogs over it; in the form
// view and the interactive editor, as pages in child windows of the
// document frame (a second request shows the open page). A change made in
// the interactive editor or in one of its pages recalculates the report.
#pragma once
#include <functional>
#include <memory>

#include "core/Str.h"
#include "core/UnitSelectionChangeNotify.h"
#include "forms/QdEditor.h"
#include "gasads/ui/InteractiveReport.h"
#include "reports/output/InteractiveModalDialog.h"

class CBJHBaseReportType;
class Equation;
class CQdCheckListBoxField;
class CQdFieldContainerBase;
template <class T>
class CQdNumericEditField;

enum : int {
  IDD_BJH_OPTIONS = 5114, IDD_DH_OPTIONS = 5220, IDD_BJH_INTERACTIVE = 5451, IDD_DH_INTERACTIVE = 5460,
  IDC_BJH_OUTPUTS = 11007, IDC_BJH_EDIT_CURVE = 11010, IDC_BJH_EDIT_OUTPUT = 11011, IDC_BJH_PRESSURES = 11020,
  IDC_BJH_CURVE_FIRST = 11140, IDC_BJH_CURVE_LAST = 11145, IDC_BJH_MIN_SIZE = 11151, IDC_BJH_MIN_UNIT = 11152,
  IDC_BJH_MIN_LABEL = 11153, IDC_BJH_MAX_SIZE = 11154, IDC_BJH_MAX_UNIT = 11155, IDC_BJH_MAX_LABEL = 11156,
  IDC_BJH_KELVIN = 11160, IDC_BJH_ADSORBATE = 11162, IDC_BJH_KELVIN_LABEL = 11163, IDC_BJH_CAPTIONS = 11164,
  IDC_BJH_CORRECTION_FIRST = 11165, IDC_BJH_CORRECTION_LAST = 11167, IDC_BJH_CUM_FIRST = 11168,
  IDC_BJH_CUM_LAST = 11169,
};
enum : unsigned {
  IDS_BJH_TABULAR_ROW = 5270, IDS_DH_TABULAR_ROW = 7850, IDS_BJH_MIN_RADIUS = 5243, IDS_BJH_MAX_RADIUS = 5246,
  IDS_DH_MIN_RADIUS = 7842, IDS_DH_MAX_RADIUS = 7845, IDS_BJH_CURVE_TOO_LONG = 5249, IDS_BJH_AXIS_PORE = 7433,
};

namespace NBJHRange {
// The pore-size limits (stored unit) of a dragged range.
constexpr double kMinimum = 1.0;
constexpr double kMaximum = 99999.999;
struct SRange {
  double lower;
  double upper;
};
// A dragged range as it is stored: each end held in the limits, the ends
// in order.
SRange FromDrag(double a, double b);
}  // namespace NBJHRange

class CBJHBaseEditor {
 public:
  CBJHBaseEditor(CQdEditorBase* host, CBJHBaseReportType& report);
  virtual ~CBJHBaseEditor();

  // full: the options template (pore-size range, output list, buttons).
  void BuildFields(CQdFieldContainerBase& container, bool full);
  void FillOutputList();
  // Field 11160 and its label only on the BJH adsorption branch.
  void ShowKelvinFraction();
  void OnOutputChecked();
  void OnReportPressures();
  // The host's reactions.
  virtual void OnOptionChanged() {}
  virtual void EditThicknessEquation() = 0;
  virtual void EditAdsorbateParameters() = 0;
  virtual void EditSelectedOutput() = 0;

  // Takes the place of the report type's pressures dialog when installed.
  static std::function<void(CBJHBaseReportType&, plat::Window*)>& PressuresRunner();

  CBJHBaseReportType& GetReport() const { return bjh_; }
  CQdCheckListBoxField* GetOutputList() const { return outputs_; }
  // The output list's current row; -1 without a list or a selection.
  int SelectedOutput() const;

 protected:
  // The opener's refill of its output list, safe after the opener is gone.
  std::function<void()> Refiller();
  CQdEditorBase* host_;
  CBJHBaseReportType& bjh_;
  CQdCheckListBoxField* outputs_ = nullptr;
  CQdNumericEditField<double>* kelvin_ = nullptr;

 private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class CBJHDlg : public CInteractiveModalDialog, public CBJHBaseEditor {
 public:
  // owner: the editor the dialog opens over (may be null).
  CBJHDlg(CQdEditorBase* owner, CBJHBaseReportType& report);
  ~CBJHDlg() override;
  void EditThicknessEquation() override;
  void EditAdsorbateParameters() override;
  void EditSelectedOutput() override;
  CQdEditorBase* GetOwner() const { return owner_; }

 private:
  CQdEditorBase* owner_;
};

class CBJHEditor : public CQdEditor, public CBJHBaseEditor, public CUnitSelectionChangeNotify {
 public:
  CBJHEditor(CBJHBaseReportType& report, CContainer* frame);
  ~CBJHEditor() override;
  void EditThicknessEquation() override;
  void EditAdsorbateParameters() override;
  void EditSelectedOutput() override;
  void OnUnitSelectionChange() override { FillOutputList(); }
  // The child window that the last request showed or opened (-1: none).
  int GetLastChild() const { return lastChild_; }

 private:
  CStr frameText_;
  int lastChild_ = -1;
};

// The interactive part of the BJH editor: graph 0 (pore volume) and graph 2
// (pore area) share the pore-size range, which the user drags on either;
// the option fields sit on the host page.
class CBJHInteractiveEditor : public CInteractiveReport, public CBJHBaseEditor {
 public:
  // page: the host page (window and field container).
  CBJHInteractiveEditor(CQdEditor& page, CBJHBaseReportType& report, CReportType* isotherm,
                        std::shared_ptr<GADList> data, ISettingsAccess* settings, SHooks hooks = {});
  ~CBJHInteractiveEditor() override;
  void Start();

  void OnGraphRangeChanged(int pane, double low, double high) override;
  void BuildGraph(int pane, CReportGraphData& graph) override;
  void UpdateGraph(int pane, CReportGraphData& graph) override;
  void OnUnitSelectionChange() override;
  void Recalculate() override;

  void OnOptionChanged() override { Recalculate(); }
  void EditThicknessEquation() override;
  void EditAdsorbateParameters() override;
  void EditSelectedOutput() override {}
  int GetRecalculations() const { return recalcs_; }

 private:
  void SelectStoredRange();
  CQdEditor& page_;
  CStr frameText_;
  int recalcs_ = 0;
};

// The editors' thickness curve: the BJH record keeps the curve, the
// thickness editors edit a t-plot equation; a curve longer than the record
// takes is refused (false) and the report keeps its curve.
void CopyCurveToEquation(const Equation& curve, Equation& equation);
bool CopyEquationToCurve(const Equation& equation, Equation& curve);

// Opens (or shows) the pages of the form-view hosts in the owner's document
// frame; onChanged is the owner's reaction to a change. The child window's
// index, -1 when nothing opened.
int OpenBJHThicknessPage(CQdEditor& owner, CBJHBaseReportType& report, const CStr& frameText,
                         std::function<void()> onChanged);
int OpenBJHAdsorbatePage(CQdEditor& owner, CBJHBaseReportType& report, std::function<void()> onChanged);

// Registers the options form, the interactive editor (a page of the
// sample's window on 5451 or 5460) and the dialog for the list ids 106,
// 107, 120 and 121.
void InstallBJHEditors();
