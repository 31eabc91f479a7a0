#include "gasads/ui/GasAdsUDREditorInteractive.h"

#include "forms/EditorBase.h"
#include "gasads/GAD.h"
#include "gasads/reports/GasAdsUDRType.h"
#include "gasads/ui/InteractiveReportPage.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportOptionsBase.h"
#include "reports/output/GraphRangeWin.h"
#include "reports/python/UDRSubReport.h"

namespace NGasAds {

namespace {
CStr Text(unsigned id) { return CStr(id); }

// The host's hooks, with marking modified held back while *quiet is set.
CInteractiveReport::SHooks Quietened(CInteractiveReport::SHooks hooks, const std::shared_ptr<bool>& quiet) {
  if (hooks.markModified)
    hooks.markModified = [mark = std::move(hooks.markModified), quiet] {
      if (!*quiet) mark();
    };
  return hooks;
}
}  // namespace

CUDRInteractive::CUDRInteractive(plat::Window* host, CUDRType* report, CReportType* isotherm,
                                 std::shared_ptr<::GADList> data, int slot, ISettingsAccess* settings, SHooks hooks)
    : CUDRInteractive(host, report, isotherm, std::move(data), slot, settings, std::move(hooks),
                      std::make_shared<bool>(false)) {}

CUDRInteractive::CUDRInteractive(plat::Window* host, CUDRType* report, CReportType* isotherm,
                                 std::shared_ptr<::GADList> data, int slot, ISettingsAccess* settings, SHooks hooks,
                                 std::shared_ptr<bool> quiet)
    : CInteractiveReport(host, plat::Size{300, 60}, report, isotherm, std::move(data), settings,
                         Quietened(std::move(hooks), quiet)),
      udr_(report), slot_(slot), starting_(std::move(quiet)) {
  if (udr_ && slot_ >= 0 && slot_ < 5) {
    auto state = udr_->GetGasState();
    outputs_ = state->subReports[static_cast<size_t>(slot_)];
    config_ = state->configs[static_cast<size_t>(slot_)];
  }
}

CUDRInteractive::~CUDRInteractive() {
  if (config_) config_->inInteractiveEdit = false;
  // The base clears the report's common flag; the report's own is cleared
  // here, so the report runs every slot again.
  if (active_ && udr_) udr_->SetBeingEdited(false);
}

void CUDRInteractive::Start() {
  if (!udr_ || !outputs_ || !config_ || GetDataSets()->empty()) return;
  active_ = true;
  config_->inInteractiveEdit = true;
  config_->range.Assign(udr_->GetPressureRange());
  udr_->SetBeingEdited(true);
  // The isotherm with the range: its first application runs the slot once
  // and is no edit of the user's.
  *starting_ = true;
  StartEditing(false);
  *starting_ = false;
  CreateGraphWin(kGraphPane, false);
  CreateGraphWin(kSecondGraphPane, false);
  const std::shared_ptr<SUDRSummary> summary = outputs_->GetSummary(0);
  SetupPage(kSummaryPane, summary ? summary->title : CStr(), 0.5);
  Redraw();
  ShowPlaceholders();
}

void CUDRInteractive::Recalculate() {
  if (!active_) return;
  ++runs_;
  udr_->DoPlotReport(*GetDataSets(), udr_->GetDataSetCount(*GetDataSets()));
  Redraw();
  ShowPlaceholders();
}

void CUDRInteractive::Rerun() {
  Recalculate();
  MarkModified();
}

bool CUDRInteractive::HasSummaryRows() const {
  const std::shared_ptr<SUDRSummary> s = outputs_ ? outputs_->GetSummary(0) : nullptr;
  if (!s) return false;
  for (const SUDRSummary::SSection& section : s->sections)
    if (!section.pairs.empty()) return true;
  return false;
}

void CUDRInteractive::ShowPlaceholders() {
  if (!outputs_) return;
  const unsigned graphs = outputs_->GetGraphCount();
  for (int pane : {kGraphPane, kSecondGraphPane}) {
    const unsigned needed = pane == kGraphPane ? 1 : 2;
    if (!GetGraphWin(pane)) continue;
    if (graphs >= needed) HideTable(pane);
    else ShowTable(Text(IDS_NOTE), Text(IDS_NO_GRAPH), pane);
  }
  if (GetMainTable()) {
    if (HasSummaryRows()) HideTable(kSummaryPane);
    else ShowTable(Text(IDS_NOTE), Text(IDS_NO_SUMMARY), kSummaryPane);
  }
}

void CUDRInteractive::BuildGraph(int pane, CReportGraphData& graph) {
  if (!outputs_ || (pane != kGraphPane && pane != kSecondGraphPane)) return;
  const std::shared_ptr<SUDRGraph> g = outputs_->GetGraph(pane == kGraphPane ? 0 : 1);
  if (!g) return;
  graph.ClearCurves();
  graph.SetTitle(CFormattedText(g->title));
  BuildUDRGraph(*g, graph);
  ApplyUDRGraphCurves(*g, graph);
}

void CUDRInteractive::UpdateGraph(int pane, CReportGraphData& graph) {
  if (!outputs_ || (pane != kGraphPane && pane != kSecondGraphPane)) return;
  const std::shared_ptr<SUDRGraph> g = outputs_->GetGraph(pane == kGraphPane ? 0 : 1);
  if (!g) {
    graph.ClearCurves();
    ShowTable(Text(IDS_NOTE), Text(IDS_NO_GRAPH), pane);
    return;
  }
  HideTable(pane);
  // A graph that appeared after the first run gets its axes too.
  graph.ClearCurves();
  graph.SetTitle(CFormattedText(g->title));
  BuildUDRGraph(*g, graph);
  ApplyUDRGraphCurves(*g, graph);
}

void CUDRInteractive::FillPageTable(CReportOptionsTable& table) {
  const std::shared_ptr<SUDRSummary> s = outputs_ ? outputs_->GetSummary(0) : nullptr;
  if (!s) return;
  for (const SUDRSummary::SSection& section : s->sections) FillUDRSummary(section, table);
}

void CUDRInteractive::OnRangeAndPointsChanged(int index, bool final, double low, double high,
                                              const CShortArray& excluded) {
  if (final && active_) ApplyRangeTo(config_->range, low, high, excluded);
  // Marks the points in the range (the base applies nothing while the
  // editor does not follow drags live).
  OnRangeSelected(index, false, low, high, excluded);
}

void CUDRInteractive::OnPointsToggled(int index, const CShortArray& excluded) {
  const CReportGraphRangeWin* iso = GetIsothermWin();
  const double low = iso ? iso->GetLow() : 0, high = iso ? iso->GetHigh() : 1;
  OnRangeAndPointsChanged(index, true, low, high, excluded);
}

// ---------------------------------------------------------------- install

void InstallUDRInteractiveEditors(SReportEditors& editors) {
  editors.interactive = [](CReportType& report, plat::Window* parent, CReportType* isotherm,
                           std::shared_ptr<void> generator, uint16_t view) {
    auto* udr = dynamic_cast<CUDRType*>(&report);
    if (!udr || view > 4) return false;
    const int slot = view;
    return OpenInteractiveReportPage(
        CUDRInteractive::IDD, report, parent, isotherm, std::move(generator),
        [udr, slot](CInteractiveReportPage::SContext& c) -> std::unique_ptr<CInteractiveReport> {
          auto e = std::make_unique<CUDRInteractive>(&c.page, udr, c.isotherm, c.data, slot, c.settings, c.hooks);
          e->Start();
          return e;
        });
  };
  editors.dialog = [](CReportType& report, CInteractive* editor, int) {
    auto* udr = dynamic_cast<CUDRType*>(&report);
    if (!udr) return false;
    auto* interactive = dynamic_cast<CUDRInteractive*>(editor);
    const int slot = interactive ? interactive->GetSlot() : 0;
    CUDRDlg dlg(CInteractiveReportPage::Of(editor), 1352, slot, udr->GetState(), udr, new CUDREditPressures(*udr),
                true);
    return dlg.RunModal();
  };
}

}  // namespace NGasAds
