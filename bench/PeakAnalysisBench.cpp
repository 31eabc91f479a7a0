// Peak analysis of a long detector signal and a fit of overlapping peaks:
// the search and integration of 200,000 samples holding 50 peaks (one
// segment by SearchSegmentPeaks, and the whole experiment road through
// FindExperimentPeaks), and a three-Gaussian fit over 5,000 samples from
// fixed seeds. bench/peaks_scipy.py builds the same data and times scipy
// beside these.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/PeakFinding.h"
#include "chemi/dynamic/PeakSet.h"

namespace {

// The small deterministic disturbance that both sides add.
double Ripple(size_t i) { return 0.001 * std::sin(static_cast<double>(i) * 12.9898); }

struct SLongSignal {
  std::vector<double> times, temperatures, signal;
};

// 200,000 samples 0.001 minute apart; peak k at 2 + 4k minutes.
const SLongSignal& LongSignal() {
  static const SLongSignal s = [] {
    SLongSignal out;
    const size_t n = 200000;
    for (size_t i = 0; i < n; ++i) {
      const double t = i * 0.001;
      double y = 0.05 + Ripple(i);
      for (int k = 0; k < 50; ++k) {
        const double c = 2.0 + 4.0 * k, h = 0.5 + 0.05 * ((k * 37) % 10), w = 0.1 + 0.02 * (k % 5);
        if (std::fabs(t - c) < 10 * w) y += h * std::exp(-0.5 * (t - c) * (t - c) / (w * w));
      }
      out.times.push_back(t);
      out.temperatures.push_back(30.0 + t);
      out.signal.push_back(y);
    }
    return out;
  }();
  return s;
}

void BM_PeakSearchLongSignal(benchmark::State& state) {
  const SLongSignal& s = LongSignal();
  const SIntegrationSettings settings;
  size_t found = 0;
  for (auto _ : state) {
    const std::vector<SPeakRecord> r = SearchSegmentPeaks(s.signal, s.times, s.temperatures, settings);
    found = r.size();
    benchmark::DoNotOptimize(r.data());
  }
  state.counters["peaks"] = static_cast<double>(found);
}
BENCHMARK(BM_PeakSearchLongSignal)->Unit(benchmark::kMillisecond);

void BM_FindExperimentPeaksLongSignal(benchmark::State& state) {
  const SLongSignal& s = LongSignal();
  CExperiment x;
  x.SetExperimentType(0);
  auto& c = x.Recorded().Channel(100);
  auto& t = x.Recorded().Channel(101);
  for (size_t i = 0; i < s.times.size(); ++i) {
    c.times.push_back(static_cast<uint32_t>(i * 60));
    c.values.push_back(s.signal[i]);
  }
  t.times = c.times;
  t.values = s.temperatures;
  size_t found = 0;
  for (auto _ : state) {
    x.GetPeakTable().Clear();
    FindExperimentPeaks(x, false);
    found = x.GetPeakTable().GetCount();
  }
  state.counters["peaks"] = static_cast<double>(found);
}
BENCHMARK(BM_FindExperimentPeaksLongSignal)->Unit(benchmark::kMillisecond);

struct SFitSignal {
  std::vector<double> times, temperatures, signal;
};

// 5,000 samples 0.002 minute apart; Gaussians at 4.0, 5.0 and 6.2 minutes.
const SFitSignal& FitSignal() {
  static const SFitSignal s = [] {
    SFitSignal out;
    for (size_t i = 0; i < 5000; ++i) {
      const double t = i * 0.002;
      const double y = 0.1 + std::exp(-0.5 * std::pow((t - 4.0) / 0.3, 2)) +
                       0.7 * std::exp(-0.5 * std::pow((t - 5.0) / 0.35, 2)) +
                       0.5 * std::exp(-0.5 * std::pow((t - 6.2) / 0.25, 2)) + Ripple(i);
      out.times.push_back(t);
      out.temperatures.push_back(30.0);
      out.signal.push_back(y);
    }
    return out;
  }();
  return s;
}

void BM_ThreeCurveFit(benchmark::State& state) {
  const SFitSignal& s = FitSignal();
  double centre = 0;
  int steps = 0;
  for (auto _ : state) {
    CPeakSet set(&s.times, &s.temperatures, &s.signal, 1.0, 0.1, 9.0, 0.1);
    const double seeds[3][3] = {{0.9, 4.1, 0.4}, {0.6, 5.1, 0.4}, {0.45, 6.1, 0.4}};
    for (const auto& seed : seeds) {
      const int k = set.AddCurveInRange(seed[1], 0.1 + seed[0], 0);
      set.GetCurve(k).Parameter(2) = seed[2];
    }
    set.Fit();
    centre = set.GetCurve(1).Parameter(1);
    steps = set.GetIterations();
  }
  state.counters["centre2"] = centre;
  state.counters["steps"] = steps;
}
BENCHMARK(BM_ThreeCurveFit)->Unit(benchmark::kMillisecond);

}  // namespace
