#include "chemi/static/reports/ChemiModelReportType.h"

#include <cmath>
#include <limits>

#include "chemi/static/reports/ChemStatReportGen.h"
#include "chemi/static/reports/ChemiFitCurve.h"
#include "chemi/static/reports/PlotOptions.h"
#include "core/AdsorptionQuantities.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "models/ReportGraphLine.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

CChemiModelReportType::CChemiModelReportType(const CFileSpec& file, EHrxState state) : CChemStatReportType(file, state) {}

CChemiModelReportType::CChemiModelReportType(CCoordSubset* owner) : CChemStatReportType(owner) {}

CChemiModelReportType::~CChemiModelReportType() = default;

uint16_t CChemiModelReportType::GetOutputCount() {
  return static_cast<uint16_t>((showTabular ? 1 : 0) + (showModelPlot ? 1 : 0) + (showIsothermPlot ? 1 : 0) +
                               (run_.HasMessages() ? 1 : 0));
}

bool CChemiModelReportType::UsesAllDataSets() {
  return (showModelPlot && GetModelPlotOptions().overlay) || (showIsothermPlot && GetIsothermPlotOptions().overlay);
}

int CChemiModelReportType::GetOutputKind(uint16_t output) const {
  int j = output;
  if (run_.HasMessages() && j-- == 0) return kMessages;
  if (showTabular && j-- == 0) return kTabular;
  if (showModelPlot && j-- == 0) return kModelPlot;
  if (showIsothermPlot && j-- == 0) return kIsothermPlot;
  return kMessages;
}

CStr CChemiModelReportType::GetPageTitle(uint16_t output) {
  if (output >= const_cast<CChemiModelReportType*>(this)->GetOutputCount()) return CStr();
  const CStr name(GetNameId());
  switch (GetOutputKind(output)) {
    case kTabular: return name + CStr(static_cast<unsigned>(IDS_TABULAR_PAGE));
    case kModelPlot: return name + CStr(static_cast<unsigned>(IDS_GRAPH_PAGE));
    case kIsothermPlot: return name + CStr(u" ") + CStr(static_cast<unsigned>(IDS_ISOTHERM_PAGE));
    default: return name + CStr(static_cast<unsigned>(IDS_MESSAGES_PAGE));
  }
}

const CChemiModelCalc* CChemiModelReportType::GetCalc(int kind, size_t dataSet) const { return run_.Get(kind, dataSet); }

void CChemiModelReportType::ClearCalcs() { run_.Clear(); }

bool CChemiModelReportType::DoPlotReport(CChemStatReportGen& gen) {
  return run_.Run(
      *this, gen, useRepeat != 0, useDifference != 0,
      [this](const CChemStatDataSet& set, int kind) { return MakeCalc(set, kind); },
      [this](uint16_t i) { return CheckDataSet(i); });
}

bool CChemiModelReportType::CheckDataSet(uint16_t i) {
  bool said = false;
  int usable = 0;
  auto check = [&](uint16_t selected, int kind, unsigned missing) {
    if (!selected) return;
    if (IsCalcUsable(GetCalc(kind, i))) {
      ++usable;
      return;
    }
    AddMessageId(missing);
    said = true;
  };
  check(useFirst, CAD::kFirst, IDS_NO_FIRST);
  check(useRepeat, CAD::kRepeat, IDS_NO_REPEAT);
  check(useDifference, CAD::kDifference, IDS_NO_DIFFERENCE);
  return run_.Conclude(*this, i, said, usable);
}

void CChemiModelReportType::AddEditedCaption(CReportOptionsTable& table, int kind) const {
  if (!IsBeingEdited()) return;
  table.AddBlankRow();
  table.AddTextRow(CStr(), GetAnalysisKindName(static_cast<uint16_t>(kind)));
}

void CChemiModelReportType::AddUnusableRow(CReportOptionsTable& table) {
  table.AddTextRow(CStr(static_cast<unsigned>(IDS_RESULTS_LABEL)) + CStr(u":"), CStr(static_cast<unsigned>(IDS_FIRST_FEW)));
}

// A fixed range stored the wrong way round is drawn over the exchanged
// limits on a reversed axis.
void CChemiModelReportType::SetupAxis(CReportGraphAxis& axis, bool automatic, double lo, double hi, bool mayReverse) {
  axis.reversed = false;
  if (automatic) {
    axis.SetAutoScale(true, true);
    return;
  }
  axis.SetAutoScale(false, false);
  if (mayReverse && lo > hi) {
    std::swap(lo, hi);
    axis.reversed = true;
  }
  axis.SetRange(lo, hi);
}

CReportDataItemBase* CChemiModelReportType::BuildKindResultsTable(unsigned resultsId, int kind, CReportPageData& page,
                                                                 CReportDataItemBase* after) const {
  const CStr title = CStr(resultsId) + CStr(u" - ") + CStr(static_cast<unsigned>(IDS_KIND_FIRST + kind));
  CReportOptionsTable table(&page, CFormattedText(title), 75, 775);
  AddResultRows(table, kind);
  return table.GetItem(after);
}

std::pair<CReportGraphAxis*, CReportGraphAxis*> CChemiModelReportType::TitledAxes(CReportGraphData& graph,
                                                                                unsigned titleId) {
  graph.SetTitle(CFormattedText(CStr(titleId)));
  CReportGraphAxis* x = graph.HasAxis(1) ? graph.GetAxis(1) : graph.AddAxis(0, 1, CStr(u"X-Axis"));
  CReportGraphAxis* y = graph.HasAxis(2) ? graph.GetAxis(2) : graph.AddAxis(2, 2, CStr(u"Y-Axis"));
  return {x, y};
}

void CChemiModelReportType::ScaleAxes(CReportGraphAxis& x, CReportGraphAxis& y, const CPlotOptionsBase& o) {
  SetupAxis(x, o.xAutoScale != 0, o.xMin.GetValue(), o.xMax.GetValue(), true);
  SetupAxis(y, o.yAutoScale != 0, o.yMin.GetValue(), o.yMax.GetValue(), false);
}

void CChemiModelReportType::AddModelPlotPoints(const CChemiModelCalc& calc, CDataSetColumn& xs,
                                               CDataSetColumn& ys) const {
  for (const CQdPoint& p : calc.GetTransformedFit()) {
    xs.AddNumber(p.x);
    ys.AddNumber(p.y);
  }
}

std::shared_ptr<CReportOptionsTable> CChemiModelReportType::StartOptionsTable(CReportPageData& page,
                                                                            bool showLabels) const {
  CReportOptionsTable::Ptr table = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(CStr()), 75, 550);
  table->HideTitle();
  table->AddBoolRow(IDS_OPT_FIRST, useFirst != 0);
  table->AddBoolRow(IDS_OPT_REPEAT, useRepeat != 0);
  table->AddBoolRow(IDS_OPT_DIFFERENCE, useDifference != 0);
  return table;
}

CReportDataItemBase* CChemiModelReportType::AddIsothermPlotRows(CReportPageData& page, bool showLabels,
                                                                CReportDataItemBase* last,
                                                                const CPlotOptions<DPressureAbs, DVolumeAds>& options,
                                                                unsigned axesId) const {
  CReportOptionsTable::Ptr second = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(CStr()), 75, 550);
  second->HideTitle();
  second->AddBoolRow(IDS_OPT_ISOTHERM_PLOT, showIsothermPlot != 0);
  last = second->GetItem(last);
  if (showIsothermPlot) last = options.AddOptionRows(page, last, axesId, true, false, showLabels);
  return last;
}

CReportDataItemBase* CChemiModelReportType::AddModelPlotOptionRows(const CPlotOptionsBase& o, CReportPageData& page,
                                                                   CReportDataItemBase* after, unsigned titleId,
                                                                   bool showLabels, const CStr& xText,
                                                                   const CStr& yText) {
  CReportOptionsTable::Ptr table =
      CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(CStr(titleId)), 75, 550);
  table->AddBoolRow(CPlotOptionsBase::IDS_OVERLAY, o.overlay != 0);
  table->AddBoolRow(CPlotOptionsBase::IDS_AUTO_X, o.xAutoScale != 0);
  if (!o.xAutoScale)
    table->AddFormattedRangeRow(CStr(static_cast<unsigned>(CPlotOptionsBase::IDS_X_RANGE)), o.xMin, o.xMax,
                                xText.Std().c_str());
  table->AddBoolRow(CPlotOptionsBase::IDS_AUTO_Y, o.yAutoScale != 0);
  if (!o.yAutoScale)
    table->AddFormattedRangeRow(CStr(static_cast<unsigned>(CPlotOptionsBase::IDS_Y_RANGE)), o.yMin, o.yMax,
                                yText.Std().c_str());
  return table->GetItem(after);
}

CReportGraphCurve* CChemiModelReportType::AddDataSetCurve(CReportGraphData& graph, int kind, uint16_t series,
                                                          size_t dataSet, const CStr& title, int plot) const {
  const CChemiModelCalc* c = GetCalc(kind, dataSet);
  if (!c) return nullptr;
  return AddChemiFitCurve(
      graph, *c, series, title, plot, GetModelCurveId(),
      [this, c](CDataSetColumn& xs, CDataSetColumn& ys) { AddModelPlotPoints(*c, xs, ys); },
      [this, c](CReportGraphCurve& curve, uint32_t pale) { AddModelPlotLine(*c, curve, pale); });
}

CReportDataItemBase* CChemiModelReportType::BuildGraph(CReportPageData& page, CChemStatReportGen& gen,
                                                       CReportDataItemBase* after, int plot) const {
  if (gen.GetCount() == 0) return after;
  CReportGraphData* graph = page.AddGraph(after, 75, 775);
  FillGraph(*graph, gen, plot);
  return graph;
}

void CChemiModelReportType::FillGraph(CReportGraphData& graph, CChemStatReportGen& gen, int plot) const {
  graph.ClearCurves();
  graph.ClearLines();
  if (gen.GetCount() == 0) return;
  SetupGraph(graph, plot);
  graph.SetViewFlag(1);
  const uint16_t selected[] = {useFirst, useRepeat, useDifference};
  AddChemiFitCurves(
      gen, selected, const_cast<CChemiModelReportType*>(this)->UsesAllDataSets(), static_cast<size_t>(kMaxDataSets),
      IDS_FAILED_PREFIX, IDS_CURVE_FIRST, [this](int k, size_t i) { return IsCalcUsable(GetCalc(k, i)); },
      [this](size_t i) { return IsDataSetWarned(i); },
      [this, &graph, plot](int k, uint16_t s, size_t i, const CStr& title) {
        return AddDataSetCurve(graph, k, s, i, title, plot);
      });
}

namespace {

// The interactive plot's axes take the report's titles and units, and scale
// themselves to the points.
void SetInteractiveModelAxes(CReportGraphData& graph) {
  for (int id : {1, 2})
    if (graph.HasAxis(id)) {
      CReportGraphAxis* axis = graph.GetAxis(id);
      axis->reversed = false;
      axis->SetAutoScale(true, true);
    }
  graph.SetViewFlag(0);
}

}  // namespace

void CChemiModelReportType::SetupInteractiveGraph(CReportGraphData& graph, CChemStatReportGen& gen) {
  ResetInteractiveGraph(graph);
  SetupGraph(graph, 0);
  SetInteractiveModelAxes(graph);
  AddInteractiveCurveGroups(graph, gen, IDS_KIND_FIRST, 3);
}

void CChemiModelReportType::UpdateInteractiveGraph(CReportGraphData& graph, CChemStatReportGen& gen) {
  // The titles follow the user's units.
  SetupGraph(graph, 0);
  SetInteractiveModelAxes(graph);
  ForEachInteractiveCurve(graph, GetDataSetCount(gen), 3, [this](CReportGraphCurve& curve, uint16_t i, uint16_t k) {
    FillInteractiveCurves(curve, i < kMaxDataSets ? GetCalc(k, i) : nullptr, i == 0);
  });
}

void CChemiModelReportType::FillInteractiveCurves(CReportGraphCurve& curve, const CChemiModelCalc* calc,
                                                  bool withLine) {
  // Stored values of the plot's axes (logarithms of stored pressures and
  // quantities); the axes show them in the user's units.
  FillChemiInteractiveCurves(curve, calc, withLine, [calc](CReportGraphCurve& into, bool excluded) {
    std::vector<double> xs, ys;
    for (const CQdPoint& p : excluded ? calc->GetTransformedExcluded() : calc->GetTransformedFit()) {
      xs.push_back(p.x);
      ys.push_back(p.y);
    }
    into.SetCurveXYValues(xs, ys);
  });
}

CReportDataItemBase* CChemiModelReportType::BuildPage(uint16_t output, CSampleBase&, CReportPageData& page,
                                                      CChemStatReportGen* gen, CReportDataItemBase* after) {
  const int kind = GetOutputKind(output);
  if (kind == kMessages) return AddMessagesTable(page, after);
  if (!gen || gen->GetCount() == 0) {
    AddNoDataError();
    return after;
  }
  if (kind == kModelPlot) return BuildGraph(page, *gen, after, 0);
  if (kind == kIsothermPlot) return BuildGraph(page, *gen, after, 1);
  const uint16_t selected[] = {useFirst, useRepeat, useDifference};
  for (int k : {CAD::kFirst, CAD::kRepeat, CAD::kDifference})
    if (selected[k] && IsCalcUsable(GetCalc(k, 0))) after = BuildPointTable(k, page, BuildResultsTable(k, page, after));
  return after;
}
