#include "reports/output/ReportHeaderItemWin.h"

#include <algorithm>

#include "core/FormatText.h"
#include "reports/framework/ReportHeaderData.h"
#include "reports/output/ReportPageWin.h"
#include "reports/output/ReportTableItemWin.h"

CReportHeaderWin::~CReportHeaderWin() {
  // The parts' windows go before the header's own.
  subs_.clear();
}

CReportHeaderData* CReportHeaderWin::GetHeader() const { return dynamic_cast<CReportHeaderData*>(GetItem()); }

bool CReportHeaderWin::IsFrozen() const {
  const CReportHeaderData* h = GetHeader();
  return h && h->IsFrozen();
}

bool CReportHeaderWin::CreateItemWindow(CReportDataItemBase* item, plat::Window& parent) {
  subParent_ = &parent;
  if (auto* h = dynamic_cast<CReportHeaderData*>(item); h && !h->IsFrozen()) h->ApplyStyleDefaults();
  Init(item, parent);
  if (!Create(parent, GetItem() ? GetScreenRect() : plat::Rect{}, UniqueChildId(parent), plat::WS_VISIBLE)) return false;
  SetFocusable(false, false);
  return true;
}

void CReportHeaderWin::OnItemUpdate(int code) {
  CReportDataItemViewBase::OnItemUpdate(code);
  CReportHeaderData* h = GetHeader();
  if (!h || !subParent_) return;
  for (CReportDataItemBase* part : h->GetParts()) {
    if (!part || FindSubWindow(part)) continue;
    std::shared_ptr<CReportDataItemViewBase> v = CreateItemView(part);
    if (!v) continue;
    subs_.push_back(v);
    v->CreateItemWindow(part, *subParent_);
    v->OnItemUpdate(0);
  }
  // The header's own window paints only the window colour; the parts lie
  // over it (they are made after it), so it stays below them.
  InvalidateWindow(false);
}

CReportDataItemViewBase* CReportHeaderWin::FindSubWindow(const CReportDataItemBase* item) const {
  for (const auto& s : subs_)
    if (s && s->GetItem() == item) return s.get();
  return nullptr;
}

int CReportHeaderWin::LayoutSubItems() {
  CReportHeaderData* h = GetHeader();
  if (!h) return 0;
  // A part's notification can come back here; one layout at a time.
  if (laying_) return h->GetRect().Height();
  laying_ = true;
  const CRect4 hr = h->GetRect();
  int y = hr.top + kEdgeY;
  const CRect4 hidden{32767, 0, 0, 0};
  for (const auto& s : subs_) {
    CReportDataItemBase* item = s ? s->GetItem() : nullptr;
    if (!item) continue;
    bool shown = true;
    if (item == h->GetBanner()) shown = h->IsBannerShown();
    else if (item == h->GetLogo()) shown = h->IsLogoShown();
    else if (item == h->GetComments()) shown = !h->GetComments()->GetText().IsEmpty();
    if (!shown) {
      item->SetRect(hidden, true);
      continue;
    }
    s->FitHeight();
    const CRect4 r = item->GetRect();
    if (item == h->GetLogo()) {
      const int w = r.Width(), ih = r.Height();
      const int left = hr.left + (hr.right - w - hr.left + 1) / 2;
      item->SetRect(CRect4{left, y, left + w - 1, y + ih - 1}, true);
    } else {
      item->SetRect(CRect4{hr.left + kEdgeX, y, hr.right - kEdgeX, y + r.Height() - 1}, true);
    }
    y = item->GetRect().bottom + 6;
  }
  laying_ = false;
  return kEdgeY + y - hr.top;
}

void CReportHeaderWin::FitHeight() {
  CReportHeaderData* h = GetHeader();
  if (!h) return;
  CRect4 r = h->GetRect();
  r.bottom = r.top + LayoutSubItems();
  h->SetRect(r, false);
}

void CReportHeaderWin::PlaceWindow() {
  CReportDataItemViewBase::PlaceWindow();
  LayoutSubItems();
}

void CReportHeaderWin::MoveWindowToItem() {
  CReportDataItemViewBase::MoveWindowToItem();
  LayoutSubItems();
}

void CReportHeaderWin::SizeWindowToItem() {
  CReportDataItemViewBase::SizeWindowToItem();
  LayoutSubItems();
}

void CReportHeaderWin::OnPaint(plat::DrawContext& dc, const plat::Rect&) {
  plat::Size s = GetClientSize();
  dc.FillRect(plat::Rect{0, 0, s.cx, s.cy}, plat::GetSysColor(plat::SysColor::Window));
}

void CReportHeaderWin::OnDefaultsChanged() {
  if (CReportHeaderData* h = GetHeader(); h && !IsFrozen()) h->ApplyStyleDefaults();
  FitHeight();
  OnItemUpdate(0);
}

void CReportHeaderWin::SetPageOrigin(int x, int y) {
  CReportDataItemViewBase::SetPageOrigin(x, y);
  for (const auto& s : subs_)
    if (s) s->SetPageOrigin(x, y);
}

int CReportHeaderWin::PrintSlices(plat::DrawContext& dc, const plat::Rect& full, const plat::Rect& body) {
  CReportDataItemViewBase::PrintSlices(dc, full, body);
  int last = 0;
  for (const auto& s : subs_)
    if (s) last = std::max(last, s->PrintSlices(dc, full, body));
  return last;
}

plat::Rect CReportHeaderWin::PrintItem(plat::DrawContext& dc, int pageIndex, const plat::Rect& body) {
  plat::Rect u{};
  bool any = false;
  for (const auto& s : subs_) {
    if (!s) continue;
    plat::Rect r = s->PrintItem(dc, pageIndex, body);
    if (r.right <= r.left && r.bottom <= r.top) continue;
    if (!any) {
      u = r;
      any = true;
      continue;
    }
    u.left = std::min(u.left, r.left);
    u.top = std::min(u.top, r.top);
    u.right = std::max(u.right, r.right);
    u.bottom = std::max(u.bottom, r.bottom);
  }
  return u;
}

CReportTableWin* CReportHeaderWin::TopLineWindow() const {
  CReportHeaderData* h = GetHeader();
  if (!h || !h->GetTopLine()) return nullptr;
  return dynamic_cast<CReportTableWin*>(FindSubWindow(h->GetTopLine()));
}

CStr CReportHeaderWin::GetPageNumberText() const {
  CReportTableWin* t = TopLineWindow();
  return t ? t->GetCellText(0, 2) : CStr();
}

void CReportHeaderWin::SetPageNumber(int number, int total) {
  if (total != 0) SetPageNumberText(FormatTextWith(CStr(static_cast<unsigned>(IDS_PAGE_OF_TOTAL)), number, total));
  else SetPageNumberText(FormatTextWith(CStr(static_cast<unsigned>(IDS_PAGE_NUMBER)), number, total));
}

void CReportHeaderWin::SetPageNumberText(const CStr& text) {
  if (CReportTableWin* t = TopLineWindow()) t->SetCellText(0, 2, text);
}
