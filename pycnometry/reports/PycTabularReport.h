// The tabular report of a pycnometer sample: the runs in the columns the
// user chose, then a table of statistics over the included runs.
#pragma once
#include <vector>
#include "pycnometry/reports/PycSummaryReport.h"

class CReportStdTable;

namespace NPyc {

class CTabularReportDataEdit : public CTabularReportData {
 public:
  // 0 the first tabular report of the standard list (its own defaults),
  // 1 the second, 2 those of the combined report.
  enum ETabReportType : int32_t { kFirstTable = 0, kSecondTable = 1, kCombinedTable = 2 };
  CTabularReportDataEdit() = default;
  CTabularReportDataEdit(const CStr& creationTitle, int32_t type);
  void Reset() override;
  int HasEditor() const override { return 1; }
  CReportDataItemBase* AddOptionsTable(CReportPageData& page, bool exportOptions,
                                       CReportDataItemBase* after) override;
  CReportDataItemBase* BuildPage(int instance, CSampleZiri& sample, CReportPageData& page,
                                 CReportDataItemBase* after) override;
  CReportDataItemBase* BuildPage(const SPycRunInputs& in, CReportPageData& page, CReportDataItemBase* after);

  CStr creationTitle;
  int32_t tableType = kSecondTable;
  bool hasCreationTitle = false;
};

// "m:ss" of elapsed seconds.
CStr ElapsedTimeText(uint32_t seconds);

// The run-number column: whole numbers, so that a spreadsheet gets numbers
// it can sort and compute with; when a run is excluded, each number as its
// text, the excluded ones marked "*". Runs past the end of the flags are
// included.
void AddRunNumberCells(CReportStdTable& table, uint16_t column, const std::vector<uint8_t>& excluded, size_t runs);

}  // namespace NPyc
