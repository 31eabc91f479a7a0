#include "reports/output/SurfaceGraphView.h"

#include <algorithm>
#include <cmath>

#include "reports/framework/ReportGraphCurve.h"
#include "reports/output/AxisGraphView.h"

CSurfaceGraphView::CSurfaceGraphView(const CReportGraphExtraData* record, CAxisGraphView* xView,
                                     CAxisGraphView* yView, CAxisGraphView* depthView)
    : record_(record), xView_(xView), yView_(yView), depthView_(depthView) {}

plat::Color CSurfaceGraphView::SurfaceColor(double v, double ymin, double ymax) {
  const double span = ymax - ymin;
  int b = span > 0 ? static_cast<int>(std::trunc((v - ymin) * 255 / span)) : 0;
  b = std::clamp(b, 0, 255);
  if (b < 128) return plat::Rgb(0, 2 * b, 255 - 2 * b);
  return plat::Rgb(2 * b - 256, 511 - 2 * b, 0);
}

void CSurfaceGraphView::Draw(plat::DrawContext& dc) {
  if (!record_ || !xView_ || !yView_ || !depthView_) return;
  const auto& xc = record_->GetFirstColumn();
  if (!xc || xc->GetKind() != CDataSetColumn::kNumber) return;
  const auto& xg = xc->GetNumbers();
  const size_t rows = record_->GetColumnCount();
  const auto& zc = record_->GetSecondColumn();
  const bool haveDepth = zc && zc->GetKind() == CDataSetColumn::kNumber && zc->GetCount() > 0;
  const double xmin = xView_->GetViewMin(), xmax = xView_->GetViewMax();
  const double ymin = yView_->GetViewMin(), ymax = yView_->GetViewMax();
  const double dmin = std::min(depthView_->GetViewMin(), depthView_->GetViewMax());
  const double dmax = std::max(depthView_->GetViewMin(), depthView_->GetViewMax());
  const bool xLog = !xView_->IsLinear(), yLog = !yView_->IsLinear();
  auto lg = [](double v) { return v > 0 ? std::log10(v) : -1e300; };
  const plat::Pen oldPen = dc.SetPen(plat::Pen{plat::PenStyle::Solid, 1, 0});
  const plat::Brush oldBrush = dc.GetBrush();
  for (size_t t = 1; t < rows; ++t) {
    const auto& ac = record_->GetColumn(t - 1);
    const auto& cc = record_->GetColumn(t);
    if (!ac || !cc || ac->GetKind() != CDataSetColumn::kNumber || cc->GetKind() != CDataSetColumn::kNumber) continue;
    const auto& a = ac->GetNumbers();
    const auto& c = cc->GetNumbers();
    int dxp, dyp, dxc, dyc;
    if (!haveDepth) {
      dxp = depthView_->DepthOffsetX(static_cast<double>(t));
      dyp = depthView_->DepthOffsetY(static_cast<double>(t));
      dxc = depthView_->DepthOffsetX(static_cast<double>(t + 1));
      dyc = depthView_->DepthOffsetY(static_cast<double>(t + 1));
    } else {
      const auto& z = zc->GetNumbers();
      if (t >= z.size()) break;
      const double zp = depthView_->ToDisplay(z[t - 1]), zn = depthView_->ToDisplay(z[t]);
      if (std::min(zp, zn) < dmin || std::max(zp, zn) > dmax) continue;
      dxp = depthView_->DepthOffsetX(zp);
      dyp = depthView_->DepthOffsetY(zp);
      dxc = depthView_->DepthOffsetX(zn);
      dyc = depthView_->DepthOffsetY(zn);
    }
    const size_t count = std::min({xg.size(), a.size(), c.size()});
    for (size_t i = 1; i < count; ++i) {
      double xa = xView_->ToDisplay(xg[i - 1]), xb = xView_->ToDisplay(xg[i]);
      double pa = yView_->ToDisplay(a[i - 1]), pb = yView_->ToDisplay(a[i]);
      double ca = yView_->ToDisplay(c[i - 1]), cb = yView_->ToDisplay(c[i]);
      if (xa == xb || std::isnan(xa) || std::isnan(xb)) continue;
      // A row without a value there (nothing measured) leaves a gap.
      if (std::isnan(pa) || std::isnan(pb) || std::isnan(ca) || std::isnan(cb)) continue;
      if (xb < xa) {
        std::swap(xa, xb);
        std::swap(pa, pb);
        std::swap(ca, cb);
      }
      if (xb < xmin || xa > xmax) continue;
      const double v4[4] = {pa, pb, ca, cb};
      if (std::all_of(v4, v4 + 4, [&](double v) { return v > ymax; })) continue;
      if (std::all_of(v4, v4 + 4, [&](double v) { return v < ymin; })) continue;
      if (xa < xmin) {
        const double f = (xmin - xa) / (xb - xa);
        pa += (pb - pa) * f;
        ca += (cb - ca) * f;
        xa = xmin;
      }
      if (xb > xmax) {
        const double f = (xmax - xa) / (xb - xa);
        pb = pa + (pb - pa) * f;
        cb = ca + (cb - ca) * f;
        xb = xmax;
      }
      pa = std::clamp(pa, ymin, ymax);
      pb = std::clamp(pb, ymin, ymax);
      ca = std::clamp(ca, ymin, ymax);
      cb = std::clamp(cb, ymin, ymax);
      const double v = std::max({pa, pb, ca, cb});
      const plat::Color colour = SurfaceColor(v, ymin, ymax);
      auto X = [&](double x) { return xView_->ValueToPixel(xLog ? lg(x) : x); };
      auto Y = [&](double y) { return yView_->ValueToPixel(yLog ? lg(y) : y); };
      dc.SetBrush(plat::Brush::SolidBrush(colour));
      dc.Polygon({{X(xa) + dxp, Y(pa) + dyp}, {X(xb) + dxp, Y(pb) + dyp}, {X(xb) + dxc, Y(cb) + dyc},
                  {X(xa) + dxc, Y(ca) + dyc}});
    }
  }
  dc.SetPen(oldPen);
  dc.SetBrush(oldBrush);
}
