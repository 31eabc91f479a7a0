// The defaults text of the gas mass-spectrum library: whatever the file
// holds, every pattern taken is valid, has its ten peaks by falling
// intensity, and no name stands twice.
#include <string_view>

#include "adsorptive/MassSpecTable.h"
#include "fuzz/FuzzTarget.h"

ZAD_FUZZ_TARGET(mass_spec_defaults) {
  CMassSpecList list;
  ReadMassSpecDefaults(std::string_view(reinterpret_cast<const char*>(data), size), list);
  for (int i = 0; i < list.GetCount(); ++i) {
    const SMassSpecTableEntry& e = list.GetAt(i);
    ZAD_FUZZ_CHECK(e.IsValid());
    ZAD_FUZZ_CHECK(e.intensities.size() == SMassSpecTableEntry::kPeaks);
    for (uint32_t k = 1; k < SMassSpecTableEntry::kPeaks; ++k) ZAD_FUZZ_CHECK(e.intensities[k - 1] >= e.intensities[k]);
    ZAD_FUZZ_CHECK(list.IndexOf(e) == i);
  }
  return 0;
}
