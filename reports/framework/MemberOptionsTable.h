// CMemberOptionsTable: the options table of a record whose members are
// registered in NDataContext — a parameter/value table plus the object whose
// report conditions decide which members are listed (none: all are).
#pragma once
#include <memory>
#include <typeindex>

#include "reports/framework/ReportTables.h"

class CMemberOptionsTable {
 public:
  CMemberOptionsTable(CReportPageData& page, CReportDataItemBase* below, unsigned titleId, bool labels,
                      const void* context = nullptr);
  void AddHeadingRow(unsigned id) { table_->AddIdIdRow(id, 0); }
  CReportTableData* GetItem(CReportDataItemBase* anchor = nullptr) { return table_->GetItem(anchor); }
  CReportOptionsTable& Table() { return *table_; }
  const void* GetContext() const { return context_; }
  // A row per registered member of the owner type that passes the report
  // conditions, is relevant for the data and is reported.
  void AddMemberRows(std::type_index ownerType, const void* data);

 private:
  CReportOptionsTable::Ptr table_;
  const void* context_;
};
