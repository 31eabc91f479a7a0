// The static-chemisorption readers of outside input that hold measured
// points, the first byte choosing the reader: the collected data of every
// stored version, the text import of points, and the analysis-conditions
// body of every version. What reads is written, and that form reads and
// writes back to the same bytes, and its report tables are built and laid
// out as text; an import that is refused leaves both tables as they were.
#include <memory>
#include <sstream>
#include <string>

#include "chemi/static/ChemStatAnalysisConditions.h"
#include "chemi/static/ChemStatSampleInfo.h"
#include "chemi/static/CollectedData.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SampleMass.h"
#include "fuzz/FuzzTarget.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"
#include "reports/framework/ReportTextExport.h"

namespace {

void StatChemFuzzOnce() {
  static bool done = [] {
    if (!CFileManager::Get()) CFileManager::Create(CStr(u"Zadoravo"));
    return true;
  }();
  (void)done;
}

std::string SavedForm(CDataContainer& r) {
  std::ostringstream os(std::ios::binary);
  ZAD_FUZZ_CHECK(r.Save(os));
  return os.str();
}

template <class Make>
void RoundTrip(const std::string& bytes, Make make) {
  auto first = make();
  std::istringstream is(bytes, std::ios::binary);
  if (!first->Load(is)) return;
  const std::string once = SavedForm(*first);
  auto second = make();
  std::istringstream again(once, std::ios::binary);
  ZAD_FUZZ_CHECK(second->Load(again));
  ZAD_FUZZ_CHECK(SavedForm(*second) == once);
}

// Whatever reads, its report tables (the points reduced by the data set,
// the log and the leak tests) are built and written out as text.
void ReportTables(const std::string& bytes) {
  CollectedData d(nullptr, SChemStatConditionsLink{});
  std::istringstream is(bytes, std::ios::binary);
  if (!d.Load(is)) return;
  CReportModel model(CStr(u"fuzz"));
  auto page = model.AddPage(CStr(u"page"));
  d.AddReportTable(*page, nullptr, nullptr);
  CReportStdTable log(page.get(), CFormattedText(CStr()), 4, 75, 775);
  CollectedData::FormatLogTableColumns(log);
  d.WriteLogTable(log);
  (void)BuildReportModelText(model);
}

void Import(const std::string& text) {
  CChemStatSampleInfo info(nullptr);
  info.GetMass() = CSampleMass(CSampleMass::kDirect, 0.5, 0, 1.0);
  CollectedData d(nullptr, SChemStatConditionsLink{});
  d.SetSampleInformation(&info);
  d.GetFirstTable().Add(CPressureData(1, 0, 2, 3, 0));
  const std::string before = SavedForm(d);
  std::istringstream is(text, std::ios::binary);
  const int code = d.ImportPointsText(is, CStr(u"fuzz.TXT"));
  if (code != CollectedData::kImportOk) ZAD_FUZZ_CHECK(SavedForm(d) == before);
  ZAD_FUZZ_CHECK(d.GetFirstTable().GetCount() <= CollectedData::kMaxImportPairs);
}

}  // namespace

ZAD_FUZZ_TARGET(statchem_collected) {
  if (size < 1) return 0;
  StatChemFuzzOnce();
  CLogQuietScope quiet;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 3) {
    case 0:
      RoundTrip(bytes, [] { return std::make_unique<CollectedData>(nullptr, SChemStatConditionsLink{}); });
      ReportTables(bytes);
      break;
    case 1: Import(bytes); break;
    default: RoundTrip(bytes, [] { return std::make_unique<CAnalysisConditions>(nullptr); }); break;
  }
  return 0;
}
