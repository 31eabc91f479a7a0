// A mass-spectrometer file taken the whole road of the import into a
// flow-chemisorption sample's collected data: the first byte chooses the
// format (its extension, numbered as in the instrument-file target), the
// rest is the file. What reads becomes a parent experiment and one linked
// experiment per mass channel, exactly when its times fit what an
// experiment holds; each keeps its times in whole milliseconds, and its
// record writes, reads back and writes the same bytes.
#include <cmath>
#include <sstream>
#include <string>
#include <string_view>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/MSExperiment.h"
#include "chemi/dynamic/MassSpecFiles.h"
#include "core/Log.h"
#include "fuzz/FuzzTarget.h"

ZAD_FUZZ_TARGET(flowchem_massspec) {
  if (size == 0) return 0;
  static const char16_t* const kExtensions[] = {u".MDC", u".asc", u".XLS", u".csv", u".TXT", u".dat"};
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const NFlowChem::CNexilMassSpecInfo f = NFlowChem::ReadMassSpecFile(bytes, CStr(kExtensions[(data[0] + 5) % 6]));
  if (!f.valid || f.values.empty()) return 0;
  CLogQuietScope quiet;
  CChemLibCollectedData collected(nullptr);
  CExperiment* parent = CreateExperiment(&collected, 0, 0);
  collected.GetExperimentList().Append(parent);
  const bool fits = MassSpecTimesFit(f.times);
  size_t made = 0;
  for (size_t c = 0; c < f.values.size() && c < 4; ++c) {
    CMSExperiment* ms = collected.AddLinkedMassSpecExperiment(f.times, {}, f.values[c], parent);
    ZAD_FUZZ_CHECK((ms != nullptr) == fits);
    if (!ms) continue;
    ++made;
    const std::vector<uint32_t>& times = ms->Recorded().channels[0].times;
    ZAD_FUZZ_CHECK(times.size() <= f.times.size());
    for (size_t i = 0; i < times.size(); ++i) {
      const double s = f.times[i];
      ZAD_FUZZ_CHECK(s <= 0 || times[i] == static_cast<uint32_t>(std::trunc(s * 1000.0)));
    }
    std::ostringstream first;
    ZAD_FUZZ_CHECK(ms->Save(first));
    CMSExperiment back(&collected, 0, static_cast<uint16_t>(ms->GetTypeId()), 0);
    std::istringstream in(first.str());
    ZAD_FUZZ_CHECK(back.Load(in));
    std::ostringstream second;
    ZAD_FUZZ_CHECK(back.Save(second));
    ZAD_FUZZ_CHECK(second.str() == first.str());
  }
  ZAD_FUZZ_CHECK(collected.GetMassSpecExperimentCount() == made);
  return 0;
}
