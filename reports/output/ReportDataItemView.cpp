#include "reports/output/ReportDataItemView.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/ui/DrawTargets.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/output/GraphDraw.h"
#include "reports/framework/ReportHeaderData.h"
#include "reports/framework/ReportImageData.h"
#include "reports/framework/ReportTableData.h"
#include "reports/output/ReportFonts.h"
#include "reports/output/ReportHeaderItemWin.h"
#include "reports/output/ReportImageItemWin.h"
#include "reports/output/ReportPageWin.h"
#include "reports/output/ReportTableItemWin.h"
#include "reports/output/ReportTextItemWin.h"

using namespace NReportLayout;

// ---- focus ring

CFocusItem::CFocusItem() : prev_(this), next_(this) {}

CFocusItem::~CFocusItem() { Unlink(); }

void CFocusItem::Unlink() {
  prev_->next_ = next_;
  next_->prev_ = prev_;
  prev_ = next_ = this;
}

void CFocusItem::JoinRingAfter(CFocusItem& other) {
  if (&other == this) return;
  Unlink();
  next_ = other.next_;
  prev_ = &other;
  other.next_->prev_ = this;
  other.next_ = this;
}

void CFocusItem::TakeFocus() {
  if (!CanTakeFocus()) return;
  for (CFocusItem* m = next_; m != this; m = m->next_)
    if (m->focus_) m->LoseFocus();
  focus_ = true;
}

void CFocusItem::Walk(bool forward) {
  for (CFocusItem* m = forward ? next_ : prev_; m != this; m = forward ? m->next_ : m->prev_) {
    if (m->CanTakeFocus()) {
      m->TakeFocus();
      return;
    }
  }
  if (CanTakeFocus()) {
    if (!focus_) TakeFocus();
  } else {
    LoseFocus();
  }
}

void CFocusItem::FocusNext() { Walk(true); }
void CFocusItem::FocusPrevious() { Walk(false); }

void SViewPlacement::Reset() {
  left = right = upper = lower = nullptr;
  horzMode = vertMode = kFree;
  dirty = true;
}

// ---- measuring context

// A report's layout measures every text item, table and header on its own,
// hundreds of times a report: an image and a painter made for each measuring
// cost more than the measuring. Each thread keeps its contexts to the end
// (painters and fonts must not go after the application).
struct CWindowMeasureDC::Impl {
  Impl(int x, int y) : ppiX(x), ppiY(y), buffer(1, 1, x, y), dc(buffer.Begin()) {}
  int ppiX, ppiY;
  plat::ImageBuffer buffer;
  std::unique_ptr<plat::DrawContext> dc;
  bool lent = false;
};

namespace {
CWindowMeasureDC::Impl& LendMeasureContext(int x, int y) {
  thread_local auto* kept = new std::vector<std::unique_ptr<CWindowMeasureDC::Impl>>;
  for (auto& c : *kept)
    if (!c->lent && c->ppiX == x && c->ppiY == y) return *c;
  kept->push_back(std::make_unique<CWindowMeasureDC::Impl>(x, y));
  return *kept->back();
}
}  // namespace

CWindowMeasureDC::CWindowMeasureDC(int ppiX, int ppiY)
    : impl_(&LendMeasureContext(ppiX > 0 ? ppiX : 96, ppiY > 0 ? ppiY : 96)) {
  impl_->lent = true;
  dc_ = impl_->dc.get();
}

CWindowMeasureDC::~CWindowMeasureDC() {
  dc_->ResetState();
  impl_->lent = false;
}

// ---- the view base

CReportDataItemViewBase::CReportDataItemViewBase() = default;

CReportDataItemViewBase::~CReportDataItemViewBase() {
  // The window goes first, so that no paint or focus event reaches a view
  // whose derived parts are gone.
  DestroyWindow();
  Detach();
}

void CReportDataItemViewBase::OnUpdate(int code) {
  if (defer_) {
    if (std::find(deferred_.begin(), deferred_.end(), code) == deferred_.end()) deferred_.push_back(code);
    return;
  }
  OnItemUpdate(code);
}

void CReportDataItemViewBase::OnItemUpdate(int code) {
  switch (code) {
    case 0:
    case 3: PlaceWindow(); break;
    case 1: MoveWindowToItem(); break;
    case 2: SizeWindowToItem(); break;
    case 5: Refresh(); break;
    default: break;
  }
}

void CReportDataItemViewBase::AttachItem(CReportDataItemBase* item) {
  Attach(item);
  if (ownRect_ && item) {
    ownRect_ = false;
    own_ = GetScreenRect();
    ownRect_ = true;
  }
}

void CReportDataItemViewBase::Init(CReportDataItemBase* item, plat::Window& parent) {
  auto* page = dynamic_cast<CReportPageWin*>(&parent);
  pageWin_ = CReportPageWin::IsValidPageWin(page) ? page : nullptr;
  if (auto* pw = dynamic_cast<plat::PaintWindow*>(&parent)) {
    screenX_ = pw->PixelsPerInchX();
    screenY_ = pw->PixelsPerInchY();
  } else {
    screenX_ = screenY_ = parent.GetDpi();
  }
  if (item) AttachItem(item);
}

// Windows that can take the focus (interactive tables, images, graphs) draw
// focus and hover frames; texts and headers never do.
bool CReportDataItemViewBase::IsInteractive() const {
  const CReportDataItemBase* item = GetItem();
  return item && item->IsFocusable() && CanTakeFocus();
}

bool CReportDataItemViewBase::CanTakeFocus() const { return false; }

void CReportDataItemViewBase::TakeFocus() {
  if (!CanTakeFocus()) return;
  CFocusItem::TakeFocus();
  if (Exists() && !HasKeyboardFocus()) plat::Window::TakeFocus();
}

void CReportDataItemViewBase::ReadResolution() {
  if (!Exists()) return;
  screenX_ = PixelsPerInchX();
  screenY_ = PixelsPerInchY();
}

void CReportDataItemViewBase::SetVerticalOffset(int pageUnits) {
  verticalOffset_ = pageUnits;
  MoveWindowToItem();
}

void CReportDataItemViewBase::SetPageOrigin(int x, int y) {
  originX_ = x;
  originY_ = y;
}

plat::Rect CReportDataItemViewBase::GetScreenRect() const {
  if (ownRect_) return own_;
  const CReportDataItemBase* item = GetItem();
  if (!item || screenX_ <= 0 || screenY_ <= 0) return plat::Rect{};
  const CRect4& r = item->GetRect();
  const int off = PageToPixels(verticalOffset_, screenY_);
  return plat::Rect{PageToPixels(r.left, screenX_), PageToPixels(r.top, screenY_) + off,
                    PageToPixels(r.right, screenX_) + 1, PageToPixels(r.bottom, screenY_) + 1 + off};
}

CRect4 CReportDataItemViewBase::GetPageRect() const {
  if (ownRect_) {
    const int off = PageToPixels(verticalOffset_, screenY_);
    return CRect4{PixelsToPage(own_.left, screenX_), PixelsToPage(own_.top - off, screenY_),
                  PixelsToPage(own_.right - 1, screenX_), PixelsToPage(own_.bottom - 1 - off, screenY_)};
  }
  const CReportDataItemBase* item = GetItem();
  return item ? item->GetRect() : CRect4{};
}

plat::Rect CReportDataItemViewBase::GetPrintRect(plat::DrawContext& dc) {
  printX_ = dc.PixelsPerInchX();
  printY_ = dc.PixelsPerInchY();
  if (!GetItem()) return plat::Rect{};
  const CRect4 r = GetPageRect();
  const int off = PageToPixels(verticalOffset_, printY_);
  return plat::Rect{PageToPixels(r.left, printX_) - originX_, PageToPixels(r.top, printY_) + off - originY_,
                    PageToPixels(r.right, printX_) - originX_, PageToPixels(r.bottom, printY_) + off - originY_};
}

void CReportDataItemViewBase::MoveTo(int x, int y, bool notify) {
  CReportDataItemBase* item = GetItem();
  if (!item) return;
  if (!ownRect_) {
    item->MoveTo(x, y, notify);
    return;
  }
  const int l = PageToPixels(x, screenX_);
  const int t = PageToPixels(y, screenY_) + PageToPixels(verticalOffset_, screenY_);
  if (l == own_.left && t == own_.top) return;
  own_ = plat::Rect{l, t, l + own_.Width(), t + own_.Height()};
  if (notify) OnItemUpdate(1);
}

void CReportDataItemViewBase::SetSize(int width, int height, bool notify) {
  CReportDataItemBase* item = GetItem();
  if (!item) return;
  if (!ownRect_) {
    item->SetSize(width, height, notify);
    return;
  }
  plat::Rect n{own_.left, own_.top, own_.left + PageToPixels(width, screenX_),
               own_.top + PageToPixels(height, screenY_)};
  if (n == own_) return;
  own_ = n;
  if (notify) OnItemUpdate(2);
}

void CReportDataItemViewBase::SetRect(const CRect4& r, bool notify) {
  CReportDataItemBase* item = GetItem();
  if (!item) return;
  if (!ownRect_) {
    item->SetRect(r, notify);
    return;
  }
  const int off = PageToPixels(verticalOffset_, screenY_);
  plat::Rect n{PageToPixels(r.left, screenX_), PageToPixels(r.top, screenY_) + off,
               PageToPixels(r.right, screenX_) + 1, PageToPixels(r.bottom, screenY_) + 1 + off};
  if (n == own_) return;
  own_ = n;
  if (notify) OnItemUpdate(3);
}

void CReportDataItemViewBase::SetPixelHeight(int height, bool notify) {
  CReportDataItemBase* item = GetItem();
  if (!item) return;
  const int h = PixelsToPage(height, screenY_);
  if (!ownRect_) {
    if (h != item->GetRect().Height()) item->SetSize(item->GetRect().Width(), h, notify);
    return;
  }
  // The item takes the fitted height as well: a page that lays the view out
  // again from the item's rectangle (a table refilled with more rows) must
  // not shrink it back to what the item held before.
  if (h != item->GetRect().Height()) item->SetSize(item->GetRect().Width(), h, false);
  if (own_.Height() == height) return;
  own_.bottom = own_.top + height;
  if (notify) OnItemUpdate(2);
}

void CReportDataItemViewBase::SetPixelRect(const plat::Rect& r, bool notify) {
  CReportDataItemBase* item = GetItem();
  if (!item) return;
  if (!ownRect_) {
    const int off = PageToPixels(verticalOffset_, screenY_);
    item->SetRect(CRect4{PixelsToPage(r.left, screenX_), PixelsToPage(r.top - off, screenY_),
                         PixelsToPage(r.right - 1, screenX_), PixelsToPage(r.bottom - 1 - off, screenY_)},
                  notify);
    return;
  }
  if (r == own_) return;
  own_ = r;
  if (notify) OnItemUpdate(3);
}

void CReportDataItemViewBase::StoreRect() {
  own_ = GetScreenRect();
  ownRect_ = true;
}

void CReportDataItemViewBase::ReleaseRect() {
  own_ = plat::Rect{};
  ownRect_ = false;
}

void CReportDataItemViewBase::SetDeferUpdates(bool on) {
  defer_ = on;
  if (on) return;
  std::deque<int> codes;
  codes.swap(deferred_);
  for (int c : codes) OnItemUpdate(c);
}

void CReportDataItemViewBase::SetWaitCursor(bool on) {
  waitCursor_ = on;
  SetCursor(on ? plat::CursorShape::Wait : plat::CursorShape::Arrow);
}

namespace {
plat::Rect Shifted(plat::Rect r, int dx, int dy) {
  r.left += dx;
  r.right += dx;
  r.top += dy;
  r.bottom += dy;
  return r;
}
}  // namespace

void CReportDataItemViewBase::PlaceWindow() {
  if (!Exists()) return;
  const int sx = pageWin_ ? pageWin_->GetScrollX() : 0, sy = pageWin_ ? pageWin_->GetScrollY() : 0;
  MoveWindow(Shifted(GetScreenRect(), -sx, -sy));
}

void CReportDataItemViewBase::MoveWindowToItem() {
  if (!Exists()) return;
  const int sx = pageWin_ ? pageWin_->GetScrollX() : 0, sy = pageWin_ ? pageWin_->GetScrollY() : 0;
  plat::Rect r = Shifted(GetScreenRect(), -sx, -sy);
  plat::Rect cur = GetWindowRect();
  MoveWindow(plat::Rect{r.left, r.top, r.left + cur.Width(), r.top + cur.Height()});
}

void CReportDataItemViewBase::SizeWindowToItem() {
  if (!Exists()) return;
  plat::Rect r = GetScreenRect();
  plat::Rect cur = GetWindowRect();
  MoveWindow(plat::Rect{cur.left, cur.top, cur.left + r.Width(), cur.top + r.Height()});
}

// ---- placement and printed slices

void CReportDataItemViewBase::LinkBelow(CReportDataItemViewBase* upper) {
  if (!upper || upper == this) return;
  placement_.upper = upper;
  placement_.vertMode = SViewPlacement::kBelow;
  upper->placement_.lower = this;
  placement_.dirty = true;
}

void CReportDataItemViewBase::LinkRightOf(CReportDataItemViewBase* left) {
  if (!left || left == this) return;
  placement_.left = left;
  placement_.horzMode = SViewPlacement::kRightOf;
  left->placement_.right = this;
  placement_.dirty = true;
}

namespace {

// Walks a row of views chained by right-of links from v, in one direction
// or both, not crossing a view placed below something; at most one visit a
// view, so a damaged chain cannot loop.
template <class F>
void WalkRow(const CReportDataItemViewBase* v, int direction, F&& f) {
  f(v);
  std::vector<const CReportDataItemViewBase*> seen{v};
  auto go = [&](bool leftwards) {
    const CReportDataItemViewBase* c = v;
    for (;;) {
      const CReportDataItemViewBase* n = leftwards ? c->Placement().left : c->Placement().right;
      if (!n || std::find(seen.begin(), seen.end(), n) != seen.end()) break;
      // The view this row hangs from when leftwards: a neighbour that is
      // itself placed below another starts a row of its own.
      if (n->Placement().vertMode == SViewPlacement::kBelow && n != v) break;
      seen.push_back(n);
      f(n);
      c = n;
    }
  };
  if (direction != 1) go(true);
  if (direction != 0) go(false);
}

}  // namespace

int CReportDataItemViewBase::GetRowBottom(int direction) const {
  int bottom = GetPageRect().bottom;
  WalkRow(this, direction, [&](const CReportDataItemViewBase* v) { bottom = std::max(bottom, v->GetPageRect().bottom); });
  return bottom + 1;
}

const CReportDataItemViewBase* CReportDataItemViewBase::LowestOfRow() const {
  const CReportDataItemViewBase* best = nullptr;
  const SPrintSlice* bestSlice = nullptr;
  WalkRow(this, 2, [&](const CReportDataItemViewBase* v) {
    const SPrintSlice* s = v->GetLastSlice();
    if (!s) return;
    if (!bestSlice || s->page > bestSlice->page || (s->page == bestSlice->page && s->rect.bottom > bestSlice->rect.bottom)) {
      best = v;
      bestSlice = s;
    }
  });
  return best ? best : this;
}

const SPrintSlice* CReportDataItemViewBase::AnchorSlice(int ppiY, int* gapPixels) const {
  if (placement_.vertMode != SViewPlacement::kBelow || !placement_.upper) return nullptr;
  const CReportDataItemViewBase* low = placement_.upper->LowestOfRow();
  const SPrintSlice* s = low ? low->GetLastSlice() : nullptr;
  if (!s) return nullptr;
  const CReportDataItemBase* item = GetItem();
  if (gapPixels) *gapPixels = item ? item->GetVertGap() * ppiY / 100 : 0;
  return s;
}

const SPrintSlice* CReportDataItemViewBase::FindSlice(int page) const {
  for (const SPrintSlice& s : slices_)
    if (s.page == page) return &s;
  return nullptr;
}

plat::Rect CReportDataItemViewBase::GetSliceRect(int page) const {
  const SPrintSlice* s = FindSlice(page);
  return s ? s->rect : plat::Rect{};
}

int CReportDataItemViewBase::PrintSlices(plat::DrawContext& dc, const plat::Rect& full, const plat::Rect& body) {
  slices_.clear();
  if (!GetItem()) return 0;
  const plat::Rect R = GetPrintRect(dc);
  int gap = 0;
  const SPrintSlice* anchor = AnchorSlice(printY_, &gap);
  slices_.push_back(PlaceItemSlice(R, full, body, anchor, gap));
  return slices_.back().page;
}

int CReportDataItemViewBase::FitOnPrintedPage(plat::DrawContext& dc, const plat::Rect& full,
                                              const plat::Rect& body) {
  slices_.clear();
  CReportDataItemBase* item = GetItem();
  if (!item) return 0;
  plat::Rect R = GetPrintRect(dc);
  int gap = 0;
  const SPrintSlice* anchor = AnchorSlice(printY_, &gap);
  SPrintSlice a;
  if (anchor) a = *anchor;
  int bottom = R.bottom;
  SPrintSlice s = FitItemSlice(R, full, body, anchor ? &a : nullptr, gap, &bottom);
  if (bottom != R.bottom) {
    // Back to page units: the origin and the vertical offset taken off again.
    const int off = PageToPixels(verticalOffset_, printY_);
    auto back = [](int p, int ppi) { return ppi > 0 ? (p * 100 - 50) / ppi : 0; };
    CRect4 r = GetPageRect();
    r.bottom = back(bottom + originY_ - off, printY_);
    SetRect(r, true);
    R = GetPrintRect(dc);
    s = FitItemSlice(R, full, body, anchor ? &a : nullptr, gap, &bottom);
  }
  slices_.push_back(s);
  return s.page;
}

// ---- common message handling

bool CReportDataItemViewBase::OnKey(int vk, unsigned keys) {
  const bool ctrl = (keys & plat::MK_CONTROL) != 0;
  if (vk == plat::VK_TAB) {
    if (ctrl) return false;
    if (keys & plat::MK_SHIFT) FocusPrevious();
    else FocusNext();
    return true;
  }
  if (!pageWin_) return false;
  switch (vk) {
    case plat::VK_DOWN: pageWin_->Scroll(!ctrl, plat::SB_LINEDOWN); return true;
    case plat::VK_UP: pageWin_->Scroll(!ctrl, plat::SB_LINEUP); return true;
    case plat::VK_NEXT: pageWin_->Scroll(!ctrl, plat::SB_PAGEDOWN); return true;
    case plat::VK_PRIOR: pageWin_->Scroll(!ctrl, plat::SB_PAGEUP); return true;
    case plat::VK_HOME: pageWin_->Scroll(true, plat::SB_TOP); return true;
    case plat::VK_END: pageWin_->Scroll(true, plat::SB_BOTTOM); return true;
    default: return false;
  }
}

void CReportDataItemViewBase::OnFocusIn(plat::Window* previous) {
  if (!IsInteractive()) return;
  CFocusItem::TakeFocus();
  focused_ = true;
  InvalidateWindow(false);
  if (pageWin_) pageWin_->EnsureVisible(*this);
}

void CReportDataItemViewBase::OnFocusOut(plat::Window* next) {
  if (!IsInteractive()) return;
  focused_ = false;
  InvalidateWindow(false);
}

void CReportDataItemViewBase::OnMouseDown(plat::MouseButton button, plat::Point p, unsigned keys) {
  if (IsInteractive() && button != plat::MouseButton::Middle) TakeFocus();
  // A click on a window that takes no focus gives it to the page, so that
  // the keys scroll what the user clicked on.
  else if (pageWin_ && pageWin_->Exists() && !pageWin_->HasKeyboardFocus()) pageWin_->plat::Window::TakeFocus();
}

void CReportDataItemViewBase::OnMouseMove(plat::Point p, unsigned keys) {
  if (!IsInteractive() || focused_ || hover_) return;
  hover_ = true;
  InvalidateWindow(false);
}

void CReportDataItemViewBase::OnMouseLeave() {
  if (!hover_) return;
  hover_ = false;
  InvalidateWindow(false);
}

// The wheel goes on to the parent, the page window, which scrolls (or
// hands it on to its own owner).
bool CReportDataItemViewBase::OnMouseWheel(int delta, plat::Point p, unsigned keys) { return false; }

void CReportDataItemViewBase::DrawFrames(plat::DrawContext& dc) {
  if (!IsInteractive() || !Exists()) return;
  plat::Size s = GetClientSize();
  if (focused_) {
    dc.SetBrush(plat::Brush::NullBrush());
    dc.SetPen(plat::Pen{plat::PenStyle::Solid, 0, plat::Rgb(128, 128, 128)});
    dc.Rectangle(plat::Rect{0, 0, s.cx, s.cy});
    dc.SetPen(plat::Pen{plat::PenStyle::Solid, 0, plat::Rgb(255, 255, 255)});
    dc.Rectangle(plat::Rect{1, 1, s.cx - 1, s.cy - 1});
  } else if (hover_) {
    dc.SetBrush(plat::Brush::NullBrush());
    dc.SetPen(plat::Pen{plat::PenStyle::Dot, 0, plat::Rgb(0, 0, 0)});
    dc.Rectangle(plat::Rect{0, 0, s.cx, s.cy});
  }
}

// ---- graph placeholder

bool CReportGraphPlaceholderWin::CreateItemWindow(CReportDataItemBase* item, plat::Window& parent) {
  Init(item, parent);
  const bool ok = Create(parent, GetScreenRect(), UniqueChildId(parent), plat::WS_VISIBLE);
  if (ok) SetFocusable(false, false);
  return ok;
}

void CReportGraphPlaceholderWin::OnItemUpdate(int code) {
  CReportDataItemViewBase::OnItemUpdate(code);
  InvalidateWindow(false);
}

void CReportGraphPlaceholderWin::Draw(plat::DrawContext& dc, const plat::Rect& r) {
  auto* graph = dynamic_cast<CReportGraphData*>(GetItem());
  dc.FillRect(r, plat::GetSysColor(plat::SysColor::Window));
  dc.SetBrush(plat::Brush::NullBrush());
  dc.SetPen(plat::Pen{plat::PenStyle::Solid, 0, plat::Rgb(0, 0, 0)});
  dc.Rectangle(r);
  if (!graph) return;
  // Until the graph windows are installed, the placeholder shows the graph
  // with the renderer that they, printing and PDF share.
  DrawReportGraph(dc, *graph, r);
}

void CReportGraphPlaceholderWin::OnPaint(plat::DrawContext& dc, const plat::Rect&) {
  plat::Size s = GetClientSize();
  Draw(dc, plat::Rect{0, 0, s.cx, s.cy});
}

plat::Rect CReportGraphPlaceholderWin::PrintItem(plat::DrawContext& dc, int pageIndex, const plat::Rect&) {
  const SPrintSlice* s = FindSlice(pageIndex);
  if (!s) return plat::Rect{};
  Draw(dc, s->rect);
  return s->rect;
}

// ---- the factory

namespace {
GraphViewFactory& GraphFactory() {
  static GraphViewFactory f;
  return f;
}
}  // namespace

void SetGraphViewFactory(GraphViewFactory factory) { GraphFactory() = std::move(factory); }

std::shared_ptr<CReportDataItemViewBase> CreateItemView(CReportDataItemBase* item) {
  if (!item) return nullptr;
  if (dynamic_cast<CReportHeaderData*>(item)) return std::make_shared<CReportHeaderWin>();
  if (dynamic_cast<CReportTableData*>(item)) return std::make_shared<CReportTableWin>();
  if (dynamic_cast<CReportTextData*>(item)) return std::make_shared<CReportTextWin>();
  if (dynamic_cast<CReportImageData*>(item)) return std::make_shared<CReportImageWin>();
  if (auto* g = dynamic_cast<CReportGraphData*>(item)) {
    if (GraphFactory()) return GraphFactory()(*g);
    return std::make_shared<CReportGraphPlaceholderWin>();
  }
  return nullptr;
}
