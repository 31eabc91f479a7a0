#include "reports/output/LegendGraphView.h"

#include <algorithm>

#include "reports/output/CurveGraphView.h"
#include "reports/output/GraphTicks.h"
#include "reports/output/ReportFonts.h"

namespace {
constexpr int kLegendStyle = 9;
}

CLegendGraphView::CLegendGraphView(const int& position, const ViewList& views) : position_(position), views_(views) {}

std::vector<CCurveGraphView*> CLegendGraphView::Entries() const {
  std::vector<CCurveGraphView*> out;
  for (const auto& v : views_) {
    if (!v || v->HasEmptyTitle() || v->GetPointCount() == 0) continue;
    const bool repeated = std::any_of(out.begin(), out.end(), [&](CCurveGraphView* o) { return o->IsSameLegendEntry(*v); });
    if (!repeated) out.push_back(v.get());
  }
  return out;
}

void CLegendGraphView::Measure(plat::DrawContext& dc, int aw, int ah) {
  width_ = height_ = 0;
  const int position = position_;
  if (position == 0) return;
  CSelectReportFont font(kLegendStyle, dc);
  const auto entries = Entries();
  if (position == 1 || position == 4) {
    // The cells come from the entries' last measurement, so the grid of the
    // first pass is one column and the next pass uses the measured sizes.
    int cw = 0, ch = 0;
    for (CCurveGraphView* e : entries) {
      cw = std::max(cw, e->GetLegendCombinedWidth());
      ch = std::max(ch, e->GetLegendEntryHeight());
    }
    cellWidth_ = static_cast<uint16_t>(cw);
    cellHeight_ = static_cast<uint16_t>(ch);
    const graphmath::SLegendGrid g =
        graphmath::LayoutLegendGrid(static_cast<int>(entries.size()), cw, ch, aw, ah);
    columns_ = static_cast<uint16_t>(g.columns);
    width_ = g.width;
    height_ = g.height;
    for (CCurveGraphView* e : entries) e->MeasureLegendEntry(dc);
    return;
  }
  for (CCurveGraphView* e : entries) {
    e->MeasureLegendEntry(dc);
    if (position == 2 || position == 3) {
      height_ += e->GetLegendEntryHeight();
      width_ = std::max(width_, e->GetLegendCombinedWidth());
    } else {
      width_ += e->GetLegendCombinedWidth();
      height_ = std::max(height_, e->GetLegendEntryHeight());
    }
  }
}

void CLegendGraphView::Draw(plat::DrawContext& dc, int x, int y) {
  const int position = position_;
  if (position == 0 || (width_ == 0 && height_ == 0)) return;
  if (position == 3) x -= width_;
  if (position == 1) y -= height_;
  CSelectReportFont font(kLegendStyle, dc);
  const auto entries = Entries();
  if (position == 1 || position == 4) {
    const int columns = std::max<int>(1, columns_);
    for (size_t k = 0; k < entries.size(); ++k)
      entries[k]->DrawLegendEntry(dc, x + static_cast<int>(k % columns) * cellWidth_,
                                  y + static_cast<int>(k / columns) * cellHeight_);
    return;
  }
  for (CCurveGraphView* e : entries) {
    e->DrawLegendEntry(dc, x, y);
    if (position == 2 || position == 3)
      y += e->GetLegendEntryHeight();
    else
      x += e->GetLegendCombinedWidth();
  }
}
