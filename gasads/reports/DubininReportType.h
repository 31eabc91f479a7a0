// CDubininReportType: the Dubinin micropore-filling report of a
// gas-adsorption sample (subset 319, report-list id 109). Two straight-line
// fits of the low-pressure adsorption branch:
//   Radushkevich: log10 V against log10²(1/p), giving the limiting micropore
//     capacity, volume, surface area and characteristic energy;
//   Astakhov: log10 V against log10ⁿ(1/p) with a fixed or searched exponent n
//     (the straightest line in 1 to 10), followed by the micropore-width
//     distribution derived from the fitted characteristic curve.
// Each data set (the sample and up to 25 overlays) is computed with the fit
// ranges and method choice of its own sample's instance; the affinity
// coefficient β comes from the running report's adsorbate table.
//
// Record (version 5; little-endian): 3 x u16 method flags, 4 x u16 report
// flags, f64 fixed exponent, the distribution plot record, the isotherm plot
// record (version 2: plot body only), 4 x f64 fit ranges (Radushkevich low,
// high, Astakhov low, high), u16 reserved, the column record, the adsorbate
// record, the pressure-range record. Versions 1-4 start with the old title
// block; version 1 keeps 16 spare bytes after the exponent and has no
// isotherm plot; versions 1 and 2 take the fit ranges from the isotherm plot
// and have no pressure range; version 3 stores one range for both fits.
//
// The summary selection read from a record and the static option are kept
// on this instance, so another sample's record never decides this one's
// summary.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/QdPoint.h"
#include "core/Str.h"
#include "gasads/reports/AdsParameters.h"
#include "gasads/reports/ColumnArray.h"
#include "gasads/OldReportConverter.h"
#include "reports/framework/PlotData.h"
#include "reports/framework/ReportType.h"

class GAD;
class CReportGraphAxis;
class CReportGraphCurve;
class CReportGraphData;
class CReportOptionsTable;
class DSurfaceArea;
class DPoreVolume;

enum EDUBFlagEnum : int { kDUBAstakhov = 0, kDUBRadushkevich = 1, kDUBFitExponent = 2, kDUBFlagCount = 3 };
enum EDUBReportEnum : int {
  kDUBTabular = 0, kDUBPlot = 1, kDUBPoreDistribution = 2, kDUBSummary = 3, kDUBReportCount = 4
};
enum EDUBDoubleEnum : int { kDUBExponent = 0, kDUBDoubleCount = 1 };
enum EDUBColumnEnum : uint16_t {
  kDUBColNone = 0,
  kDUBColRelativePressure = 1,
  kDUBColAbsolutePressure = 2,
  kDUBColQuantityAdsorbed = 3,
  kDUBColLogQuantityAdsorbed = 4,
  kDUBColLogPressurePower = 5,
  kDUBColVolumeDerivative = 6,  // Astakhov only
  kDUBColPoreWidth = 7,         // Astakhov only
  kDUBColCount = 8
};

// Page kinds of the report's outputs.
enum EDUBPageKind : int {
  kDUBPageRadushkevichTable = 0,
  kDUBPageAstakhovTable = 1,
  kDUBPageRadushkevichGraph = 2,
  kDUBPageAstakhovGraph = 3,
  kDUBPageDistribution = 4,
  kDUBPageErrors = 5
};

// Settings of the transformed-isotherm graphs. Records of version 1 carried
// a relative-pressure range after the plot body, which older reports used as
// their fit range; it is read from such records and never written.
class CDubXIsoPlotData : public CPlotData {
 public:
  uint8_t GetVersion() const override { return 2; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  double legacyLow = 0.0001;
  double legacyHigh = 0.05;
};

// The six columns of the tabular pages.
class CDUBColumnArray : public CColumnArray<EDUBColumnEnum, 6> {
 public:
  void SetDefaults() { kinds = {2, 1, 3, 4, 5, 6}; }
  void GetColumnChoices(unsigned index, std::vector<CStr>& out) const override;
};

// The input of one data set.
struct SDubininInput {
  uint16_t HasPoints = 0;
  double DensityFactor = 0;
  double CrossSection = 0;  // nm²
  double Temperature = 0;   // K
  double Beta = 0;
  double RadushkevichMin = 0, RadushkevichMax = 0, AstakhovMin = 0, AstakhovMax = 0;
  std::vector<CQdPoint> RelativePoints;  // (p/p0, cm³/g STP)
  std::vector<CQdPoint> AbsolutePoints;  // (absolute pressure, cm³/g STP)
};

// The results of one data set; every array has PointCount + 1 entries.
struct SDubininResult {
  explicit SDubininResult(uint16_t n);
  uint16_t PointCount = 0;
  std::vector<double> PoreWidths;    // Å
  std::vector<double> Distribution;  // cm³/g per Å
  std::vector<double> AstakhovX;
  std::vector<uint16_t> AstakhovUsed;
  uint16_t AstakhovCount = 0;
  double AstakhovE0 = 0;
  double AstakhovSlope = 0, AstakhovSlopeError = 0, AstakhovIntercept = 0, AstakhovInterceptError = 0;
  double AstakhovCorrelation = 0;
  double AstakhovCapacity = 0, AstakhovVolume = 0, AstakhovVolumeError = 0;
  double ModeWidth = 0, DistributionMax = 0, MeanWidth = 0, AstakhovArea = 0;
  double Exponent = 0;
  std::vector<double> RadushkevichX;
  std::vector<uint16_t> RadushkevichUsed;
  uint16_t RadushkevichCount = 0;
  double RadushkevichCapacity = 0, RadushkevichVolume = 0, RadushkevichVolumeError = 0;
  double RadushkevichArea = 0, RadushkevichE0 = 0;
  double RadushkevichSlope = 0, RadushkevichSlopeError = 0, RadushkevichIntercept = 0;
  double RadushkevichInterceptError = 0, RadushkevichCorrelation = 0;
  std::vector<double> LogQuantity;
  uint8_t AllocationFailed = 0;
  uint8_t AstakhovValid = 0;
};

class CDubininReportType : public CReportType {
 public:
  enum : EFMDataID { kTypeId = 319 };
  enum : ReportID { kListId = 109 };
  enum : uint32_t { kOptionsDialog = 5165, kInteractiveDialog = 5458 };
  static constexpr int kMaxDataSets = 26;
  enum : unsigned {
    IDS_DISPLAY_NAME = 5626, IDS_REPORT_NAME = 5629, IDS_RADUSHKEVICH_RESULTS = 6195, IDS_ASTAKHOV_RESULTS = 6198,
    IDS_SAMPLE_NOTE = 5422, IDS_OVERLAY_LINE = 5416, IDS_OVERLAY_NOTE = 5417, IDS_SUCCESS = 5420,
    IDS_TOO_FEW_POINTS = 5754, IDS_SAMPLE_FAILED = 5774, IDS_DR_TOO_FEW = 5753, IDS_DA_RANGE_FEW = 5756,
    IDS_DA_RANGE = 5757, IDS_DA_LINE_BAD = 5770, IDS_NO_AFFINITY = 5773,
    IDS_PAGE_DR_TABLE = 5706, IDS_PAGE_DA_TABLE = 5705, IDS_PAGE_DR_GRAPH = 5744, IDS_PAGE_DA_GRAPH = 5745,
    IDS_PAGE_DISTRIBUTION = 5750, IDS_PAGE_ERRORS = 5628,
    IDS_AREA = 5707, IDS_MEAN_WIDTH = 5708, IDS_DISTRIBUTION_MAX = 5710, IDS_MODE_WIDTH = 5711, IDS_E0 = 5712,
    IDS_VOLUME = 5713, IDS_SLOPE = 5714, IDS_INTERCEPT = 5715, IDS_CORRELATION = 5716, IDS_BETA = 5717,
    IDS_FITTED = 5720, IDS_DENSITY = 5723, IDS_CROSS_SECTION = 5724, IDS_CAPACITY = 5725,
    IDS_DR_RANGE = 5726, IDS_DA_RANGE_ROW = 5727, IDS_EXPONENT = 5730, IDS_DISTRIBUTION_HEAD = 5731,
    IDS_HEAD_FIRST = 5735,  // 5735..5743 column headings
    IDS_AXIS_X = 5746, IDS_AXIS_Y = 5747, IDS_AXIS_WIDTH = 5751, IDS_AXIS_DERIVATIVE = 5752,
    IDS_CHOICE_FIRST = 5635,  // 5635..5642 column choices
    IDS_OPT_ASTAKHOV = 5660, IDS_OPT_RADUSHKEVICH = 5661, IDS_OPT_FIT_EXPONENT = 5662, IDS_OPT_EXPONENT = 5663,
    IDS_OPT_LOWER = 5693, IDS_OPT_UPPER = 5694, IDS_OPT_ADS_HEAD = 5697, IDS_OPT_ADS_TEXT = 5700,
    IDS_OPT_ADS_NAME = 5701, IDS_OPT_ADS_VALUE = 5702, IDS_OPT_TABULAR = 5630, IDS_OPT_PLOT = 5631,
    IDS_OPT_DISTRIBUTION = 5632, IDS_OPT_COLUMNS = 6420, IDS_OPT_COLUMN = 6421, IDS_OPT_COLUMN_NAME = 5680,
    IDS_OPT_X_POWER = 5685, IDS_OPT_X_POWER_ALT = 5688, IDS_OPT_ISO_PLOT = 5646, IDS_OPT_OVERLAYS = 1909,
    IDS_OPT_AUTO = 1907, IDS_OPT_RANGE = 1910, IDS_OPT_LOG_Q = 7225,
    IDS_CHECK = 8013, IDS_CHECK_PASSED = 10023, IDS_CHECK_NARROW = 5778, IDS_CHECK_NARROW_NOTE = 5779,
    IDS_KJ_PER_MOL = 5777, IDS_LIQUID_VOLUME = 10289, IDS_AREA_UNIT = 1861, IDS_NM2 = 10004,
    IDS_RESULTS = 5063, IDS_NO_RESULT = 5064, IDS_NOT_COMPUTED = 5776,
    IDS_YES = 10348, IDS_NO = 10349, IDS_NOT_AVAILABLE = 10400,
  };

  CDubininReportType(const CFileSpec& file, EHrxState state);
  explicit CDubininReportType(CCoordSubset* owner);
  ~CDubininReportType() override;

  // Identity.
  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(u"DubininReportType"); }
  CStr GetDisplayName() const override { return CStr(static_cast<unsigned>(IDS_REPORT_NAME)); }
  uint32_t GetOptionsTemplateId() const override { return kOptionsDialog; }
  uint16_t GetReportListId() const override { return kListId; }
  CStr& GetListName(CStr& out) const override { return out = CStr(static_cast<unsigned>(IDS_DISPLAY_NAME)); }
  bool UsesReportPressures() const override { return true; }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;
  // The interactive editor's two views.
  CStr GetInteractiveViewName(uint16_t index) override;
  uint16_t GetInteractiveViewCount() override { return 2; }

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
  bool RunChecks(const GADList&) override { return RangeCheckFails(); }
  void SetStaticOption(bool on) override { staticOption_ = on ? 1 : 0; }
  COldReportConverter* CreateOldSettingsConverter() override;
  bool DoPlotReport(const GADList& data, uint16_t count) override;

  // The record.
  void Reset() override;
  uint8_t GetVersion() const override { return 5; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // Reflection data of the settings (once per process, at start-up).
  static void RegisterMeta();

  // The calculation.
  bool PrepareDataSets(const GADList& data, uint16_t count);
  uint16_t ComputeDataSet(const GAD* data, const SDubininInput* input, SDubininResult* result);
  bool FitRadushkevich(const SDubininInput& input, SDubininResult& result);
  bool FitAstakhov(const SDubininInput& input, SDubininResult& result);
  // Γ(1 + z) for 0 <= z <= 1 by the eight-term polynomial (error below 3e-7).
  static double GammaOnePlus(double z);

  const SDubininInput* GetInput(unsigned d) const { return d < inputs_.size() ? inputs_[d].get() : nullptr; }
  const SDubininResult* GetResult(unsigned d) const { return d < results_.size() ? results_[d].get() : nullptr; }
  bool IsDataSetFailed(unsigned d) const { return d < failed_.size() && failed_[d] != 0; }
  bool HasFailed() const { return anyFailed_ != 0; }
  double GetLastExponent() const { return lastExponent_; }

  // Output bookkeeping.
  int GetOutputKind(uint16_t n) const;
  static CStr GetKindTitle(int kind, double exponent);
  // x of the transformed isotherm for a relative pressure (clamped to 1e-9
  // to 1, so pressures above saturation give 0, never a non-number) and back.
  double RelativePressureToX(double p, int astakhov) const;
  double XToRelativePressure(double x, int astakhov) const;
  void SetFitRange(int astakhov, double low, double high);
  // Whether a fit range spans less than two decades of relative pressure.
  bool RangeCheckFails() const;
  void AddRangeCheckRows(CReportOptionsTable& table) const;

  // Summary values of the sample (not a number without a result).
  DSurfaceArea GetSurfaceArea() const;
  DPoreVolume GetPoreVolume() const;
  DSurfaceArea GetSurfaceAreaAlt() const;
  DPoreVolume GetPoreVolumeAlt() const;
  bool GetRecordSummaryFlag() const { return recordSummary_ != 0; }
  bool ShowsRadushkevichSummary() const {
    return MethodFlags[kDUBRadushkevich] && recordSummary_ && staticOption_;
  }
  bool ShowsAstakhovSummary() const { return MethodFlags[kDUBAstakhov] && recordSummary_ && staticOption_; }

  // Pages.
  bool MakeTabularColumns();
  CStr GetColumnHeading(int value, bool radushkevich) const;
  CReportDataItemBase* BuildRadushkevichTable(CReportPageData& page, const GADList& data, CReportDataItemBase* after);
  CReportDataItemBase* BuildAstakhovTable(CReportPageData& page, const GADList& data, CReportDataItemBase* after);
  // What the two fits' tabular pages share.
  struct SFitRows {
    unsigned rangeLabel;
    double rangeMin, rangeMax;
    double slope, slopeError, intercept, interceptError, correlation, e0, capacity, volume, volumeError, area;
  };
  void AddFitRows(CReportOptionsTable& table, const SDubininInput& in, const SFitRows& fit) const;
  void AddSurfaceRows(CReportOptionsTable& table, const SDubininInput& in) const;
  CReportDataItemBase* AddPointTable(CReportPageData& page, const CDUBColumnArray& columns, int positions,
                                     uint32_t points, bool radushkevich, CReportDataItemBase* after) const;
  CReportDataItemBase* BuildGraphPage(int kind, CReportPageData& page, const GADList& data,
                                      CReportDataItemBase* after);
  void SetAxisTitles(CReportGraphAxis* x, CReportGraphAxis* y, int kind) const;
  void AddTransformedPoints(CReportGraphCurve& curve, int kind, unsigned n) const;
  void AddPoreSizePoints(CReportGraphCurve& curve, int kind, unsigned n) const;
  // Interactive editor: astakhov 0 the Radushkevich view, 1 the Astakhov view.
  void BuildEditorGraph(CReportGraphData& graph, const GADList& data, int astakhov);
  void FillEditorGraph(CReportGraphData& graph, const GADList& data, int astakhov);
  void AddEditorResultRows(CReportOptionsTable& table, const GADList& data, int astakhov) const;

  // Settings.
  std::array<uint16_t, kDUBFlagCount> MethodFlags{};
  std::array<uint16_t, kDUBReportCount> ReportFlags{};
  std::array<double, kDUBDoubleCount> FixedExponent{};
  CPlotData DistributionPlot;
  CDubXIsoPlotData IsothermPlot;
  double RadushkevichMin = 0, RadushkevichMax = 0, AstakhovMin = 0, AstakhovMax = 0;
  CDUBColumnArray Columns;
  AdsParameters AdsorbateParameters;
  // The column list of the Radushkevich page (built from Columns).
  CDUBColumnArray RadushkevichColumns;

 private:
  void Init();
  double MainExponent() const;
  void FillColumn(CDUBColumnArray& array, int k, bool astakhov);

  std::array<std::unique_ptr<SDubininInput>, kMaxDataSets> inputs_;
  std::array<std::unique_ptr<SDubininResult>, kMaxDataSets> results_;
  double lastExponent_ = 2.0;
  uint8_t anyFailed_ = 0;
  std::array<uint8_t, kMaxDataSets> failed_{};
  uint8_t recordSummary_ = 0;
  uint8_t staticOption_ = 0;
  CStr sampleNotice_;
  CStr successNotice_;
  std::array<CStr, kMaxDataSets - 1> overlayNotices_;
};
