// CReportListBase: an ordered list of report types. A family keeps one list
// of prototypes (registered with the file subsystem); every report-options
// record owns a list of their clones. Lookups are by report-list id and
// answer the first match.
#pragma once
#include <cstdint>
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
  CReportTypeBase* GetAt(uint16_t index) const { return index < items_.size() ? items_[index] : nullptr; }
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

 private:
  std::vector<CReportTypeBase*> items_;
  uint16_t owns_ = 0;
  uint16_t listId_ = 0;
};
