// CAlphaSReportType: the alpha-s report of a gas-adsorption sample
// (report-list id 116, subset type 326). A reference isotherm of a
// non-porous material is held as (relative pressure, alpha-s) pairs, alpha-s
// being the reference's amount adsorbed over its amount at p/p0 = 0.4. Every
// sample point is mapped through that curve (Akima) to its alpha-s, the
// amount adsorbed is fitted against alpha-s over a chosen alpha-s range, and
// the report shows slope, intercept, their errors, the correlation, the
// micropore volume from the intercept and a surface area scaled from the
// reference's area.
//
// The area: a sample equal to k times the reference has the slope
// k * n_ref(0.4), so its area is S_ref * slope / n_ref(0.4). n_ref(0.4) is
// the reference curve's own value at p/p0 = 0.4 (linear between the points
// around it), so it comes with the reference data and is never kept apart:
// a reference of amounts adsorbed (cm3 STP/g) gives it in those units, and
// the transform divides every interpolated value by it, so that the fit runs
// against true alpha-s values (a reference already divided reads 1 there and
// is mapped unchanged; the amount it was divided by is then a field of the
// reference, referenceAmount04, which the user enters or the reference file
// gives). The sample's own n(0.4) is never used for it: that would give
// every non-porous sample the reference's area.
//
// Record body (version 6; little-endian): u16 reference point count, each
// point as u16 2, f64 p/p0, f64 reference value; f64 lower and upper alpha-s
// limit; the pressure-range record; u16 table flag, u16 graph flag; the plot
// settings record; the reference name (text record); f64 reference area;
// f64 the reference's amount at p/p0 0.4 (cm3 STP/g, 0 when not known).
// Versions 1-4 start with the old title block; 1 and 2 store the pressure
// range as two plain f64; 1 has no reference area; 1-5 have no amount.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/FormattedNumeric.h"
#include "core/QdPoint.h"
#include "core/Str.h"
#include "gasads/reports/GasAdsReportQuantities.h"  // DAlphaS
#include "models/PointTableFit.h"
#include "reports/framework/PlotData.h"
#include "reports/framework/ReportType.h"

class GAD;
class CReportOptionsTable;
class CReportGraphAxis;
class CReportGraphCurve;
class CReportGraphData;

// A surface area that may be 0: m2/g, 0 to 9999.9999, default 0; 4 decimals.
const CFmtNum& SurfaceArea0Fmt();
class DSurfaceArea0 : public TFormattedNumeric<double> {
 public:
  DSurfaceArea0() : TFormattedNumeric<double>(&SurfaceArea0Fmt()) {}
  explicit DSurfaceArea0(double v) : TFormattedNumeric<double>(&SurfaceArea0Fmt(), v) {}
};

class CAlphaSReportType : public CReportType {
 public:
  enum : EFMDataID { kTypeId = 326 };
  enum : ReportID { kListId = 116 };
  static constexpr uint8_t kVersion = 6;
  static constexpr uint8_t kLastReadableVersion = 6;
  // A reference whose value at p/p0 0.4 lies this close to 1 holds alpha-s
  // values, not amounts: its area is not known.
  static constexpr double kAlphaSAt04Tolerance = 1e-3;
  // The sample and at most 25 overlays.
  static constexpr int kMaxDataSets = 26;
  static constexpr int kMaxOverlayLines = 25;
  enum : unsigned {
    IDS_NAME = 7286, IDS_CLASS = 3416, IDS_BASE_TITLE = 7291,
    IDS_MESSAGES_PAGE = 3070, IDS_RESULTS_PAGE = 3071, IDS_GRAPH_PAGE = 3072,
    IDS_SAMPLE_NOTE = 5422, IDS_OVERLAY_LINE = 5416, IDS_OVERLAY_NOTE = 5417, IDS_SUCCESS = 5420,
    IDS_FAILED_PREFIX = 5421, IDS_TOO_FEW_IN_RANGE = 7306,
    IDS_RESULTS_TABLE = 7287, IDS_GRAPH_TITLE = 7290, IDS_AXIS_QUANTITY = 7292, IDS_AXIS_QUANTITY_PLAIN = 5503,
    IDS_COL_PRESSURE = 7293, IDS_COL_QUANTITY = 7302, IDS_COL_ALPHA = 7303, IDS_COL_IN_RANGE = 7318,
    IDS_SLOPE = 7304, IDS_INTERCEPT = 7305, IDS_CORRELATION = 7307, IDS_AREA = 8153, IDS_MICRO_VOLUME = 8154,
    IDS_NO_AREA = 8155, IDS_DENSITY = 5561, IDS_NO_RESULTS = 5063, IDS_NO_RESULTS_VALUE = 7319,
    IDS_OPT_REFERENCE = 7310, IDS_OPT_RANGE = 7311, IDS_OPT_REFERENCE_AREA = 7316,
    IDS_OPT_OVERLAYS = 6380, IDS_OPT_AUTO_X = 6376, IDS_OPT_AUTO_Y = 6377, IDS_OPT_X_RANGE = 6381,
    IDS_OPT_Y_RANGE = 6382, IDS_OTHER_POINTS = 5062,
    // Reflection labels.
    IDS_META_REFERENCE = 8768, IDS_META_LOWER = 3549, IDS_META_UPPER = 3550, IDS_META_RANGE = 3566,
    IDS_META_TABLE = 3567, IDS_META_GRAPH = 3568, IDS_META_PLOT = 3569, IDS_META_NAME = 3563,
    IDS_META_PRESSURE = 3514,
    IDS_META_AREA = 3570, IDS_META_AREA_KIND = 3627, IDS_META_AMOUNT04 = 7320,
    IDS_OPT_AMOUNT04 = 7320,
  };
  enum : uint32_t { kOptionsDialog = 5276, kInteractiveDialog = 5463 };

  CAlphaSReportType(const CFileSpec& file, EHrxState state);
  explicit CAlphaSReportType(CCoordSubset* owner);
  ~CAlphaSReportType() override;

  // Identity.
  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(u"AlphaSReportType"); }
  CStr GetDisplayName() const override { return CStr(static_cast<unsigned>(IDS_NAME)); }
  uint32_t GetOptionsTemplateId() const override { return kOptionsDialog; }
  uint16_t GetReportListId() const override { return kListId; }
  CStr& GetListName(CStr& out) const override { return out = GetDisplayName(); }
  bool UsesReportPressures() const override { return true; }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;

  // The report protocol: a messages page while a data set failed, then the
  // table and the graph page as selected.
  uint16_t GetSelectedOutputCount() override;
  bool PlotsAllDataSets() override { return HasOutputSelected(); }
  bool HasOutputSelected() const { return graphFlag != 0 && plot.GetFlag(kPlotAllDataSets) != 0; }
  CStr GetPageTitle(uint16_t pageIndex) override;
  CReportDataItemBase* BuildPage(uint16_t pageIndex, CReportPageData& page, const GADList& data,
                                 CReportDataItemBase* last) override;
  // The option listing of the report-options report.
  CReportDataItemBase* AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) override;
  bool TakesPartInValidation() override { return false; }
  bool RunChecks(const GADList&) override { return false; }
  bool DoPlotReport(const GADList& data, uint16_t count) override;

  // The record.
  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool CanReadVersion(uint8_t v) const override { return v <= kLastReadableVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  static void RegisterMeta();

  // Calculation. TransformDataSet rebuilds the working state for one data
  // set with the alpha-s settings of that data set's own sample; a sample
  // without them leaves an empty, invalid fit (never the previous data
  // set's line).
  void TransformDataSet(const GAD& data);
  // The area of the current fit: false (out unchanged) while the
  // reference does not reach p/p0 0.4 or the fit is not valid.
  bool ComputeSurfaceArea(DSurfaceArea0& out) const;
  const CPointTableFit& GetFit() const { return fit_; }
  // Density conversion factor x intercept (cm3/g liquid).
  double MicroporeVolume(const GAD& data) const;
  void SetAlphaSRange(double lower, double upper);
  // The reference's value at p/p0 0.4, linear between the points around it
  // (exact on a point at 0.4); 0 when the reference does not span 0.4 or its
  // value there is not positive.
  static double ReferenceAmountAt04(const std::vector<CQdPoint>& reference);
  // The n_ref(0.4) the area divides by: the reference points' own value
  // when they hold amounts, else (alpha-s values, 1 at 0.4) the amount
  // entered with the reference; 0 when neither is known.
  double GetReferenceAmountAt04() const;
  // Whether the points hold alpha-s values (1 at p/p0 0.4).
  bool IsNormalisedReference() const;
  // Whether a value at p/p0 0.4 is that of alpha-s values (1).
  static bool IsNormalised(double amountAt04);

  bool IsDataSetFailed(unsigned i) const { return i < failed_.size() && failed_[i] != 0; }
  bool HasFailed() const { return failedAny_ != 0; }
  const std::vector<CQdPoint>& GetSamplePoints() const { return samplePoints_; }
  const std::vector<CQdPoint>& GetAlphaSPoints() const { return alphaPoints_; }
  const std::vector<short>& GetInReference() const { return inReference_; }
  const std::vector<short>& GetInFit() const { return inFit_; }

  // Pages and graphs.
  void AddResultRows(CReportOptionsTable& table, const GADList& data);
  CReportGraphCurve* AddAlphaSCurves(CReportGraphData& graph, uint16_t series, int xAxis, int yAxis,
                                     const CStr& legend);
  static void SetAxisTitles(CReportGraphAxis* x, CReportGraphAxis* y);
  void BuildEditorGraph(CReportGraphData& graph, const GADList& data);
  uint16_t RecalculateGraph(CReportGraphData& graph, const GADList& data);
  void RefreshCurves(CReportGraphCurve& curve, const GAD& data);

  // Settings.
  std::vector<CQdPoint> reference;
  double lowerLimit = 1.0;
  double upperLimit = 1.0;
  uint16_t tableFlag = 1;
  uint16_t graphFlag = 1;
  CPlotData plot;
  CStr referenceName;
  double referenceArea = 0;
  double referenceAmount04 = 0;  // cm3 STP/g

 private:
  void ClearWorkingState();
  void ScaleAxes(CReportGraphData& graph) const;
  CReportDataItemBase* BuildTablePage(CReportPageData& page, const GADList& data, CReportDataItemBase* after);
  CReportDataItemBase* BuildGraphPage(CReportPageData& page, const GADList& data, CReportDataItemBase* after);

  // Working state of the last transform.
  std::vector<CQdPoint> samplePoints_;
  std::vector<CQdPoint> alphaPoints_;
  std::vector<short> inReference_;
  std::vector<short> inFit_;
  CPointTableFit fit_;
  std::array<uint8_t, kMaxDataSets> failed_{};
  uint8_t failedAny_ = 0;
  CStr lastSampleNote_;
  CStr lastSuccessNote_;
  std::array<CStr, kMaxOverlayLines> overlayLines_;
};
