// The interactive editor of the fractal-dimension report, a view of the
// sample's window: the two fit windows dragged on their own graphs of the
// first intrusion (pressure against cumulative volume, both logarithmic),
// each with its fit and the dimension 3 - s beneath the title, the
// threshold graph, and the sample's runs on graph 3, where the report's
// pressure range is dragged. Every change fits again and is the sample's
// to save.
#pragma once
#include "forms/QdEditor.h"
#include "porosimetry/reports/ui/JaxtilInteractiveReport.h"

class CFractalDimension;

class CFractalDimensionInteractiveEditor : public CQdEditor, public CJaxtilInteractiveReport {
 public:
  enum : int { IDD = 19110 };
  enum : int { kWindow1Pane = 0, kThresholdPane = 1, kWindow2Pane = 2 };
  enum : unsigned { IDS_THRESHOLD_SUBTITLE = 19901, IDS_NOT_FITTED = 2220 };

  CFractalDimensionInteractiveEditor(CJaxtilSample& sample, CFractalDimension& report, CContainer* frame);

  void FillGraph(int pane, CReportGraphData& graph) override;
  void RefreshGraph(int pane, CReportGraphData& graph) override { FillGraph(pane, graph); }
  void ApplyGraphRange(int pane, double low, double high) override;

 private:
  void FillWindowGraph(int pane, CReportGraphData& graph);
  void FillThresholdGraph(CReportGraphData& graph);

  CFractalDimension& report_;
  bool building_ = true;
};
