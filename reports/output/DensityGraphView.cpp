#include "reports/output/DensityGraphView.h"

#include <algorithm>
#include <cmath>

#include "reports/framework/ReportGraphCurve.h"
#include "reports/output/AxisGraphView.h"
#include "reports/output/GraphTicks.h"

CDensityGraphView::CDensityGraphView(const CReportGraphExtraData* record, CAxisGraphView* xView,
                                     CAxisGraphView* yView)
    : record_(record), xView_(xView), yView_(yView) {}

double CDensityGraphView::ColourTop() const {
  double zmax = 0;
  if (!record_) return zmax;
  for (size_t m = 1; m < record_->GetColumnCount(); ++m) {
    const auto& c = record_->GetColumn(m);
    if (!c || c->GetKind() != CDataSetColumn::kNumber || c->GetCount() == 0) continue;
    for (double v : c->GetNumbers())
      if (v > zmax) zmax = v;  // NaN cells are empty cells
  }
  return zmax;
}

void CDensityGraphView::Draw(plat::DrawContext& dc) {
  if (!xView_ || !yView_ || !record_) return;
  const auto& xc = record_->GetFirstColumn();
  const auto& yc = record_->GetSecondColumn();
  if (!xc || !yc || record_->GetColumnCount() == 0) return;
  const auto& xg = xc->GetNumbers();
  const auto& yg = yc->GetNumbers();
  if (xc->GetKind() != CDataSetColumn::kNumber || yc->GetKind() != CDataSetColumn::kNumber) return;
  if (xg.size() < 2 || yg.size() < 2) return;
  // Without a positive value the scale has no range: every cell takes the
  // colour of its low end.
  const double zmax = ColourTop();
  const bool xLog = !xView_->IsLinear(), yLog = !yView_->IsLinear();
  auto mapX = [&](double v) { return xView_->ValueToPixel(xLog ? (v > 0 ? std::log10(v) : -1e300) : v); };
  auto mapY = [&](double v) { return yView_->ValueToPixel(yLog ? (v > 0 ? std::log10(v) : -1e300) : v); };
  const double xmin = xView_->GetViewMin(), xmax = xView_->GetViewMax();
  const double ymin = yView_->GetViewMin(), ymax = yView_->GetViewMax();

  if (record_->HasContours()) {
    const auto& polys = record_->GetContours();
    const auto& levels = record_->GetContourLevels();
    const size_t n = std::min(polys.size(), levels.size());
    const int saved = dc.Save();
    const int l = mapX(xmin), r = mapX(xmax), t = mapY(ymax), b = mapY(ymin);
    dc.IntersectClipRect(plat::Rect{std::min(l, r), std::min(t, b), std::max(l, r) + 1, std::max(t, b) + 1});
    for (size_t k = 0; k < n; ++k) {
      std::vector<plat::Point> pts;
      for (const auto& p : polys[k]) pts.push_back({mapX(xView_->ToDisplay(p.x)), mapY(yView_->ToDisplay(p.y))});
      const plat::Color c = graphmath::DensityColor(levels[k], 0, zmax);
      dc.SetPen(plat::Pen{plat::PenStyle::Solid, 1, c});
      dc.SetBrush(plat::Brush::SolidBrush(c));
      dc.Polygon(pts);
    }
    dc.Restore(saved);
    return;
  }
  if (xg.size() < 3 || yg.size() < 3) return;
  const int savedPen = dc.Save();
  dc.SetPen(plat::Pen{plat::PenStyle::Null, 0, 0});
  const size_t rows = record_->GetColumnCount();
  for (size_t m = 1; m < rows && m < yg.size(); ++m) {
    const auto& row = record_->GetColumn(m);
    if (!row || row->GetKind() != CDataSetColumn::kNumber || row->GetCount() != xg.size()) break;
    const auto& z = row->GetNumbers();
    double bottom = yView_->ToDisplay(yg[m - 1]), top = yView_->ToDisplay(yg[m]);
    for (size_t p = 1; p < xg.size(); ++p) {
      double left = xView_->ToDisplay(xg[p - 1]), right = xView_->ToDisplay(xg[p]);
      if (!(xmin < right && left < xmax && ymin < top && bottom < ymax)) continue;
      const double cl = std::max(left, xmin), cr = std::min(right, xmax);
      const double cb = std::max(bottom, ymin), ct = std::min(top, ymax);
      const plat::Color c = graphmath::DensityColor(z[p], 0, zmax);
      const int x0 = mapX(cl), x1 = mapX(cr), y0 = mapY(ct), y1 = mapY(cb);
      dc.FillRect(plat::Rect{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)}, c);
    }
  }
  dc.Restore(savedPen);
}
