#include "porosimetry/reports/SampleLogReport.h"

#include "documents/SampleLog.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/reports/JaxtilPreparedData.h"
#include "reports/framework/ReportModel.h"

CSampleLogReport::CSampleLogReport() {
  SetName(CStr(static_cast<unsigned>(IDS_NAME)));
  CSampleLogReport::Reset();
}

CReportDataItemBase* CSampleLogReport::BuildPage(unsigned, CJaxtilPreparedData& data, CReportPageData& page,
                                                 CReportDataItemBase* anchor) {
  std::shared_ptr<CSampleLog> log = data.GetSampleLog();
  if (!log) return anchor;
  return dynamic_cast<CReportDataItemBase*>(log->AddReportTable(anchor ? static_cast<CReportItem*>(anchor) : &page));
}
