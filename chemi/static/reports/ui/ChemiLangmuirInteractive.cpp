#include "chemi/static/reports/ui/ChemiLangmuirInteractive.h"

#include <algorithm>
#include <cmath>

#include "chemi/static/reports/ChemStatReportGen.h"
#include "chemi/static/reports/ChemiLangmuirReport.h"
#include "core/AdsorptionQuantities.h"
#include "reports/framework/ReportGraphData.h"

CChemiLangmuirInteractive::CChemiLangmuirInteractive(plat::Window* host, CChemiLangmuirReportType& report,
                                                     CChemiIsothermReport* isotherm,
                                                     std::shared_ptr<CChemStatReportGen> data,
                                                     ISettingsAccess* settings, SHooks hooks)
    : CChemStatInteractiveReport(host, plat::Size{600, 400}, &report, isotherm, data, settings, std::move(hooks)),
      langmuir_(report), gen_(std::move(data)) {}

void CChemiLangmuirInteractive::Start() {
  if (gen_) langmuir_.DoPlotReport(*gen_);
  CreateGraphRangeWin(0, true);
  SyncGraphRange();
  AddGraphPage(2, 0.4);
  SetupRangeGraph(true);
  UpdateViews();
}

// The plot holds stored values; its range window the ends in the same unit.
void CChemiLangmuirInteractive::SyncGraphRange() {
  const double lo = langmuir_.secondRange.GetLower(), hi = langmuir_.secondRange.GetUpper();
  if (langmuir_.dissociative)
    SetGraphRange(0, std::sqrt(std::max(lo, 0.0)), std::sqrt(std::max(hi, 0.0)));
  else
    SetGraphRange(0, lo, hi);
}

void CChemiLangmuirInteractive::RangeChanged(int pane, double low, double high) {
  if (pane != 0) return;
  double lo = std::min(low, high), hi = std::max(low, high);
  if (langmuir_.dissociative) {
    lo = lo < 0 ? 0 : lo * lo;
    hi = hi < 0 ? 0 : hi * hi;
  }
  // Held to the limits of the pressure format.
  const CFmtNum& f = PressureAbsFmt();
  langmuir_.secondRange.Set(std::clamp(lo, f.minimum, f.maximum), std::clamp(hi, f.minimum, f.maximum), 0);
  UpdateViews();
  MarkModified();
}

void CChemiLangmuirInteractive::FillGraph(int pane, CReportGraphData& graph) {
  if (pane != 0 || !gen_) return;
  langmuir_.SetupInteractiveGraph(graph, *gen_);
  langmuir_.UpdateInteractiveGraph(graph, *gen_);
}

void CChemiLangmuirInteractive::RefreshGraph(int pane, CReportGraphData& graph) {
  if (pane != 0 || !gen_) return;
  // The editor's choice of data sets changes how many curve groups there are.
  if (graph.GetCurves().size() != 3u * langmuir_.GetDataSetCount(*gen_)) langmuir_.SetupInteractiveGraph(graph, *gen_);
  langmuir_.UpdateInteractiveGraph(graph, *gen_);
}

void CChemiLangmuirInteractive::FillMainPage(CReportOptionsTable& table) {
  const uint16_t selected[] = {langmuir_.useFirst, langmuir_.useRepeat, langmuir_.useDifference};
  for (int k : {CAD::kFirst, CAD::kRepeat, CAD::kDifference})
    if (selected[k]) langmuir_.AddResultRows(table, k);
}

void CChemiLangmuirInteractive::OnUnitSelectionChange() {
  SyncGraphRange();
  CChemStatInteractiveReport::OnUnitSelectionChange();
}
