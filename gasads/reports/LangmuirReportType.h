// CLangmuirReportType: the Langmuir model report of a gas-adsorption sample
// (report-list id 104, record type 312). It fits the Langmuir transform
// P/V = 1/(b Vm) + P/Vm over the adsorption points inside the fit range
// and derives the monolayer capacity Vm, the constant b and the Langmuir
// surface area with their errors; instead of the measured points it can use
// the isotherm interpolated at a table of report pressures. Pages: the
// results with the fitted points, the transform graph with its line and the
// isotherm with the model curve.
//
// Record body (version 7; integers little-endian): six u16 plot flags (the
// transform graph's x-auto, y-auto, overlays, the isotherm graph's overlays,
// x-auto, y-auto), four u16 (tabular, transform, isotherm page, spare), four
// CQdPoint records with the axis limits, the report-pressure table record,
// the pressure-range record, the fit range as two f64, the use-report-
// pressures flag u16. Versions 1-6 start with the old title block; before 4
// only three plot flags and three outputs are stored; before 2 there are no
// report pressures; before 5 no pressure range, fit range or use flag;
// version 5 stores the fit range as a pressure-range record.
//
// A quantity adsorbed of 0 or less has no transform (P/V) and is left out;
// a fitted line whose slope or intercept is 0 gives no Vm or b and fails the
// data set with a message.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/QdPoint.h"
#include "gasads/OldReportConverter.h"
#include "gasads/PressureTable.h"
#include "models/PointTableFit.h"
#include "reports/framework/ReportType.h"

class GAD;
class CReportOptionsTable;
class CReportGraphAxis;
class CReportGraphCurve;

class CLangmuirReportType : public CReportType {
 public:
  enum FlagEnum : int {
    kTransformAutoX = 0, kTransformAutoY, kTransformOverlays, kIsothermOverlays, kIsothermAutoX, kIsothermAutoY,
    kFlagCount
  };
  enum OutputEnum : int { kResultsPage = 0, kTransformPage, kIsothermPage, kSpareOutput, kOutputCount };
  enum ScaleEnum : int { kTransformX = 0, kTransformY, kIsothermX, kIsothermY, kScaleCount };
  enum PageKind : int { kMessagesKind = 0, kResultsKind, kTransformKind, kIsothermKind };
  enum : EFMDataID { kTypeId = 312 };
  enum : ReportID { kListId = 104 };
  static constexpr int kMaxDataSets = 26;
  enum : unsigned {
    IDS_NAME = 5099, IDS_LIST_NAME = 5131,
    IDS_SAMPLE_NOTE = 5422, IDS_OVERLAY_LINE = 5416, IDS_OVERLAY_NOTE = 5417, IDS_OVERLAY_COMPUTED = 5420,
    IDS_TOO_FEW_POINTS = 5118, IDS_NO_FIT = 5058, IDS_TABLE_OUTSIDE = 5060, IDS_TABLE_SHORT = 8120,
    IDS_PAGE_MESSAGES = 8161, IDS_PAGE_RESULTS = 8162, IDS_PAGE_TRANSFORM = 8163, IDS_PAGE_ISOTHERM = 8164,
    IDS_RESULTS_TABLE = 5100, IDS_AREA = 5101, IDS_AREA_UNIT = 1861, IDS_SLOPE = 5104, IDS_INTERCEPT = 5105,
    IDS_CONSTANT = 5106, IDS_MONOLAYER = 5177, IDS_CORRELATION = 5110, IDS_CROSS_SECTION = 5111,
    IDS_CROSS_SECTION_UNIT = 5112, IDS_NO_RESULTS = 5063,
    IDS_COL_PRESSURE = 5114, IDS_COL_QUANTITY = 5115, IDS_COL_TRANSFORM = 5116,
    IDS_AXIS_ABSOLUTE_PRESSURE = 8121, IDS_AXIS_QUANTITY_PLAIN = 5503,
    IDS_TRANSFORM_TITLE = 5132, IDS_ISOTHERM_TITLE = 5133, IDS_OVERLAY_TITLE = 5134, IDS_AXIS_TRANSFORM = 5136,
    IDS_MODEL_CURVE = 5137, IDS_AXIS_QUANTITY = 5502,
    IDS_CHECK_AREA = 8028, IDS_AREA_NEGATIVE = 8011, IDS_AREA_NEGATIVE_NOTE = 8018,
    IDS_CHECK_CONSTANT = 8016, IDS_CONSTANT_NEGATIVE = 8017, IDS_CONSTANT_NEGATIVE_NOTE = 8019,
    IDS_CHECK_R = 5180, IDS_R_LOW = 8007, IDS_R_LOW_NOTE = 8009, IDS_CHECK_PASSED = 10023, IDS_ZERO_LINE = 5117,
    IDS_OPT_RESULTS = 7062, IDS_OPT_TRANSFORM = 7065, IDS_OPT_ISOTHERM = 7064, IDS_OPT_AUTO_X = 7066,
    IDS_OPT_AUTO_Y = 7067, IDS_OPT_OVERLAYS = 7068, IDS_OPT_X_RANGE = 7080, IDS_OPT_Y_RANGE = 7081,
    IDS_OPT_FIT_RANGE = 7106,
  };
  enum : uint32_t { kOptionsDialog = 5113, kInteractiveDialog = 5453 };

  CLangmuirReportType(const CFileSpec& file, EHrxState state);
  explicit CLangmuirReportType(CCoordSubset* owner);
  ~CLangmuirReportType() override;

  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(u"LangmuirReportType"); }
  CStr GetDisplayName() const override { return CStr(static_cast<unsigned>(IDS_NAME)); }
  uint32_t GetOptionsTemplateId() const override { return kOptionsDialog; }
  uint16_t GetReportListId() const override { return kListId; }
  CStr& GetListName(CStr& out) const override { return out = CStr(static_cast<unsigned>(IDS_LIST_NAME)); }
  bool UsesReportPressures() const override { return true; }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;
  uint16_t GetInteractiveViewCount() override { return 1; }
  CStr GetInteractiveViewName(uint16_t) override { return CStr(static_cast<unsigned>(IDS_LIST_NAME)); }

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
  COldReportConverter* CreateOldSettingsConverter() override;
  // The version-1 report options say the Langmuir report was selected.
  void SetStaticOption(bool on) override;
  bool DoPlotReport(const GADList& data, uint16_t count) override;
  void GetResultValues(SReportResults& results, uint16_t dataSetIndex) override;

  void Reset() override;
  uint8_t GetVersion() const override { return 7; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // One data set's calculation; its results stay until the next call.
  void Compute(const GAD& data);
  // Compute, then the surface area (for reports that borrow it).
  double ComputeSurfaceArea(const GAD& data);
  // After an import from the high-pressure line: range and fit range 0 ... P.
  void SetPressureLimit(double highestPressure);
  void SetFitRange(double minimum, double maximum);

  // The page kind of the k-th page present.
  int PageKindOf(uint16_t k) const;

  // The checks of the last calculation; with a table they add their rows.
  bool CheckSurfaceArea(CReportOptionsTable* table) const;
  bool CheckConstant(CReportOptionsTable* table) const;
  bool CheckCorrelation(CReportOptionsTable* table) const;

  // Pages and the interactive editor's hooks.
  void AddResultsRows(CReportOptionsTable& table) const;
  CReportDataItemBase* BuildResultsPage(CReportPageData& page, CReportDataItemBase* last);
  CReportDataItemBase* AddGraphPage(CReportPageData& page, const GADList& data, CReportDataItemBase* last,
                                    bool isotherm);
  CReportGraphCurve* AddLangmuirCurves(CReportGraphData& graph, unsigned n, const CStr& title, bool isotherm);
  void FillTransformCurve(CReportGraphCurve& curve, const GAD& data) const;
  void FillIsothermCurve(CReportGraphCurve& curve, unsigned n) const;
  static void SetAxisTitles(CReportGraphAxis* x, CReportGraphAxis* y, bool isotherm);
  void SetupEditorGraph(CReportGraphData& graph, const GADList& data);
  unsigned FillEditorGraph(CReportGraphData& graph, const GADList& data);
  void FillEditorResults(CReportOptionsTable& table, const GADList& data);

  // Results of the last calculation.
  const CPointTableFit& GetFit() const { return fit_; }
  double GetSurfaceArea() const { return area_; }
  double GetSurfaceAreaError() const { return areaError_; }
  double GetConstant() const { return constant_; }
  double GetMonolayerCapacity() const { return monolayer_; }
  double GetCrossSection() const { return crossSection_; }
  const std::vector<CQdPoint>& GetUsedPoints() const { return used_; }
  const std::vector<CQdPoint>& GetTransformPoints() const { return transform_; }
  const std::vector<CQdPoint>& GetIsothermPoints() const { return isotherm_; }
  const std::vector<double>& GetModelQuantities() const { return model_; }
  bool IsResultsValid() const { return resultsValid_ != 0; }
  bool HasFailed() const { return failedAny_ != 0; }
  bool IsDataSetFailed(unsigned i) const { return i < failed_.size() && failed_[i] != 0; }

  // Settings.
  std::array<uint16_t, kFlagCount> flags{};
  std::array<uint16_t, kOutputCount> outputs{};
  // Axis limits: (min, max) of x and of y of each graph.
  std::array<CQdPoint, kScaleCount> scales;
  CPressureTable reportPressures;
  double fitMin = 0;
  double fitMax = 760;
  uint16_t useReportPressures = 0;

 private:
  void Init();
  void ClearResults();
  bool ApplyReportPressures(const GAD& data);
  bool ReadBody(std::istream& is, uint8_t version);

  uint8_t resultsValid_ = 0;
  uint8_t failedAny_ = 0;
  std::array<uint8_t, kMaxDataSets> failed_{};
  std::vector<CQdPoint> isotherm_;
  std::vector<CQdPoint> used_;
  std::vector<double> model_;
  std::vector<CQdPoint> transform_;
  CPointTableFit fit_;
  double area_ = 0;
  double areaError_ = 0;
  double constant_ = 0;
  double monolayer_ = 0;
  double crossSection_ = 0;
};

class COldLangmuirReportConverter : public COldReportConverter {
 public:
  enum : size_t { kL1TransformPlot = 8468, kL2Results = 88, kL2Transform = 90, kL3Results = 70, kL3Transform = 71,
                  kL3Scales = 72 };
  explicit COldLangmuirReportConverter(CLangmuirReportType* report) : report_(report) {}
  void ConvertLayout1(CStr* warnings, std::span<const uint8_t> block) override;
  void ConvertLayout2(CStr* warnings, std::span<const uint8_t> block, const void* data) override;
  void ConvertLayout3(CStr* warnings, std::span<const uint8_t> block, const void* data) override;

 private:
  CLangmuirReportType* report_;  // not owned
};
