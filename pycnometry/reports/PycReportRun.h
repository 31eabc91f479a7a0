// The report run of a pycnometer sample: every page starts with the
// family's header (sample, instrument, dates, mass, equilibration,
// temperature, chamber volumes, cup, foam specimen), then the report's
// items. The pages are those of the selected entries of the sample's report
// list, in list order (a foam analysis: the foam report alone).
#pragma once

class CReportHeaderData;
class CReportModel;
class CReportPageData;
class CReportDataItemBase;

namespace NPyc {

class CSampleZiri;

// Fills a page's header from a pycnometer sample.
class CReportHeaderFiller {
 public:
  explicit CReportHeaderFiller(CSampleZiri& sample) : sample_(sample) {}
  void Fill(CReportHeaderData& header, bool longComment) const;

 private:
  CSampleZiri& sample_;
};

// The header of a page for the sample; with longComment clear the sample's
// comment goes into the header, else it has its own page.
void FillPycReportHeader(CReportHeaderData& header, CSampleZiri& sample, bool longComment);

CReportDataItemBase* BuildOptionsPage(CSampleZiri& sample, CReportPageData& page, CReportDataItemBase* after);
CReportDataItemBase* BuildSampleLogPage(CSampleZiri& sample, CReportPageData& page, CReportDataItemBase* after);

// The pages of the sample's reports, added to the model.
void RunPycReports(CSampleZiri& sample, CReportModel& model);
// Makes the family's samples produce their reports through RunPycReports
// and their report options own the family's report list.
void InstallPycReportRun();

}  // namespace NPyc
