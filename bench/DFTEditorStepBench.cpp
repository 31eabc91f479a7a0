// One idle step of the interactive DFT editor on the reference
// nitrogen/carbon slit kernel (177 pressures x 77 widths): the longest pause
// a user can meet while the editor computes its regularisation scan. The
// editor runs one report step per idle call; a step is one fit, either of a
// regularised entry (the user's own value, entry 14, after it was edited) or
// of the order-based entry 15. The redraw that follows a step is not in
// these figures.
#include <benchmark/benchmark.h>

#include "bench/DFTBenchSupport.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "adsorptive/DFTModelSpec.h"
#include "gasads/reports/DFTReportType.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsReportOpt.h"
#include "models/DFTKernelTable.h"
#include "models/DFTModel.h"
#include "reports/framework/ReportListBase.h"

namespace {

using dftbench::CDFTBenchSample;
using dftbench::SDFTBenchSetup;

// The editor's state after a complete scan; each iteration drops the
// entries down to `keep` and runs the one step that refits the next.
void RunOneStep(benchmark::State& state, size_t keep) {
  static const SDFTBenchSetup setup("zad_dft_step_bench");
  if (!setup.ok) {
    state.SkipWithError("reference kernel not found (set ZAD_SOURCE_DIR)");
    return;
  }
  CDFTBenchSample sample;
  static_cast<CDFTModelSpecBase&>(sample.Type().modelSpec) = setup.spec;
  auto gad = std::make_shared<GAD>(sample);
  CPressureTable rows(sample.GetReportList());
  for (size_t i = 0; i < setup.p.size(); ++i) rows.Add(CPressureData(setup.p[i] * 760.0, setup.p[i], setup.q[i], 0));
  gad->CopyRows(rows);
  gad->adsorptionCount = static_cast<uint16_t>(setup.p.size());
  gad->mnemonic = CStr(u"N2");
  gad->analysisTemperature = 77.35;
  const GADList data{gad};
  CDFTReportType& report = sample.Type();
  report.SetBeingEdited(true);
  report.regularization.params[CDFTRegularization::kUserChoice].SetValue(0.5);
  do {
    report.DoPlotReport(data, 1);
  } while (!report.IsComplete(data));
  for (auto _ : state) {
    state.PauseTiming();
    while (report.GetScanCount() > keep) report.DropLastScan();
    state.ResumeTiming();
    report.DoPlotReport(data, 1);
    benchmark::DoNotOptimize(report.GetScanCount());
  }
  report.SetBeingEdited(false);
}

void BM_DFTEditorStep_UserValueFit(benchmark::State& state) { RunOneStep(state, CDFTRegularization::kUserChoice); }
BENCHMARK(BM_DFTEditorStep_UserValueFit)->Unit(benchmark::kMillisecond);

void BM_DFTEditorStep_OrderBasedFit(benchmark::State& state) { RunOneStep(state, CDFTRegularization::kLastChoice); }
BENCHMARK(BM_DFTEditorStep_OrderBasedFit)->Unit(benchmark::kMillisecond);

}  // namespace
