#include "reports/python/MultiTypeEditor.h"

#include <algorithm>

#include "forms/Container.h"
#include "forms/QdFormView.h"
#include "platform/ui/DeferredCall.h"
#include "reports/framework/FormattedText.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportTables.h"
#include "reports/output/GraphRangeWin.h"

namespace NMultiType {

namespace {
constexpr int kPagePane = 1;
}

int CUDRInteractiveEdit::GraphOfPane(int pane) {
  switch (pane) {
    case 0: return 2;
    case 2: return 1;
    case 3: return 0;
    default: return -1;
  }
}

CUDRInteractiveEdit::CUDRInteractiveEdit(CContainer* frame, CUDRType& doc)
    : CQdEditor(IDD_UNIFIED_METHOD, frame, &doc, doc.GetFileSpec()),
      CInteractive(this, GetDialogTemplateExtent(IDD_UNIFIED_METHOD)),
      doc_(doc),
      subReport_(doc.GetSubReport()),
      script_(doc.GetScript()),
      alive_(std::make_shared<bool>(true)) {
  SetTitle(doc.GetDisplayName());
  if (!script_ || !subReport_ || !Exists()) return;
  doc_.SetInteractive(true);
  SetReportEditing(true);
  SetSplitFactors(0.5, 0.5);
  SetMinRightWidth(450);

  doc_.Run(CUDRType::EMode::kReadState);
  for (int pane : {3, 2, 0}) {
    const std::shared_ptr<SUDRGraph> graph = GraphFor(pane);
    if (!graph) continue;
    CUDRGraphBars* bars = BarsOf(*graph);
    if (bars && bars->mode == CUDRGraphBars::kRange) {
      // The script runs again when the drag ends, not on every move.
      CreateGraphRangeWin(pane, false);
      SetGraphRange(pane, bars->minimum, bars->maximum);
    } else {
      CreateGraphWin(pane, false);
    }
  }
  // The script's controls keep a column of their own at the right (the
  // form is as tall as five controls of every kind); the summary takes the
  // pane no graph uses.
  SetLayoutKind(5);
  SetupPage(kPagePane, doc.GetDisplayName());

  script_->GetSecondSet().LinkSubDialogs(script_->GetMainSet());
  // Attaching creates the controls' fields and binds them (InitFields).
  script_->GetMainSet().Attach(this, this);
  Recalculate();
  SetModified(false);

  std::weak_ptr<bool> alive = alive_;
  // Room for the form's column beside two columns of panes at least as
  // wide as it, and for the whole form's height.
  const plat::Size form = GetDialogTemplateExtent(IDD_UNIFIED_METHOD);
  const plat::Size preferred{std::max(3 * form.cx + 40, 1000), std::max(form.cy + 80, 700)};
  frame->SetSizeCallbacks([alive, preferred] { return alive.lock() && *alive.lock() ? preferred : plat::Size{}; },
                          [this, alive](plat::Size) {
    if (auto a = alive.lock(); a && *a) OnFrameLaidOut();
  });
  LayoutPanes();
}

CUDRInteractiveEdit::~CUDRInteractiveEdit() {
  *alive_ = false;
  if (CContainer* frame = GetDocumentFrame()) frame->SetSizeCallbacks({}, {});
  if (script_) {
    script_->GetMainSet().Detach();
    script_->GetSecondSet().Detach();
  }
  doc_.SetInteractive(false);
  SetReportEditing(false);
}

void CUDRInteractiveEdit::SetReportEditing(bool on) { MarkReportEditing(doc_, on); }

std::shared_ptr<SUDRGraph> CUDRInteractiveEdit::GraphFor(int pane) const {
  const int n = GraphOfPane(pane);
  if (n < 0 || !subReport_ || n >= static_cast<int>(subReport_->GetGraphCount())) return nullptr;
  return subReport_->GetGraph(n);
}

CUDRGraphBars* CUDRInteractiveEdit::BarsOf(const SUDRGraph& graph) const {
  if (!script_ || graph.xBarsId.IsEmpty()) return nullptr;
  return dynamic_cast<CUDRGraphBars*>(script_->GetMainSet().FindControl(graph.xBarsId));
}

void CUDRInteractiveEdit::Recalculate() {
  if (recalculating_ || !script_) return;
  recalculating_ = true;
  doc_.Run(CUDRType::EMode::kNone);
  script_->GetMainSet().RefreshFields(this);
  CInteractive::UpdateViews();
  recalculating_ = false;
}

void CUDRInteractiveEdit::UpdateViews() {
  if (recalculating_) {
    CInteractive::UpdateViews();
    return;
  }
  Recalculate();
}

void CUDRInteractiveEdit::RangeChanged(int pane, double low, double high) {
  if ((pane != 2 && pane != 3) || !subReport_ || subReport_->GetGraphCount() == 0) return;
  const std::shared_ptr<SUDRGraph> graph = GraphFor(pane);
  if (!graph) return;
  CUDRGraphBars* bars = BarsOf(*graph);
  if (!bars) return;
  bars->minimum = std::min(low, high);
  bars->maximum = std::max(low, high);
  Recalculate();
  SetModified(true);
  if (CContainer* frame = GetDocumentFrame()) frame->MarkModified();
}

void CUDRInteractiveEdit::FillGraph(int pane, CReportGraphData& item) {
  if (pane == kPagePane) return;
  const std::shared_ptr<SUDRGraph> graph = GraphFor(pane);
  if (!graph) return;
  item.SetTitle(CFormattedText(graph->title));
  BuildUDRGraph(*graph, item);
  ApplyUDRGraphCurves(*graph, item);
}

void CUDRInteractiveEdit::RefreshGraph(int pane, CReportGraphData& item) {
  if (pane == kPagePane) return;
  const std::shared_ptr<SUDRGraph> graph = GraphFor(pane);
  bool drawable = false;
  if (graph)
    for (const SUDRCurve& c : graph->curves) drawable = drawable || c.points.size() > 2;
  if (!drawable) {
    ShowTable(CStr(IDS_UM_TOO_FEW_POINTS), graph ? graph->title : CStr(), pane);
    return;
  }
  HideTable(pane);
  item.SetTitle(CFormattedText(graph->title));
  ApplyUDRGraphCurves(*graph, item);
  CUDRGraphBars* bars = BarsOf(*graph);
  if (!bars) return;
  // The bars show the control's range, also where the script changed it
  // (a saved state read back, say).
  if (dynamic_cast<CReportGraphRangeWin*>(GetGraphWin(pane)) && bars->mode == CUDRGraphBars::kRange)
    SetGraphRange(pane, bars->minimum, bars->maximum);
  if (!item.GetCurves().empty()) MarkPointsInRange(*item.GetCurve(0), bars->minimum, bars->maximum);
}

void CUDRInteractiveEdit::FillMainPage(CReportOptionsTable& table) {
  if (!subReport_) return;
  const std::shared_ptr<SUDRSummary> summary = subReport_->GetSummary(0);
  if (!summary) return;
  if (summary->sections.empty()) {
    FillUDRSummary(SUDRSummary::SSection{}, table);
    return;
  }
  FillUDRSummary(summary->sections.front(), table);
}

void CUDRInteractiveEdit::LayoutPanes() {
  if (!Exists()) return;
  const plat::Rect r = GetClientRect();
  if (r.Width() > 0 && r.Height() > 0) LayoutWindows(r.Width(), r.Height());
}

void CUDRInteractiveEdit::OnFrameLaidOut() {
  LayoutPanes();
  std::weak_ptr<bool> alive = alive_;
  plat::CallLater([this, alive] {
    if (auto a = alive.lock(); a && *a) LayoutPanes();
  });
}

}  // namespace NMultiType
