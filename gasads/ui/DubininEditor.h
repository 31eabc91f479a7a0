// The option editors of the Dubinin micropore report: the modal dialog
// (CDubininDlg), the form view (DubininEditor) and the interactive editors
// of the Radushkevich (mode 0) and Astakhov (mode 1) fits
// (CDubininInteractiveEditor: the fit's straight-line graph, whose dragged
// range is the fit's pressure range, beside the isotherm). All of them build
// their fields with one mixin, CDubininBaseEditor: which fits are reported
// (one of the two always is), the Astakhov exponent (searched or fixed),
// the affinity coefficients, the two fit ranges, the outputs with their
// editors and the report pressures. The interactive templates hold only the
// exponent and the affinity button; the Radushkevich one hides the exponent.
//
// The sub-editors open, in the dialog, as modal dialogs over it; in the form
// view and the interactive editor, as pages in child windows of the
// document frame (a second request shows the open page).
#pragma once
#include <functional>
#include <memory>

#include "core/UnitSelectionChangeNotify.h"
#include "forms/QdEditor.h"
#include "gasads/ui/InteractiveReport.h"
#include "reports/output/InteractiveModalDialog.h"

class CDubininReportType;
class CQdCheckField;
class CQdCheckListBoxField;
class CQdFieldContainerBase;

enum : int {
  IDD_DUBININ_OPTIONS = 5165,
  // The interactive isotherm editor already uses 5456.
  IDD_DUBININ_INTERACTIVE = 5458,
  IDC_DUB_OUTPUTS = 11007, IDC_DUB_EDIT_OUTPUT = 11011, IDC_DUB_PRESSURES = 11020, IDC_DUB_ASTAKHOV = 11442,
  IDC_DUB_RADUSHKEVICH = 11443, IDC_DUB_SEARCH_EXPONENT = 11444, IDC_DUB_EXPONENT = 11445,
  IDC_DUB_EXPONENT_LABEL = 11446, IDC_DUB_ADSORBATE = 11447, IDC_DUB_DR_LOWER = 11448, IDC_DUB_DR_UPPER = 11449,
  IDC_DUB_DA_LOWER = 12448, IDC_DUB_DA_UPPER = 12449,
};
enum : unsigned { IDS_DUB_OUTPUT_FIRST = 5630 };

class CDubininBaseEditor {
 public:
  CDubininBaseEditor(CQdEditorBase* host, CDubininReportType& report);
  virtual ~CDubininBaseEditor();
  // The fields the host's template holds (the others are left out).
  void BuildFields(CQdFieldContainerBase& container);
  // Tabular report, linear plot and, while the Astakhov fit is reported,
  // the distribution plot; nothing without a list.
  void FillOutputList();
  void OnOutputChecked();
  void OnAstakhovChecked();
  void OnRadushkevichChecked();
  void OnReportPressures();
  // The host's reactions.
  virtual void OnOptionChanged() {}
  virtual void EditAdsorbateParameters() = 0;
  virtual void EditSelectedOutput() = 0;
  CDubininReportType& GetReport() const { return dub_; }
  CQdCheckListBoxField* GetOutputList() const { return outputs_; }
  // The output list's current row; -1 without a list or a selection.
  int SelectedOutput() const;

 protected:
  std::function<void()> Refiller();
  CQdEditorBase* host_;
  CDubininReportType& dub_;
  CQdCheckListBoxField* outputs_ = nullptr;
  CQdCheckField* astakhov_ = nullptr;
  CQdCheckField* radushkevich_ = nullptr;

 private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class CDubininDlg : public CInteractiveModalDialog, public CDubininBaseEditor {
 public:
  // owner: the editor the dialog opens over (may be null).
  CDubininDlg(CQdEditorBase* owner, CDubininReportType& report);
  ~CDubininDlg() override;
  void EditAdsorbateParameters() override;
  void EditSelectedOutput() override;

 private:
  CQdEditorBase* owner_;
};

class DubininEditor : public CQdEditor, public CDubininBaseEditor, public CUnitSelectionChangeNotify {
 public:
  DubininEditor(CDubininReportType& report, CContainer* frame);
  ~DubininEditor() override;
  void EditAdsorbateParameters() override;
  void EditSelectedOutput() override;
  void OnUnitSelectionChange() override { FillOutputList(); }
  // The child window that the last request showed or opened (-1: none).
  int GetLastChild() const { return lastChild_; }

 private:
  int lastChild_ = -1;
};

// The interactive part: graph 0 shows the fit's line against
// x = log10(1/p)^n (n = 2 for Radushkevich, the computed exponent for
// Astakhov); x falls as the pressure rises, so a dragged range [x0, x1]
// stores the pressures 10^(-x1^(1/n)) to 10^(-x0^(1/n)).
class CDubininInteractiveEditor : public CInteractiveReport, public CDubininBaseEditor {
 public:
  CDubininInteractiveEditor(CQdEditor& page, CDubininReportType& report, int mode, CReportType* isotherm,
                            std::shared_ptr<GADList> data, ISettingsAccess* settings, SHooks hooks = {});
  ~CDubininInteractiveEditor() override;
  // Builds the fields on the host page and starts editing.
  void Start();
  void SelectFitRange();
  void OnGraphRangeChanged(int pane, double low, double high) override;
  void BuildGraph(int pane, CReportGraphData& graph) override;
  void UpdateGraph(int pane, CReportGraphData& graph) override;
  void FillPageTable(CReportOptionsTable& table) override;
  void Recalculate() override;
  void OnUnitSelectionChange() override;
  void OnOptionChanged() override { Recalculate(); }
  void EditAdsorbateParameters() override;
  void EditSelectedOutput() override {}
  int GetMode() const { return mode_; }
  int GetRecalculations() const { return recalcs_; }

 private:
  CQdEditor& page_;
  int mode_;
  int recalcs_ = 0;
};

// Opens (or shows) the affinity-coefficient page in the owner's document
// frame; the child window's index, -1 when nothing opened.
int OpenDubininAdsorbatePage(CQdEditor& owner, CDubininReportType& report, std::function<void()> onChanged);

// Registers the options form, the interactive editors (views 0 and 1) and
// the dialog for the Dubinin report's list id.
void InstallDubininEditors();
