// The micropore reports on a 1,000-point adsorption branch: the
// Horvath-Kawazoe run with the slit distribution and its cylinder and sphere
// overlays (three calculations), and the MP method's envelope, grid and
// table.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "gasads/GAD.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/HKReportType.h"
#include "gasads/reports/MPMethodReportType.h"
#include "reports/framework/ReportListBase.h"

namespace {

class CMicroBenchSample : public CGadSampleSource {
 public:
  CMicroBenchSample() {
    prototypes_.SetOwnsItems(1);
    prototypes_.Add(new CHKReportType(static_cast<CCoordSubset*>(nullptr)));
    prototypes_.Add(new CMPMethodReportType(static_cast<CCoordSubset*>(nullptr)));
    options_ = std::make_unique<CGasAdsReportOpt>(prototypes_, nullptr, false);
  }
  CFileSpec GetFileSpec() const override { return CFileSpec::FromNative("/bench/MICRO.SMP"); }
  CStr GetDescription() const override { return CStr(u"bench"); }
  CReportOptionsBase* GetReportOptions() const override { return options_.get(); }
  const CReportListBase* GetReportList() const override { return options_->GetReportList(); }
  CGasCollPressTable* GetCollectedPressTable() override { return nullptr; }
  CHKReportType& HK() { return *dynamic_cast<CHKReportType*>(options_->GetReportList()->FindById(108)); }

 private:
  CReportListBase prototypes_;
  std::unique_ptr<CGasAdsReportOpt> options_;
};

// A type-I isotherm (Langmuir, 300 cm3/g, b = 1e5) on 1,000 points spread
// logarithmically from p/p0 1e-7 to the given upper pressure.
struct SMicroRun {
  CMicroBenchSample sample;
  GADList data;
  explicit SMicroRun(double upper) {
    auto gad = std::make_shared<GAD>(sample);
    CPressureTable rows(sample.GetReportList());
    for (int i = 0; i < 1000; ++i) {
      const double x = 1e-7 * std::pow(upper / 1e-7, i / 999.0);
      rows.Add(CPressureData(x * 760, x, 300 * 1e5 * x / (1 + 1e5 * x), 0));
    }
    gad->CopyRows(rows);
    gad->adsorptionCount = 1000;
    gad->densityConversion = 0.0015468;
    gad->analysisTemperature = 77.35;
    data.push_back(gad);
    sample.HK().physParams->Select(3);
  }
};

void BM_HKThreePoreModels(benchmark::State& state) {
  SMicroRun run(0.18);
  CHKReportType report(static_cast<CCoordSubset*>(nullptr));
  report.plots[HKPlot1].overlay = HKOverlayCylinderModel;
  report.plots[HKPlot2].overlay = HKOverlaySphereModel;
  for (auto _ : state) {
    report.ClearMessages();
    benchmark::DoNotOptimize(report.DoPlotReport(run.data, 1));
  }
  state.SetItemsProcessed(state.iterations() * 3000);
}
BENCHMARK(BM_HKThreePoreModels)->Unit(benchmark::kMillisecond);

void BM_MPMethod(benchmark::State& state) {
  SMicroRun run(0.9);
  CMPMethodReportType report(static_cast<CCoordSubset*>(nullptr));
  for (auto _ : state) {
    report.ClearMessages();
    benchmark::DoNotOptimize(report.DoPlotReport(run.data, 1));
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_MPMethod)->Unit(benchmark::kMillisecond);

}  // namespace
