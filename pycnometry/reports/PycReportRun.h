// The report run of a pycnometer sample: every page starts with the
// family's header (sample, instrument, dates, mass, equilibration,
// temperature, chamber volumes, cup, foam specimen), then the report's
// items. The run gives the options report (the sample information, the cup
// and the analysis conditions) and the sample log; the report entries that
// need stored options of their own (summary, tabular, trend plot,
// equilibration, combined, user-defined) are not part of it yet.
#pragma once

class CReportHeaderData;
class CReportModel;
class CReportPageData;
class CReportDataItemBase;

namespace NPyc {

class CSampleZiri;

class CReportHeaderFiller {
 public:
  explicit CReportHeaderFiller(CSampleZiri& sample) : sample_(sample) {}
  void Fill(CReportHeaderData& header, bool longComment) const;

 private:
  CSampleZiri& sample_;
};

CReportDataItemBase* BuildOptionsPage(CSampleZiri& sample, CReportPageData& page, CReportDataItemBase* after);
CReportDataItemBase* BuildSampleLogPage(CSampleZiri& sample, CReportPageData& page, CReportDataItemBase* after);

// The pages of the sample's reports, added to the model.
void RunPycReports(CSampleZiri& sample, CReportModel& model);
// Makes the family's samples produce their reports through RunPycReports.
void InstallPycReportRun();

}  // namespace NPyc
