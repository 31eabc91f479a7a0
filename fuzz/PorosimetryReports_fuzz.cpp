// The porosimetry report bodies, the first byte choosing the reader: the
// report parameters, the pore graph, the prepared point table and the
// report list with the report types the program registers. What
// reads is written, and that form reads back to the same bytes.
#include <memory>
#include <sstream>
#include <string>

#include "fuzz/FuzzTarget.h"
#include "porosimetry/JaxtilReportParams.h"
#include "porosimetry/reports/HgReportList.h"
#include "porosimetry/reports/HgReportRun.h"
#include "porosimetry/reports/JaxtilPreparedData.h"
#include "porosimetry/reports/PorosimetryGraph.h"

namespace {

constexpr uint8_t kPoroReportKinds = 4;

std::unique_ptr<CDataContainer> MakePoroReportRecord(uint8_t kind) {
  switch (kind) {
    case 0: return std::make_unique<CJaxtilReportParams>();
    case 1: return std::make_unique<CPorosimetryGraph>(1, 0, 0, 0, nullptr, true);
    case 3: {
      static const bool installed = (InstallHgPoroReportRun(), true);
      (void)installed;
      return std::make_unique<CHgReportList>();
    }
    default: return std::make_unique<CPorosityInfoTable>();
  }
}

}  // namespace

ZAD_FUZZ_TARGET(porosimetry_reports) {
  if (size < 1) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const uint8_t kind = data[0] % kPoroReportKinds;
  auto record = MakePoroReportRecord(kind);
  std::istringstream is(bytes);
  // The point table is stored without a version byte of its own.
  const bool read = kind == 2 ? record->Read(is) : record->Load(is);
  if (!read) return 0;
  std::ostringstream os;
  ZAD_FUZZ_CHECK(kind == 2 ? record->Write(os) : record->Save(os));
  auto again = MakePoroReportRecord(kind);
  std::istringstream back(os.str());
  ZAD_FUZZ_CHECK(kind == 2 ? again->Read(back) : again->Load(back));
  std::ostringstream os2;
  ZAD_FUZZ_CHECK(kind == 2 ? again->Write(os2) : again->Save(os2));
  ZAD_FUZZ_CHECK(os.str() == os2.str());
  return 0;
}
