#include "chemi/static/reports/ChemiModelReportType.h"

#include <cmath>
#include <limits>

#include "chemi/static/reports/ChemStatReportGen.h"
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
                               (hasMessages_ ? 1 : 0));
}

bool CChemiModelReportType::UsesAllDataSets() {
  return (showModelPlot && GetModelPlotOptions().overlay) || (showIsothermPlot && GetIsothermPlotOptions().overlay);
}

int CChemiModelReportType::GetOutputKind(uint16_t output) const {
  int j = output;
  if (hasMessages_ && j-- == 0) return kMessages;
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

const CChemiModelCalc* CChemiModelReportType::GetCalc(int kind, size_t dataSet) const {
  if (kind < 0 || kind > 2 || dataSet >= static_cast<size_t>(kMaxDataSets)) return nullptr;
  return calcs_[static_cast<size_t>(kind)][dataSet].get();
}

void CChemiModelReportType::ClearCalcs() {
  for (auto& kind : calcs_)
    for (auto& c : kind) c.reset();
  warned_.fill(0);
  hasMessages_ = 0;
}

bool CChemiModelReportType::DoPlotReport(CChemStatReportGen& gen) {
  const uint16_t n = GetDataSetCount(gen);
  if (n == 0) {
    AddNoDataError();
    return false;
  }
  ClearCalcs();
  for (uint16_t i = 0; i < n; ++i) {
    if (i == 0) {
      AddMessageId(IDS_SAMPLE);
    } else {
      AddMessageId(IDS_OVERLAY);
      AddMessage(CStr(static_cast<unsigned>(IDS_OVERLAY_FILE)) + gen.GetAt(i)->file.GetCompactPath(54));
    }
    ComputeDataSet(i, gen);
    if (!CheckDataSet(i)) return false;
  }
  return true;
}

void CChemiModelReportType::ComputeDataSet(uint16_t i, CChemStatReportGen& gen) {
  const CChemStatDataSet* set = gen.GetAt(i);
  if (!set || i >= kMaxDataSets) return;
  for (int kind : {CAD::kFirst, CAD::kRepeat, CAD::kDifference})
    calcs_[static_cast<size_t>(kind)][i] = MakeCalc(*set, kind);
  if (calcs_[CAD::kFirst][i]->GetFitPoints().size() < 2) {
    AddMessageId(IDS_FIRST_FEW);
    return;
  }
  if (!useRepeat && !useDifference) return;
  if (calcs_[CAD::kRepeat][i]->GetFitPoints().size() < 2) AddMessageId(IDS_REPEAT_FEW);
  if (useDifference && calcs_[CAD::kDifference][i]->GetFitPoints().size() < 2) AddMessageId(IDS_DIFFERENCE_FEW);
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
  if (!said) {
    AddMessageId(IDS_COMPUTED);
    return true;
  }
  hasMessages_ = 1;
  if (i > 0 || usable > 0) {
    if (i < kMaxDataSets) warned_[i] = 1;
    return true;
  }
  return false;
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

CReportGraphCurve* CChemiModelReportType::AddDataSetCurve(CReportGraphData& graph, int kind, uint16_t series,
                                                          size_t dataSet, const CStr& title, int plot) const {
  const CChemiModelCalc* c = GetCalc(kind, dataSet);
  if (!c) return nullptr;
  // Stored values: the axes show them in the user's units.
  auto xs = CDataSetColumn::Create();
  auto ys = CDataSetColumn::Create();
  size_t rising = 0;
  if (plot == 1 && c->IsUsable()) {
    // The used points up to the first falling pressure as shown.
    const CUnits& pu = DPressureAbs().GetUnits();
    const auto& all = c->GetAllPoints();
    for (; rising < all.size(); ++rising) {
      if (rising > 0 && pu.ToDisplay(all[rising].x) < pu.ToDisplay(all[rising - 1].x)) break;
      xs->AddNumber(all[rising].x);
      ys->AddNumber(all[rising].y);
    }
  } else if (plot == 0) {
    AddModelPlotPoints(*c, *xs, *ys);
  }
  const COLORREF_t colour = GetSeriesColor(series);
  const COLORREF_t pale = PaleColor(colour, 0.5f);
  CReportGraphCurve* curve = graph.AddCurveWithData(title, xs, 1, ys, 2, nullptr, 0, {});
  curve->SetDrawMode(2);
  curve->SetLineColor(colour);
  curve->SetPenStyle(0);
  curve->SetVisible(true);
  if (plot == 1 && rising > 0) {
    // The model has no value at p <= 0: such points are left out of its line.
    auto mx = CDataSetColumn::Create();
    auto my = CDataSetColumn::Create();
    const auto& all = c->GetAllPoints();
    const auto& model = c->GetModel();
    for (size_t i = 0; i < rising && i < model.size(); ++i) {
      if (!std::isfinite(model[i])) continue;
      mx->AddNumber(all[i].x);
      my->AddNumber(model[i]);
    }
    graph.SetViewFlag(1);
    CReportGraphCurve* line = curve->AddTwin(CFormattedText(CStr(GetModelCurveId())));
    line->SetXData(mx, 1);
    line->SetYData(my, 2);
    line->SetDrawMode(1);
    line->SetSmooth(1);
    line->SetLineColor(pale);
    line->SetPenStyle(0);
    line->SetVisible(true);
  }
  if (plot == 0 && std::isfinite(c->GetFit().GetSlope()) && c->GetTransformedFit().size() >= 2)
    AddModelPlotLine(*c, *curve, pale);
  return curve;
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
  const size_t n = gen.GetCount();
  if (n == 0) return;
  SetupGraph(graph, plot);
  graph.SetViewFlag(1);
  const uint16_t selected[] = {useFirst, useRepeat, useDifference};
  uint16_t s = 0;
  const CStr base = gen.GetAt(0)->GetTitle();
  for (int k : {CAD::kFirst, CAD::kRepeat, CAD::kDifference}) {
    if (!selected[k] || !IsCalcUsable(GetCalc(k, 0))) continue;
    AddDataSetCurve(graph, k, s, 0, base + CStr(static_cast<unsigned>(IDS_CURVE_FIRST + k)), plot);
    ++s;
  }
  if (!const_cast<CChemiModelReportType*>(this)->UsesAllDataSets()) return;
  for (size_t i = 1; i < n; ++i) {
    CStr t = gen.GetAt(i)->GetTitle();
    if (IsDataSetWarned(i)) t = CStr(static_cast<unsigned>(IDS_FAILED_PREFIX)) + t;
    ++s;
    if (i >= static_cast<size_t>(kMaxDataSets)) continue;
    for (int k : {CAD::kFirst, CAD::kRepeat, CAD::kDifference}) {
      if (!selected[k] || !IsCalcUsable(GetCalc(k, i))) continue;
      if (CReportGraphCurve* curve =
              AddDataSetCurve(graph, k, s, i, t + CStr(static_cast<unsigned>(IDS_CURVE_FIRST + k)), plot))
        curve->SetSymbol(s, false);
    }
  }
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
  CReportGraphLine* line = curve.GetFitLine();
  if (line) {
    line->SetPolynomial(CNumFitState(CNumFitParams(0.0, 0.0)));
    line->visible = 0;
  }
  CReportGraphCurve* outside = curve.GetTwin();
  curve.ClearPoints();
  if (outside) outside->ClearPoints();
  if (!calc) return;
  // Stored values of the plot's axes (logarithms of stored pressures and
  // quantities); the axes show them in the user's units.
  auto fill = [](CReportGraphCurve* into, const std::vector<CQdPoint>& points) {
    if (!into) return;
    std::vector<double> xs, ys;
    for (const CQdPoint& p : points) {
      xs.push_back(p.x);
      ys.push_back(p.y);
    }
    into->SetCurveXYValues(xs, ys);
  };
  fill(&curve, calc->GetTransformedFit());
  fill(outside, calc->GetTransformedExcluded());
  const double slope = calc->GetFit().GetSlope();
  if (withLine && line && std::isfinite(slope) && std::fabs(slope) != std::numeric_limits<double>::max() &&
      calc->GetTransformedFit().size() >= 2) {
    line->SetPolynomial(CNumFitState(CNumFitParams(calc->GetFit().GetIntercept(), slope)));
    line->visible = 1;
  }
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
