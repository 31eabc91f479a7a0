#include "reports/framework/ReportListBase.h"

#include "reports/framework/ReportTypeBase.h"

CReportListBase::~CReportListBase() { Reset(); }

CReportTypeBase* CReportListBase::FindById(ReportID id) const {
  int32_t i = IndexOfId(id);
  if (i < 0) return nullptr;
  if (laterCount_ != 0) MakeIfLater(static_cast<uint16_t>(i));
  if (pendingCount_ != 0) LoadIfPending(static_cast<uint16_t>(i));
  return items_[static_cast<size_t>(i)];
}

void CReportListBase::DeferLoading(TypeLoader loader) {
  loader_ = std::move(loader);
  pending_.assign(items_.size(), 0);
  pendingCount_ = 0;
  if (!loader_) return;
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i] || (laterCount_ != 0 && later_[i].Waits())) {
      pending_[i] = 1;
      ++pendingCount_;
    }
}

void CReportListBase::LoadIfPending(uint16_t index) const {
  if (index >= pending_.size() || !pending_[index]) return;
  // Marked read first: the loader may hand the type out itself.
  pending_[index] = 0;
  --pendingCount_;
  if (laterCount_ != 0) MakeIfLater(index);
  if (loader_ && items_[index]) loader_(*items_[index]);
}

void CReportListBase::CloneOnDemandFrom(const CReportListBase& source, CCoordSubset* owner, TypeMade made,
                                        const std::set<ReportID>& excluded) {
  source.LoadPendingTypes();
  Reset();
  owns_ = 1;
  cloneOwner_ = owner;
  made_ = std::move(made);
  items_.reserve(source.GetCount());
  later_.reserve(source.GetCount());
  for (uint16_t i = 0; i < source.GetCount(); ++i) {
    const CReportTypeBase* kind = source.KindAt(i);
    if (!kind || excluded.count(kind->GetReportListId())) continue;
    // A clone copies no setting of its source: the source's own type, or
    // the one it would be cloned from, gives the same clone.
    SLater later;
    later.prototype = kind;
    later.id = kind->GetReportListId();
    items_.push_back(nullptr);
    later_.push_back(later);
    ++laterCount_;
  }
}

void CReportListBase::MakeIfLater(uint16_t index) const {
  if (index >= later_.size() || !later_[index].Waits()) return;
  const SLater later = later_[index];
  later_[index] = SLater();
  --laterCount_;
  if (later.list) {
    later.list->MakeIfLater(later.index);
    items_[index] = later.list->PeekAt(later.index);
    return;
  }
  CReportTypeBase* clone = later.prototype->Clone(cloneOwner_);
  items_[index] = clone;
  if (!clone) return;
  if (made_) made_(*clone);
  for (uint32_t k = 0; k < later.resets; ++k) clone->Reset();
}

const CReportTypeBase* CReportListBase::KindAt(uint16_t index) const {
  if (index >= items_.size()) return nullptr;
  if (items_[index] || laterCount_ == 0) return items_[index];
  const SLater& later = later_[index];
  if (later.prototype) return later.prototype;
  return later.list ? later.list->KindAt(later.index) : nullptr;
}

void CReportListBase::Origin(uint16_t index, const CReportListBase*& list, uint16_t& at) const {
  list = this;
  at = index;
  if (laterCount_ != 0 && index < later_.size() && later_[index].list) {
    list = later_[index].list;
    at = later_[index].index;
  }
}

void CReportListBase::AddFrom(const CReportListBase& list, uint16_t index) {
  if (index >= list.items_.size()) return;
  if (list.IsMade(index)) {
    Add(list.items_[index]);
    return;
  }
  SLater later;
  list.Origin(index, later.list, later.index);
  later.id = list.later_[index].id;
  if (later_.capacity() < items_.capacity()) later_.reserve(items_.capacity());
  if (later_.size() < items_.size()) later_.resize(items_.size());
  items_.push_back(nullptr);
  later_.push_back(later);
  ++laterCount_;
}

void CReportListBase::DropLater() {
  later_.clear();
  laterCount_ = 0;
  cloneOwner_ = nullptr;
  made_ = nullptr;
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
  for (size_t i = 0; i < items_.size(); ++i) {
    if (const CReportTypeBase* t = items_[i]) {
      if (t->GetReportListId() == id) return static_cast<int32_t>(i);
    } else if (laterCount_ != 0 && later_[i].Waits() && later_[i].id == id) {
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

void CReportListBase::Add(CReportTypeBase* type) {
  items_.push_back(type);
  if (!later_.empty()) later_.emplace_back();
}

bool CReportListBase::RemoveAt(uint16_t index) {
  if (index >= items_.size()) return false;
  if (index < pending_.size()) {
    if (pending_[index]) --pendingCount_;
    pending_.erase(pending_.begin() + index);
  }
  if (index < later_.size()) {
    if (later_[index].Waits()) --laterCount_;
    later_.erase(later_.begin() + index);
  }
  CReportTypeBase* t = items_[index];
  items_.erase(items_.begin() + index);
  if (owns_) delete t;
  return true;
}

void CReportListBase::Reset() {
  DropPending();
  DropLater();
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
  for (uint16_t i = 0; i < source.GetCount(); ++i) {
    if (source.laterCount_ != 0) source.MakeIfLater(i);
    CReportTypeBase* t = source.items_[i];
    if (!t || excluded.count(t->GetReportListId())) continue;
    if (CReportTypeBase* c = t->Clone(owner)) items_.push_back(c);
  }
}

std::unique_ptr<CReportListBase> CReportListBase::MakeView(const CReportListBase& list) {
  auto view = std::make_unique<CReportListBase>();
  list.LoadPendingTypes();
  view->Reserve(list.GetCount());
  // A type not made yet stays so: the view's place stands for it.
  for (uint16_t i = 0; i < list.GetCount(); ++i)
    if (!list.IsMade(i)) view->AddFrom(list, i);
    else if (CReportTypeBase* t = list.items_[i]) view->Add(t);
  return view;
}

void CReportListBase::ResetReportTypes() {
  // Defaults, not the stored settings: nothing is left to read.
  DropPending();
  for (uint16_t i = 0; i < items_.size(); ++i) {
    if (CReportTypeBase* t = items_[i]) {
      t->Reset();
      continue;
    }
    if (laterCount_ == 0 || !later_[i].Waits()) continue;
    // A type not made yet is reset as often when it is made.
    const CReportListBase* list = nullptr;
    uint16_t at = 0;
    Origin(i, list, at);
    if (CReportTypeBase* t = list->items_[at]) t->Reset();
    else ++list->later_[at].resets;
  }
}
