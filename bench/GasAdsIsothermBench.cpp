// The isotherm report of a 1,000-point sample with 25 overlays: the run
// (data-set isotherms, messages) and all its pages (the tabular page and
// the five graphs with every overlay's branches).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "gasads/GAD.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/IsothermReport.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportModel.h"

namespace {

class CBenchSample : public CGadSampleSource {
 public:
  explicit CBenchSample(int n) : name_("S" + std::to_string(n)) {
    prototypes_.SetOwnsItems(1);
    prototypes_.Add(new CIsothermReportType(static_cast<CCoordSubset*>(nullptr)));
    options_ = std::make_unique<CGasAdsReportOpt>(prototypes_, nullptr, false);
  }
  CFileSpec GetFileSpec() const override { return CFileSpec::FromNative("/data/" + name_ + ".SMP"); }
  CStr GetDescription() const override { return CStr::FromUtf8(name_); }
  CReportOptionsBase* GetReportOptions() const override { return options_.get(); }
  const CReportListBase* GetReportList() const override { return options_->GetReportList(); }
  CGasCollPressTable* GetCollectedPressTable() override { return nullptr; }
  CIsothermReportType& Iso() {
    return *dynamic_cast<CIsothermReportType*>(options_->GetReportList()->FindById(CIsothermReportType::kListId));
  }

  // 700 adsorption points up to p/p0 0.999, then 300 desorption points.
  std::shared_ptr<GAD> MakeData() {
    auto gad = std::make_shared<GAD>(*this);
    CPressureTable rows(options_->GetReportList());
    for (int i = 0; i < 1000; ++i) {
      const double x = i < 700 ? 0.001 + 0.998 * i / 699 : 0.999 - 0.9 * (i - 700) / 299;
      const double q = 150 * x / (0.05 + x) + (i < 700 ? 0 : 5);
      rows.Add(CPressureData(x * 760, x, q, 0, static_cast<uint16_t>(i)));
    }
    gad->CopyRows(rows);
    gad->adsorptionCount = 700;
    gad->desorptionCount = 300;
    return gad;
  }

 private:
  std::string name_;
  CReportListBase prototypes_;
  std::unique_ptr<CGasAdsReportOpt> options_;
};

void BM_IsothermReport1000With25Overlays(benchmark::State& state) {
  std::vector<std::unique_ptr<CBenchSample>> samples;
  GADList data;
  for (int i = 0; i < 26; ++i) {
    samples.push_back(std::make_unique<CBenchSample>(i));
    data.push_back(samples.back()->MakeData());
  }
  CIsothermReportType& iso = samples[0]->Iso();
  iso.plots[0].SetFlag(kPlotAllDataSets, 1);
  for (auto _ : state) {
    iso.ClearMessages();
    benchmark::DoNotOptimize(iso.DoPlotReport(data, iso.GetDataSetCount(data)));
    const uint16_t pages = iso.GetSelectedOutputCount();
    for (uint16_t p = 0; p < pages; ++p) {
      CReportPageData page(iso.GetPageTitle(p));
      benchmark::DoNotOptimize(iso.BuildPage(p, page, data, nullptr));
    }
  }
}
BENCHMARK(BM_IsothermReport1000With25Overlays)->Unit(benchmark::kMillisecond);

}  // namespace
