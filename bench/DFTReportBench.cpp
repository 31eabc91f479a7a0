// The DFT pore-size report's interactive run on the reference nitrogen/carbon
// slit kernel (177 pressures x 77 widths): the report is driven call by call
// as the idle-queue job drives it, one fit for the sample and then the
// sixteen regularisation scans, 17 fits in all. With ZAD_BENCH_DUMP set the
// prepared kernel matrix, the isotherm and the sixteen parameters are written
// to $ZAD_BENCH_DUMP/dft_report.txt for DFTReportScipy.py, which times scipy
// on the same problem.
#include <benchmark/benchmark.h>

#include "bench/DFTBenchSupport.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

void DumpDFTProblem(const SDFTBenchSetup& s, const CDFTRegularization& reg) {
  const char* dir = std::getenv("ZAD_BENCH_DUMP");
  if (!dir || !*dir) return;
  CDFTModel k(*CDFTModel::Load(CStr::FromUtf8(s.folder + "/carbon.DF3")));
  CNumVector<double> pv, qv;
  for (size_t i = 0; i < s.p.size(); ++i) {
    pv.Append(s.p[i]);
    qv.Append(s.q[i]);
  }
  if (k.PrepareForIsotherm(pv, qv, false) != 0) return;
  std::vector<int> rows, cols;
  for (uint32_t i = 0; i < k.rowSelection.GetCount(); ++i)
    if (k.rowSelection[i]) rows.push_back(static_cast<int>(i));
  for (uint32_t j = 0; j < k.columnSelection.GetCount(); ++j)
    if (k.columnSelection[j]) cols.push_back(static_cast<int>(j));
  std::ofstream out(std::string(dir) + "/dft_report.txt");
  out.precision(17);
  out << rows.size() << ' ' << cols.size() << '\n';
  for (uint16_t i = 0; i < CDFTReportType::kScanCount; ++i) out << reg.GetParam(i) << ' ';
  out << '\n';
  for (int i : rows) {
    for (int j : cols) out << k.kernel(i, j) << ' ';
    out << k.measuredAmounts[i] << '\n';
  }
}

void BM_DFTReport_InteractiveScan(benchmark::State& state) {
  static const SDFTBenchSetup setup("zad_dft_bench");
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
  DumpDFTProblem(setup, report.regularization);
  int fits = 0;
  for (auto _ : state) {
    report.ClearResults();
    do {
      report.DoPlotReport(data, 1);
      ++fits;
    } while (!report.IsComplete(data));
    benchmark::DoNotOptimize(report.GetResult(0)->GetTotalPoreVolume());
  }
  state.counters["fits"] = benchmark::Counter(static_cast<double>(fits), benchmark::Counter::kAvgIterations);
  report.SetBeingEdited(false);
}
BENCHMARK(BM_DFTReport_InteractiveScan)->Unit(benchmark::kMillisecond);

}  // namespace
