#include "reports/output/ReportFrameRegistry.h"

#include <algorithm>

#include "reports/output/ReportModelFrame.h"
#include "reports/output/ReportModelView.h"

namespace {
std::vector<CReportModelFrame*>& Frames() {
  static std::vector<CReportModelFrame*> frames;
  return frames;
}
}  // namespace

void RegisterReportFrame(CReportModelFrame* frame) {
  auto& f = Frames();
  if (frame && std::find(f.begin(), f.end(), frame) == f.end()) f.push_back(frame);
}

void UnregisterReportFrame(CReportModelFrame* frame) {
  auto& f = Frames();
  f.erase(std::remove(f.begin(), f.end(), frame), f.end());
}

const std::vector<CReportModelFrame*>& GetReportFrames() { return Frames(); }

bool IsReportOutputBusy() {
  for (CReportModelFrame* f : Frames())
    if (f && f->GetView() && f->GetView()->IsOutputBusy()) return true;
  return false;
}

void CloseAllReportFrames() {
  // A copy: a frame whose close runs at once leaves the list during the walk.
  const std::vector<CReportModelFrame*> frames = Frames();
  for (CReportModelFrame* f : frames)
    if (f->Exists()) f->PostClose();
}
