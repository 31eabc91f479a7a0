// The two fixed-layout gas tables of the older instrument interfaces: the
// first byte picks the table (even GASDAT.DAT, odd GASDATM.DAT), the rest is
// the file. Any content reads without touching bytes outside the record;
// a file too short for its record gives every default, and the names the
// reader leaves are the record's names within their fields.
#include <string>

#include "fuzz/FuzzTarget.h"
#include "gasads/GasTable.h"

namespace {

template <size_t N>
size_t NameLength(const std::array<char16_t, N>& field) {
  size_t n = 0;
  while (n < N && field[n]) ++n;
  return n;
}

}  // namespace

ZAD_FUZZ_TARGET(gas_dat_files) {
  if (size < 1) return 0;
  const std::string path = zadfuzz::PutScratchFile("GASTABLE.DAT", data + 1, size - 1);
  const size_t body = size - 1;
  if (data[0] % 2 == 0) {
    SGasDatRecord r;
    ReadGasDat(r, CFileSpec::FromNative(path));
    ZAD_FUZZ_CHECK(GasDatNames().name.GetLength() == static_cast<int>(NameLength(r.name)));
    ZAD_FUZZ_CHECK(GasDatNames().shortName.GetLength() == static_cast<int>(NameLength(r.shortName)));
    if (body < SGasDatRecord::kBytes) {
      const SGasDatRecord defaults;
      ZAD_FUZZ_CHECK(r.name == defaults.name && r.constants == defaults.constants && r.groups == defaults.groups);
    }
  } else {
    SGasDatMRecord r;
    ReadGasDatM(r, CFileSpec::FromNative(path));
    ZAD_FUZZ_CHECK(GasDatMNames().name.GetLength() == static_cast<int>(NameLength(r.name)));
    ZAD_FUZZ_CHECK(GasDatMNames().shortName.GetLength() == static_cast<int>(NameLength(r.shortName)));
    if (body < SGasDatMRecord::kBytes) {
      const SGasDatMRecord defaults;
      ZAD_FUZZ_CHECK(r.name == defaults.name && r.block == defaults.block && r.entries == defaults.entries);
    }
  }
  return 0;
}
