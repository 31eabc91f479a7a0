#include "reports/output/Interactive.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "documents/FileSubsystem.h"
#include "platform/ui/Window.h"
#include "reports/output/BlankWin.h"
#include "reports/framework/Report.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportTables.h"
#include "reports/output/ReportPageWin.h"
#include "reports/output/ReportGraphWin.h"

namespace {
// The selection column of a curve is not drawn on any axis.
constexpr int kNoAxis = -1;
constexpr int kSelectionSlot = 4;
// The name of a pane's table page (and the label of its row).
constexpr unsigned IDS_PANE_TABLE = 3111;
constexpr unsigned IDS_RESULTS_PAGE = 1893;
constexpr int kTableWidth = 450;
constexpr double kPaneTableLabelShare = 0.2;

void Destroy(plat::Window* w) {
  if (w && w->Exists()) w->DestroyWindow();
}

// Which open editor shows which report (UI thread only).
std::vector<std::pair<const CReport*, const CInteractive*>>& ShownReports() {
  static std::vector<std::pair<const CReport*, const CInteractive*>> shown;
  return shown;
}
}  // namespace

CInteractive::CInteractive(plat::Window* host, plat::Size templateExtent)
    : host_(host), extent_(templateExtent), model_(CStr()) {}

void CInteractive::MarkReportEditing(CReport& report, bool on) {
  auto& shown = ShownReports();
  const std::pair<const CReport*, const CInteractive*> mine{&report, this};
  std::erase(shown, mine);
  if (on) shown.push_back(mine);
  const bool still = std::any_of(shown.begin(), shown.end(), [&](const auto& e) { return e.first == &report; });
  report.SetBeingEdited(still);
}

CInteractive::~CInteractive() {
  // An editor that did not clear its reports leaves no stale entry behind
  // (the reports themselves may be gone by now).
  std::erase_if(ShownReports(), [this](const auto& e) { return e.second == this; });
  for (int p = 0; p < kPanes; ++p) {
    Destroy(windows_[p].get());
    Destroy(paneTableWins_[p].get());
    Destroy(blanks_[p].get());
  }
  Destroy(mainWin_.get());
  Destroy(secondWin_.get());
}

void CInteractive::SetupPage(int pane, const CStr& title, double split) {
  if (pane < 0 || pane >= kPanes) return;
  CreatePaneTable(pane, title);
  mainPane_ = pane;
  mainPage_ = model_.AddPage(title);
  mainTable_ = std::make_shared<CReportOptionsTable>(mainPage_.get(), CFormattedText(title), 0, kTableWidth);
  mainTable_->SetLabelShare(split);
  mainTable_->SetFocusable(true);
  mainWin_ = std::make_shared<CReportPageWin>(2);
  if (host_) mainWin_->Create(title, plat::Rect{}, *host_);
  mainWin_->AttachPage(mainPage_.get());
}

void CInteractive::AddGraphPage(int pane, double split) {
  SetupPage(pane, CStr().LoadString(IDS_RESULTS_PAGE), split);
}

void CInteractive::SetupTablePage(int pane, const CStr& title) {
  if (pane < 0 || pane >= kPanes) return;
  CreatePaneTable(pane, CStr().LoadString(IDS_PANE_TABLE));
  secondPane_ = pane;
  secondPage_ = model_.AddPage(title);
  secondTable_ = CreateSecondPageTable(*secondPage_);
  if (!secondTable_) return;
  secondTable_->SetFocusable(true);
  secondWin_ = std::make_shared<CReportPageWin>(2);
  if (host_) secondWin_->Create(title, plat::Rect{}, *host_);
  secondWin_->AttachPage(secondPage_.get());
}

void CInteractive::CreatePaneTable(int pane, const CStr& title) {
  CStr name = CStr().LoadString(IDS_PANE_TABLE);
  name += CStr::FromUtf8(std::to_string(pane));
  std::shared_ptr<CReportPageData> page = model_.FindPage(name);
  if (page) page->ClearItems();
  else page = model_.AddPage(name);
  // A table built again replaces the old one's window.
  Destroy(paneTableWins_[pane].get());
  paneTables_[pane] = std::make_shared<CReportOptionsTable>(page.get(), CFormattedText(title), 0, kTableWidth);
  // A pane's table holds a message: a narrow label, room for the text.
  paneTables_[pane]->SetLabelShare(kPaneTableLabelShare);
  paneTables_[pane]->SetFocusable(true);
  auto win = std::make_shared<CReportPageWin>(2);
  if (host_) {
    win->Create(name, plat::Rect{}, *host_);
    win->ShowWindow(false);
  }
  win->AttachPage(page.get());
  paneTableWins_[pane] = std::move(win);
  tableShown_[pane] = false;
}

CReportOptionsTable* CInteractive::GetPaneTable(int pane) const {
  return pane >= 0 && pane < kPanes ? paneTables_[pane].get() : nullptr;
}

CReportPageWin* CInteractive::GetPaneTableWin(int pane) const {
  return pane >= 0 && pane < kPanes ? paneTableWins_[pane].get() : nullptr;
}

void CInteractive::ShowTable(const CStr& title, const CStr& text, int pane) {
  CReportOptionsTable* table = GetPaneTable(pane);
  CReportPageWin* win = GetPaneTableWin(pane);
  if (!table || !win) return;
  tableShown_[pane] = true;
  table->Clear();
  if (text.IsEmpty()) {
    table->SetTitle(CStr());
    table->AddTextRow(CStr(), CStr());
  } else {
    table->SetTitle(title);
    table->AddTextRow(CStr().LoadString(IDS_PANE_TABLE), text);
  }
  win->OnItemUpdate(0);
  if (win->Exists()) {
    win->ShowWindow(true);
    win->InvalidateWindow(false);
  }
  plat::Window* under = GetPaneWindow(pane);
  if (under && under->Exists()) under->ShowWindow(false);
}

void CInteractive::HideTable(int pane) {
  if (!IsTableShown(pane)) return;
  tableShown_[pane] = false;
  CReportPageWin* win = GetPaneTableWin(pane);
  if (win && win->Exists()) win->ShowWindow(false);
  plat::Window* under = GetPaneWindow(pane);
  if (under && under->Exists()) {
    under->ShowWindow(true);
    under->InvalidateWindow(false);
  }
}

CBlankWin* CInteractive::CreateBlankWin(int pane) {
  if (pane < 0 || pane >= kPanes) return nullptr;
  Destroy(blanks_[pane].get());
  auto blank = std::make_shared<CBlankWin>();
  if (host_) blank->Create(*host_, plat::Rect{}, (CStr(u"Blank") + CStr::FromUtf8(std::to_string(pane))).GetString());
  blanks_[pane] = std::move(blank);
  return blanks_[pane].get();
}

CBlankWin* CInteractive::GetBlankWin(int pane) const {
  return pane >= 0 && pane < kPanes ? blanks_[pane].get() : nullptr;
}

void CInteractive::RefreshPage() {
  if (!mainTable_) return;
  mainTable_->Clear();
  FillPageTable(*mainTable_);
  mainWin_->OnItemUpdate(0);
  mainWin_->InvalidateWindow(false);
}

plat::Window* CInteractive::GetPaneWindow(int pane) const {
  if (pane < 0 || pane >= kPanes) return nullptr;
  if (blanks_[pane]) return blanks_[pane].get();
  if (windows_[pane]) return windows_[pane].get();
  if (pane == secondPane_ && secondWin_) return secondWin_.get();
  if (pane == mainPane_ && mainWin_) return mainWin_.get();
  return nullptr;
}

void CInteractive::OnRangeChanged(int pane, bool final, double low, double high) {
  if (pane < 0 || pane >= kPanes) return;
  if (live_[pane] || final) OnGraphRangeChanged(pane, low, high);
}

void CInteractive::UpdateViews() {
  RefreshPage();
  if (secondPane_ != kNoPane && secondTable_ && secondWin_) {
    secondTable_->ClearColumns();
    FillSecondPage(*secondTable_);
    secondWin_->OnItemUpdate(0);
    if (secondWin_->Exists()) secondWin_->InvalidateWindow(false);
  }
  for (int p = 0; p < kPanes; ++p) {
    // A range window whose end is being dragged keeps its axes until the
    // end is let go: rebuilt under the pointer, its scale would move and
    // the end would land somewhere else than where it is dropped.
    if (windows_[p] && windows_[p]->IsDragging()) continue;
    if (windows_[p] && items_[p]) {
      UpdateGraph(p, *items_[p]);
      windows_[p]->OnItemUpdate(5);
      windows_[p]->InvalidateWindow(false);
    }
    if (paneTableWins_[p]) {
      paneTableWins_[p]->OnItemUpdate(0);
      if (paneTableWins_[p]->Exists()) paneTableWins_[p]->InvalidateWindow(false);
    }
  }
}

void CInteractive::OnUnitsChanged() {
  if (secondTable_ && secondWin_) {
    RecalcSecondPage(*secondTable_);
    secondWin_->AttachPage(secondPage_.get());
  }
  UpdateViews();
}

void CInteractive::MarkAllPoints(CReportGraphCurve& curve, const CShortArray& excluded) {
  MarkPoints(curve, std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max(), excluded);
}

void CInteractive::MarkPointsInRange(CReportGraphCurve& curve, double low, double high) {
  MarkPoints(curve, low, high, CShortArray());
}

void CInteractive::MarkPoints(CReportGraphCurve& curve, double low, double high, const CShortArray& excluded) {
  const auto& x = curve.GetXData();
  if (!x || x->GetCount() == 0 || x->GetKind() != CDataSetColumn::kNumber) return;
  CDataSetColumn::Ptr sel = curve.GetSlot(kSelectionSlot).data;
  if (!sel) sel = CDataSetColumn::Create();
  sel->Clear();
  const std::vector<double>& xs = x->GetNumbers();
  for (size_t i = 0; i < xs.size(); ++i) {
    const bool kept = i >= excluded.size() || excluded[i] == 0;
    sel->AddNumber(low <= xs[i] && xs[i] <= high && kept ? 1 : 0);
  }
  curve.SetData(kSelectionSlot, sel, kNoAxis);
}

// ---------------------------------------------------------------- panes

CReportGraphData* CInteractive::CreateGraphWin(int pane, bool liveDrag) {
  return SetGraphWin(pane, liveDrag, std::make_shared<CReportGraphWin>());
}

CReportGraphData* CInteractive::CreateGraphRangeWin(int pane, bool liveDrag) {
  return SetGraphWin(pane, liveDrag, std::make_shared<CReportGraphRangeWin>());
}

CReportGraphData* CInteractive::SetGraphWin(int pane, bool liveDrag, std::shared_ptr<CReportGraphWin> window) {
  if (pane < 0 || pane >= kPanes || !window) return nullptr;
  live_[pane] = liveDrag;
  items_[pane] = std::make_shared<CReportGraphData>();
  windows_[pane] = std::move(window);
  CReportGraphData* g = InitGraphPane(pane);
  if (g) g->SaveAxisScales();
  return g;
}

CReportGraphData* CInteractive::ReplaceGraph(int pane, bool liveDrag, std::shared_ptr<CReportGraphWin> window) {
  if (pane < 0 || pane >= kPanes || !window) return nullptr;
  ReleasePane(pane);
  CReportGraphData* g = SetGraphWin(pane, liveDrag, std::move(window));
  if (host_ && host_->Exists()) {
    const plat::Rect client = host_->GetClientRect();
    LayoutWindows(client.Width(), client.Height());
    host_->InvalidateWindow(false);
  }
  return g;
}

void CInteractive::ReleasePane(int pane) {
  // The window goes before its item so that it never draws a released graph.
  Destroy(windows_[pane].get());
  windows_[pane].reset();
  items_[pane].reset();
  Destroy(paneTableWins_[pane].get());
  paneTableWins_[pane].reset();
  paneTables_[pane].reset();
  tableShown_[pane] = false;
}

CReportGraphData* CInteractive::InitGraphPane(int pane) {
  CreatePaneTable(pane, CStr().LoadString(IDS_PANE_TABLE));
  CReportGraphData* g = items_[pane].get();
  // Graphs of an editor take the mouse, except for a restricted user, who
  // sees them and changes nothing.
  g->SetFocusable(!(g_pFileSubsystem && g_pFileSubsystem->IsRestrictUser()));
  BuildGraph(pane, *g);
  CReportGraphWin* w = windows_[pane].get();
  if (host_) w->CreateItemWindow(g, *host_);
  w->AddContext(this);
  w->OnItemUpdate(5);
  return g;
}

void CInteractive::SetGraphRange(int pane, double low, double high) {
  CReportGraphWin* w = GetGraphWin(pane);
  if (!w) return;
  if (auto* r = dynamic_cast<CReportGraphRangeWin*>(w)) r->SetRangeAndOwner(low, high, this, pane);
  else if (auto* y = dynamic_cast<CReportGraphYRangeWin*>(w)) y->SetRangeAndOwner(low, high, this, pane);
  w->OnItemUpdate(5);
  w->InvalidateWindow(false);
}

CReportGraphWin* CInteractive::GetGraphWin(int pane) const {
  return pane >= 0 && pane < kPanes ? windows_[pane].get() : nullptr;
}

CReportGraphData* CInteractive::GetGraphItem(int pane) const {
  return pane >= 0 && pane < kPanes ? items_[pane].get() : nullptr;
}

// ---------------------------------------------------------------- layout

void CInteractive::SetLayoutKind(int kind) {
  kind_ = kind;
  if (kind == 5) {
    splitFactorX_ = splitFactorY_ = 0.5;
    minRight_ = 300;
  }
}

CInteractive::SLayout CInteractive::ComputeLayout(int width, int height) {
  SLayout l;
  int W = width, H = height;
  if (kind_ == 5) W -= extent_.cx;
  W = std::max(W, kind_ == 5 ? 2 * extent_.cx : extent_.cx);
  H = std::max(H, extent_.cy);
  l.width = W;
  l.height = H;
  l.splitY = static_cast<int>(std::floor(splitFactorY_ * 100)) * H / 100;
  l.splitX = static_cast<int>(std::floor(splitFactorX_ * 100)) * W / 100;
  if (W - l.splitX < minRight_) l.splitX = W - minRight_;
  switch (kind_) {
    case 0:
    case 1: l.dx = l.splitX - shiftX_; break;
    case 2:
    case 3: l.dy = l.splitY - shiftY_; break;
    case 5: l.dx = W - shiftX_; break;
    default: break;
  }
  shiftX_ += l.dx;
  shiftY_ += l.dy;
  return l;
}

plat::Rect CInteractive::GetPaneRect(int pane, int width, int height, int splitX, int splitY) const {
  int sx = 0, sy = 0;
  if (auto* pw = dynamic_cast<plat::PaintWindow*>(host_)) {
    sx = pw->GetScrollPos(false);
    sy = pw->GetScrollPos(true);
  }
  switch (pane) {
    case 0: return {-sx, -sy, splitX - sx, splitY - sy};
    case 1: return {splitX - sx, -sy, width - sx, splitY - sy};
    case 2: return {-sx, splitY - sy, splitX - sx, height - sy};
    default: return {splitX - sx, splitY - sy, width - sx, height - sy};
  }
}

void CInteractive::LayoutWindows(int width, int height) { LayoutWindows(width, height, {}); }

void CInteractive::LayoutWindows(int width, int height, const std::array<plat::Window*, kPanes>& given) {
  const SLayout l = ComputeLayout(width, height);
  std::array<plat::Window*, kPanes> panes{};
  for (int p = 0; p < kPanes; ++p) {
    // The pane's own windows take precedence over the caller's.
    panes[p] = GetPaneWindow(p);
    if (!panes[p]) panes[p] = given[p];
  }
  if (!panes[3]) panes[3] = GetExtraPaneWindow();
  std::vector<plat::Window*> placed;
  for (int p = 0; p < kPanes; ++p) {
    const plat::Rect r = GetPaneRect(p, l.width, l.height, l.splitX, l.splitY);
    if (panes[p] && panes[p]->Exists()) {
      panes[p]->MoveWindow(r);
      panes[p]->ShowWindow(!tableShown_[p]);
      placed.push_back(panes[p]);
    }
    if (CReportPageWin* t = paneTableWins_[p].get(); t && t->Exists()) {
      t->MoveWindow(r);
      t->ShowWindow(tableShown_[p]);
      placed.push_back(t);
    }
  }
  if (!host_ || (l.dx == 0 && l.dy == 0)) return;
  // Windows of the editor that no pane shows now stay where they are.
  for (int p = 0; p < kPanes; ++p) {
    placed.push_back(windows_[p].get());
    placed.push_back(blanks_[p].get());
  }
  placed.push_back(mainWin_.get());
  placed.push_back(secondWin_.get());
  for (plat::Window* child : host_->GetChildren()) {
    bool isPane = false;
    for (plat::Window* p : placed) isPane = isPane || (p && (p == child || child->IsSameWindow(p)));
    if (isPane) continue;
    plat::Rect r = child->GetWindowRect();
    r.left += l.dx;
    r.right += l.dx;
    r.top += l.dy;
    r.bottom += l.dy;
    child->MoveWindow(r);
  }
}

plat::Point CInteractive::PlaceDialogAtPointer(plat::Point pointer, plat::Size dialog, const plat::Rect& screen) {
  // The dialog opens at the pointer but never beyond the screen's edges;
  // one larger than the screen keeps its top-left corner on it.
  int x = std::min(pointer.x, screen.right - dialog.cx);
  int y = std::min(pointer.y, screen.bottom - dialog.cy);
  x = std::max(x, screen.left);
  y = std::max(y, screen.top);
  return {x, y};
}
