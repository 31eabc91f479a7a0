#include "reports/crosssample/AuditTrailReport.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

#include "documents/FileManager.h"
#include "reports/framework/FormattedText.h"
#include "reports/framework/ReportDateTime.h"
#include "reports/framework/ReportDest.h"
#include "reports/framework/ReportHeaderData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"
#include "reports/output/OutputReportModel.h"
#include "services/LogUI.h"

namespace {

bool EndsWithDb3(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ext = name.substr(name.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext == ".DB3";
}

CStr Title(const SAuditTrailContext& c, int n) {
  CStr title(IDS_AUDIT_TRAIL_TITLE);
  if (c.paginate) title = title + u" - " + CStr::FromUtf8(std::to_string(n));
  if (!c.isCurrent) title = title + u" - " + CFileSpec(c.logFile).GetDisplayPath();
  return title;
}

}  // namespace

std::vector<CFileSpec> ListAuditLogFiles(const CFileSpec& currentDatabase) {
  std::vector<CFileSpec> files{currentDatabase};
  if (currentDatabase.IsEmpty()) return files;
  namespace fs = std::filesystem;
  const fs::path current(currentDatabase.NativePath());
  const std::string prefix = current.stem().string() + "-";
  std::error_code ec;
  fs::directory_iterator it(current.parent_path().empty() ? fs::path(".") : current.parent_path(), ec);
  // The archives as the folder lists them: "<stem>-*.DB3".
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc)) continue;
    const std::string name = it->path().filename().string();
    if (name.size() < prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 || !EndsWithDb3(name))
      continue;
    CFileSpec archive = currentDatabase;
    archive.SetStem(CStr::FromUtf8(fs::path(name).stem().string()));
    files.push_back(archive);
  }
  return files;
}

int64_t ParseAuditStartSetting(const CStr& text) {
  const std::string s = text.ToUtf8();
  if (s.empty() || s.size() > 512) return 0;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno != 0 || end == s.c_str()) return 0;
  return v > 0 ? static_cast<int64_t>(v) : 0;
}

EAuditDate AuditStartOfDate(int year, int month, int day, int64_t& start) {
  if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31) return EAuditDate::kOutOfRange;
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_isdst = -1;  // the system decides on daylight saving
  errno = 0;
  const std::time_t t = std::mktime(&tm);
  // mktime gives -1 for failure; a local midnight before the epoch is no
  // start either (the stored setting takes only positive seconds).
  if (t == static_cast<std::time_t>(-1) || t < 0) return EAuditDate::kNotConvertible;
  start = static_cast<int64_t>(t);
  return EAuditDate::kOk;
}

std::vector<CStr> SplitAuditMessage(const CStr& message) {
  std::vector<CStr> lines;
  const std::u16string_view v = message.View();
  size_t i = 0;
  while (i < v.size()) {
    while (i < v.size() && (v[i] == u'\r' || v[i] == u'\n')) ++i;
    size_t j = i;
    while (j < v.size() && v[j] != u'\r' && v[j] != u'\n') ++j;
    if (j > i) lines.emplace_back(std::u16string(v.substr(i, j - i)));
    i = j;
  }
  if (lines.empty()) lines.emplace_back();
  return lines;
}

std::shared_ptr<CReportModel> MakeReportModel(const CStr& title) { return std::make_shared<CReportModel>(title); }

std::shared_ptr<CReportStdTable> AddAuditTrailPage(const SAuditTrailContext& context, int n) {
  const CStr title = Title(context, n);
  auto page = context.model->AddPage(title);
  if (CReportHeaderData* header = page->AddHeader()) {
    header->SetBanner(title);
    header->SetProgramTitle(context.programTitle);
    header->SetPageNumber(n);
  }
  auto table = std::make_shared<CReportStdTable>(page.get(), CFormattedText(CStr(u" ")), 2, kPageLeft, kPageRight);
  table->SetColumnTitle(0, CFormattedText(CStr(IDS_AUDIT_WHEN_COLUMN)));
  table->SetColumnTitle(1, CFormattedText(CStr(IDS_AUDIT_MESSAGE_COLUMN)));
  table->SetColumnWidth(0, 200);
  table->LeftAlignColumn(0);
  table->SetColumnWidth(1, 370);
  table->LeftAlignColumn(1);
  return table;
}

int FillAuditTrailEntries(const std::vector<SLogEntry>& entries, const SAuditTrailContext& context) {
  int n = 1;
  auto table = AddAuditTrailPage(context, n);
  size_t lines = 0;
  auto newPage = [&] {
    table = AddAuditTrailPage(context, ++n);
    lines = 0;
  };
  for (const SLogEntry& e : entries) {
    if (e.text.IsEmpty()) continue;
    CReportDateTime dt = CReportDateTime::FromTime(e.time);
    CStr when = dt.Format();
    if (!e.userName.IsEmpty()) when = when + u" " + e.userName + u" " + e.accountType;
    const std::vector<CStr> parts = SplitAuditMessage(e.text);
    ++lines;
    table->AddColumnText(0, when);
    table->AddColumnText(1, parts[0]);
    // A long message runs one line past the limit before it goes on on the
    // next page; a page the entry leaves full is followed by a new one.
    // Each of its lines carries its date: a line read alone (on the next
    // page, in an export) still tells when it happened.
    for (size_t i = 1; i < parts.size(); ++i) {
      ++lines;
      table->AddColumnText(0, when);
      table->AddColumnText(1, parts[i]);
      if (context.paginate && lines > kAuditTrailPageLines) newPage();
    }
    if (context.paginate && lines >= kAuditTrailPageLines) newPage();
  }
  return n;
}

std::vector<SLogEntry> QueryAuditTrail(const CStr& logFile, int64_t first, int64_t last) {
  std::vector<SLogEntry> result;
  if (CLogUI* log = CLogUI::Instance()) log->Query(result, &logFile, first, last, {2, 3});
  return result;
}

void FillAuditTrail(const CReportDateTime& start, const CStr& logFile, bool paginate,
                    const std::shared_ptr<CReportModel>& model) {
  SAuditTrailContext context;
  context.model = model.get();
  context.paginate = paginate;
  context.logFile = logFile;
  context.programTitle = CFileManager::ProgramAppName();
  // Paths on this platform are case-sensitive: the current database is the
  // one whose full path is the same, letter for letter.
  CLogUI* log = CLogUI::Instance();
  context.isCurrent = logFile.IsEmpty() || (log && log->GetDatabaseFile().GetFullPath() == logFile);
  const int64_t end = static_cast<int64_t>(std::time(nullptr));
  FillAuditTrailEntries(QueryAuditTrail(logFile, start.ToTime(), end), context);
}

CFileSpec AuditTrailReportName(const CFileSpec& dataDir) {
  CFileSpec name;
  name.SetFolder(dataDir.GetFolder().IsEmpty() ? dataDir.GetFullPath() : dataDir.GetFolder());
  name.SetStem(u"audit-trail");
  return name;
}

void OutputAuditTrail(const CReportDest& dest, const CReportDateTime& start, const CStr& logFile,
                      const CFileSpec& dataDir) {
  auto model = MakeReportModel(CStr(IDS_AUDIT_TRAIL_TITLE));
  FillAuditTrail(start, logFile, dest.kind == CReportDest::kScreen, model);
  OutputReportModel(200, model, dest, AuditTrailReportName(dataDir));
}
