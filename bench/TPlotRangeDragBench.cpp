// What one step of a t-plot thickness-range drag costs, without windows: the
// range stored, the report recalculated for the edited sample (the editor
// plots the sample alone while it has no overlays), the t-plot graph's
// curves refilled and the result rows written, on an isotherm of 1,000
// adsorption points. Each step moves the upper end, as a drag does.
#include <benchmark/benchmark.h>

#include <memory>

#include "gasads/GAD.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/TPlotReportType.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace {

class CDragSample : public CGadSampleSource {
 public:
  CDragSample() {
    prototypes_.SetOwnsItems(1);
    prototypes_.Add(new CTPlotReportType(static_cast<CCoordSubset*>(nullptr)));
    options_ = std::make_unique<CGasAdsReportOpt>(prototypes_, nullptr, false);
  }
  CFileSpec GetFileSpec() const override { return CFileSpec::FromNative("/bench/DRAG.SMP"); }
  CStr GetDescription() const override { return CStr(u"drag"); }
  CReportOptionsBase* GetReportOptions() const override { return options_.get(); }
  const CReportListBase* GetReportList() const override { return options_->GetReportList(); }
  CGasCollPressTable* GetCollectedPressTable() override { return nullptr; }
  CTPlotReportType& TPlot() { return *dynamic_cast<CTPlotReportType*>(options_->GetReportList()->FindById(105)); }

 private:
  CReportListBase prototypes_;
  std::unique_ptr<CGasAdsReportOpt> options_;
};

void BM_TPlotRangeDragStep(benchmark::State& state) {
  CDragSample sample;
  GADList data;
  auto gad = std::make_shared<GAD>(sample);
  CPressureTable rows(sample.GetReportList());
  // A BET-shaped isotherm of a mesoporous silica (C 100, monolayer 80 cm3/g).
  for (int i = 0; i < 1000; ++i) {
    const double x = 1e-3 + 0.9 * i / 999;
    rows.Add(CPressureData(x * 760, x, 100 * 80 * x / ((1 - x) * (1 + 99 * x)), 0));
  }
  gad->CopyRows(rows);
  gad->adsorptionCount = 1000;
  gad->crossSectionalArea = 0.162;
  gad->densityConversion = 0.0015468;
  data.push_back(gad);

  CTPlotReportType& t = sample.TPlot();
  t.SetBeingEdited(true);
  t.DoPlotReport(data, t.GetDataSetCount(data));
  CReportGraphData graph;
  t.BuildEditorGraph(graph, data);
  CReportModel model(CStr(u"bench"));
  auto page = model.AddPage(CStr(u"t-plot"));
  int step = 0;
  for (auto _ : state) {
    t.SetThicknessRange(3.5, 5.0 + 0.01 * (step++ % 200));
    t.DoPlotReport(data, t.GetDataSetCount(data));
    t.RefreshCurves(graph, data);
    CReportOptionsTable table(page.get(), CFormattedText(CStr(u"Results")), 75, 775);
    t.AddResultRows(table, data);
    benchmark::DoNotOptimize(table);
  }
  state.counters["points"] = 1000;
}
BENCHMARK(BM_TPlotRangeDragStep)->Unit(benchmark::kMicrosecond);

}  // namespace
