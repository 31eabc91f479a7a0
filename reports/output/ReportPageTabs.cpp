#include "reports/output/ReportPageTabs.h"

#include <algorithm>

#include "reports/framework/ReportModel.h"

CStr CReportPageTabs::NameOf(const CReportPageData* page) { return page ? page->GetTitle() : CStr(); }

void CReportPageTabs::Append(CReportPageData* page) {
  if (!page) return;
  tabs_.push_back(page);
  if (selected_ < 0) selected_ = 0;
}

void CReportPageTabs::Clear() {
  tabs_.clear();
  closed_.clear();
  hits_.clear();
  laidOut_.clear();
  selected_ = -1;
  firstVisible_ = 0;
  lastFullyVisible_ = true;
}

CReportPageData* CReportPageTabs::GetSelectedPage() const {
  return selected_ >= 0 && selected_ < static_cast<int>(tabs_.size()) ? tabs_[static_cast<size_t>(selected_)]
                                                                       : nullptr;
}

CReportPageData* CReportPageTabs::CloseTab(CReportPageData* page) {
  auto it = std::find(tabs_.begin(), tabs_.end(), page);
  if (it != tabs_.end()) {
    const int i = static_cast<int>(it - tabs_.begin());
    closed_.push_back({i, page});
    tabs_.erase(it);
    if (selected_ > i) --selected_;
    const int last = static_cast<int>(tabs_.size()) - 1;
    if (selected_ > last) selected_ = last;
  }
  if (firstVisible_ > static_cast<int>(tabs_.size()) - 1 && firstVisible_ > 0) --firstVisible_;
  return GetSelectedPage();
}

CReportPageData* CReportPageTabs::ReopenTab() {
  if (closed_.empty()) return nullptr;
  SClosed c = closed_.back();
  closed_.pop_back();
  // Last in, first out: each reopen restores the list as it was before the
  // matching close, so the index is always within it.
  const int i = std::clamp(c.index, 0, static_cast<int>(tabs_.size()));
  tabs_.insert(tabs_.begin() + i, c.page);
  selected_ = i;
  return c.page;
}

void CReportPageTabs::Layout(int R, int H, const std::function<int(const CStr&, bool)>& measure) {
  hits_.clear();
  laidOut_.clear();
  const int mid = H / 2;
  (void)mid;
  hits_.push_back({-1, kLeftArrow, {0, 0, 18, H}});
  hits_.push_back({-1, kRightArrow, {R - 18, 0, R, H}});
  const int count = static_cast<int>(tabs_.size());
  const int limit = R - 63;
  int x = 18;
  lastFullyVisible_ = false;
  for (int w = std::max(0, firstVisible_); w < count && x < limit; ++w) {
    const bool sel = w == selected_;
    const int tw = measure ? measure(NameOf(tabs_[static_cast<size_t>(w)]), sel) : 0;
    int A = x + 26 + tw;
    lastFullyVisible_ = w == count - 1;
    if (A > limit) {
      A = limit;
      lastFullyVisible_ = false;
    }
    STab t;
    t.index = w;
    t.left = x;
    t.right = A;
    t.selected = sel;
    t.text = {x + 4, mid - 7, x + 4 + (A - x - 14), mid - 7 + (H - 6)};
    if (A < limit && count >= 2) {
      t.closeBox = true;
      t.close = {A - 14, 0, A - 4, H};
      hits_.push_back({w, kCloseBox, t.close});
    }
    hits_.push_back({w, kTab, {x, 0, A, H}});
    laidOut_.push_back(t);
    x = A;
  }
}

CReportPageTabs::EAction CReportPageTabs::Click(int x, int y, CReportPageData*& show) {
  show = nullptr;
  const SHit* hit = nullptr;
  for (const SHit& h : hits_) {
    if (x >= h.rect.left && x < h.rect.right && y >= h.rect.top && y < h.rect.bottom) {
      hit = &h;
      break;
    }
  }
  if (!hit) return kNothing;
  const int count = static_cast<int>(tabs_.size());
  switch (hit->kind) {
    case kLeftArrow:
      if (firstVisible_ > 0) {
        --firstVisible_;
        return kScrolled;
      }
      return kNothing;
    case kRightArrow:
      if (!lastFullyVisible_ && firstVisible_ + 1 < count) {
        ++firstVisible_;
        return kScrolled;
      }
      return kNothing;
    case kCloseBox:
      if (hit->index >= 0 && hit->index < count) {
        show = CloseTab(tabs_[static_cast<size_t>(hit->index)]);
        return kClosed;
      }
      return kNothing;
    case kTab:
      if (hit->index >= 0 && hit->index < count && hit->index != selected_) {
        selected_ = hit->index;
        show = tabs_[static_cast<size_t>(hit->index)];
        return kSelected;
      }
      return kNothing;
    default: return kNothing;
  }
}
