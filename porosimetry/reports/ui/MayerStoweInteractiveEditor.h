// The interactive editor of the Mayer-Stowe report, a view of the sample's
// window: the particle-size distribution of the first intrusion (particle
// percent and incremental volume percent against particle diameter), the
// porosity and break-through ratio of the packed bed, and the sample's runs
// on graph 3, where the report's pressure range is dragged.
#pragma once
#include "forms/QdEditor.h"
#include "porosimetry/reports/ui/JaxtilInteractiveReport.h"

class CMayerStoweReport;

class CMayerStoweInteractiveEditor : public CQdEditor, public CJaxtilInteractiveReport {
 public:
  enum : int { IDD = 19111 };
  enum : int { kPercentPane = 0, kResultPane = 1, kIncrementPane = 2 };

  CMayerStoweInteractiveEditor(CJaxtilSample& sample, CMayerStoweReport& report, CContainer* frame);

  void UpdateViews() override;
  void FillGraph(int pane, CReportGraphData& graph) override;
  void RefreshGraph(int pane, CReportGraphData& graph) override { FillGraph(pane, graph); }
  void FillMainPage(CReportOptionsTable& table) override;

 private:
  CMayerStoweReport& report_;
};
