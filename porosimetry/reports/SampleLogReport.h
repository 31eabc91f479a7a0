// The sample-log report: a page with the sample's log as a table (the
// last entries of the log, oldest first); a sample without a log gives the
// page its header only. No options and no editors.
#pragma once
#include "porosimetry/reports/JaxtilReport.h"

class CSampleLogReport : public CJaxtilReport {
 public:
  enum : unsigned { IDS_NAME = 19161 };
  CSampleLogReport();
  CReportDataItemBase* BuildPage(unsigned index, CJaxtilPreparedData& data, CReportPageData& page,
                                 CReportDataItemBase* anchor) override;
};
