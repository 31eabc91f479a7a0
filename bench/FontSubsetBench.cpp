// The font programs of a report PDF: DejaVu Sans cut down to 70 glyphs and
// DejaVu Sans Bold to 33 (the sizes of a batch report's two subsets), each
// table handed over as a copy the way a loaded font hands it over; and the
// ToUnicode CMap and /W array of those 70 glyphs.
#include <benchmark/benchmark.h>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/detail/TrueTypeSubset.h"

namespace {

using plat::detail::SfntTable;
using plat::detail::SfntTag;

std::string FontFile(const char* name) {
  std::ifstream in(std::string("/usr/share/fonts/truetype/dejavu/") + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint16_t> Glyphs(int count) {
  std::vector<uint16_t> g;
  for (int i = 0; i < count; ++i) g.push_back(uint16_t(3 + i));  // space, digits, letters
  return g;
}

void BM_SubsetTrueType(benchmark::State& state, const char* name, int count) {
  const std::string file = FontFile(name);
  std::map<uint32_t, std::string> tables;
  for (uint32_t t : {SfntTag("glyf"), SfntTag("loca"), SfntTag("head"), SfntTag("hhea"), SfntTag("hmtx"),
                     SfntTag("maxp"), SfntTag("cvt "), SfntTag("fpgm"), SfntTag("prep")})
    tables[t] = SfntTable(file, t);
  if (tables[SfntTag("glyf")].empty()) {
    state.SkipWithError("no DejaVu font (fonts-dejavu-core)");
    return;
  }
  const std::vector<uint16_t> glyphs = Glyphs(count);
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string subset = plat::detail::SubsetTrueType(
        [&](uint32_t tag) {
          auto it = tables.find(tag);
          return it == tables.end() ? std::string() : it->second;
        },
        glyphs);
    bytes = subset.size();
    benchmark::DoNotOptimize(subset.data());
  }
  state.counters["subset_bytes"] = double(bytes);
}
BENCHMARK_CAPTURE(BM_SubsetTrueType, Sans70, "DejaVuSans.ttf", 70)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SubsetTrueType, Bold33, "DejaVuSans-Bold.ttf", 33)->Unit(benchmark::kMicrosecond);

void BM_ToUnicodeAndWidths(benchmark::State& state) {
  std::map<uint16_t, std::u16string> text;
  std::map<uint16_t, double> widths;
  for (uint16_t g : Glyphs(70)) {
    text[g] = std::u16string(1, char16_t(g + 29));
    widths[g] = 317.871 + g;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(plat::detail::ToUnicodeCMap(text).size());
    benchmark::DoNotOptimize(plat::detail::WidthsArray(widths).size());
  }
}
BENCHMARK(BM_ToUnicodeAndWidths)->Unit(benchmark::kMicrosecond);

}  // namespace
