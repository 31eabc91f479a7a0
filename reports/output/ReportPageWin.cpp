#include "reports/output/ReportPageWin.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/ui/Styles.h"
#include "reports/framework/ReportHeaderData.h"
#include "reports/output/PageLayout.h"
#include "reports/output/ReportDataItemView.h"
#include "reports/output/ReportHeaderItemWin.h"

using namespace NReportLayout;

namespace {

constexpr uint32_t kSignature = 0x371D0000u;

template <class T>
bool Contains(const std::vector<T*>& v, const T* x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

}  // namespace

CReportPageWin::CReportPageWin(int mode)
    : signature_(kSignature | static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this) & 0xFFFFu)), mode_(mode) {}

CReportPageWin::~CReportPageWin() {
  // Children first: their windows live inside this one.
  header_.reset();
  children_.clear();
  DestroyWindow();
  Detach();
  signature_ = 0;
}

bool CReportPageWin::IsValidPageWin(const CReportPageWin* p) {
  return p && (p->signature_ & 0xFFFF0000u) == kSignature;
}

bool CReportPageWin::Create(const CStr& title, const plat::Rect& rect, plat::Window& parent) {
  if (!plat::PaintWindow::Create(parent, rect, IDC_REPORT_PAGE_WIN,
                                 plat::WS_VISIBLE | plat::WS_CLIPSIBLINGS | plat::WS_CLIPCHILDREN | plat::WS_VSCROLL |
                                     plat::WS_HSCROLL))
    return false;
  SetWindowText(title.View());
  OnItemUpdate(0);
  return true;
}

void CReportPageWin::AttachPage(CReportPageData* page) {
  header_.reset();
  children_.clear();
  Attach(page);
  OnItemUpdate(0);
}

void CReportPageWin::OnItemUpdate(int code) {
  if (!GetPage() || !Exists()) return;
  if (code == 5) {
    for (const auto& c : children_)
      if (c && c->GetItem()) c->OnItemUpdate(5);
    return;
  }
  RebuildChildren();
}

void CReportPageWin::OnDefaultsChanged() {
  // The header takes the new defaults before the body is laid out below it,
  // whichever of the two hears of the change first.
  if (header_ && !header_->IsFrozen())
    if (CReportHeaderData* h = header_->GetHeader()) h->ApplyStyleDefaults();
  OnItemUpdate(0);
}

void CReportPageWin::RefreshChildren() {
  CReportPageData* page = GetPage();
  if (!page) return;
  for (auto it = page->ItemsBegin(); it != page->ItemsEnd(); ++it)
    if (CReportDataItemViewBase* c = FindChild(it->get())) c->Refresh();
}

CReportDataItemViewBase* CReportPageWin::FindChild(const CReportDataItemBase* item) const {
  if (!item) return nullptr;
  for (const auto& c : children_)
    if (c && c->GetItem() == item) return c.get();
  return nullptr;
}

void CReportPageWin::RebuildChildren() {
  CReportPageData* page = GetPage();
  // Children whose item went away.
  children_.erase(std::remove_if(children_.begin(), children_.end(),
                                 [](const std::shared_ptr<CReportDataItemViewBase>& c) { return !c || !c->GetItem(); }),
                  children_.end());
  if (header_ && !header_->GetItem()) header_.reset();
  CReportHeaderData* headerItem = mode_ != kBody ? page->GetHeader() : nullptr;
  for (auto it = page->ItemsBegin(); it != page->ItemsEnd(); ++it) {
    CReportDataItemBase* item = it->get();
    const bool isHeader = item == page->GetHeader();
    if (mode_ == kHeaderOnly && !isHeader) continue;
    if (mode_ == kBody && isHeader) continue;
    CReportDataItemViewBase* child = FindChild(item);
    // Every body item is shifted down below the header.
    auto offset = [&](CReportDataItemViewBase* c) {
      if (headerItem && item != headerItem) c->SetVerticalOffset(headerItem->GetRect().bottom + 1);
    };
    if (child) {
      offset(child);
      child->FitHeight();
      child->OnItemUpdate(0);
    } else {
      std::shared_ptr<CReportDataItemViewBase> v = CreateItemView(item);
      if (!v) continue;
      children_.push_back(v);
      child = v.get();
      offset(child);
      if (!child->CreateItemWindow(item, *this)) {
        children_.pop_back();
        continue;
      }
      if (isHeader) child->OnItemUpdate(0);
      child->FitHeight();
      child->OnItemUpdate(0);
    }
    if (isHeader) {
      for (const auto& c : children_)
        if (c.get() == child) header_ = std::dynamic_pointer_cast<CReportHeaderWin>(c);
    }
  }
  LinkPlacements();
  LayoutChildren(3);
  UpdateScrollBars(8);
}

void CReportPageWin::LinkPlacements() {
  // Every link is made again from the items, so that no view keeps a link
  // to a view that went away.
  for (const auto& c : children_)
    if (c) c->Placement().Reset();
  for (const auto& c : children_) {
    CReportDataItemBase* item = c ? c->GetItem() : nullptr;
    if (!item) continue;
    if (item->GetHorzMode() == CReportDataItemBase::kRightOf)
      if (CReportDataItemViewBase* a = FindChild(item->GetLeftNeighbour())) c->LinkRightOf(a);
    if (item->GetVertMode() == CReportDataItemBase::kBelow)
      if (CReportDataItemViewBase* a = FindChild(item->GetAnchor())) c->LinkBelow(a);
  }
}

void CReportPageWin::LayoutChildren(int code) {
  if (!GetPage()) return;
  const plat::Size cs = GetClientSize();
  int W = cs.cx, H = cs.cy;
  if (children_.size() == 1) {
    CReportDataItemViewBase* c = children_.front().get();
    if (!c) return;
    if (code == 0) {
      // Paper: the item's own rectangle again.
      c->ReleaseRect();
      return;
    }
    // The size from the item as it is now, not from an earlier own rectangle.
    c->ReleaseRect();
    if (!c->FillsPage()) {
      const plat::Rect r = c->GetScreenRect();
      W = r.Width();
      H = r.Height();
    }
    c->StoreRect();
    c->SetPixelRect(plat::Rect{0, 0, W, H}, true);
    return;
  }
  std::vector<CReportDataItemViewBase*> placed, inProgress;
  for (const auto& c : children_) PlaceChild(c.get(), placed, inProgress, W, H, code);
}

void CReportPageWin::PlaceChild(CReportDataItemViewBase* child, std::vector<CReportDataItemViewBase*>& placed,
                                std::vector<CReportDataItemViewBase*>& inProgress, int W, int H, int code) {
  if (!child || Contains(placed, child) || Contains(inProgress, child)) return;
  CReportDataItemBase* item = child->GetItem();
  if (!item) return;
  SViewPlacement& p = child->Placement();
  if (p.IsFree()) {
    if (child->FillsPage()) StretchGraph(child, code);
    placed.push_back(child);
    return;
  }
  inProgress.push_back(child);
  if (p.vertMode == SViewPlacement::kBelow && p.upper) {
    PlaceChild(p.upper, placed, inProgress, W, H, code);
    const int top = item->GetVertGap() + p.upper->GetRowBottom();
    child->MoveTo(child->GetPageRect().left, top, true);
    if (child->FillsPage() && p.horzMode != SViewPlacement::kRightOf) StretchGraph(child, code);
  }
  if (p.horzMode == SViewPlacement::kRightOf && p.left) {
    PlaceChild(p.left, placed, inProgress, W, H, code);
    child->MoveTo(p.left->GetPageRect().right + item->GetHorzGap(), child->GetPageRect().top, true);
  }
  inProgress.erase(std::remove(inProgress.begin(), inProgress.end(), child), inProgress.end());
  placed.push_back(child);
}

void CReportPageWin::StretchGraph(CReportDataItemViewBase* child, int code) {
  if (code == 0) {
    child->ReleaseRect();
    return;
  }
  child->StoreRect();
  const plat::Size cs = GetClientSize();
  const int left = child->GetPageRect().left;
  int w = 700, h = 300;
  if (code == 2 || code == 3) w = std::max(700, PixelsToPage(cs.cx, PixelsPerInchX()) - left);
  if (code == 1 || code == 3) h = std::max(300, PixelsToPage(cs.cy, PixelsPerInchY()));
  child->SetSize(w, h, true);
}

std::pair<int, int> CReportPageWin::GetChildExtent(bool vertical) const {
  int lo = INT_MAX, hi = 0;
  auto add = [&](const CReportDataItemViewBase& v) {
    const plat::Rect r = v.GetScreenRect();
    lo = std::min(lo, vertical ? r.top : r.left);
    hi = std::max(hi, vertical ? r.bottom : r.right);
  };
  for (const auto& c : children_) {
    if (!c) continue;
    add(*c);
    // The header's parts are its content: a header alone at the window's
    // corner still scrolls far enough to show its last part. Hidden parts
    // (placed off the page) do not count.
    if (auto* h = dynamic_cast<const CReportHeaderWin*>(c.get()))
      for (const auto& s : h->GetSubWindows())
        if (s && s->GetItem() && s->GetItem()->GetRect().left < 32767) add(*s);
  }
  return {lo, hi};
}

void CReportPageWin::UpdateScrollBars(int code) {
  const auto [t, b] = GetChildExtent(true);
  const auto [l, r] = GetChildExtent(false);
  if (t > b - 1 || l > r - 1) return;
  // Showing or hiding one bar changes the client size and so the other
  // bar's page: the bars are set up again until the size holds.
  for (int pass = 0; pass < 3; ++pass) {
    const plat::Size before = GetClientSize();
    for (int v = 0; v < 2; ++v) {
      const bool vertical = v == 1;
      const plat::Size cs = GetClientSize();
      plat::ScrollInfo si = GetScrollInfo(vertical);
      const int e0 = vertical ? t : l, e1 = (vertical ? b : r) - 1;
      const int page = vertical ? cs.cy : cs.cx;
      const SScrollRange range = SetUpScrollBar(e0, e1, page, si.pos);
      si.min = range.min;
      si.max = range.max;
      si.page = page;
      if (vertical && range.max == range.min &&
          (code == plat::SB_LINEUP || code == plat::SB_PAGEUP || code == plat::SB_THUMBPOSITION))
        continue;
      SetScrollInfo(vertical, si);
    }
    if (GetClientSize() == before) break;
  }
  UpdateVisibleParts();
}

void CReportPageWin::UpdateVisibleParts() {
  const int v = GetScrollY(), h = GetScrollX();
  const plat::Size cs = GetClientSize();
  for (const auto& c : children_) {
    if (!c) continue;
    const plat::Rect R = c->GetScreenRect();
    c->SetVisiblePart(std::max(0, v - R.top), std::min(R.bottom, v + cs.cy) - std::max(R.top, v),
                      std::max(0, h - R.left), std::min(R.right, h + cs.cx) - std::max(R.left, h));
  }
}

void CReportPageWin::MoveTo(bool vertical, int target) {
  plat::ScrollInfo si = GetScrollInfo(vertical);
  const int old = si.pos;
  if (target == old) return;
  si.pos = target;
  if (vertical) ScrollContents(0, old - target);
  else ScrollContents(old - target, 0);
  SetScrollInfo(vertical, si);
}

void CReportPageWin::Scroll(bool vertical, int code, int trackPos) {
  const plat::ScrollInfo si = GetScrollInfo(vertical);
  MoveTo(vertical, ScrollTarget(code, si.pos, trackPos, si.min, si.max, si.page));
  if (code == plat::SB_THUMBTRACK) UpdateVisibleParts();
  else UpdateScrollBars(code);
}

void CReportPageWin::ScrollLines(int lines) {
  for (int i = 0; i < std::abs(lines); ++i) Scroll(true, lines > 0 ? plat::SB_LINEDOWN : plat::SB_LINEUP);
}

void CReportPageWin::EnsureVisible(CReportDataItemViewBase& child) {
  const plat::Rect R = child.GetScreenRect();
  const plat::Size cs = GetClientSize();
  plat::ScrollInfo si = GetScrollInfo(true);
  if (R.bottom > si.pos + cs.cy) MoveTo(true, ClampScroll(R.bottom - cs.cy, si.min, si.max, si.page));
  si = GetScrollInfo(true);
  if (R.top < si.pos) MoveTo(true, ClampScroll(R.top, si.min, si.max, si.page));
  UpdateScrollBars(plat::SB_THUMBPOSITION);
}

void CReportPageWin::OnPaint(plat::DrawContext& dc, const plat::Rect&) {
  const plat::Size cs = GetClientSize();
  dc.FillRect(plat::Rect{0, 0, cs.cx, cs.cy}, plat::GetSysColor(plat::SysColor::Window));
}

void CReportPageWin::OnSize(int cx, int cy) {
  if (cx == 0 && cy == 0) return;
  LayoutChildren(3);
  const auto [t, b] = GetChildExtent(true);
  if (b - t > 0 && b - t < cy && t < GetScrollY()) {
    const plat::ScrollInfo si = GetScrollInfo(true);
    MoveTo(true, ScrollTarget(plat::SB_TOP, si.pos, 0, si.min, si.max, si.page));
    UpdateScrollBars(plat::SB_TOP);
  }
  UpdateScrollBars(8);
}

void CReportPageWin::OnScroll(bool vertical, int code, int trackPos) { Scroll(vertical, code, trackPos); }

bool CReportPageWin::OnMouseWheel(int delta, plat::Point, unsigned) {
  if (passWheel_) return false;
  ScrollLines(-delta * plat::PaintWindow::WheelScrollLines() / 120);
  return true;
}

bool CReportPageWin::OnKey(int vk, unsigned keys) {
  const bool ctrl = (keys & plat::MK_CONTROL) != 0;
  switch (vk) {
    case plat::VK_DOWN: Scroll(!ctrl, plat::SB_LINEDOWN); return true;
    case plat::VK_UP: Scroll(!ctrl, plat::SB_LINEUP); return true;
    case plat::VK_NEXT: Scroll(!ctrl, plat::SB_PAGEDOWN); return true;
    case plat::VK_PRIOR: Scroll(!ctrl, plat::SB_PAGEUP); return true;
    case plat::VK_HOME: Scroll(true, plat::SB_TOP); return true;
    case plat::VK_END: Scroll(true, plat::SB_BOTTOM); return true;
    default: return false;
  }
}

void CReportPageWin::OnFocusIn(plat::Window*) {
  for (const auto& c : children_) {
    if (c && c->HasFocusFlag()) {
      c->TakeFocus();
      return;
    }
  }
}

// ---- printing

void CReportPageWin::LayoutForDevice(plat::DrawContext& dc, const plat::Rect& rect) {
  printOriginX_ = printOriginY_ = 0;
  headerPrint_ = bodyPrint_ = rect;
  if (header_) {
    header_->SetPageOrigin(0, 0);
    bodyPrint_.top = header_->GetPrintRect(dc).bottom;
  }
}

int CReportPageWin::PaginateChild(plat::DrawContext& dc, CReportDataItemViewBase* child,
                                  std::vector<CReportDataItemViewBase*>& placed,
                                  std::vector<CReportDataItemViewBase*>& inProgress) {
  if (!child || Contains(placed, child) || Contains(inProgress, child)) return 0;
  int r = 0;
  const SViewPlacement& p = child->Placement();
  if (!p.IsFree()) {
    inProgress.push_back(child);
    if (p.vertMode == SViewPlacement::kBelow && p.upper) r = std::max(0, PaginateChild(dc, p.upper, placed, inProgress));
    if (p.horzMode == SViewPlacement::kRightOf && p.left) r = std::max(r, PaginateChild(dc, p.left, placed, inProgress));
    inProgress.erase(std::remove(inProgress.begin(), inProgress.end(), child), inProgress.end());
  }
  child->SetPageOrigin(printOriginX_, printOriginY_);
  const int last = child->PrintSlices(dc, headerPrint_, bodyPrint_);
  placed.push_back(child);
  return std::max(r, last);
}

int CReportPageWin::CountPrintPages(plat::DrawContext& dc) {
  if (!GetPage()) return 0;
  LayoutChildren(0);
  std::vector<CReportDataItemViewBase*> placed, inProgress;
  int result = 0, headers = 0;
  CReportDataItemViewBase* graph = nullptr;
  for (const auto& c : children_) {
    if (!c) continue;
    result = std::max(result, PaginateChild(dc, c.get(), placed, inProgress));
    if (std::dynamic_pointer_cast<CReportHeaderWin>(c)) ++headers;
    if (c->FillsPage()) graph = c.get();
  }
  if (children_.size() == 2 && headers == 1 && graph) {
    graph->FitOnPrintedPage(dc, headerPrint_, bodyPrint_);
    result = 0;
  }
  pageCount_ = result + 1;
  return pageCount_;
}

plat::Rect CReportPageWin::PrintPage(plat::DrawContext& dc, int index, int pageCounter, int total) {
  if (header_ && header_->GetItem()) {
    if (!header_->IsFrozen()) {
      const CStr saved = header_->GetPageNumberText();
      header_->SetPageNumber(pageCounter + 1, total);
      header_->PrintItem(dc, 0, headerPrint_);
      header_->SetPageNumberText(saved);
    } else {
      header_->PrintItem(dc, 0, headerPrint_);
    }
  }
  for (const auto& c : children_)
    if (c && c.get() != static_cast<CReportDataItemViewBase*>(header_.get())) c->PrintItem(dc, index, bodyPrint_);
  return plat::Rect{};
}

void CReportPageWin::WriteChildrenText(std::u16string& out) {
  for (const auto& c : children_)
    if (c && c.get() != static_cast<CReportDataItemViewBase*>(header_.get())) c->WriteCellsText(out);
}
