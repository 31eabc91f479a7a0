// The static-chemisorption report bodies (isotherm, difference, Sinfelt,
// sample log, options, Langmuir, the plot options) and the two point-flag lists that
// follow them in a sample: the first byte chooses the reader, the rest is
// its input. A body that reads is written again, and that form must read
// and write back to the same bytes. The flag lists are applied to a table
// of twelve rows, whatever their counts claim.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "chemi/static/ChemStatPressureTable.h"
#include "chemi/static/reports/ChemStatAnalysisReportType.h"
#include "chemi/static/reports/ChemStatLogReport.h"
#include "chemi/static/reports/ChemiIsothermReport.h"
#include "chemi/static/reports/ChemiLangmuirReport.h"
#include "core/Log.h"
#include "fuzz/FuzzTarget.h"

namespace {

template <class T>
bool StatChemBodyRoundTrip(const std::string& in, std::string& out) {
  T record(static_cast<CCoordSubset*>(nullptr));
  std::istringstream is(in, std::ios::binary);
  if (!record.Load(is)) return false;
  std::ostringstream os(std::ios::binary);
  if (!record.Save(os)) return false;
  out = os.str();
  return true;
}

bool StatChemPlotOptionsRoundTrip(const std::string& in, std::string& out) {
  CPlotOptions<DPressureAbs, DVolumeAds> options;
  std::istringstream is(in, std::ios::binary);
  if (!options.Load(is)) return false;
  std::ostringstream os(std::ios::binary);
  if (!options.Save(os)) return false;
  out = os.str();
  return true;
}

bool RunStatChemBody(uint8_t kind, const std::string& in, std::string& out) {
  switch (kind % 7) {
    case 0: return StatChemBodyRoundTrip<CChemiIsothermReport>(in, out);
    case 1: return StatChemBodyRoundTrip<CChemStatDifferenceReportType>(in, out);
    case 2: return StatChemBodyRoundTrip<CChemStatSinfeltReportType>(in, out);
    case 3: return StatChemBodyRoundTrip<CChemStatLogReport>(in, out);
    case 4: return StatChemBodyRoundTrip<CChemStatOptionsReport>(in, out);
    case 6: return StatChemBodyRoundTrip<CChemiLangmuirReportType>(in, out);
    default: return StatChemPlotOptionsRoundTrip(in, out);
  }
}

void ApplyStatChemFlagLists(uint8_t bit, const std::string& in) {
  CChemStatPressureTable first(nullptr), repeat(nullptr);
  for (int i = 0; i < 12; ++i) {
    first.Add(CPressureData(i + 1.0, 0, 0, 1, 0));
    if (i < 5) repeat.Add(CPressureData(i + 1.0, 0, 0, 1, 0));
  }
  std::istringstream is(in, std::ios::binary);
  SStreamRef ref(&is);
  std::vector<bool> a, b;
  ::Serialize(ref, a);
  ::Serialize(ref, b);
  if (!ref.IsGood()) return;
  CChemStatReportType::ApplyPointSelections(first, repeat, bit % 40, a, b);
  ZAD_FUZZ_CHECK(first.GetCount() == 12 && repeat.GetCount() == 5);
}

}  // namespace

ZAD_FUZZ_TARGET(statchem_report_bodies) {
  if (size < 1) return 0;
  const uint8_t kind = data[0];
  const std::string in(reinterpret_cast<const char*>(data + 1), size - 1);
  {
    CLogQuietScope quiet;
    if (kind >= 0xF0) {
      ApplyStatChemFlagLists(kind, in);
    } else {
      std::string once, twice;
      if (RunStatChemBody(kind, in, once)) {
        ZAD_FUZZ_CHECK(RunStatChemBody(kind, once, twice));
        ZAD_FUZZ_CHECK(twice == once);
      }
    }
  }
  ResetLogFrontEndForTests();
  return 0;
}
