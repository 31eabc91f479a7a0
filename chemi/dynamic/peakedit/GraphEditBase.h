// NFlowChem::CGraphEditBase and its two editors: the signals of several
// experiments of a flow-chemisorption sample at once, those the report
// options' experiment selection includes. The overlay editor draws them in
// one plot, one y axis per kind of signal (detector, calibrated flow,
// mass spectrometer); the stacked editor gives each its own band. Time or
// temperature on the x axis; the peaks of the overlay are marked and can be
// hidden from the graph's context menu. They only display: the experiments
// are not changed.
#pragma once
#include <memory>
#include <vector>

#include "chemi/dynamic/PeakEditorData.h"
#include "chemi/dynamic/PrepPeakData.h"
#include "forms/QdEditor.h"
#include "reports/output/Interactive.h"

class CContainer;
class CInteractiveSize;
class CFlowChemSample;
class CNexilReportOptions;
class CQdComboBoxField;
class CReportGraphData;
class CChemLibCollectedData;
class CPrepPeakData;

namespace NFlowChem {

class CGraphEditBase : public CQdEditor, public CInteractive {
 public:
  enum : int { IDD_GRAPH_EDIT = 21048, IDC_XAXIS = 128 };
  enum : int { ID_TOGGLE_PEAK_MARKS = 3040, ID_TOGGLE_OVERLAYS = 3041, ID_SELECT_EXPERIMENTS = 3042 };
  enum : unsigned {
    IDS_Y_MASS_SPEC_AXIS = 21110,
    IDS_HIDE_PEAK_MARKS = 22642,
    IDS_INCLUDE_OVERLAYS = 22643,
    IDS_SELECT_EXPERIMENTS = 22644
  };
  // Signal kinds, also the y axis ids of the overlay.
  enum : int { kFlowKind = 2, kDetectorKind = 6, kMassSpecKind = 107 };

  CGraphEditBase(CContainer* frame, CFlowChemSample& sample, bool stacked);
  ~CGraphEditBase() override;

  // The graph and the x-axis choice, once the editor is constructed.
  void Start();
  virtual void BuildCurves(CReportGraphData& graph) = 0;
  void RebuildGraph();
  void AddPeakMarks(CReportGraphData& graph);
  void ApplyPeakMarkVisibility();
  void LayoutPanes();

  bool IsTimeAxis() const { return timeAxis_; }
  size_t GetShownCount() const;
  std::shared_ptr<CPrepPeakData> GetPreparedData() const { return prep_; }
  CNexilReportOptions* GetReportOptions() const { return options_; }
  // The first curve of each mark, and how many there are.
  const std::vector<size_t>& GetMarkCurves() const { return markCurves_; }

  // CInteractive
  plat::Rect GetPaneRect(int pane, int width, int height, int splitX, int splitY) const override;
  void FillGraph(int pane, CReportGraphData& graph) override;
  int AddContextItems(std::vector<plat::MenuItemInfo>& menu, int pos) override;
  bool OnContextCommand(int id, long extra) override;
  void OnUnitSelectionChange() override;

 protected:
  // A y axis with the given id and a curve of experiment i on it.
  void AddExperimentCurve(CReportGraphData& graph, int axisId, size_t i, bool rightAxis, const CStr& title,
                          const CStr& yTitle);
  void AddXAxis(CReportGraphData& graph);
  CStr DetectorTitle(size_t i) const;

 private:
  int OnXAxisSelected(struct zEvent*);

  CFlowChemSample& sample_;
  CNexilReportOptions* options_ = nullptr;
  std::shared_ptr<CPeakEditorData> data_;
  std::shared_ptr<CPrepPeakData> prep_;
  std::vector<std::vector<SPeakRecord>> records_;
  std::vector<CPeakEditorData::SViewState> views_;
  std::vector<size_t> markCurves_;
  // The curve of each experiment (-1: not drawn).
  std::vector<int> curveOf_;
  CQdComboBoxField* xAxis_ = nullptr;
  int xChoice_ = 0;
  bool timeAxis_ = true;
  bool stacked_ = false;
  // The window's size, kept for the next editor under "PeakGraphSize".
  std::unique_ptr<CInteractiveSize> size_;
  std::shared_ptr<bool> alive_;
};

class CStackedEdit : public CGraphEditBase {
 public:
  CStackedEdit(CContainer* frame, CFlowChemSample& sample) : CGraphEditBase(frame, sample, true) {}
  void BuildCurves(CReportGraphData& graph) override;
};

class COverlayEdit : public CGraphEditBase {
 public:
  COverlayEdit(CContainer* frame, CFlowChemSample& sample) : CGraphEditBase(frame, sample, false) {}
  void BuildCurves(CReportGraphData& graph) override;
  // Whether the curves of a kind go to the right axis, given the kinds shown.
  static bool IsRightAxis(int kind, const std::vector<int>& kinds);
};

// The number of signals the graph editors draw: for a breakthrough sample
// (document option 6158) the mass-spectrometer experiments linked to its
// first experiment, else every prepared signal.
size_t CountShownExperiments(const CChemLibCollectedData* collected, const CPrepPeakData* prepared);

}  // namespace NFlowChem
