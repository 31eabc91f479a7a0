// BET, t-plot, BJH / Dollimore-Heal and the interpolation tables on
// synthetic nitrogen isotherms of 41 to 10,000 points. The BET and t-plot
// cases are solved by numpy/scipy too in compare_scipy.py; with
// ZAD_BENCH_DUMP set to a folder, each writes its result there once.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <string>

#include "models/BETCalculation.h"
#include "models/BJHCalc.h"
#include "models/NumInterpTable.h"
#include "models/TPlotCalc.h"
#include "models/ThicknessFunction.h"

namespace {
constexpr double kK = 9.53;
constexpr double kD = 0.0015468;

// A mesoporous-silica-like isotherm: BET layer at low pressure, pores of
// 30 to 80 Å filling by the Kelvin equation, a film on the outer surface.
void Isotherm(int points, CNumVector<double>& x, CNumVector<double>& n) {
  const CThicknessFunction tf(CThicknessFunction::Harkins);
  x.SetSize(points);
  n.SetSize(points);
  for (int i = 0; i < points; ++i) {
    const double p = 0.01 + 0.98 * i / (points - 1);
    const double t = tf.GetThickness(p);
    const double dk = 2 * (-kK / std::log(p) + t);
    double v = 0;
    for (double d = 30; d <= 80; d += 2) {
      const double r = d / 2;
      const double share = std::exp(-(d - 50) * (d - 50) / 200);
      v += share * (dk >= d ? 1.0 : 1.0 - (r - t) * (r - t) / (r * r));
    }
    x[i] = p;
    n[i] = (0.05 * v + 50 * t * 1e-4) / kD;
  }
}

void DumpValues(const std::string& name, std::initializer_list<double> values) {
  const char* dir = std::getenv("ZAD_BENCH_DUMP");
  if (!dir) return;
  std::ofstream out(std::string(dir) + "/" + name + ".txt");
  out.precision(17);
  for (double v : values) out << v << "\n";
}

CNumVector<double> Reversed(const CNumVector<double>& v) {
  CNumVector<double> r(v.GetCount());
  for (uint32_t i = 0; i < v.GetCount(); ++i) r[i] = v[v.GetCount() - 1 - i];
  return r;
}

void BM_BET(benchmark::State& state) {
  CNumBETData d;
  Isotherm(static_cast<int>(state.range(0)), d.relativePressures, d.quantities);
  d.flags.SetSize(d.relativePressures.GetCount());
  for (uint32_t i = 0; i < d.flags.GetCount(); ++i) {
    const double p = d.relativePressures[i];
    d.flags[i] = CNumBETData::kExists | CNumBETData::kUsable |
                 (p >= 0.05 && p <= 0.3 ? CNumBETData::kInRange : 0);
  }
  d.crossSection = 0.162;
  for (auto _ : state) {
    CNumBETCalculation bet(d);
    benchmark::DoNotOptimize(bet.GetSurfaceArea());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  const CNumBETCalculation bet(d);
  DumpValues("bet_" + std::to_string(state.range(0)), {bet.GetSurfaceArea(), bet.GetC()});
}
BENCHMARK(BM_BET)->Arg(41)->Arg(50)->Arg(1000)->Arg(10000);

void RunTPlot(benchmark::State& state, CThicknessFunction::EType kind) {
  const CThicknessFunction tf(kind);
  CTPlotCalc::SInput in;
  Isotherm(static_cast<int>(state.range(0)), in.relativePressures, in.quantities);
  in.densityConversion = kD;
  in.thickness = &tf;
  in.thicknessMin = 3.5;
  in.thicknessMax = 5.0;
  in.referenceArea = 500;
  in.areaCorrection = 1;
  for (auto _ : state) {
    CTPlotCalc t(in);
    benchmark::DoNotOptimize(t.GetExternalArea());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  if (kind == CThicknessFunction::Harkins) {
    const CTPlotCalc t(in);
    DumpValues("tplot_" + std::to_string(state.range(0)), {t.GetExternalArea(), t.GetMicroporeVolume()});
  }
}

void BM_TPlot(benchmark::State& state) { RunTPlot(state, CThicknessFunction::Harkins); }
BENCHMARK(BM_TPlot)->Arg(41)->Arg(50)->Arg(1000)->Arg(10000);

void BM_TPlotBroekhoffDeBoer(benchmark::State& state) { RunTPlot(state, CThicknessFunction::BroekhoffDeBoer); }
BENCHMARK(BM_TPlotBroekhoffDeBoer)->Arg(50)->Arg(1000);

// range(0): points; range(1): 1 adsorption branch, 0 desorption;
// range(2): 1 BJH, 0 Dollimore-Heal.
void BM_PoreDistribution(benchmark::State& state) {
  const CThicknessFunction tf(CThicknessFunction::Harkins);
  CBJHCalc::SInput in;
  CNumVector<double> x, n;
  Isotherm(static_cast<int>(state.range(0)), x, n);
  const bool ads = state.range(1) != 0;
  in.relativePressures = ads ? x : Reversed(x);
  in.quantities = ads ? n : Reversed(n);
  in.thickness = &tf;
  in.bjh = static_cast<uint8_t>(state.range(2));
  in.adsorption = ads ? 1 : 0;
  in.densityConversion = kD;
  in.kelvinConstant = kK;
  in.kelvinFactor = 0;
  in.largestDiameter = 3000;
  in.smallestDiameter = 17;
  for (auto _ : state) {
    CBJHCalc calc(in);
    benchmark::DoNotOptimize(calc.GetTotalVolume());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PoreDistribution)
    ->ArgNames({"points", "ads", "bjh"})
    ->Args({50, 1, 1})
    ->Args({50, 0, 1})
    ->Args({1000, 1, 1})
    ->Args({1000, 0, 1})
    ->Args({10000, 1, 1})
    ->Args({10000, 0, 1})
    ->Args({50, 0, 0})
    ->Args({1000, 0, 0})
    ->Args({10000, 0, 0});

void BM_BJHSmoothedLogDensity(benchmark::State& state) {
  const CThicknessFunction tf(CThicknessFunction::Harkins);
  CBJHCalc::SInput in;
  CNumVector<double> x, n;
  Isotherm(static_cast<int>(state.range(0)), x, n);
  in.relativePressures = Reversed(x);
  in.quantities = Reversed(n);
  in.thickness = &tf;
  in.adsorption = 0;
  in.densityConversion = kD;
  in.kelvinConstant = kK;
  in.kelvinFactor = 0;
  in.largestDiameter = 3000;
  in.smallestDiameter = 17;
  CBJHCalc calc(in);
  CNumVector<double> out;
  for (auto _ : state) {
    calc.GetVolumeLogDensity(out, true);
    benchmark::DoNotOptimize(out.GetData());
  }
}
BENCHMARK(BM_BJHSmoothedLogDensity)->Arg(50)->Arg(1000);

// A rising sweep of 10 evaluations per node (the cached interval path) and a
// scattered sweep, each with a fresh build of the table.
void BM_InterpSweep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int mode = static_cast<int>(state.range(1));
  CNumVector<double> x(n), y(n);
  for (int i = 0; i < n; ++i) {
    x[i] = i * 0.37;
    y[i] = std::sin(x[i]);
  }
  for (auto _ : state) {
    CNumInterpTable t(x, y, mode);
    double s = 0;
    for (int k = 0; k < 10 * n; ++k) s += t.Evaluate(k * 0.037);
    benchmark::DoNotOptimize(s);
  }
  state.SetItemsProcessed(state.iterations() * 10 * n);
}
BENCHMARK(BM_InterpSweep)->ArgNames({"points", "akima"})->Args({50, 0})->Args({50, 1})->Args({1000, 0})->Args({1000, 1});

void BM_InterpScattered(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  CNumVector<double> x(n), y(n);
  for (int i = 0; i < n; ++i) {
    x[i] = i * 0.37;
    y[i] = std::sin(x[i]);
  }
  CNumInterpTable t(x, y, CNumInterpTable::kAkima);
  uint32_t seed = 12345;
  for (auto _ : state) {
    seed = seed * 1664525u + 1013904223u;
    benchmark::DoNotOptimize(t.Evaluate((seed >> 8) * (0.37 * n / 16777216.0)));
  }
}
BENCHMARK(BM_InterpScattered)->Arg(50)->Arg(1000);

void BM_InterpSortingLoad(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  CNumVector<double> x(n), y(n);
  for (int i = 0; i < n; ++i) {
    x[i] = (n - i) * 0.37;  // falling: the loader sorts
    y[i] = i;
  }
  CNumInterpTable t(CNumInterpTable::kAkima);
  for (auto _ : state) {
    t.SetSortedData(x, y);
    benchmark::DoNotOptimize(t.Evaluate(1.0));
  }
}
BENCHMARK(BM_InterpSortingLoad)->Arg(50)->Arg(1000);
}  // namespace
