#include "reports/crosssample/FileListReport.h"

#include <string>

#include "documents/FAttrDatabase.h"
#include "documents/FileManager.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/FileSelector.h"
#include "platform/ui/Application.h"
#include "reports/crosssample/AuditTrailReport.h"
#include "reports/framework/FormattedText.h"
#include "reports/framework/ReportDateTime.h"
#include "reports/framework/ReportDest.h"
#include "reports/framework/ReportHeaderData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTables.h"
#include "reports/framework/ui/ReportDestinationStep.h"
#include "reports/output/OutputReportModel.h"

namespace {

// Attribute 3 read as a decimal status number; text that is no number counts as 0.
int32_t StatusNumber(const CStr& text) {
  const std::string s = text.ToUtf8();
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  int64_t v = 0;
  bool any = false;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    any = true;
    v = v * 10 + (s[i] - '0');
    if (v > INT32_MAX) return 0;
  }
  if (!any) return 0;
  return static_cast<int32_t>(negative ? -v : v);
}

}  // namespace

int64_t GetCachedModifiedTime(const CFileSpec& file) {
  CFileManager* fm = CFileManager::Get();
  CFAttrDatabase* db = fm ? fm->GetAttributeDatabase(file) : nullptr;
  if (!db) return 0;
  const auto& records = db->Records();
  auto it = records.find(file.GetFileName());
  // Names compare with case: "a.smp" and "A.SMP" are two files here.
  return it != records.end() ? it->second.timeStamp : 0;
}

CFileListReport::CFileListReport(const CStr& banner, const std::vector<CStr>& files, CReportDest* destination,
                                 SamplePredicate isSample, bool output)
    : files_(&files), dest_(destination), banner_(banner), isSample_(std::move(isSample)) {
  plat::WaitCursor wait;
  const CStr title(IDS_FILELIST_TITLE);
  model_ = MakeReportModel(title);
  auto page = model_->AddPage(title);
  if (CReportHeaderData* header = page->AddHeader()) {
    header->SetBanner(banner_);
    header->SetProgramTitle(CFileManager::ProgramAppName());
    header->SetPageNumber(1);
  }
  BuildTable(page.get(), nullptr, *files_);
  if (output && dest_) OutputReportModel(200, model_, *dest_, ReportName(*files_));
}

CFileSpec CFileListReport::ReportName(const std::vector<CStr>& files) {
  CFileSpec name;
  if (!files.empty()) name.Set(files.front());
  name.SetStem(u"List");
  name.SetExtension(u".PDF");
  return name;
}

void CFileListReport::BuildTable(CReportPageData* page, CReportDataItemBase* anchor, const std::vector<CStr>& files) {
  const CStr title(IDS_FILELIST_TITLE);
  CReportStdTable table(page, CFormattedText(title), 6, kPageLeft, kPageRight);
  CReportTableData* item = table.GetItem(anchor);
  struct SColumn {
    unsigned title;
    int width;
    bool right;
  };
  const SColumn columns[] = {{IDS_FILELIST_NUMBER, 40, true},   {IDS_FILELIST_FILE, 200, false},
                             {IDS_FILELIST_DATE, 80, true},      {IDS_FILELIST_TIME, 80, true},
                             {IDS_FILELIST_SAMPLE_ID, 200, false}, {IDS_FILELIST_STATUS, 100, false}};
  for (uint16_t c = 0; c < 6; ++c) {
    table.SetColumnTitle(c, CFormattedText(CStr(columns[c].title)));
    table.SetColumnWidth(c, columns[c].width);
    if (columns[c].right) table.RightAlignColumn(c);
    else table.LeftAlignColumn(c);
  }
  CFileManager* fm = CFileManager::Get();
  bool anyStatus = false;
  // Rows are counted in the width of the list itself: a list of more than
  // 65,535 files is numbered on rather than wrapping a 16-bit index.
  for (size_t i = 0; i < files.size(); ++i) {
    CFileSpec spec;
    spec.Set(files[i]);
    CReportDateTime when = CReportDateTime::FromTime(GetCachedModifiedTime(spec));
    CStr status;
    if (isSample_ && isSample_(spec)) {
      status = GetStatusText(StatusNumber(fm ? fm->GetCachedAttribute(spec, 3) : CStr()));
      anyStatus = true;
    }
    table.AddColumnText(0, CStr::FromUtf8(std::to_string(i + 1)));
    table.AddColumnText(1, spec.GetFileName());
    table.AddColumnText(2, when.FormatDate());
    table.AddColumnText(3, when.FormatTime());
    table.AddColumnText(4, fm ? fm->GetCachedAttribute(spec, 4) : CStr());
    table.AddColumnText(5, status);
  }
  if (!anyStatus && item) {
    const int half = columns[5].width / 2;
    item->GetColumn(5)->shown = false;
    table.SetColumnWidth(1, columns[1].width + half);
    table.SetColumnWidth(4, columns[4].width + half);
  }
}

bool RunListFilesCommand(CFileSelector& selector, CFileListReport::SamplePredicate isSample) {
  const std::vector<CFileSpec> chosen = selector.ChooseFiles();
  if (chosen.empty()) return false;
  std::vector<CStr> paths;
  paths.reserve(chosen.size());
  for (const CFileSpec& f : chosen) paths.push_back(f.GetFullPath());
  CReportDest screen;
  CReportDest* dest = GetSelectorReportDest(selector);
  CFileListReport report(CStr(u"List Files"), paths, dest ? dest : &screen, std::move(isSample));
  return true;
}
