// Particle sizing: one sedimentation test of 60,000 readings (near the
// longest a reduction takes) reduced to the 156 standard classes; eight
// reduced tests prepared for a report: every basis, the results, and the
// sizes at the usual percentiles, for each test and their average.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "particle/CumulativeVsSize.h"
#include "particle/LiquidProperties.h"
#include "particle/ParticleDataReducer.h"
#include "particle/PreparedData.h"
#include "particle/SampleProperties.h"
#include "particle/TestData.h"

namespace {

void BM_ReduceLongSedimentationProfile(benchmark::State& state) {
  const size_t n = 60000;
  NPartlib::CVedezeTestData test;
  test.SetCellTemperature(30.0);
  test.SetFullScalePeriod(0.002);
  for (size_t e = 0; e < n; ++e) {
    const double u = static_cast<double>(e) / static_cast<double>(n - 1);
    NPartlib::SRawPoint p;
    // Steps of at least one hundredth of a second, so every diameter falls.
    p.time = 50 + static_cast<int64_t>(e) + static_cast<int64_t>(std::llround(50.0 * std::pow(4e5, u)));
    p.height = 3.0f;
    // A smooth S-shaped clearing between baseline and full scale.
    const double fraction = 0.5 * std::erfc((u - 0.5) / 0.15);
    p.period = static_cast<float>(std::pow(10.0, -3.0 + fraction * std::log10(2.0)));
    test.GetRawProfile().Points().push_back(p);
  }
  NPartlib::CLiquidProperties water;
  water.FixedDensity.SetValue(0.997);
  water.FixedViscosity.SetValue(0.89);
  const NPartlib::CSampleProperties sample(CStr(u"Quartz"), 2.65);
  const double base = 0.001;
  for (auto _ : state) {
    CCumulativeVsSize out;
    NPartlib::CParticleDataReducer reducer(test, &base, sample, water, out, nullptr);
    if (reducer.HasError()) state.SkipWithError("the profile did not reduce");
    benchmark::DoNotOptimize(out.GetCount());
  }
}
BENCHMARK(BM_ReduceLongSedimentationProfile)->Unit(benchmark::kMillisecond);

void BM_PrepareEightTests(benchmark::State& state) {
  std::vector<NPartlib::CVedezeTestData> tests(8);
  const std::vector<double>& sizes = CStdClasses40PerDecade::Shared().Values();
  for (size_t t = 0; t < tests.size(); ++t) {
    for (unsigned k = 0; k < sizes.size(); ++k) {
      const double z = (std::log(sizes[k]) - std::log(15.0 + static_cast<double>(t))) / std::log(2.0);
      tests[t].GetReduced().SetCumulativeAt(k, DCumulativeValue(0.5 * std::erfc(z / std::sqrt(2.0))));
    }
  }
  for (auto _ : state) {
    NPartlib::CPreparedData data;
    for (const auto& test : tests) {
      auto prepared = NPartlib::CBasePreparedTestData::CreateFromTest(test, 1.0, 3);
      prepared->SetMaterial(2.65, 0.997, 0.89);
      prepared->ComputeResults(2.65, 0.1, false);
      for (uint16_t row = 0; row < 4; ++row) prepared->ComputeBasis(row);
      data.AddTest(prepared);
    }
    double sum = 0;
    for (uint16_t selector : {0, 3, 7, 10})
      for (double v : {0.1, 0.25, 0.5, 0.75, 0.9}) sum += data.SizeAtCumulative(selector, 3, v);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_PrepareEightTests)->Unit(benchmark::kMicrosecond);

}  // namespace
