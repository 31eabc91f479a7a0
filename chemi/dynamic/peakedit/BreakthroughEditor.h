// CBreakthroughEditor: the interactive editor of a breakthrough run — the
// signal of every gas component in one graph, shifted to a common zero and
// scaled to a common height when the user asks, with the time intervals
// common to all components as the marks of the graph. It is the peak
// editor with its own panel (CBreakthroughSubEditor) and graph
// (NBreakthrough::CEditGraphWin); the intervals are saved with the sample
// as every experiment's peak table.
#pragma once
#include <cstdint>

#include "chemi/dynamic/peakedit/BreakthroughSubEditor.h"
#include "chemi/dynamic/peakedit/PeakEditor.h"

class CBreakthroughEditor : public CPeakEditor {
 public:
  enum : unsigned { IDS_Y_AXIS = 21110, IDS_CURVE = 21111 };
  static constexpr int kXAxis = 1, kYAxis = 107;

  CBreakthroughEditor(CContainer* frame, CFlowChemSample& sample, const std::vector<CExperiment*>& group);
  ~CBreakthroughEditor() override;

  // The x range follows the selected interval at the next build.
  void RequestRangeUpdate() { rangePending_ = 1; }
  void SetCurvesDirty() { curvesDirty_ = 1; }

  void FillGraph(int pane, CReportGraphData& graph) override;
  void RefreshGraph(int pane, CReportGraphData& graph) override;

  // The shown values of one curve: shifted by its smallest value (zero),
  // then scaled so that the reference level reads 1 (normalise); the
  // reference is the curve's level at the end of its first interval, else
  // its largest value. A flat curve keeps the factor 1.
  static std::vector<double> ShownCurve(std::vector<double> y, bool zero, bool normalize, const double* firstEndLevel);

 protected:
  CParamSubEditor* NewPanel() override;
  void OnAllCleared() override;

 private:
  void BuildCurves(CReportGraphData& graph);
  void FitRange(CReportGraphData& graph);

  uint8_t cachedZero_ = 0, cachedNormalize_ = 0, curvesDirty_ = 0, rangePending_ = 1;
};
