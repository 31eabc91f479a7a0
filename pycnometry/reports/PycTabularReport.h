// The tabular report of a pycnometer sample: the runs in the columns the
// user chose, then a table of statistics over the included runs.
#pragma once
#include "pycnometry/reports/PycSummaryReport.h"

namespace NPyc {

class CTabularReportDataEdit : public CTabularReportData {
 public:
  CReportDataItemBase* BuildPage(int instance, CSampleZiri& sample, CReportPageData& page,
                                 CReportDataItemBase* after) override;
  CReportDataItemBase* BuildPage(const SPycRunInputs& in, CReportPageData& page, CReportDataItemBase* after);
};

// "m:ss" of elapsed seconds.
CStr ElapsedTimeText(uint32_t seconds);

}  // namespace NPyc
