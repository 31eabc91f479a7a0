// CGasAdsReportGen: one report run of a gas-adsorption sample. It is itself
// the list of data sets the report types read (the sample at index 0, then
// the overlay samples named in its report options, at most 25, in the order
// of their entries), gathers the problems met while building them onto one
// "Error Report" page, and asks each selected report type, in report-list
// order, for its results and pages.
//
// Built without a report document, it builds the data sets and messages only
// (the interactive editors use them); no report type is asked anything.
//
// A new sample (status 8) gives only the options report; its selection is
// put back as it was once the run ends. Report types that are still interim
// holders produce nothing: each is named on the error page instead.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Str.h"
#include "gasads/GAD.h"

class CGasAdsSample;
class CGasAdsSampleSource;
class CReportModel;
class CReportHeaderData;

class CGasAdsReportGen : public NGasAds::GADList {
 public:
  enum : unsigned {
    IDS_OVERLAY_LABEL = 2183,
    IDS_FILE_NOT_FOUND = 2629,
    IDS_COMMENTS_PAGE = 3752,
    IDS_ERROR_TABLE = 5072,
    IDS_NO_OUTPUT = 6456,
    IDS_NO_OUTPUT_NAMED = 6458,
    IDS_NOT_AVAILABLE = 10797,
    IDS_OVERLAY_UNREADABLE = 10798,
  };
  // Kinds of AddMessage.
  enum EMessageKind : int { kMissingFile = 0, kNoOutput = 1, kFillFailed = 2, kUnreadable = 3, kNotAvailable = 4 };
  static constexpr int kMaxOverlays = 25;
  static constexpr int kNewSampleStatus = 8;
  static constexpr uint16_t kOptionsReport = 101;

  // Lets the embedded interpreter start, without waiting for it, when a
  // report selected in the sample will wait for it (the differential
  // hysteresis report): the family calls it when the sample is shown, the
  // run before it calculates, so that the start runs beside other work.
  static void StartInterpreterIfNeeded(const CGasAdsSample& sample);

  // Runs the generation at once; a null model builds the data sets only.
  CGasAdsReportGen(CGasAdsSample& sample, CReportModel* model);
  ~CGasAdsReportGen() override;

  // Composes one message and keeps it when it is not empty: kMissingFile and
  // kUnreadable name the file `text`, kNoOutput and kNotAvailable the report
  // `text`, kFillFailed the reduction failure `code` of `sample` (with the
  // overlay's path `text` first when it is not the run's own sample).
  void AddMessage(int kind, CGasAdsSample* sample, const CStr& text, int code);

  const std::vector<CStr>& GetMessages() const { return messages_; }
  // The sample loaded for overlay entry i, or null.
  CGasAdsSample* GetOverlaySample(int i) const;
  CGasAdsSample& GetSample() const { return *sample_; }
  int GetSampleStatus() const { return status_; }
  // The report types' view of the data sets.
  const ::GADList& GetReportData() const { return reportData_; }

  // The sample status of the attribute text: a decimal number, 0 when the
  // text is empty or not a number.
  static int StatusFromText(const CStr& text);

 private:
  void Generate(CReportModel* model);
  void BuildDataSets();
  GAD* MakeDataSet(CGasAdsSample& sample, const CStr& overlayPath);
  void RunReports(CReportModel& model);
  void FillHeader(CReportHeaderData& header, bool longComment, int pageNumber) const;

  CGasAdsSample* sample_;
  std::vector<std::unique_ptr<CGasAdsSample>> overlays_;
  std::vector<CStr> messages_;
  // One source per data set; the data sets point at them.
  std::vector<std::unique_ptr<CGasAdsSampleSource>> sources_;
  ::GADList reportData_;
  int status_ = 0;
};

// Makes the sample's report generation run this generator (and its
// interactive editors start from one, as InstallGasAdsInteractiveData).
void InstallGasAdsReportGen();
// Makes the sample's interactive editors start from the data sets of a run
// without output. The report list's registration installs it.
void InstallGasAdsInteractiveData();
