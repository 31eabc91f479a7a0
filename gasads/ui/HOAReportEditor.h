// CHOAReportEditor: the interactive editor of the heat-of-adsorption
// notebook report. The user adds sample files to the isotherm set (or
// removes one), sets the number of isostere loadings, and drags the loading
// range on either isotherm graph (pane 1 linear, pane 3 logarithmic pressure
// axis); panes 0 and 2 show the heat curve and the isosteres, recalculated
// after every change. A new grid of loadings drops every exclusion.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "forms/QdEditor.h"
#include "gasads/IsothermSet.h"
#include "reports/output/Interactive.h"

class CContainer;
class CHOAReport;
class CInteractiveSize;
class ISettingsAccess;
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
  // The window size the editor asks for until the user sizes it.
  static constexpr int kDefaultWidth = 1300, kDefaultHeight = 700;

  // settings: where "HOAReportSize" is kept (none: the default size, not
  // remembered).
  CHOAReportEditor(CHOAReport* report, CContainer* frame, ISettingsAccess* settings = nullptr);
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
  // The remembered window size, or the default, within the main window.
  plat::Size GetPreferredSize() const;

 private:
  void AfterSetChanged();

  CHOAReport* report_;
  CContainer* host_ = nullptr;
  std::unique_ptr<CInteractiveSize> size_;
  // Cleared when the editor goes, for the layouts it queued.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  NIASTEditorParts::SGrid* grid_ = nullptr;
  CQdNumericEditField<unsigned short>* countField_ = nullptr;
  std::shared_ptr<NGasNotebook::CIso> picked_;
  uint16_t count_ = 10;
  int recalculations_ = 0;
};

namespace NHOAEditor {
// Sizes the document window to the editor and lays the editor out when the
// window changes size; the size is remembered in `size`.
void AttachToHost(CContainer* host, CInteractive& editor, CQdEditor& form, CInteractiveSize* size,
                  std::function<plat::Size()> preferred, std::weak_ptr<bool> alive);
void DetachFromHost(CContainer* host);
plat::Size PreferredSize(const CInteractiveSize* size, int defaultWidth, int defaultHeight);
}  // namespace NHOAEditor
