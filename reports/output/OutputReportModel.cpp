#include "reports/output/OutputReportModel.h"

#include "reports/framework/ReportDest.h"
#include "reports/framework/ReportModel.h"
#include "reports/output/ReportFrameRegistry.h"
#include "reports/output/ReportModelFrame.h"
#include "reports/output/ReportModelView.h"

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

void OutputReportModel(unsigned iconId, std::shared_ptr<CReportModel> model, const CReportDest& dest,
                       const CFileSpec& source) {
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
  if (dest.kind != CReportDest::kScreen) {
    frame->PostClose();
    return;
  }
  // The same report of the same file shown again replaces the window that
  // showed it: the new one comes where the last of them was, and they go.
  const std::vector<CReportModelFrame*> older = frame->FramesItReplaces();
  const bool maximised = !older.empty() && older.back()->IsMaximized();
  if (!older.empty() && !maximised) frame->MoveFrame(older.back()->GetFrameRect());
  frame->ShowOnTop();
  if (maximised) frame->Maximize();
  for (CReportModelFrame* f : older) f->RequestClose();
}
