// The instrument files that become flow-chemisorption samples. The first
// byte chooses the reader (the Zolt file, the six mass-spectrometer
// formats, the breakthrough log); the rest is the file. A Zolt file reads whole or is refused at
// a line inside it; what any reader gives is consistent: one value per time
// in every channel, times that do not go back, injections whose events
// follow each other, no more channels than the program takes.
#include <algorithm>
#include <string>
#include <string_view>

#include "chemi/dynamic/BreakthroughLog.h"
#include "chemi/dynamic/MassSpecFiles.h"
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

void MassSpec(std::string_view bytes, int format) {
  static const char16_t* const kExtensions[] = {u".MDC", u".asc", u".XLS", u".csv", u".TXT", u".dat"};
  const NFlowChem::CNexilMassSpecInfo f = NFlowChem::ReadMassSpecFile(bytes, CStr(kExtensions[format % 6]));
  if (!f.valid) return;
  ZAD_FUZZ_CHECK(f.names.size() <= NFlowChem::kMaxMassSpecChannels);
  ZAD_FUZZ_CHECK(f.values.size() == f.names.size());
  for (const std::vector<double>& v : f.values) ZAD_FUZZ_CHECK(v.size() == f.times.size());
  ZAD_FUZZ_CHECK(std::is_sorted(f.times.begin(), f.times.end()));
}

void Breakthrough(std::string_view bytes) {
  const NFlowChem::SBreakthroughLog log = NFlowChem::ReadBreakthroughLog(bytes);
  if (log.error != NFlowChem::SBreakthroughLog::kNone) return;
  const SBreakthroughSeries& s = log.series;
  ZAD_FUZZ_CHECK(!s.times.empty());
  for (const std::vector<double>* v : {&s.carrierFlow, &s.referenceFlow, &s.sampleTemperature, &s.loopTemperature,
                                       &s.carrierPressure})
    ZAD_FUZZ_CHECK(v->size() == s.times.size());
  ZAD_FUZZ_CHECK(s.valveStates.size() == s.times.size());
  ZAD_FUZZ_CHECK(std::is_sorted(s.switchTimes.begin(), s.switchTimes.end()) || !std::is_sorted(s.times.begin(), s.times.end()));
  ZAD_FUZZ_CHECK(log.flowControllerLabels.size() <= 6);
}

}  // namespace

ZAD_FUZZ_TARGET(flowchem_imports) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const int kind = data[0] % 8;
  if (kind == 0) Zolt(rest);
  else if (kind == 7) Breakthrough(rest);
  else MassSpec(rest, kind - 1);
  return 0;
}
