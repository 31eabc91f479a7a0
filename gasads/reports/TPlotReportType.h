// CTPlotReportType: the t-plot report of a gas-adsorption sample (report-list
// id 105). For every data set it turns the relative pressures of the
// adsorption points into statistical film thicknesses through the chosen
// thickness equation, fits quantity adsorbed against thickness over a
// thickness range (CTPlotCalc), and reports the external surface area (from
// the slope), the micropore volume (from the intercept) and the micropore
// area (a total area, by default the BET area, less the external area).
//
// Record body (version 5): u16 equation type, the Halsey and Harkins-Jura
// equation records, the plot settings record, f64 lower and upper thickness
// and correction factor, u16 table flag, u16 graph flag, the carbon-black
// equation record, the pressure range record, the Broekhoff-de Boer,
// user-defined and Kruk-Jaroniec-Sayari equation records, u16 total-area
// source, f64 entered area. Versions 1-4 begin with the old title block;
// before 3 the two flags sit in a 10-byte block and the later equations are
// missing; before 2 the carbon-black equation and the range are missing.
//
// The six equations are the thickness-equation records of their kinds.
// Files this program wrote before those followed the instruments' layout
// carry its own earlier equation records under the same version bytes; the
// reader tells them apart by where the record ends and reads them once.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/DataContainer.h"
#include "core/Str.h"
#include "gasads/reports/ThicknessEquation.h"
#include "gasads/OldReportConverter.h"
#include "models/TPlotCalc.h"
#include "models/ThicknessFunction.h"
#include "reports/framework/PlotData.h"
#include "reports/framework/ReportType.h"

class GAD;
class CReportOptionsTable;
class CReportGraphAxis;

class CTPlotReportType : public CReportType {
 public:
  enum : EFMDataID { kTypeId = 314 };
  enum : ReportID { kListId = 105 };
  enum TPlotTotAreaEnum : uint16_t { kTotalBET = 0, kTotalLangmuir = 1, kTotalEntered = 2 };
  // The three doubles of the options as the reflection lists them, one
  // array in this order.
  enum TPlotEnum : int { kTPlotLowerThickness = 0, kTPlotUpperThickness = 1, kTPlotCorrection = 2, kTPlotValues = 3 };
  double TPlotValue(TPlotEnum which) const {
    return which == kTPlotLowerThickness ? lowerThickness : which == kTPlotUpperThickness ? upperThickness
                                                                                          : correctionFactor;
  }
  static constexpr int kMaxDataSets = 26;
  static constexpr int kEquationCount = 6;
  enum : unsigned {
    IDS_NAME = 5607, IDS_REPORT_NAME = 5541, IDS_MESSAGES_PAGE = 3070, IDS_RESULTS_PAGE = 3071,
    IDS_GRAPH_PAGE = 3072,
    IDS_SAMPLE_NOTE = 5422, IDS_OVERLAY_LINE = 5416, IDS_OVERLAY_NOTE = 5417, IDS_SUCCESS = 5420,
    IDS_NO_BET_AREA = 5577, IDS_NO_TOTAL_AREA = 5590, IDS_TOO_FEW_POINTS = 5575, IDS_NO_EQUATION = 5600,
    IDS_TOO_FEW_IN_RANGE = 5576,
    IDS_RESULTS_TABLE = 5542, IDS_MICRO_VOLUME = 5543, IDS_MICRO_AREA = 5544, IDS_EXTERNAL_AREA = 5545,
    IDS_SLOPE = 5550, IDS_INTERCEPT = 5551, IDS_CORRELATION = 5552, IDS_FIT_RANGE = 5553, IDS_CORRECTION = 5555,
    IDS_TOTAL_AREA = 5560, IDS_DENSITY = 5561, IDS_SOURCE_BET = 5562, IDS_SOURCE_LANGMUIR = 5563,
    IDS_SOURCE_ENTERED = 5564, IDS_COL_PRESSURE = 5565, IDS_COL_THICKNESS = 5566, IDS_COL_QUANTITY = 5567,
    IDS_EQUATION_NAME = 5570, IDS_TOTAL_SOURCE = 5572, IDS_MICRO_VOLUME_CHECK = 5573, IDS_MICRO_AREA_CHECK = 5574,
    IDS_NOT_AVAILABLE = 5601, IDS_GRAPH_TITLE = 5612, IDS_AXIS_QUANTITY = 5614, IDS_AXIS_THICKNESS = 5615,
    IDS_EQUATION_TABLE = 5620, IDS_COL_IN_RANGE = 5621, IDS_DATA_TABLE = 5073, IDS_AREA_UNIT = 1861,
    IDS_NO_RESULTS = 5063, IDS_NO_RESULTS_VALUE = 5066, IDS_VOLUME_PER_GRAM = 1860, IDS_STP = 10146,
    IDS_HALSEY = 5041, IDS_HARKINS = 5040, IDS_CARBON = 5047, IDS_BROEKHOFF = 5048, IDS_KJS = 5050,
    IDS_OPT_TABLE = 7120, IDS_OPT_GRAPH = 7121, IDS_OPT_LOWER = 7123, IDS_OPT_UPPER = 7124, IDS_OPT_CORRECTION = 7125,
    IDS_NEGATIVE = 8029, IDS_NEGATIVE_NOTE = 8030, IDS_CHECK_PASSED = 10023,
  };
  enum : uint32_t { kOptionsDialog = 5149 };

  CTPlotReportType(const CFileSpec& file, EHrxState state);
  explicit CTPlotReportType(CCoordSubset* owner);
  ~CTPlotReportType() override;

  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(u"TPlotReportType"); }
  CStr GetDisplayName() const override { return CStr(static_cast<unsigned>(IDS_REPORT_NAME)); }
  uint32_t GetOptionsTemplateId() const override { return kOptionsDialog; }
  uint16_t GetReportListId() const override { return kListId; }
  CStr& GetListName(CStr& out) const override { return out = CStr(static_cast<unsigned>(IDS_NAME)); }
  bool UsesReportPressures() const override { return true; }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;

  uint16_t GetSelectedOutputCount() override;
  bool PlotsAllDataSets() override { return HasOutputSelected(); }
  bool HasOutputSelected() const { return graphFlag != 0 && plot.GetFlag(kPlotAllDataSets) != 0; }
  CStr GetPageTitle(uint16_t pageIndex) override;
  CReportDataItemBase* BuildPage(uint16_t pageIndex, CReportPageData& page, const GADList& data,
                                 CReportDataItemBase* last) override;
  CReportDataItemBase* AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) override;
  CReportDataItemBase* AddValidationDetails(CReportPageData& page, const GADList& data,
                                            CReportDataItemBase* last) override {
    return AddSummaryRows(page, data, last);
  }
  // The check table of the validation report: negative external area,
  // micropore area and micropore volume of data set 0.
  CReportDataItemBase* AddSummaryRows(CReportPageData& page, const GADList& data, CReportDataItemBase* last);
  bool TakesPartInValidation() override { return true; }
  bool RunChecks(const GADList& data) override;
  void SetStaticOption(bool on) override;
  COldReportConverter* CreateOldSettingsConverter() override;
  bool DoPlotReport(const GADList& data, uint16_t count) override;
  // "external surface area" (m2/g) and "micropore volume" (cm3/g) below 26.
  void GetResultValues(SReportResults& results, uint16_t dataSetIndex) override;

  void Reset() override;
  uint8_t GetVersion() const override { return 5; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  const CTPlotCalc& GetCalc(unsigned n) const;
  size_t GetCalcCount() const { return calcs_.size(); }
  bool HasFailed() const { return failedAny_ != 0; }
  void SetThicknessRange(double lower, double upper);
  CStr GetEquationName() const;
  ::Equation& GetEquation(int type) { return *equations_[static_cast<size_t>(type)]; }
  const ::Equation& GetEquation(int type) const { return *equations_[static_cast<size_t>(type)]; }
  static void RegisterMeta();
  const ::Equation& CurrentEquation() const;
  // The input of data set's calculation; false when its sample has no
  // t-plot options (the calculation then ends with status 5).
  bool PrepareCalcInput(CTPlotCalc::SInput& input, const GAD& data);
  // The three validation tests of data set 0 (negative external area,
  // micropore area, micropore volume); true for each negative value.
  std::array<bool, 3> NegativeResults() const;

  // Pages and graphs.
  void AddResultRows(CReportOptionsTable& table, const GADList& data) const;
  CReportGraphCurve* AddTPlotCurves(CReportGraphData& graph, unsigned i, int xAxis, int yAxis, const CStr& legend);
  void FillTPlotCurves(CReportGraphCurve& first, unsigned i) const;
  static void SetAxisTitles(CReportGraphAxis* x, CReportGraphAxis* y);
  void BuildEditorGraph(CReportGraphData& graph, const GADList& data);
  void RefreshCurves(CReportGraphData& graph, const GADList& data);

  // Options.
  CThicknessFunction::EType equationType = CThicknessFunction::Harkins;
  CPlotData plot;
  double lowerThickness = 3.5;
  double upperThickness = 5.0;
  double correctionFactor = 1.0;
  uint16_t tableFlag = 1;
  uint16_t graphFlag = 1;
  uint16_t totalAreaSource = kTotalBET;
  double enteredArea = 1.0;

 private:
  void Init();
  void ScaleAxes(CReportGraphData& graph) const;
  CReportDataItemBase* BuildResultsPage(CReportPageData& page, const GADList& data, CReportDataItemBase* after);
  CReportDataItemBase* BuildGraphPage(CReportPageData& page, const GADList& data, CReportDataItemBase* after);
  double TotalArea(const GAD& data);

  bool ReadBody(std::istream& is, uint8_t version, bool earlierEquations);

  ThicknessEquationSet equations_;
  std::vector<std::shared_ptr<CTPlotCalc>> calcs_;
  std::array<uint8_t, kMaxDataSets> failed_{};
  uint8_t failedAny_ = 0;
  CStr lastSampleNote_;
  CStr lastSuccessNote_;
  std::array<CStr, 25> overlayLines_;
};

class COldTPlotReportConverter : public COldReportConverter {
 public:
  struct SLayout {
    size_t code, c1, c2, c3, lower, upper, correction, tableFlag, graphFlag, plot;
  };
  static constexpr SLayout kLayout1{8308, 8310, 8314, 8318, 8322, 8326, 8330, 0, 8470, 0};
  static constexpr SLayout kLayout2{110, 111, 115, 119, 123, 127, 132, 131, 136, 136};
  static constexpr SLayout kLayout3{88, 89, 93, 97, 107, 111, 103, 102, 115, 116};

  explicit COldTPlotReportConverter(CTPlotReportType* report) : report_(report) {}
  void ConvertLayout1(CStr* warnings, std::span<const uint8_t> block) override;
  void ConvertLayout2(CStr* warnings, std::span<const uint8_t> block, const void* data) override;
  void ConvertLayout3(CStr* warnings, std::span<const uint8_t> block, const void* data) override;

 private:
  CTPlotReportType* report_;  // not owned
};
