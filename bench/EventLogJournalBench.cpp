// The start of the event log with a 100,000-line journal beside it (the
// entries a long lock kept out of the log): reading the journal, writing
// its entries into the log and removing it, as Open does at start-up.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "platform/FileSystem.h"
#include "services/LogUI.h"

namespace {

void EventLogStartWithJournal(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const auto folder = std::filesystem::temp_directory_path() / ("zad-journal-bench-" + std::to_string(::getpid()));
  std::string journal = "#zadoravo journal\t00000000000000000000000000000000\n";
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  for (int i = 0; i < lines; ++i)
    journal += std::to_string(now) + "\t0\t2\tlab1\tAnalyst\tSample " + std::to_string(i) + " saved while held\n";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string db = (folder / "zadoravo.DB3").string();
    plat::WriteFileAtomic(db + "-unwritten", journal);
    state.ResumeTiming();
    CLogUI log(CFileSpec::FromNative(db), [] { return 200000; });
    benchmark::DoNotOptimize(log.Open());
  }
  std::filesystem::remove_all(folder);
  state.SetItemsProcessed(state.iterations() * lines);
}

}  // namespace

BENCHMARK(EventLogStartWithJournal)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
