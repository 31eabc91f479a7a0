#include "reports/crosssample/NotebookReport.h"

#include "documents/FileManager.h"
#include "platform/ui/Application.h"
#include "reports/crosssample/AuditTrailReport.h"
#include "reports/framework/ReportDateTime.h"
#include "reports/framework/ReportDest.h"
#include "reports/framework/ReportHeaderData.h"
#include "reports/framework/ReportModel.h"
#include "reports/output/OutputReportModel.h"

uint16_t CNotebookReport::GetSelectedOutputCount() {
  uint16_t n = 0;
  // The count is asked again after every index: a kind may change it while
  // it answers.
  for (int i = 0; i < GetPageCount(); ++i)
    if (IsPageSelected(i) && n < UINT16_MAX) ++n;
  return n;
}

namespace {

bool AddPageHeader(CReportPageData& page, const CStr& programTitle) {
  CReportHeaderData* header = page.AddHeader();
  if (!header) return false;
  header->SetProgramTitle(programTitle);
  header->SetPageNumber(1);
  header->AddTextPair(CStr(IDS_NOTEBOOK_DATE_LABEL), CReportDateTime::Now().Format());
  return true;
}

}  // namespace

std::shared_ptr<CReportModel> BuildNotebookReport(CNotebookReport& report, const CStr& programTitle) {
  const bool valid = report.Prepare();
  const CStr name = report.GetDisplayName();
  auto model = MakeReportModel(name);
  const uint16_t selected = report.GetSelectedOutputCount();
  if (selected == 0) report.AddMessageId(IDS_NOTEBOOK_NO_PAGE);
  if (!valid && !report.HasMessages()) report.AddMessageId(IDS_NOTEBOOK_NOT_VALID);
  if (selected == 0 || report.HasMessages()) {
    auto page = model->AddPage(name);
    if (!AddPageHeader(*page, programTitle)) return nullptr;
    report.AddMessagesTable(*page, nullptr);
  }
  if (valid) {
    for (int i = 0; i < report.GetPageCount(); ++i) {
      if (!report.IsPageSelected(i)) continue;
      CStr title;
      auto page = model->AddPage(report.GetPageTitle(title, i));
      if (!AddPageHeader(*page, programTitle)) return nullptr;
      report.BuildPage(i, *page, nullptr);
    }
  }
  return model;
}

void RunNotebookReport(CNotebookReport& report, const CReportDest* dest, const CFileSpec& notebookFile) {
  plat::WaitCursor wait;
  auto model = BuildNotebookReport(report, CFileManager::ProgramAppName());
  if (model && dest) OutputReportModel(200, model, *dest, notebookFile);
}
