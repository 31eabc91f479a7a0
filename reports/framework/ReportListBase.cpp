#include "reports/framework/ReportListBase.h"

#include "reports/framework/ReportTypeBase.h"

CReportListBase::~CReportListBase() { Reset(); }

CReportTypeBase* CReportListBase::FindById(ReportID id) const {
  int32_t i = IndexOfId(id);
  return i < 0 ? nullptr : items_[static_cast<size_t>(i)];
}

int32_t CReportListBase::IndexOfId(ReportID id) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i] && items_[i]->GetReportListId() == id) return static_cast<int32_t>(i);
  return -1;
}

void CReportListBase::Add(CReportTypeBase* type) { items_.push_back(type); }

bool CReportListBase::RemoveAt(uint16_t index) {
  if (index >= items_.size()) return false;
  CReportTypeBase* t = items_[index];
  items_.erase(items_.begin() + index);
  if (owns_) delete t;
  return true;
}

void CReportListBase::Reset() {
  std::vector<CReportTypeBase*> items = std::move(items_);
  items_.clear();
  if (owns_)
    for (CReportTypeBase* t : items) delete t;
}

void CReportListBase::CloneFromExcluding(const CReportListBase& source, CCoordSubset* owner,
                                         const std::set<ReportID>& excluded) {
  Reset();
  owns_ = 1;
  for (CReportTypeBase* t : source.items_) {
    if (!t || excluded.count(t->GetReportListId())) continue;
    if (CReportTypeBase* c = t->Clone(owner)) items_.push_back(c);
  }
}

std::unique_ptr<CReportListBase> CReportListBase::MakeView(const CReportListBase& list) {
  auto view = std::make_unique<CReportListBase>();
  for (CReportTypeBase* t : list.items_)
    if (t) view->items_.push_back(t);
  return view;
}

void CReportListBase::ResetReportTypes() {
  for (CReportTypeBase* t : items_)
    if (t) t->Reset();
}
