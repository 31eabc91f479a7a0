#include "reports/output/ReportGraphWin.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DrawTargets.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Styles.h"
#include "platform/ui/SvgPicture.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportTextExport.h"
#include "reports/output/AxisGraphView.h"
#include "reports/output/CurveOptionsDlg.h"
#include "reports/output/GraphAxisDlg.h"

namespace {
constexpr int kContextMenuId = 202;
constexpr int kMinZoomPixels = 5;
// The narrowest plot the axes and their readouts fit beside.
constexpr int kRequiredWidth = 400;

bool HasPoints(const CReportGraphCurve& c) {
  const auto& y = c.GetYData();
  return y && y->GetCount() > 0;
}
}  // namespace

CReportGraphWin::CReportGraphWin() = default;
CReportGraphWin::~CReportGraphWin() { EndRunningDialog(); }

void CReportGraphWin::OnDestroy() {
  EndRunningDialog();
  CReportDataItemViewBase::OnDestroy();
}

CReportGraphData* CReportGraphWin::GetGraph() const { return dynamic_cast<CReportGraphData*>(GetItem()); }

bool CReportGraphWin::CanTakeFocus() const {
  const CReportDataItemBase* item = GetItem();
  return item && item->IsFocusable();
}

void CReportGraphWin::ReadResolution() {
  // Graph windows lay out at a fixed 96 pixels per inch on screen.
  printX_ = printY_ = 96;
}

bool CReportGraphWin::CreateItemWindow(CReportDataItemBase* item, plat::Window& parent) {
  Init(item, parent);
  const plat::Rect r = item ? GetScreenRect() : plat::Rect{};
  const bool ok = Create(parent, r, UniqueChildId(parent),
                         plat::WS_VISIBLE | plat::WS_BORDER | plat::WS_CLIPCHILDREN | plat::WS_TABSTOP);
  if (ok) {
    SetFocusable(CanTakeFocus(), CanTakeFocus());
    Relayout();
  }
  return ok;
}

void CReportGraphWin::AttachItem(CReportDataItemBase* item) {
  CReportDataItemViewBase::AttachItem(item);
  drawing_.reset();
  if (CReportGraphData* g = GetGraph()) {
    drawing_ = std::make_unique<CGraphDrawing>(g);
    drawing_->SetStacked(stacked_);
    drawing_->SetKeepAxisColour(keepAxisColour_);
    Rebuild(true);
  }
}

void CReportGraphWin::Rebuild(bool autoscale) {
  if (!drawing_) return;
  drawing_->SetInteractive(CanTakeFocus());
  // While a range end or marker is dragged the ranges stay where they are,
  // or the axis would run away under the mouse.
  const bool scale = autoscale && !dragging_;
  drawing_->SetAddsHeadroom(AddsHeadroom());
  CWindowMeasureDC measure(96, 96);
  drawing_->Rebuild(scale, &*measure);
  if (scale) ApplySelectionRanges();
  // The rebuild makes the axis views afresh: an imposed range is given
  // again each time, or the next layout would round it out.
  ApplyAxisRanges();
  laidOut_ = false;
  bufferDirty_ = true;
}

void CReportGraphWin::ApplySelectionRanges() {
  for (const auto& a : drawing_->GetAxisViews()) {
    double lo = 0, hi = 0;
    if (!GetSelectionRange(a.get(), lo, hi)) continue;
    // The data's range as the rebuild has just set it on the axis (the
    // view's own range is that of its last layout, and 0 to 0 on a view the
    // rebuild has made afresh), widened to take in the selection.
    const CReportGraphAxis* axis = a->GetAxis();
    if (!axis) continue;
    const double vlo = std::min(lo, axis->GetViewMin()), vhi = std::max(hi, axis->GetViewMax());
    double s0 = a->FromDisplay(vlo), s1 = a->FromDisplay(vhi);
    if (s0 > s1) std::swap(s0, s1);
    a->SetAutoRange(s0, s1);
  }
}

void CReportGraphWin::ApplyAxisRanges() {
  for (const auto& a : drawing_->GetAxisViews()) {
    if (!a->DisplayAutoMin() || !a->DisplayAutoMax()) continue;
    double lo = 0, hi = 0;
    if (!GetAxisRange(a.get(), lo, hi)) continue;
    a->SetExactRange(a->FromDisplay(lo), a->FromDisplay(hi));
  }
}

void CReportGraphWin::LayoutFor(plat::DrawContext& dc, const plat::Rect& r) {
  if (!drawing_) return;
  drawing_->Layout(dc, r);
  laidOut_ = true;
  bufferDirty_ = true;
}

void CReportGraphWin::Relayout() {
  if (!drawing_) return;
  const plat::Size s = GetClientSize();
  CWindowMeasureDC dc(96, 96);
  LayoutFor(*dc, plat::Rect{0, 0, s.cx, s.cy});
}

void CReportGraphWin::InvalidateGraph() {
  bufferDirty_ = true;
  InvalidateWindow(false);
}

void CReportGraphWin::Autoscale() {
  zoomed_ = false;
  if (CReportGraphData* g = GetGraph())
    for (auto& [id, axis] : g->GetAxes()) axis->SetAutoScale(true, true);
  HideCrosshairs();
  Rebuild(true);
  Relayout();
  InvalidateGraph();
}

void CReportGraphWin::HideLinkedCurves() {
  if (CReportGraphData* g = GetGraph())
    for (auto& c : g->GetCurves())
      if (c->GetTwin()) c->GetTwin()->SetVisible(false);
  HideCrosshairs();
  Rebuild(false);
  Relayout();
  InvalidateGraph();
}

void CReportGraphWin::ShowLinkedCurves() {
  if (CReportGraphData* g = GetGraph())
    for (auto& c : g->GetCurves())
      if (c->GetTwin()) c->GetTwin()->SetVisible(true);
  HideCrosshairs();
  Rebuild(false);
  Relayout();
  InvalidateGraph();
}

void CReportGraphWin::SetStacked(bool on) {
  stacked_ = on;
  if (drawing_) {
    drawing_->SetStacked(on);
    Rebuild(true);
    Relayout();
    InvalidateGraph();
  }
}

void CReportGraphWin::SetKeepAxisColour(bool on) {
  keepAxisColour_ = on;
  if (drawing_) drawing_->SetKeepAxisColour(on);
  bufferDirty_ = true;
}

int CReportGraphWin::GetRequiredWidth() const { return kRequiredWidth; }

int CReportGraphWin::GetRequiredHeight() const {
  const CReportGraphData* g = GetGraph();
  const int n = g ? std::max<int>(1, static_cast<int>(g->GetCurves().size())) : 1;
  return n * 95 + 50;
}

CAxisGraphView* CReportGraphWin::FindXAxis() const { return drawing_ ? drawing_->FindXAxis() : nullptr; }
CAxisGraphView* CReportGraphWin::FindYAxis() const { return drawing_ ? drawing_->FindYAxis() : nullptr; }
plat::Rect CReportGraphWin::GetPlotRect() const { return drawing_ ? drawing_->GetPlotRect() : plat::Rect{}; }

void CReportGraphWin::OnItemUpdate(int code) {
  if (code == 0 || code == 5) {
    Rebuild(true);
    HideCrosshairs();
    Relayout();
    InvalidateGraph();
    return;
  }
  CReportDataItemViewBase::OnItemUpdate(code);
  InvalidateGraph();
}

void CReportGraphWin::OnSize(int cx, int cy) {
  HideCrosshairs();
  Relayout();
  InvalidateGraph();
}

// ---- drawing

void CReportGraphWin::Draw(plat::DrawContext& dc) {
  if (!drawing_) return;
  dc.SetBkMode(plat::BkMode::Transparent);
  drawing_->Draw(dc);
}

void CReportGraphWin::OnPaint(plat::DrawContext& dc, const plat::Rect&) {
  const plat::Size s = GetClientSize();
  if (s.cx <= 0 || s.cy <= 0) return;
  if (!laidOut_) Relayout();
  if (!buffer_ || buffer_->Width() != s.cx || buffer_->Height() != s.cy) {
    buffer_ = std::make_unique<plat::ImageBuffer>(s.cx, s.cy, 96, 96);
    bufferDirty_ = true;
  }
  if (bufferDirty_) {
    buffer_->Fill(plat::GetSysColor(plat::SysColor::Window));
    {
      auto bdc = buffer_->Begin();
      Draw(*bdc);
      DrawFrames(*bdc);
    }
    bufferDirty_ = false;
  }
  // The buffer as one block, then the marks that come and go over it.
  const std::string bmp = buffer_->ToBmp();
  constexpr size_t kFileHeader = 14, kInfoHeader = 40;
  if (bmp.size() > kFileHeader + kInfoHeader) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(bmp.data());
    dc.StretchDib(plat::Rect{0, 0, s.cx, s.cy}, bytes + kFileHeader, kInfoHeader, bytes + kFileHeader + kInfoHeader,
                  bmp.size() - kFileHeader - kInfoHeader);
  } else {
    Draw(dc);
  }
  DrawOverlay(dc);
}

void CReportGraphWin::DrawOverlay(plat::DrawContext& dc) {
  const int depth = dc.Save();
  dc.SetBrush(plat::Brush::NullBrush());
  if (band_) {
    dc.SetPen(plat::Pen{plat::PenStyle::Dot, 0, plat::Rgb(0, 0, 0)});
    dc.Rectangle(plat::Rect{std::min(x0_, x1_), std::min(y0_, y1_), std::max(x0_, x1_) + 1, std::max(y0_, y1_) + 1});
  }
  const plat::Rect plot = stacked_ && activePanel_.bottom > activePanel_.top ? activePanel_ : GetPlotRect();
  // Stacked, the vertical line runs through all panels.
  int top = plot.top, bottom = plot.bottom;
  if (stacked_ && drawing_ && !drawing_->GetPanels().empty()) {
    top = drawing_->GetPanels().front().rect.top;
    bottom = drawing_->GetPanels().back().rect.bottom;
  }
  for (const SCross& c : cross_) {
    if (!c.shown) continue;
    dc.SetPen(plat::Pen{plat::PenStyle::Solid, 0, plat::Rgb(128, 128, 128)});
    dc.MoveTo(plot.left, c.y);
    dc.LineTo(plot.right + 1, c.y);
    dc.MoveTo(c.x, top);
    dc.LineTo(c.x, bottom + 1);
  }
  dc.Restore(depth);
}

plat::Rect CReportGraphWin::PrintItem(plat::DrawContext& dc, int pageIndex, const plat::Rect&) {
  const SPrintSlice* s = FindSlice(pageIndex);
  CReportGraphData* g = GetGraph();
  if (!s || !g) return plat::Rect{};
  // A drawing of its own: the screen layout stays as it is.
  CGraphDrawing printed(g);
  printed.SetStacked(stacked_);
  printed.SetKeepAxisColour(keepAxisColour_);
  printed.Rebuild(false);
  printed.Layout(dc, s->rect);
  const int depth = dc.Save();
  dc.SetBkMode(plat::BkMode::Transparent);
  printed.Draw(dc);
  dc.Restore(depth);
  return s->rect;
}

// ---- crosshairs

bool CReportGraphWin::InPlot(plat::Point p) const {
  const plat::Rect r = stacked_ ? activePanel_ : GetPlotRect();
  return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

void CReportGraphWin::Readouts(int index, bool show, int x, int y) {
  if (!drawing_) return;
  CWindowMeasureDC dc(96, 96);
  auto invalidate = [this](const plat::Rect&) { bufferDirty_ = true; };
  if (stacked_) {
    // Every panel's x axis shows the x value, the active panel's y axis the y.
    for (const auto& panel : drawing_->GetPanels()) {
      if (panel.x) panel.x->ShowReadout(*dc, invalidate, index, show, x, y);
      if (panel.y && panel.rect == activePanel_) panel.y->ShowReadout(*dc, invalidate, index, show, x, y);
    }
  } else {
    for (const auto& a : drawing_->GetAxisViews()) {
      if (a->IsDepth()) continue;
      a->ShowReadout(*dc, invalidate, index, show, x, y);
    }
  }
  bufferDirty_ = true;
}

void CReportGraphWin::SetCrosshair(int index, bool show, int x, int y) {
  if (index < 0 || index > 1) return;
  if (show && !InPlot({x, y})) show = false;
  SCross& c = cross_[index];
  if (!c.shown && !show) return;
  Readouts(index, show, x, y);
  c.shown = show;
  c.x = show ? x : 0;
  c.y = show ? y : 0;
  InvalidateOverlay();
}

void CReportGraphWin::SetStackedCrosshair(int index, bool show, int x, int y) {
  // The crosshair code follows the active panel whenever the window is stacked.
  if (!stacked_) return;
  SetCrosshair(index, show, x, y);
}

void CReportGraphWin::HideCrosshairs() {
  for (int i = 0; i < 2; ++i)
    if (cross_[i].shown) SetCrosshair(i, false, 0, 0);
  cross_[0] = cross_[1] = SCross{};
}

// ---- mouse and keys

void CReportGraphWin::OnMouseDown(plat::MouseButton button, plat::Point p, unsigned keys) {
  CReportDataItemViewBase::OnMouseDown(button, p, keys);
  // A stacked graph zooms its panels whether or not the item takes the focus;
  // the single-plot band is for interactive items only.
  if (button != plat::MouseButton::Left || (!stacked_ && !CanTakeFocus())) return;
  SetDeferUpdates(true);
  SetCapture();
  if (stacked_) {
    if (drawing_) {
      for (const auto& panel : drawing_->GetPanels()) {
        const plat::Rect& r = panel.rect;
        if (p.x < r.left || p.x > r.right || p.y < r.top || p.y > r.bottom) continue;
        activePanel_ = r;
        x0_ = x1_ = p.x;
        y0_ = y1_ = p.y;
        band_ = true;
        InvalidateOverlay();
      }
    }
    // The owner of a stacked graph follows the panels it is clicked in.
    if (plat::Window* parent = GetParent()) parent->PostMessage(WM_GRAPH_STACKED_BUTTON_DOWN, 0, 0);
    return;
  }
  if (keys & (plat::MK_SHIFT | plat::MK_CONTROL)) return;
  if (InPlot(p)) {
    x0_ = x1_ = p.x;
    y0_ = y1_ = p.y;
    band_ = true;
    InvalidateOverlay();
  }
}

void CReportGraphWin::OnMouseMove(plat::Point p, unsigned keys) {
  CReportDataItemViewBase::OnMouseMove(p, keys);
  if (!band_) return;
  const plat::Rect r = stacked_ ? activePanel_ : GetPlotRect();
  x1_ = std::clamp(p.x, r.left, std::max(r.left, r.right));
  y1_ = std::clamp(p.y, r.top, std::max(r.top, r.bottom));
  InvalidateOverlay();
}

void CReportGraphWin::ZoomTo(int x0, int y0, int x1, int y1) {
  zoomed_ = true;
  auto fix = [](CAxisGraphView* a, int p0, int p1) {
    double v0 = a->PixelToValue(p0), v1 = a->PixelToValue(p1);
    if (v0 > v1) std::swap(v0, v1);
    a->GetAxis()->SetAutoScale(false, false);
    a->GetAxis()->SetRangeFromDisplay(v0, v1);
  };
  if (stacked_) {
    for (const auto& panel : drawing_->GetPanels()) {
      if (!(panel.rect == activePanel_)) continue;
      if (panel.y) fix(panel.y, y0, y1);
      if (panel.x) fix(panel.x, x0, x1);
    }
  } else {
    for (const auto& a : drawing_->GetAxisViews()) {
      if (a->IsDepth()) continue;
      if (a->IsHorizontal()) fix(a.get(), x0, x1);
      else fix(a.get(), y0, y1);
    }
  }
  HideCrosshairs();
  Rebuild(false);
  Relayout();
  InvalidateGraph();
}

void CReportGraphWin::OnMouseUp(plat::MouseButton button, plat::Point p, unsigned keys) {
  if (button == plat::MouseButton::Right) {
    if (CanTakeFocus()) ShowContextMenu(keys, p.x, p.y);
    return;
  }
  if (button != plat::MouseButton::Left || (!stacked_ && !CanTakeFocus())) return;
  const bool shift = keys & plat::MK_SHIFT, ctrl = keys & plat::MK_CONTROL;
  if (stacked_) {
    if (!band_) {
      SetStackedCrosshair(0, false, 0, 0);
    } else {
      band_ = false;
      InvalidateOverlay();
      if (std::abs(y0_ - y1_) < kMinZoomPixels || std::abs(x0_ - x1_) < kMinZoomPixels)
        SetStackedCrosshair(0, true, x1_, y1_);
      else
        ZoomTo(x0_, y0_, x1_, y1_);
    }
  } else if (shift && !ctrl) {
    if (!stacked_) SetCrosshair(1, true, p.x, p.y);
  } else if (shift || ctrl) {
    // other modifier combinations do nothing
  } else if (!band_) {
    HideCrosshairs();
  } else {
    band_ = false;
    InvalidateOverlay();
    if (std::abs(y0_ - y1_) >= kMinZoomPixels && std::abs(x0_ - x1_) >= kMinZoomPixels) {
      ZoomTo(x0_, y0_, x1_, y1_);
    } else {
      // A smaller band is a click.
      SetCrosshair(0, true, x1_, y1_);
      SetCrosshair(1, false, 0, 0);
    }
  }
  if (HasCapture()) ReleaseCapture();
  SetDeferUpdates(false);
}

bool CReportGraphWin::OnKey(int virtualKey, unsigned keys) {
  if ((virtualKey == 'C' || virtualKey == 'c') && (keys & plat::MK_CONTROL)) {
    CopyAsPicture();
    return true;
  }
  if (virtualKey == plat::VK_F9 && (keys & plat::MK_SHIFT) && CanTakeFocus()) {
    ShowContextMenu(0, 0, 0);
    return true;
  }
  return CReportDataItemViewBase::OnKey(virtualKey, keys);
}

// ---- context menu and commands

std::vector<plat::MenuItemInfo> CReportGraphWin::BuildContextMenu() {
  std::vector<plat::MenuItemInfo> items;
  plat::Menu menu;
  if (menu.LoadMenu(kContextMenuId)) items = menu.GetItems({0});
  int p = 0;
  for (CContext* c : contexts_) p = c->AddContextItems(items, p);
  CReportGraphData* g = GetGraph();
  if (!g) return items;
  const bool interactive = CanTakeFocus();
  for (auto& it : items)
    if (it.id == ID_GRAPH_LEGEND) it.checked = g->GetViewFlag() != 0 && !stacked_;
  auto at = [&](int pos) -> plat::MenuItemInfo* {
    return pos >= 0 && pos < static_cast<int>(items.size()) ? &items[pos] : nullptr;
  };
  if (stacked_)
    if (auto* e = at(p + 6)) e->enabled = false;
  plat::MenuItemInfo* curvesMenu = at(p + 4);
  plat::MenuItemInfo* dialogsMenu = at(p + 5);
  if (interactive && curvesMenu && dialogsMenu) {
    if (!curvesMenu->children.empty()) curvesMenu->children.erase(curvesMenu->children.begin());
    if (!dialogsMenu->children.empty()) dialogsMenu->children.erase(dialogsMenu->children.begin());
    if (g->GetCurves().empty()) curvesMenu->enabled = dialogsMenu->enabled = false;
    int hidden = 0, shown = 0;
    for (const auto& c : g->GetCurves()) {
      if (!HasPoints(*c)) continue;
      const std::u16string title = c->GetTitle().Std();
      if (!c->IsVisible()) {
        plat::MenuItemInfo e;
        e.id = ID_GRAPH_SHOW_CURVE + hidden++;
        e.text = title;
        curvesMenu->children.push_back(e);
      } else {
        plat::MenuItemInfo d;
        d.id = ID_GRAPH_CURVE_DIALOG + shown;
        d.text = title;
        dialogsMenu->children.push_back(d);
        plat::MenuItemInfo e;
        e.id = ID_GRAPH_HIDE_CURVE + shown++;
        e.text = title;
        e.checked = true;
        e.enabled = !stacked_;
        curvesMenu->children.push_back(e);
      }
    }
  }
  bool anyAxis = false;
  if (drawing_)
    for (const auto& a : drawing_->GetAxisViews()) anyAxis = anyAxis || !a->IsDepth();
  if (dialogsMenu && (!interactive || !anyAxis)) dialogsMenu->enabled = false;
  return items;
}

void CReportGraphWin::ShowContextMenu(unsigned, int x, int y) {
  if (band_ || !CanTakeFocus()) return;
  const std::vector<plat::MenuItemInfo> items = BuildContextMenu();
  const int id = TrackPopupMenu(items, plat::Point{x, y});
  if (id) OnCommand(id);
}

int CReportGraphWin::RunCurveDialog(int n) {
  CReportGraphData* g = GetGraph();
  if (!g) return 0;
  int shown = 0;
  for (const auto& c : g->GetCurves()) {
    if (!HasPoints(*c) || !c->IsVisible()) continue;
    if (shown++ != n) continue;
    CReportGraphCurve& curve = *c;
    CRSGraphCurveDlg dlg(plat::GetMainWindow() ? plat::GetMainWindow() : this, curve);
    const int result = RunModalDialog(dlg);
    if (result == plat::IDABORT) return result;  // the window (and perhaps the curve) is gone
    if (result == plat::IDOK) {
      dlg.ApplyTo(curve);
      HideCrosshairs();
      Rebuild(false);
      Relayout();
      InvalidateGraph();
    }
    return result;
  }
  return 0;
}

bool CReportGraphWin::OnCommand(int id) {
  CReportGraphData* g = GetGraph();
  if (!g || !CanTakeFocus()) return false;
  SetDeferUpdates(true);
  bool handled = true;
  if (id == ID_GRAPH_LEGEND) {
    g->SetViewFlag(g->GetViewFlag() != 0 ? 0 : 1);
    HideCrosshairs();
    Rebuild(false);
    Relayout();
    InvalidateGraph();
  } else if (id == ID_GRAPH_AUTOSCALE) {
    Autoscale();
    handled = false;
    for (CContext* c : contexts_)
      if (c->OnContextCommand(id, 0)) {
        handled = true;
        break;
      }
  } else if (id == ID_GRAPH_RESTORE) {
    zoomed_ = false;
    for (auto& [axisId, axis] : g->GetAxes()) axis->RestoreScale();
    HideCrosshairs();
    Rebuild(true);
    Relayout();
    InvalidateGraph();
  } else if (id == ID_GRAPH_COPY_PICTURE) {
    CopyAsPicture();
  } else if (id == ID_GRAPH_COPY_TEXT) {
    CopyDataAsText();
  } else if (id >= ID_GRAPH_SHOW_CURVE && id < ID_GRAPH_CURVE_DIALOG) {
    OnCurveCommand(id);
  } else if (id >= ID_GRAPH_CURVE_DIALOG && id < ID_GRAPH_AXIS_DIALOG) {
    if (RunCurveDialog(id - ID_GRAPH_CURVE_DIALOG) == plat::IDABORT) return true;  // the window is going away
  } else if (id >= ID_GRAPH_AXIS_DIALOG && id <= ID_GRAPH_LAST) {
    if (EditAxes() == plat::IDABORT) return true;  // the window is going away
  } else {
    handled = false;
    for (CContext* c : contexts_)
      if (c->OnContextCommand(id, 0)) {
        handled = true;
        break;
      }
  }
  SetDeferUpdates(false);
  return handled;
}

void CReportGraphWin::OnCurveCommand(int id) {
  CReportGraphData* g = GetGraph();
  if (!g) return;
  const bool show = id < ID_GRAPH_HIDE_CURVE;
  const int n = id - (show ? ID_GRAPH_SHOW_CURVE : ID_GRAPH_HIDE_CURVE);
  int count = 0;
  for (const auto& c : g->GetCurves()) {
    if (!HasPoints(*c) || c->IsVisible() == show) continue;
    if (count++ == n) {
      c->SetVisible(show);
      break;
    }
  }
  Rebuild(false);
  HideCrosshairs();
  Relayout();
  InvalidateGraph();
}

bool CReportGraphWin::CopyDataAsText() {
  CReportGraphData* g = GetGraph();
  if (!g) return false;
  plat::SetClipboardText(ReportGraphText(*g));
  return true;
}

std::string CReportGraphWin::RenderSvg() {
  const plat::Size s = GetClientSize();
  CReportGraphData* g = GetGraph();
  if (!g || s.cx <= 0 || s.cy <= 0) return {};
  return plat::RenderSvg(s.cx, s.cy, u"graph", [&](plat::DrawContext& dc) {
    // A picture for another program: the first axis keeps black labels.
    CGraphDrawing copy(g);
    copy.SetStacked(stacked_);
    copy.SetKeepAxisColour(false);
    copy.Rebuild(false);
    copy.Layout(dc, plat::Rect{0, 0, s.cx, s.cy});
    dc.SetBkMode(plat::BkMode::Transparent);
    copy.Draw(dc);
  });
}

bool CReportGraphWin::CopyAsPicture() {
  const std::string svg = RenderSvg();
  if (svg.empty()) return false;
  const plat::Size s = GetClientSize();
  plat::ImageBuffer png(s.cx, s.cy, 96, 96);
  {
    auto dc = png.Begin();
    Draw(*dc);
  }
  return plat::SetClipboardPicture(svg, png);
}

int CReportGraphWin::EditAxes() {
  CRSGraphAxisDlg dlg(plat::GetMainWindow() ? plat::GetMainWindow() : this, *this);
  const int result = RunModalDialog(dlg);
  if (result == plat::IDOK) {
    HideCrosshairs();
    Rebuild(true);
    Relayout();
    InvalidateGraph();
  }
  return result;
}

void InstallReportGraphWindows() {
  SetGraphViewFactory([](CReportGraphData&) { return std::make_shared<CReportGraphWin>(); });
}
