// Static chemisorption collected data: the reduction of two analyses of
// 9,999 points each (first and repeat, with point temperatures and the
// thermal-transpiration correction on working copies), and the text import
// of 9,999 lines of pressure and amount.
#include <benchmark/benchmark.h>

#include <string>

#include "chemi/static/ChemStatSampleInfo.h"
#include "chemi/static/CollectedData.h"
#include "core/Log.h"
#include "documents/SampleMass.h"

namespace {

constexpr int kStatChemPoints = 9999;

struct SStatChemData {
  SStatChemData() : info(nullptr), data(nullptr, SChemStatConditionsLink{}) {
    info.GetMass() = CSampleMass(CSampleMass::kDirect, 0.5, 0, 1.0);
    data.SetSampleInformation(&info);
    data.GetFreeSpace().SetMethod(1);
    data.GetFreeSpace().SetColdFreeSpace(14.2, 0);
  }
  CChemStatSampleInfo info;
  CollectedData data;
};

void BM_StatChemRecomputeTables(benchmark::State& state) {
  SStatChemData d;
  for (CChemStatPressureTable* t : {&d.data.GetFirstTable(), &d.data.GetRepeatTable()})
    for (int i = 0; i < kStatChemPoints; ++i) {
      const double p = 0.1 + 759.0 * i / kStatChemPoints;
      t->Add(CPressureData(p, 0, 0, 0.02 * i / 100.0 + p / 760 * 14.2, 0));
    }
  for (auto _ : state) benchmark::DoNotOptimize(d.data.RecomputeTables());
  state.SetItemsProcessed(state.iterations() * 2 * kStatChemPoints);
}

void BM_StatChemImportText(benchmark::State& state) {
  std::string text = "P (kPa) n (umol/g)\n";
  for (int i = 1; i <= kStatChemPoints; ++i)
    text += std::to_string(0.01 * i) + "\t" + std::to_string(0.5 * i) + "\n";
  CLogQuietScope quiet;
  for (auto _ : state) {
    SStatChemData d;
    benchmark::DoNotOptimize(d.data.ReadPointsText(text));
  }
  state.SetItemsProcessed(state.iterations() * kStatChemPoints);
}

}  // namespace

BENCHMARK(BM_StatChemRecomputeTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatChemImportText)->Unit(benchmark::kMillisecond);
