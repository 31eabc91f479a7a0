// CHKReportType: the Horvath-Kawazoe micropore report of a gas-adsorption
// sample (subset 317, report-list id 108). For every data set of a run (the
// sample and its overlays, each with the options of its own sample file) it
// turns the low-pressure adsorption points into a pore-width distribution
// with CHKCalc (slit, cylinder or sphere pore, optionally with the Cheng-Yang
// correction), and when a graph overlays another pore model it runs the
// sample once more with that model. It offers the summary values, the
// incremental distribution for user-defined reports and one validation
// check, and builds a messages page, a tabular page and two graph pages.
//
// Record body (version 6): 4 x u16 report selections, u16 placeholder, u16
// interaction-parameter choice, f64 entered interaction parameter, u16 pore
// model, u16 Cheng-Yang flag, the physical parameters, the column record, the
// two plot records, the pressure range, u16 smoothed-differential flag.
// Versions 1-5 begin with the old title block; version 1 held two diameters
// and the interaction parameter instead of the model choices; versions 3 and
// 4 carry an old plotted-quantity block after the plots; 2 has no range and
// 2-3 no smoothing flag (see Read).
//
// The summary selection read from a record and the selected flag set by the
// report options are kept on this instance: process-wide flags let the last
// record read decide another sample's summary.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/DataContainer.h"
#include "core/Str.h"
#include "gasads/reports/HKPhysicalParams.h"
#include "gasads/reports/HKReportPlotData.h"
#include "gasads/GasAdsReportList.h"
#include "gasads/OldReportConverter.h"
#include "models/HKCalc.h"
#include "models/NumVector.h"
#include "reports/framework/ReportType.h"

class GAD;
class CUnits;
class CReportGraphData;
class CReportGraphCurve;
class CReportOptionsTable;

enum EHK_IPSelections : uint16_t { EHK_IPCalculated = 0, EHK_IPEntered = 1 };
enum HKReportEnum : int { HKReportTabular = 0, HKReportPlot1, HKReportPlot2, HKReportSummary, HKReportCount };
enum HKPlotEnum : int { HKPlot1 = 0, HKPlot2, HKPlotCount };
enum HKColumnEnum : uint16_t {
  HKColNone = 0,
  HKColRelPressure,
  HKColAbsPressure,
  HKColQuantityAdsorbed,
  HKColPoreWidth,
  HKColCumulativeVolume,
  HKColDifferentialVolume,
  HKColCount
};

// The six columns of the tabular page: their codes (stored) and the values
// the page fills in (not stored). Body (version 1): six u16 codes.
class HKColumnArray : public CDataContainer {
 public:
  static constexpr int kColumns = 6;
  HKColumnArray() { Reset(); }
  void Reset() override;
  uint8_t GetVersion() const override { return 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  // The texts of the column chooser: every code in value order.
  static std::vector<CStr> GetColumnChoices();

  std::array<uint16_t, kColumns> kinds{};
  std::array<std::vector<double>, kColumns> values;
};

class CHKReportType : public CReportType, public IGasAdsAdsorptiveFollower {
 public:
  enum : EFMDataID { kTypeId = 317 };
  enum : ReportID { kListId = 108 };
  enum : uint32_t { kOptionsDialog = 5140, kInteractiveDialog = 5454 };
  static constexpr int kMaxDataSets = 26;

  // A new analysis gas: its parameter row (a default one when the table has
  // none of that name, in the first free row) becomes the adsorbate.
  void FollowAdsorptive(const CStr& mnemonic, bool dosed, bool highPressure) override;
  enum : unsigned {
    IDS_NAME = 5789, IDS_LIST_NAME = 5791, IDS_MESSAGES = 3070,
    IDS_SAMPLE_NOTE = 5422, IDS_OVERLAY_LINE = 5416, IDS_OVERLAY_NOTE = 5417,
    IDS_TOO_FEW_POINTS = 5930, IDS_CY_TOO_FEW = 5932, IDS_CY_POOR_FIT = 5933, IDS_CY_MONOLAYER = 5934,
    IDS_CY_NOT_APPLIED = 5935, IDS_CY_LIMITED = 5936, IDS_WIDTHS_DECREASE = 5937, IDS_ZERO_TEMPERATURE = 5938,
    IDS_SEARCH_ABORTED = 5939,
    IDS_TABULAR = 5870, IDS_LARGEST_VOLUME = 5871, IDS_LARGEST_PRESSURE = 5872, IDS_MEDIAN_WIDTH = 5873,
    IDS_RANGE = 5875, IDS_ADSORBATE_DIAMETER = 5876, IDS_ADSORBATE_ZERO = 5880, IDS_ADSORBENT_DIAMETER = 5882,
    IDS_ADSORBENT_ZERO = 5884, IDS_SLIT = 5886, IDS_CYLINDER = 5887, IDS_SPHERE = 5890, IDS_CHENG_YANG = 5891,
    IDS_ADSORBATE_DENSITY = 5892, IDS_ADSORBATE_DISPERSION = 5893, IDS_ADSORBENT_DENSITY = 5894,
    IDS_ADSORBENT_DISPERSION = 5895, IDS_MONOLAYER = 5896, IDS_ENTERED_IP = 5900, IDS_DENSITY_FACTOR = 5901,
    IDS_COL_REL = 5903, IDS_COL_ABS = 5904, IDS_COL_QUANTITY = 5905, IDS_COL_WIDTH = 5906, IDS_COL_CUM = 5910,
    IDS_COL_DIFF = 5911, IDS_COL_DIFF_SMOOTH = 5926,
    IDS_GRAPH_CUM = 5920, IDS_GRAPH_DIFF = 5921, IDS_AXIS_CUM = 5922, IDS_AXIS_DIFF = 5923, IDS_AXIS_WIDTH = 5924,
    IDS_AXIS_DIFF_SMOOTH = 5925, IDS_CURVE = 5788, IDS_CURVE_CUM = 5822, IDS_CURVE_DIFF = 5823,
    IDS_CURVE_SLIT = 5824, IDS_CURVE_CYLINDER = 5825, IDS_CURVE_SPHERE = 5826, IDS_CURVE_DIFF_SMOOTH = 5867,
    IDS_VOLUME_UNIT = 1860, IDS_DENSITY_UNIT = 5843, IDS_IP_UNIT = 5012,
    IDS_CHECK_LABEL = 8044, IDS_CHECK_FLAGGED = 8042, IDS_CHECK_FLAGGED_NOTE = 8043, IDS_CHECK_PASSED = 10023,
    IDS_NO_RESULTS = 5063, IDS_NOT_COMPUTED = 5940,
    // The options listing.
    IDS_OPT_MODEL = 5848, IDS_OPT_CHENG_YANG = 5847, IDS_OPT_SMOOTH = 5846, IDS_OPT_LOWER = 5800,
    IDS_OPT_UPPER = 5801, IDS_OPT_ADSORBENT = 5833, IDS_OPT_ADSORBATE = 5834, IDS_OPT_DIAMETER = 5835,
    IDS_OPT_ZERO = 5840, IDS_OPT_ENTERED = 5841, IDS_OPT_DENSITY = 5842, IDS_OPT_POLAR = 5844,
    IDS_OPT_SUSCEPT = 5845, IDS_OPT_TABULAR = 5796, IDS_OPT_PLOT_CUM = 5797, IDS_OPT_PLOT_DIFF = 5798,
    IDS_OPT_COLUMN = 6421, IDS_COLUMN_NAME = 5860, IDS_OPT_OVERLAY = 6385, IDS_OVERLAY_NAME = 5820,
    IDS_OVERLAY_SUFFIX = 3080, IDS_CHOOSER = 5810, IDS_YES = 10348, IDS_NO = 10349,
  };

  // The input of one distribution together with its result: the pages read
  // the points the calculation used from here.
  struct SRun {
    CHKCalc::SInput input;
    CHKCalc calc;
    bool haveOptions = false;
  };

  CHKReportType(const CFileSpec& file, EHrxState state);
  explicit CHKReportType(CCoordSubset* owner);
  ~CHKReportType() override;

  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(u"HKReportType"); }
  CStr GetDisplayName() const override { return CStr(static_cast<unsigned>(IDS_NAME)); }
  uint32_t GetOptionsTemplateId() const override { return kOptionsDialog; }
  uint16_t GetReportListId() const override { return kListId; }
  CStr& GetListName(CStr& out) const override { return out = CStr(static_cast<unsigned>(IDS_LIST_NAME)); }
  bool UsesReportPressures() const override { return true; }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;
  uint16_t GetInteractiveViewCount() override { return 1; }

  // The report protocol.
  uint16_t GetSelectedOutputCount() override;
  bool PlotsAllDataSets() override { return HasOutputSelected(); }
  bool HasOutputSelected() const;
  CStr GetPageTitle(uint16_t pageIndex) override;
  CReportDataItemBase* BuildPage(uint16_t pageIndex, CReportPageData& page, const GADList& data,
                                 CReportDataItemBase* last) override;
  CReportDataItemBase* AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) override;
  CReportDataItemBase* AddValidationDetails(CReportPageData& page, const GADList& data,
                                            CReportDataItemBase* last) override;
  bool TakesPartInValidation() override { return true; }
  bool RunChecks(const GADList& data) override;
  void SetStaticOption(bool on) override { selected_ = on ? 1 : 0; }
  COldReportConverter* CreateOldSettingsConverter() override;
  bool DoPlotReport(const GADList& data, uint16_t count) override;
  // "incremental distribution": pore widths (Å) and incremental volumes.
  void GetResultValues(SReportResults& results, uint16_t dataSetIndex) override;

  // The record.
  void Reset() override;
  uint8_t GetVersion() const override { return 6; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  static void RegisterMeta();

  // Results of the last run; an empty run (status 4, no points) past it.
  const SRun& GetRun(unsigned dataSet) const;
  const CHKCalc& GetCalc(unsigned dataSet) const { return GetRun(dataSet).calc; }
  size_t GetRunCount() const { return runs_.size(); }
  // The sample computed with another pore model (null unless a graph asked).
  const SRun* GetModelRun(CHKCalc::EPoreModel model) const;
  int GetExtraCalculationCount() const;
  bool IsDataSetFailed(unsigned d) const { return d < failed_.size() && failed_[d] != 0; }
  bool HasMessagesPage() const { return messageFlag_ != 0; }
  const std::vector<double>& GetAbsolutePressures() const { return absPressures_; }
  // Fills the input from the data set with that data set's own options;
  // false (input left empty) when its sample has none.
  static bool BuildInput(const GAD& data, CHKCalc::SInput& input);
  void BuildInputWith(const GAD& data, CHKCalc::SInput& input) const;

  // Summary values of the sample.
  double GetPoreVolume() const { return GetCalc(0).GetLargestVolume(); }
  double GetPoreVolumePressure() const { return GetCalc(0).GetPressureOfLargestVolume(); }
  double GetPoreWidth() const { return GetCalc(0).GetMedianWidth(); }
  bool GetRecordSummaryFlag() const { return recordSummary_ != 0; }
  bool ShowsSummaryValues() const { return recordSummary_ != 0 && selected_ != 0; }

  // Pages, also used by the editors.
  CStr ModelDescription(const SRun& run) const;
  // One point per point used; x pore width (Å), y cumulative volume or
  // differential volume per Å. Empty when the data set failed.
  void FillCurve(CReportGraphCurve& curve, bool differential, const SRun& run, unsigned dataSet) const;
  CReportGraphCurve* NewCurve(CReportGraphData& graph, const HKPlotData& plot, uint16_t series, int xAxis,
                              int yAxis) const;
  // Fills the six column vectors for the sample; false for an unknown code.
  bool FillColumns();
  static const CUnits& GetYUnits(const HKPlotData& plot);
  void BuildEditorGraph(CReportGraphData& graph, const GADList& data);
  void RefreshEditorGraph(CReportGraphData& graph, const GADList& data);
  void AddResultRows(CReportOptionsTable& table) const;
  static CStr PlotTitle(int quantity);

  // Options.
  std::array<uint16_t, HKReportCount> reportFlags{};
  uint16_t ipChoice = EHK_IPCalculated;
  double enteredIP = 3.49e-43;
  int32_t poreModel = CHKCalc::Slit;
  uint16_t chengYang = 0;
  std::unique_ptr<CHKPhysicalParams> physParams;
  HKColumnArray columns;
  std::array<HKPlotData, HKPlotCount> plots;
  uint16_t smoothed = 0;

 private:
  void Init();
  void AddOnce(CStr& remembered, const CStr& text);
  CReportDataItemBase* BuildTabularPage(CReportPageData& page, CReportDataItemBase* after);
  CReportDataItemBase* BuildGraphPage(int plot, CReportPageData& page, const GADList& data,
                                      CReportDataItemBase* after);
  int PageKind(uint16_t pageIndex) const;

  std::vector<std::shared_ptr<const SRun>> runs_;
  std::array<std::shared_ptr<const SRun>, 3> modelRuns_;
  std::vector<double> absPressures_;
  std::array<uint8_t, kMaxDataSets> failed_{};
  uint8_t messageFlag_ = 0;
  uint8_t recordSummary_ = 0;
  uint8_t selected_ = 0;
  CStr sampleHeading_;
  std::array<CStr, kMaxDataSets - 1> overlayHeadings_;
};
