// Heats of adsorption: isosteres of 1,000 loadings over five isotherms, and
// one virial fit of the highest orders (m = k = 5) over the same isotherms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "models/ActiveSurfaceCalc.h"
#include "models/IsothermModel.h"

namespace {

struct SIso {
  CNumVector<double> p, n;
  double t = 0;
};

// Langmuir isotherms of 200 points with K = K0 exp(q/RT), q = 20 kJ/mol.
std::vector<SIso> FiveIsotherms() {
  std::vector<SIso> out;
  for (double t : {263.0, 278.0, 293.0, 308.0, 323.0}) {
    SIso s;
    s.t = t;
    const double k = 1e-7 * std::exp(20.0 / (0.00831441 * t));
    for (int i = 1; i <= 200; ++i) {
      const double p = 0.05 * i * i;
      s.p.Append(p);
      s.n.Append(5.0 * k * p / (1 + k * p));
    }
    out.push_back(std::move(s));
  }
  return out;
}

void BM_IsostericHeat1000Loadings(benchmark::State& state) {
  const std::vector<SIso> isos = FiveIsotherms();
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < 1000; ++i) {
      CIsostere isostere(0.2 + 2.5 * i / 999.0);
      for (const SIso& s : isos) isostere.AddIsotherm(s.p, s.n, s.t);
      sum += CIsostereCalc(isostere).IsostericHeat();
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_IsostericHeat1000Loadings)->Unit(benchmark::kMillisecond);

void BM_VirialFitOrdersFiveAndFive(benchmark::State& state) {
  std::vector<NIsothermModel::CVirialExpansion::SIsotherm> data;
  for (const SIso& s : FiveIsotherms()) {
    NIsothermModel::CVirialExpansion::SIsotherm d;
    d.temperature = s.t;
    for (uint32_t i = 0; i < s.p.GetCount(); ++i) {
      d.pressures.push_back(s.p[i]);
      d.loadings.push_back(s.n[i]);
    }
    data.push_back(std::move(d));
  }
  for (auto _ : state) {
    NIsothermModel::CVirialExpansion fit(data, 5, 5);
    benchmark::DoNotOptimize(fit.IsostericHeat(1.0));
  }
}
BENCHMARK(BM_VirialFitOrdersFiveAndFive)->Unit(benchmark::kMillisecond);

}  // namespace
