#include "reports/output/CurveGraphView.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <iterator>

#include "reports/framework/FormattedText.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportStyles.h"
#include "reports/output/AxisGraphView.h"
#include "reports/output/LineGraphView.h"
#include "reports/output/ReportFonts.h"

namespace {

constexpr int kPointLabelStyle = 8;

// Vertex offsets of the polygon shapes, in units of (h + 3) / 4.
struct SShape {
  int count;
  int xy[24];
};
const SShape kShapes[11] = {
    {3, {-4, 0, 4, -4, 4, 4}},
    {3, {4, 0, -4, 4, -4, -4}},
    {3, {-4, 4, 0, -4, 4, 4}},
    {3, {-4, -4, 0, 4, 4, -4}},
    {0, {}},  // circle
    {4, {-4, -4, -4, 4, 4, 4, 4, -4}},
    {4, {0, 4, 4, 0, 0, -4, -4, 0}},
    {12, {-5, 2, -2, 2, -2, 5, 2, 5, 2, 2, 5, 2, 5, -2, 2, -2, 2, -5, -2, -5, -2, -2, -5, -2}},
    {12, {-3, 0, -6, 3, -3, 6, 0, 3, 3, 6, 6, 3, 3, 0, 6, -3, 3, -6, 0, -3, -3, -6, -6, -3}},
    {4, {-4, 4, 4, 4, -4, -4, 4, -4}},
    {4, {-4, 4, -4, -4, 4, 4, 4, -4}},
};

plat::PenStyle PenStyleOf(int code) {
  return code >= 1 && code <= 4 ? static_cast<plat::PenStyle>(code) : plat::PenStyle::Solid;
}

// The pen's way along a curve, MoveTo and LineTo as the segments ask for
// them, handed to the context as runs of joined steps, one PolylineTo each:
// a curve of a hundred thousand points is a few calls instead of a line
// call per segment, and paints the same pixels.
class CPenPath {
 public:
  explicit CPenPath(plat::DrawContext& dc) : dc_(dc), at_(dc.GetCurrentPosition()) {}
  void MoveTo(int x, int y) {
    if (x == at_.x && y == at_.y) return;
    Flush();
    at_ = plat::Point{x, y};
  }
  void LineTo(int x, int y) {
    if (steps_.empty()) start_ = at_;
    steps_.push_back(plat::Point{x, y});
    at_ = plat::Point{x, y};
  }
  // Draws what is left and leaves the context's position where the pen is.
  void Finish() {
    Flush();
    dc_.MoveTo(at_.x, at_.y);
  }

 private:
  void Flush() {
    if (steps_.empty()) return;
    dc_.MoveTo(start_.x, start_.y);
    dc_.PolylineTo(steps_);
    steps_.clear();
  }
  plat::DrawContext& dc_;
  plat::Point at_, start_;
  std::vector<plat::Point> steps_;
};

// A segment clipped to the plot, half the pen's width e inside it, drawn by
// a context or a pen path.
template <class PenT>
void ClippedSegment(PenT& pen, int e, const plat::Rect& plot, int x1, int y1, int x2, int y2, bool moveOnly) {
  plat::Point p0, p1;
  const int dx = x2 - x1, dy = y2 - y1;
  // A vertical or horizontal segment wholly beside the plot only moves.
  if ((dx == 0 && (x1 < plot.left || x1 > plot.right)) || (dy == 0 && (y1 > plot.bottom || y1 < plot.top)) ||
      !ClipSegmentToRect(x1, y1, x2, y2, plot.left, plot.bottom, plot.right, plot.top, e, p0, p1)) {
    pen.MoveTo(x2, y2);
    return;
  }
  if (p0.x == p1.x && p0.y == p1.y) return;
  if (p0.x != x1 || p0.y != y1) pen.MoveTo(p0.x, p0.y);
  if (moveOnly)
    pen.MoveTo(p1.x, p1.y);
  else
    pen.LineTo(p1.x, p1.y);
}

}  // namespace

// ---------------------------------------------------------------- symbols

void CGraphSymbol::SetShape(int shape, int halfWidth, int /*halfHeight*/) {
  if (shape < 0 || shape > 11) shape = 7;
  shape_ = shape;
  unit_ = (halfWidth + 3) / 4;
  vertices_.clear();
  if (shape == 4 || shape == 11) return;
  const SShape& s = kShapes[shape];
  for (int i = 0; i < s.count; ++i) vertices_.push_back({s.xy[2 * i] * unit_, s.xy[2 * i + 1] * unit_});
}

void CGraphSymbol::Draw(plat::DrawContext& dc, int x, int y) const {
  if (shape_ == 11) return;
  if (shape_ == 4) {
    const int r = 4 * unit_;
    dc.Ellipse(plat::Rect{x - r, y - r, x + r + 1, y + r + 1});
    return;
  }
  // The vertices are placed in a buffer kept with the shape: a curve's
  // thousands of symbols allocate nothing each.
  at_.resize(vertices_.size());
  for (size_t i = 0; i < vertices_.size(); ++i) at_[i] = plat::Point{x + vertices_[i].x, y + vertices_[i].y};
  dc.Polygon(at_);
}

// ---------------------------------------------------------------- points

namespace {

bool SameDoubleBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// What the axis view's ToDisplay does with the units' current choices and
// the mirror's present state, and whether the axis is logarithmic.
SCurveDisplayPoints::SAxisMap DisplayMapOf(const CAxisGraphView& view) {
  SCurveDisplayPoints::SAxisMap m;
  m.log = !view.IsLinear();
  if (const CReportGraphAxis* axis = view.GetAxis()) {
    const SMirrorLink& mirror = axis->GetMirrorLink();
    m.mirror = mirror.Applies();
    m.total = mirror.total;
    for (const auto& f : axis->GetUnits().Factors()) {
      const auto& c = f->Current();
      m.steps.emplace_back(c.factor, c.offset);
    }
  }
  return m;
}

const std::shared_ptr<const SCurveDisplayPoints>& NoDisplayPoints() {
  static const std::shared_ptr<const SCurveDisplayPoints> none = std::make_shared<SCurveDisplayPoints>();
  return none;
}

}  // namespace

bool SCurveDisplayPoints::SAxisMap::operator==(const SAxisMap& o) const {
  if (mirror != o.mirror || log != o.log || steps.size() != o.steps.size()) return false;
  if (mirror && !SameDoubleBits(total, o.total)) return false;
  for (size_t i = 0; i < steps.size(); ++i)
    if (!SameDoubleBits(steps[i].first, o.steps[i].first) || !SameDoubleBits(steps[i].second, o.steps[i].second)) return false;
  return true;
}

CCurveGraphView::CCurveGraphView(CReportGraphCurve* curve, CAxisGraphView* xView, CAxisGraphView* yView)
    : curve_(curve), xView_(xView), yView_(yView), pts_(NoDisplayPoints()) {
  if (!curve_ || !xView_ || !yView_) return;
  xColumn_ = curve_->GetSlot(0).data;
  yColumn_ = curve_->GetSlot(1).data;
  size_t n = 0;
  if (xColumn_ && yColumn_ && xColumn_->GetKind() == CDataSetColumn::kNumber &&
      yColumn_->GetKind() == CDataSetColumn::kNumber)
    n = std::min(xColumn_->GetCount(), yColumn_->GetCount());
  const CDataSetColumn::Ptr& labelColumn = curve_->GetSlot(3).data;
  const bool useLabels = n > 0 && curve_->GetSlot(3).present && labelColumn &&
                         labelColumn->GetKind() == CDataSetColumn::kText && labelColumn->GetCount() == n;
  const CDataSetColumn::Ptr& fillColumn = curve_->GetSlot(4).data;
  const bool useFill = n > 0 && curve_->GetSlot(4).present && fillColumn &&
                       fillColumn->GetKind() == CDataSetColumn::kNumber && fillColumn->GetCount() >= n;
  if (n > 0) {
    SCurveDisplayPoints::SAxisMap xMap = DisplayMapOf(*xView_), yMap = DisplayMapOf(*yView_);
    const auto& last = curve_->GetDisplayPoints();
    if (last && last->xColumn == xColumn_ && last->yColumn == yColumn_ &&
        last->xVersion == xColumn_->GetNumbersVersion() && last->yVersion == yColumn_->GetNumbersVersion() &&
        last->xMap == xMap && last->yMap == yMap) {
      pts_ = last;
    } else {
      auto p = std::make_shared<SCurveDisplayPoints>();
      p->xColumn = xColumn_;
      p->yColumn = yColumn_;
      p->xVersion = xColumn_->GetNumbersVersion();
      p->yVersion = yColumn_->GetNumbersVersion();
      p->xMap = std::move(xMap);
      p->yMap = std::move(yMap);
      const std::vector<double>& X = xColumn_->GetNumbers();
      const std::vector<double>& Y = yColumn_->GetNumbers();
      const SCurveDisplayPoints::SAxisMap& mx = p->xMap;
      const SCurveDisplayPoints::SAxisMap& my = p->yMap;
      p->x.reserve(n);
      p->y.reserve(n);
      for (size_t i = 0; i < n; ++i) {
        double x = mx.Apply(X[i]);
        double y = my.Apply(Y[i]);
        // Empty cells (NaN) are left out like values a log axis cannot show.
        const bool keep = !std::isnan(x) && !std::isnan(y) && (!mx.log || x > 0) && (!my.log || y > 0);
        if (!keep) {
          // The first point left out: the kept ones so far are the first i.
          if (p->kept.empty() && p->x.size() == i) {
            p->kept.reserve(n);
            for (size_t k = 0; k < i; ++k) p->kept.push_back(k);
          }
          continue;
        }
        if (mx.log) x = std::log10(x);
        if (my.log) y = std::log10(y);
        if (!p->kept.empty() || p->x.size() != i) p->kept.push_back(i);
        p->x.push_back(x);
        p->y.push_back(y);
      }
      curve_->KeepDisplayPoints(p);
      pts_ = std::move(p);
    }
  }
  const SCurveDisplayPoints& pts = *pts_;
  const size_t kept = pts.x.size();
  if (useLabels) {
    labels_.reserve(kept);
    for (size_t k = 0; k < kept; ++k)
      labels_.push_back(CUnitsContext::GetDefault()->FormatText(labelColumn->GetTexts()[pts.IndexOf(k)]).Std());
  }
  if (useFill) {
    fill_.reserve(kept);
    for (size_t k = 0; k < kept; ++k) fill_.push_back(fillColumn->GetNumbers()[pts.IndexOf(k)] != 0 ? 1 : 0);
  }
  // A start at original index s becomes the number of kept points before it.
  for (int s : curve_->GetLineBreaks()) {
    if (s < 0) continue;
    if (pts.kept.empty()) {
      starts_.push_back(static_cast<unsigned>(std::min(static_cast<size_t>(s), kept)));
      continue;
    }
    const auto pos = std::lower_bound(pts.kept.begin(), pts.kept.end(), static_cast<size_t>(s));
    starts_.push_back(static_cast<unsigned>(pos - pts.kept.begin()));
  }
  std::sort(starts_.begin(), starts_.end());
  starts_.erase(std::unique(starts_.begin(), starts_.end()), starts_.end());
  if (!starts_.empty() && starts_.front() == 0) starts_.erase(starts_.begin());
  if (!starts_.empty() && starts_.back() == kept) starts_.pop_back();
  if (CReportGraphCurve* twin = curve_->GetTwin()) twin_ = std::make_unique<CCurveGraphView>(twin, xView_, yView_);
  if (const CReportGraphLine* line = curve_->GetFitLine()) line_ = std::make_unique<CLineGraphView>(line, xView_, yView_);
}

CCurveGraphView::~CCurveGraphView() = default;

void CCurveGraphView::SetPlotRect(int left, int bottom, int right, int top) {
  left_ = left;
  bottom_ = bottom;
  right_ = right;
  top_ = top;
  if (line_) line_->SetPlotRect(left, bottom, right, top);
  if (twin_) twin_->SetPlotRect(left, bottom, right, top);
}

void CCurveGraphView::SetInteractive(bool on) {
  interactive_ = on;
  if (twin_) twin_->SetInteractive(on);
}

void CCurveGraphView::SetPatternMode(bool on) {
  patternMode_ = on;
  if (twin_) twin_->SetPatternMode(on);
}

void CCurveGraphView::SetPatternIndex(int index) {
  patternIndex_ = index;
  if (twin_) twin_->SetPatternIndex(index);
}

int CCurveGraphView::Px(double x) const { return xView_->ValueToPixel(x); }
int CCurveGraphView::Py(double y) const { return yView_->ValueToPixel(y); }
bool CCurveGraphView::InPlot(int x, int y) const { return x >= left_ && x <= right_ && y >= top_ && y <= bottom_; }

int CCurveGraphView::PenWidth(plat::DrawContext& dc) const {
  int w = curve_->GetUseStyleLineWidth() ? std::get<0>(GetGraphStyleDefaults()) : curve_->GetLineWidth();
  if (dc.IsPrinting()) w *= 5;
  return w;
}

plat::Pen CCurveGraphView::CurvePen(plat::DrawContext& dc) const {
  if (patternMode_ && curve_->GetDrawMode() == 1) {
    static constexpr plat::PenStyle kPatterns[] = {plat::PenStyle::Solid, plat::PenStyle::Dash, plat::PenStyle::Dot,
                                                   plat::PenStyle::DashDot, plat::PenStyle::DashDotDot};
    const int n = static_cast<int>(std::size(kPatterns));
    return plat::Pen{kPatterns[((patternIndex_ % n) + n) % n], PenWidth(dc), curve_->GetLineColor()};
  }
  return plat::Pen{PenStyleOf(curve_->GetPenStyle()), PenWidth(dc), curve_->GetLineColor()};
}

plat::Brush CCurveGraphView::FillBrush() const {
  const int hatch = std::get<1>(GetGraphStyleDefaults());
  if (hatch == -1) return plat::Brush::SolidBrush(curve_->GetFillColor());
  return plat::Brush::HatchedBrush(static_cast<plat::Hatch>(std::clamp(hatch, 0, 5)), curve_->GetFillColor());
}

// ---------------------------------------------------------------- splines

size_t CCurveGraphView::GetSplineRunCount() {
  if (!runsBuilt_ && curve_ && curve_->GetSmooth()) BuildSplineRuns();
  return runs_.size();
}

// Built when a smoothed line is first drawn: a graph is rebuilt more often
// than it is drawn.
void CCurveGraphView::BuildSplineRuns() {
  runs_.clear();
  runsBuilt_ = true;
  const size_t n = pts_->x.size();
  auto isStart = [&](size_t i) { return std::binary_search(starts_.begin(), starts_.end(), static_cast<unsigned>(i)); };
  size_t s = 0;
  while (s + 1 < n) {
    if (pts_->x[s] == pts_->x[s + 1]) {
      if (!isStart(s + 1)) {
        auto run = std::make_unique<SRun>();
        run->step = true;
        run->x0 = pts_->x[s];
        run->x1 = DBL_MAX;
        run->y0 = pts_->y[s];
        run->y1 = pts_->y[s + 1];
        run->xs = {pts_->x[s]};
        runs_.push_back(std::move(run));
      }
      s = s + 1;
      continue;
    }
    if (isStart(s + 1)) {  // a run of one point
      s = s + 1;
      continue;
    }
    const bool rising = pts_->x[s + 1] > pts_->x[s];
    size_t e = s + 1;
    const std::vector<double>& X = pts_->x;
    while (e + 1 < n && !isStart(e + 1) && (rising ? X[e + 1] > X[e] : X[e + 1] < X[e])) ++e;
    auto run = std::make_unique<SRun>();
    run->xs.assign(pts_->x.begin() + s, pts_->x.begin() + e + 1);
    run->table.SetSortedPoints(static_cast<uint32_t>(e - s + 1), &pts_->x[s], &pts_->y[s]);
    runs_.push_back(std::move(run));
    if (e + 1 >= n) break;
    s = isStart(e + 1) ? e + 1 : e;
  }
}

// ---------------------------------------------------------------- drawing

void CCurveGraphView::DrawClippedSegment(plat::DrawContext& dc, int x1, int y1, int x2, int y2, bool moveOnly) {
  ClippedSegment(dc, PenWidth(dc) / 2, plat::Rect{left_, top_, right_, bottom_}, x1, y1, x2, y2, moveOnly);
}

void CCurveGraphView::DrawLine(plat::DrawContext& dc) {
  if (drawing_) return;
  drawing_ = true;
  const size_t n = pts_->x.size();
  const bool ignoreStarts = !starts_.empty() && starts_.back() >= n;
  const int e = PenWidth(dc) / 2;
  const plat::Rect plot{left_, top_, right_, bottom_};
  CPenPath pen(dc);
  if (!curve_->GetSmooth()) {
    if (n == 0) {
      drawing_ = false;
      return;
    }
    // Every point's pixel, the axes' scales taken once for the curve.
    const std::vector<int> px = xView_->ValuesToPixels(pts_->x), py = yView_->ValuesToPixels(pts_->y);
    pen.MoveTo(px[0], py[0]);
    size_t next = 0;
    auto nextStart = [&]() -> size_t { return ignoreStarts || next >= starts_.size() ? n : starts_[next]; };
    // A point within a pixel of the last one drawn to is passed over (dense
    // curves would otherwise be segments too short to draw anything).
    size_t from = 0;
    for (size_t i = 1; i < n; ++i) {
      const bool move = i == nextStart();
      if (move) ++next;
      const int x0 = px[from], y0 = py[from], x1 = px[i], y1 = py[i];
      const bool near = std::abs(x1 - x0) <= 1 && std::abs(y1 - y0) <= 1;
      if (near && !move && i + 1 < n && i + 1 != nextStart()) continue;
      ClippedSegment(pen, e, plot, x0, y0, x1, y1, move);
      from = i;
    }
    pen.Finish();
    drawing_ = false;
    return;
  }
  if (!runsBuilt_) BuildSplineRuns();
  const double xmin = xView_->GetMappedMin(), xmax = xView_->GetMappedMax();
  const CAxisGraphView::SPixelMap mapX = xView_->PixelMap(), mapY = yView_->PixelMap();
  for (auto& run : runs_) {
    // A segment's end is the next one's start: its height is evaluated once.
    double lastX = std::nan("");
    int lastY = 0;
    auto curveY = [&](double x) {
      if (x != lastX) {
        lastX = x;
        lastY = mapY(run->table.Evaluate(x));
      }
      return lastY;
    };
    std::vector<plat::Point> pts;
    if (run->step) {
      if (run->x0 >= xmin && run->x0 <= xmax) {
        pts.push_back({mapX(run->x0), mapY(run->y0)});
        pts.push_back({mapX(run->x0), mapY(run->y1)});
      }
    } else {
      const auto& xs = run->xs;
      if (xs.size() < 2) continue;
      for (size_t k = 1; k < xs.size(); ++k) {
        double a = xs[k - 1], b = xs[k];
        const double lo = std::min(a, b), hi = std::max(a, b);
        if (hi < xmin || lo > xmax) continue;
        a = std::clamp(a, xmin, xmax);
        b = std::clamp(b, xmin, xmax);
        const int pa = mapX(a), pb = mapX(b);
        const int N = pb - pa;
        const int steps = std::abs(N);
        pts.push_back({pa, curveY(a)});
        for (int c = 1; c < steps; ++c) {
          const double x = a + (b - a) * c / steps;
          pts.push_back({pa + (N > 0 ? c : -c), curveY(x)});
        }
        if (steps > 0) pts.push_back({pb, curveY(b)});
      }
    }
    if (pts.size() < 2) continue;
    // Steps of one pixel would be segments that leave out their only pixel:
    // points closer than two pixels to the last kept one are passed over,
    // which keeps the line within a pixel or two of the curve.
    std::vector<plat::Point> kept{pts[0]};
    for (size_t i = 1; i < pts.size(); ++i) {
      const bool near = std::abs(pts[i].x - kept.back().x) <= 1 && std::abs(pts[i].y - kept.back().y) <= 1;
      if (near && i + 1 < pts.size()) continue;
      // A last point next to the last kept one takes its place.
      if (near && kept.size() >= 2)
        kept.back() = pts[i];
      else
        kept.push_back(pts[i]);
    }
    pen.MoveTo(kept[0].x, kept[0].y);
    for (size_t i = 1; i < kept.size(); ++i)
      ClippedSegment(pen, e, plot, kept[i - 1].x, kept[i - 1].y, kept[i].x, kept[i].y, false);
  }
  pen.Finish();
  drawing_ = false;
}

void CCurveGraphView::DrawBars(plat::DrawContext& dc) {
  if (drawing_) return;
  drawing_ = true;
  const size_t n = pts_->x.size();
  const plat::Pen oldPen = dc.SetPen(plat::Pen{plat::PenStyle::Solid, 1, curve_->GetFillColor()});
  int y0 = yView_->IsLinear() ? Py(0) : (yView_->GetViewMin() > 0 ? Py(std::log10(yView_->GetViewMin())) : bottom_);
  y0 = std::clamp(y0, top_, bottom_);
  // Every point's pixel, the axes' scales taken once for the curve.
  const std::vector<int> px = xView_->ValuesToPixels(pts_->x), py = yView_->ValuesToPixels(pts_->y);
  auto yTop = [&](size_t i) { return std::clamp(py[i], top_, bottom_); };
  if (n == 1) {
    const int l = Px(xView_->GetMappedMin()), r = Px(xView_->GetMappedMax());
    dc.Rectangle(plat::Rect{std::min(l, r), std::min(y0, yTop(0)), std::max(l, r), std::max(y0, yTop(0))});
  } else {
    const bool ignoreStarts = !starts_.empty() && starts_.back() >= n;
    auto isStart = [&](size_t i) {
      return !ignoreStarts && std::binary_search(starts_.begin(), starts_.end(), static_cast<unsigned>(i));
    };
    auto p = [&](size_t i) { return px[i]; };
    for (size_t i = 0; i < n; ++i) {
      const bool firstOfPiece = i == 0 || isStart(i);
      const bool lastOfPiece = i + 1 == n || isStart(i + 1);
      int l, r;
      if (firstOfPiece && lastOfPiece) {
        l = p(i) - 1;
        r = p(i) + 1;
      } else if (firstOfPiece) {
        l = (3 * p(i) - p(i + 1)) / 2;
        r = (p(i) + p(i + 1)) / 2;
      } else if (lastOfPiece) {
        l = (p(i - 1) + p(i)) / 2;
        r = (3 * p(i) - p(i - 1)) / 2;
      } else {
        l = (p(i - 1) + p(i)) / 2;
        r = (p(i) + p(i + 1)) / 2;
      }
      if (l > r) std::swap(l, r);
      l = std::clamp(l, left_, right_);
      r = std::clamp(r, left_, right_);
      if (l == r) ++r;
      const int yt = yTop(i);
      dc.Rectangle(plat::Rect{l, std::min(y0, yt), r, std::max(y0, yt)});
    }
  }
  dc.SetPen(oldPen);
  drawing_ = false;
}

void CCurveGraphView::DrawSymbols(plat::DrawContext& dc, bool filledPass) {
  if (drawing_) return;
  drawing_ = true;
  const int h = dc.GetTextExtent(u"A").cx / 2;
  CGraphSymbol symbol;
  symbol.SetShape(curve_->GetSymbol(), h, h);
  const plat::Brush oldBrush =
      dc.SetBrush(filledPass ? plat::Brush::SolidBrush(curve_->GetLineColor()) : plat::Brush::NullBrush());
  const size_t n = pts_->x.size();
  if (!filledPass || !fill_.empty() || !curve_->IsHollow()) {
    // Every symbol of one pass has the same shape, pen and brush, all in the
    // curve's one colour, on a device that does not blend edges: the pass
    // paints the union of its symbols' pixels whatever their order, so a
    // symbol at a pixel where the pass already drew one paints nothing new
    // and is left out. A dense curve's symbols mostly fall on pixels of
    // earlier ones. Other curves are drawn before or after the whole pass,
    // so the order between curves stays as it was.
    const std::vector<int> px = xView_->ValuesToPixels(pts_->x), py = yView_->ValuesToPixels(pts_->y);
    const int w = right_ - left_ + 1, hgt = bottom_ - top_ + 1;
    std::vector<bool> drawn(w > 0 && hgt > 0 ? static_cast<size_t>(w) * static_cast<size_t>(hgt) : 0);
    for (size_t i = 0; i < n; ++i) {
      if (!fill_.empty() && (fill_[i] == 0) == filledPass) continue;
      const int x = px[i], y = py[i];
      if (!InPlot(x, y)) continue;
      const size_t at = static_cast<size_t>(y - top_) * static_cast<size_t>(w) + static_cast<size_t>(x - left_);
      if (drawn[at]) continue;
      drawn[at] = true;
      symbol.Draw(dc, x, y);
    }
  }
  dc.SetBrush(oldBrush);
  drawing_ = false;
}

void CCurveGraphView::DrawPointLabels(plat::DrawContext& dc) {
  const int a = dc.GetTextExtent(u"A").cx / 2;
  CReportFontSelector font(kPointLabelStyle, curve_ ? curve_->GetLabelColor() : 0, 0, dc);
  const unsigned oldAlign = dc.SetTextAlign(plat::TA_LEFT | plat::TA_TOP);
  static const int kx[9] = {-2, -1, 0, -2, -1, 0, -2, -1, 0};
  static const int ky[9] = {-2, -2, -2, -1, -1, -1, 0, 0, 0};
  const int pos = std::clamp(curve_ ? curve_->GetLabelPosition() : 2, 0, 8);
  const int ox = kx[pos] == -2 ? -a : kx[pos] == 0 ? a : 0;
  const int oy = ky[pos] == -2 ? -a : ky[pos] == 0 ? a : 0;
  const std::vector<int> px = xView_->ValuesToPixels(pts_->x), py = yView_->ValuesToPixels(pts_->y);
  for (size_t i = 0; i < labels_.size() && i < pts_->x.size(); ++i) {
    const int x = px[i], y = py[i];
    if (!InPlot(x, y)) continue;
    const plat::Size s = dc.GetTextExtent(labels_[i]);
    dc.TextOut(x + s.cx * kx[pos] / 2 + ox, y + s.cy * ky[pos] / 2 + oy, labels_[i]);
  }
  dc.SetTextAlign(oldAlign);
}

void CCurveGraphView::Draw(plat::DrawContext& dc) {
  if (!pts_->x.empty()) {
    // Symbols are sized from the current font: the point-label font of the
    // report style, so that they scale with the device like the text.
    CSelectReportFont symbolFont(kPointLabelStyle, dc);
    const plat::Pen oldPen = dc.SetPen(CurvePen(dc));
    const plat::Brush oldBrush = dc.SetBrush(FillBrush());
    const plat::Pen thin{plat::PenStyle::Solid, 1, curve_->GetLineColor()};
    auto symbols = [&] {
      const plat::Pen p = dc.SetPen(thin);
      // A filled symbol paints its outline with the same pen, in the same
      // colour as its fill: with every point filled, the outline pass would
      // paint only pixels the filled pass paints again.
      if (curve_->IsHollow() || !fill_.empty()) DrawSymbols(dc, false);
      DrawSymbols(dc, true);
      dc.SetPen(p);
    };
    switch (curve_->GetDrawMode()) {
      case 0:
        DrawBars(dc);
        break;
      case 1:
        DrawLine(dc);
        break;
      case 2:
        symbols();
        break;
      case 3:
        DrawLine(dc);
        symbols();
        break;
      default:
        break;
    }
    if (!labels_.empty()) DrawPointLabels(dc);
    dc.SetPen(oldPen);
    dc.SetBrush(oldBrush);
  }
  if (twin_ && twin_->GetCurve()->IsVisible()) twin_->Draw(dc);
  if (line_) line_->Draw(dc);
}

// ---------------------------------------------------------------- legend

bool CCurveGraphView::HasEmptyTitle() const { return !curve_ || curve_->GetTitle().IsEmpty(); }

bool CCurveGraphView::IsSameLegendEntry(const CCurveGraphView& o) const {
  return curve_->GetTitle() == o.curve_->GetTitle() && curve_->GetDrawMode() == o.curve_->GetDrawMode() &&
         curve_->GetPenStyle() == o.curve_->GetPenStyle() && curve_->GetLineColor() == o.curve_->GetLineColor() &&
         curve_->GetSymbol() == o.curve_->GetSymbol();
}

void CCurveGraphView::MeasureLegendEntry(plat::DrawContext& dc) {
  const std::u16string title = curve_->GetTitle().Std();
  if (title.empty()) {
    textHeight_ = entryWidth_ = sampleWidth_ = titleWidth_ = 0;
  } else {
    const plat::Size s = dc.GetTextExtent(title);
    textHeight_ = s.cy;
    titleWidth_ = s.cx;
    sampleWidth_ = dc.GetTextExtent(u"XXXX").cx;
    entryWidth_ = s.cx + 3 * sampleWidth_ / 2;
  }
  entryHeight_ = textHeight_;
  combinedWidth_ = entryWidth_;
  if (twin_) {
    twin_->MeasureLegendEntry(dc);
    bool titled = false;
    for (const CCurveGraphView* t = twin_.get(); t; t = t->twin_.get()) titled = titled || !t->HasEmptyTitle();
    if (titled) combinedWidth_ += twin_->combinedWidth_;
  }
}

void CCurveGraphView::DrawLegendEntry(plat::DrawContext& dc, int left, int top) {
  if (textHeight_ == 0) return;
  const int h = textHeight_, s = sampleWidth_, r = left + 3 * s / 4;
  const int mode = curve_->GetDrawMode();
  const plat::Color oldText = dc.SetTextColor(mode == 0 ? curve_->GetFillColor() : curve_->GetLineColor());
  const unsigned oldAlign = dc.SetTextAlign(plat::TA_LEFT | plat::TA_TOP);
  dc.TextOut(left + s, top, curve_->GetTitle().Std());
  dc.SetTextAlign(oldAlign);
  dc.SetTextColor(oldText);
  const plat::Pen oldPen = dc.GetPen();
  const plat::Brush oldBrush = dc.GetBrush();
  if (mode == 0) {
    dc.SetPen(plat::Pen{plat::PenStyle::Solid, 1, curve_->GetFillColor()});
    dc.SetBrush(FillBrush());
    dc.Rectangle(plat::Rect{left, top + h / 8, r, top + 7 * h / 8});
  }
  if (mode == 1 || mode == 3) {
    dc.SetPen(CurvePen(dc));
    dc.MoveTo(left, top + h / 2);
    dc.LineTo(r, top + h / 2);
  }
  if (mode == 2 || mode == 3) {
    const int a = dc.GetTextExtent(u"A").cx / 2;
    CGraphSymbol symbol;
    symbol.SetShape(curve_->GetSymbol(), a, a);
    dc.SetPen(plat::Pen{plat::PenStyle::Solid, 1, curve_->GetLineColor()});
    dc.SetBrush(curve_->IsHollow() ? plat::Brush::NullBrush() : plat::Brush::SolidBrush(curve_->GetLineColor()));
    symbol.Draw(dc, (left + r) / 2, top + h / 2);
  }
  dc.SetPen(oldPen);
  dc.SetBrush(oldBrush);
  if (twin_ && combinedWidth_ != entryWidth_) twin_->DrawLegendEntry(dc, left + s + titleWidth_, top);
}
