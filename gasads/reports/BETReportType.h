// CBETReportType: the BET surface-area report of a gas-adsorption sample
// (report-list id 103). It holds the BET options of a sample's report
// options, prepares the points of every data set (the sample and its
// overlays) for CNumBETCalculation, keeps one calculation per data set,
// reports problems as report messages, publishes its results by key, answers
// the validation checks and builds its pages: the results with the fitted
// points, the BET transform plot with its line and the isotherm with the BET
// model curve. Other report types call ComputeSurfaceArea for a BET area
// made with a sample's own BET settings.
//
// Two ways of choosing the fitted points: the measured points inside the
// BET range (fixed range), or quantities interpolated at the pressures of
// the report's pressure table (pressure-table mode).
//
// Record body (version 7; integers little-endian): flags[0..5] u16,
// outputs[0..3] u16, scales[0..3] as CQdPoint forms, the pressure table
// record, the report pressure range record, the BET range as two f64, the
// pressure-table flag u16. Versions 1-6 start with the old title block;
// before 4 only three flags and three outputs and two scales are stored (the
// isotherm plot is then off and the summary flag on); before 2 there is no
// pressure table; version 5 stores the BET range as a pressure-range record.
//
// COldBETReportConverter takes the BET settings over from the three older
// settings layouts.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/FormattedNumeric.h"
#include "core/PressureQuantities.h"
#include "core/QdPoint.h"
#include "gasads/OldReportConverter.h"
#include "gasads/PressureTable.h"
#include "models/BETCalculation.h"
#include "reports/framework/ReportType.h"

class GAD;
class CFormattedText;
class CReportOptionsTable;
class CReportGraphAxis;

// The BET transform 1/[n(p0/p - 1)] and the slope and intercept of its line
// (reciprocal quantity adsorbed).
const CFmtNum& BETTransformFmt();
class DBETTransform : public TFormattedNumeric<double> {
 public:
  DBETTransform() : TFormattedNumeric<double>(&BETTransformFmt()) {}
  explicit DBETTransform(double v) : TFormattedNumeric<double>(&BETTransformFmt(), v) {}
};

class CBETReportType : public CReportType {
 public:
  enum FlagEnum : int {
    kTransformAutoX = 0, kTransformAutoY, kTransformOverlays, kIsothermOverlays, kIsothermAutoX, kIsothermAutoY,
    kFlagCount
  };
  enum BaseReportEnum : int { kResultsPage = 0, kTransformPage, kIsothermPage, kSummaryFlag, kOutputCount };
  enum ScaleEnum : int { kTransformMin = 0, kTransformMax, kIsothermMin, kIsothermMax, kScaleCount };
  enum : EFMDataID { kTypeId = 311 };
  enum : ReportID { kListId = 103 };
  static constexpr int kMaxDataSets = 26;
  static constexpr int kMaxOverlayLines = 25;
  enum : unsigned {
    IDS_NAME = 5201, IDS_REPORT_NAME = 5169, IDS_PAGE_PREFIX = 6065,
    IDS_MESSAGES_PAGE = 3070, IDS_RESULTS_PAGE = 3071, IDS_TRANSFORM_PAGE = 8266, IDS_ISOTHERM_PAGE = 8265,
    IDS_SAMPLE_NOTE = 5422, IDS_OVERLAY_LINE = 5416, IDS_OVERLAY_NOTE = 5417, IDS_OVERLAY_COMPUTED = 5420,
    IDS_TOO_FEW_POINTS = 5211, IDS_NO_LINE = 5212, IDS_NOT_COMPUTED = 5213, IDS_SAMPLE_FAILED = 5071,
    IDS_TABLE_OUTSIDE = 5150, IDS_TABLE_NOT_ASCENDING = 8120, IDS_NO_POINTS = 5151,
    IDS_CHECK_C = 8003, IDS_C_NEGATIVE = 8004, IDS_C_NEGATIVE_NOTE = 8005, IDS_C_HIGH = 8006,
    IDS_CHECK_R = 5180, IDS_R_LOW = 8007, IDS_R_LOW_NOTE = 8009, IDS_CHECK_AREA = 8010, IDS_AREA_NEGATIVE = 8011,
    IDS_AREA_NEGATIVE_NOTE = 8012, IDS_CHECK_RANGE = 8013, IDS_RANGE_OUTSIDE = 8014, IDS_RANGE_OUTSIDE_NOTE = 8015,
    IDS_CHECK_PASSED = 10023,
    IDS_RESULTS_TABLE = 5170, IDS_AREA = 5171, IDS_AREA_UNIT = 5173, IDS_SLOPE = 5174, IDS_INTERCEPT = 5175,
    IDS_C = 5176, IDS_MONOLAYER = 5177, IDS_CROSS_SECTION = 5181, IDS_CROSS_SECTION_UNIT = 5112,
    IDS_NO_RESULTS = 5063, IDS_NO_RESULTS_VALUE = 5065,
    IDS_COL_PRESSURE = 5183, IDS_COL_QUANTITY = 5184, IDS_COL_TRANSFORM = 5185,
    IDS_TRANSFORM_TITLE = 5202, IDS_ISOTHERM_TITLE = 5203, IDS_AXIS_X = 5205, IDS_AXIS_TRANSFORM = 5206,
    IDS_MODEL_CURVE = 5207, IDS_ROUQUEROL_TITLE = 5208, IDS_AXIS_ROUQUEROL = 5209,
    IDS_OPT_RESULTS = 7062, IDS_OPT_TRANSFORM = 7063, IDS_OPT_ISOTHERM = 7064, IDS_OPT_AUTO_X = 7066,
    IDS_OPT_AUTO_Y = 7067, IDS_OPT_OVERLAYS = 7068, IDS_OPT_X_RANGE = 7080, IDS_OPT_Y_RANGE = 7081,
    IDS_OPT_BET_RANGE = 7105, IDS_RANGES = 5187, IDS_RANGE_NOTE = 5188, IDS_CHECK_WARNING = 5189,
    IDS_WITHHELD_C = 26600, IDS_WITHHELD_NO_CROSS_SECTION = 26601, IDS_WITHHELD_MONOLAYER = 26602,
  };
  enum : uint32_t { kOptionsDialog = 5112, kInteractiveDialog = 5452 };

  CBETReportType(const CFileSpec& file, EHrxState state);
  explicit CBETReportType(CCoordSubset* owner);
  ~CBETReportType() override;

  // Identity.
  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(u"CBETReportType"); }
  CStr GetDisplayName() const override { return CStr(static_cast<unsigned>(IDS_NAME)); }
  uint32_t GetOptionsTemplateId() const override { return kOptionsDialog; }
  uint16_t GetReportListId() const override { return kListId; }
  CStr& GetListName(CStr& out) const override { return out = GetDisplayName(); }
  bool UsesReportPressures() const override { return true; }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;

  // The report protocol. The page count is the number of selected pages,
  // one more while a data set failed (the messages page).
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
  void SetStaticOption(bool on) override;
  COldReportConverter* CreateOldSettingsConverter() override;
  bool DoPlotReport(const GADList& data, uint16_t count) override;
  // "surface area", "bet constant" and "monolayer capacity" of a usable data
  // set below 26.
  void GetResultValues(SReportResults& results, uint16_t dataSetIndex) override;

  // The record.
  void Reset() override;
  uint8_t GetVersion() const override { return 7; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // Calculations of the last run; the shared empty one past the list.
  const CNumBETCalculation& GetCalculation(unsigned index) const;
  size_t GetCalculationCount() const { return calcs_.size(); }
  bool IsDataSetFailed(unsigned index) const { return index < failed_.size() && failed_[index] != 0; }
  bool HasFailed() const { return failedAny_ != 0; }
  bool IsComputed() const { return computed_ != 0; }
  double GetSurfaceArea() const { return GetCalculation(0).GetSurfaceArea(); }
  // Why the fitted line of a data set gives no BET result (a negative C, no
  // cross-sectional area, a negative monolayer capacity): the string id, 0
  // when its numbers are a result. Every place that shows or hands on the
  // area says this reason instead.
  unsigned GetWithheldReasonId(unsigned index = 0) const;
  CStr GetWithheldReason(unsigned index = 0) const;
  // A BET area of the data set with its sample's BET settings (nothing kept).
  double ComputeSurfaceArea(const GAD& data);
  void PrepareInput(CNumBETData& input, const GAD& data);
  bool CheckTableWithinIsotherm(const GAD& data);
  void SetBETRange(double from, double to);

  // One result of the four checks of data set 0's calculation.
  struct SCheck {
    unsigned label;
    CStr status;
    CStr remark;
    bool problem;
  };
  std::vector<SCheck> EvaluateChecks() const;
  // The text saying that the BET range reaches outside the report's
  // (relative) pressure range, and the same text with its numbers written
  // out (plain); false when it lies inside.
  bool GetRangeNote(CFormattedText& note, CStr* plain = nullptr) const;

  // Pages and graphs.
  void AddResultsTable(CReportOptionsTable& table, double crossSection) const;
  CReportDataItemBase* AddTransformTable(CReportPageData& page, CReportDataItemBase* last) const;
  CReportDataItemBase* BuildTransformPlotPage(CReportPageData& page, const GADList& data, CReportDataItemBase* last);
  CReportDataItemBase* BuildIsothermPlotPage(CReportPageData& page, const GADList& data, CReportDataItemBase* last);
  CReportGraphCurve* AddTransformCurves(CReportGraphData& graph, unsigned d, const CStr& title, int xAxis, int yAxis);
  CReportGraphCurve* AddIsothermCurves(CReportGraphData& graph, unsigned d, const CStr& title, int xAxis, int yAxis);
  static void SetTransformAxisTitles(CReportGraphAxis* x, CReportGraphAxis* y, bool isotherm);
  static void SetRouquerolAxisTitles(CReportGraphAxis* x, CReportGraphAxis* y);
  // The interactive editor's transform plot (graph 0) and Rouquerol plot
  // (graph 2) and their refresh after the range moved.
  void SetupInteractiveTransformGraph(CReportGraphData& graph, const GADList& data);
  void SetupInteractiveRouquerolGraph(CReportGraphData& graph, const GADList& data);
  void RefreshTransformGraph(CReportGraphData& graph, const GADList& data);
  void RefreshRouquerolGraph(CReportGraphData& graph, const GADList& data);
  void RefreshTransformCurves(CReportGraphCurve& curve, unsigned d);
  void RefreshRouquerolCurves(CReportGraphCurve& curve, unsigned d);

  // Options.
  std::array<uint16_t, kFlagCount> flags{};
  std::array<uint16_t, kOutputCount> outputs{};
  std::array<CQdPoint, kScaleCount> scales;
  CPressureTable pressureTable;
  // The BET range, relative pressures in their own format (the range fields
  // show and take them in it).
  DPressureRel betFrom{0.05};
  DPressureRel betTo{0.30};
  uint16_t pressureTableMode = 0;

  static void RegisterMeta();

 private:
  void Init();
  void AddOnce(CStr& remembered, const CStr& text);
  void ScaleTransformAxes(CReportGraphData& graph) const;
  // Item 1 is the rest of the record after the flags and outputs.
  bool ReadBody(std::istream& is, uint8_t version);

  std::vector<std::shared_ptr<CNumBETCalculation>> calcs_;
  std::array<uint8_t, kMaxDataSets> failed_{};
  uint8_t failedAny_ = 0;
  uint8_t computed_ = 0;
  std::array<uint8_t, 3> pending_{1, 1, 1};
  CStr lastSampleNote_;
  CStr lastComputedNote_;
  std::array<CStr, kMaxOverlayLines> overlayLines_;
};

class COldBETReportConverter : public COldReportConverter {
 public:
  // Byte offsets of the older layouts.
  enum : size_t {
    kL1TransformPlot = 8466,
    kL2Results = 66, kL2Transform = 68, kL2Summary = 43, kL2Scales = 70,
    kL3Results = 52, kL3Transform = 53, kL3Summary = 33, kL3Scales = 54,
  };
  explicit COldBETReportConverter(CBETReportType* report) : report_(report) {}
  void ConvertLayout1(CStr* warnings, std::span<const uint8_t> block) override;
  void ConvertLayout2(CStr* warnings, std::span<const uint8_t> block, const void* data) override;
  void ConvertLayout3(CStr* warnings, std::span<const uint8_t> block, const void* data) override;

 private:
  void ConvertLater(std::span<const uint8_t> block, size_t results, size_t transform, size_t summary, size_t scales);
  CBETReportType* report_;  // not owned
};
