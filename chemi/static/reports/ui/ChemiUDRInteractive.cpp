#include "chemi/static/reports/ui/ChemiUDRInteractive.h"
#include "chemi/static/reports/ui/ChemiUDREditor.h"

#include <algorithm>
#include <vector>

#include "chemi/static/reports/ChemStatReportGen.h"
#include "chemi/static/reports/ChemiUDRType.h"
#include "chemi/static/reports/ui/ChemStatInteractivePage.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportTables.h"
#include "reports/python/UDREditor.h"
#include "reports/python/UDRSubReport.h"

namespace NStaticChemi {

namespace {

// The editors that hold a slot: the slot, and the report, stay marked as
// edited until the last editor on them closes.
std::vector<CUDRInteractiveEditor*>& LiveEditors() {
  static std::vector<CUDRInteractiveEditor*> live;
  return live;
}

bool SameRange(const CPressureRange& a, const CPressureRange& b) {
  return a.GetLower() == b.GetLower() && a.GetUpper() == b.GetUpper();
}

}  // namespace

CUDRInteractiveEditor::CUDRInteractiveEditor(plat::Window* host, CUDRType& report, CChemiIsothermReport* isotherm,
                                             std::shared_ptr<CChemStatReportGen> data, int slot,
                                             ISettingsAccess* settings, SHooks hooks)
    : CChemStatInteractiveReport(host, plat::Size{600, 400}, &report, isotherm, data, settings, std::move(hooks)),
      udr_(report), gen_(std::move(data)), slot_(slot) {
  if (slot_ >= 0 && slot_ < 5) {
    auto state = udr_.GetChemiState();
    outputs_ = state->subReports[static_cast<size_t>(slot_)];
    config_ = state->configs[static_cast<size_t>(slot_)];
  }
}

CUDRInteractiveEditor::~CUDRInteractiveEditor() {
  if (!active_) return;
  auto& live = LiveEditors();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  bool slotOpen = false, reportOpen = false;
  for (const CUDRInteractiveEditor* e : live) {
    if (&e->udr_ != &udr_) continue;
    reportOpen = true;
    if (e->config_ == config_) slotOpen = true;
  }
  config_->inInteractiveEdit = slotOpen;
  udr_.SetBeingEdited(reportOpen);
}

void CUDRInteractiveEditor::Start() {
  if (!outputs_ || !config_ || !gen_ || gen_->GetCount() == 0) return;
  active_ = true;
  LiveEditors().push_back(this);
  config_->inInteractiveEdit = true;
  udr_.SetBeingEdited(true);
  udr_.firstRange.Assign(config_->range);
  CreateGraphWin(kGraphPane, false);
  CreateGraphWin(kSecondGraphPane, false);
  SetupPage(kTablePane, CStr(), 0.5);
  // Computes once with the slot's range.
  SetupRangeGraph(false);
  ShowNotes();
}

void CUDRInteractiveEditor::UpdateViews() {
  if (active_) {
    if (fromWindow_) {
      config_->range.Assign(udr_.firstRange);
    } else if (!SameRange(config_->range, udr_.firstRange)) {
      udr_.firstRange.Assign(config_->range);
      ShowReportRange();
    }
    ++runs_;
  }
  CChemStatInteractiveReport::UpdateViews();
  if (active_) ShowNotes();
}

void CUDRInteractiveEditor::RefreshSlotViews(const CUDRType& report, int slot) {
  // A copy: a refresh may open or close editors.
  const std::vector<CUDRInteractiveEditor*> live = LiveEditors();
  for (CUDRInteractiveEditor* e : live) {
    if (&e->udr_ != &report || e->slot_ != slot) continue;
    if (std::find(LiveEditors().begin(), LiveEditors().end(), e) == LiveEditors().end()) continue;
    if (e->refresh_) e->refresh_();
    else e->UpdateViews();
  }
}

void CUDRInteractiveEditor::OnRangeAndPointsChanged(int index, bool final, double low, double high,
                                                    const CShortArray& excluded) {
  fromWindow_ = true;
  CChemStatInteractiveReport::OnRangeAndPointsChanged(index, final, low, high, excluded);
  fromWindow_ = false;
}

void CUDRInteractiveEditor::OnPointsToggled(int index, const CShortArray& excluded) {
  fromWindow_ = true;
  CChemStatInteractiveReport::OnPointsToggled(index, excluded);
  fromWindow_ = false;
}

void CUDRInteractiveEditor::OnUnitSelectionChange() {
  // The window shows this slot's range in the new units, whichever editor
  // moved the shared first range last.
  if (active_) udr_.firstRange.Assign(config_->range);
  CChemStatInteractiveReport::OnUnitSelectionChange();
}

std::shared_ptr<SUDRTable> CUDRInteractiveEditor::FirstTable() const {
  if (!outputs_) return nullptr;
  for (int i = 0; i < outputs_->GetSize(); ++i)
    if (const SUDREntry e = outputs_->GetEntry(static_cast<unsigned>(i)); e.table) return e.table;
  return nullptr;
}

void CUDRInteractiveEditor::ShowNotes() {
  if (!outputs_) return;
  const unsigned graphs = outputs_->GetGraphCount();
  const CStr noGraph(static_cast<unsigned>(CUDRType::IDS_NO_GRAPH));
  for (int pane : {static_cast<int>(kGraphPane), static_cast<int>(kSecondGraphPane)}) {
    if (!GetGraphWin(pane)) continue;
    if (graphs >= (pane == kGraphPane ? 1u : 2u)) HideTable(pane);
    else ShowTable(CStr(), noGraph, pane);
  }
  const std::shared_ptr<SUDRTable> table = FirstTable();
  const bool cells = table && !table->sections.empty() && !table->sections[0].columns.empty() &&
                     table->sections[0].columns[0].size() > 2;
  if (cells) HideTable(kTablePane);
  else ShowTable(CStr(), CStr(static_cast<unsigned>(CUDRType::IDS_NO_TABLE)), kTablePane);
}

void CUDRInteractiveEditor::FillGraph(int pane, CReportGraphData& graph) {
  if (!outputs_ || (pane != kGraphPane && pane != kSecondGraphPane)) return;
  graph.ClearCurves();
  const std::shared_ptr<SUDRGraph> g = outputs_->GetGraph(pane == kGraphPane ? 0 : 1);
  if (!g) return;
  graph.SetTitle(CFormattedText(g->title));
  BuildUDRGraph(*g, graph);
  ApplyUDRGraphCurves(*g, graph);
}

void CUDRInteractiveEditor::RefreshGraph(int pane, CReportGraphData& graph) { FillGraph(pane, graph); }

void CUDRInteractiveEditor::FillMainPage(CReportOptionsTable& table) {
  // The first table's rows: its first column as labels, the others joined.
  const std::shared_ptr<SUDRTable> t = FirstTable();
  if (!t || t->sections.empty()) return;
  const auto& columns = t->sections[0].columns;
  if (columns.empty()) return;
  table.SetTitle(columns[0].empty() ? CStr() : columns[0][0]);
  for (size_t row = 2; row < columns[0].size(); ++row) {
    CStr values;
    for (size_t c = 1; c < columns.size(); ++c) {
      if (row >= columns[c].size()) continue;
      if (c > 1) values += CStr(u"   ");
      values += columns[c][row];
    }
    table.AddTextRow(columns[0][row], values);
  }
}

namespace {

bool OpenChemiUDRPage(CChemStatReportType& report, plat::Window* parent, CChemiIsothermReport* isotherm,
                      std::shared_ptr<CChemStatReportGen> gen, uint16_t index) {
  auto* udr = dynamic_cast<CUDRType*>(&report);
  if (!udr || index > 4) return false;
  const int slot = index;
  return OpenChemStatInteractivePage(
      CUDRInteractiveEditor::IDD, report, parent, isotherm, std::move(gen),
      [udr, slot](CChemStatInteractivePage::SContext& c) {
        // The options from the graph's menu: the one-slot dialog; the
        // slot's range is dragged on the isotherm.
        c.hooks.editOptions = [udr, slot, page = &c.page] {
          CUDRDlg dlg(page, CUDRType::kSlotDialog, slot, udr->GetState(), udr, udr->GetScriptSource(),
                      new CUDREditPressures(*udr));
          if (!dlg.RunModal()) return false;
          // The slot's range, as its Pressures button left it, is the one
          // the range window edits; a cancelled dialog put the slot back.
          udr->firstRange.Assign(udr->GetChemiState()->configs[static_cast<size_t>(slot)]->range);
          return true;
        };
        auto x = std::make_unique<CUDRInteractiveEditor>(&c.page, *udr, c.isotherm, c.data, slot, c.settings, c.hooks);
        x->SetRefresh([page = &c.page] { page->OnOptionsChanged(); });
        x->Start();
        return std::unique_ptr<CChemStatInteractiveReport>(std::move(x));
      });
}

}  // namespace

void InstallChemiUDRInteractiveEditors() {
  CChemStatReportType::SetInteractiveEditor(CUDRType::kListId, OpenChemiUDRPage);
}

}  // namespace NStaticChemi
