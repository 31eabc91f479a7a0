#include "reports/output/ReportPrint.h"

#include "core/Log.h"
#include "forms/FormatId.h"
#include "platform/FileSystem.h"
#include "platform/ui/DrawTargets.h"
#include "platform/ui/Printing.h"
#include "reports/framework/ReportModel.h"
#include "reports/output/ReportPageWin.h"

std::vector<CStr> AllPageNames(const CReportModel& model) {
  std::vector<CStr> names;
  for (auto it = model.GetPagesBegin(); it != model.GetPagesEnd(); ++it)
    if (*it) names.push_back((*it)->GetTitle());
  return names;
}

CReportPrintQueue::CReportPrintQueue(plat::Window& parent) : parent_(parent) {}

CReportPrintQueue::~CReportPrintQueue() { Clear(); }

void CReportPrintQueue::Clear() {
  for (auto& w : windows_)
    if (w) w->DestroyWindow();
  windows_.clear();
  firstPage_.clear();
  total_ = 0;
}

int CReportPrintQueue::Layout(const CReportModel& model, const std::vector<CStr>& names, plat::DrawContext& dc,
                              const PageRect& rect, const PageCheck& check) {
  Clear();
  for (const CStr& name : names) {
    std::shared_ptr<CReportPageData> page = model.FindPage(name);
    if (!page) continue;
    auto win = std::make_unique<CReportPageWin>(CReportPageWin::kWholePage);
    if (!win->Create(CStr(u"Temp Printing Report"), plat::Rect{}, parent_)) continue;
    win->AttachPage(page.get());
    win->OnItemUpdate(0);
    // The check sees the page as its window has laid it out (header heights).
    if (check && !check(*page)) {
      win->DestroyWindow();
      Clear();
      return 0;
    }
    win->LayoutForDevice(dc, rect(*page));
    const int n = win->CountPrintPages(dc);
    if (n <= 0) {
      win->DestroyWindow();
      continue;
    }
    firstPage_.push_back(total_);
    total_ += n;
    windows_.push_back(std::move(win));
  }
  return total_;
}

CReportPageData* CReportPrintQueue::PageOf(int i) const {
  for (size_t w = windows_.size(); w-- > 0;)
    if (i >= firstPage_[w]) return i < total_ ? windows_[w]->GetPage() : nullptr;
  return nullptr;
}

bool CReportPrintQueue::PrintPage(plat::DrawContext& dc, int i) {
  if (i < 0 || i >= total_) return false;
  size_t w = windows_.size();
  while (w-- > 0)
    if (i >= firstPage_[w]) break;
  dc.SetBkMode(plat::BkMode::Transparent);
  windows_[w]->PrintPage(dc, i - firstPage_[w], i, total_);
  return true;
}

SPrintJobResult PrintReportPages(const CReportModel& model, const std::vector<CStr>& chosen, plat::Window& parent,
                                 const std::string& printerName, int copies) {
  SPrintJobResult result;
  const std::vector<CStr> names = chosen.empty() ? AllPageNames(model) : chosen;
  std::unique_ptr<plat::PrinterJob> job = plat::OpenPrintJob(printerName, &result.outputFile);
  plat::DrawContext* dc = nullptr;
  if (job) {
    job->SetCopies(copies);
    dc = job->Begin(model.GetTitle().Std());
  }
  if (!dc) {
    const std::string shown = printerName.empty() ? plat::GetDefaultPrinterName() : printerName;
    result.message = FormatStringId(IDS_PRINT_NO_PRINTER, {CStr::FromUtf8(shown)});
    LogMessageBox(result.message, nullptr, 2);
    result.outputFile.clear();
    return result;
  }
  CReportPrintQueue queue(parent);
  const plat::Size size = dc->GetSize();
  const int total = queue.Layout(model, names, *dc, [&](const CReportPageData&) {
    return plat::Rect{0, 0, size.cx, size.cy};
  });
  for (int i = 0; i < total; ++i) {
    if (i > 0 && !job->NewPage()) break;
    queue.PrintPage(*dc, i);
    ++result.pages;
  }
  result.printed = job->End() && result.pages == total && total > 0;
  queue.Clear();
  if (total == 0) {
    // Nothing to print is said, and leaves no empty file behind.
    if (!result.outputFile.empty()) plat::RemoveFile(result.outputFile);
    result.outputFile.clear();
    result.message = CStr().LoadString(IDS_PRINT_NOTHING);
    LogMessageBox(result.message, nullptr, 2);
    return result;
  }
  if (!result.outputFile.empty() && result.printed)
    LogInfo(FormatStringId(IDS_PRINT_TO_FILE, {CStr::FromUtf8(result.outputFile)}), 2);
  return result;
}
