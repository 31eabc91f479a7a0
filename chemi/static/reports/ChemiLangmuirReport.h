// CChemiLangmuirReportType: the Langmuir report of a static-chemisorption
// sample. For every data set of the run (the sample and its overlays) and
// each of its three isotherms (first, repeat, difference) it keeps one
// Langmuir fit (CChemiLangmuirCalc), plain or dissociative; the run writes
// the messages of unusable fits and of metals without a stoichiometry.
//
// Body (version 9): seven u16 (tabular, Langmuir plot, isotherm plot, first
// analysis, repeat analysis, difference, dissociative), the Langmuir,
// isotherm and dissociative plot options (nested), the first and second
// range (nested). Older versions: below 9 a legacy title block first; below
// 5 only the three output flags (the first analysis alone, plain form);
// below 6 two older plot-data records for the Langmuir and isotherm plots;
// below 7 no first range, below 8 no second range.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "chemi/static/reports/ChemStatReportQuantities.h"
#include "chemi/static/reports/ChemStatReportType.h"
#include "chemi/static/reports/ChemiFitRun.h"
#include "chemi/static/reports/ChemiLangmuirCalc.h"
#include "chemi/static/reports/PlotOptions.h"
#include "core/AdsorptionQuantities.h"

class CReportGraphCurve;
class CReportGraphData;
class CReportOptionsTable;

class CChemiLangmuirReportType : public CChemStatReportType {
 public:
  enum : EFMDataID { kTypeId = 515 };
  enum : uint16_t { kListId = 1004 };
  enum : uint32_t { kOptionsDialog = 13035 };
  enum : unsigned {
    IDS_NAME = 5131, IDS_DISPLAY = 5100, IDS_PAGE_FIRST = 8161, IDS_SAMPLE = 5422, IDS_OVERLAY = 5417,
    IDS_OVERLAY_FILE = 5416, IDS_FIRST_FEW = 8119, IDS_REPEAT_FEW = 13379, IDS_DIFFERENCE_FEW = 13380,
    IDS_NO_FIRST = 13376, IDS_NO_REPEAT = 13377, IDS_NO_DIFFERENCE = 13378, IDS_NO_STOICHIOMETRY = 3158,
    IDS_COMPUTED = 5420, IDS_TITLE = 5100, IDS_DISSOCIATIVE = 13365, IDS_KIND_FIRST = 13368, IDS_AREA = 13364,
    IDS_AREA_SAMPLE_UNIT = 13366, IDS_AREA_METAL_UNIT = 13367, IDS_SLOPE = 5104, IDS_INTERCEPT = 5105,
    IDS_CONSTANT = 5106, IDS_CAPACITY = 5177, IDS_CORRELATION = 5110, IDS_RESULTS_LABEL = 13407,
    IDS_COL_PRESSURE = 5114, IDS_COL_UPTAKE = 5115, IDS_COL_TRANSFORM = 5116, IDS_COL_ROOT_TRANSFORM = 13374,
    IDS_PLOT_TITLE = 5132, IDS_CURVE_FIRST = 13371, IDS_INTERACTIVE_FIRST = 13368, IDS_FAILED_PREFIX = 5421, IDS_MODEL = 5137,
    IDS_AXIS_PRESSURE = 8121, IDS_AXIS_ROOT_PRESSURE = 13375, IDS_AXIS_QUANTITY = 13213, IDS_AXIS_TRANSFORM = 13386,
    IDS_AXIS_ROOT_TRANSFORM = 13387, IDS_OPT_FIRST = 7111, IDS_OPT_REPEAT = 7112, IDS_OPT_DIFFERENCE = 7113,
    IDS_OPT_DISSOCIATIVE = 7114, IDS_OPT_TABULAR = 7100, IDS_OPT_LANGMUIR_PLOT = 7101, IDS_OPT_ISOTHERM_PLOT = 7102,
    IDS_OPT_LANGMUIR_AXES = 8165, IDS_OPT_ISOTHERM_AXES = 8166,
  };
  enum EOutputKind : int { kMessages = 0, kTabular = 1, kLangmuirPlot = 2, kIsothermPlot = 3 };

  CChemiLangmuirReportType(const CFileSpec& file, EHrxState state);
  explicit CChemiLangmuirReportType(CCoordSubset* owner);
  ~CChemiLangmuirReportType() override;

  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(u"LangmuirReportType"); }
  CStr GetDisplayName() const override { return CStr(static_cast<unsigned>(IDS_DISPLAY)); }
  CStr& GetListName(CStr& out) const override { return out = CStr(static_cast<unsigned>(IDS_NAME)); }
  uint32_t GetOptionsTemplateId() const override { return kOptionsDialog; }
  uint16_t GetReportListId() const override { return kListId; }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;

  void Reset() override;
  uint8_t GetVersion() const override { return 9; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  uint16_t GetOutputCount() override;
  uint16_t GetEditorCount() override { return 1; }
  bool UsesAllDataSets() override;
  bool DoPlotReport(CChemStatReportGen& gen) override;
  CStr GetPageTitle(uint16_t output) override;
  CReportDataItemBase* BuildPage(uint16_t output, CSampleBase& sample, CReportPageData& page, CChemStatReportGen* gen,
                                 CReportDataItemBase* after) override;
  // The report's settings on the options report.
  CReportDataItemBase* AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) override;

  int GetOutputKind(uint16_t output) const;
  // The results of an isotherm kind of data set 0 (the kind's caption first
  // while the report is edited); a fit that cannot be used says so.
  void AddResultRows(CReportOptionsTable& table, int kind) const;
  CReportDataItemBase* BuildResultsTable(int kind, CReportPageData& page, CReportDataItemBase* after) const;
  // The Langmuir plot (0) or the isotherm plot (1) of the data sets.
  CReportDataItemBase* BuildGraph(CReportPageData& page, CChemStatReportGen& gen, CReportDataItemBase* after,
                                  int plot) const;
  // The same into a graph of its own (its curves and lines replaced).
  void FillGraph(CReportGraphData& graph, CChemStatReportGen& gen, int plot) const;
  // The interactive editor's Langmuir plot: three curve groups per data
  // set (first, repeat, difference, selected or not), each the fit points
  // with a second curve of the points outside the fit range, the sample's
  // with the fit line; built empty, then filled.
  void SetupInteractiveGraph(CReportGraphData& graph, CChemStatReportGen& gen);
  void UpdateInteractiveGraph(CReportGraphData& graph, CChemStatReportGen& gen);
  void FillInteractiveCurves(CReportGraphCurve& curve, const CChemiLangmuirCalc* calc, bool withLine) const;
  // The curve of a kind of a data set (null without its calculation): the
  // transformed fit points with the fit line, or the used points up to the
  // first falling pressure with the model beside them.
  CReportGraphCurve* AddDataSetCurve(CReportGraphData& graph, int kind, uint16_t series, size_t dataSet,
                                     const CStr& title, int plot) const;
  // The fit points of a kind with their transform.
  CReportDataItemBase* BuildPointTable(int kind, CReportPageData& page, CReportDataItemBase* after) const;
  // The fit of an isotherm kind of a data set of the last run; null when
  // there is none.
  const CChemiLangmuirCalc* GetCalc(int kind, size_t dataSet) const;
  bool HasMessagesOutput() const { return run_.HasMessages(); }
  bool IsDataSetWarned(size_t i) const { return run_.IsWarned(i); }

  uint16_t showTabular = 1, showLangmuirPlot = 1, showIsothermPlot = 0, useFirst = 1, useRepeat = 0,
           useDifference = 0, dissociative = 0;
  CPlotOptions<DPressureAbs, DLangmuirTransform> langmuirOptions;
  CPlotOptions<DPressureAbs, DVolumeAds> isothermOptions;
  CPlotOptions<DSqrtPressureAbs, DDissociativeLangmuirTransform> dissociativeOptions;

 private:
  void ClearCalcs();
  bool CheckDataSet(uint16_t i, CChemStatReportGen& gen);

  TChemiFitRun<CChemiLangmuirCalc> run_;
};
