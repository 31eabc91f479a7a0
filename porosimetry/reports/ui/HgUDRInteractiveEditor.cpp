#include "porosimetry/reports/ui/HgUDRInteractiveEditor.h"

#include "porosimetry/JaxtilReportOptions.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/reports/HgUDRType.h"
#include "porosimetry/reports/JaxtilPreparedData.h"
#include "porosimetry/reports/PorosimetrySummary.h"
#include "porosimetry/reports/ReductionQuantities.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportTables.h"
#include "reports/python/UDRSubReport.h"

CHgUDRInteractiveEditor::CHgUDRInteractiveEditor(CJaxtilSample& sample, NHgPoro::CUDRType& report, int slot,
                                                 CContainer* frame)
    : CQdEditor(IDD, frame, nullptr, CFileSpec()),
      CJaxtilInteractiveReport(this, IDD, &sample, &report, slot),
      sample_(sample),
      udr_(report),
      slot_(slot) {
  auto state = udr_.GetHgState();
  if (slot >= 0 && slot < 5 && state) {
    outputs_ = state->subReports[static_cast<size_t>(slot)];
    config_ = state->configs[static_cast<size_t>(slot)];
  }
  if (config_) {
    // While the editor is open the report's range is the slot's: the runs'
    // graph and the slot's pressure dialog both edit it there.
    config_->inInteractiveEdit = true;
    Act();
    RebuildPreparedData();
  }
  CreateGraphWin(kGraphPane, false);
  CreateGraphWin(kSecondGraphPane, false);
  SetupPage(kTablePane, CStr(), 0.5);
  CreateGraphRangeWin(kRangePane, true);
  const std::pair<double, double> r = GetReportRange();
  SetGraphRange(kRangePane, r.first, r.second);
  InitFields();
  SetTitle(GetUDRScriptSlotName(*udr_.GetState(), slot));
  UpdateViews();
  LayoutPanes();
}

CHgUDRInteractiveEditor::~CHgUDRInteractiveEditor() {
  if (config_) config_->inInteractiveEdit = false;
  if (udr_.GetActingSlot() == slot_) udr_.SetActingSlot(-1);
}

void CHgUDRInteractiveEditor::Act() {
  if (config_) udr_.SetActingSlot(slot_);
}

void CHgUDRInteractiveEditor::ApplyGraphRange(int pane, double low, double high) {
  Act();
  CJaxtilInteractiveReport::ApplyGraphRange(pane, low, high);
}

std::pair<double, double> CHgUDRInteractiveEditor::GetReportRange() const {
  if (!config_) return CJaxtilInteractiveReport::GetReportRange();
  return {config_->low.GetValue(), config_->high.GetValue()};
}

bool CHgUDRInteractiveEditor::OnContextCommand(int id, long extra) {
  Act();
  return CJaxtilInteractiveReport::OnContextCommand(id, extra);
}

void CHgUDRInteractiveEditor::UpdateViews() {
  if (config_) {
    Act();
    // The scripts read the summary's results: computed from this sample
    // first, as the report run does, not left from the last run.
    CJaxtilReportOptions* options = sample_.GetReportOptions();
    CHgReportListBase* list = options ? options->GetReportList() : nullptr;
    if (auto* summary = list ? dynamic_cast<CPorosimetrySummary*>(list->GetReport(NHgReportList::kSummary)) : nullptr) {
      CJaxtilPreparedData data(&sample_, summary);
      data.Compute(false);
      // Every result, the fractal dimensions too: a script may read any.
      summary->ComputeResults(data, true);
    }
    udr_.InitReport(sample_, true);
    ++runs_;
  }
  CInteractive::UpdateViews();
  ShowNotes();
}

void CHgUDRInteractiveEditor::ShowNotes() {
  if (!outputs_) return;
  const unsigned graphs = outputs_->GetGraphCount();
  for (int pane : {static_cast<int>(kGraphPane), static_cast<int>(kSecondGraphPane)}) {
    if (!GetGraphWin(pane)) continue;
    if (graphs >= (pane == kGraphPane ? 1u : 2u)) HideTable(pane);
    else ShowTable(CStr(), CStr(static_cast<unsigned>(IDS_NO_GRAPH)), pane);
  }
  const std::shared_ptr<SUDRSummary> summary = outputs_->GetSummary(0);
  if (summary && !summary->sections.empty()) HideTable(kTablePane);
  else ShowTable(CStr(), CStr(static_cast<unsigned>(IDS_NO_TABLE)), kTablePane);
}

void CHgUDRInteractiveEditor::FillGraph(int pane, CReportGraphData& graph) {
  if (pane == kRangePane) {
    Act();
    graph.SetUnitsContext(GetHgPoroUnitsContext());
    SetupPreparedDataGraph(graph);
    FillPreparedDataGraph(graph);
    return;
  }
  if (!outputs_ || (pane != kGraphPane && pane != kSecondGraphPane)) return;
  graph.ClearCurves();
  const std::shared_ptr<SUDRGraph> g = outputs_->GetGraph(pane == kGraphPane ? 0 : 1);
  if (!g) return;
  graph.SetTitle(CFormattedText(g->title));
  BuildUDRGraph(*g, graph);
  ApplyUDRGraphCurves(*g, graph);
}

void CHgUDRInteractiveEditor::FillMainPage(CReportOptionsTable& table) {
  // The slot's first summary as label and value rows.
  const std::shared_ptr<SUDRSummary> summary = outputs_ ? outputs_->GetSummary(0) : nullptr;
  if (!summary || summary->sections.empty()) return;
  table.SetTitle(summary->title);
  for (const auto& section : summary->sections) FillUDRSummary(section, table);
}
