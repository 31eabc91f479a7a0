// The text import of intrusion data at the run's limit: a table of 65535
// pressure and volume lines read, converted and stored as readings.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "porosimetry/IntrusionData.h"
#include "porosimetry/IntrusionTextImport.h"

namespace {

std::string HgImportBenchTable() {
  std::string t = "Pressure (MPa)\tIntrusion (mm\xB3/g)\r\n";
  for (int i = 0; i < 65535; ++i)
    t += std::to_string(0.001 * (1 + i)) + "\t" + std::to_string(0.005 * i) + "\r\n";
  return t;
}

void BM_HgTextImport65535(benchmark::State& state) {
  const std::string table = HgImportBenchTable();
  SPenConstants pen;
  for (auto _ : state) {
    std::istringstream in(table);
    CIntrusionData data;
    CStr message;
    const int result =
        CIntrusionTextImport::ImportStream(in, CIntrusionTextImport::EEncoding::Detect, data, pen, 1.0, message);
    if (result != CIntrusionTextImport::kDone || data.Points.size() != 65535) state.SkipWithError("import failed");
    benchmark::DoNotOptimize(data.Points.data());
  }
}
BENCHMARK(BM_HgTextImport65535)->Unit(benchmark::kMillisecond);

}  // namespace
