#include "reports/output/GraphDraw.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "reports/framework/ReportGraphData.h"
#include "reports/output/AxisGraphView.h"
#include "reports/output/CurveGraphView.h"
#include "reports/output/DensityGraphView.h"
#include "reports/output/GraphTicks.h"
#include "reports/output/LegendGraphView.h"
#include "reports/output/LineGraphView.h"
#include "reports/output/SurfaceGraphView.h"
#include "reports/output/TitleGraphView.h"

namespace {

// Room left free around the graph so that no text touches the edge.
constexpr int kPadding = 6;

struct SRange {
  bool have = false;
  double lo = 0, hi = 0;
  void Add(double v) {
    if (!have) {
      lo = hi = v;
      have = true;
    } else {
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  }
  void Merge(const SRange& o) {
    if (!o.have) return;
    Add(o.lo);
    Add(o.hi);
  }
};

// Values an axis can show: finite, and above 0 on a logarithmic axis.
bool Usable(double v, bool linear) { return std::isfinite(v) && (linear || v > 0); }

SRange ColumnRange(const CDataSetColumn::Ptr& c, bool linear) {
  SRange r;
  if (!c || c->GetKind() != CDataSetColumn::kNumber) return r;
  for (double v : c->GetNumbers())
    if (Usable(v, linear)) r.Add(v);
  return r;
}

SRange SlotRange(const CReportGraphData& graph, const CReportGraphCurve& curve, int slot, bool linear) {
  const auto& data = curve.GetSlot(slot).data;
  if (slot != 1) return ColumnRange(data, linear);
  const auto& xc = curve.GetSlot(0).data;
  if (!xc || xc->GetKind() != CDataSetColumn::kNumber || xc->GetCount() == 0) return ColumnRange(data, linear);
  SRange r;
  if (!data || data->GetKind() != CDataSetColumn::kNumber) return r;
  const CReportGraphAxis* xAxis = graph.GetAxis(curve.GetXAxis());
  const bool xLinear = !xAxis || xAxis->IsLinear();
  const SRange xr = ColumnRange(xc, xLinear);
  double xlo = xAxis && !xAxis->IsAutoMin() ? xAxis->GetFixedMin() : xr.lo;
  double xhi = xAxis && !xAxis->IsAutoMax() ? xAxis->GetFixedMax() : xr.hi;
  if (xlo > xhi) std::swap(xlo, xhi);
  const auto& x = xc->GetNumbers();
  const auto& y = data->GetNumbers();
  for (size_t i = 0; i < std::min(x.size(), y.size()); ++i)
    if (x[i] >= xlo && x[i] <= xhi && Usable(y[i], linear)) r.Add(y[i]);
  return r;
}

}  // namespace

CGraphDrawing::CGraphDrawing(CReportGraphData* graph) : graph_(graph) {}
CGraphDrawing::~CGraphDrawing() = default;

CAxisGraphView* CGraphDrawing::FindAxisView(int id) const {
  for (const auto& a : axes_)
    if (a->GetAxis()->GetId() == id) return a.get();
  return nullptr;
}

CAxisGraphView* CGraphDrawing::FindXAxis() const {
  for (const auto& a : axes_)
    if (a->GetKind() == 0) return a.get();
  return nullptr;
}

CAxisGraphView* CGraphDrawing::FindYAxis() const {
  for (const auto& a : axes_)
    if (a->GetKind() == 2) return a.get();
  return nullptr;
}

CAxisGraphView* CGraphDrawing::FindOrCreateAxis(int id) {
  if (CAxisGraphView* v = FindAxisView(id)) return v;
  return CreateAxis(id);
}

CAxisGraphView* CGraphDrawing::CreateAxis(int id) {
  CReportGraphAxis* axis = graph_->GetAxis(id);
  if (!axis || !axis->visible) return nullptr;
  axes_.push_back(std::make_unique<CAxisGraphView>(axis));
  return axes_.back().get();
}

void CGraphDrawing::SetInteractive(bool on) {
  interactive_ = on;
  for (auto& c : curves_) c->SetInteractive(on);
}

void CGraphDrawing::Rebuild(bool autoscale) {
  // Curve views point at axis views: curves go first.
  legend_.reset();
  density_.reset();
  surface_.reset();
  lines_.clear();
  panels_.clear();
  curves_.clear();
  axes_.clear();
  depth_ = nullptr;
  if (!graph_) return;
  for (const auto& curve : graph_->GetCurves()) {
    if (!curve->IsVisible()) continue;
    CAxisGraphView* x = stacked_ ? CreateAxis(curve->GetXAxis()) : FindOrCreateAxis(curve->GetXAxis());
    CAxisGraphView* y = stacked_ ? CreateAxis(curve->GetYAxis()) : FindOrCreateAxis(curve->GetYAxis());
    if (x && y) {
      curves_.push_back(std::make_unique<CCurveGraphView>(curve.get(), x, y));
      if (stacked_) panels_.push_back(SPanel{curves_.back().get(), x, y, {}});
    }
  }
  if (const CReportGraphExtraData* extra = stacked_ ? nullptr : graph_->GetExtraData()) {
    if (extra->GetColumnCount() >= 2) {
      CAxisGraphView* x = FindOrCreateAxis(extra->GetXAxis());
      CAxisGraphView* z = FindOrCreateAxis(extra->GetZAxis());
      if (x && z) {
        if (CAxisGraphView* y = FindOrCreateAxis(extra->GetYAxis())) {
          depth_ = z;
          surface_ = std::make_unique<CSurfaceGraphView>(extra, x, y, z);
        } else {
          density_ = std::make_unique<CDensityGraphView>(extra, x, z);
        }
      }
    }
  }
  for (const auto& line : graph_->GetLines()) {
    if (!line->visible) continue;
    CAxisGraphView* x = FindAxisView(line->XAxis());
    CAxisGraphView* y = FindAxisView(line->YAxis());
    if (x && y) lines_.push_back(std::make_unique<CLineGraphView>(line.get(), x, y));
  }
  title_ = std::make_unique<CTitleGraphView>(graph_->GetTitleItem(), graph_->GetSubtitleItem(), clientWidth_);
  legendPosition_ = graph_->GetViewFlag();
  legend_ = std::make_unique<CLegendGraphView>(legendPosition_, curves_);
  if (autoscale) Autoscale();
  for (auto& c : curves_) c->SetInteractive(interactive_);
}

void CGraphDrawing::Autoscale() {
  if (!graph_) return;
  for (const auto& view : axes_) {
    CReportGraphAxis* axis = view->GetAxis();
    const int id = axis->GetId();
    const bool linear = axis->IsLinear();
    SRange range;
    for (const auto& curve : graph_->GetCurves()) {
      if (!curve->IsVisible()) continue;
      for (const CReportGraphCurve* c = curve.get(); c; c = c->GetTwin()) {
        for (int slot : {0, 1, 2, 4}) {
          const auto& s = c->GetSlot(slot);
          if (!s.present || s.axis != id) continue;
          range.Merge(SlotRange(*graph_, *c, slot, linear));
        }
      }
    }
    if (const CReportGraphExtraData* extra = graph_->GetExtraData()) {
      if (extra->GetXAxis() == id) range.Merge(ColumnRange(extra->GetFirstColumn(), linear));
      if (extra->GetYAxis() == id)
        for (size_t i = 0; i < extra->GetColumnCount(); ++i) range.Merge(ColumnRange(extra->GetColumn(i), linear));
      if (extra->GetZAxis() == id) {
        const SRange z = ColumnRange(extra->GetSecondColumn(), linear);
        if (z.have) {
          range = z;
        } else {
          range = SRange{true, 1, static_cast<double>(std::max<size_t>(1, extra->GetColumnCount()))};
        }
      }
    }
    // A horizontal straight line on this axis shows its level.
    for (const auto& line : graph_->GetLines()) {
      if (line->Kind() != CReportGraphLine::Polynomial || line->YAxis() != id) continue;
      const CNumFitParams& terms = line->GetPolynomial().Terms();
      if (terms.Degree() >= 2 || terms.Coefficient(1) != 0) continue;
      const double c = terms.Coefficient(0);
      if (Usable(c, linear)) range.Add(c);
    }
    if (!range.have) range = SRange{true, linear ? 0.0 : 1.0, 1.0};
    view->SetAutoRange(range.lo, range.hi);
  }
}

void CGraphDrawing::LayoutPass(plat::DrawContext& dc, const plat::Rect& r, int pass) {
  const int aw = r.Width(), ah = r.Height();
  const int plotW = pass == 0 ? aw : std::max(1, plot_.right - plot_.left);
  const int plotH = pass == 0 ? ah : std::max(1, plot_.bottom - plot_.top);
  int margin[4] = {0, 0, 0, 0};  // bottom, top, left, right
  int overhang[4] = {0, 0, 0, 0};
  for (const auto& a : axes_) {
    if (!a->IsVisible()) continue;
    const int kind = a->GetKind();
    const int length = a->IsHorizontal() ? plotW : a->IsVertical() ? plotH : plotW / 2;
    a->Measure(dc, aw, ah, length);
    switch (kind) {
      case 0:
      case 1:
        margin[kind] += a->GetExtent();
        overhang[2] = std::max(overhang[2], a->GetOverhangBefore());
        overhang[3] = std::max(overhang[3], a->GetOverhangAfter());
        break;
      case 2:
      case 3:
        margin[kind] += a->GetExtent();
        overhang[0] = std::max(overhang[0], a->GetOverhangBefore());
        overhang[1] = std::max(overhang[1], a->GetOverhangAfter());
        break;
      default:
        break;
    }
  }
  for (int i = 0; i < 4; ++i) margin[i] = std::max(margin[i], overhang[i]);
  title_->Measure(dc);
  margin[1] += title_->GetTotalHeight();
  int depthExtent = 0, depthY = 0;
  if (depth_) {
    depthExtent = depth_->GetExtent() + depth_->DepthX();
    depthY = depth_->DepthY();
    margin[3] += depthExtent;
    margin[1] += depthY;
  }
  legend_->Measure(dc, aw - margin[2] - margin[3], ah - margin[0] - margin[1]);
  switch (legendPosition_) {
    case 1:
      margin[1] += legend_->GetHeight();
      break;
    case 2:
      margin[2] += legend_->GetWidth();
      break;
    case 3:
      margin[3] += legend_->GetWidth();
      break;
    case 4:
      margin[0] += legend_->GetHeight();
      break;
    default:
      break;
  }
  plot_.left = r.left + margin[2];
  plot_.right = std::max(plot_.left + 1, r.right - 1 - margin[3]);
  plot_.top = r.top + margin[1];
  plot_.bottom = std::max(plot_.top + 1, r.bottom - 1 - margin[0]);
  title_->SetArea(plot_.left, plot_.bottom, plot_.right, plot_.top);
  for (auto& c : curves_) c->SetPlotRect(plot_.left, plot_.bottom, plot_.right, plot_.top);
  for (auto& l : lines_) l->SetPlotRect(plot_.left, plot_.bottom, plot_.right, plot_.top);
  for (auto& a : axes_) a->SetPixelBounds(plot_.left, plot_.bottom, plot_.right, plot_.top, pass == 2);
}

void CGraphDrawing::Layout(plat::DrawContext& dc, const plat::Rect& r0) {
  plat::Rect r{r0.left + kPadding, r0.top + kPadding, r0.right - kPadding, r0.bottom - kPadding};
  if (r.right <= r.left + 2 || r.bottom <= r.top + 2) r = r0;
  area_ = r;
  clientWidth_ = r.Width();
  if (!title_ || !legend_) Rebuild(false);
  if (stacked_) {
    LayoutStacked(dc, r0);
    return;
  }
  for (int pass = 0; pass < 3; ++pass) LayoutPass(dc, r, pass);
  // Axes sharing a side stand side by side outward, in creation order.
  int sum[6] = {0, 0, 0, 0, 0, 0};
  if (depth_) {
    sum[1] = depth_->DepthY();
    sum[3] = depth_->GetExtent() + depth_->DepthX();
  }
  for (auto& a : axes_) {
    if (!a->IsVisible()) continue;
    const int kind = a->GetKind();
    if (kind > 3) continue;
    a->SetAxisGap(sum[kind]);
    sum[kind] += a->GetExtent();
  }
  const int lw = legend_->GetWidth(), lh = legend_->GetHeight();
  titleExtraTop_ = sum[1];
  switch (legendPosition_) {
    case 2:
      legendAnchor_ = {plot_.left - sum[2] - lw, plot_.top};
      break;
    case 3:
      legendAnchor_ = {plot_.right + sum[3] + lw, plot_.top};
      break;
    case 1:
      legendAnchor_ = {plot_.left, plot_.top - sum[1]};
      titleExtraTop_ = sum[1] + lh;
      break;
    case 4:
      legendAnchor_ = {(plot_.left + plot_.right - lw - sum[2] + sum[3]) / 2, plot_.bottom + sum[0]};
      break;
    default:
      legendAnchor_ = {plot_.left + 4, plot_.top + 4};
      break;
  }
}

void CGraphDrawing::LayoutStacked(plat::DrawContext& dc, const plat::Rect& r) {
  area_ = r;
  clientWidth_ = r.Width();
  const int n = std::max<int>(1, static_cast<int>(graph_->GetCurves().size()));
  const int h = graphmath::StackedPanelHeight(r.Height(), n);
  // Every panel's y axis gets the widest label of all panels, so that the
  // y axes line up.
  std::vector<CAxisGraphView*> ys;
  for (auto& p : panels_) ys.push_back(p.y);
  for (auto& p : panels_) {
    p.x->Measure(dc, r.Width(), r.Height(), r.Width());
    p.y->Measure(dc, r.Width(), r.Height(), h);
  }
  const int labels = CAxisGraphView::MaxLabelExtent(dc, ys) + 5;
  int widestLeft = 0, overhang = 0;
  auto place = [&](int left, int right) {
    for (size_t k = 0; k < panels_.size(); ++k) {
      SPanel& p = panels_[k];
      const int top = r.top + 15 + static_cast<int>(k) * (h + 15);
      p.rect = plat::Rect{left, top, right, top + h};
      p.y->SetLabelDepth(labels);
      for (CAxisGraphView* a : {p.x, p.y}) a->SetPixelBounds(left, top + h, right, top, false);
      p.curve->SetPlotRect(left, top + h, right, top);
    }
  };
  place(r.left + 35, r.right - 1);
  for (auto& p : panels_) {
    p.y->Measure(dc, r.Width(), r.Height(), h);
    p.y->SetLabelDepth(labels);
    widestLeft = std::max(widestLeft, p.y->GetExtent());
    overhang = std::max(overhang, p.x->GetOverhangAfter());
  }
  place(r.left + 35 + widestLeft, r.right - 1 - overhang);
  plot_ = panels_.empty() ? plat::Rect{} : plat::Rect{panels_.front().rect.left, panels_.front().rect.top,
                                                      panels_.front().rect.right, panels_.back().rect.bottom};
}

void CGraphDrawing::DrawStacked(plat::DrawContext& dc) {
  static const std::u16string kNoTitle;
  const plat::Color frame = graph_->GetFrameColor();
  for (size_t k = 0; k < panels_.size(); ++k) {
    SPanel& p = panels_[k];
    const bool lowest = k + 1 == panels_.size();
    if (!lowest && !keepAxisColour_) {
      p.x->SetTitleOverride(&kNoTitle);
      p.x->SetColourOverride(static_cast<long>(plat::Rgb(255, 255, 255)));
    }
    p.x->DrawWithTitle(dc);
    p.x->SetTitleOverride(nullptr);
    p.x->SetColourOverride(-1);
    p.y->DrawWithTitle(dc, static_cast<int>(k));
    p.curve->Draw(dc);
    const plat::Pen oldPen = dc.SetPen(plat::Pen{plat::PenStyle::Solid, 1, frame});
    const plat::Brush oldBrush = dc.SetBrush(plat::Brush::NullBrush());
    dc.Rectangle(plat::Rect{p.rect.left, p.rect.top, p.rect.right + 1, p.rect.bottom + 1});
    dc.SetPen(oldPen);
    dc.SetBrush(oldBrush);
  }
}

void CGraphDrawing::Draw(plat::DrawContext& dc) {
  if (!graph_) return;
  if (stacked_) {
    const int saved = dc.Save();
    dc.IntersectClipRect(area_);
    dc.SetBkMode(plat::BkMode::Transparent);
    DrawStacked(dc);
    dc.Restore(saved);
    return;
  }
  const int saved = dc.Save();
  dc.IntersectClipRect(plat::Rect{area_.left - kPadding, area_.top - kPadding, area_.right + kPadding,
                                  area_.bottom + kPadding});
  dc.SetBkMode(plat::BkMode::Transparent);
  for (auto& a : axes_) a->DrawGrid(dc);
  for (auto& a : axes_)
    if (a.get() != depth_) a->DrawWithTitle(dc);
  if (depth_) depth_->DrawWithTitle(dc);
  title_->Draw(dc, titleExtraTop_);
  const plat::Color frame = graph_->GetFrameColor();
  if (depth_) {
    // The back edges of the box: the plot's left and top edges shifted to
    // the far end of the depth axis.
    const int dx = depth_->DepthOffsetX(depth_->GetViewMax()), dy = depth_->DepthOffsetY(depth_->GetViewMax());
    const plat::Pen old = dc.SetPen(plat::Pen{plat::PenStyle::Solid, 1, frame});
    dc.MoveTo(plot_.left + dx, plot_.bottom + dy);
    dc.LineTo(plot_.left + dx, plot_.top + dy);
    dc.LineTo(plot_.right + dx, plot_.top + dy);
    dc.LineTo(plot_.right + dx, plot_.bottom + dy);
    dc.LineTo(plot_.left + dx, plot_.bottom + dy);
    dc.MoveTo(plot_.left, plot_.bottom);
    dc.LineTo(plot_.left + dx, plot_.bottom + dy);
    dc.MoveTo(plot_.left, plot_.top);
    dc.LineTo(plot_.left + dx, plot_.top + dy);
    dc.MoveTo(plot_.right, plot_.top);
    dc.LineTo(plot_.right + dx, plot_.top + dy);
    dc.SetPen(old);
  }
  // On a black-and-white device lines are told apart by marker symbols.
  int lineCurves = 0;
  for (auto& c : curves_) lineCurves += c->GetCurve()->GetDrawMode() == 1 ? 1 : 0;
  const bool markers = dc.ColorCount() >= 0 && dc.ColorCount() <= 2 && lineCurves > 1;
  int symbol = 0;
  for (auto& c : curves_) {
    const bool lineCurve = c->GetCurve()->GetDrawMode() == 1;
    c->SetMarkerMode(markers && lineCurve);
    if (markers && lineCurve) c->SetMarkerSymbol(symbol++ % 11);
  }
  if (graph_->IsDrawInAddOrder()) {
    for (auto& c : curves_) c->Draw(dc);
  } else {
    for (auto it = curves_.rbegin(); it != curves_.rend(); ++it) (*it)->Draw(dc);
  }
  for (auto& l : lines_) l->Draw(dc);
  if (surface_) surface_->Draw(dc);
  if (density_) density_->Draw(dc);
  legend_->Draw(dc, legendAnchor_.x, legendAnchor_.y);
  const plat::Pen oldPen = dc.SetPen(plat::Pen{plat::PenStyle::Solid, 1, frame});
  const plat::Brush oldBrush = dc.SetBrush(plat::Brush::NullBrush());
  dc.Rectangle(plat::Rect{plot_.left, plot_.top, plot_.right + 1, plot_.bottom + 1});
  dc.SetPen(oldPen);
  dc.SetBrush(oldBrush);
  dc.Restore(saved);
}

void DrawReportGraph(plat::DrawContext& dc, CReportGraphData& graph, const plat::Rect& r, bool autoscale) {
  CGraphDrawing drawing(&graph);
  drawing.Rebuild(autoscale);
  drawing.Layout(dc, r);
  drawing.Draw(dc);
}
