// The porosimetry summary's ComputeResults on a 2,000-point sample with
// every secondary calculation asked for (fractal dimensions of both
// windows, Mayer-Stowe, compressibility, pore structure): each builds and
// reduces its own prepared data, so this is the summary's whole cost.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "documents/FileManager.h"
#include "documents/SampleMass.h"
#include "platform/FileSystem.h"
#include "porosimetry/JaxtilCollectedData.h"
#include "porosimetry/JaxtilPenetrometerProp.h"
#include "porosimetry/JaxtilReportOptions.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/JaxtilSampleInfo.h"
#include "porosimetry/reports/FractalDimension.h"
#include "porosimetry/reports/JaxtilPreparedData.h"
#include "porosimetry/reports/MaterialCompressibility.h"
#include "porosimetry/reports/MayerStoweReport.h"
#include "porosimetry/reports/PoreStructureReport.h"
#include "porosimetry/reports/PorosimetrySummary.h"

namespace {

void BM_HgPoroSummaryAllSecondary(benchmark::State& state) {
  static const bool once = [] {
    if (!CFileManager::Get()) CFileManager::Create(CStr(u"Zadoravo"));
    for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 635})
      CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
    RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
    RegisterHgPoroFamily();
    return true;
  }();
  (void)once;
  const std::string folder =
      (std::filesystem::temp_directory_path() / ("zad-hgsum-bench-" + std::to_string(::getpid()))).string();
  plat::MakeDirs(folder);
  std::unique_ptr<CJaxtilSample> s(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(folder + "/s.smp"), HRX_EDIT));
  s->GetJaxtilSampleInfo()->GetMass().SetSampleMass(0.5);
  CIntrusionData& d = s->GetJaxtilCollectedData()->IntrusionData;
  d.Clear();
  const double k = s->GetPenetrometerProp()->PenConstant.GetValue();
  const int n = 1000;
  uint16_t at = 0;
  for (int run = 0; run < 2; ++run) {
    d.AddSegmentStart(at);
    for (int i = 0; i < n; ++i) {
      const double t = run == 0 ? static_cast<double>(i) / (n - 1) : 1.0 - static_cast<double>(i) / (n - 1);
      const double p = std::pow(10.0, t * std::log10(60000.0));
      const double v = 0.4 / (1 + std::exp(-(std::log10(p) - 2.5) * 3)) * (run == 0 ? 1.0 : 0.8 + 0.2 * t);
      d.AddPoint(at, p, v / (-0.001 * k), 1000u * at, false);
      ++at;
    }
  }
  CFractalDimension fractal;
  fractal.m_low2 = DJaxtilPressure(100);
  fractal.m_high2 = DJaxtilPressure(10000);
  CMaterialCompressibility compressibility;
  CMayerStoweReport mayerStowe;
  CPoreStructureReport structure;
  CPorosimetrySummary summary;
  summary.SetReportLookup([&](unsigned p) -> CJaxtilReport* {
    switch (p) {
      case 12: return &mayerStowe;
      case 13: return &structure;
      case 14: return &compressibility;
      case 16: return &fractal;
      default: return nullptr;
    }
  });
  CJaxtilPreparedData data(s.get(), nullptr);
  data.SetCompressibilityReport(&compressibility);
  data.Compute(false);
  for (auto _ : state) benchmark::DoNotOptimize(summary.ComputeResults(data, true));
  state.SetItemsProcessed(state.iterations() * 2 * n);
}

}  // namespace

BENCHMARK(BM_HgPoroSummaryAllSecondary)->Unit(benchmark::kMillisecond);
