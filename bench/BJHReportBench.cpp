// The BJH desorption report of a sample with 25 overlays, every data set a
// 1,000-point isotherm (500 adsorption, 500 desorption points) of its own
// sample: the run (26 BJH calculations, each with its own sample's settings)
// and the pages (tabular page and the six plots, each plot with all 26
// curves).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "gasads/reports/BJHReportType.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsReportOpt.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportModel.h"

namespace {

constexpr uint16_t kBjhDesorption = 107;

class CPoreBenchSample : public CGadSampleSource {
 public:
  explicit CPoreBenchSample(int n) : name_("PORE" + std::to_string(n)) {
    prototypes_.SetOwnsItems(1);
    prototypes_.Add(new CBJHDesReportType(static_cast<CCoordSubset*>(nullptr)));
    options_ = std::make_unique<CGasAdsReportOpt>(prototypes_, nullptr, false);
    Type().Reset();
  }
  CFileSpec GetFileSpec() const override { return CFileSpec::FromNative("/bench/" + name_ + ".SMP"); }
  CStr GetDescription() const override { return CStr::FromUtf8(name_); }
  CReportOptionsBase* GetReportOptions() const override { return options_.get(); }
  const CReportListBase* GetReportList() const override { return options_->GetReportList(); }
  CGasCollPressTable* GetCollectedPressTable() override { return nullptr; }
  CBJHBaseReportType& Type() {
    return *dynamic_cast<CBJHBaseReportType*>(options_->GetReportList()->FindById(kBjhDesorption));
  }

  // A mesoporous isotherm: a monolayer-multilayer rise and a condensation
  // step near p/p0 `step` (desorption 0.02 lower), quantities in cm3 STP/g.
  std::shared_ptr<GAD> MakeData(double step) {
    auto q = [](double p, double s) {
      return 120 * (1 - std::exp(-40 * p)) + 30 * p + 250 / (1 + std::exp(-(p - s) / 0.008));
    };
    auto gad = std::make_shared<GAD>(*this);
    CPressureTable rows(options_->GetReportList());
    const int half = 500;
    for (int i = 0; i < half; ++i) {
      const double p = 0.01 + 0.98 * i / (half - 1);
      rows.Add(CPressureData(p * 760.0, p, q(p, step), 0));
    }
    for (int i = 0; i < half; ++i) {
      const double p = 0.985 - 0.93 * i / (half - 1);
      rows.Add(CPressureData(p * 760.0, p, q(p, step - 0.02), 0));
    }
    gad->CopyRows(rows);
    gad->adsorptionCount = half;
    gad->desorptionCount = half;
    gad->densityConversion = 0.0015468;
    gad->mnemonic = CStr(u"N2");
    gad->analysisTemperature = 77.35;
    return gad;
  }

 private:
  std::string name_;
  CReportListBase prototypes_;
  std::unique_ptr<CGasAdsReportOpt> options_;
};

struct SBjhRun {
  std::vector<std::unique_ptr<CPoreBenchSample>> samples;
  GADList data;
  std::unique_ptr<CBJHBaseReportType> report;

  SBjhRun() {
    auto select = [](CBJHBaseReportType& t) {
      for (int k = kBJHTabular; k <= kBJHAreaLogDeriv; ++k) t.reportFlags[static_cast<size_t>(k)] = 1;
      for (CBJHPlotData& p : t.Plots) p.OverlayData = CBJHPlotData::AllDataSets;
    };
    for (int i = 0; i < 26; ++i) {
      samples.push_back(std::make_unique<CPoreBenchSample>(i));
      select(samples.back()->Type());
      data.push_back(samples.back()->MakeData(0.35 + 0.01 * i));
    }
    // The run's own instance, with the settings of the sample's.
    report.reset(dynamic_cast<CBJHBaseReportType*>(samples[0]->Type().Clone(nullptr)));
    report->Reset();
    select(*report);
  }
};

void BM_BJHReportWithOverlays(benchmark::State& state) {
  SBjhRun run;
  const bool pages = state.range(0) != 0;
  size_t items = 0, curves = 0;
  for (auto _ : state) {
    run.report->ClearMessages();
    if (!run.report->DoPlotReport(run.data, 26)) {
      state.SkipWithError("the BJH run failed");
      return;
    }
    if (!pages) continue;
    const uint16_t n = run.report->GetSelectedOutputCount();
    for (uint16_t i = 0; i < n; ++i) {
      CReportPageData page(CStr(u"bench"));
      run.report->BuildPage(i, page, run.data, nullptr);
      items += page.GetItemCount();
      for (size_t k = 0; k < page.GetItemCount(); ++k)
        if (auto* g = dynamic_cast<CReportGraphData*>(page.GetItem(k))) curves += g->GetCurves().size();
    }
  }
  const double per = static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["items"] = static_cast<double>(items) / per;
  state.counters["curves"] = static_cast<double>(curves) / per;
}
// range(0): 0 the run only, 1 the run and every page.
BENCHMARK(BM_BJHReportWithOverlays)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
