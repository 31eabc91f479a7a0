#include "reports/output/GraphRangeWin.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "reports/framework/ReportGraphData.h"
#include "reports/output/AxisGraphView.h"

namespace {

// A logarithmic axis cannot show an end at or below zero: such an end (a
// range not yet set is 0 to 0) must not stretch the automatic range down to
// the smallest number the axis draws, which squeezes the data into a sliver.
bool KeepShowableEnds(const CAxisGraphView& axis, double& low, double& high) {
  if (!axis.IsLinear()) {
    if (!(low > 0) && !(high > 0)) return false;
    if (!(low > 0)) low = high;
    if (!(high > 0)) high = low;
  }
  if (low > high) std::swap(low, high);
  return true;
}
constexpr plat::Color kRangeColour = plat::Rgb(0, 0, 255);
constexpr int kGrab = 2;  // an end closer than this many pixels is grabbed
constexpr int kSweepStart = 3;  // pixels a sweep moves before it spans a range
constexpr int kToggleReach = 9;

bool Between(int v, int a, int b) { return v >= std::min(a, b) && v <= std::max(a, b); }
}  // namespace

int GraphValueToPixel(const CAxisGraphView& axis, double stored, bool& inside) {
  return axis.ValueToPixelInRange(axis.ToDisplay(stored), inside);
}

double GraphPixelToValue(const CAxisGraphView& axis, int pixel) { return axis.FromDisplay(axis.PixelToValue(pixel)); }

void DrawClippedSegment(plat::DrawContext& dc, const plat::Rect& plot, double x0, double y0, double x1, double y1) {
  // Parametric clipping: the part of [0, 1] in which the point lies inside
  // the plot on both axes.
  double t0 = 0, t1 = 1;
  auto clip = [&](double p, double d, double lo, double hi) {
    if (d == 0) return p >= lo && p <= hi;
    double a = (lo - p) / d, b = (hi - p) / d;
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    return t0 <= t1;
  };
  if (!clip(x0, x1 - x0, plot.left, plot.right) || !clip(y0, y1 - y0, plot.top, plot.bottom)) return;
  const int ax = static_cast<int>(std::lround(x0 + t0 * (x1 - x0))), ay = static_cast<int>(std::lround(y0 + t0 * (y1 - y0)));
  const int bx = static_cast<int>(std::lround(x0 + t1 * (x1 - x0))), by = static_cast<int>(std::lround(y0 + t1 * (y1 - y0)));
  dc.MoveTo(ax, ay);
  dc.LineTo(bx, by);
}

// ---------------------------------------------------------------- x range

void CReportGraphRangeWin::SetRange(double low, double high) {
  low_ = low;
  high_ = high;
}

void CReportGraphRangeWin::SetRangeAndOwner(double low, double high, CReportGraphRangeWinNotify* owner,
                                            int graphIndex) {
  SetRange(low, high);
  owner_ = owner;
  graphIndex_ = graphIndex;
}

void CReportGraphRangeWin::SetSelection(double low, double high, const CShortArray& excluded,
                                        CReportGraphRangeWinNotify* listener, int index) {
  SetRange(low, high);
  excluded_ = excluded;
  selection_ = listener;
  selectionIndex_ = index;
}

void CReportGraphRangeWin::SetExcludedPoints(const CShortArray& excluded, CReportGraphRangeWinNotify* listener,
                                             int index) {
  excluded_ = excluded;
  points_ = listener;
  pointsIndex_ = index;
}

bool CReportGraphRangeWin::Active() const { return CanTakeFocus() && FindXAxis() && FindYAxis(); }

int CReportGraphRangeWin::EndPixel(double v, bool& inside) const {
  const CAxisGraphView* x = FindXAxis();
  return x ? GraphValueToPixel(*x, v, inside) : (inside = false, 0);
}

int CReportGraphRangeWin::HitTest(int x, int y) const {
  const CAxisGraphView* xa = FindXAxis();
  const CAxisGraphView* ya = FindYAxis();
  if (!xa || !ya) return 0;
  const bool insideY = Between(y, ya->ValueToPixel(ya->GetMappedMin()), ya->ValueToPixel(ya->GetMappedMax()));
  bool inLow = false, inHigh = false;
  const int pl = EndPixel(low_, inLow), ph = EndPixel(high_, inHigh);
  int hit = 0;
  if (inLow && std::abs(x - pl) < kGrab && insideY) hit = 1;
  else if (inHigh && std::abs(x - ph) < kGrab && insideY) hit = 2;
  if (hit || (inLow && inHigh) || !insideY) return hit;
  // An end scrolled out of view is grabbed from a narrow zone outside the
  // plot on its side.
  const plat::Rect plot = GetPlotRect();
  const bool leftZone = plot.left - 7 < x && x < plot.left - 1;
  const bool rightZone = plot.right + 1 < x && x < plot.right + 7;
  const bool reversed = xa->GetAxis() && xa->GetAxis()->reversed;
  auto beyondLeft = [&](double v) {
    const double d = xa->ToDisplay(v);
    return reversed ? d > xa->GetViewMax() : d < xa->GetViewMin();
  };
  auto beyondRight = [&](double v) {
    const double d = xa->ToDisplay(v);
    return reversed ? d < xa->GetViewMin() : d > xa->GetViewMax();
  };
  if (!inLow && ((leftZone && beyondLeft(low_)) || (rightZone && beyondRight(low_)))) return 1;
  if (!inHigh && ((leftZone && beyondLeft(high_)) || (rightZone && beyondRight(high_)))) return 2;
  return 0;
}

void CReportGraphRangeWin::Draw(plat::DrawContext& dc) {
  CReportGraphWin::Draw(dc);
  const CAxisGraphView* xa = FindXAxis();
  const CAxisGraphView* ya = FindYAxis();
  if (!rangeDrag_ || !xa || !ya) return;
  const plat::Rect plot = GetPlotRect();
  const int yTop = ya->ValueToPixel(ya->GetMappedMax()), yBottom = ya->ValueToPixel(ya->GetMappedMin());
  const int depth = dc.Save();
  dc.SetPen(plat::Pen{plat::PenStyle::Solid, 2, kRangeColour});
  const int grabbed = HitTest(cursor_.x, cursor_.y);
  for (int end = 1; end <= 2; ++end) {
    bool inside = false;
    const double v = end == 1 ? low_ : high_;
    const int px = EndPixel(v, inside);
    if (inside) {
      DrawClippedSegment(dc, plot, px, yBottom, px, yTop);
    } else if (grabbed == end || state_ == end + 2) {
      const double d = xa->ToDisplay(v);
      const bool left = (xa->GetAxis() && xa->GetAxis()->reversed) ? d > xa->GetViewMax() : d < xa->GetViewMin();
      const int hx = left ? plot.left - 3 : plot.right + 3;
      dc.MoveTo(hx, plot.top);
      dc.LineTo(hx, plot.bottom + 1);
    }
  }
  dc.Restore(depth);
}

bool CReportGraphRangeWin::GetSelectionRange(CAxisGraphView* axis, double& low, double& high) {
  if (!axis || axis != FindXAxis()) return false;
  low = axis->ToDisplay(low_);
  high = axis->ToDisplay(high_);
  return KeepShowableEnds(*axis, low, high);
}

void CReportGraphRangeWin::Notify(bool final) {
  const double mn = std::min(low_, high_), mx = std::max(low_, high_);
  if (owner_) owner_->OnRangeChanged(graphIndex_, final, mn, mx);
  if (selection_) selection_->OnRangeAndPointsChanged(selectionIndex_, final, mn, mx, excluded_);
}

void CReportGraphRangeWin::OnMouseMove(plat::Point p, unsigned keys) {
  cursor_ = p;
  if (!Active() || !rangeDrag_ || IsRubberBand()) {
    CReportGraphWin::OnMouseMove(p, keys);
    return;
  }
  if (state_ == kRangeDragLow || state_ == kRangeDragHigh) {
    const plat::Rect plot = GetPlotRect();
    const double v = GraphPixelToValue(*FindXAxis(), std::clamp(p.x, plot.left, std::max(plot.left, plot.right)));
    (state_ == kRangeDragLow ? low_ : high_) = v;
    InvalidateGraph();
    Notify(false);
    return;
  }
  const int hit = HitTest(p.x, p.y);
  if (hit != state_) SetCursor(hit ? plat::CursorShape::SizeWE : plat::CursorShape::Arrow);
  state_ = hit;
  // The hints of ends out of view follow the cursor.
  InvalidateGraph();
}

void CReportGraphRangeWin::OnMouseDown(plat::MouseButton button, plat::Point p, unsigned keys) {
  if (button != plat::MouseButton::Left || !Active()) {
    CReportGraphWin::OnMouseDown(button, p, keys);
    return;
  }
  if (rangeDrag_ && (state_ == kRangeOverLow || state_ == kRangeOverHigh)) {
    SetDragging(true);
    SetCapture();
    state_ += 2;
    return;
  }
  if (state_ == kRangeIdle && (keys & plat::MK_CONTROL) && pointToggle_) {
    TogglePoint(p);
    return;
  }
  if (state_ == kRangeIdle) CReportGraphWin::OnMouseDown(button, p, keys);
}

void CReportGraphRangeWin::OnMouseUp(plat::MouseButton button, plat::Point p, unsigned keys) {
  if (button != plat::MouseButton::Left || (state_ != kRangeDragLow && state_ != kRangeDragHigh)) {
    // A Ctrl-click that toggled a point ends here too: the graph window
    // never saw its button going down.
    if (!(button == plat::MouseButton::Left && (keys & plat::MK_CONTROL) && pointToggle_ && Active()))
      CReportGraphWin::OnMouseUp(button, p, keys);
    return;
  }
  SetDragging(false);
  if (HasCapture()) ReleaseCapture();
  const plat::Rect plot = GetPlotRect();
  if (p.x >= plot.left && p.x <= plot.right)
    (state_ == kRangeDragLow ? low_ : high_) = GraphPixelToValue(*FindXAxis(), p.x);
  InvalidateGraph();
  state_ = kRangeIdle;
  OnMouseMove(p, keys);
  Notify(true);
}

void CReportGraphRangeWin::TogglePoint(plat::Point p) {
  CReportGraphData* g = GetGraph();
  const CAxisGraphView* xa = FindXAxis();
  const CAxisGraphView* ya = FindYAxis();
  if (!g || g->GetCurves().empty() || !xa || !ya) return;
  const CReportGraphCurve& c = *g->GetCurve(0);
  if (!c.GetXData() || !c.GetYData()) return;
  const std::vector<double>& xs = c.GetXData()->GetNumbers();
  const std::vector<double>& ys = c.GetYData()->GetNumbers();
  if (xs.empty() || ys.empty()) return;
  long best = std::numeric_limits<long>::max();
  int bestIndex = -1, bx = 0, by = 0;
  for (size_t i = 0; i < xs.size() && i < ys.size(); ++i) {
    bool inX = false, inY = false;
    const int px = GraphValueToPixel(*xa, xs[i], inX), py = GraphValueToPixel(*ya, ys[i], inY);
    if (!inX || !inY) continue;
    const long d = long(px - p.x) * (px - p.x) + long(py - p.y) * (py - p.y);
    if (d < best) {
      best = d;
      bestIndex = static_cast<int>(i);
      bx = px;
      by = py;
    }
  }
  if (bestIndex < 0) return;
  const plat::Rect plot = GetPlotRect();
  if (bx < plot.left || bx > plot.right || by < plot.top || by > plot.bottom) return;
  if (std::abs(bx - p.x) > kToggleReach || std::abs(by - p.y) > kToggleReach) return;
  if (excluded_.size() != xs.size()) excluded_.assign(xs.size(), 0);
  excluded_[bestIndex] = excluded_[bestIndex] ? 0 : 1;
  if (points_) points_->OnPointsToggled(pointsIndex_, excluded_);
  if (selection_)
    selection_->OnRangeAndPointsChanged(selectionIndex_, true, std::min(low_, high_), std::max(low_, high_), excluded_);
}

// ---------------------------------------------------------------- y range

void CReportGraphYRangeWin::SetRangeAndOwner(double low, double high, CReportGraphRangeWinNotify* owner,
                                             int graphIndex) {
  low_ = low;
  high_ = high;
  owner_ = owner;
  graphIndex_ = graphIndex;
}

int CReportGraphYRangeWin::EndPixel(double v, bool& inside) const {
  const CAxisGraphView* y = FindYAxis();
  return y ? GraphValueToPixel(*y, v, inside) : (inside = false, 0);
}

int CReportGraphYRangeWin::HitTest(int x, int y) const {
  const CAxisGraphView* xa = FindXAxis();
  if (!xa || !FindYAxis()) return 0;
  const bool insideX = Between(x, xa->ValueToPixel(xa->GetMappedMin()), xa->ValueToPixel(xa->GetMappedMax()));
  bool inLow = false, inHigh = false;
  const int pl = EndPixel(low_, inLow), ph = EndPixel(high_, inHigh);
  if (inLow && std::abs(y - pl) < kGrab && insideX) return 1;
  if (inHigh && std::abs(y - ph) < kGrab && insideX) return 2;
  return 0;
}

void CReportGraphYRangeWin::Draw(plat::DrawContext& dc) {
  CReportGraphWin::Draw(dc);
  const CAxisGraphView* xa = FindXAxis();
  if (!xa || !FindYAxis()) return;
  const plat::Rect plot = GetPlotRect();
  const int xl = xa->ValueToPixel(xa->GetMappedMin()), xr = xa->ValueToPixel(xa->GetMappedMax());
  const int depth = dc.Save();
  dc.SetPen(plat::Pen{plat::PenStyle::Solid, 2, kRangeColour});
  for (double v : {low_, high_}) {
    bool inside = false;
    const int py = EndPixel(v, inside);
    if (inside) DrawClippedSegment(dc, plot, xl, py, xr, py);
  }
  dc.Restore(depth);
}

bool CReportGraphYRangeWin::GetSelectionRange(CAxisGraphView* axis, double& low, double& high) {
  if (!axis || axis != FindYAxis()) return false;
  low = axis->ToDisplay(low_);
  high = axis->ToDisplay(high_);
  return KeepShowableEnds(*axis, low, high);
}

void CReportGraphYRangeWin::Notify(bool final) {
  if (owner_) owner_->OnRangeChanged(graphIndex_, final, std::min(low_, high_), std::max(low_, high_));
}

void CReportGraphYRangeWin::OnMouseMove(plat::Point p, unsigned keys) {
  if (!CanTakeFocus() || !FindXAxis() || !FindYAxis() || IsRubberBand()) {
    CReportGraphWin::OnMouseMove(p, keys);
    return;
  }
  if (state_ == kRangeSweep) {
    const plat::Rect plot = GetPlotRect();
    const int y = std::clamp(p.y, plot.top, std::max(plot.top, plot.bottom));
    if (!swept_ && std::abs(y - sweepFrom_) < kSweepStart) return;
    swept_ = true;
    low_ = GraphPixelToValue(*FindYAxis(), sweepFrom_);
    high_ = GraphPixelToValue(*FindYAxis(), y);
    InvalidateGraph();
    Notify(false);
    return;
  }
  if (state_ == kRangeDragLow || state_ == kRangeDragHigh) {
    const plat::Rect plot = GetPlotRect();
    (state_ == kRangeDragLow ? low_ : high_) =
        GraphPixelToValue(*FindYAxis(), std::clamp(p.y, plot.top, std::max(plot.top, plot.bottom)));
    InvalidateGraph();
    Notify(false);
    return;
  }
  const int hit = HitTest(p.x, p.y);
  if (hit != state_) SetCursor(hit ? plat::CursorShape::SizeNS : plat::CursorShape::Arrow);
  state_ = hit;
  InvalidateGraph();
}

void CReportGraphYRangeWin::OnMouseDown(plat::MouseButton button, plat::Point p, unsigned keys) {
  if (button == plat::MouseButton::Left && CanTakeFocus() && (state_ == kRangeOverLow || state_ == kRangeOverHigh)) {
    SetDragging(true);
    SetCapture();
    state_ += 2;
    return;
  }
  if (button == plat::MouseButton::Left && sweep_ && state_ == kRangeIdle && CanTakeFocus() && FindXAxis() &&
      FindYAxis() && !(keys & plat::MK_SHIFT)) {
    const plat::Rect plot = GetPlotRect();
    if (p.x >= plot.left && p.x <= plot.right && p.y >= plot.top && p.y <= plot.bottom) {
      SetDragging(true);
      SetCapture();
      state_ = kRangeSweep;
      sweepFrom_ = p.y;
      swept_ = false;
      return;
    }
  }
  if (state_ == kRangeIdle || button != plat::MouseButton::Left) CReportGraphWin::OnMouseDown(button, p, keys);
}

void CReportGraphYRangeWin::OnMouseUp(plat::MouseButton button, plat::Point p, unsigned keys) {
  if (button == plat::MouseButton::Left && state_ == kRangeSweep) {
    SetDragging(false);
    if (HasCapture()) ReleaseCapture();
    state_ = kRangeIdle;
    if (!swept_) {
      // Not moved far enough to be a drag: a click, which places the
      // crosshair as on any graph.
      CReportGraphWin::OnMouseDown(button, p, keys | plat::MK_LBUTTON);
      CReportGraphWin::OnMouseUp(button, p, keys);
      return;
    }
    const plat::Rect plot = GetPlotRect();
    if (p.y >= plot.top && p.y <= plot.bottom) high_ = GraphPixelToValue(*FindYAxis(), p.y);
    InvalidateGraph();
    OnMouseMove(p, keys);
    Notify(true);
    return;
  }
  if (button != plat::MouseButton::Left || (state_ != kRangeDragLow && state_ != kRangeDragHigh)) {
    CReportGraphWin::OnMouseUp(button, p, keys);
    return;
  }
  SetDragging(false);
  if (HasCapture()) ReleaseCapture();
  const plat::Rect plot = GetPlotRect();
  if (p.y >= plot.top && p.y <= plot.bottom)
    (state_ == kRangeDragLow ? low_ : high_) = GraphPixelToValue(*FindYAxis(), p.y);
  InvalidateGraph();
  state_ = kRangeIdle;
  OnMouseMove(p, keys);
  Notify(true);
}
