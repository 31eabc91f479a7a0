// CIASTCompositionReportEditor: the interactive editor of the IAST mixture
// report. The user picks each component's sample files, its model (and the
// virial orders), the total pressure and, for two virial models, the mixture
// temperature, and watches four live graphs: the amounts, the composition,
// the selectivity and the isotherms, on which the fitting range of the
// selected isotherm is dragged. Every change recalculates the report.
#pragma once
#include <array>
#include <memory>

#include "forms/QdEditor.h"
#include "gasads/IsothermSet.h"
#include "gasads/ui/IASTEditorParts.h"
#include "reports/output/Interactive.h"

class CIASTCompositionReport;
class CInteractiveSize;
class ISettingsAccess;
class CQdComboBoxField;
class CQdField;
struct zEvent;

class CIASTCompositionReportEditor : public CQdEditor, public CInteractive {
 public:
  enum : int {
    IDD_EDITOR = 5266,
    IDC_GRID_1 = 175,
    IDC_GRID_2 = 176,
    IDC_FILES_1 = 177,
    IDC_FILES_2 = 178,
    IDC_OUTPUT_0 = 181,
    IDC_OUTPUT_2 = 182,
    IDC_OUTPUT_3 = 183,
    IDC_OUTPUT_5 = 184,
    IDC_MODEL_1 = 185,
    IDC_MODEL_2 = 186,
    IDC_ORDERS_1 = 187,
    IDC_ORDER_1A = 188,
    IDC_ORDER_1A_LABEL = 189,
    IDC_ORDER_1B = 190,
    IDC_ORDER_1B_LABEL = 191,
    IDC_ORDERS_2 = 192,
    IDC_ORDER_2A = 193,
    IDC_ORDER_2A_LABEL = 194,
    IDC_ORDER_2B = 195,
    IDC_ORDER_2B_LABEL = 196,
    IDC_PRESSURE = 197,
    IDC_PRESSURE_UNIT = 198,
    IDC_PRESSURE_LABEL = 199,
    IDC_TEMPERATURE = 235,
    IDC_TEMPERATURE_UNIT = 236,
    IDC_TEMPERATURE_LABEL = 237,
    IDC_OUTPUT_4 = 238,
    IDC_OUTPUT_1 = 239,
  };
  enum : unsigned { IDS_MESSAGES_TITLE = 3111 };
  // The window size the editor asks for until the user sizes it.
  static constexpr int kDefaultWidth = 1300, kDefaultHeight = 700;

  // settings: where "IASTReportSize" is kept (none: the default size, not
  // remembered).
  CIASTCompositionReportEditor(CIASTCompositionReport* report, CContainer* frame, ISettingsAccess* settings = nullptr);
  ~CIASTCompositionReportEditor() override;

  // Shows the order and temperature controls the models need, then
  // recalculates.
  int OnModel(zEvent* = nullptr);
  void RecalculateAndUpdate();
  void UpdateViews() override { RecalculateAndUpdate(); }

  void OnIsothermPicked(std::shared_ptr<NGasNotebook::CIso> iso);
  void OnGraphRangeChanged(int pane, double low, double high) override;
  void OnUnitSelectionChange() override;
  void BuildGraph(int pane, CReportGraphData& graph) override;
  void UpdateGraph(int pane, CReportGraphData& graph) override;

  CQdComboBoxField* GetModelCombo(int component) const { return models_[component & 1]; }
  const std::shared_ptr<NGasNotebook::CIso>& GetSelectedIsotherm() const { return selected_; }
  int GetRecalculationCount() const { return recalculations_; }
  // Lays the panes and the form's controls out over the client area; the
  // form pane has no size notification, so its host calls this on resizing.
  // A document window as host does so through its size listener.
  void Layout();
  // The size of the window kept under "IASTReportSize": the remembered one,
  // or the default.
  plat::Size GetPreferredSize() const;

 private:
  int OnFiles(zEvent* e);
  int OnModelPicked(zEvent* e);

  CIASTCompositionReport* report_;
  CContainer* host_ = nullptr;
  std::unique_ptr<CInteractiveSize> size_;
  // Cleared when the editor goes, for the layouts it queued.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::shared_ptr<NGasNotebook::CIso> selected_;
  std::array<NIASTEditorParts::SGrid*, 2> grids_{};
  std::array<NIASTEditorParts::SOrders*, 2> orders_{};
  std::array<CQdComboBoxField*, 2> models_{};
  std::array<CQdField*, 3> temperature_{};
  int recalculations_ = 0;
};
