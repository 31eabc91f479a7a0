// The interactive editor of the material compressibility report, a view of
// the sample's window: the first intrusion's volumes against pressure with
// the quadratic fitted inside the fit window, which the user drags on that
// graph; the results and the table of fitted points; the sample's runs on
// graph 3, where the report's pressure range is dragged. When the report
// parameters take the sample-compressibility correction from this fit,
// moving the window changes the reduced data too, and they are prepared
// again at every change.
#pragma once
#include "forms/QdEditor.h"
#include "porosimetry/reports/ui/JaxtilInteractiveReport.h"

class CMaterialCompressibility;

class CMaterialCompressibilityInteractiveEditor : public CQdEditor, public CJaxtilInteractiveReport {
 public:
  enum : int { IDD = 19108 };
  enum : int { kFitPane = 0, kResultPane = 1, kTablePane = 2 };

  CMaterialCompressibilityInteractiveEditor(CJaxtilSample& sample, CMaterialCompressibility& report, CContainer* frame);

  void UpdateViews() override;
  void FillGraph(int pane, CReportGraphData& graph) override;
  void RefreshGraph(int pane, CReportGraphData& graph) override { FillGraph(pane, graph); }
  void FillMainPage(CReportOptionsTable& table) override;
  std::shared_ptr<CReportStdTable> CreateSecondPageTable(CReportPageData& page) override;
  void FillSecondPage(CReportStdTable& table) override;
  void ApplyGraphRange(int pane, double low, double high) override;
  // Whether the reduction takes its compressibility from this report.
  bool RebuildsData() const { return rebuild_; }

 private:
  bool Fit();

  CMaterialCompressibility& report_;
  bool rebuild_ = false;
  bool building_ = true;
};
