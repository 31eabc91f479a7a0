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
  // A type whose stored settings wait to be read (DeferLoading) is read
  // before it is handed out.
  CReportTypeBase* GetAt(uint16_t index) const {
    if (index >= items_.size()) return nullptr;
    if (pendingCount_ != 0) LoadIfPending(index);
    return items_[index];
  }
  CReportTypeBase* FindById(ReportID id) const;
  int32_t IndexOfId(ReportID id) const;
  void Add(CReportTypeBase* type);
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
  // The type as it stands, read or not: for what its class alone tells.
  CReportTypeBase* PeekAt(uint16_t index) const { return index < items_.size() ? items_[index] : nullptr; }
  void LoadPendingTypes() const;

 private:
  void LoadIfPending(uint16_t index) const;
  void DropPending();

  std::vector<CReportTypeBase*> items_;
  mutable std::vector<uint8_t> pending_;
  mutable size_t pendingCount_ = 0;
  TypeLoader loader_;
  uint16_t owns_ = 0;
  uint16_t listId_ = 0;
};
