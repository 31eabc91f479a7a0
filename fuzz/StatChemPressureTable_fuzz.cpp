// The static-chemisorption pressure table of every stored version (the
// older row layout of version 2, the 500 values of versions 3 to 6, the
// retired bytes of versions 6 and 7, this program's earlier version 1). A
// table that reads is written as version 8; that form must read and write
// back to the same bytes, answer absolute pressures and hold no more rows
// than the table allows. A refused table holds no half-read rows.
#include <sstream>
#include <string>

#include "chemi/static/ChemStatPressureTable.h"
#include "core/Log.h"
#include "fuzz/FuzzTarget.h"

namespace {

std::string StatChemTableSaved(CChemStatPressureTable& t) {
  std::ostringstream os(std::ios::binary);
  ZAD_FUZZ_CHECK(t.Save(os));
  return os.str();
}

}  // namespace

ZAD_FUZZ_TARGET(statchem_pressure_table) {
  CLogQuietScope quiet;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CChemStatPressureTable first(nullptr);
  std::istringstream is(bytes, std::ios::binary);
  if (!first.Load(is)) {
    ZAD_FUZZ_CHECK(first.GetCount() == 0);
    return 0;
  }
  ZAD_FUZZ_CHECK(first.GetPressureMode() == 1);
  const std::string once = StatChemTableSaved(first);
  CChemStatPressureTable second(nullptr);
  std::istringstream again(once, std::ios::binary);
  ZAD_FUZZ_CHECK(second.Load(again));
  ZAD_FUZZ_CHECK(StatChemTableSaved(second) == once);
  return 0;
}
