// The BJH and Dollimore-Heal pore-size report types of a gas-adsorption
// sample: CBJHBaseReportType holds the settings that a user edits and that
// the sample file stores, runs one CBJHCalc per data set (the sample and up
// to 25 overlays, each with its own sample's settings), exposes the results
// as columns and as a distribution, answers the three validation checks and
// builds the tabular page, the six plots and the options table. The four
// concrete types only fix their identity (BJH or Dollimore-Heal, adsorption
// or desorption branch).
//
// Record (version 8; little-endian): u16 thickness type, six thickness
// equation records (Halsey, Harkins-Jura, carbon, Broekhoff-de Boer, user,
// Kruk-Jaroniec-Sayari), f64 min width, f64 max width, f64 Kelvin fraction,
// 8 x u16 outputs, u16 tabular mode, u16 derivative-at-boundaries, u16
// correction, u16 cumulative order, the fixed-pore record, the adsorbate
// record, the column record, six plot records, the pressure-range record.
// Versions 1-7 start with the old title block and leave out what each branch
// added later (see Read).
//
// The summary flag read from a record is kept on this instance (it used to be
// process-wide, so the last record read decided for every sample).
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "gasads/reports/AdsParameters.h"
#include "gasads/reports/ColumnArray.h"
#include "gasads/reports/FixedPoreTable.h"
#include "gasads/reports/ThicknessEquation.h"
#include "gasads/OldReportConverter.h"
#include "models/BJHCalc.h"
#include "models/ThicknessFunction.h"
#include "reports/framework/PlotData.h"
#include "reports/framework/ReportType.h"

class GAD;
class CReportGraphAxis;
class CReportGraphData;
class CReportOptionsTable;

enum BJHReportEnum : int {
  kBJHTabular = 0, kBJHCumVolume, kBJHVolDeriv, kBJHVolLogDeriv, kBJHCumArea, kBJHAreaDeriv, kBJHAreaLogDeriv,
  kBJHSummary, kBJHReportCount
};
enum BJHColumnEnum : uint16_t {
  kBJHColNone = 0, kBJHColAverageWidth, kBJHColIncVolume, kBJHColCumVolume, kBJHColVolDeriv, kBJHColVolLogDeriv,
  kBJHColIncArea, kBJHColCumArea, kBJHColAreaDeriv, kBJHColAreaLogDeriv, kBJHColRelPressure, kBJHColWidthRange,
  kBJHColCount
};

// Settings of one of the six plots.
class CBJHPlotData : public CPlotData {
 public:
  // What a plot draws: its main quantity (YData, 2 to 8) and what goes
  // beside it (OverlayData).
  enum BJHPlotDataEnum : uint16_t {
    None = 0, AllDataSets, CumulativeVolume, VolumeDerivative, VolumeLogDerivative, CumulativeArea, AreaDerivative,
    AreaLogDerivative, ImportedReference
  };
  uint8_t GetVersion() const override { return 2; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  void FromLegacy(const SLegacyPlotSettings& old) override;
  // An old 20-byte plot record: the branch byte, a log-axis byte, ...
  void SetFromOldRecord(std::span<const uint8_t> record) override;
  uint16_t OverlayData = CBJHPlotData::None;
  uint16_t xAxis = 0;  // 0 logarithmic width axis, else linear
  uint16_t yData = CBJHPlotData::CumulativeVolume;
};

// The six columns of the tabular report.
class BJHColumnArray : public CColumnArray<BJHColumnEnum, 6> {
 public:
  BJHColumnArray() { Reset(); }
  void Reset() override { kinds = {11, 1, 2, 3, 6, 7}; }
  void GetColumnChoices(unsigned index, std::vector<CStr>& out) const override;
};

// A named series of the distribution (x: pore width in Å).
struct SBJHDistribution {
  CStr name;
  std::vector<double> x;
  std::vector<double> y;
};

class CBJHBaseReportType : public CReportType {
 public:
  // The input of one data set's calculation.
  using BJHCalcInput = CBJHCalc::SInput;
  // The tabular page's rows: interpolated at the fixed pore widths, or the
  // calculation's own intervals.
  enum BJHTabularReportEnum : uint16_t { FixedPoreWidths = 0, DataIntervals = 1 };
  // The six plots by index: the quantity each draws.
  enum BJHPlotEnum : int {
    kPlotCumulativeVolume = 0, kPlotVolumeDerivative, kPlotVolumeLogDerivative, kPlotCumulativeArea,
    kPlotAreaDerivative, kPlotAreaLogDerivative
  };
  static constexpr int kMaxDataSets = 26;
  static constexpr int kPlotCount = 6;
  enum : unsigned {
    IDS_BJH_METHOD = 5240, IDS_DH_METHOD = 7839,
    IDS_CUM_FIRST = 5448, IDS_CUM_LAST = 5459,
    // Page titles by page kind 0..6.
    IDS_TITLE_TABULAR = 5432, IDS_TITLE_CUM_VOLUME = 5433, IDS_TITLE_VOL_DERIV = 5434, IDS_TITLE_VOL_LOG_DERIV = 5435,
    IDS_TITLE_CUM_AREA = 5436, IDS_TITLE_AREA_DERIV = 5437, IDS_TITLE_AREA_LOG_DERIV = 5440,
    // Calculation messages.
    IDS_SAMPLE_NOTICE = 5422, IDS_OVERLAY_NOTICE = 5416, IDS_OVERLAY_MESSAGE = 5417, IDS_SUCCESS_NOTICE = 5420,
    IDS_SAMPLE_FAILED = 5535, IDS_OVERLAY_FAILED = 5536, IDS_TOO_FEW_POINTS = 5533, IDS_TOO_FEW_SORTED = 5534,
    IDS_NO_PORES = 5537, IDS_NO_PORES_IN_RANGE = 5538, IDS_NO_KELVIN_FACTOR = 5539, IDS_NO_DENSITY = 5540,
    IDS_NOTE = 3111, IDS_NO_DESORPTION_BRANCH = 26618,
    IDS_CHECK_CARBON = 6394, IDS_CARBON_USED = 8035, IDS_CARBON_NOTE = 8036,
    IDS_CHECK_MIN_WIDTH = 5360, IDS_MIN_WIDTH_LOW = 8033, IDS_MIN_WIDTH_NOTE = 8034,
    IDS_CHECK_COVERAGE = 8013, IDS_COVERAGE_LOW = 8031, IDS_COVERAGE_LOW_NOTE = 8032,
    IDS_CHECK_CLOSURE = 8039, IDS_CLOSURE_POINTS = 8040, IDS_CLOSURE_NOTE = 8041,
    IDS_CHECK_PASSED = 10023,
    IDS_LEGACY_WARNING = 6602,
    // Headings, axis titles and the texts of the pages.
    IDS_COL_AVERAGE_WIDTH = 5452, IDS_COL_INC_VOLUME = 5453, IDS_COL_CUM_VOLUME = 5454, IDS_COL_VOL_DERIV = 5455,
    IDS_COL_VOL_DERIV_B = 5456, IDS_COL_VOL_LOG_DERIV = 5457, IDS_COL_VOL_LOG_DERIV_B = 5460,
    IDS_COL_INC_AREA = 5461, IDS_COL_CUM_AREA = 5462, IDS_COL_AREA_DERIV = 5463, IDS_COL_AREA_DERIV_B = 5464,
    IDS_COL_AREA_LOG_DERIV = 5465, IDS_COL_AREA_LOG_DERIV_B = 5466, IDS_COL_REL_PRESSURE = 5467,
    IDS_COL_WIDTH_RANGE = 5470, IDS_AXIS_PORE = 5475, IDS_IGRAPH_VOLUME = 3101, IDS_IGRAPH_AREA = 3139,
    IDS_LEGEND_CUM_VOLUME = 5271, IDS_LEGEND_VOL_LOG_DERIV = 5273, IDS_LEGEND_CUM_AREA = 5274,
    IDS_LEGEND_AREA_LOG_DERIV = 5276, IDS_AXIS_CUM_VOLUME = 5476, IDS_AXIS_CUM_AREA = 5477,
    IDS_VOLUME_UNIT = 1860, IDS_AREA_UNIT = 1861,
    IDS_CORRECTION_FIRST = 5480,  // 5480..5482: corrections 0..2
    IDS_TAB_RANGE = 5444, IDS_TAB_KELVIN = 5447, IDS_TAB_DENSITY = 5450, IDS_TAB_FRACTION = 5446,
    IDS_TAB_TOTALS = 5449, IDS_TAB_TOTAL_VOLUME = 5458, IDS_TAB_TOTAL_AREA = 5468,
    IDS_OPT_MIN = 5360, IDS_OPT_MAX = 5361, IDS_OPT_FRACTION = 5362, IDS_OPT_BOUNDARIES = 5531,
    IDS_OPT_CUM_ORDER = 5532, IDS_OPT_ADSORBATES = 5523, IDS_OPT_ADSORPTIVE = 5524, IDS_OPT_KELVIN_FACTOR = 5525,
    IDS_OPT_INTERVALS = 5526, IDS_OPT_FIXED = 5527, IDS_OPT_DATA_INTERVALS = 5530, IDS_OPT_COLUMNS = 5528,
    IDS_OPT_COLUMN_FIRST = 6421, IDS_OPT_COLUMN_KIND_FIRST = 5380, IDS_OPT_OVERLAY_TITLE = 5529,
    IDS_OPT_OVERLAY = 6385, IDS_BJH_TABULAR = 5270, IDS_DH_TABULAR = 7850,
  };
  CBJHBaseReportType(const CFileSpec& file, EHrxState state);
  explicit CBJHBaseReportType(CCoordSubset* owner);
  ~CBJHBaseReportType() override;

  virtual unsigned GetLongNameId() const = 0;
  virtual CStr GetMethodName() const = 0;
  virtual bool IsAdsorption() const = 0;
  virtual bool IsBJH() const = 0;
  virtual double GetKelvinFraction() const { return IsBJH() ? kelvinFraction : 0; }
  double GetMinPoreWidth() const { return MinPoreWidth; }
  double GetMaxPoreWidth() const { return MaxPoreWidth; }
  uint32_t GetOptionsTemplateId() const override { return IsBJH() ? 5114 : 5220; }
  CStr& GetListName(CStr& out) const override { return out = GetDisplayName(); }
  bool UsesReportPressures() const override { return true; }

  // The report protocol: one page for the tabular report and one per
  // selected plot, and a messages page first while a data set failed.
  uint16_t GetSelectedOutputCount() override;
  bool PlotsAllDataSets() override { return HasOutputSelected(); }
  bool HasOutputSelected() const;
  CStr GetPageTitle(uint16_t pageIndex) override;
  // Page bookkeeping: the output (BJHReportEnum 0..6, 7 for the messages
  // page or none) of a page, the kind of an output's page (0 tabular, 1..6
  // the plotted quantity, 7 messages) and the plot that draws a kind.
  int GetReportIndexForPage(uint16_t page) const;
  int GetPageKind(int index) const;
  static int PageKindToPlot(int kind);
  static int PageKindOfQuantity(int quantity);
  CStr GetPageTitleText(int kind) const;
  // Names and headings in the user's current units.
  static CStr GetOverlayName(int value);
  CStr GetColumnHeading(int column) const;
  static void SetAxisTitles(CReportGraphAxis* xAxis, CReportGraphAxis* yAxis, int plot);
  static void SetAxisTitles(CReportGraphAxis* xAxis, CReportGraphAxis* yAxis, CReportGraphAxis* y2Axis, int plot,
                            int secondPlot);
  // The interactive editor's two graphs: pore volume (volume true) or pore
  // area, each the cumulative curve on the left axis and the log derivative
  // on the right one, two curves per data set (2i cumulative, 2i + 1
  // derivative), then, on the volume graph while the editor shows them, the
  // imported reference data. Build sets the graph up; Fill gives the curves
  // their values and the imported curves as the editor's flag now says.
  void BuildInteractiveGraph(bool volume, CReportGraphData& graph, const GADList& data);
  void FillInteractiveGraphs(bool volume, CReportGraphData& graph, const GADList& data);
  CStr GetCorrectionText() const;
  CStr GetThicknessText() const;
  CStr GetSubtitle() const;
  // The pore width (Å) that empties at relative pressure x with the current
  // thickness curve and the adsorptive's Kelvin factor; 0 when either is
  // missing or unusable.
  double PoreWidthAtPressure(double x, const CStr& mnemonic);
  CReportDataItemBase* BuildPage(uint16_t pageIndex, CReportPageData& page, const GADList& data,
                                 CReportDataItemBase* last) override;
  CReportDataItemBase* AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) override;
  CReportDataItemBase* AddValidationDetails(CReportPageData& page, const GADList& data,
                                            CReportDataItemBase* last) override;
  bool TakesPartInValidation() override { return true; }
  bool RunChecks(const GADList& data) override;
  void SetStaticOption(bool on) override;
  bool DoPlotReport(const GADList& data, uint16_t count) override;

  // The record.
  void Reset() override;
  uint8_t GetVersion() const override { return 8; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // Results of the last run; an empty calculation (totals -1) past the list.
  const CBJHCalc& GetResult(unsigned dataSet) const;
  size_t GetResultCount() const { return Results.size(); }
  bool IsDataSetFailed(unsigned d) const { return d < DataSetFailed.size() && DataSetFailed[d] != 0; }
  bool HasFailed() const { return AnyFailed != 0; }
  const CStr& GetErrorText(unsigned d) const;
  // The input of one data set, made with that data set's own settings.
  BJHCalcInput PrepareInput(const GAD& data);

  // Values of one column kind for a data set, by the tabular mode: the
  // calculation's intervals, or interpolated at the fixed pore widths.
  // WidthRange and RelativePressure give the interval boundaries (one more
  // value than intervals in interval mode).
  bool GetColumnData(int kind, unsigned dataSet, std::vector<double>& out) const;
  bool GetColumnData(int kind, unsigned dataSet, std::vector<double>& out, uint16_t mode) const;
  // The same column as the pages show it: widths in the display pore size,
  // the per-width derivatives per display pore dimension.
  bool GetDisplayColumnData(int kind, unsigned dataSet, std::vector<double>& out) const;
  // Fills the six column buffers of the tabular page from data set 0.
  bool MakeTabularColumns();
  // The incremental distribution of a data set: each interval's pore volume
  // at the width that ends it; a failed data set gives one point that is not
  // a number (and false).
  bool ExportDistribution(unsigned dataSet, SBJHDistribution& out) const;
  // The user-defined reports' "incremental distribution" of a data set
  // (one point that is not a number when it has none).
  void GetResultValues(SReportResults& results, uint16_t dataSetIndex) override;
  // x and y of a plot (BJHPlotDataEnum 2..7, others as 2) for a data set; x
  // in Å.
  bool GetPlotCurve(uint16_t quantity, unsigned dataSet, std::vector<double>& x, std::vector<double>& y) const;

  // The checks of data set 0 in their order: pressure coverage (with the
  // closure row of the adsorption types; none without points), minimum
  // width, carbon curve.
  struct SCheck {
    unsigned label;
    CStr status;
    CStr remark;
    bool problem;
    // The item's text when the label's string takes an argument.
    CStr labelText;
    CStr Label() const { return labelText.IsEmpty() ? CStr(label) : labelText; }
  };
  std::vector<SCheck> EvaluateChecks() const;
  // The three checks, each adding its rows to the table when one is given;
  // true when it finds a problem.
  bool CheckPressureCoverage(std::vector<SCheck>* table) const;
  bool CheckMinimumWidth(std::vector<SCheck>* table) const;
  bool CheckCarbonCurve(std::vector<SCheck>* table) const;
  // The rows of the three checks and a blank row, into the validation
  // report's table.
  void AddValidationSection(CReportOptionsTable& table) const;

  // Summary values of data set 0 (-1, -1 and 40000 before any success).
  double GetCumulativePoreVolume() const { return GetResult(0).GetTotalVolume(); }
  double GetCumulativeSurfaceArea() const { return GetResult(0).GetTotalArea(); }
  double GetAveragePoreWidth() const;
  // Element 7 of the outputs as last read from a record of this instance,
  // and whether it and the static option both allow the summary values.
  bool GetRecordSummaryFlag() const { return recordSummary_ != 0; }
  bool ShowsSummaryValues() const;
  static bool GetStaticSummaryOption();

  // Describes the settings of the family and its four types to the
  // reflection layer (once, at start-up).
  static void RegisterMeta();

  Equation* GetCurrentThicknessCurve();
  const Equation* GetCurrentThicknessCurve() const {
    return ThicknessType < curves.size() ? curves[ThicknessType].get() : nullptr;
  }
  Equation& Curve(int type) { return *curves[static_cast<size_t>(type)]; }
  CBJHPlotData& GetPlotData(int plot) { return Plots[static_cast<size_t>(plot)]; }
  void SetPoreWidthRange(double lo, double hi) {
    MinPoreWidth = lo;
    MaxPoreWidth = hi;
  }

  static CStr PlotLabel(int quantity);
  // The editor graphs' y axis of plot 0-5 (cumulative volume, dV/dw,
  // dV/dlog(w), cumulative area, dA/dw, dA/dlog(w)): its title (empty for
  // any other plot) and its unit set. The unit set is one object shared by
  // every caller, refilled by each call from the plot's YData; a YData
  // without units of its own leaves it as the previous call filled it.
  static CStr GetAxisTitle(int plot);
  static const CUnits& GetYAxisUnits(const CBJHPlotData& plot);

  // Settings.
  uint16_t ThicknessType = 0;
  // Indexed by the thickness type.
  ThicknessEquationSet curves = MakeThicknessEquationSet();
  double MinPoreWidth = 17.0;
  double MaxPoreWidth = 3000.0;
  double kelvinFraction = 0;
  std::array<uint16_t, kBJHReportCount> reportFlags{};
  uint16_t TabularMode = CBJHBaseReportType::DataIntervals;
  uint16_t DerivativeAtBoundaries = 0;
  int32_t correction = CBJHCalc::ThinningLimited;
  uint16_t CumulativeOrder = 0;
  CFixedPoreTable FixedPores;
  AdsParameters adsorbateParameters;
  BJHColumnArray columns;
  std::array<CBJHPlotData, kPlotCount> Plots;

 private:
  void Init();
  bool BelongsToBJH() const;
  bool ReadBody(std::istream& is, uint8_t version, bool earlierCurves);
  CReportDataItemBase* BuildTabularPage(CReportPageData& page, CReportDataItemBase* last);
  CReportDataItemBase* BuildPlotPage(int plot, CReportPageData& page, const GADList& data, CReportDataItemBase* last);
  void AddPlotCurves(CReportGraphData& graph, int quantity, unsigned dataSet, int yAxis, const CStr& title,
                     const CPlotData& style, uint16_t series) const;

 public:
  // A styled, empty curve of the series on the axes: drawn as the plot's two
  // display flags say (both: line and symbols, first: line, second:
  // symbols, neither: hidden).
  CReportGraphCurve* AddPlotCurve(CReportGraphData& graph, const CPlotData& style, uint16_t series, int xAxis,
                                  int yAxis) const;
  // Appends the (x, y) pairs of plot 0-5 of data set d in display units;
  // nothing while data set 0 or d failed.
  void BuildPlotCurveData(CReportGraphCurve& curve, int plot, unsigned d) const;

 private:
  void FailDataSet(unsigned d, int status, const GAD* gad);
  void AddOnce(CStr& remembered, const CStr& text);

  // The calculation made from input, or the last run's for this data set
  // when that was made from the same bits (the summary runs this report on
  // the data the report run then runs it on again).
  std::shared_ptr<CBJHCalc> CalcFor(unsigned d, const BJHCalcInput& input);

  std::vector<std::shared_ptr<CBJHCalc>> Results;
  struct SKeptCalc;
  std::vector<std::shared_ptr<const SKeptCalc>> keptCalcs_;
  std::vector<double> lastPoints_;  // relative pressures of data set 0's branch
  const GAD* firstData_ = nullptr;
  std::vector<CStr> ErrorTexts;
  std::array<uint8_t, kMaxDataSets> DataSetFailed{};
  uint8_t AnyFailed = 0;
  uint8_t recordSummary_ = 0;
  CStr MainNotice;
  CStr SuccessNotice;
  std::array<CStr, kMaxDataSets - 1> OverlayNotices;
  std::array<std::vector<double>, 6> columnBuffers_;
};

#define ZAD_BJH_TYPE(NAME, CLASSNAME, TYPEID, LISTID, DIALOG, DISPLAY, DISPLAYTEXT, LONGNAME, ADS, BJH)      \
  class NAME : public CBJHBaseReportType {                                                              \
   public:                                                                                              \
    NAME(const CFileSpec& f, EHrxState s) : CBJHBaseReportType(f, s) { Register(); }                  \
    explicit NAME(CCoordSubset* owner) : CBJHBaseReportType(owner) {}                                   \
    EFMDataID GetTypeId() const override { return TYPEID; }                                             \
    uint16_t GetReportListId() const override { return LISTID; }                                        \
    uint32_t GetDialogId() const { return DIALOG; }                                                     \
    unsigned GetDisplayNameId() const { return DISPLAY; }                                               \
    CStr GetClassName() const override { return CStr(CLASSNAME); }                                      \
    CStr GetDisplayName() const override { return CStr(static_cast<unsigned>(DISPLAYTEXT)); }          \
    CStr& GetListName(CStr& out) const override { return out = CStr(static_cast<unsigned>(DISPLAY)); } \
    unsigned GetLongNameId() const override { return LONGNAME; }                                        \
    CStr GetMethodName() const override { return CStr(static_cast<unsigned>(BJH ? 5240 : 7839)); }     \
    bool IsAdsorption() const override { return ADS; }                                                  \
    bool IsBJH() const override { return BJH; }                                                         \
    CReportTypeBase* Clone(CCoordSubset* owner) const override { return new NAME(owner); }             \
    COldReportConverter* CreateOldSettingsConverter() override;                                         \
  };

// The Dollimore-Heal class names carry no leading C: stored report lists
// name them so.
ZAD_BJH_TYPE(CBJHAdReportType, u"CBJHAdReportType", 315, 106, 5115, 5221, 5218, 5241, true, true)
ZAD_BJH_TYPE(CBJHDesReportType, u"CBJHDesReportType", 316, 107, 5116, 5223, 5219, 5242, false, true)
ZAD_BJH_TYPE(CDHAdReportType, u"DHAdReportType", 331, 120, 5361, 7831, 7836, 7840, true, false)
ZAD_BJH_TYPE(CDHDesReportType, u"DHDesReportType", 332, 121, 5362, 7833, 7837, 7841, false, false)
#undef ZAD_BJH_TYPE
