#include "reports/output/AxisGraphView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportStyles.h"
#include "reports/output/ReportFonts.h"

int GraphAxisLineWidth() { return std::get<2>(GetGraphStyleDefaults()); }

using graphmath::CeilToMultiple;
using graphmath::DecadeCeil;
using graphmath::DecadeFloor;
using graphmath::FloorToMultiple;

namespace {

// Report style indices of the graph texts.
constexpr int kTitleStyle = 6;
constexpr int kLabelStyle = 7;

int ClampToInt(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::clamp(v, -1e9, 1e9));
}

// The walks below hand a capturing lambda through the plain callback.
template <class F>
int Walk(CAxisGraphView& view, double start, double end, double step, F&& f) {
  using Fn = std::remove_reference_t<F>;
  auto thunk = [](CAxisGraphView&, double v, void* ctx) { (*static_cast<Fn*>(ctx))(v); };
  return view.ForEachTick(start, end, step, thunk, &f);
}

}  // namespace

CAxisGraphView::CAxisGraphView(CReportGraphAxis* axis) : axis_(axis) {}

int CAxisGraphView::GetKind() const { return axis_ ? axis_->GetKind() : 0; }
bool CAxisGraphView::IsLinear() const { return !axis_ || axis_->IsLinear(); }
bool CAxisGraphView::IsVisible() const { return axis_ && axis_->visible; }

double CAxisGraphView::ToDisplay(double v) const { return axis_ ? axis_->ToDisplay(v) : v; }

// A mirrored axis shows its stored maximum at the low end: the low end is
// automatic or fixed as the stored maximum is.
bool CAxisGraphView::DisplayAutoMin() const {
  if (!axis_) return false;
  return axis_->GetMirrorLink().Applies() ? axis_->IsAutoMax() : axis_->IsAutoMin();
}

bool CAxisGraphView::DisplayAutoMax() const {
  if (!axis_) return false;
  return axis_->GetMirrorLink().Applies() ? axis_->IsAutoMin() : axis_->IsAutoMax();
}
double CAxisGraphView::FromDisplay(double v) const { return axis_ ? axis_->FromDisplay(v) : v; }

// ---------------------------------------------------------------- scaling

void CAxisGraphView::SetPixelBounds(int left, int bottom, int right, int top, bool skipTicks) {
  left_ = left;
  bottom_ = bottom;
  right_ = right;
  top_ = top;
  laidOut_ = true;
  const int o1 = overhangBefore_, o2 = overhangAfter_;
  const int wide = std::max(1, 4 * std::max(o1, o2));
  int ticks, length = 0;
  switch (GetKind()) {
    case 0:
    case 1:
      length = right - left;
      ticks = length / wide;
      if (!IsLinear()) ticks /= 2;
      break;
    case 2:
    case 3:
      length = bottom - top;
      ticks = (length / std::max(1, o1 + o2)) / 3;
      break;
    default:
      ticks = depthY_ / wide;
      if (!IsLinear()) ticks /= 2;
      break;
  }
  // The count above leaves four label widths per label on a logarithmic
  // axis: a graph of fixed size, such as a printed page, then labels only
  // every second or third decade of a wide range although every decade's
  // label fits with a quarter of a label to spare.
  double perChar = 0;
  if (!IsLinear() && length > 0 && !skipTicks) {
    // The labels measured last, whatever their step: their widest's
    // extent along the axis over its number of characters.
    size_t chars = 0;
    Walk(*this, firstMajor_, viewMax_, major_, [&](double v) {
      const auto label = graphmath::FormatTickLabel(v, major_, false, exponentForm_, mantissaForm_);
      chars = std::max(chars, label.text.size() + label.exponent.size());
    });
    const int along = std::max(1, 2 * (std::max(o1, o2) - 1));
    if (chars > 0) perChar = static_cast<double>(along) / static_cast<double>(IsVertical() ? 1 : chars);
  }
  if (!skipTicks) ChooseTickSteps(ticks, length, perChar);
}

void CAxisGraphView::ChooseTickSteps(int maxTicks, int length, double pixelsPerChar) {
  if (!axis_) return;
  const int limit = std::min(maxTicks, 15);
  double lo = DisplayAutoMin() ? axis_->GetViewMin() : axis_->GetRangeMin();
  double hi = DisplayAutoMax() ? axis_->GetViewMax() : axis_->GetRangeMax();
  if (!std::isfinite(lo)) lo = IsLinear() ? 0 : 1;
  if (!std::isfinite(hi)) hi = lo + 1;
  const bool linear = IsLinear();
  if (!linear) {
    lo = std::max(lo, 1e-30);
    hi = std::max(hi, 1e-30);
  }
  hi = std::max(lo, hi);
  if (lo == 0 && hi == 0) hi = 1;
  const double h = (std::fabs(lo) + std::fabs(hi)) * 1e-6 * 0.5;
  if (h > hi - lo) {
    lo -= h * 0.5;
    hi += h * 0.5;
  }
  static const double kMult[3] = {1, 2, 5};
  int e, v;
  if (linear) {
    const double l = std::log10(hi - lo);
    e = static_cast<int>(std::floor(l));
    const double m = std::pow(10.0, l - e);
    v = m < 2 ? 0 : m < 5 ? 1 : 2;
  } else {
    e = static_cast<int>(std::ceil(std::log10(hi)) - std::floor(std::log10(lo)));
    v = 0;
  }
  auto steps = [&](int ce, int cv, double& major, double& minor) {
    major = kMult[cv] * std::pow(10.0, ce);
    if (!linear && ce > 1) {
      minor = ce - 1 > 1 ? std::pow(10.0, ce - 2) : 5 * std::pow(10.0, ce - 2);
    } else {
      minor = cv == 0 ? 2 * std::pow(10.0, ce - 1) : cv == 1 ? 5 * std::pow(10.0, ce - 1) : std::pow(10.0, ce);
    }
  };
  double major, minor;
  steps(e, v, major, minor);
  int count = ComputeTicks(major, minor, lo, hi);
  // The walk ends once the step underflows; the bound only guards against a
  // range the walk can never enter.
  for (int guard = 0; guard < 4000; ++guard) {
    int ne = e, nv = v;
    if (!linear && e > 1) {
      ne = e - 1;
      nv = 0;
    } else if (v > 0) {
      nv = v - 1;
    } else {
      nv = 2;
      ne = e - 1;
    }
    double nmajor, nminor;
    steps(ne, nv, nmajor, nminor);
    if (!(nmajor > 0)) break;
    const int k = ComputeTicks(nmajor, nminor, lo, hi);
    if (count >= 2 && k > limit) {
      // A label at every decade, where they fit, rather than fewer.
      if (!linear && major > 10 && length > 0 && pixelsPerChar > 0) {
        double dmajor, dminor;
        steps(1, 0, dmajor, dminor);
        const int kd = ComputeTicks(dmajor, dminor, lo, hi);
        size_t chars = 0;
        Walk(*this, firstMajor_, viewMax_, major_, [&](double t) {
          const auto label = graphmath::FormatTickLabel(t, major_, false, exponentForm_, mantissaForm_);
          chars = std::max(chars, label.text.size() + label.exponent.size());
        });
        const double along = IsVertical() ? pixelsPerChar : pixelsPerChar * static_cast<double>(chars);
        const double decades = logMax_ - logMin_;
        if (kd <= 15 && decades > 0 && length / decades >= along * 1.25 + 2) {
          minor = dminor;
          break;
        }
      }
      ComputeTicks(major, minor, lo, hi);
      break;
    }
    e = ne;
    v = nv;
    major = nmajor;
    minor = nminor;
    count = k;
  }
  minor_ = minor;
}

int CAxisGraphView::ComputeTicks(double major, double minor, double lo, double hi) {
  // An exact range ends where it was given, as a fixed one does.
  const bool autoMin = DisplayAutoMin() && !exact_;
  const bool autoMax = DisplayAutoMax() && !exact_;
  if (!(major > 0)) {
    viewMin_ = lo;
    viewMax_ = hi;
    if (!IsLinear() && lo > 0 && hi > 0) {
      logMin_ = std::log10(lo);
      logMax_ = std::log10(hi);
    }
    return 30000;
  }
  minor_ = minor;
  if (IsLinear()) {
    if (autoMin) lo = FloorToMultiple(lo, minor);
    viewMin_ = lo;
    viewMax_ = autoMax ? CeilToMultiple(hi, minor) : hi;
    firstMajor_ = autoMin ? lo : CeilToMultiple(lo, major);
  } else {
    if (autoMin) lo = DecadeFloor(lo, minor);
    if (autoMax) hi = DecadeCeil(hi, minor);
    viewMin_ = lo;
    viewMax_ = hi;
    logMin_ = std::log10(lo);
    logMax_ = std::log10(hi);
    firstMajor_ = (major > 10 && autoMin) ? lo : DecadeCeil(lo, major);
  }
  major_ = major;
  const double majorExp = std::floor(std::log10(major));
  const double eh = viewMax_ == 0 ? majorExp : std::floor(std::log10(std::fabs(viewMax_)));
  if (eh < -5 || eh > 8) {
    exponentForm_ = true;
  } else {
    const double el = viewMin_ == 0 ? majorExp : std::floor(std::log10(std::fabs(viewMin_)));
    exponentForm_ = el < -5 || el > 8;
  }
  mantissaForm_ = IsLinear() || major < 10;
  return ForEachTick(firstMajor_, viewMax_, major, nullptr, nullptr);
}

int CAxisGraphView::ForEachTick(double start, double end, double step, TickCallback callback, void* context) {
  if (!(step > 0) || !std::isfinite(start) || !std::isfinite(end)) return 0;
  const double endPlus = end * 1.00000001;
  int count = 0;
  // More ticks than pixels say nothing; the bound keeps a degenerate step
  // from walking for ever.
  constexpr int kMaxTicks = 100000;
  if (IsLinear()) {
    const double first = CeilToMultiple(start, step);
    for (int k = 0; count < kMaxTicks; ++k) {
      const double x = first + k * step;
      if (!(x < endPlus)) break;
      if (callback) callback(*this, x, context);
      ++count;
    }
    return count;
  }
  if (!(start > 0)) return 0;
  if (start != firstMajor_) start = DecadeCeil(start, step);
  const double l = std::log10(start);
  double p = std::floor(l);
  double m = std::pow(10.0, l - p);
  const double d = std::floor(std::log10(step));
  double x = start;
  while (x < endPlus && count < kMaxTicks) {
    if (callback) callback(*this, x, context);
    ++count;
    if (d >= 1) {
      p += d;
    } else {
      if (m < step * 0.5 + 1 && step > 1.1) m = 0;
      m += step;
      if (m > 10 - step * 0.5) {
        m = 1;
        p += 1;
      }
    }
    x = std::pow(10.0, p) * m;
  }
  return count;
}

std::vector<double> CAxisGraphView::MajorTicks() {
  std::vector<double> out;
  Walk(*this, firstMajor_, viewMax_, major_, [&](double v) { out.push_back(v); });
  return out;
}

void CAxisGraphView::PixelSpan(int& start, int& end) const {
  switch (GetKind()) {
    case 0:
    case 1:
      start = left_;
      end = right_;
      break;
    case 2:
    case 3:
      start = bottom_;
      end = top_;
      break;
    default:
      start = end = 0;
  }
}

CAxisGraphView::SPixelMap CAxisGraphView::PixelMap() const {
  SPixelMap m;
  PixelSpan(m.start, m.end);
  m.lo = GetMappedMin();
  m.hi = GetMappedMax();
  if (axis_ && axis_->reversed) std::swap(m.lo, m.hi);
  return m;
}

int CAxisGraphView::SPixelMap::operator()(double v) const {
  if (hi == lo || std::isnan(v)) return start;
  return ClampToInt(std::floor((end - start) * (v - lo) / (hi - lo) + start + 0.50112341232));
}

int CAxisGraphView::ValueToPixel(double v) const { return PixelMap()(v); }

std::vector<int> CAxisGraphView::ValuesToPixels(const std::vector<double>& values) const {
  const SPixelMap m = PixelMap();
  std::vector<int> pixels(values.size());
  for (size_t i = 0; i < values.size(); ++i) pixels[i] = m(values[i]);
  return pixels;
}

int CAxisGraphView::ValueToPixelInRange(double v, bool& inside) const {
  inside = false;
  if (!(v >= viewMin_ && v <= viewMax_)) return 0;
  if (!IsLinear()) {
    if (!(v > 0)) return 0;
    v = std::log10(v);
  }
  inside = true;
  return ValueToPixel(v);
}

double CAxisGraphView::PixelToValue(int pixel) const {
  int start, end;
  PixelSpan(start, end);
  double lo = GetMappedMin(), hi = GetMappedMax();
  if (axis_ && axis_->reversed) std::swap(lo, hi);
  const double value = end == start ? lo : lo + (pixel - start) * (hi - lo) / (end - start);
  return IsLinear() ? value : std::pow(10.0, value);
}

namespace {
double DepthFraction(const CAxisGraphView& view, double v, bool reversed) {
  double mn = view.GetMappedMin(), mx = view.GetMappedMax();
  if (!view.IsLinear()) v = v > 0 ? std::log10(v) : mn;
  if (mx == mn) return 0;
  return reversed ? (mx - v) / (mx - mn) : (v - mn) / (mx - mn);
}
}  // namespace

int CAxisGraphView::DepthOffsetX(double v) const {
  return ClampToInt(std::trunc(DepthFraction(*this, v, axis_ && axis_->reversed) * depthX_));
}

int CAxisGraphView::DepthOffsetY(double v) const {
  return -ClampToInt(std::trunc(DepthFraction(*this, v, axis_ && axis_->reversed) * depthY_));
}

void CAxisGraphView::SetExactRange(double lo, double hi) {
  if (!axis_) return;
  if (lo > hi) std::swap(lo, hi);
  axis_->SetViewRange(lo, hi);
  exact_ = true;
}

void CAxisGraphView::SetAutoRange(double lo, double hi) {
  if (!axis_) return;
  exact_ = false;
  // Work in display units, where the minimum span and the range minimum are.
  double a = ToDisplay(lo), b = ToDisplay(hi);
  if (a > b) std::swap(a, b);
  const double s = axis_->minimumSpan;
  if (s > 0) {
    const double rangeMin = axis_->GetRangeMin();
    const double c = (a + b) * 0.5;
    const double e = c - s * 0.5;
    if (a > e && !(e < rangeMin)) a = e;
    double top = std::max(c + s * 0.5, b);
    if (s > top - a && rangeMin > e) top += rangeMin - e;
    b = top;
  }
  double sa = FromDisplay(a), sb = FromDisplay(b);
  if (sa > sb) std::swap(sa, sb);
  axis_->SetViewRange(sa, sb);
}

// ---------------------------------------------------------------- measuring

std::u16string CAxisGraphView::TitleText() const {
  if (titleOverride_) return *titleOverride_;
  return axis_ ? axis_->FormatTitle(true).Std() : std::u16string();
}

plat::Color CAxisGraphView::TitleColour() const {
  if (colourOverride_ >= 0) return static_cast<plat::Color>(colourOverride_);
  return axis_ ? axis_->titleColour : 0;
}

plat::Color CAxisGraphView::LabelColour() const {
  if (colourOverride_ >= 0) return static_cast<plat::Color>(colourOverride_);
  return axis_ ? axis_->labelColour : 0;
}

plat::Size CAxisGraphView::MeasureTickLabel(plat::DrawContext& dc, const graphmath::STickLabel& label) {
  const plat::Size s1 = dc.GetTextExtent(label.text);
  plat::Size s2;
  if (!label.exponent.empty()) s2 = dc.GetTextExtent(label.exponent);
  return {s1.cx + s2.cx, std::max(s2.cy / 2 + s1.cy, s2.cy)};
}

void CAxisGraphView::DrawTickLabel(plat::DrawContext& dc, const graphmath::STickLabel& label, int x, int y, int kind) {
  const plat::Size s1 = dc.GetTextExtent(label.text);
  plat::Size s2;
  if (!label.exponent.empty()) s2 = dc.GetTextExtent(label.exponent);
  const int w = s1.cx + s2.cx;
  const int h = std::max(s2.cy / 2 + s1.cy, s2.cy);
  int dx = 0, dy = 0;
  switch (kind) {
    case 0:
      dx = -w / 2;
      break;
    case 1:
      dx = -w / 2;
      dy = -h;
      break;
    case 3:
    case 5:
      dy = -h / 2;
      break;
    default:  // 2 and 4
      dx = -w;
      dy = -h / 2;
      break;
  }
  const unsigned oldAlign = dc.SetTextAlign(plat::TA_LEFT | plat::TA_TOP);
  dc.TextOut(x + dx, y + dy + s2.cy / 2, label.text);
  if (!label.exponent.empty()) dc.TextOut(x + dx + s1.cx, y + dy, label.exponent);
  dc.SetTextAlign(oldAlign);
}

void CAxisGraphView::MeasureLabels(plat::DrawContext& dc, int& depth, int& overhangBefore, int& overhangAfter) {
  if (!laidOut_) ChooseTickSteps(25);
  CReportFontSelector font(kLabelStyle, LabelColour(), 0, dc);
  MeasureLabelsInFont(dc, depth, overhangBefore, overhangAfter);
}

void CAxisGraphView::MeasureLabelsInFont(plat::DrawContext& dc, int& depth, int& overhangBefore,
                                         int& overhangAfter) {
  int w = 0, h = 0;
  Walk(*this, firstMajor_, viewMax_, major_, [&](double v) {
    const auto label = graphmath::FormatTickLabel(v, major_, IsLinear(), exponentForm_, mantissaForm_);
    const plat::Size s = MeasureTickLabel(dc, label);
    w = std::max(w, s.cx);
    h = std::max(h, s.cy);
  });
  int along;
  if (IsVertical()) {
    depth = w;
    along = h;
  } else {
    depth = h;
    along = w;
  }
  overhangBefore = overhangAfter = along / 2 + 1;
}

int CAxisGraphView::MaxLabelExtent(plat::DrawContext& dc, const std::vector<CAxisGraphView*>& views) {
  int best = -1;
  for (CAxisGraphView* v : views) {
    if (!v) continue;
    if (v->GetKind() > 5) {
      best = std::max(best, -1);
      continue;
    }
    int d, o1, o2;
    v->MeasureLabels(dc, d, o1, o2);
    best = std::max(best, d);
  }
  return best;
}

void CAxisGraphView::Measure(plat::DrawContext& dc, int areaWidth, int areaHeight, int length, bool* layoutChanged,
                             bool* labelsChanged) {
  int titleHeight = 0, titleWidth = 0, lines = 1, lineHeight = 0;
  const std::u16string title = TitleText();
  if (!title.empty()) {
    CReportFontSelector font(kTitleStyle, TitleColour(), 0, dc);
    const int wrap = depthX_ != 0 ? depthX_ : length;
    plat::Rect r{0, 0, std::max(1, wrap), 0};
    dc.DrawText(title, r, plat::DT_CALCRECT | plat::DT_WORDBREAK | plat::DT_NOPREFIX);
    lineHeight = std::max(1, dc.GetTextExtent(title).cy);
    lines = std::max(1, r.Height() / lineHeight);
    titleHeight = lines * lineHeight;
    titleWidth = std::max(0, r.Width());
  }
  int depth, o1, o2, tick;
  {
    // The labels and the tick length in the one selection of the label font.
    if (!laidOut_) ChooseTickSteps(25);
    CReportFontSelector font(kLabelStyle, LabelColour(), 0, dc);
    MeasureLabelsInFont(dc, depth, o1, o2);
    tick = dc.GetTextExtent(u"A").cx;
  }
  if (IsDepth()) {
    depthX_ = areaWidth / 4;
    depthY_ = areaHeight / 4;
  } else {
    depthX_ = depthY_ = 0;
  }
  if (layoutChanged) *layoutChanged = titleHeight != titleHeight_ || depth != labelDepth_ || tick != tickLength_;
  if (labelsChanged) *labelsChanged = o1 != overhangBefore_ || o2 != overhangAfter_;
  titleHeight_ = titleHeight;
  titleWidth_ = titleWidth;
  titleLines_ = lines;
  titleLineHeight_ = lineHeight;
  labelDepth_ = depth;
  tickLength_ = tick;
  overhangBefore_ = o1;
  overhangAfter_ = o2;
}

int CAxisGraphView::GetExtent() const {
  if (!IsVisible()) return 0;
  return labelDepth_ + tickLength_ + (3 * titleHeight_) / 2 + 2;
}

// ---------------------------------------------------------------- drawing

void CAxisGraphView::DrawWithTitle(plat::DrawContext& dc, int panelIndex) {
  if (!IsVisible()) return;
  if (GetKind() != 4) PlaceTitle(dc, -99, -99, panelIndex);
  DrawAxis(dc);
}

void CAxisGraphView::DrawAxisAt(plat::DrawContext& dc, int bottom, int top, bool drawAxis, int panelIndex) {
  if (!IsVisible()) return;
  const int kind = GetKind();
  if (kind == 4) {
    if (drawAxis) DrawAxis(dc);
    return;
  }
  if ((kind == 0 || kind == 1) && bottom != -99) {
    const int x = (right_ + left_ + overhangAfter_ - overhangBefore_) / 2;
    const int y = kind == 0 ? bottom + gap_ + tickLength_ + labelDepth_
                            : top - gap_ - tickLength_ - labelDepth_ - titleHeight_;
    DrawTitle(dc, x, y);
    CReportFontSelector font(kLabelStyle, LabelColour(), 0, dc);
    const plat::Pen old = dc.SetPen(plat::Pen{plat::PenStyle::Solid, GraphAxisLineWidth(), LabelColour()});
    DrawTickLines(dc, bottom, top);
    dc.SetPen(old);
    DrawReadouts(dc);
    return;
  }
  PlaceTitle(dc, -99, -99, panelIndex);
  if (drawAxis) DrawAxis(dc);
}

void CAxisGraphView::DrawAxis(plat::DrawContext& dc) {
  CReportFontSelector font(kLabelStyle, LabelColour(), 0, dc);
  const plat::Pen old = dc.SetPen(plat::Pen{plat::PenStyle::Solid, GraphAxisLineWidth(), LabelColour()});
  DrawTickLines(dc, bottom_, top_);
  dc.SetPen(old);
  DrawReadouts(dc);
}

// Axis line, labelled major ticks and minor ticks, for the given vertical
// bounds (horizontal axes of stacked panels are placed by their caller).
void CAxisGraphView::DrawTickLines(plat::DrawContext& dc, int lineBottom, int lineTop) {
  const int kind = GetKind();
  const int g = gap_, t = tickLength_;
  int line = 0;
  switch (kind) {
    case 0:
      line = lineBottom + g;
      dc.MoveTo(left_, line);
      dc.LineTo(right_ + 1, line);
      break;
    case 1:
      line = lineTop - g;
      dc.MoveTo(left_, line);
      dc.LineTo(right_ + 1, line);
      break;
    case 2:
      line = left_ - g;
      dc.MoveTo(line, bottom_);
      dc.LineTo(line, top_ - 1);
      break;
    case 3:
      line = right_ + g;
      dc.MoveTo(line, bottom_);
      dc.LineTo(line, top_ - 1);
      break;
    default:
      break;
  }
  const bool linear = IsLinear();
  auto pixelOf = [&](double v) { return ValueToPixel(linear ? v : (v > 0 ? std::log10(v) : -1e300)); };
  const unsigned oldAlign = dc.SetTextAlign(plat::TA_LEFT | plat::TA_TOP);
  Walk(*this, firstMajor_, viewMax_, major_, [&](double v) {
    const auto label = graphmath::FormatTickLabel(v, major_, linear, exponentForm_, mantissaForm_);
    int ox, oy, ix, iy;  // outer end and axis end of the tick
    switch (kind) {
      case 0:
        ox = ix = pixelOf(v);
        oy = line + t;
        iy = line;
        break;
      case 1:
        ox = ix = pixelOf(v);
        oy = line - t;
        iy = line;
        break;
      case 2:
        oy = iy = pixelOf(v);
        ox = line - t;
        ix = line;
        break;
      case 3:
        oy = iy = pixelOf(v);
        ox = line + t;
        ix = line;
        break;
      default:
        ox = right_ + DepthOffsetX(v) + t;
        oy = iy = bottom_ + DepthOffsetY(v);
        ix = ox - t;
        break;
    }
    DrawTickLabel(dc, label, ox, oy, kind);
    dc.MoveTo(ox, oy);
    dc.LineTo(ix, iy);
  });
  if (minor_ > 0) {
    const double start = linear ? CeilToMultiple(viewMin_, minor_) : (viewMin_ > 0 ? DecadeCeil(viewMin_, minor_) : 0);
    const int half = t / 2;
    Walk(*this, start, viewMax_, minor_, [&](double v) {
      switch (kind) {
        case 0:
          dc.MoveTo(pixelOf(v), line + half);
          dc.LineTo(pixelOf(v), line);
          break;
        case 1:
          dc.MoveTo(pixelOf(v), line - half);
          dc.LineTo(pixelOf(v), line);
          break;
        case 2:
          dc.MoveTo(line - half, pixelOf(v));
          dc.LineTo(line, pixelOf(v));
          break;
        case 3:
          dc.MoveTo(line + half, pixelOf(v));
          dc.LineTo(line, pixelOf(v));
          break;
        default: {
          const int x = right_ + DepthOffsetX(v);
          const int y = bottom_ + DepthOffsetY(v);
          dc.MoveTo(x, y);
          dc.LineTo(x + half, y);
          break;
        }
      }
    });
  }
  dc.SetTextAlign(oldAlign);
}

void CAxisGraphView::PlaceTitle(plat::DrawContext& dc, int b, int t2, int panelIndex) {
  const int h = titleHeight_, d = labelDepth_, g = gap_, t = tickLength_;
  const int o1 = overhangBefore_, o2 = overhangAfter_;
  int x = 0, y = 0;
  switch (GetKind()) {
    case 0:
      if (b != -99) bottom_ = b;
      x = (right_ + left_ + o2 - o1) / 2;
      y = bottom_ + g + t + d;
      break;
    case 1:
      if (t2 != -99) top_ = t2;
      x = (right_ + left_ + o2 - o1) / 2;
      y = top_ - g - t - d - h;
      break;
    case 2: {
      const int k = (panelIndex < 0 || panelIndex % 2 != 0) ? 1 : -19;
      x = left_ - static_cast<int>(1.5 * h) - g - t - d + k;
      y = (top_ + bottom_ + o1 - o2) / 2;
      break;
    }
    case 3:
      x = right_ + g + t + static_cast<int>(1.5 * h) + d - 1;
      y = (top_ + bottom_ + o1 - o2) / 2;
      break;
    default:
      x = right_ + g + t + d + depthX_ / 2 + 2 * h - 2;
      y = bottom_ - (d + depthY_) / 3;
      break;
  }
  DrawTitle(dc, x, y);
}

void CAxisGraphView::DrawTitle(plat::DrawContext& dc, int x, int y) {
  const std::u16string title = TitleText();
  if (title.empty()) return;
  const int kind = GetKind();
  const int escapement = kind == 2 ? 900 : kind == 3 ? 2700 : 0;
  CReportFontSelector font(kTitleStyle, TitleColour(), escapement, dc);
  const unsigned oldAlign = dc.SetTextAlign(plat::TA_CENTER | plat::TA_TOP);
  const int n = std::max(1, titleLines_);
  if (n == 1) {
    dc.TextOut(x, y, title);
    dc.SetTextAlign(oldAlign);
    return;
  }
  // Words keep their leading white space; lines are trimmed.
  std::vector<std::u16string> words;
  for (char16_t c : title) {
    const bool space = c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
    if (words.empty() || space) words.emplace_back();
    words.back() += c;
  }
  const size_t c = std::max<size_t>(1, title.size() / n);
  std::vector<std::u16string> lines;
  const bool longWord = std::any_of(words.begin(), words.end(), [&](const auto& w) { return w.size() > c; });
  if (longWord) {
    for (int k = 0; k < n; ++k) {
      const size_t from = std::min(title.size(), k * c);
      lines.push_back(k == n - 1 ? title.substr(from) : title.substr(from, c));
    }
  } else {
    size_t w = 0;
    for (int k = 0; k < n; ++k) {
      std::u16string line;
      if (k == n - 1) {
        for (; w < words.size(); ++w) line += words[w];
      } else {
        while (w < words.size() && line.size() + words[w].size() <= c) line += words[w++];
      }
      lines.push_back(line);
    }
  }
  auto trim = [](std::u16string s) {
    const char16_t* ws = u" \t\r\n";
    const size_t a = s.find_first_not_of(ws);
    if (a == std::u16string::npos) return std::u16string();
    const size_t b = s.find_last_not_of(ws);
    return s.substr(a, b - a + 1);
  };
  const int lineHeight = titleLineHeight_ > 0 ? titleLineHeight_ : dc.GetTextExtent(title).cy;
  for (int k = 0; k < n; ++k) {
    const std::u16string text = trim(lines[k]);
    if (kind == 2)
      dc.TextOut(x + k * lineHeight, y, text);
    else if (kind == 3)
      dc.TextOut(x - k * lineHeight, y, text);
    else
      dc.TextOut(x, y + k * lineHeight, text);
  }
  dc.SetTextAlign(oldAlign);
}

void CAxisGraphView::DrawGrid(plat::DrawContext& dc, int b, int t2) {
  if (!IsVisible() || !axis_->grid) return;
  const int kind = GetKind();
  if (kind != 0 && kind != 2) return;
  const bool yAxis = kind == 2;
  const bool linear = IsLinear();
  if (b != -99) {
    bottom_ = b;
    top_ = t2;
  }
  const plat::Color grey = plat::Rgb(192, 192, 192);
  auto line = [&](double v) {
    const int p = ValueToPixel(linear ? v : (v > 0 ? std::log10(v) : -1e300));
    // Lines on the plot frame are the frame's to draw.
    if (kind == 0 && (p == left_ || p == right_)) return;
    if (kind == 2 && (p == bottom_ || p == top_)) return;
    const int saved = dc.Save();
    dc.SetBkMode(plat::BkMode::Opaque);
    if (kind == 0) {
      dc.MoveTo(p, bottom_);
      dc.LineTo(p, top_);
    } else {
      dc.MoveTo(left_, p);
      dc.LineTo(right_, p);
    }
    dc.Restore(saved);
  };
  const plat::Pen old = dc.GetPen();
  const int minorMode = GetGridLineStyle2(yAxis, linear);
  if (minorMode != 0 && minor_ > 0) {
    dc.SetPen(minorMode == 1 ? plat::Pen{plat::PenStyle::Solid, 1, grey} : plat::Pen{plat::PenStyle::Dot, 0, grey});
    Walk(*this, firstMajor_, viewMax_, minor_, line);
  }
  const int majorMode = GetGridLineStyle(yAxis, linear);
  if (majorMode != 0) {
    dc.SetPen(majorMode == 1 ? plat::Pen{plat::PenStyle::Solid, 2, grey} : plat::Pen{plat::PenStyle::Dot, 0, 0});
    Walk(*this, firstMajor_, viewMax_, major_, line);
  }
  dc.SetPen(old);
}

// ---------------------------------------------------------------- readouts

void CAxisGraphView::ShowReadout(plat::DrawContext& measure, const std::function<void(const plat::Rect&)>& invalidate,
                                 int index, bool show, int x, int y) {
  if (index != 0 && index != 1) return;
  const int kind = GetKind();
  if (kind > 3) return;
  SReadout& r = readouts_[index];
  auto repaint = [&](const plat::Rect& box) {
    if (invalidate) invalidate(box);
  };
  if (!show) {
    if (r.drawn) repaint(r.box);
    r.drawn = false;
    r.pending = false;
    return;
  }
  const double v = PixelToValue(IsHorizontal() ? x : y);
  r.label = graphmath::FormatTickLabel(v, minor_ / 10, IsLinear(), exponentForm_, true);
  plat::Size s;
  {
    CReportFontSelector font(kLabelStyle, LabelColour(), 0, measure);
    s = MeasureTickLabel(measure, r.label);
  }
  const int w = s.cx + 2, h = s.cy + 2;
  int bx = 0, by = 0;
  switch (kind) {
    case 0:
      bx = x - w / 2;
      by = bottom_ + gap_ + tickLength_;
      break;
    case 1:
      bx = x - w / 2;
      by = top_ - gap_ - tickLength_ - h;
      break;
    case 2:
      bx = left_ - gap_ - tickLength_ - w;
      by = y - h / 2;
      break;
    default:
      bx = right_ + gap_ + tickLength_;
      by = y - h / 2;
      break;
  }
  if (r.drawn) {
    repaint(r.box);
    r.drawn = false;
  }
  r.box = plat::Rect{bx, by, bx + w, by + h};
  r.pending = true;
  repaint(r.box);
}

void CAxisGraphView::DrawReadouts(plat::DrawContext& dc) {
  for (SReadout& r : readouts_) {
    if (!r.pending) continue;
    const plat::Pen oldPen = dc.SetPen(plat::Pen{plat::PenStyle::Solid, 1, 0});
    const plat::Brush oldBrush = dc.SetBrush(plat::Brush::SolidBrush(plat::Rgb(255, 255, 128)));
    CReportFontSelector font(kLabelStyle, 0, 0, dc);
    dc.Rectangle(r.box);
    DrawTickLabel(dc, r.label, r.box.left + 1, (r.box.top + r.box.bottom) / 2, 3);
    r.drawn = true;
    dc.SetPen(oldPen);
    dc.SetBrush(oldBrush);
  }
}
