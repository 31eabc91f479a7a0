// CHOAReportEditor: the interactive editor of the heat-of-adsorption
// notebook report. The user adds sample files to the isotherm set (or
// removes one), sets the number of isostere loadings, and drags the loading
// range on either isotherm graph (pane 1 linear, pane 3 logarithmic pressure
// axis); panes 0 and 2 show the heat curve and the isosteres, recalculated
// after every change. A new grid of loadings drops every exclusion.
#pragma once
#include <cstdint>
#include <memory>

#include "forms/QdEditor.h"
#include "gasads/IsothermSet.h"
#include "reports/output/Interactive.h"

class CContainer;
class CDocumentContainer;
class CCoordSubset;
class CHOAReport;
template <class T>
class CQdNumericEditField;
namespace NIASTEditorParts {
struct SGrid;
}

class CHOAReportEditor : public CQdEditor, public CInteractive {
 public:
  enum : int {
    IDD_EDITOR = 5262,
    IDC_GRID = 120,
    IDC_FILES = 121,
    IDC_REMOVE = 2164,
    IDC_COUNT = 170,
    IDC_SHOW_TABLE = 125,
    IDC_SHOW_ISOSTERES = 126,
    IDC_SHOW_HEAT = 127,
  };
  static constexpr uint16_t kMinLoadings = 2;
  static constexpr uint16_t kMaxLoadings = 1000;

  CHOAReportEditor(CHOAReport* report, CContainer* frame);
  ~CHOAReportEditor() override;

  // Calculates the report and refreshes the graphs.
  virtual void Recalculate();
  void RangeChanged(int pane, double low, double high) override;
  void FillGraph(int pane, CReportGraphData& graph) override;
  void RefreshGraph(int pane, CReportGraphData& graph) override;
  void OnUnitSelectionChange() override;

  // A new grid of `count` loadings over the first and last loading now
  // chosen (count raised to at least 2); every exclusion is dropped.
  void NewLoadingGrid(uint16_t count);
  // The isotherm picked in the grid, which the remove button takes out.
  void OnIsothermPicked(std::shared_ptr<NGasNotebook::CIso> iso) { picked_ = std::move(iso); }
  int OnFiles();
  int OnRemove();
  // The range panes show [first loading, last loading].
  void ShowLoadingRange();
  uint16_t GetLoadingCount() const { return count_; }
  int GetRecalculationCount() const { return recalculations_; }
  void Layout();

 private:
  void AfterSetChanged();

  CHOAReport* report_;
  NIASTEditorParts::SGrid* grid_ = nullptr;
  CQdNumericEditField<unsigned short>* countField_ = nullptr;
  std::shared_ptr<NGasNotebook::CIso> picked_;
  uint16_t count_ = 10;
  int recalculations_ = 0;
};

// The notebook window of a heat-of-adsorption notebook shows its report's
// editor (either kind); other records go to the provider installed before.
void InstallHOAReportEditors();
// The editor of the notebook's heat report in `container`; false when the
// record holds no heat report or the editor's template is missing.
bool OpenHOANotebookEditor(CDocumentContainer& container, CCoordSubset& record);
