#include "reports/output/PdfExport.h"

#include <unistd.h>

#include <atomic>

#include "core/FileSpec.h"
#include "core/Log.h"
#include "forms/FormatId.h"
#include "platform/FileSystem.h"
#include "platform/ui/DrawContext.h"
#include "platform/ui/DrawTargets.h"
#include "reports/framework/ReportHeaderData.h"
#include "reports/framework/ReportModel.h"
#include "reports/output/PaperSize.h"
#include "reports/output/PdfLibrary.h"
#include "reports/output/ReportPrint.h"

namespace {

constexpr int kPdfWriteFailed = 302;  // the library's "file could not be completed"

std::string TempPathBeside(const std::string& target) {
  static std::atomic<int> counter{0};
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  return folder + "/." + name + "." + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".tmp";
}

// The path as the user reads it (the event log and its audit trail keep it so).
CStr Shown(const std::string& nativePath) { return CFileSpec::FromNative(nativePath).GetDisplayPath(); }

SPdfExportResult Failed(SPdfExportResult r, const std::string& target, const CStr& why) {
  r.written = false;
  r.message = FormatStringId(IDS_PDF_WRITE_FAILED, {Shown(target), why});
  LogMessageBox(r.message, nullptr, 2);
  return r;
}

}  // namespace

int LayoutPagesForPdf(CReportPrintQueue& queue, const CReportModel& model, const std::vector<CStr>& names,
                      plat::DrawContext& canvas, bool* cancelled) {
  if (cancelled) *cancelled = false;
  const plat::Size paper = GetPaperSizePixels(kPaperA4, canvas);
  bool askOnce = true;
  auto check = [&](const CReportPageData& page) {
    const CReportHeaderData* header = page.GetHeader();
    if (!askOnce || !header) return true;
    const CRect4 r = header->GetRect();
    if (r.bottom - r.top + 1 <= kPdfTallHeader) return true;
    askOnce = false;
    if (LogOkCancel(CStr().LoadString(IDS_PDF_TALL_HEADER), nullptr, 2).IsYes()) return true;
    if (cancelled) *cancelled = true;
    return false;
  };
  auto rect = [&](const CReportPageData& page) { return GetPdfLayoutRect(paper, page.GetHeader() != nullptr); };
  return queue.Layout(model, names, canvas, rect, check);
}

SPdfExportResult ExportReportPdf(const CReportModel& model, const std::string& nativePath, plat::Window& parent) {
  SPdfExportResult result;
  const std::vector<CStr> names = AllPageNames(model);
  if (names.empty()) return Failed(result, nativePath, CStr().LoadString(IDS_PDF_NO_PAGES));

  CPdfLibrary lib;
  lib.Init();
  if (!lib.IsReady()) {
    // Says that the library could not be loaded (3005); nothing is written.
    lib.SaveToFile(nativePath);
    result.message = FormatStringId(IDS_PDF_NOT_LOADED, {CStr::FromUtf8(PdfLibraryFileName())});
    return result;
  }
  plat::DrawContext* canvas = lib.GetCanvasDC();
  if (!canvas) return Failed(result, nativePath, PdfErrorText(lib.LastErrorCode()));

  CReportPrintQueue queue(parent);
  const int n = LayoutPagesForPdf(queue, model, names, *canvas, &result.cancelled);
  if (n == 0) {
    if (result.cancelled) return result;  // the user said no: nothing written, nothing more to say
    return Failed(result, nativePath, CStr().LoadString(IDS_PDF_NO_PAGES));
  }
  for (int i = 0; i < n; ++i) {
    if (i > 0) {
      canvas = lib.GetCanvasDC();
      if (!canvas) return Failed(result, nativePath, PdfErrorText(lib.LastErrorCode()));
    }
    queue.PrintPage(*canvas, i);
    const bool made = i == 0 ? lib.LoadFirstPage() : lib.AddPage();
    if (!made) return Failed(result, nativePath, PdfErrorText(lib.LastErrorCode()));
    ++result.pages;
  }
  queue.Clear();

  // Readers show and index a PDF by its title: the report's, as a print job has.
  lib.SetTitle(model.GetTitle());
  const std::string temp = TempPathBeside(nativePath);
  bool saved;
  {
    // The library's own error goes to the event log: the message below,
    // which names the file and that reason, is the one the user sees.
    CLogQuietScope quiet;
    saved = lib.SaveToFile(temp);
  }
  // The old file is replaced only by a whole one, whatever the library said.
  if (saved && !plat::IsWholePdfFile(temp)) saved = false;
  if (!saved) {
    const int code = lib.LastErrorCode();
    const CStr why = PdfErrorText(code != 0 ? code : kPdfWriteFailed);
    plat::RemoveFile(temp);
    return Failed(result, nativePath, why);
  }
  if (const int err = plat::RenameFile(temp, nativePath)) {
    plat::RemoveFile(temp);
    return Failed(result, nativePath, ErrorCodeText(err));
  }
  result.written = true;
  LogInfo(FormatStringId(IDS_PDF_SAVED, {Shown(nativePath)}), 2);
  return result;
}
