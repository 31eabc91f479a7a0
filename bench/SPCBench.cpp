// SPC over 10,000 analysed samples of the tests' own family (three
// variables each, one sample file each, an hour apart in an order unlike
// the file order): the rebuild of both record orders from the sample files,
// a graph set of three control charts, a regression page, the tabular
// report's model, and the *.SPC file with its records written and read.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "reports/framework/ReportModel.h"
#include "reports/spc/SPCReport.h"
#include "reports/spc/testing/SPCReportFixture.h"

namespace {

constexpr int kSamples = 10000;

struct SBenchSPC {
  std::filesystem::path folder;
  std::unique_ptr<spcreporttest::CTestSPCOpt> opt;
  SBenchSPC() {
    folder = std::filesystem::temp_directory_path() / ("zad-spc-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "samples");
    if (!CFileManager::Get()) CFileManager::Create(CStr(u"Zadoravo"));
    GetDocumentShell().SetAppFlag(CReportTypeBase::kSpcFlag);
    CSPCReportOpt::SetSettingsFileSource([f = folder] { return CFileSpec::FromNative((f / "settings.ini").string()); });
    CSPCReportOpt::SetSaveQuestion([](bool*) { return true; });
    opt = std::make_unique<spcreporttest::CTestSPCOpt>(CFileSpec::FromNative((folder / "Bench.SPC").string()));
    for (uint16_t id : {100, 101, 102}) opt->AddVariable(id);
    std::vector<CFileSpec> files;
    for (int i = 0; i < kSamples; ++i) {
      const std::string stem = "s" + std::to_string(100000 + i);
      const auto path = folder / "samples" / (stem + ".SMP");
      std::ofstream(path) << "x";
      const double a = 1000 + 0.001 * ((i * 37) % 11);
      opt->samples[stem] = {CStr::FromUtf8(stem), 1600000000 + static_cast<int64_t>((i * 7919) % kSamples) * 3600,
                            {{100, a}, {101, 2 * a + 1}, {102, 0.5 * i}}};
      files.push_back(CFileSpec::FromNative(path.string()));
    }
    opt->GetSampleList().SetFiles(files);
    opt->GetData().Recalculate();
  }
  ~SBenchSPC() {
    opt.reset();
    std::filesystem::remove_all(folder);
  }
};

SBenchSPC& Bench() {
  static SBenchSPC b;
  return b;
}

void BM_SPCRebuildBothOrders(benchmark::State& state) {
  SBenchSPC& b = Bench();
  for (auto _ : state) {
    b.opt->GetData().Recalculate();
    benchmark::DoNotOptimize(b.opt->GetData().GetFirstTime());
  }
  state.counters["records"] = static_cast<double>(b.opt->GetData().GetCount());
}
BENCHMARK(BM_SPCRebuildBothOrders)->Unit(benchmark::kMillisecond);

void BM_SPCThreeControlCharts(benchmark::State& state) {
  SBenchSPC& b = Bench();
  CSPCGraphSet& set = *b.opt->GraphSet(1);
  set.SetCalcType(CSPCGraphSet::kControlChart);
  set.SetSort(NSPC::kSortTime);
  for (int g = 0; g < 3; ++g) {
    set.SetYVariable(g, static_cast<uint16_t>(100 + g));
    set.GetControlData(g).SetCenterKind(CSPCControlData::kCenterMean);
    set.GetControlData(g).SetLimitKind(CSPCControlData::kLimitSigma);
  }
  for (auto _ : state) {
    CReportPageData page(CStr(u"p"));
    set.BuildInstance(0, b.opt->GetData(), b.opt->GetSampleList(), page);
    benchmark::DoNotOptimize(page.GetItemCount());
  }
}
BENCHMARK(BM_SPCThreeControlCharts)->Unit(benchmark::kMillisecond);

void BM_SPCRegression(benchmark::State& state) {
  SBenchSPC& b = Bench();
  CSPCGraphSet& set = *b.opt->GraphSet(2);
  set.SetCalcType(CSPCGraphSet::kRegression);
  set.SetXVariable(100);
  set.SetYVariable(0, 101);
  for (auto _ : state) {
    CReportPageData page(CStr(u"p"));
    set.BuildInstance(0, b.opt->GetData(), b.opt->GetSampleList(), page);
    benchmark::DoNotOptimize(page.GetItemCount());
  }
}
BENCHMARK(BM_SPCRegression)->Unit(benchmark::kMillisecond);

void BM_SPCTabularModel(benchmark::State& state) {
  SBenchSPC& b = Bench();
  b.opt->SetRecalculateAlways(false);
  b.opt->ClearSelection();
  b.opt->SelectReport(CSPCTabularReport::kListId);
  for (uint16_t id : {100, 101, 102}) b.opt->Tabular()->AddVariableId(id);
  for (auto _ : state) {
    CReportModel model(CStr(u"m"));
    b.opt->FillReports(model);
    benchmark::DoNotOptimize(model.GetPageCount());
  }
}
BENCHMARK(BM_SPCTabularModel)->Unit(benchmark::kMillisecond);

void BM_SPCFileWriteAndRead(benchmark::State& state) {
  SBenchSPC& b = Bench();
  b.opt->SetRecalculateAlways(false);
  const CFileSpec copy = CFileSpec::FromNative((b.folder / "Copy.SPC").string());
  size_t read = 0;
  for (auto _ : state) {
    b.opt->SaveAs(copy);
    spcreporttest::CTestSPCOpt back(copy, HRX_READER);
    read = back.GetData().GetCount();
    benchmark::DoNotOptimize(read);
  }
  state.counters["records read"] = static_cast<double>(read);
}
BENCHMARK(BM_SPCFileWriteAndRead)->Unit(benchmark::kMillisecond);

}  // namespace
