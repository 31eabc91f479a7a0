// The porosimetry series: one SPC record of a 1,000-point sample with all
// thirty-five variables (the sample loaded, reduced over its primary pore
// graph's range and its summary computed), and the pore-size-distribution
// history over a 200-sample series (each sample loaded and reduced once,
// 116 bins each).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "documents/FileManager.h"
#include "documents/SampleMass.h"
#include "platform/FileSystem.h"
#include "porosimetry/JaxtilCollectedData.h"
#include "porosimetry/JaxtilPenetrometerProp.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/JaxtilSampleInfo.h"
#include "porosimetry/reports/HgReportList.h"
#include "porosimetry/reports/HgReportRun.h"
#include "porosimetry/series/HgporoSPCOpt.h"
#include "porosimetry/series/SulvekSPCPSDHistory.h"
#include "reports/framework/ReportModel.h"

namespace {

void HgSeriesSetUpOnce() {
  static const bool once = [] {
    if (!CFileManager::Get()) CFileManager::Create(CStr(u"Zadoravo"));
    for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 635})
      CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
    RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
    RegisterHgPoroFamily();
    InstallHgReportList();
    InstallHgPoroReportRun();
    return true;
  }();
  (void)once;
}

// An analysed sample of two runs of n points each, scaled by f.
CFileSpec HgSeriesSample(const std::string& path, int n, double f) {
  std::unique_ptr<CJaxtilSample> s(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(path), HRX_EDIT));
  s->GetJaxtilSampleInfo()->GetMass().SetSampleMass(0.5);
  CIntrusionData& d = s->GetJaxtilCollectedData()->IntrusionData;
  d.Clear();
  const double k = s->GetPenetrometerProp()->PenConstant.GetValue();
  uint16_t at = 0;
  for (int run = 0; run < 2; ++run) {
    d.AddSegmentStart(at);
    for (int i = 0; i < n; ++i) {
      const double t = run == 0 ? static_cast<double>(i) / (n - 1) : 1.0 - static_cast<double>(i) / (n - 1);
      const double p = std::pow(10.0, t * std::log10(60000.0));
      const double v = f * 0.4 / (1 + std::exp(-(std::log10(p) - 2.5) * 3)) * (run == 0 ? 1.0 : 0.8 + 0.2 * t);
      d.AddPoint(at, p, v / (-0.001 * k), 1000u * at, false);
      ++at;
    }
  }
  s->SetStatus(1);
  s->SaveAs(CFileSpec());
  return s->GetFileSpec();
}

std::string HgSeriesFolder(const char* what) {
  const std::string folder =
      (std::filesystem::temp_directory_path() / (std::string("zad-hgseries-bench-") + what + "-" + std::to_string(::getpid()))).string();
  plat::MakeDirs(folder);
  return folder;
}

void BM_HgSPCCalcSampleData(benchmark::State& state) {
  HgSeriesSetUpOnce();
  const CFileSpec file = HgSeriesSample(HgSeriesFolder("record") + "/s.SMP", 500, 1.0);
  std::vector<std::shared_ptr<CBaseSPCVariable>> vars;
  for (uint16_t id = 100; id <= 134; ++id) vars.push_back(std::make_shared<CSulvekSPCVariable>(id, id == 118 ? 100 : 0, 0));
  CHgporoSPCOpt options(CFileSpec(), nullptr, HRX_NONE);
  for (auto _ : state) benchmark::DoNotOptimize(options.CalcSampleData(file, vars));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(vars.size()));
}
BENCHMARK(BM_HgSPCCalcSampleData)->Unit(benchmark::kMillisecond);

void BM_HgPSDHistory200Samples(benchmark::State& state) {
  HgSeriesSetUpOnce();
  const std::string folder = HgSeriesFolder("history");
  std::vector<CFileSpec> files;
  for (int i = 0; i < 200; ++i)
    files.push_back(HgSeriesSample(folder + "/s" + std::to_string(i) + ".SMP", 100, 1.0 + 0.001 * i));
  CSulvekSPCPSDHistory history(CFileSpec(), HRX_NONE);
  for (auto _ : state) {
    CReportPageData page(CStr(u"history"));
    benchmark::DoNotOptimize(history.BuildGraph(files, page));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(files.size()));
}
BENCHMARK(BM_HgPSDHistory200Samples)->Unit(benchmark::kMillisecond);

}  // namespace
