// The instrument text files that become flow-chemisorption samples. The
// first byte chooses the reader (the Zolt file for now); the rest is the
// file. A file reads whole or is refused at a line inside it; what is read
// is consistent: one value per time in every channel, times that rise,
// injections whose events follow each other.
#include <algorithm>
#include <string>
#include <string_view>

#include "chemi/dynamic/ZoltImport.h"
#include "fuzz/FuzzTarget.h"

namespace {

void Zolt(std::string_view text) {
  NFlowChem::SZoltFile z;
  NFlowChem::SZoltError error;
  const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  if (!NFlowChem::ReadZoltFile(text, z, error)) {
    ZAD_FUZZ_CHECK(error.line <= lines);
    return;
  }
  ZAD_FUZZ_CHECK(!z.header.analysis.empty());
  const size_t n = z.timesMs.size();
  ZAD_FUZZ_CHECK(z.signal.size() == n && z.sampleTemperature.size() == n && z.loopTemperature.size() == n &&
                 z.carrierFlow.size() == n);
  for (size_t i = 1; i < n; ++i) ZAD_FUZZ_CHECK(z.timesMs[i] > z.timesMs[i - 1]);
  double last = 0;
  for (const NFlowChem::SZoltInjection& j : z.injections) {
    ZAD_FUZZ_CHECK(j.start >= last && j.end >= j.start);
    last = j.end;
  }
  // The pieces of the header read on their own the same way.
  (void)NFlowChem::ParseZoltDateTime(z.header.date, z.header.time, z.header.duration);
}

}  // namespace

ZAD_FUZZ_TARGET(flowchem_imports) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 2) {
    default:
      Zolt(rest);
      break;
  }
  return 0;
}
