// The real-gas volume of a pycnometer sample's runs: 10,000 runs, each with
// three compressibility evaluations (zero reading, fill and expansion
// pressure) through the gas property layer, for helium and nitrogen.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/Str.h"
#include "pycnometry/PycCalculations.h"

namespace {

void BM_PycRealGasVolumes(benchmark::State& state, const char16_t* gas) {
  NPyc::CRealGasVolumeCalc::SCalibration cal;
  cal.cellVolume[0] = cal.cellVolume[1] = 10.0;
  cal.expansionVolume[0] = cal.expansionVolume[1] = 8.0;
  cal.temperature = 20.0;
  cal.thermalExpansion = 1.2e-5;
  const NPyc::CRealGasVolumeCalc calc(CStr(gas), 0, cal, {{0.5, 20.0, 0.0}});
  constexpr int kRuns = 10000;
  std::vector<double> p1(kRuns), p2(kRuns), t(kRuns);
  for (int i = 0; i < kRuns; ++i) {
    p1[i] = 19.5 + 20.0 * (i % 97) / 97.0;
    p2[i] = 14.5 + (p1[i] - 14.5) * 0.53;
    t[i] = 20.0 + 5.0 * (i % 13) / 13.0;
  }
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < kRuns; ++i) sum += calc.Volume(14.5, p1[i], p2[i], t[i]);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kRuns);
}

}  // namespace

BENCHMARK_CAPTURE(BM_PycRealGasVolumes, helium, u"Helium")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PycRealGasVolumes, nitrogen, u"Nitrogen")->Unit(benchmark::kMillisecond);
