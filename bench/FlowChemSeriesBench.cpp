// The series of a long flow-chemisorption experiment: 200,000 detector
// samples 0.25 s apart with carrier and loop flows, taken through the
// experiment's calibrated series (a degree-3 signal calibration in its
// concentration and flow forms) and its Savitzky-Golay smoothing on the
// grid. bench/flowchem_series_scipy.py builds the same data and times
// scipy.signal.savgol_filter and the numpy polynomial beside these; the
// counters carry checksums of ours for the comparison.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentSeries.h"
#include "chemi/dynamic/NexilCalibrationData.h"

namespace {

// The signal both sides build: sample i at i x 250 ms.
double SeriesSignal(size_t i) {
  const double t = static_cast<double>(i) * 0.25;
  return 0.2 + 1e-6 * t + 0.5 * std::exp(-std::pow(std::fmod(t, 2500.0) - 1250.0, 2) / 20000.0) +
         0.002 * std::sin(static_cast<double>(i) * 12.9898);
}

std::unique_ptr<CExperiment> LongExperiment(bool calibrated) {
  auto e = std::make_unique<CExperiment>();
  SRecordedData& r = e->Recorded();
  const size_t n = 200000;
  r.channels[0].values.reserve(n);
  r.channels[0].times.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    r.channels[0].times.push_back(static_cast<uint32_t>(i * 250));
    r.channels[0].values.push_back(SeriesSignal(i));
  }
  for (uint32_t k = 0; k <= 5000; ++k) {
    r.channels[3].times.push_back(k * 10000);
    r.channels[3].values.push_back(30.0);
  }
  if (calibrated) {
    CNexilCalibrationData c;
    c.SetName(CStr(u"bench"));
    c.SetDegree(3);
    c.SetCoefficient(0, 0.1);
    c.SetCoefficient(1, 20.0);
    c.SetCoefficient(2, -3.0);
    c.SetCoefficient(3, 0.5);
    e->SetCalibration(c);
  }
  return e;
}

void BM_FlowChemCalibratedSeries(benchmark::State& state) {
  auto e = LongExperiment(true);
  std::vector<double> v, t;
  for (auto _ : state) {
    e->GetSeries(static_cast<int>(state.range(0)), v, t, false, false);
    benchmark::DoNotOptimize(v.data());
  }
  state.counters["points"] = static_cast<double>(v.size());
  state.counters["sum"] = std::accumulate(v.begin(), v.end(), 0.0);
}
BENCHMARK(BM_FlowChemCalibratedSeries)->ArgName("kind")->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_FlowChemSmoothedSeries(benchmark::State& state) {
  auto e = LongExperiment(false);
  e->SetSmoothing(true);
  e->SetSmoothingParameters(static_cast<uint16_t>(state.range(0)), 2);
  e->SetGridInterval(250);
  std::vector<double> v, t;
  for (auto _ : state) {
    e->GetSeries(2, v, t, false, false);
    benchmark::DoNotOptimize(v.data());
  }
  state.counters["points"] = static_cast<double>(v.size());
  state.counters["sum"] = std::accumulate(v.begin(), v.end(), 0.0);
}
BENCHMARK(BM_FlowChemSmoothedSeries)->ArgName("window")->Arg(11)->Arg(51)->Unit(benchmark::kMillisecond);

}  // namespace
