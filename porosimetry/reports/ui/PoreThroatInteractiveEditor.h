// The interactive editor of the pore-throat ratio report, a view of the
// sample's window: the ratios against the cumulative volume percent on a
// logarithmic percent axis, their table, and the sample's runs on graph 3,
// where the report's pressure range is dragged; the ratios are computed
// again at every change.
#pragma once
#include <memory>

#include "forms/QdEditor.h"
#include "porosimetry/reports/ui/JaxtilInteractiveReport.h"

class CPoreThroatRatio;

class CPoreThroatInteractiveEditor : public CQdEditor, public CJaxtilInteractiveReport {
 public:
  enum : int { IDD = 19109 };
  enum : int { kRatioPane = 0, kBlankPane = 1, kTablePane = 2 };

  CPoreThroatInteractiveEditor(CJaxtilSample& sample, CPoreThroatRatio& report, CContainer* frame);

  void UpdateViews() override;
  void FillGraph(int pane, CReportGraphData& graph) override;
  void RefreshGraph(int pane, CReportGraphData& graph) override;
  std::shared_ptr<CReportStdTable> CreateSecondPageTable(CReportPageData& page) override;
  void FillSecondPage(CReportStdTable& table) override;
  void RecalcSecondPage(CReportStdTable& table) override { FillSecondPage(table); }

 private:
  CPoreThroatRatio& report_;
};
