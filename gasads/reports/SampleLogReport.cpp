#include "gasads/reports/SampleLogReport.h"

#include <istream>
#include <ostream>

#include "core/StreamUtil.h"
#include "documents/SampleBase.h"
#include "documents/SampleLog.h"
#include "reports/framework/Report.h"
#include "reports/framework/ReportModel.h"

CSmpLogReportType::CSmpLogReportType(const CFileSpec& file, EHrxState state) : CReportType(file, state) {
  Reset();
  Register();
}

CSmpLogReportType::CSmpLogReportType(CCoordSubset* owner) : CReportType(owner) { Reset(); }

CReportTypeBase* CSmpLogReportType::Clone(CCoordSubset* owner) const { return new CSmpLogReportType(owner); }

CStr CSmpLogReportType::GetDisplayName() const { return CStr(GetSampleLogTitleId()); }

bool CSmpLogReportType::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : GetVersion();
  if (v < 2 && !ReadLegacyReportTitles(is)) return false;
  zad::ReadLE(is, output[0]);
  return static_cast<bool>(is);
}

bool CSmpLogReportType::Write(std::ostream& os) { return WriteTextReportOutput(os, output[0]); }

CReportDataItemBase* CSmpLogReportType::BuildPage(uint16_t, CReportPageData& page, const GADList& data,
                                                  CReportDataItemBase* last) {
  CSampleBase* sample = FirstSampleOf(data);
  std::shared_ptr<CSampleLog> log = sample ? sample->GetSampleLog() : nullptr;
  if (!log) return last;
  CReportItem* added = log->AddReportTable(last ? static_cast<CReportItem*>(last) : static_cast<CReportItem*>(&page));
  auto* item = dynamic_cast<CReportDataItemBase*>(added);
  return item ? item : last;
}
