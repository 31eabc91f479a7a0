#include "reports/framework/ReportModel.h"

#include <unordered_map>

#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportHeaderData.h"
#include "reports/framework/ReportTableData.h"

CReportDataItemBase::CReportDataItemBase() { ClearAnchor(); }

void CReportDataItemBase::SetRect(const CRect4& r, bool notify) {
  if (r == rect_) return;
  rect_ = r;
  if (notify) NotifyUpdate(kUpdateRectSet);
}

void CReportDataItemBase::MoveTo(int left, int top, bool notify) {
  if (left == rect_.left && top == rect_.top) return;
  const int w = rect_.right - rect_.left, h = rect_.bottom - rect_.top;
  rect_ = CRect4{left, top, left + w, top + h};
  if (notify) NotifyUpdate(kUpdateMoved);
}

void CReportDataItemBase::SetSize(int width, int height, bool notify) {
  if (width == rect_.Width() && height == rect_.Height()) return;
  rect_.right = rect_.left + width - 1;
  rect_.bottom = rect_.top + height - 1;
  if (notify) NotifyUpdate(kUpdateResized);
}

int CReportDataItemBase::PlaceAfter(CReportDataItemBase* anchor, int gap) {
  if (!anchor || anchor == this) return 0;
  // Refuse when the anchor already hangs below this item, however far up.
  // The walk is bounded by the items in the chain: chains made here never
  // hold a cycle, as every placement that would close one is refused.
  for (CReportDataItemBase* a = anchor->vertMode_ == kBelow ? anchor->anchor_ : nullptr; a;
       a = a->vertMode_ == kBelow ? a->anchor_ : nullptr)
    if (a == this) return 0;
  vertMode_ = kBelow;
  anchor_ = anchor;
  vertGap_ = gap;
  if (!anchor->firstBelow_) anchor->firstBelow_ = this;
  NotifyUpdate(kUpdatePlacement);
  return 1;
}

int CReportDataItemBase::PlaceRightOf(CReportDataItemBase* neighbour, int gap) {
  if (!neighbour || neighbour == this) return 0;
  for (CReportDataItemBase* n = neighbour->horzMode_ == kRightOf ? neighbour->leftNeighbour_ : nullptr; n;
       n = n->horzMode_ == kRightOf ? n->leftNeighbour_ : nullptr)
    if (n == this) return 0;
  horzMode_ = kRightOf;
  leftNeighbour_ = neighbour;
  horzGap_ = gap;
  if (!neighbour->firstRight_) neighbour->firstRight_ = this;
  NotifyUpdate(kUpdatePlacement);
  return 1;
}

void CReportDataItemBase::ClearAnchor() {
  horzMode_ = vertMode_ = kFree;
  anchor_ = firstBelow_ = firstRight_ = leftNeighbour_ = nullptr;
  vertGap_ = horzGap_ = 0;
  NotifyUpdate(kUpdatePlacement);
}

bool CReportDataItemBase::IsFreeStanding() const {
  return !anchor_ && !firstBelow_ && !firstRight_ && !leftNeighbour_;
}

CReportPageData::CReportPageData(const CStr& title) : title_(title) {}

CReportPageData* PageOfItem(CReportItem* item) {
  if (auto* data = dynamic_cast<CReportDataItemBase*>(item)) return data->GetPage();
  return dynamic_cast<CReportPageData*>(item);
}

CReportPageData::~CReportPageData() {
  header_ = nullptr;
  // Destroyed last to first, so that an item never outlives one it names.
  while (!items_.empty()) items_.pop_back();
}

template <class T>
T* CReportPageData::Append(std::unique_ptr<T> item) {
  T* raw = item.get();
  raw->page_ = this;
  items_.push_back(std::move(item));
  NotifyUpdate(kUpdateContent);
  return raw;
}

CReportTableData* CReportPageData::AddTable() { return Append(std::make_unique<CReportTableData>()); }
CReportTextData* CReportPageData::AddText() { return Append(std::make_unique<CReportTextData>()); }

CReportHeaderData* CReportPageData::AddHeader() {
  auto h = std::make_unique<CReportHeaderData>();
  header_ = h.get();
  return Append(std::move(h));
}

CReportGraphData* CReportPageData::AddGraph(CReportDataItemBase* anchor, int left, int right) {
  auto g = std::make_unique<CReportGraphData>();
  g->SetRect(CRect4{left, 0, right, 650}, true);
  if (anchor) g->PlaceAfter(anchor, 6);
  else g->ClearAnchor();
  return Append(std::move(g));
}

CReportDataItemBase* CReportPageData::AddItem(std::unique_ptr<CReportDataItemBase> item) {
  if (!item) return nullptr;
  return Append(std::move(item));
}

bool CReportPageData::HasItem(const CReportDataItemBase* item) const {
  for (const auto& i : items_)
    if (i.get() == item) return true;
  return false;
}

void CReportPageData::ClearItems() {
  header_ = nullptr;
  while (!items_.empty()) items_.pop_back();
}

void CReportPageData::SortItems() {
  std::stable_sort(items_.begin(), items_.end(), [](const auto& a, const auto& b) {
    const bool ha = dynamic_cast<const CReportHeaderData*>(a.get()) != nullptr;
    const bool hb = dynamic_cast<const CReportHeaderData*>(b.get()) != nullptr;
    if (ha != hb) return ha;
    return a->GetRect().top < b->GetRect().top;
  });
}

namespace {

// The lowest bottom of the anchor's row: the anchor, its left neighbours
// leftwards and its first dependants to the right rightwards, stopping at
// an item that hangs below another item itself.
int RowBottom(const CReportDataItemBase* anchor, size_t limit) {
  int b = anchor->GetRect().bottom;
  size_t steps = 0;
  for (const CReportDataItemBase* n = anchor->GetHorzMode() == CReportDataItemBase::kRightOf ? anchor->GetLeftNeighbour() : nullptr;
       n && n->GetVertMode() != CReportDataItemBase::kBelow && steps++ < limit;
       n = n->GetHorzMode() == CReportDataItemBase::kRightOf ? n->GetLeftNeighbour() : nullptr)
    b = std::max(b, n->GetRect().bottom);
  steps = 0;
  for (const CReportDataItemBase* n = anchor->GetFirstRight();
       n && n->GetVertMode() != CReportDataItemBase::kBelow && steps++ < limit; n = n->GetFirstRight())
    b = std::max(b, n->GetRect().bottom);
  return b;
}

}  // namespace

void CReportPageData::LayoutPage(bool notify) {
  enum EState { kTodo, kBusy, kDone };
  std::unordered_map<const CReportDataItemBase*, EState> state;
  for (const auto& i : items_) state[i.get()] = kTodo;
  const size_t limit = items_.size() + 1;

  // Depth-first from each item to what it hangs on; an item met again while
  // it is being placed (only possible for items outside this page's own
  // chains) keeps its coordinates, so the layout always ends.
  std::vector<std::pair<CReportDataItemBase*, int>> stack;
  for (const auto& root : items_) {
    if (state[root.get()] != kTodo) continue;
    stack.push_back({root.get(), 0});
    while (!stack.empty()) {
      auto& [item, phase] = stack.back();
      if (phase == 0) {
        state[item] = kBusy;
        phase = 1;
        CReportDataItemBase* deps[2] = {
            item->GetVertMode() == CReportDataItemBase::kBelow ? item->GetAnchor() : nullptr,
            item->GetHorzMode() == CReportDataItemBase::kRightOf ? item->GetLeftNeighbour() : nullptr};
        for (CReportDataItemBase* d : deps) {
          auto it = d ? state.find(d) : state.end();
          if (it != state.end() && it->second == kTodo) stack.push_back({d, 0});
        }
        continue;
      }
      CReportDataItemBase* it = item;
      stack.pop_back();
      int left = it->GetRect().left, top = it->GetRect().top;
      if (it->GetVertMode() == CReportDataItemBase::kBelow && it->GetAnchor())
        top = RowBottom(it->GetAnchor(), limit) + 1 + it->GetVertGap();
      if (it->GetHorzMode() == CReportDataItemBase::kRightOf && it->GetLeftNeighbour())
        left = it->GetLeftNeighbour()->GetRect().right + it->GetHorzGap();
      it->MoveTo(left, top, notify);
      state[it] = kDone;
    }
  }
}

std::shared_ptr<CReportPageData> CReportModel::AddPage(const CStr& title) {
  auto p = std::make_shared<CReportPageData>(title);
  pages_.push_back(p);
  return p;
}

std::shared_ptr<CReportPageData> CReportModel::FindPage(const CStr& title) const {
  for (const auto& p : pages_)
    if (p->GetTitle() == title) return p;
  return nullptr;
}

bool CReportModel::HasMarkedPage() const {
  for (const auto& p : pages_)
    if (p->IsMarkedForExport()) return true;
  return false;
}
