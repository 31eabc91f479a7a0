// The metal-dispersion reports of a static-chemisorption sample: the first
// and repeat isotherms (and their difference) are extrapolated to zero
// pressure by straight lines over the points of the report's second range,
// and the uptake is turned into dispersion, metallic areas and crystallite
// sizes with the sample's metals. CChemStatDifferenceReportType (list id
// 1001) takes the intercept of the difference isotherm; CChemStatSinfeltReportType
// (1007) the difference of the first and repeat intercepts, their errors
// combined.
//
// Body (version 6): plot options (nested), ten u16 (reserved, summary,
// tabular, graph, difference results, first results, first plot, repeat
// plot, difference plot, repeat results), f64 geometry factor, first and
// second range (nested). Versions 1-2 hold an older plot-data record in
// place of the plot options; 2-5 a u16 geometry kind, a dropped f64 and the
// factor (taken for kind 2 only); 1-3 no ranges, 4 only the first.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "chemi/static/reports/ChemStatReportQuantities.h"
#include "chemi/static/reports/ChemStatReportType.h"
#include "chemi/static/reports/PlotOptions.h"
#include "core/AdsorptionQuantities.h"
#include "models/SinfeltCalc.h"

class CReportOptionsTable;


class CChemStatAnalysisReportType : public CChemStatReportType {
 public:
  enum : unsigned {
    IDS_SPACER = 10347, IDS_OVERLAY_LINE = 1925, IDS_NO_POINTS = 1929, IDS_NO_FIT_POINTS = 13280,
    IDS_NO_FIRST_UPTAKE = 13382, IDS_NO_REPEAT_UPTAKE = 13383, IDS_NO_DIFFERENCE_UPTAKE = 13384,
    IDS_NO_SINFELT_UPTAKE = 13385, IDS_NO_STOICHIOMETRY = 3158, IDS_MORE_DATA_SETS = 1924, IDS_OVERLAY_OK = 1927,
    IDS_UPTAKE_LABEL = 13407, IDS_NO_METAL_LABEL = 13413, IDS_NO_METAL = 13414, IDS_DISPERSION = 13262,
    IDS_DISPERSION_FRACTION = 13277, IDS_AREA_SAMPLE = 13263, IDS_AREA_METAL = 13264, IDS_AREA_SAMPLE_UNIT = 13366,
    IDS_AREA_METAL_UNIT = 13367, IDS_CRYSTALLITE = 13530, IDS_CUBE_ON_SUPPORT = 13531, IDS_CUBE = 13532,
    IDS_NO_DENSITY = 13276, IDS_UPTAKE_AT = 13271, IDS_SINFELT_UPTAKE = 13349, IDS_INTERCEPT = 13266,
    IDS_SLOPE = 13267, IDS_CORRELATION = 13268,
    IDS_PAGE_MESSAGES = 13407, IDS_PAGE_SUMMARY = 13410, IDS_PAGE_TABULAR = 13408, IDS_PAGE_GRAPH = 13409,
    IDS_LAYERED = 13273, IDS_LAYER_AREA = 13274, IDS_LAYER_DENSITY = 13275, IDS_NOTE_FIT_POINTS = 13272,
    IDS_COL_PRESSURE = 13247, IDS_COL_UPTAKE = 13399, IDS_COL_REPEAT_AT = 13219, IDS_COL_DIFFERENCE = 13248,
    IDS_COL_REPEAT_PRESSURE = 13218, IDS_COL_REPEAT_UPTAKE = 13220, IDS_AXIS_PRESSURE = 13251,
    IDS_AXIS_UPTAKE = 13252, IDS_FIRST_CURVE = 13255, IDS_REPEAT_CURVE = 13256, IDS_DIFFERENCE_CURVE = 13257,
    IDS_FIRST_OUTSIDE = 13254, IDS_REPEAT_OUTSIDE = 13258, IDS_OVERLAY_REPEAT = 13369, IDS_OVERLAY_DIFFERENCE = 13370,
    IDS_OPT_SUMMARY = 13236, IDS_OPT_FIRST_RESULTS = 13240, IDS_OPT_REPEAT_RESULTS = 13241,
    IDS_OPT_DIFFERENCE_RESULTS = 13239, IDS_OPT_TABULAR = 13237, IDS_OPT_GRAPH = 13238, IDS_OPT_PLOT_FIRST = 13242,
    IDS_OPT_PLOT_REPEAT = 13243, IDS_OPT_PLOT_DIFFERENCE = 13244, IDS_OPT_TITLE = 13411,
    IDS_FREE_SPACE_MISSING_FIRST = 13260, IDS_FREE_SPACE_MISSING_REPEAT = 13346,
    IDS_FREE_SPACE_MISSING_DIFFERENCE = 13269, IDS_INTERACTIVE_FIRST = 13368,
  };

  CChemStatAnalysisReportType(const CFileSpec& file, EHrxState state);
  explicit CChemStatAnalysisReportType(CCoordSubset* owner);
  ~CChemStatAnalysisReportType() override;

  virtual bool IsSinfelt() const = 0;
  virtual CStr GetMethodName() const = 0;

  void Reset() override;
  uint8_t GetVersion() const override { return 6; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  uint16_t GetOutputCount() override;
  uint16_t GetEditorCount() override { return 1; }
  bool UsesAllDataSets() override { return plotOptions.overlay && showGraph; }
  bool DoPlotReport(CChemStatReportGen& gen) override;
  CStr GetPageTitle(uint16_t output) override;
  CReportDataItemBase* BuildPage(uint16_t output, CSampleBase& sample, CReportPageData& page, CChemStatReportGen* gen,
                                 CReportDataItemBase* after) override;
  CReportDataItemBase* AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) override;

  const CSinfeltCalc& GetCalc(size_t dataSet) const;
  void FillCalcInput(CSinfeltCalc::SInput& in, const CChemStatDataSet& set) const;
  void AddResultRows(CReportOptionsTable& table, int kind) const;
  // The analysis graph of the computed data sets (axes kept when present).
  void FillAnalysisGraph(CReportGraphData& graph, CChemStatReportGen& gen);
  static void SetAxisTitles(CReportGraphAxis* x, CReportGraphAxis* y, bool freeSpaceMissing);
  // The interactive editor's graph: per data set (all of them or the sample
  // alone, as the editor chose) a curve of each analysis with its marked
  // points, the sample's with their fit lines; built empty, then filled.
  void BuildInteractiveGraph(CReportGraphData& graph, CChemStatReportGen& gen);
  void UpdateInteractiveGraph(CReportGraphData& graph, CChemStatReportGen& gen);
  size_t CurvesPerDataSet() const { return IsSinfelt() ? 2 : 3; }
  bool HasMessagesOutput() const { return hasMessages_ != 0; }
  bool IsDataSetFailed(size_t i) const { return i < failed_.size() && failed_[i] != 0; }

  CPlotOptions<DPressureAbs, DVolumeAds> plotOptions;
  uint16_t reservedOption = 1, showSummary = 1, showTabular = 1, showGraph = 1, showDifferenceResults = 1,
           showFirstResults = 1, plotFirst = 1, plotRepeat = 1, plotDifference = 1, showRepeatResults = 1;
  DCrystalliteGeometryFactor geometryFactor;

 private:
  enum EOutput : int { kMessages, kSummary, kTabular, kGraph, kNone };
  EOutput OutputOf(uint16_t output) const;
  CReportDataItemBase* BuildSummary(CChemStatReportGen& gen, CReportPageData& page, CReportDataItemBase* after);
  CReportDataItemBase* BuildTabular(CChemStatReportGen& gen, CReportPageData& page, CReportDataItemBase* after);
  CReportDataItemBase* BuildGraph(CChemStatReportGen& gen, CReportPageData& page, CReportDataItemBase* after);
  void AddSampleCurves(CReportGraphData& graph, const CSinfeltCalc& calc);
  static CReportGraphCurve* AddPointCurve(CReportGraphData& graph, CReportGraphCurve* series,
                                          const CSinfeltCalc::Points& points, const CStr& title);
  static void AddFitLine(const CNumLinRegress& fit, CReportGraphData& graph, uint16_t series);
  void AddDataSetCurves(CReportGraphData& graph, const CSinfeltCalc& calc, const CStr& title, uint16_t i);

  std::array<uint16_t, kMaxDataSets> failed_{};
  uint16_t hasMessages_ = 0;
  std::vector<std::shared_ptr<CSinfeltCalc>> calcs_;
};

class CChemStatDifferenceReportType : public CChemStatAnalysisReportType {
 public:
  enum : EFMDataID { kTypeId = 509 };
  enum : uint16_t { kListId = 1001 };
  enum : unsigned { IDS_NAME = 13232, IDS_CLASS = 13233, IDS_DISPLAY = 13234, IDS_METHOD = 13405 };
  enum : uint32_t { kOptionsDialog = 13032 };
  CChemStatDifferenceReportType(const CFileSpec& file, EHrxState state);
  explicit CChemStatDifferenceReportType(CCoordSubset* owner);

  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(static_cast<unsigned>(IDS_CLASS)); }
  CStr GetDisplayName() const override { return CStr(static_cast<unsigned>(IDS_DISPLAY)); }
  CStr& GetListName(CStr& out) const override { return out = CStr(static_cast<unsigned>(IDS_NAME)); }
  uint32_t GetOptionsTemplateId() const override { return kOptionsDialog; }
  uint16_t GetReportListId() const override { return kListId; }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;
  bool IsSinfelt() const override { return false; }
  CStr GetMethodName() const override { return CStr(static_cast<unsigned>(IDS_METHOD)); }
};

class CChemStatSinfeltReportType : public CChemStatAnalysisReportType {
 public:
  enum : EFMDataID { kTypeId = 518 };
  enum : uint16_t { kListId = 1007 };
  enum : unsigned { IDS_NAME = 13344, IDS_CLASS = 13341, IDS_DISPLAY = 13342, IDS_METHOD = 13406 };
  enum : uint32_t { kOptionsDialog = 13070 };
  CChemStatSinfeltReportType(const CFileSpec& file, EHrxState state);
  explicit CChemStatSinfeltReportType(CCoordSubset* owner);

  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(static_cast<unsigned>(IDS_CLASS)); }
  CStr GetDisplayName() const override { return CStr(static_cast<unsigned>(IDS_DISPLAY)); }
  CStr& GetListName(CStr& out) const override { return out = CStr(static_cast<unsigned>(IDS_NAME)); }
  uint32_t GetOptionsTemplateId() const override { return kOptionsDialog; }
  uint16_t GetReportListId() const override { return kListId; }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;
  bool IsSinfelt() const override { return true; }
  CStr GetMethodName() const override { return CStr(static_cast<unsigned>(IDS_METHOD)); }
};
