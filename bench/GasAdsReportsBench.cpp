// The BET and t-plot reports over a full report run: the sample and 25
// overlays (26 data sets) of 1,000 adsorption points each, computed, and the
// same run built into report pages (results, transform plot, isotherm plot,
// t-plot results and graph).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "gasads/reports/BETReportType.h"
#include "gasads/reports/BJHReportType.h"
#include "gasads/reports/DFTReportType.h"
#include "gasads/reports/DubininReportType.h"
#include "gasads/reports/FreundlichReportType.h"
#include "gasads/reports/HKReportType.h"
#include "gasads/reports/LangmuirReportType.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/TPlotReportType.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportModel.h"

namespace {

class CBenchSample : public CGadSampleSource {
 public:
  CBenchSample() {
    prototypes_.SetOwnsItems(1);
    prototypes_.Add(new CBETReportType(static_cast<CCoordSubset*>(nullptr)));
    prototypes_.Add(new CTPlotReportType(static_cast<CCoordSubset*>(nullptr)));
    options_ = std::make_unique<CGasAdsReportOpt>(prototypes_, nullptr, false);
  }
  CFileSpec GetFileSpec() const override { return CFileSpec::FromNative("/bench/SAMPLE.SMP"); }
  CStr GetDescription() const override { return CStr(u"bench"); }
  CReportOptionsBase* GetReportOptions() const override { return options_.get(); }
  const CReportListBase* GetReportList() const override { return options_->GetReportList(); }
  CGasCollPressTable* GetCollectedPressTable() override { return nullptr; }
  CBETReportType& Bet() { return *dynamic_cast<CBETReportType*>(options_->GetReportList()->FindById(103)); }
  CTPlotReportType& TPlot() { return *dynamic_cast<CTPlotReportType*>(options_->GetReportList()->FindById(105)); }

 private:
  CReportListBase prototypes_;
  std::unique_ptr<CGasAdsReportOpt> options_;
};

struct SRun {
  CBenchSample sample;
  GADList data;
  SRun() {
    for (int d = 0; d < 26; ++d) {
      auto gad = std::make_shared<GAD>(sample);
      CPressureTable rows(sample.GetReportList());
      const double c = 80 + d, nm = 80 + 2 * d;
      for (int i = 0; i < 1000; ++i) {
        const double x = 1e-4 + 0.95 * i / 999;
        rows.Add(CPressureData(x * 760, x, c * nm * x / ((1 - x) * (1 + (c - 1) * x)), 0));
      }
      gad->CopyRows(rows);
      gad->adsorptionCount = 1000;
      gad->crossSectionalArea = 0.162;
      gad->densityConversion = 0.0015468;
      data.push_back(gad);
    }
    CBETReportType& bet = sample.Bet();
    bet.outputs = {1, 1, 1, 1};
    bet.flags[CBETReportType::kTransformOverlays] = bet.flags[CBETReportType::kIsothermOverlays] = 1;
    sample.TPlot().plot.SetFlag(kPlotAllDataSets, 1);
  }
};

void BM_BETOver26DataSets(benchmark::State& state) {
  SRun run;
  CBETReportType& bet = run.sample.Bet();
  for (auto _ : state) benchmark::DoNotOptimize(bet.DoPlotReport(run.data, bet.GetDataSetCount(run.data)));
}
BENCHMARK(BM_BETOver26DataSets)->Unit(benchmark::kMicrosecond);

void BM_TPlotOver26DataSets(benchmark::State& state) {
  SRun run;
  CTPlotReportType& t = run.sample.TPlot();
  for (auto _ : state) benchmark::DoNotOptimize(t.DoPlotReport(run.data, t.GetDataSetCount(run.data)));
}
BENCHMARK(BM_TPlotOver26DataSets)->Unit(benchmark::kMillisecond);

// Both reports computed and built into their pages.
void BM_BETAndTPlotRunToDocument(benchmark::State& state) {
  SRun run;
  for (auto _ : state) {
    CReportModel model(CStr(u"bench"));
    for (CReportType* type : {static_cast<CReportType*>(&run.sample.Bet()), static_cast<CReportType*>(&run.sample.TPlot())}) {
      const bool ok = type->DoPlotReport(run.data, type->GetDataSetCount(run.data));
      const uint16_t pages = ok ? type->GetSelectedOutputCount() : 1;
      for (uint16_t p = 0; p < pages; ++p) {
        auto page = model.AddPage(type->GetPageTitle(p));
        type->BuildPage(p, *page, run.data, nullptr);
      }
    }
    benchmark::DoNotOptimize(model);
  }
}
BENCHMARK(BM_BETAndTPlotRunToDocument)->Unit(benchmark::kMillisecond);

// An entered isotherm of one point with nine reports selected, as a person
// reports a sample switched to entered data: every report computed (most
// say they have too few points) and built into its pages. Opening the
// report window costs this, and it must stay well under a second.
class COnePointSample : public CGadSampleSource {
 public:
  COnePointSample() {
    prototypes_.SetOwnsItems(1);
    prototypes_.Add(new CBETReportType(static_cast<CCoordSubset*>(nullptr)));
    prototypes_.Add(new CLangmuirReportType(static_cast<CCoordSubset*>(nullptr)));
    prototypes_.Add(new CFreundlichReportType(static_cast<CCoordSubset*>(nullptr)));
    prototypes_.Add(new CTPlotReportType(static_cast<CCoordSubset*>(nullptr)));
    prototypes_.Add(new CBJHAdReportType(static_cast<CCoordSubset*>(nullptr)));
    prototypes_.Add(new CBJHDesReportType(static_cast<CCoordSubset*>(nullptr)));
    prototypes_.Add(new CHKReportType(static_cast<CCoordSubset*>(nullptr)));
    prototypes_.Add(new CDFTPoreSizeReportType(static_cast<CCoordSubset*>(nullptr)));
    prototypes_.Add(new CDubininReportType(static_cast<CCoordSubset*>(nullptr)));
    options_ = std::make_unique<CGasAdsReportOpt>(prototypes_, nullptr, false);
  }
  CFileSpec GetFileSpec() const override { return CFileSpec::FromNative("/bench/ENTERED.SMP"); }
  CStr GetDescription() const override { return CStr(u"entered"); }
  CReportOptionsBase* GetReportOptions() const override { return options_.get(); }
  const CReportListBase* GetReportList() const override { return options_->GetReportList(); }
  CGasCollPressTable* GetCollectedPressTable() override { return nullptr; }
  std::vector<CReportType*> Types() const {
    std::vector<CReportType*> out;
    const CReportListBase* list = options_->GetReportList();
    for (uint16_t i = 0; list && i < list->GetCount(); ++i)
      if (auto* t = dynamic_cast<CReportType*>(list->GetAt(i))) out.push_back(t);
    return out;
  }

 private:
  CReportListBase prototypes_;
  std::unique_ptr<CGasAdsReportOpt> options_;
};

void BM_EnteredOnePointNineReportsToDocument(benchmark::State& state) {
  COnePointSample sample;
  GADList data;
  auto gad = std::make_shared<GAD>(sample);
  CPressureTable rows(sample.GetReportList());
  rows.Add(CPressureData(0, 0, 0, 0));
  gad->CopyRows(rows);
  gad->adsorptionCount = 1;
  gad->crossSectionalArea = 0.162;
  gad->densityConversion = 0.0015468;
  data.push_back(gad);
  const std::vector<CReportType*> types = sample.Types();
  if (types.size() != 9) {
    state.SkipWithError("the nine report types are not all in the list");
    return;
  }
  for (auto _ : state) {
    CReportModel model(CStr(u"bench"));
    for (CReportType* type : types) {
      const bool ok = type->DoPlotReport(data, type->GetDataSetCount(data));
      const uint16_t pages = ok ? type->GetSelectedOutputCount() : 0;
      for (uint16_t p = 0; p < pages; ++p) {
        auto page = model.AddPage(type->GetPageTitle(p));
        type->BuildPage(p, *page, data, nullptr);
      }
    }
    benchmark::DoNotOptimize(model);
  }
}
BENCHMARK(BM_EnteredOnePointNineReportsToDocument)->Unit(benchmark::kMillisecond);

}  // namespace
