// CReportListBase: an ordered list of report types. A family keeps one list
// of prototypes (registered with the file subsystem); every report-options
// record owns a list of their clones. Lookups are by report-list id and
// answer the first match.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "documents/FileSubsystem.h"
#include "reports/framework/ReportID.h"

class CReportTypeBase;
class CCoordSubset;

class CReportListBase : public CRegisteredReportList {
 public:
  CReportListBase() = default;
  CReportListBase(const CReportListBase&) = delete;
  CReportListBase& operator=(const CReportListBase&) = delete;
  ~CReportListBase() override;

  uint16_t GetCount() const { return static_cast<uint16_t>(items_.size()); }
  // A type not made yet (CloneOnDemandFrom, a view's place) is made, and one
  // whose stored settings wait to be read (DeferLoading) is read, before it
  // is handed out.
  CReportTypeBase* GetAt(uint16_t index) const {
    if (index >= items_.size()) return nullptr;
    if (laterCount_ != 0) MakeIfLater(index);
    if (pendingCount_ != 0) LoadIfPending(index);
    return items_[index];
  }
  CReportTypeBase* FindById(ReportID id) const;
  int32_t IndexOfId(ReportID id) const;
  void Add(CReportTypeBase* type);
  // Room for count places, so that a list filled place by place does not
  // grow its storage again and again (the places not made yet take as much
  // room once the first of them is added).
  void Reserve(uint16_t count) { items_.reserve(count); }
  bool RemoveAt(uint16_t index);
  void Reset() override;
  void SetListId(uint16_t id) override { listId_ = id; }
  uint16_t GetListId() const { return listId_; }
  void SetOwnsItems(uint16_t owns) { owns_ = owns; }
  bool OwnsItems() const { return owns_ != 0; }

  // Empties the list and takes a clone, made for owner, of each type of
  // source whose report-list id is not excluded.
  void CloneFromExcluding(const CReportListBase& source, CCoordSubset* owner, const std::set<ReportID>& excluded = {});
  void CloneFrom(const CReportListBase& source, CCoordSubset* owner, const std::set<ReportID>& excluded = {}) {
    CloneFromExcluding(source, owner, excluded);
  }
  // The same list, but each clone is made only when its type is first handed
  // out (GetAt, FindById, copied from, listed in a view that hands it out),
  // then given to made and reset as often as the list's types were reset
  // meanwhile (ResetReportTypes): it is then what the clone made at once
  // would be. Ids, the count and what a type's class tells (KindAt) are known
  // without making it. For a record opened only to compute a few results;
  // the source list must outlive this one.
  using TypeMade = std::function<void(CReportTypeBase&)>;
  void CloneOnDemandFrom(const CReportListBase& source, CCoordSubset* owner, TypeMade made,
                         const std::set<ReportID>& excluded = {});
  bool IsMade(uint16_t index) const {
    return index < items_.size() && (laterCount_ == 0 || !later_[index].Waits());
  }
  // The type, or, while it is not made, the type it is cloned from or the
  // place it stands for: for what its class alone tells (its id, whether it
  // uses the report pressures).
  const CReportTypeBase* KindAt(uint16_t index) const;
  // A new list, not owning, of the non-null entries of the given one.
  static std::unique_ptr<CReportListBase> MakeView(const CReportListBase& list);
  void ResetReportTypes();

  // Reading on demand: every type of the list waits to be read by loader
  // until it is first handed out (GetAt, FindById), copied from (clones,
  // views) or all are asked for (LoadPendingTypes). Ids and the count are
  // known without reading. A record opened only to compute a few results
  // reads only the types those need.
  using TypeLoader = std::function<void(CReportTypeBase&)>;
  void DeferLoading(TypeLoader loader);
  bool IsLoadPending(uint16_t index) const { return index < pending_.size() && pending_[index] != 0; }
  bool HasPendingTypes() const { return pendingCount_ != 0; }
  // The type as it stands, read or not (null while it is not made).
  CReportTypeBase* PeekAt(uint16_t index) const { return index < items_.size() ? items_[index] : nullptr; }
  void LoadPendingTypes() const;
  // A view's place that stands for the type at index of list, made there
  // (not read) when this list hands it out; list must outlive this one.
  void AddFrom(const CReportListBase& list, uint16_t index);

 private:
  // A place whose type is made when first handed out: a clone of prototype,
  // or the type at another list's place.
  struct SLater {
    const CReportTypeBase* prototype = nullptr;
    const CReportListBase* list = nullptr;
    uint16_t index = 0;
    // The report-list id of the type it stands for, as its class gives it.
    ReportID id = 0;
    uint32_t resets = 0;
    bool Waits() const { return prototype || list; }
  };
  void MakeIfLater(uint16_t index) const;
  void LoadIfPending(uint16_t index) const;
  void DropPending();
  void DropLater();
  // Where the type at index really is made: this list's place, or that of
  // the list a view's place stands for.
  void Origin(uint16_t index, const CReportListBase*& list, uint16_t& at) const;

  mutable std::vector<CReportTypeBase*> items_;
  mutable std::vector<SLater> later_;
  mutable size_t laterCount_ = 0;
  CCoordSubset* cloneOwner_ = nullptr;
  TypeMade made_;
  mutable std::vector<uint8_t> pending_;
  mutable size_t pendingCount_ = 0;
  TypeLoader loader_;
  uint16_t owns_ = 0;
  uint16_t listId_ = 0;
};
