// The gas-adsorption collected data: the reduction of a 1,000-point
// collected table into a data set, and the import of a 1,000-line text
// isotherm (header checks, parsing, doses computed back from quantities).
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "gasads/GAD.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/PoAndTDC.h"

namespace {

struct CNoSample : CGadSampleSource {
  CFileSpec GetFileSpec() const override { return CFileSpec(); }
  CStr GetDescription() const override { return CStr(); }
  CReportOptionsBase* GetReportOptions() const override { return nullptr; }
  const CReportListBase* GetReportList() const override { return nullptr; }
  CGasCollPressTable* GetCollectedPressTable() override { return nullptr; }
};

void Prepare(CGasAdsCollectedData& d) {
  CGasCollPoAndT& p = d.GetPoAndT();
  p.PoOption = kPoEntered;
  p.TempOption = kTempEntered;
  p.EnteredPo = DPoPress(760);
  p.BathTemperature = DBathTemp(77.355);
  d.GetFreespace().method = kFreeSpaceEntered;
  d.GetFreespace().enteredWarm = DFreespaceVolume(18.5);
  d.GetFreespace().enteredCold = DFreespaceVolume(61.25);
}

void BM_FillGAD1000(benchmark::State& state) {
  CGasAdsCollectedData d;
  Prepare(d);
  std::vector<double> p, zero(1000, 0.0), dosed;
  for (int i = 0; i < 1000; ++i) {
    const double x = i < 700 ? 0.001 + 0.998 * i / 699 : 0.999 - 0.9 * (i - 700) / 299;
    p.push_back(x * 760);
    dosed.push_back(100 + 0.3 * i);
  }
  d.GetPressTable().FillFromLists(p, zero, zero, dosed, 699);
  CNoSample source;
  GAD gad(source);
  for (auto _ : state) {
    benchmark::DoNotOptimize(d.FillGAD(gad));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FillGAD1000)->Unit(benchmark::kMicrosecond);

void BM_ImportTextIsotherm1000(benchmark::State& state) {
  std::string text = "Relative pressure (P/Po), Quantity adsorbed (cm3/g STP)\n";
  for (int i = 0; i < 1000; ++i) {
    const double x = i < 700 ? 0.001 + 0.998 * i / 699 : 0.999 - 0.9 * (i - 700) / 299;
    text += std::to_string(x) + ", " + std::to_string(100 * x / (0.05 + x)) + "\n";
  }
  CGasAdsCollectedData d;
  Prepare(d);
  for (auto _ : state) {
    std::istringstream in(text);
    benchmark::DoNotOptimize(d.ImportTextIsotherm(in, nullptr));
  }
}
BENCHMARK(BM_ImportTextIsotherm1000)->Unit(benchmark::kMicrosecond);

}  // namespace
