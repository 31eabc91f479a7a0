// Opening a flow-chemisorption sample of 100 experiments, each with 20,000
// recorded points on two channels: every record read (sample, information,
// collected data, experiments with their peaks, fitted peaks, calibration
// and metal table) and every recorded-data block read into its series.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "documents/FileManager.h"
#include "documents/HrxHub.h"
#include "platform/FileSystem.h"
#include "tests/FlowChemSampleFile.h"

namespace {

// The sample file, written once for every run of the benchmark.
const std::string& SamplePath() {
  static const std::string path = [] {
    static std::string folder = (std::filesystem::temp_directory_path() / "zad-flowchem-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) return std::string();
    // The 32 MB file goes when the program ends.
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    });
    const std::string p = std::string(folder) + "/hundred.SMP";
    {
      std::unique_ptr<CFlowChemSample> s(CreateFlowChemSample(CFileSpec::FromNative(p), HRX_EDIT, true));
      if (!s || !s->SaveAs(CFileSpec())) return std::string();
    }
    zadtest::flowchem::SSampleContent content;
    content.experiments = 100;
    content.points = 20000;
    content.linkedToFirst = 0;
    return zadtest::flowchem::AddFlowChemData(p, content) ? p : std::string();
  }();
  return path;
}

void BM_OpenFlowChemSample100x20000(benchmark::State& state) {
  std::unique_ptr<CHrxHub> hub;
  if (!CHrxHub::Get()) hub = std::make_unique<CHrxHub>();
  const bool ownManager = CFileManager::Get() == nullptr;
  if (ownManager) CFileManager::Create(CStr(u"Zadoravo"));
  const std::string& path = SamplePath();
  if (path.empty()) {
    state.SkipWithError("the sample could not be written");
    return;
  }
  size_t experiments = 0, points = 0;
  for (auto _ : state) {
    std::unique_ptr<CFlowChemSample> s(CreateFlowChemSample(CFileSpec::FromNative(path), HRX_REPORT, true));
    auto* data = s ? dynamic_cast<CChemLibCollectedData*>(s->GetCollectedData()) : nullptr;
    experiments = data ? data->GetExperimentCount() : 0;
    const CExperiment* last = experiments ? data->GetExperimentList().GetAt(experiments - 1) : nullptr;
    points = last ? last->Recorded().Channel(100).values.size() : 0;
    benchmark::DoNotOptimize(points);
  }
  if (experiments != 100 || points != 20000)
    state.SkipWithError("the sample did not open with its 100 experiments of 20,000 points");
  if (ownManager) CFileManager::Destroy();
}
BENCHMARK(BM_OpenFlowChemSample100x20000)->Unit(benchmark::kMillisecond);

}  // namespace
