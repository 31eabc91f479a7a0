// A long mass-spectrometer run: a comma-separated data file of 500,000 rows
// (elapsed seconds and three mass channels), read as the import reads it.
// numpy.loadtxt reads the same file in the same run, once, for the
// comparison; its seconds are the counter numpy_loadtxt_s (0 when python3
// with numpy is not there).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "chemi/dynamic/MassSpecFiles.h"
#include "core/Str.h"
#include "platform/FileSystem.h"

namespace {

constexpr int kRows = 500000;

const std::string& CsvText() {
  static const std::string text = [] {
    std::string s = "x\nElapsed Time,Mass 28,Mass 32,Mass 44\n";
    s.reserve(static_cast<size_t>(kRows) * 40);
    char line[96];
    for (int i = 0; i < kRows; ++i) {
      std::snprintf(line, sizeof line, "%.1f,%.6e,%.6e,%.6e\n", i * 0.1, 1e-9 * (1 + i % 97), 2e-10 * (1 + i % 31),
                    5e-11 * (1 + i % 13));
      s += line;
    }
    return s;
  }();
  return text;
}

// numpy.loadtxt over the file, timed by python itself (the first
// interpreter that has numpy); -1 when none could run it.
double NumpySeconds(const std::string& path) {
  for (const char* python : {"python3", "/usr/bin/python3"}) {
    const std::string command = std::string(python) +
                                " -c \"import time,numpy;t=time.perf_counter();a=numpy.loadtxt('" + path +
                                "',delimiter=',',skiprows=2);print(time.perf_counter()-t, a.shape[0])\" 2>/dev/null";
    FILE* p = popen(command.c_str(), "r");
    if (!p) continue;
    double seconds = -1;
    long rows = 0;
    const bool read = std::fscanf(p, "%lf %ld", &seconds, &rows) == 2 && rows == kRows;
    pclose(p);
    if (read) return seconds;
  }
  return -1;
}

void BM_MassSpecCsvImport(benchmark::State& state) {
  const std::string& text = CsvText();
  size_t rows = 0;
  for (auto _ : state) {
    const NFlowChem::CNexilMassSpecInfo f = NFlowChem::ReadMassSpecFile(text, CStr(u".csv"));
    rows = f.times.size();
    benchmark::DoNotOptimize(f.values.data());
  }
  state.counters["rows"] = static_cast<double>(rows);
  static const double numpy = [&text] {
    const std::string path = (std::filesystem::temp_directory_path() / "zad-bench-ms.csv").string();
    plat::WriteFileAtomic(path, text);
    const double s = NumpySeconds(path);
    plat::RemoveFile(path);
    return s;
  }();
  state.counters["numpy_loadtxt_s"] = numpy;
}
BENCHMARK(BM_MassSpecCsvImport)->Unit(benchmark::kMillisecond);

}  // namespace
