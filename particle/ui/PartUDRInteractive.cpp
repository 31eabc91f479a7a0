#include "particle/ui/PartUDRInteractive.h"

#include "particle/ui/PartlibInteractive.h"

#include <algorithm>

#include "documents/ui/DocumentContainer.h"
#include "forms/Container.h"
#include "particle/PreparedData.h"
#include "particle/VedezeSample.h"
#include "particle/ParticleReportDesc.h"
#include "particle/reports/CombinedDesc.h"
#include "particle/reports/ParticleReportUnits.h"
#include "particle/reports/PartUserReport.h"
#include "particle/reports/RowGraphs.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MainFrame.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportTables.h"
#include "reports/output/ReportGraphWin.h"
#include "reports/python/UDREditor.h"
#include "reports/python/UDRSubReport.h"
#include "reports/output/ProgramSettingsAccess.h"

namespace NPartlib {

namespace {

plat::MenuItemInfo SlotMenuItem(int id, unsigned text, bool checked = false) {
  plat::MenuItemInfo m;
  m.id = id;
  m.text = CStr(text).Std();
  m.checked = checked;
  return m;
}

plat::MenuItemInfo SlotMenuSeparator() {
  plat::MenuItemInfo m;
  m.isSeparator = true;
  return m;
}

// The slot's first table, when it has one with at least one cell.
const SUDRTable::SSection* FirstTable(const CUDRSubReport* outputs) {
  for (int i = 0; outputs && i < outputs->GetSize(); ++i) {
    const SUDREntry e = outputs->GetEntry(static_cast<unsigned>(i));
    if (!e.table) continue;
    if (e.table->sections.empty() || e.table->sections.front().columns.empty() ||
        e.table->sections.front().columns.front().size() < 3)
      return nullptr;
    return &e.table->sections.front();
  }
  return nullptr;
}

}  // namespace

CUDRInteractiveEditor::CUDRInteractiveEditor(CContainer* container, CUDRType& report, int slot)
    : CQdEditor(IDD, container, nullptr, CFileSpec()),
      CInteractive(this, GetDialogTemplateExtent(IDD)),
      CInteractiveSizeVizi(ProgramSettingsAccess()),
      sample_(PartSampleOf(container)),
      report_(report),
      state_(report.GetPartState()),
      slot_(std::clamp(slot, 0, 4)) {
  if (state_) {
    outputs_ = state_->subReports[static_cast<size_t>(slot_)];
    config_ = state_->configs[static_cast<size_t>(slot_)];
  }
  // While the view lives its slot is marked as shown: the view's own runs
  // run it alone.
  if (config_) config_->inInteractiveEdit = true;
  SetReportEditing(true);
  RunShownSlots();
  CreateGraphWin(kFirstGraphPane, true);
  CreateGraphWin(kSecondGraphPane, true);
  CreateGraphWin(kSamplePane, true);
  const SUDRTable::SSection* table = FirstTable(outputs_.get());
  SetupPage(kTablePane, table ? table->columns.front().front() : CStr(static_cast<unsigned>(IDS_NO_TABLE)), 0.5);
  InitFields();
  RefreshSampleStatus(false);
  SetTitle(GetUDRScriptSlotName(*report_.GetState(), slot_));
  FollowWindowSize(container, *this, *this, [this] { LayoutPanes(); });
  // The scripts ran above; the views show what they gave.
  refreshing_ = true;
  Refresh();
  refreshing_ = false;
  LayoutPanes();
}

CUDRInteractiveEditor::~CUDRInteractiveEditor() {
  if (config_) config_->inInteractiveEdit = false;
  SetReportEditing(false);
  if (CContainer* frame = GetDocumentFrame()) frame->SetSizeCallbacks({}, {});
  data_.reset();
}

void CUDRInteractiveEditor::SetReportEditing(bool on) { MarkReportEditing(report_, on); }

void CUDRInteractiveEditor::RunShownSlots() {
  if (!sample_) return;
  // A report run of the sample meanwhile runs every slot again.
  report_.shownSlotsOnly = true;
  report_.InitReport(*sample_);
  report_.shownSlotsOnly = false;
}

void CUDRInteractiveEditor::Refresh() {
  if (!refreshing_) RunShownSlots();
  data_.reset();
  if (sample_) data_ = sample_->PrepareData();
  CInteractive::UpdateViews();
  ShowMessages();
}

void CUDRInteractiveEditor::ShowMessages() {
  const unsigned graphs = outputs_ ? outputs_->GetGraphCount() : 0;
  const CStr noGraph(static_cast<unsigned>(IDS_NO_GRAPH));
  if (graphs == 0) ShowTable(CStr(), noGraph, kFirstGraphPane);
  else HideTable(kFirstGraphPane);
  if (graphs < 2) ShowTable(CStr(), noGraph, kSecondGraphPane);
  else HideTable(kSecondGraphPane);
}

void CUDRInteractiveEditor::FillGraph(int pane, CReportGraphData& graph) {
  if (pane == kSamplePane) {
    // The sample's own distribution, as its combined report draws it.
    graph.Reset();
    graph.SetUnitsContext(GetPartLibUnitsContext());
    auto* combined = sample_ ? dynamic_cast<CVedezeCombinedDesc*>(
                                   sample_->GetReportList().FindReport(CVedezeReportList::kCombinedId).get())
                             : nullptr;
    if (CRowGraphDesc* cumulative = combined ? combined->GetCumulativeGraph() : nullptr; cumulative && data_)
      cumulative->DrawGraph(graph, *data_);
    graph.SaveAxisScales();
    return;
  }
  if (pane != kFirstGraphPane && pane != kSecondGraphPane) return;
  graph.Reset();
  graph.SetUnitsContext(GetPartLibUnitsContext());
  const std::shared_ptr<SUDRGraph> g = outputs_ ? outputs_->GetGraph(pane == kFirstGraphPane ? 0 : 1) : nullptr;
  if (!g) return;
  BuildUDRGraph(*g, graph);
  ApplyUDRGraphCurves(*g, graph);
}

void CUDRInteractiveEditor::FillMainPage(CReportOptionsTable& table) {
  // The first table's columns, one row per line: the first column's cell as
  // the label, the others after it.
  const SUDRTable::SSection* t = FirstTable(outputs_.get());
  if (!t) {
    table.AddTextRow(CStr(static_cast<unsigned>(IDS_NO_TABLE)), CStr());
    return;
  }
  const size_t rows = t->columns.front().size();
  for (size_t k = 2; k < rows; ++k) {
    CStr value;
    for (size_t j = 1; j < t->columns.size(); ++j) {
      if (k >= t->columns[j].size()) continue;
      if (!value.IsEmpty()) value += CStr(u"  ");
      value += t->columns[j][k];
    }
    table.AddTextRow(t->columns.front()[k], value);
  }
}

plat::Rect CUDRInteractiveEditor::GetPaneRect(int pane, int width, int height, int splitX, int splitY) const {
  plat::Rect r = CInteractive::GetPaneRect(pane, width, height, splitX, splitY);
  // The form's note stays above the table.
  if (pane == kTablePane) r.top = std::min(r.bottom, r.top + GetDialogTemplateExtent(IDD).cy);
  return r;
}

int CUDRInteractiveEditor::AddContextItems(std::vector<plat::MenuItemInfo>& menu, int pos) {
  const std::vector<plat::MenuItemInfo> items{SlotMenuItem(ID_SELECT_REPORT, IDS_SELECT_REPORT, report_.GetEnabled() != 0),
                                              SlotMenuSeparator(), SlotMenuItem(ID_SLOT_OPTIONS, IDS_SLOT_OPTIONS),
                                              SlotMenuSeparator()};
  const size_t at = std::min<size_t>(pos < 0 ? 0 : static_cast<size_t>(pos), menu.size());
  menu.insert(menu.begin() + static_cast<std::ptrdiff_t>(at), items.begin(), items.end());
  return static_cast<int>(items.size());
}

bool CUDRInteractiveEditor::OnContextCommand(int id, long /*extra*/) {
  if (id == ID_SELECT_REPORT) {
    report_.SetEnabled(report_.GetEnabled() ? 0 : 1);
    MarkModified();
    return true;
  }
  if (id != ID_SLOT_OPTIONS) return id >= 65536;
  // The slot's scripts stay approved for the sample they run on; Cancel
  // puts the report back as it was.
  CUDRDlg dialog(this, IDD_SLOT, slot_, report_.GetState(), static_cast<CParticleReport*>(&report_),
                 report_.GetScriptSource());
  if (!dialog.RunModal()) return true;
  Refresh();
  MarkModified();
  // What the slot runs is the document's: it is saved at once.
  if (auto* frame = dynamic_cast<CDocumentContainer*>(GetDocumentFrame())) frame->Save(0);
  return true;
}

void CUDRInteractiveEditor::MarkModified() {
  SetModified(true);
  if (CContainer* frame = GetDocumentFrame()) frame->SetModified(true);
}

void CUDRInteractiveEditor::LayoutPanes() {
  if (!Exists()) return;
  const plat::Rect r = GetClientRect();
  if (r.Width() > 0 && r.Height() > 0) LayoutWindows(r.Width(), r.Height());
}

bool OpenUDRInteractive(CUDRType& report, CContainer* container, int slot) {
  if (!container || slot < 0 || slot > 4 || !GetDialogTemplateSize(CUDRInteractiveEditor::IDD).created) return false;
  auto* editor = new CUDRInteractiveEditor(container, report, slot);
  if (editor->Exists()) return true;
  delete editor;
  return false;
}

}  // namespace NPartlib
