#include "reports/framework/ReportListBase.h"

#include "reports/framework/ReportTypeBase.h"

CReportListBase::~CReportListBase() { Reset(); }

CReportTypeBase* CReportListBase::FindById(ReportID id) const {
  int32_t i = IndexOfId(id);
  if (i < 0) return nullptr;
  if (pendingCount_ != 0) LoadIfPending(static_cast<uint16_t>(i));
  return items_[static_cast<size_t>(i)];
}

void CReportListBase::DeferLoading(TypeLoader loader) {
  loader_ = std::move(loader);
  pending_.assign(items_.size(), 0);
  pendingCount_ = 0;
  if (!loader_) return;
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i]) {
      pending_[i] = 1;
      ++pendingCount_;
    }
}

void CReportListBase::LoadIfPending(uint16_t index) const {
  if (index >= pending_.size() || !pending_[index]) return;
  // Marked read first: the loader may hand the type out itself.
  pending_[index] = 0;
  --pendingCount_;
  if (loader_ && items_[index]) loader_(*items_[index]);
}

void CReportListBase::LoadPendingTypes() const {
  for (size_t i = 0; pendingCount_ != 0 && i < pending_.size(); ++i) LoadIfPending(static_cast<uint16_t>(i));
}

void CReportListBase::DropPending() {
  pending_.clear();
  pendingCount_ = 0;
  loader_ = nullptr;
}

int32_t CReportListBase::IndexOfId(ReportID id) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i] && items_[i]->GetReportListId() == id) return static_cast<int32_t>(i);
  return -1;
}

void CReportListBase::Add(CReportTypeBase* type) { items_.push_back(type); }

bool CReportListBase::RemoveAt(uint16_t index) {
  if (index >= items_.size()) return false;
  if (index < pending_.size()) {
    if (pending_[index]) --pendingCount_;
    pending_.erase(pending_.begin() + index);
  }
  CReportTypeBase* t = items_[index];
  items_.erase(items_.begin() + index);
  if (owns_) delete t;
  return true;
}

void CReportListBase::Reset() {
  DropPending();
  std::vector<CReportTypeBase*> items = std::move(items_);
  items_.clear();
  if (owns_)
    for (CReportTypeBase* t : items) delete t;
}

void CReportListBase::CloneFromExcluding(const CReportListBase& source, CCoordSubset* owner,
                                         const std::set<ReportID>& excluded) {
  source.LoadPendingTypes();
  Reset();
  owns_ = 1;
  for (CReportTypeBase* t : source.items_) {
    if (!t || excluded.count(t->GetReportListId())) continue;
    if (CReportTypeBase* c = t->Clone(owner)) items_.push_back(c);
  }
}

std::unique_ptr<CReportListBase> CReportListBase::MakeView(const CReportListBase& list) {
  auto view = std::make_unique<CReportListBase>();
  list.LoadPendingTypes();
  for (CReportTypeBase* t : list.items_)
    if (t) view->items_.push_back(t);
  return view;
}

void CReportListBase::ResetReportTypes() {
  // Defaults, not the stored settings: nothing is left to read.
  DropPending();
  for (CReportTypeBase* t : items_)
    if (t) t->Reset();
}
