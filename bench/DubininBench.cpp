// The Dubinin-Astakhov fit with the exponent searched, on a 500-point
// low-pressure isotherm (relative pressures 1e-7 to 0.1) of a characteristic
// curve with n = 2.6: 15 passes of straight-line fits over every point, then
// the micropore-width distribution.
#include <benchmark/benchmark.h>

#include <cmath>

#include "gasads/reports/DubininReportType.h"

namespace {

SDubininInput MakeInput(int n) {
  SDubininInput in;
  in.HasPoints = 1;
  in.DensityFactor = 0.0015468;
  in.CrossSection = 0.162;
  in.Temperature = 77.355;
  in.Beta = 0.33;
  in.AstakhovMin = in.RadushkevichMin = 1e-8;
  in.AstakhovMax = in.RadushkevichMax = 1.0;
  for (int i = 0; i < n; ++i) {
    const double p = std::pow(10.0, -7.0 + 6.0 * i / (n - 1));
    const double v = 200.0 * std::pow(10.0, -0.02 * std::pow(std::log10(1.0 / p), 2.6));
    in.RelativePoints.emplace_back(p, v);
    in.AbsolutePoints.emplace_back(p * 760.0, v);
  }
  return in;
}

void BM_DubininAstakhovExponentSearch(benchmark::State& state) {
  const SDubininInput in = MakeInput(static_cast<int>(state.range(0)));
  CDubininReportType report(static_cast<CCoordSubset*>(nullptr));
  report.MethodFlags = {1, 0, 1};
  report.EnableMessages(false);
  for (auto _ : state) {
    SDubininResult result(static_cast<uint16_t>(in.RelativePoints.size()));
    benchmark::DoNotOptimize(report.FitAstakhov(in, result));
    benchmark::DoNotOptimize(result.Exponent);
  }
}
BENCHMARK(BM_DubininAstakhovExponentSearch)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
