#include "chemi/static/reports/ui/ChemStatAnalysisInteractive.h"

#include <algorithm>

#include "chemi/static/reports/ChemStatAnalysisReportType.h"
#include "chemi/static/reports/ChemStatReportGen.h"
#include "core/AdsorptionQuantities.h"
#include "reports/framework/ReportGraphData.h"

CChemiAnalysisInteractive::CChemiAnalysisInteractive(plat::Window* host, CChemStatAnalysisReportType& report,
                                                     CChemiIsothermReport* isotherm,
                                                     std::shared_ptr<CChemStatReportGen> data,
                                                     ISettingsAccess* settings, SHooks hooks)
    : CChemStatInteractiveReport(host, plat::Size{600, 400}, &report, isotherm, data, settings, std::move(hooks)),
      analysis_(report), gen_(std::move(data)) {}

void CChemiAnalysisInteractive::Start() {
  if (gen_) analysis_.DoPlotReport(*gen_);
  CreateGraphRangeWin(0, true);
  ShowFitRange();
  AddGraphPage(2, 0.5);
  SetupRangeGraph(true);
  UpdateViews();
}

// The analysis graph holds stored pressures and its range window its ends in
// the same unit; the axis draws both in the user's unit.
void CChemiAnalysisInteractive::ShowFitRange() {
  SetGraphRange(0, analysis_.secondRange.GetLower(), analysis_.secondRange.GetUpper());
}

void CChemiAnalysisInteractive::RangeChanged(int pane, double low, double high) {
  if (pane != 0) return;
  // Held to the limits of the pressure format.
  const CFmtNum& f = PressureAbsFmt();
  const double lo = std::clamp(std::min(low, high), f.minimum, f.maximum);
  const double hi = std::clamp(std::max(low, high), f.minimum, f.maximum);
  analysis_.secondRange.Set(lo, hi, 0);
  UpdateViews();
  MarkModified();
}

void CChemiAnalysisInteractive::FillGraph(int pane, CReportGraphData& graph) {
  if (pane != 0 || !gen_) return;
  analysis_.BuildInteractiveGraph(graph, *gen_);
  analysis_.UpdateInteractiveGraph(graph, *gen_);
}

void CChemiAnalysisInteractive::RefreshGraph(int pane, CReportGraphData& graph) {
  if (pane != 0 || !gen_) return;
  // The editor's choice of data sets changes how many curves there are.
  if (graph.GetCurves().size() != analysis_.CurvesPerDataSet() * analysis_.GetDataSetCount(*gen_))
    analysis_.BuildInteractiveGraph(graph, *gen_);
  analysis_.UpdateInteractiveGraph(graph, *gen_);
}

void CChemiAnalysisInteractive::FillMainPage(CReportOptionsTable& table) {
  if (analysis_.showFirstResults) analysis_.AddResultRows(table, 0);
  if (analysis_.showRepeatResults) analysis_.AddResultRows(table, 1);
  if (analysis_.showDifferenceResults) analysis_.AddResultRows(table, 2);
}

void CChemiAnalysisInteractive::OnUnitSelectionChange() {
  ShowFitRange();
  CChemStatInteractiveReport::OnUnitSelectionChange();
}
