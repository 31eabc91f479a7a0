// The gas-adsorption family's data sets for the import command. A text
// isotherm file may hold several isotherms one after the other: every line
// the isotherm header parser accepts starts a data set, and the lines up to
// the next header are its points. Files of the older instruments are read by
// the sample itself, one data set each.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/MainFrameBatch.h"
#include "core/FormatText.h"
#include "gasads/GasAdsAdsorptiveData.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsLegacyImport.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/GasAdsSample.h"
#include "gasads/ImportedAnalysis.h"
#include "gasads/IsothermImport.h"
#include "platform/FileSystem.h"
#include "reports/framework/ReportID.h"
#include "services/DataImport.h"

namespace {

// Why a text gave no isotherm. A text written with decimal commas has no
// line of pressure and quantity pairs this format can hold: the user is told
// which line, since it is the one thing to change.
CStr NoIsothermText(const std::string& text) {
  CStr said = CStr(unsigned(IDS_IMPORT_NO_ISOTHERM));
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (NDataImport::IsDecimalCommaLine(line)) {
      said += u" ";
      said += NDataImport::DecimalCommaMessage(line);
      break;
    }
  }
  return said;
}

}  // namespace

int GasAdsImportedPointCount(CSampleBase& base) {
  auto* sample = dynamic_cast<CGasAdsSample*>(&base);
  auto* data = sample ? dynamic_cast<CGasAdsCollectedData*>(sample->GetCollectedData()) : nullptr;
  return data ? data->GetRowCount() : 0;
}

int ImportGasAdsDataSet(CSampleBase& base, const CFileSpec& source, int index, CStr& detail, CStr* notice) {
  auto* sample = dynamic_cast<CGasAdsSample*>(&base);
  auto* data = sample ? dynamic_cast<CGasAdsCollectedData*>(sample->GetCollectedData()) : nullptr;
  if (!sample || !data) return 0;
  const std::string native = source.NativePath();
  plat::FileStat st;
  if (native.empty() || plat::Stat(native, st) != 0 || !st.exists || !st.isRegular) {
    detail += CStr(unsigned(NGasAdsLegacyImport::IDS_CANNOT_READ));
    return 0;
  }
  if (st.size == 0) {
    detail += CStr(unsigned(IDS_IMPORT_EMPTY_SOURCE));
    return 0;
  }
  // The kind is the content's: a text isotherm whose name begins like an
  // older sample file's is still a text isotherm.
  const NGasAdsLegacyImport::EKind kind = NGasAdsLegacyImport::ImportKindOf(source);
  if (kind != NGasAdsLegacyImport::EKind::kNone) {
    // A high-pressure analysis file holds one or more runs: each is a data
    // set of its own, and a run that cannot be read does not keep the
    // others out.
    NTarvex::SRunCounts runs{1, 1};
    if (kind == NGasAdsLegacyImport::EKind::kHelium) runs = NTarvex::RunCountsOf(source);
    const int count = std::max(1, runs.held);
    if (index < 0 || index >= count) return 0;
    // A header that counts more runs than the file holds is said once, with
    // both numbers, beside the first run.
    CStr runsNote;
    if (index == 0 && runs.counted > runs.held && runs.held > 0)
      runsNote = CStr(FormatFromStringId(IDS_IMPORT_RUNS_HELD) % runs.counted % runs.held);
    CStr messages;
    const uint16_t r = sample->ImportForeignFile(messages, source, index);
    if (r == 0) {
      detail += messages.IsEmpty() ? CStr(unsigned(NGasAdsLegacyImport::IDS_CANNOT_READ)) : messages;
      if (!runsNote.IsEmpty()) detail += CStr(u" ") + runsNote;
      return count > 1 ? count : 0;
    }
    if (!messages.IsEmpty() && !runsNote.IsEmpty()) messages += u" ";
    messages += runsNote;
    // Every failure of these importers answers 0 (an unreadable or damaged
    // file, one of no known format). Texts beside an import are notices: a
    // gas the older file names only as "Other", points of a run that were
    // dropped. The sample is written; the user reads them in the summary.
    if (notice) *notice += messages;
    else if (!messages.IsEmpty()) detail += messages;
    return count;
  }
  if (st.size > kMaxImportTextBytes) {
    detail += CStr(unsigned(IDS_IMPORT_TOO_LARGE));
    return 0;
  }
  std::ifstream file(native, std::ios::binary);
  if (!file) {
    detail += CStr(unsigned(NGasAdsLegacyImport::IDS_CANNOT_READ));
    return 0;
  }
  const std::string text = NIsothermImport::ReadAsAnsi(file);
  const std::vector<size_t> starts = NGasAdsLegacyImport::TextIsothermHeaderStarts(text);
  const int count = static_cast<int>(starts.size());
  if (count == 0) {
    detail += NoIsothermText(text);
    return 0;
  }
  if (index < 0 || index >= count) return count;
  const size_t from = starts[static_cast<size_t>(index)];
  const size_t to = index + 1 < count ? starts[static_cast<size_t>(index) + 1] : text.size();
  std::istringstream block(text.substr(from, to - from));
  const uint16_t read = data->ImportTextIsotherm(block, &source);
  if (read == 0 || data->GetRowCount() == 0) {
    detail += NoIsothermText(text);
    return count;
  }
  // The event log names the sample once it is written under its own name.
  sample->AddImportedPointsEntry(source.GetDisplayPath(), read);
  // An imported isotherm is a finished measurement: its reports may run.
  if (sample->GetStatus() == 0 || (sample->GetStatus() & SAMPLE_STATUS_NEW)) sample->SetStatus(1);
  // A text names no gas: the sample's stays open for the user to choose.
  if (auto* gas = dynamic_cast<CGasAdsAdsorptiveData*>(sample->GetAdsorptive()))
    gas->SetUnstatedByData(data->IsGasUnstated());
  if (auto* options = dynamic_cast<CGasAdsReportOpt*>(sample->GetReportOptions())) {
    // A text isotherm says nothing about its reports: a sample whose default
    // selects none gets the isotherm and its BET area, so that a report run
    // over the imported files has something to say.
    if (options->CountSelectedReports() == 0) {
      options->SelectReport(NReportID::kIsotherm);
      options->SelectReport(NReportID::kBET);
    }
    // The report ranges stay the sample's own: a text isotherm carries no
    // point selections to take them from.
  }
  return count;
}
