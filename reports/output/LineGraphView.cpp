#include "reports/output/LineGraphView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "models/ReportGraphLine.h"
#include "reports/output/AxisGraphView.h"

bool ClipSegmentToRect(int x1, int y1, int x2, int y2, int left, int bottom, int right, int top, int e,
                       plat::Point& p0, plat::Point& p1) {
  const double dx = x2 - x1, dy = y2 - y1;
  double ta = 0, tb = 1, ua = 0, ub = 1;
  if (dx == 0) {
    if (x1 < left || x1 > right) return false;
  } else {
    ta = (left + e - x1) / dx;
    tb = (right - e - x1) / dx;
    if (ta > tb) std::swap(ta, tb);
  }
  if (dy == 0) {
    if (y1 > bottom || y1 < top) return false;
  } else {
    ua = (bottom - e - y1) / dy;
    ub = (top + e - y1) / dy;
    if (ua > ub) std::swap(ua, ub);
  }
  const double t0 = std::clamp(std::max(ta, ua), 0.0, 1.0);
  const double t1 = std::clamp(std::min(tb, ub), 0.0, 1.0);
  if (!(t0 < t1)) return false;
  p0 = {x1 + static_cast<int>(std::floor(dx * t0 + 0.5)), y1 + static_cast<int>(std::floor(dy * t0 + 0.5))};
  p1 = {x1 + static_cast<int>(std::floor(dx * t1 + 0.5)), y1 + static_cast<int>(std::floor(dy * t1 + 0.5))};
  return true;
}

CLineGraphView::CLineGraphView(const CReportGraphLine* line, CAxisGraphView* xView, CAxisGraphView* yView)
    : line_(line), xView_(xView), yView_(yView) {}

void CLineGraphView::SetPlotRect(int left, int bottom, int right, int top) {
  left_ = left;
  bottom_ = bottom;
  right_ = right;
  top_ = top;
}

void CLineGraphView::DrawCut(plat::DrawContext& dc, int x1, int y1, int x2, int y2) {
  plat::Point p0, p1;
  if (!ClipSegmentToRect(x1, y1, x2, y2, left_, bottom_, right_, top_, 0, p0, p1)) return;
  dc.MoveTo(p0.x, p0.y);
  dc.LineTo(p1.x, p1.y);
}

void CLineGraphView::Draw(plat::DrawContext& dc) {
  if (!line_ || !line_->visible || !xView_ || !yView_) return;
  const int style = line_->penStyle >= 0 && line_->penStyle <= 4 ? line_->penStyle : 0;
  const plat::Pen old =
      dc.SetPen(plat::Pen{static_cast<plat::PenStyle>(style), 1, static_cast<plat::Color>(line_->colour)});
  const bool xLog = !xView_->IsLinear(), yLog = !yView_->IsLinear();
  if (line_->Kind() == CReportGraphLine::Polynomial) {
    const int c0 = xView_->ValueToPixel(xView_->GetMappedMin());
    const int c1 = xView_->ValueToPixel(xView_->GetMappedMax());
    const double ylo = yView_->GetMappedMin(), yhi = yView_->GetMappedMax();
    const int stepDir = c1 >= c0 ? 1 : -1;
    // Visible pieces are gathered and drawn as polylines whose points lie at
    // least two pixels apart: steps of one pixel would leave out their only
    // pixel on devices that honour the open end of a line.
    std::vector<plat::Point> piece;
    auto flush = [&] {
      if (piece.size() >= 2) {
        std::vector<plat::Point> kept{piece[0]};
        for (size_t i = 1; i < piece.size(); ++i) {
          const bool near = std::abs(piece[i].x - kept.back().x) <= 1 && std::abs(piece[i].y - kept.back().y) <= 1;
          if (near && i + 1 < piece.size()) continue;
          // A last point next to the last kept one takes its place.
          if (near && kept.size() >= 2)
            kept.back() = piece[i];
          else
            kept.push_back(piece[i]);
        }
        dc.MoveTo(kept[0].x, kept[0].y);
        for (size_t i = 1; i < kept.size(); ++i) dc.LineTo(kept[i].x, kept[i].y);
      }
      piece.clear();
    };
    int prevX = 0, prevY = 0, prevCut = 0;  // cut: -1 below, +1 above
    bool first = true;
    for (int c = c0;; c += stepDir) {
      const double x = xView_->FromDisplay(xView_->PixelToValue(c));
      double y = yView_->ToDisplay(line_->GetPolynomial().Evaluate(x));
      if (yLog) y = y > 0 ? std::log10(y) : -1e30;
      int cut = 0;
      if (!(y >= ylo)) {  // NaN counts as cut below
        y = ylo;
        cut = -1;
      } else if (y > yhi) {
        y = yhi;
        cut = 1;
      }
      const int py = yView_->ValueToPixel(y);
      if (!first) {
        if (cut != 0 && cut == prevCut) {
          flush();  // both ends beyond the same side: the line is interrupted
        } else {
          if (piece.empty()) piece.push_back({prevX, prevY});
          piece.push_back({c, py});
        }
      }
      first = false;
      prevX = c;
      prevY = py;
      prevCut = cut;
      if (c == c1) break;
    }
    flush();
  } else {
    double x = xView_->ToDisplay(line_->Value());
    double lo = yView_->GetViewMin(), hi = yView_->GetViewMax();
    bool ok = std::isfinite(x);
    if (xLog) {
      ok = ok && x > 0;
      if (ok) x = std::log10(x);
    }
    if (yLog) {
      ok = ok && lo > 0 && hi > 0;
      if (ok) {
        lo = std::log10(lo);
        hi = std::log10(hi);
      }
    }
    if (ok) {
      const int px = xView_->ValueToPixel(x);
      if (px >= left_ && px <= right_) DrawCut(dc, px, yView_->ValueToPixel(lo), px, yView_->ValueToPixel(hi));
    }
  }
  dc.SetPen(old);
}
