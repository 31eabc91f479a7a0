#include "reports/output/GraphPointWin.h"

#include <algorithm>
#include <cmath>

#include "reports/output/AxisGraphView.h"

CReportGraphPointWin::CReportGraphPointWin(int markers) { SetMarkerCount(markers); }

void CReportGraphPointWin::SetMarkerCount(int n) {
  n = std::max(0, n);
  if (n == GetMarkerCount()) return;
  x_.assign(n, 0.0);
  listeners_.assign(n, nullptr);
  active_ = -1;
  state_ = 0;
}

void CReportGraphPointWin::SetMarker(int index, double x, CReportGraphPointWinNotify* listener) {
  if (index < 0 || index >= GetMarkerCount()) return;
  x_[index] = x;
  listeners_[index] = listener;
}

plat::Color CReportGraphPointWin::MarkerColour(int i) {
  static const plat::Color colours[3] = {plat::Rgb(0, 0, 225), plat::Rgb(0, 128, 0), plat::Rgb(224, 0, 0)};
  return colours[((i % 3) + 3) % 3];
}

int CReportGraphPointWin::HitTest(int x, int y) const {
  const CAxisGraphView* xa = FindXAxis();
  const CAxisGraphView* ya = FindYAxis();
  if (!xa || !ya) return -1;
  const int y0 = ya->ValueToPixel(ya->GetMappedMin()), y1 = ya->ValueToPixel(ya->GetMappedMax());
  const bool insideY = y >= std::min(y0, y1) && y <= std::max(y0, y1);
  int hit = -1;
  for (int i = 0; i < GetMarkerCount(); ++i) {
    bool in = false;
    const int px = GraphValueToPixel(*xa, x_[i], in);
    if (in && std::abs(x - px) < 2 && insideY) hit = i;
  }
  return hit;
}

void CReportGraphPointWin::Draw(plat::DrawContext& dc) {
  CReportGraphWin::Draw(dc);
  const CAxisGraphView* xa = FindXAxis();
  const CAxisGraphView* ya = FindYAxis();
  if (!xa || !ya) return;
  const plat::Rect plot = GetPlotRect();
  const int yTop = ya->ValueToPixel(ya->GetMappedMax()), yBottom = ya->ValueToPixel(ya->GetMappedMin());
  const int depth = dc.Save();
  for (int i = 0; i < GetMarkerCount(); ++i) {
    bool in = false;
    const int px = GraphValueToPixel(*xa, x_[i], in);
    if (!in) continue;
    dc.SetPen(plat::Pen{plat::PenStyle::Solid, 2, MarkerColour(i)});
    DrawClippedSegment(dc, plot, px, yBottom, px, yTop);
  }
  dc.Restore(depth);
}

bool CReportGraphPointWin::GetSelectionRange(CAxisGraphView* axis, double& low, double& high) {
  if (!axis || axis != FindXAxis() || x_.empty()) return false;
  const auto [mn, mx] = std::minmax_element(x_.begin(), x_.end());
  low = axis->ToDisplay(*mn);
  high = axis->ToDisplay(*mx);
  if (low > high) std::swap(low, high);
  return true;
}

void CReportGraphPointWin::Notify(bool final) {
  if (active_ < 0 || active_ >= GetMarkerCount()) return;
  if (listeners_[active_]) listeners_[active_]->OnPointMoved(active_, final, x_[active_]);
}

void CReportGraphPointWin::OnMouseMove(plat::Point p, unsigned keys) {
  if (!CanTakeFocus() || !FindXAxis() || !FindYAxis() || IsRubberBand()) {
    CReportGraphWin::OnMouseMove(p, keys);
    return;
  }
  if (state_ == 2) {
    const plat::Rect plot = GetPlotRect();
    x_[active_] = GraphPixelToValue(*FindXAxis(), std::clamp(p.x, plot.left, std::max(plot.left, plot.right)));
    InvalidateGraph();
    Notify(false);
    return;
  }
  const int hit = HitTest(p.x, p.y);
  const int state = hit >= 0 ? 1 : 0;
  if (state != state_) SetCursor(state ? plat::CursorShape::SizeWE : plat::CursorShape::Arrow);
  state_ = state;
  if (hit >= 0) active_ = hit;
}

void CReportGraphPointWin::OnMouseDown(plat::MouseButton button, plat::Point p, unsigned keys) {
  if (button == plat::MouseButton::Left && CanTakeFocus() && state_ == 1 && active_ >= 0) {
    SetDragging(true);
    SetCapture();
    state_ = 2;
    return;
  }
  if (state_ == 0 || button != plat::MouseButton::Left) CReportGraphWin::OnMouseDown(button, p, keys);
}

void CReportGraphPointWin::OnMouseUp(plat::MouseButton button, plat::Point p, unsigned keys) {
  if (button != plat::MouseButton::Left || state_ != 2) {
    CReportGraphWin::OnMouseUp(button, p, keys);
    return;
  }
  SetDragging(false);
  if (HasCapture()) ReleaseCapture();
  const plat::Rect plot = GetPlotRect();
  if (p.x >= plot.left && p.x <= plot.right) x_[active_] = GraphPixelToValue(*FindXAxis(), p.x);
  InvalidateGraph();
  state_ = 0;
  OnMouseMove(p, keys);
  Notify(true);
}
