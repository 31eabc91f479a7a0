#include "reports/output/ReportModelFrame.h"

#include <cstdlib>
#include <string>

#include "platform/ui/DeferredCall.h"
#include "platform/ui/Icon.h"
#include "platform/ui/PaintWindow.h"
#include "reports/framework/ReportModel.h"
#include "reports/output/OutputReportModel.h"
#include "reports/output/ReportFrameRegistry.h"
#include "reports/output/ReportModelView.h"
#include "reports/output/ReportPageWin.h"

namespace {
int g_viewId = 11000;

bool Contains(const plat::Window& w, const plat::Window& ancestor, int x, int y) {
  const plat::Point tl = MapToAncestor(w, ancestor, {0, 0});
  const plat::Rect r = w.GetClientRect();
  // Top and bottom both count, as the screen rectangle's edges did.
  return y >= tl.y && y <= tl.y + r.Height() && x >= tl.x && x <= tl.x + r.Width();
}

void ScrollPane(CReportPageWin& pane, const SWheelScroll& s) {
  for (int i = 0; i < s.count; ++i) pane.Scroll(true, s.code);
}
}  // namespace

SWheelScroll WheelScrollFor(int delta, int wheelLines) {
  const int lines = wheelLines > 0 ? wheelLines : 3;
  const int notches = std::abs(delta / 120);
  if (notches < 2) return {delta <= 0 ? plat::SB_LINEDOWN : plat::SB_LINEUP, lines};
  return {delta >= 0 ? plat::SB_PAGEUP : plat::SB_PAGEDOWN, notches};
}

CReportModelFrame::CReportModelFrame() { RegisterReportFrame(this); }

CReportModelFrame::~CReportModelFrame() {
  UnregisterReportFrame(this);
  view_.reset();
  if (Exists()) DestroyWindow();
}

int CReportModelFrame::PeekNextViewId() { return g_viewId + 1; }

CStr CReportModelFrame::DistinctTitle(const CStr& title) const {
  // A second report of the same sample is told apart from the first in the
  // window list and on its caption: "title (2)".
  auto taken = [this](const CStr& t) {
    for (CReportModelFrame* f : GetReportFrames())
      if (f && f != this && f->Exists() && !Replaces(*f) && CStr(f->GetWindowText()).Std() == t.Std()) return true;
    return false;
  };
  if (!taken(title)) return title;
  for (int n = 2;; ++n) {
    const CStr candidate = title + CStr::FromUtf8(" (" + std::to_string(n) + ")");
    if (!taken(candidate)) return candidate;
  }
}

bool CReportModelFrame::Replaces(const CReportModelFrame& older) const {
  if (&older == this || !onScreen_ || !older.onScreen_ || !older.Exists() || older.deleteScheduled_) return false;
  if (source_.IsEmpty() || reportTitle_.IsEmpty()) return false;
  return older.source_ == source_ && older.reportTitle_.Std() == reportTitle_.Std();
}

std::vector<CReportModelFrame*> CReportModelFrame::FramesItReplaces() const {
  std::vector<CReportModelFrame*> out;
  for (CReportModelFrame* f : GetReportFrames())
    if (f && Replaces(*f)) out.push_back(f);
  return out;
}

void CReportModelFrame::DeleteLater() {
  UnregisterReportFrame(this);
  if (deleteScheduled_) return;
  deleteScheduled_ = true;
  plat::CallLater([this] { delete this; });
}

bool CReportModelFrame::Create(unsigned iconId, std::shared_ptr<CReportModel> model, const CFileSpec& source,
                               uint16_t kind) {
  if (!model || !CreateFrame({})) {
    DeleteLater();
    return false;
  }
  view_ = std::make_unique<CReportModelView>(model, source, this);
  const bool onScreen = kind == 0;
  onScreen_ = onScreen;
  source_ = source;
  reportTitle_ = model->GetTitle();
  SetWindowText(onScreen ? DistinctTitle(model->GetTitle()).View() : CStr(IDS_REPORT_CAPTION_OFFSCREEN).View());
  const plat::Rect client = GetClientRect();
  const plat::Rect rect = onScreen ? plat::Rect{0, 0, client.Width(), client.Height()} : plat::Rect{};
  if (!view_->CreateView(*this, rect, ++g_viewId, onScreen)) {
    view_.reset();
    if (Exists()) DestroyWindow();
    DeleteLater();
    return false;
  }
  if (onScreen) {
    plat::Icon icon = plat::Icon::Load(iconId);
    if (!icon.IsNull()) SetIcon(icon, true);
  }
  return true;
}

void CReportModelFrame::ShowOnTop() {
  ShowFrame(true);
  ActivateFrame();
}

void CReportModelFrame::OnSizeHook(int, int cx, int cy) {
  if (view_ && view_->Exists()) view_->MoveWindow({0, 0, cx, cy});
}

void CReportModelFrame::ForwardMouseWheel(unsigned, int delta, int x, int y) {
  CReportModelSplitterWnd* splitter = view_ ? view_->GetSplitter() : nullptr;
  if (!splitter) return;
  CReportPageWin* upper = splitter->GetUpper();
  CReportPageWin* lower = splitter->GetLower();
  if (upper && !upper->Exists()) upper = nullptr;
  if (lower && !lower->Exists()) lower = nullptr;
  CReportPageWin* target = lower ? lower : upper;
  if (!target) return;
  const SWheelScroll s = WheelScrollFor(delta, plat::PaintWindow::WheelScrollLines());
  if (upper && lower && Contains(*upper, *this, x, y)) ScrollPane(*upper, s);
  if (Contains(*target, *this, x, y)) ScrollPane(*target, s);
}

void CReportModelFrame::OnDestroying() {
  view_.reset();
  CQdViewFrame::OnDestroying();
  DeleteLater();
}
