// NFlowChem::CGraphEditBase and its two editors: the signals of several
// experiments of a flow-chemisorption sample at once, those the report
// options' experiment selection includes. The overlay editor draws them in
// one plot, one y axis per kind of signal (detector, calibrated flow,
// mass spectrometer); the stacked editor gives each its own band. Time or
// temperature on the x axis; the peaks are marked on their signal (apex
// numbered, hidden with it) and the marks can be hidden from the graph's
// context menu. The overlay samples the report options name join in when
// asked for. They only display: the experiments are not changed.
#pragma once
#include <memory>
#include <vector>

#include "chemi/dynamic/PeakEditorData.h"
#include "chemi/dynamic/PrepPeakData.h"
#include "forms/QdEditor.h"
#include "reports/output/Interactive.h"

class CContainer;
class CInteractiveSize;
class CReportGraphAxis;
class CReportGraphCurve;
class CReportGraphWin;
class CFlowChemSample;
class CNexilReportOptions;
class CQdComboBoxField;
class CReportGraphData;
class CChemLibCollectedData;
class CPrepPeakData;

namespace NFlowChem {

class CGraphEditBase : public CQdEditor, public CInteractive {
 public:
  enum : int { IDD_GRAPH_EDIT = 21048, IDC_XAXIS = 128, IDR_GRAPH_EDIT_MENU = 21047 };
  enum : int { ID_TOGGLE_PEAK_MARKS = 3040, ID_TOGGLE_OVERLAYS = 3041, ID_SELECT_EXPERIMENTS = 3042 };
  enum : unsigned {
    IDS_Y_MASS_SPEC_AXIS = 21110,
    IDS_HIDE_PEAK_MARKS = 22642,
    IDS_INCLUDE_OVERLAYS = 22643,
    IDS_SELECT_EXPERIMENTS = 22644
  };
  // Signal kinds, also the y axis ids of the overlay.
  enum : int { kFlowKind = 2, kDetectorKind = 6, kMassSpecKind = 107 };

  enum : unsigned { WM_REBUILD_REQUEST = 0x0593 };

  CGraphEditBase(CContainer* frame, CFlowChemSample& sample, bool stacked);
  ~CGraphEditBase() override;

  // The fields, the graph in its window (stacked: one band per signal) and
  // the size the view asks of its frame, once the editor is constructed.
  void InitGraph(bool stacked);
  // The current graph item handed to a new graph window.
  void AttachGraph();
  virtual void BuildCurves(CReportGraphData& graph) = 0;
  void RebuildGraph();
  // The record saved, then the graph built again on the x axis chosen
  // (0 time, 1 temperature). Answers 1.
  int OnRebuildRequest(int selection);
  void AddPeakMarks(CReportGraphData& graph);
  void ApplyPeakMarkVisibility();
  // The graph window laid over the view at this size.
  virtual void ResizeContent(int type, int width, int height);
  virtual void UpdateScrollSizes();
  void LayoutPanes() { UpdateScrollSizes(); }

  bool IsTimeAxis() const { return timeAxis_; }
  size_t GetShownCount() const;
  std::shared_ptr<CPrepPeakData> GetPreparedData() const { return prep_; }
  CNexilReportOptions* GetReportOptions() const { return options_; }
  CFlowChemSample& GetSample() const { return sample_; }
  // The signal curves that carry peak marks linked behind them.
  const std::vector<size_t>& GetMarkCurves() const { return markCurves_; }
  // The number of samples whose experiments are shown (1 + the overlays
  // that opened).
  size_t GetSampleCount() const { return sampleCount_; }

  // CInteractive
  plat::Rect GetPaneRect(int pane, int width, int height, int splitX, int splitY) const override;
  void FillGraph(int pane, CReportGraphData& graph) override;
  int AddContextItems(std::vector<plat::MenuItemInfo>& menu, int pos) override { return pos + AddMenuItems(menu, pos); }
  bool OnContextCommand(int id, long extra) override { return OnMenuCommand(id) != 0; }
  void OnUnitSelectionChange() override;
  void OnMessage(unsigned message, int64_t wParam, int64_t lParam) override;
  // The editor's items of the graph's context menu, inserted at pos;
  // answers how many.
  int AddMenuItems(std::vector<plat::MenuItemInfo>& menu, int pos);
  int OnMenuCommand(int command);

 protected:
  // A y axis with the given id and a curve of experiment i on it.
  void AddExperimentCurve(CReportGraphData& graph, int axisId, size_t i, bool rightAxis, const CStr& title,
                          const CStr& yTitle);
  CStr DetectorTitle(size_t i) const;
  CReportGraphWin* GraphWindow() const;

 private:
  int OnXAxisSelected(struct zEvent*);
  void AddOverlaySamples(size_t& experiments);
  int XAxisSelection() const { return xAxis_ ? xChoice_ : 0; }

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
  size_t sampleCount_ = 1;
  // The window's size, kept for the next editor under "PeakGraphSize".
  std::unique_ptr<CInteractiveSize> size_;
  std::shared_ptr<bool> alive_;
};

class CStackedEdit : public CGraphEditBase {
 public:
  CStackedEdit(CContainer* frame, CFlowChemSample& sample) : CGraphEditBase(frame, sample, true) {}
  void BuildCurves(CReportGraphData& graph) override;
  // Never squeezed below the bands' needs: a smaller view scrolls.
  void ResizeContent(int type, int width, int height) override;
  void UpdateScrollSizes() override;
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

// The editors, made only when what they show is there: the overlay editor
// needs the sample, its collected data and its report options, the stacked
// editor its report options. Owned by the frame's pages.
COverlayEdit* CreateOverlayEditor(CContainer* frame, CChemLibCollectedData* collected, CNexilReportOptions* options,
                                  CFlowChemSample* sample);
CStackedEdit* CreateStackedEditor(CContainer* frame, CChemLibCollectedData* collected, CNexilReportOptions* options,
                                  CFlowChemSample* sample);

// The x axis (id 1) of the peak graphs: time in minutes from 0, or the
// temperature in the user's unit. flag: the axis's option flag.
CReportGraphAxis* AddXAxis(CReportGraphData& graph, bool timeAxis, int flag, bool breakthrough);
// A signal curve in the look of its experiment: colour index 0 in the first
// series' symbol and colour, index n in the colour of series n + 2 (paled
// when pale is non-zero), drawn as a solid line, shown.
CReportGraphCurve* AddSignalCurve(CReportGraphData& graph, CDataSetColumn::Ptr x, CDataSetColumn::Ptr y,
                                  CDataSetColumn::Ptr extra, int xAxis, int yAxis, uint16_t colourIndex,
                                  uint16_t pale, const CStr& title);
// Every mark curve in use that has points linked behind the signal curve,
// with its apex numbers, shown and hidden with it. Answers how many.
size_t LinkPeakMarks(CReportGraphCurve& signal, const CPrepPeakData::Curves& marks);
// The graph window placed over the view at the scroll positions with this
// size; a field given (the x-axis choice) lies centred at its bottom, over
// the graph.
void SetGraphWindowRegion(plat::Window* graph, plat::Window* field, int width, int height, int hScroll, int vScroll);

}  // namespace NFlowChem
