// The report run of a static-chemisorption sample. CChemStatReportGen
// gathers the data sets (the sample first, then the overlays that could be
// used, in slot order), collects the problems it meets as messages and, with
// a report document, asks every selected report type of the family to
// compute and builds one headed page per selected output (one page for a
// type whose computation failed). Without a document it is the list of data
// sets the interactive editors work on.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "adsorptive/MetalTable.h"
#include "chemi/static/CAD.h"
#include "core/FileSpec.h"
#include "core/Str.h"

class CSampleBase;
class CReportModel;
class CReportHeaderData;
class CCoordSubset;
namespace plat {
class Window;
}

// One data set of a run: the analysis data with the file, title and metals
// of the sample it came from.
class CChemStatDataSet : public CAD {
 public:
  enum EStatus : int { kUsable = 0, kWarning = 1, kSmoothingWarning = 2, kUnusable = 3 };
  enum : unsigned { IDS_TITLE = 5059 };
  explicit CChemStatDataSet(const CChemStatReportOptions* options) : CAD(options) {}

  // Every point of a kind chosen by a report's exclusions and ranges
  // (selections 0-2), or every row (any other selection).
  std::vector<CQdPoint> GetReportPoints(ReportID report, int kind, int selection, const CPressureRange& first,
                                        const CPressureRange& second) const;
  CStr GetTitle() const;
  bool LacksFreeSpace() const { return IsFreeSpaceMissing(); }

  CFileSpec file;
  CStr description;
  MetalTable metals;
  // The sample the data came from; it lives as long as the run that gathered it.
  CSampleBase* sample = nullptr;
};

// The data set of a sample: 0 usable, 1 or 2 usable with a warning, 3 not
// usable (a sample that could not be read, or data that cannot be reduced).
std::unique_ptr<CChemStatDataSet> BuildChemStatDataSet(CSampleBase& sample, int& status);

class CChemStatReportGen {
 public:
  enum : unsigned {
    IDS_SAMPLE_LINE = 2183, IDS_FILE_NOT_FOUND = 2629, IDS_NO_OUTPUT = 6456, IDS_NO_OUTPUT_NAMED = 6458,
    IDS_STATUS_1 = 6452, IDS_STATUS_2 = 1931, IDS_STATUS_3 = 6454, IDS_COMMENTS_PAGE = 3752, IDS_MESSAGES_PAGE = 8118,
    IDS_MESSAGES_TABLE = 5072,
    IDS_START = 6864, IDS_ADSORPTIVE = 13330, IDS_END = 6866, IDS_TEMPERATURE = 13331, IDS_REPORT_TIME = 6870,
    IDS_EQUILIBRATION = 6876, IDS_MASS = 6872, IDS_DOSE = 6877, IDS_NONE = 6890, IDS_FREE_SPACE_ENTERED = 13333,
    IDS_FREE_SPACE_MEASURED = 13334, IDS_FREE_SPACE = 13332, IDS_WARM_FREE_SPACE = 13335, IDS_PAGE_OPTION = 13340,
    IDS_YES = 10348, IDS_NO = 10349, IDS_INSTRUMENT_CODE = 6943, IDS_RESTARTED = 6875,
  };
  enum EMessageKind : int { kMissingFile = 0, kNoOutput = 1, kDataStatus = 2 };
  static constexpr int kMaxOverlays = 25;
  enum : int { kOptionDataCode = 8217, kPageOptionControl = 11160 };

  // Gathers the data sets; with a model, fills it with the run's pages.
  CChemStatReportGen(CSampleBase& sample, CReportModel* model);
  ~CChemStatReportGen();
  CChemStatReportGen(const CChemStatReportGen&) = delete;
  CChemStatReportGen& operator=(const CChemStatReportGen&) = delete;

  size_t GetCount() const { return dataSets_.size(); }
  CChemStatDataSet* GetAt(size_t i) const { return i < dataSets_.size() ? dataSets_[i].get() : nullptr; }
  CSampleBase& GetSample() const { return *sample_; }
  const std::vector<CStr>& GetMessages() const { return messages_; }
  void AddMessage(int kind, const CSampleBase* sample, const CStr& text, int status);
  // The sample's own data set computed again from its collected data (after
  // an edit of its free space or mass); the status of BuildChemStatDataSet.
  int RefillSampleDataSet();
  void FillHeader(CReportHeaderData& header, bool commentsOnOwnPage) const;

 private:
  void Gather();
  void Generate(CReportModel& model);
  static void NumberPage(CReportHeaderData& header, const CReportModel& model);

  CSampleBase* sample_;
  std::array<std::unique_ptr<CCoordSubset>, kMaxOverlays> overlays_;
  std::vector<std::unique_ptr<CChemStatDataSet>> dataSets_;
  std::vector<CStr> messages_;
};

// The family's report run into a model (what a sample's report generation
// calls).
void GenerateChemStatReports(CSampleBase& sample, CReportModel& model);

// Opens interactive view n of a sample (the views of its report types in
// list order) over a generator of its data sets without report document;
// false when there is no such view or it could not open.
bool OpenChemStatInteractiveView(CSampleBase& sample, plat::Window* parent, int view);
