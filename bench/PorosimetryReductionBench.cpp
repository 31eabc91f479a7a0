// The porosimetry reduction of a 20,000-point sample (10,000 intrusion and
// 10,000 extrusion points), with the smoothed and with the plain
// distributions; the primary pore graph page of a sample with 25 overlay
// samples, each read and reduced for the page; and the sample's default
// report run with those overlays and a reference and limit pair,
// whose files the cache reads once, not at every reduction.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SampleMass.h"
#include "platform/FileSystem.h"
#include "porosimetry/JaxtilCollectedData.h"
#include "porosimetry/JaxtilPenetrometerProp.h"
#include "porosimetry/JaxtilReportOptions.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/JaxtilSampleInfo.h"
#include "porosimetry/reports/HgReportList.h"
#include "porosimetry/reports/HgReportRun.h"
#include "porosimetry/reports/JaxtilReport.h"
#include "porosimetry/reports/JaxtilPreparedData.h"
#include "porosimetry/reports/PorosimetryGraph.h"
#include "reports/framework/ReportModel.h"

namespace {

struct SHgBenchFamily {
  SHgBenchFamily() {
    // The program started by another benchmark of this run keeps its own
    // file manager: its documents point into it.
    ownManager = CFileManager::Get() == nullptr;
    if (ownManager) CFileManager::Create(CStr(u"Zadoravo"));
    for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 635})
      CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
    RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
    RegisterHgPoroFamily();
    // The report list, its report types and the report run, as the
    // program installs them at start-up: without them a sample has no list
    // and its report run makes nothing.
    InstallHgPoroReportRun();
    folder = (std::filesystem::temp_directory_path() / ("zad-hgporo-bench-" + std::to_string(::getpid()))).string();
    plat::MakeDirs(folder);
  }
  ~SHgBenchFamily() {
    if (ownManager) CFileManager::Destroy();
  }
  bool ownManager = false;
  std::string folder;
};

SHgBenchFamily& Family() {
  static SHgBenchFamily f;
  return f;
}

// A sample of n intrusion and n extrusion points, log-spaced from 1 to
// 60000 psia, sigmoid in log pressure.
std::unique_ptr<CJaxtilSample> MakeSample(const std::string& path, int n) {
  std::unique_ptr<CJaxtilSample> s(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(path), HRX_EDIT));
  s->GetJaxtilSampleInfo()->GetMass().SetSampleMass(0.5);
  CIntrusionData& d = s->GetJaxtilCollectedData()->IntrusionData;
  d.Clear();
  const double k = s->GetPenetrometerProp()->PenConstant.GetValue();
  uint16_t at = 0;
  for (int run = 0; run < 2; ++run) {
    d.AddSegmentStart(at);
    for (int i = 0; i < n; ++i) {
      const double t = run == 0 ? static_cast<double>(i) / (n - 1) : 1.0 - static_cast<double>(i) / (n - 1);
      const double p = std::pow(10.0, t * std::log10(60000.0));
      const double v = 0.4 / (1 + std::exp(-(std::log10(p) - 2.5) * 3)) * (run == 0 ? 1.0 : 0.8 + 0.2 * t);
      d.AddPoint(at, p, v / (-0.001 * k), 1000u * at, false);
      ++at;
    }
  }
  return s;
}

void BM_HgPoroCompute(benchmark::State& state, bool smooth) {
  SHgBenchFamily& f = Family();
  auto sample = MakeSample(f.folder + "/compute.smp", 10000);
  sample->GetReportOptions()->ReportParams.SmoothDistributions = smooth;
  for (auto _ : state) {
    CJaxtilPreparedData data(sample.get(), nullptr);
    benchmark::DoNotOptimize(data.Compute(false));
  }
  state.SetItemsProcessed(state.iterations() * 20000);
}

void BM_HgPoroGraphWith25Overlays(benchmark::State& state) {
  SHgBenchFamily& f = Family();
  auto sample = MakeSample(f.folder + "/main.smp", 200);
  CJaxtilReportParams& params = sample->GetReportOptions()->ReportParams;
  for (int i = 0; i < OverlayList::kMaxFiles; ++i) {
    const std::string path = f.folder + "/overlay" + std::to_string(i) + ".smp";
    auto overlay = MakeSample(path, 200);
    overlay->SaveAs(CFileSpec());
    params.OverlayFiles.SetFile(i, CStr::FromUtf8(path));
  }
  CPorosimetryGraph graph(1, 0, 0, 0, nullptr, true);
  for (auto _ : state) {
    CJaxtilPreparedData data(sample.get(), &graph);
    data.Compute(false);
    CReportModel model(CStr(u"bench"));
    auto page = model.AddPage(graph.GetName());
    graph.ClearMessages();
    benchmark::DoNotOptimize(graph.BuildPage(0, data, *page, nullptr));
  }
}

void BM_HgPoroReportRunWithReferences(benchmark::State& state) {
  SHgBenchFamily& f = Family();
  auto sample = MakeSample(f.folder + "/run.smp", 200);
  CJaxtilReportParams& params = sample->GetReportOptions()->ReportParams;
  for (int i = 0; i < OverlayList::kMaxFiles; ++i) {
    const std::string path = f.folder + "/overlay" + std::to_string(i) + ".smp";
    auto overlay = MakeSample(path, 200);
    overlay->SaveAs(CFileSpec());
    params.OverlayFiles.SetFile(i, CStr::FromUtf8(path));
  }
  auto written = [&](const char* name) {
    const std::string path = f.folder + "/" + name;
    MakeSample(path, 200)->SaveAs(CFileSpec());
    return CFileSpec::FromNative(path);
  };
  params.ReferenceFiles.GetRow(0).File = written("reference.smp");
  params.SpecificationFiles.GetRow(0).File = written("upper.smp");
  params.SpecificationFiles.GetRow(1).File = written("lower.smp");
  // Every report of the list ticked, as a lab's full report.
  if (auto* list = sample->GetReportOptions()->GetReportList())
    for (unsigned k = 0; k < NHgReportList::kCount; ++k)
      if (CBaseReport* r = list->GetReport(k)) r->SetEnabled(1);
  CJaxtilFileCache::Get().Clear();
  const size_t before = CJaxtilFileCache::Get().GetLoadCount();
  // A figure is only worth something when the run makes its pages and reads
  // the reference and limit files: one run first, untimed, must have done
  // both, or no figure is taken.
  size_t pages = 0;
  {
    CReportModel model(CStr(u"bench"));
    RunHgPoroReports(*sample, model);
    pages = model.GetPageCount();
  }
  const size_t firstLoads = CJaxtilFileCache::Get().GetLoadCount() - before;
  if (pages == 0) {
    state.SkipWithError("the report run made no page");
    return;
  }
  if (firstLoads != 3) {
    state.SkipWithError("the reference and limit files were not read once each");
    return;
  }
  size_t timedPages = 0;
  for (auto _ : state) {
    CReportModel model(CStr(u"bench"));
    RunHgPoroReports(*sample, model);
    timedPages = model.GetPageCount();
    benchmark::DoNotOptimize(timedPages);
  }
  const size_t loads = CJaxtilFileCache::Get().GetLoadCount() - before;
  state.counters["file loads"] = static_cast<double>(loads);
  state.counters["pages"] = static_cast<double>(timedPages);
  if (timedPages != pages) state.SkipWithError("a timed run made other pages than the first");
  else if (loads > 3) state.SkipWithError("the reference files were read again at a later reduction");
}

}  // namespace

BENCHMARK_CAPTURE(BM_HgPoroCompute, smoothed, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HgPoroCompute, plain, false)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HgPoroGraphWith25Overlays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HgPoroReportRunWithReferences)->Unit(benchmark::kMillisecond);
