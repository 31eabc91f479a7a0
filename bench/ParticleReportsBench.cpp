// The particle-sizing report pages over eight prepared tests on the 156
// standard classes: the standard class table with its default columns
// (spread included), and the cumulative, frequency (with its cumulative
// overlay), log-probability and number-in-class graphs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "particle/ParticleSizeList.h"
#include "particle/PartReportOptions.h"
#include "particle/PreparedData.h"
#include "particle/TestData.h"
#include "particle/reports/LogProbability.h"
#include "particle/reports/NumberGraphDesc.h"
#include "particle/reports/ParticleTables.h"
#include "particle/reports/RowGraphs.h"
#include "reports/framework/ReportModel.h"

namespace {

NPartlib::CPreparedData EightTests() {
  const std::vector<double>& sizes = CStdClasses40PerDecade::Shared().Values();
  NPartlib::CPreparedData data;
  for (int t = 0; t < 8; ++t) {
    NPartlib::CVedezeTestData test;
    for (unsigned k = 0; k < sizes.size(); ++k) {
      const double z = (std::log(sizes[k]) - std::log(15.0 + t)) / std::log(2.0);
      test.GetReduced().SetCumulativeAt(k, DCumulativeValue(0.5 * std::erfc(z / std::sqrt(2.0))));
    }
    auto prepared = NPartlib::CBasePreparedTestData::CreateFromTest(test, 1.0, 3);
    prepared->SetMaterial(2.65, 0.997, 0.89);
    prepared->ComputeResults(2.65, 0.1, false);
    data.AddTest(prepared);
  }
  return data;
}

void BM_StdClassTableAndFourGraphsOfEightTests(benchmark::State& state) {
  NPartlib::CPreparedData data = EightTests();
  NPartlib::CPartReportOpt options;
  options.SetTestSelection(10);
  NPartlib::CStdClassTable table(options, nullptr);
  NPartlib::CCumulativeGraph cumulative(options, nullptr);
  cumulative.GetGraphOpt().SetOverlayType(1);
  NPartlib::CFrequencyGraph frequency(options, nullptr);
  NPartlib::CLogProbability probability(options, nullptr);
  NPartlib::CNumberInInterval number(options, nullptr);
  for (auto _ : state) {
    CReportPageData page(CStr(u"bench"));
    CReportDataItemBase* last = table.BuildDataPage(data, page, nullptr);
    last = cumulative.BuildDataPage(data, page, last);
    last = frequency.BuildDataPage(data, page, last);
    last = probability.BuildDataPage(data, page, last);
    last = number.BuildDataPage(data, page, last);
    benchmark::DoNotOptimize(last);
  }
}
BENCHMARK(BM_StdClassTableAndFourGraphsOfEightTests)->Unit(benchmark::kMillisecond);

}  // namespace
