#include "chemi/static/reports/ui/ChemiModelInteractive.h"

#include <algorithm>
#include <cmath>

#include "chemi/static/reports/ChemStatReportGen.h"
#include "chemi/static/reports/ChemiModelReportType.h"
#include "chemi/static/reports/ChemiFreundlichReport.h"
#include "chemi/static/reports/ChemiTemkinReport.h"
#include "chemi/static/reports/ui/ChemStatInteractivePage.h"
#include "chemi/static/reports/ui/ChemiFreundlichEditor.h"
#include "chemi/static/reports/ui/ChemiTemkinEditor.h"
#include "core/AdsorptionQuantities.h"
#include "reports/framework/ReportGraphData.h"

CChemiModelInteractive::CChemiModelInteractive(plat::Window* host, CChemiModelReportType& report,
                                               CChemiIsothermReport* isotherm, std::shared_ptr<CChemStatReportGen> data,
                                               ISettingsAccess* settings, SHooks hooks)
    : CChemStatInteractiveReport(host, plat::Size{600, 400}, &report, isotherm, data, settings, std::move(hooks)),
      model_(report), gen_(std::move(data)), natural_(dynamic_cast<CChemiTemkinReportType*>(&report) != nullptr) {}

void CChemiModelInteractive::Start() {
  if (gen_) model_.DoPlotReport(*gen_);
  CreateGraphRangeWin(0, true);
  SyncGraphRange();
  AddGraphPage(2, 0.4);
  SetupRangeGraph(true);
  UpdateViews();
}

// The plot holds logarithms of stored pressures; p <= 0 has none.
double CChemiModelInteractive::ToAxis(double p) const {
  if (!(p > 0)) return 1e-9;
  return natural_ ? std::log(p) : std::log10(p);
}

double CChemiModelInteractive::FromAxis(double x) const { return natural_ ? std::exp(x) : std::pow(10.0, x); }

void CChemiModelInteractive::SyncGraphRange() {
  SetGraphRange(0, ToAxis(model_.secondRange.GetLower()), ToAxis(model_.secondRange.GetUpper()));
}

void CChemiModelInteractive::Recalculate() {
  model_.ClearMessages();
  if (gen_) model_.DoPlotReport(*gen_);
  UpdateViews();
}

void CChemiModelInteractive::RangeChanged(int pane, double low, double high) {
  if (pane != 0) return;
  const double lo = FromAxis(std::min(low, high)), hi = FromAxis(std::max(low, high));
  // Held to the limits of the pressure format.
  const CFmtNum& f = PressureAbsFmt();
  model_.secondRange.Set(std::clamp(lo, f.minimum, f.maximum), std::clamp(hi, f.minimum, f.maximum), 0);
  Recalculate();
  MarkModified();
}

void CChemiModelInteractive::FillGraph(int pane, CReportGraphData& graph) {
  if (pane != 0 || !gen_) return;
  model_.SetupInteractiveGraph(graph, *gen_);
  model_.UpdateInteractiveGraph(graph, *gen_);
}

void CChemiModelInteractive::RefreshGraph(int pane, CReportGraphData& graph) {
  if (pane != 0 || !gen_) return;
  // The editor's choice of data sets changes how many curve groups there are.
  if (graph.GetCurves().size() != 3u * model_.GetDataSetCount(*gen_)) model_.SetupInteractiveGraph(graph, *gen_);
  model_.UpdateInteractiveGraph(graph, *gen_);
}

void CChemiModelInteractive::FillMainPage(CReportOptionsTable& table) {
  const uint16_t selected[] = {model_.useFirst, model_.useRepeat, model_.useDifference};
  for (int k : {CAD::kFirst, CAD::kRepeat, CAD::kDifference})
    if (selected[k]) model_.AddResultRows(table, k);
}

void CChemiModelInteractive::OnUnitSelectionChange() {
  SyncGraphRange();
  CChemStatInteractiveReport::OnUnitSelectionChange();
}

namespace {

// The page of a model report's interactive editor: its form's choices
// recompute at once.
bool OpenChemiModelPage(CChemStatReportType& report, plat::Window* parent, CChemiIsothermReport* isotherm,
                        std::shared_ptr<CChemStatReportGen> gen, uint16_t) {
  auto* model = dynamic_cast<CChemiModelReportType*>(&report);
  if (!model) return false;
  auto* freundlich = dynamic_cast<CChemiFreundlichReportType*>(model);
  auto* temkin = dynamic_cast<CChemiTemkinReportType*>(model);
  const int form = freundlich ? static_cast<int>(NChemiFreundlichFields::IDD_INTERACTIVE)
                              : static_cast<int>(NChemiTemkinFields::IDD_INTERACTIVE);
  if (!freundlich && !temkin) return false;
  return OpenChemStatInteractivePage(
      form, report, parent, isotherm, std::move(gen), [model, freundlich, temkin](CChemStatInteractivePage::SContext& c) {
        auto x = std::make_unique<CChemiModelInteractive>(&c.page, *model, c.isotherm, c.data, c.settings, c.hooks);
        // The choices change the record: recomputed and marked at once.
        auto recalculate = [editor = x.get(), page = &c.page] {
          editor->Recalculate();
          page->SetModified(true);
        };
        if (freundlich) AddChemiFreundlichFields(c.page, c.page, *freundlich, true, recalculate);
        else AddChemiTemkinFields(c.page, c.page, *temkin, true, recalculate);
        x->Start();
        return std::unique_ptr<CChemStatInteractiveReport>(std::move(x));
      });
}

}  // namespace

void InstallChemiModelInteractiveEditors() {
  CChemStatReportType::SetInteractiveEditor(CChemiFreundlichReportType::kListId, OpenChemiModelPage);
  CChemStatReportType::SetInteractiveEditor(CChemiTemkinReportType::kListId, OpenChemiModelPage);
}
