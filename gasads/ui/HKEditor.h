// The option editors of the Horvath-Kawazoe micropore report: the modal
// dialog (CHKDlg), the form view (CHKEditor) and the interactive editor
// (CHKInteractiveEditor: the options beside the report's cumulative and
// differential pore-volume graph, recalculated at every change; it has no
// range to drag). One mixin, CHKBaseEditor, builds the fields: where the
// interaction parameter comes from (calculated from the physical parameter
// sets, shown beside it, or entered), the pore geometry (the spherical one
// always calculates its parameter), the two calculation flags, the physical
// parameter sets; the options template adds the outputs with their editors
// and the report pressures.
#pragma once
#include <functional>
#include <memory>

#include "core/UnitSelectionChangeNotify.h"
#include "forms/QdEditor.h"
#include "gasads/ui/InteractiveReport.h"
#include "reports/output/InteractiveModalDialog.h"

class CHKReportType;
class CQdCheckListBoxField;
class CQdFieldContainerBase;
class CQdStaticField;

enum : int {
  IDD_HK_OPTIONS = 5140, IDD_HK_INTERACTIVE = 5454,
  IDC_HK_OUTPUTS = 11007, IDC_HK_EDIT_OUTPUT = 11011, IDC_HK_PRESSURES = 11020, IDC_HK_PHYSICAL = 11032,
  IDC_HK_IP_CALCULATED = 11204, IDC_HK_IP_ENTERED = 11205, IDC_HK_IP_SHOWN = 11206, IDC_HK_IP_SHOWN_LABEL = 11207,
  IDC_HK_IP_VALUE = 11213, IDC_HK_IP_VALUE_LABEL = 11214, IDC_HK_SLIT = 11221, IDC_HK_CYLINDER = 11222,
  IDC_HK_SPHERE = 11223, IDC_HK_CHENG_YANG = 11224, IDC_HK_SMOOTH = 11225,
  // The plot pages' ids: 5143 + the output row.
  IDD_HK_PLOT_PAGE_BASE = 5143,
};
enum : unsigned { IDS_HK_TABULAR_ROW = 5796, IDS_HK_VOLUME_ROW = 5797, IDS_HK_DIFFERENTIAL_ROW = 5798 };

class CHKBaseEditor {
 public:
  CHKBaseEditor(CQdEditorBase* host, CHKReportType& report);
  virtual ~CHKBaseEditor();
  // full: the options template (outputs, their editors, report pressures).
  void BuildFields(CQdFieldContainerBase& container, bool full);
  // The calculated interaction parameter in static 11206 ("%8.2e"); left as
  // it is while the parameter is entered.
  void ShowCalculatedParameter();
  void FillOutputList();
  void OnOutputChecked();
  void EditPhysicalParameters();
  void OnReportPressures();
  virtual void OnOptionChanged() {}
  virtual void EditSelectedOutput() = 0;
  // The physical parameter dialog's runner (the dialog itself when empty);
  // true on OK.
  static std::function<bool(CHKBaseEditor&, bool editable)>& PhysicalParametersRunner();
  CHKReportType& GetReport() const { return hk_; }
  CQdCheckListBoxField* GetOutputList() const { return outputs_; }
  int SelectedOutput() const;

 protected:
  std::function<void()> Refiller();
  CQdEditorBase* host_;
  CHKReportType& hk_;
  CQdCheckListBoxField* outputs_ = nullptr;
  CQdStaticField* shown_ = nullptr;

 private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class CHKDlg : public CInteractiveModalDialog, public CHKBaseEditor {
 public:
  CHKDlg(CQdEditorBase* owner, CHKReportType& report);
  ~CHKDlg() override;
  void EditSelectedOutput() override;

 private:
  CQdEditorBase* owner_;
};

class CHKEditor : public CQdEditor, public CHKBaseEditor, public CUnitSelectionChangeNotify {
 public:
  CHKEditor(CHKReportType& report, CContainer* frame);
  ~CHKEditor() override;
  void EditSelectedOutput() override;
  void OnUnitSelectionChange() override { FillOutputList(); }
  int GetLastChild() const { return lastChild_; }

 private:
  int lastChild_ = -1;
};

class CHKInteractiveEditor : public CInteractiveReport, public CHKBaseEditor {
 public:
  CHKInteractiveEditor(CQdEditor& page, CHKReportType& report, CReportType* isotherm, std::shared_ptr<GADList> data,
                       ISettingsAccess* settings, SHooks hooks = {});
  ~CHKInteractiveEditor() override;
  void Start();
  void BuildGraph(int pane, CReportGraphData& graph) override;
  void UpdateGraph(int pane, CReportGraphData& graph) override;
  void FillPageTable(CReportOptionsTable& table) override;
  void Recalculate() override;
  void OnOptionChanged() override { Recalculate(); }
  void EditSelectedOutput() override {}
  int GetRecalculations() const { return recalcs_; }

 private:
  CQdEditor& page_;
  int recalcs_ = 0;
};

// Registers the options form, the interactive editor and the dialog for the
// Horvath-Kawazoe report's list id.
void InstallHKEditors();
