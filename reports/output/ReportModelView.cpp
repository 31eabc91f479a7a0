#include "reports/output/ReportModelView.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "platform/ui/Styles.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/output/ExportToFile.h"
#include "reports/output/OutputReportModel.h"
#include "reports/output/RSPrintDlg.h"
#include "reports/output/ReportModelFrame.h"
#include "reports/output/ReportPageWin.h"
#include "reports/output/ReportPrint.h"
#include "reports/output/ReportViewToolbar.h"

SSplitLayout LayoutSplitter(int width, int height, double fraction, bool hasUpper) {
  SSplitLayout l;
  l.split = height > 5 ? static_cast<int>((height - 5) * fraction) : 0;
  if (l.split < 0) l.split = 0;
  if (hasUpper) {
    l.upper = {0, 0, width, l.split};
    l.lower = {0, l.split + 4, width, height};
  } else {
    l.lower = {0, 0, width, height};
  }
  l.band = {0, l.split, width, l.split + 5};
  return l;
}

double DraggedSplitFraction(double fraction, int dy, int height) {
  if (height < 6) return fraction;
  return std::clamp(fraction + static_cast<double>(dy) / (height - 5), 0.0, 1.0);
}

bool IsOnDivider(int y, int split) { return y >= split && y <= split + 5; }

plat::Point MapToAncestor(const plat::Window& w, const plat::Window& ancestor, plat::Point p) {
  const plat::Window* at = &w;
  while (at && !at->IsSameWindow(&ancestor)) {
    const plat::Rect r = at->GetWindowRect();
    p.x += r.left;
    p.y += r.top;
    at = at->GetParent();
  }
  return p;
}

// The splitter.

CReportModelSplitterWnd::CReportModelSplitterWnd() = default;

CReportModelSplitterWnd::~CReportModelSplitterWnd() {
  upper_.reset();
  lower_.reset();
  if (Exists()) DestroyWindow();
}

bool CReportModelSplitterWnd::Create(plat::Window& parent) {
  fraction_ = std::clamp(GetSplitterPosition(), 0.0, 1.0);
  if (!plat::PaintWindow::Create(parent, {}, kReportSplitterId, plat::WS_CHILD | plat::WS_VISIBLE)) return false;
  SetWindowText(u"CReportPageWinFrame");
  SetCursor(plat::CursorShape::SizeNS);
  return true;
}

int CReportModelSplitterWnd::GetSplit() const { return LayoutSplitter(width_, height_, fraction_, upper_ != nullptr).split; }

void CReportModelSplitterWnd::CreatePanes(CReportPageData* page) {
  upper_.reset();
  lower_.reset();
  if (page && page->GetHeader()) {
    upper_ = std::make_unique<CReportPageWin>(CReportPageWin::kHeaderOnly);
    if (upper_->Create(page->GetTitle(), {}, *this)) upper_->AttachPage(page);
    else upper_.reset();
  }
  lower_ = std::make_unique<CReportPageWin>(CReportPageWin::kBody);
  if (!lower_->Create(page ? page->GetTitle() : CStr(u"EmprtBottom"), {}, *this)) lower_.reset();
  else if (page) lower_->AttachPage(page);
  Layout();
}

void CReportModelSplitterWnd::Layout() {
  const SSplitLayout l = LayoutSplitter(width_, height_, fraction_, upper_ != nullptr);
  if (upper_ && upper_->Exists()) upper_->MoveWindow(l.upper);
  if (lower_ && lower_->Exists()) lower_->MoveWindow(l.lower);
}

void CReportModelSplitterWnd::OnDefaultsChanged() { InvalidateWindow(true); }

void CReportModelSplitterWnd::OnPaint(plat::DrawContext& dc, const plat::Rect&) {
  const plat::Size s = GetClientSize();
  dc.FillRect({0, 0, s.cx, s.cy}, plat::Rgb(255, 255, 255));
  const SSplitLayout l = LayoutSplitter(width_, height_, fraction_, upper_ != nullptr);
  dc.FillRect(l.band, upper_ ? plat::Rgb(192, 192, 192) : plat::Rgb(255, 255, 255));
}

void CReportModelSplitterWnd::OnSize(int cx, int cy) {
  width_ = cx <= 0 ? 1 : cx;
  height_ = cy < 5 ? 5 : cy;
  Layout();
}

void CReportModelSplitterWnd::OnMouseDown(plat::MouseButton button, plat::Point p, unsigned) {
  if (button != plat::MouseButton::Left || dragging_ || !IsOnDivider(p.y, GetSplit())) return;
  dragging_ = true;
  start_ = p;
  SetCapture();
}

void CReportModelSplitterWnd::OnMouseMove(plat::Point, unsigned) {}

void CReportModelSplitterWnd::OnMouseUp(plat::MouseButton button, plat::Point p, unsigned) {
  if (button != plat::MouseButton::Left || !dragging_) return;
  dragging_ = false;
  ReleaseCapture();
  if (height_ < 6) return;
  fraction_ = DraggedSplitFraction(fraction_, p.y - start_.y, height_);
  InvalidateWindow(false);
  Layout();
  // Kept for the splitters made from now on, and written at once.
  SetSplitterPosition(fraction_);
  SaveReportStyleData();
}

bool CReportModelSplitterWnd::OnMouseWheel(int delta, plat::Point p, unsigned keys) {
  // The wheel that no page or item window took: the frame that holds this
  // splitter scrolls the pane under the cursor.
  plat::Window* w = GetParent();
  while (w && !dynamic_cast<CReportModelFrame*>(w)) w = w->GetParent();
  auto* frame = dynamic_cast<CReportModelFrame*>(w);
  if (!frame) return false;
  const plat::Point at = MapToAncestor(*this, *frame, p);
  frame->ForwardMouseWheel(keys, delta, at.x, at.y);
  return true;
}

void CReportModelSplitterWnd::OnFocusIn(plat::Window*) {
  if (lower_ && lower_->Exists()) lower_->TakeFocus();
  else if (upper_ && upper_->Exists()) upper_->TakeFocus();
}

// The view.

CReportModelView::CReportModelView(std::shared_ptr<CReportModel> model, const CFileSpec& source,
                                   CReportModelFrame* frame)
    : model_(std::move(model)), source_(source), frame_(frame),
      toolbar_(std::make_unique<CReportModelViewToolBar>(*this)) {}

CReportModelView::~CReportModelView() {
  splitter_.reset();
  toolbar_.reset();
  if (Exists()) DestroyWindow();
}

bool CReportModelView::IsOutputLocked() const { return model_ && model_->GetSourceFlag(); }

bool CReportModelView::CreateView(plat::Window& parent, const plat::Rect& rect, int childId, bool showFirstPage) {
  if (!model_ || !Create(parent, rect, childId, plat::WS_CHILD | plat::WS_VISIBLE)) return false;
  SetWindowText(u"Report View");
  if (!toolbar_->CreateBar(*this)) return false;
  if (IsOutputLocked()) toolbar_->LockOutput();
  for (auto it = model_->GetPagesBegin(); it != model_->GetPagesEnd(); ++it) {
    CReportPageData* page = it->get();
    // The scales the report made are what a graph's Restore goes back to
    // after the user zoomed.
    for (size_t i = 0; i < page->GetItemCount(); ++i)
      if (auto* graph = dynamic_cast<CReportGraphData*>(page->GetItem(i))) graph->ResetAxes();
    toolbar_->AppendTab(page);
  }
  if (showFirstPage) ShowPage(model_->IsEmpty() ? nullptr : model_->GetPagesBegin()->get());
  Relayout();
  return true;
}

void CReportModelView::ShowPage(CReportPageData* page) {
  splitter_.reset();
  if (!page) return;
  auto s = std::make_unique<CReportModelSplitterWnd>();
  if (!s->Create(*this)) return;
  splitter_ = std::move(s);
  splitter_->CreatePanes(page);
  Relayout();
}

void CReportModelView::Relayout() {
  if (!Exists()) return;
  const plat::Rect client = GetClientRect();
  const int h = toolbar_ ? toolbar_->GetBarHeight() : 0;
  if (toolbar_ && toolbar_->Exists()) {
    toolbar_->MoveWindow({client.left, client.top, client.right, client.top + h});
    toolbar_->PlaceButtons(client.Width());
  }
  if (splitter_ && splitter_->Exists())
    splitter_->MoveWindow({client.left, client.top + h, client.right, std::max(client.top + h, client.bottom)});
}

void CReportModelView::OnSize(int, int) { Relayout(); }

void CReportModelView::OnFocusIn(plat::Window*) {
  if (splitter_ && splitter_->Exists()) splitter_->TakeFocus();
}

bool CReportModelView::PrintCopies() {
  if (!model_) return false;
  if (IsOutputLocked()) {
    LogMessageBoxId(IDS_OUTPUT_LOCKED, nullptr, 2);
    return false;
  }
  // Every page on the default printer, no dialog: one call, one job.
  directPrint_ = true;
  return PrintReportPages(*model_, {}, *this).printed;
}

bool CReportModelView::ExportToFile(const CFileSpec& file) {
  if (!model_) return false;
  return ExportReportToFile(*model_, file, *this);
}

void CReportModelView::KeepInFront(bool wasActive) {
  // The off-screen page windows of PDF and print output are made and
  // destroyed inside this view; the focus they leave behind must not hand
  // the front to another document's window, nor leave the keyboard focus
  // nowhere (then the window system gives it to the first document window
  // when the main window is active again).
  if (wasActive && frame_ && frame_->Exists()) frame_->ActivateFrame();
}

void CReportModelView::SaveAs(int fileKind) {
  if (saveBusy_ || IsOutputLocked() || !model_) return;
  saveBusy_ = true;
  const bool active = frame_ && frame_->IsActiveFrame();
  SaveReportAs(*model_, source_, fileKind, *this);
  saveBusy_ = false;
  KeepInFront(active);
}

void CReportModelView::PrintCommand() {
  if (printBusy_ || IsOutputLocked() || !model_) return;
  printBusy_ = true;
  CReportPageData* shown = nullptr;
  if (splitter_) {
    if (splitter_->GetUpper()) shown = splitter_->GetUpper()->GetPage();
    else if (splitter_->GetLower()) shown = splitter_->GetLower()->GetPage();
  }
  std::vector<CReportPageData*> tabs;
  if (toolbar_) tabs = toolbar_->Tabs().GetTabs();
  const bool active = frame_ && frame_->IsActiveFrame();
  CRSPrintDlg dlg(*model_, tabs, shown, this);
  if (dlg.DoModal() == plat::IDOK)
    PrintReportPages(*model_, dlg.GetChosenNames(), *this, dlg.GetPrinterName(), dlg.GetCopies());
  printBusy_ = false;
  KeepInFront(active);
}
