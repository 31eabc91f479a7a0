// The alpha-s report and the summary page over a full report run: the sample
// and 25 overlays (26 data sets) of 1,000 adsorption points each; alpha-s
// computed, then every page of summary, BET, t-plot and alpha-s built into
// one report document, and that document written as a PDF file to the
// temporary folder (the PDF library must lie beside the benchmark program).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "gasads/reports/AlphaSReportType.h"
#include "gasads/reports/BETReportType.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/SummaryReport.h"
#include "gasads/reports/TPlotReportType.h"
#include "platform/FileSystem.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportModel.h"
#include "reports/output/PdfExport.h"

namespace {

class CBenchSample : public CGadSampleSource {
 public:
  CBenchSample() {
    prototypes_.SetOwnsItems(1);
    prototypes_.Add(new CSummaryReportType(static_cast<CCoordSubset*>(nullptr)));
    prototypes_.Add(new CBETReportType(static_cast<CCoordSubset*>(nullptr)));
    prototypes_.Add(new CTPlotReportType(static_cast<CCoordSubset*>(nullptr)));
    prototypes_.Add(new CAlphaSReportType(static_cast<CCoordSubset*>(nullptr)));
    options_ = std::make_unique<CGasAdsReportOpt>(prototypes_, nullptr, false);
  }
  CFileSpec GetFileSpec() const override { return CFileSpec::FromNative("/bench/SAMPLE.SMP"); }
  CStr GetDescription() const override { return CStr(u"bench"); }
  CReportOptionsBase* GetReportOptions() const override { return options_.get(); }
  const CReportListBase* GetReportList() const override { return options_->GetReportList(); }
  CGasCollPressTable* GetCollectedPressTable() override { return nullptr; }
  template <class T>
  T& Get(ReportID id) {
    return *dynamic_cast<T*>(options_->GetReportList()->FindById(id));
  }

 private:
  CReportListBase prototypes_;
  std::unique_ptr<CGasAdsReportOpt> options_;
};

double Bet(double nm, double c, double x) { return nm * c * x / ((1 - x) * (1 - x + c * x)); }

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
        rows.Add(CPressureData(x * 760, x, Bet(nm, c, x), 0));
      }
      gad->CopyRows(rows);
      gad->adsorptionCount = 1000;
      gad->crossSectionalArea = 0.162;
      gad->densityConversion = 0.0015468;
      gad->analysisTemperature = 77.355;
      data.push_back(gad);
    }
    // A reference of 200 points: the amounts of the BET isotherm of C 100.
    CAlphaSReportType& a = sample.Get<CAlphaSReportType>(116);
    a.Reset();
    a.reference.clear();
    for (int i = 0; i < 200; ++i) {
      const double x = 0.001 + 0.95 * i / 199;
      a.reference.emplace_back(x, Bet(10, 100, x));
    }
    a.referenceArea = 43.5;
    a.SetAlphaSRange(0.5, 1.5);
    a.plot.SetFlag(kPlotAllDataSets, 1);
    sample.Get<CSummaryReportType>(100).Reset();
    CBETReportType& bet = sample.Get<CBETReportType>(103);
    bet.outputs = {1, 1, 1, 1};
    bet.flags[CBETReportType::kTransformOverlays] = bet.flags[CBETReportType::kIsothermOverlays] = 1;
    sample.Get<CTPlotReportType>(105).plot.SetFlag(kPlotAllDataSets, 1);
  }

  std::unique_ptr<CReportModel> Document() {
    auto model = std::make_unique<CReportModel>(CStr(u"bench"));
    for (ReportID id : {100, 103, 105, 116}) {
      auto* type = dynamic_cast<CReportType*>(sample.GetReportList()->FindById(id));
      const bool ok = type->DoPlotReport(data, type->GetDataSetCount(data));
      const uint16_t pages = ok ? type->GetSelectedOutputCount() : 1;
      for (uint16_t p = 0; p < pages; ++p) {
        auto page = model->AddPage(type->GetPageTitle(p));
        type->BuildPage(p, *page, data, nullptr);
      }
    }
    return model;
  }
};

void BM_AlphaSOver26DataSets(benchmark::State& state) {
  SRun run;
  CAlphaSReportType& a = run.sample.Get<CAlphaSReportType>(116);
  for (auto _ : state) benchmark::DoNotOptimize(a.DoPlotReport(run.data, a.GetDataSetCount(run.data)));
}
BENCHMARK(BM_AlphaSOver26DataSets)->Unit(benchmark::kMillisecond);

// The summary page alone: it runs BET and t-plot again and computes its
// single-point values.
void BM_SummaryPage(benchmark::State& state) {
  SRun run;
  CSummaryReportType& s = run.sample.Get<CSummaryReportType>(100);
  for (auto _ : state) {
    CReportPageData page(CStr(u"summary"));
    benchmark::DoNotOptimize(s.BuildPage(0, page, run.data, nullptr));
  }
}
BENCHMARK(BM_SummaryPage)->Unit(benchmark::kMillisecond);

void BM_SummaryBetTPlotAlphaSToPdf(benchmark::State& state) {
  plat::EnsureGuiApplication();
  SRun run;
  plat::MainFrame frame;
  frame.Create(u"bench");
  const std::string path = (std::filesystem::temp_directory_path() / "zad-bench-summary.pdf").string();
  for (auto _ : state) {
    const auto model = run.Document();
    const SPdfExportResult r = ExportReportPdf(*model, path, frame);
    if (!r.written) state.SkipWithError("the PDF was not written (is libzadpdf.so beside the program?)");
    benchmark::DoNotOptimize(r.pages);
  }
  frame.DestroyWindow();
  plat::RemoveFile(path);
}
BENCHMARK(BM_SummaryBetTPlotAlphaSToPdf)->Unit(benchmark::kMillisecond);

}  // namespace
