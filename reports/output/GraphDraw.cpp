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
#include "reports/output/ReportFonts.h"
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

// 8 % of the range above its high end (of the decades on a log axis).
void AddHeadroom(SRange& r, bool linear) {
  if (!r.have) return;
  if (linear) {
    r.hi += 0.08 * (r.hi - r.lo);
  } else if (r.lo > 0 && r.hi > 0) {
    r.hi = std::pow(10.0, std::log10(r.hi) + 0.08 * (std::log10(r.hi) - std::log10(r.lo)));
  }
}

// The pixel size of a point label: measured in the point-label font, or 8 x 16
// pixels a character without a context to measure with.
plat::Size LabelSize(plat::DrawContext* measure, const std::u16string& text) {
  if (!measure) return plat::Size{8 * static_cast<int>(text.size()), 16};
  return measure->GetTextExtent(text);
}

constexpr int kPointLabelStyle = 8;

// Widens r (the slot's data range on the axis of view) so that the curve's
// point labels fit in the plot: each label's pixel extent along the axis, on
// the side its position (a 3 x 3 grid around the point) puts it, turned into
// data units at the axis length; a label of the first column (x) or row (y)
// whose point lies within 8 % of the end it extends toward pushes that end
// 8 % of the range beyond the label. False when the curve has no labels.
bool FitPointLabels(SRange& r, const CReportGraphCurve& curve, int slot, const CAxisGraphView& view, bool linear,
                    plat::DrawContext* measure, const plat::Rect& plot) {
  const auto& labels = curve.GetSlot(3).data;
  const auto& values = curve.GetSlot(slot).data;
  if (!r.have || !curve.GetSlot(3).present || !labels || labels->GetKind() != CDataSetColumn::kText || !values ||
      values->GetKind() != CDataSetColumn::kNumber)
    return false;
  const auto& texts = labels->GetTexts();
  const auto& v = values->GetNumbers();
  if (texts.empty() || texts.size() != v.size()) return false;
  std::unique_ptr<CSelectReportFont> font;
  if (measure) font = std::make_unique<CSelectReportFont>(kPointLabelStyle, *measure);
  const bool horizontal = view.IsHorizontal();
  const CReportGraphAxis* axis = view.GetAxis();
  const bool reversed = axis && axis->reversed;
  // The axis length as last laid out, or a plot of ordinary size.
  int length = horizontal ? plot.right - plot.left : plot.bottom - plot.top;
  if (length < 40) length = horizontal ? 400 : 300;
  const int pos = std::clamp(curve.GetLabelPosition(), 0, 8);
  const int column = pos % 3, row = pos / 3;
  auto t = [linear](double x) { return linear ? x : std::log10(x); };
  auto back = [linear](double x) { return linear ? x : std::pow(10.0, x); };
  const double lo = t(r.lo), hi = t(r.hi);
  double span = hi - lo;
  if (!(span > 0)) span = std::max(std::abs(hi) * 0.1, 1.0);
  // Pixel extents toward the low and the high end of the values, the largest
  // label first: it sets how much of the plot labels may take.
  struct SExtent {
    double at;
    int toLow, toHigh;
  };
  std::vector<SExtent> ext;
  int widest = 0;
  const int gap = 4;
  for (size_t i = 0; i < v.size(); ++i) {
    if (!Usable(v[i], linear)) continue;
    const std::u16string text = CUnitsContext::GetDefault()->FormatText(texts[i]).Std();
    if (text.empty()) continue;
    const plat::Size s = LabelSize(measure, text);
    const int e = horizontal ? s.cx : s.cy;
    widest = std::max(widest, e + gap);
    // In pixels: before is left (x) or above (y) of the point.
    int before = 0, after = 0;
    const int place = horizontal ? column : row;
    if (place == 0) before = e + gap;
    else if (place == 1) before = after = e / 2;
    else after = e + gap;
    // Left is the low end of an x axis, above the high end of a y axis; a
    // reversed axis turns them round.
    const bool beforeIsLow = horizontal != reversed;
    ext.push_back(SExtent{t(v[i]), beforeIsLow ? before : after, beforeIsLow ? after : before});
  }
  if (ext.empty()) return false;
  const double perPixel = span / std::max(1, length - widest);
  double nlo = lo, nhi = hi;
  // The first column (x) or row (y) extends toward this end.
  const int firstPlace = horizontal ? column : row;
  const bool firstTowardLow = horizontal != reversed;
  for (const SExtent& e : ext) {
    const double edgeLow = e.at - e.toLow * perPixel, edgeHigh = e.at + e.toHigh * perPixel;
    nlo = std::min(nlo, edgeLow);
    nhi = std::max(nhi, edgeHigh);
    if (firstPlace != 0) continue;
    if (firstTowardLow && e.at - lo <= 0.08 * span) nlo = std::min(nlo, edgeLow - 0.08 * span);
    if (!firstTowardLow && hi - e.at <= 0.08 * span) nhi = std::max(nhi, edgeHigh + 0.08 * span);
  }
  r.lo = back(nlo);
  r.hi = back(nhi);
  return true;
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

void CGraphDrawing::Rebuild(bool autoscale, plat::DrawContext* measure) {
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
  if (autoscale) Autoscale(measure);
  for (auto& c : curves_) c->SetInteractive(interactive_);
}

void CGraphDrawing::Autoscale(plat::DrawContext* measure) {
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
          SRange r = SlotRange(*graph_, *c, slot, linear);
          const bool fitted = (slot == 0 || slot == 1) && FitPointLabels(r, *c, slot, *view, linear, measure, plot_);
          if (headroom_ && slot == 1 && !fitted) AddHeadroom(r, linear);
          range.Merge(r);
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
    // A horizontal straight line on this axis shows its level; a hidden one
    // is not drawn, so it must not stretch the axis either.
    for (const auto& line : graph_->GetLines()) {
      if (!line->visible || line->Kind() != CReportGraphLine::Polynomial || line->YAxis() != id) continue;
      const CNumFitParams& terms = line->GetPolynomial().Terms();
      if (terms.Degree() >= 2 || terms.Coefficient(1) != 0) continue;
      const double c = terms.Coefficient(0);
      if (Usable(c, linear)) range.Add(c);
    }
    if (!range.have) range = SRange{true, linear ? 0.0 : 1.0, 1.0};
    view->SetAutoRange(range.lo, range.hi);
  }
}

int CGraphDrawing::PickPatternIndex(const CCurveGraphView* curve) const {
  if (curve && curve->GetCurve() && curve->GetCurve()->GetSymbol() == 11) return 11;
  bool used[12] = {};
  for (const auto& c : curves_) {
    if (c.get() == curve) continue;
    int index = -1;
    const int mode = c->GetCurve()->GetDrawMode();
    if (mode == 1 && c->IsPatternMode()) index = c->GetPatternIndex();
    else if (mode == 2 || mode == 3) index = c->GetCurve()->GetSymbol();
    if (index >= 0 && index < 12) used[index] = true;
  }
  for (int i = 0; i < 12; ++i)
    if (!used[i]) return i;
  return 0;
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
  stackedLeftExtent_ = widestLeft;
  stackedRightOverhang_ = overhang;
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
    // Only the lowest panel shows its x axis, in black unless the owner
    // keeps the axis's own colour; the others' are drawn white, untitled.
    if (!lowest) {
      p.x->SetTitleOverride(&kNoTitle);
      p.x->SetColourOverride(static_cast<long>(plat::Rgb(255, 255, 255)));
    } else if (!keepAxisColour_) {
      p.x->SetColourOverride(0);
    }
    p.x->DrawWithTitle(dc);
    p.x->SetTitleOverride(nullptr);
    p.x->SetColourOverride(-1);
    p.y->DrawWithTitle(dc, static_cast<int>(k));
    p.curve->Draw(dc);
    const plat::Pen oldPen = dc.SetPen(plat::Pen{plat::PenStyle::Solid, GraphAxisLineWidth(), frame});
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
    // the far end of the depth axis, which is its minimum when the axis is
    // reversed (the surface's rows go back as far).
    const double farEnd = depth_->GetAxis() && depth_->GetAxis()->reversed ? depth_->GetViewMin() : depth_->GetViewMax();
    const int dx = depth_->DepthOffsetX(farEnd), dy = depth_->DepthOffsetY(farEnd);
    const plat::Pen old = dc.SetPen(plat::Pen{plat::PenStyle::Solid, GraphAxisLineWidth(), frame});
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
  // On a black-and-white device lines are told apart by dash patterns,
  // each the first that no other curve uses.
  int lineCurves = 0;
  for (auto& c : curves_) lineCurves += c->GetCurve()->GetDrawMode() == 1 ? 1 : 0;
  const bool patterns = dc.ColorCount() >= 0 && dc.ColorCount() <= 2 && lineCurves > 1;
  for (auto& c : curves_) c->SetPatternMode(false);
  for (auto& c : curves_) {
    if (!patterns || c->GetCurve()->GetDrawMode() != 1) continue;
    c->SetPatternIndex(PickPatternIndex(c.get()));
    c->SetPatternMode(true);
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
  const plat::Pen oldPen = dc.SetPen(plat::Pen{plat::PenStyle::Solid, GraphAxisLineWidth(), frame});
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
