#include "reports/output/OutputReportModel.h"

#include "core/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/PaintWindow.h"
#include "platform/ui/Styles.h"
#include "reports/framework/ReportDest.h"
#include "reports/framework/ReportModel.h"
#include "reports/output/ExportToFile.h"
#include "reports/output/ReportFrameRegistry.h"
#include "reports/output/ReportModelFrame.h"
#include "reports/output/ReportModelView.h"
#include "reports/output/ReportPrint.h"

CStr GetOutputFilePattern(uint16_t exportType) {
  if (exportType == CReportDest::kPageStream) return CStr(u"*.ECD");
  return CReportDest::GetExportFilePattern(exportType);
}

CFileSpec MakeOutputStem(const CFileSpec& destination, const CFileSpec& source) {
  CFileSpec out;
  out.ResolveAgainst(destination);
  // A destination that names no folder (one made from the settings, which
  // keep only the kind and the type) writes beside the source, not into
  // whatever the working folder happens to be.
  if (out.GetFolder().IsEmpty() && !source.GetFolder().IsEmpty()) {
    CFileSpec beside = source;
    beside.SetFileName(out.GetFileName());
    out = beside;
  }
  const CStr stem = out.GetStem();
  const int star = stem.Find(u'*');
  if (star >= 0) out.SetStem(stem.Left(star) + source.GetStem());
  return out;
}

CFileSpec MakeExportFileSpec(const CReportDest& dest, const CFileSpec& source) {
  CFileSpec out = MakeOutputStem(dest.GetFileSpec(), source);
  const CStr pattern = GetOutputFilePattern(dest.exportType);
  if (!pattern.IsEmpty()) out.SetExtension(pattern);
  return out;
}

namespace {

// Paper and files need no report window: their pages are laid out in
// off-screen page windows of their own, which live in a hidden window of the
// main frame for as long as the output takes. A report run over many files
// then leaves no frame behind per file (each one, with its view, toolbar and
// page panes, would wait for the message loop to close it, and the main
// window, disabled and enabled around every file written, would walk all of
// them each time).
void OutputWithoutFrame(const std::shared_ptr<CReportModel>& model, const CReportDest& dest,
                        const CFileSpec& source) {
  auto* main = dynamic_cast<plat::MainFrame*>(plat::GetMainWindow());
  if (!model || !main) return;
  plat::PaintWindow holder;
  if (!holder.Create(*main, {}, plat::PaintWindow::UniqueChildId(*main, 11000), plat::WS_CHILD)) return;
  if (dest.kind == CReportDest::kPrinter) {
    for (uint16_t i = 0; i < dest.copies; ++i) {
      if (model->GetSourceFlag()) {
        LogMessageBoxId(IDS_OUTPUT_LOCKED, nullptr, 2);
        break;
      }
      if (!PrintReportPages(*model, {}, holder).printed) break;
    }
  } else {
    ExportReportToFile(*model, MakeExportFileSpec(dest, source), holder);
  }
}

}  // namespace

void OutputReportModel(unsigned iconId, std::shared_ptr<CReportModel> model, const CReportDest& dest,
                       const CFileSpec& source) {
  if (dest.kind == CReportDest::kPrinter || dest.kind == CReportDest::kFile) {
    OutputWithoutFrame(model, dest, source);
    return;
  }
  // The frame deletes itself: after a failed creation, or once its window
  // has gone.
  auto* frame = new CReportModelFrame();
  if (!frame->Create(iconId, model, source, dest.kind)) return;
  CReportModelView* view = frame->GetView();
  switch (dest.kind) {
    case CReportDest::kPrinter:
      for (uint16_t i = 0; i < dest.copies && view; ++i)
        if (!view->PrintCopies()) break;
      break;
    case CReportDest::kFile:
      if (view) view->ExportToFile(MakeExportFileSpec(dest, source));
      break;
    default: break;
  }
  if (dest.kind == CReportDest::kScreen) frame->ShowOnTop();
  else frame->PostClose();
}
