// The interactive editor of the Reverberi report, a view of the sample's
// window: the cumulative-volume and log-differential graphs of every pair
// of re-intrusions with self-scaling pore-size axes, their map, and the
// sample's runs (every cycle) on graph 3, where the report's pressure range
// is dragged; the comparison is made again at every change.
#pragma once
#include "forms/QdEditor.h"
#include "porosimetry/reports/ui/JaxtilInteractiveReport.h"

class CReverberiReport;

class CReverberiReportInteractiveEditor : public CQdEditor, public CJaxtilInteractiveReport {
 public:
  enum : int { IDD = 19113 };
  enum : int { kCumulativePane = 0, kLogDiffPane = 1, kMapPane = 2 };

  CReverberiReportInteractiveEditor(CJaxtilSample& sample, CReverberiReport& report, CContainer* frame);
  ~CReverberiReportInteractiveEditor() override;

  void UpdateViews() override;
  void FillGraph(int pane, CReportGraphData& graph) override;
  void RefreshGraph(int pane, CReportGraphData& graph) override { FillGraph(pane, graph); }

 private:
  CReverberiReport& report_;
};
