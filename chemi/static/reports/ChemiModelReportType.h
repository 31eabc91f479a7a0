// CChemiModelReportType: what the Freundlich and Temkin reports of a
// static-chemisorption sample share. Per data set of the run (the sample
// and up to 25 overlays) and per isotherm (first, repeat, difference) one
// straight-line fit; the run's messages; the outputs (messages when a
// selected isotherm could not be fitted, tabular report, the model's own
// plot, the isotherm plot) with their pages; the isotherm plot with the
// model beside the points; the series of the data sets on a graph.
// The concrete report gives the calculation, its tables, the model plot's
// axes and line, and its record. The run's fits and the data sets' curves
// are those every model report shares (ChemiFitRun.h, ChemiFitCurve.h).
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <utility>

#include "chemi/static/reports/ChemStatReportType.h"
#include "chemi/static/reports/ChemiFitRun.h"
#include "chemi/static/reports/ChemiModelCalc.h"
#include "chemi/static/reports/PlotOptions.h"
#include "core/AdsorptionQuantities.h"

class CChemStatDataSet;
class CDataSetColumn;
class CReportGraphAxis;
class CPlotOptionsBase;
class CReportGraphCurve;
class CReportGraphData;
class CReportOptionsTable;

class CChemiModelReportType : public CChemStatReportType {
 public:
  enum : unsigned {
    IDS_SAMPLE = 5422, IDS_OVERLAY = 5417, IDS_OVERLAY_FILE = 5416, IDS_FIRST_FEW = 8119, IDS_REPEAT_FEW = 13379,
    IDS_DIFFERENCE_FEW = 13380, IDS_NO_FIRST = 13376, IDS_NO_REPEAT = 13377, IDS_NO_DIFFERENCE = 13378,
    IDS_COMPUTED = 5420, IDS_FAILED_PREFIX = 5421, IDS_KIND_FIRST = 13368, IDS_CURVE_FIRST = 13371,
    IDS_RESULTS_LABEL = 13407, IDS_MESSAGES_PAGE = 3070, IDS_TABULAR_PAGE = 3071, IDS_GRAPH_PAGE = 3072,
    IDS_ISOTHERM_PAGE = 13211, IDS_OPT_FIRST = 7111, IDS_OPT_REPEAT = 7112, IDS_OPT_DIFFERENCE = 7113,
    IDS_OPT_ISOTHERM_PLOT = 7102,
  };
  enum EOutputKind : int { kMessages = 0, kTabular = 1, kModelPlot = 2, kIsothermPlot = 3 };

  CChemiModelReportType(const CFileSpec& file, EHrxState state);
  explicit CChemiModelReportType(CCoordSubset* owner);
  ~CChemiModelReportType() override;

  uint16_t GetOutputCount() override;
  bool UsesAllDataSets() override;
  bool DoPlotReport(CChemStatReportGen& gen) override;
  CStr GetPageTitle(uint16_t output) override;
  CReportDataItemBase* BuildPage(uint16_t output, CSampleBase& sample, CReportPageData& page, CChemStatReportGen* gen,
                                 CReportDataItemBase* after) override;

  int GetOutputKind(uint16_t output) const;
  // The model plot (0) or the isotherm plot (1) of the data sets.
  CReportDataItemBase* BuildGraph(CReportPageData& page, CChemStatReportGen& gen, CReportDataItemBase* after,
                                  int plot) const;
  // The same into a graph of its own (its curves and lines replaced).
  void FillGraph(CReportGraphData& graph, CChemStatReportGen& gen, int plot) const;
  // The curve of a kind of a data set (null without its calculation).
  CReportGraphCurve* AddDataSetCurve(CReportGraphData& graph, int kind, uint16_t series, size_t dataSet,
                                     const CStr& title, int plot) const;
  const CChemiModelCalc* GetCalc(int kind, size_t dataSet) const;
  // The interactive editor's model plot: three curve groups per data set
  // (first, repeat, difference, selected or not), each the transformed fit
  // points with a second curve of the transformed points outside the fit
  // range, the sample's with the fit line; automatic axes; built empty,
  // then filled.
  void SetupInteractiveGraph(CReportGraphData& graph, CChemStatReportGen& gen);
  void UpdateInteractiveGraph(CReportGraphData& graph, CChemStatReportGen& gen);
  static void FillInteractiveCurves(CReportGraphCurve& curve, const CChemiModelCalc* calc, bool withLine);
  bool HasMessagesOutput() const { return run_.HasMessages(); }
  bool IsDataSetWarned(size_t i) const { return run_.IsWarned(i); }
  void ClearCalcs();

  // The results of an isotherm kind of data set 0 (the kind's caption first
  // while the report is edited); a fit that cannot be used says so.
  virtual void AddResultRows(CReportOptionsTable& table, int kind) const = 0;
  virtual CReportDataItemBase* BuildResultsTable(int kind, CReportPageData& page, CReportDataItemBase* after) const = 0;
  virtual CReportDataItemBase* BuildPointTable(int kind, CReportPageData& page, CReportDataItemBase* after) const = 0;

  uint16_t showTabular = 1, showModelPlot = 1, showIsothermPlot = 0, useFirst = 1, useRepeat = 0, useDifference = 0;

 protected:
  // The kind's caption while the report is edited interactively.
  void AddEditedCaption(CReportOptionsTable& table, int kind) const;
  // The row that says a kind cannot be shown.
  static void AddUnusableRow(CReportOptionsTable& table);
  // The x and y axis of a plot with their titles, units and scaling.
  static void SetupAxis(CReportGraphAxis& axis, bool automatic, double lo, double hi, bool mayReverse);
  // The results table of a kind: the report's results title with the
  // kind's name over AddResultRows.
  CReportDataItemBase* BuildKindResultsTable(unsigned resultsId, int kind, CReportPageData& page,
                                             CReportDataItemBase* after) const;
  // A plot's graph titled, with its x and y axis (made when missing).
  static std::pair<CReportGraphAxis*, CReportGraphAxis*> TitledAxes(CReportGraphData& graph, unsigned titleId);
  // Both axes scaled as the plot's options say.
  static void ScaleAxes(CReportGraphAxis& x, CReportGraphAxis& y, const CPlotOptionsBase& o);
  // The options report's first table, the isotherm kinds chosen first.
  std::shared_ptr<CReportOptionsTable> StartOptionsTable(CReportPageData& page, bool showLabels) const;
  // After the model's rows: the isotherm plot's switch and, when shown,
  // its options.
  CReportDataItemBase* AddIsothermPlotRows(CReportPageData& page, bool showLabels, CReportDataItemBase* last,
                                           const CPlotOptions<DPressureAbs, DVolumeAds>& options,
                                           unsigned axesId) const;
  // The model plot's options on the options report: overlay, automatic
  // scaling and the fixed ranges; its axes are logarithms, so the range
  // rows carry the given texts in place of a unit.
  static CReportDataItemBase* AddModelPlotOptionRows(const CPlotOptionsBase& o, CReportPageData& page,
                                                     CReportDataItemBase* after, unsigned titleId, bool showLabels,
                                                     const CStr& xText, const CStr& yText);

  virtual std::unique_ptr<CChemiModelCalc> MakeCalc(const CChemStatDataSet& set, int kind) const = 0;
  virtual unsigned GetNameId() const = 0;
  virtual const CPlotOptionsBase& GetModelPlotOptions() const = 0;
  virtual const CPlotOptionsBase& GetIsothermPlotOptions() const = 0;
  virtual void SetupGraph(CReportGraphData& graph, int plot) const = 0;
  virtual unsigned GetModelCurveId() const = 0;
  // The model plot's points of a calculation (stored values of its axes:
  // the transformed fit points) and its fit line.
  virtual void AddModelPlotPoints(const CChemiModelCalc& calc, CDataSetColumn& xs, CDataSetColumn& ys) const;
  virtual void AddModelPlotLine(const CChemiModelCalc& calc, CReportGraphCurve& curve, uint32_t colour) const = 0;

 private:
  bool CheckDataSet(uint16_t i);

  TChemiFitRun<CChemiModelCalc> run_;
};

// What a model report's constants decide, written once for the Freundlich
// and Temkin reports: its ids, names, options dialog, record version and
// copy. Report gives kTypeId, kListId, kOptionsDialog, kClassName,
// IDS_NAME, IDS_DISPLAY and IDS_MODEL, and a constructor from an owner.
template <class Report>
class TChemiModelReport : public CChemiModelReportType {
 public:
  using CChemiModelReportType::CChemiModelReportType;

  EFMDataID GetTypeId() const override { return Report::kTypeId; }
  CStr GetClassName() const override { return CStr(Report::kClassName); }
  CStr GetDisplayName() const override { return CStr(static_cast<unsigned>(Report::IDS_DISPLAY)); }
  CStr& GetListName(CStr& out) const override { return out = CStr(static_cast<unsigned>(Report::IDS_NAME)); }
  uint32_t GetOptionsTemplateId() const override { return Report::kOptionsDialog; }
  uint16_t GetReportListId() const override { return Report::kListId; }
  uint16_t GetEditorCount() override { return 1; }
  uint8_t GetVersion() const override { return 7; }
  CReportTypeBase* Clone(CCoordSubset* owner) const override {
    TChemiModelReport* copy = new Report(owner);
    copy->Register();
    return copy;
  }

 protected:
  unsigned GetNameId() const override { return Report::IDS_NAME; }
  unsigned GetModelCurveId() const override { return Report::IDS_MODEL; }
};
