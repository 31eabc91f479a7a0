#include "reports/output/EmfPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace NEmf {
namespace {

// Record types.
enum : uint32_t {
  kHeader = 1, kPolyBezier = 2, kPolygon = 3, kPolyline = 4, kPolyBezierTo = 5, kPolylineTo = 6,
  kSetWindowExt = 9, kSetWindowOrg = 10, kSetViewportExt = 11, kSetViewportOrg = 12, kSetBrushOrg = 13, kEof = 14,
  kSetMapperFlags = 16, kSetMapMode = 17, kSetBkMode = 18, kSetPolyFillMode = 19, kSetRop2 = 20,
  kSetStretchBltMode = 21, kSetTextAlign = 22, kSetTextColor = 24, kSetBkColor = 25, kMoveTo = 27,
  kSetMetaRgn = 28, kExcludeClipRect = 29, kIntersectClipRect = 30, kSaveDc = 33, kRestoreDc = 34,
  kSetWorldTransform = 35, kModifyWorldTransform = 36, kSelectObject = 37, kCreatePen = 38, kCreateBrush = 39,
  kDeleteObject = 40, kEllipse = 42, kRectangle = 43, kSelectPalette = 48, kCreatePalette = 49,
  kRealizePalette = 52, kLineTo = 54, kSetArcDirection = 57, kSetMiterLimit = 58, kBeginPath = 59,
  kEndPath = 60, kCloseFigure = 61, kFillPath = 62, kStrokeAndFillPath = 63, kStrokePath = 64,
  kSelectClipPath = 67, kAbortPath = 68, kComment = 70, kExtSelectClipRgn = 75, kBitBlt = 76,
  kStretchBlt = 77, kStretchDiBits = 81, kCreateFont = 82, kExtTextOutW = 84, kPolyBezier16 = 85,
  kPolygon16 = 86, kPolyline16 = 87, kPolyBezierTo16 = 88, kPolylineTo16 = 89, kPolyPolyline16 = 90,
  kPolyPolygon16 = 91, kExtCreatePen = 95, kSetIcmMode = 98, kSetLayout = 115,
  kPolyPolyline = 7, kPolyPolygon = 8, kRoundRect = 44, kArc = 45, kChord = 46, kPie = 47, kExtTextOutA = 83,
  kCreateMonoBrush = 93, kCreateDibPatternBrushPt = 94, kAlphaBlend = 114, kGradientFill = 118,
};

// The largest bitmap made here for one gradient or pattern fill, in pixels:
// a fill larger than that is made coarser and stretched.
constexpr int64_t kMaxFillPixels = 4096ll * 4096ll;

// Points along the ellipse in box (logical units) from the direction of
// point a to that of point b, counter-clockwise as drawn (or clockwise),
// as the arc, chord and pie records give them.
std::vector<std::pair<double, double>> ArcPoints(double l, double t, double r, double b, double ax, double ay,
                                                 double bx, double by, bool clockwise) {
  const double cx = (l + r) / 2, cy = (t + b) / 2, rx = std::abs(r - l) / 2, ry = std::abs(b - t) / 2;
  std::vector<std::pair<double, double>> out;
  if (rx <= 0 || ry <= 0) return out;
  const double kPi = 3.14159265358979323846;
  // Angles measured upward on the page, as the eye sees counter-clockwise.
  const double a0 = std::atan2(-(ay - cy) / ry, (ax - cx) / rx), a1 = std::atan2(-(by - cy) / ry, (bx - cx) / rx);
  double sweep = clockwise ? a0 - a1 : a1 - a0;
  while (sweep <= 0) sweep += 2 * kPi;
  const int steps = std::max(8, static_cast<int>(sweep / (2 * kPi) * 96));
  for (int i = 0; i <= steps; ++i) {
    const double a = a0 + (clockwise ? -sweep : sweep) * i / steps;
    out.emplace_back(cx + rx * std::cos(a), cy - ry * std::sin(a));
  }
  return out;
}

// A rectangle with corners rounded by quarter ellipses of the given size.
std::vector<std::pair<double, double>> RoundRectPoints(double l, double t, double r, double b, double w, double h) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  const double rx = std::min(std::abs(w) / 2, (r - l) / 2), ry = std::min(std::abs(h) / 2, (b - t) / 2);
  std::vector<std::pair<double, double>> out;
  const double kPi = 3.14159265358979323846;
  const double centres[4][2] = {{r - rx, t + ry}, {l + rx, t + ry}, {l + rx, b - ry}, {r - rx, b - ry}};
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i <= 8; ++i) {
      const double a = (c + i / 8.0) * kPi / 2;
      out.emplace_back(centres[c][0] + rx * std::cos(a), centres[c][1] - ry * std::sin(a));
    }
  return out;
}

// A 2 x 3 affine transform: (x, y) -> (m11 x + m21 y + dx, m12 x + m22 y + dy).
struct SXform {
  double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
  double X(double x, double y) const { return m11 * x + m21 * y + dx; }
  double Y(double x, double y) const { return m12 * x + m22 * y + dy; }
  // this applied first, then b.
  SXform Then(const SXform& b) const {
    SXform r;
    r.m11 = m11 * b.m11 + m12 * b.m21;
    r.m12 = m11 * b.m12 + m12 * b.m22;
    r.m21 = m21 * b.m11 + m22 * b.m21;
    r.m22 = m21 * b.m12 + m22 * b.m22;
    r.dx = dx * b.m11 + dy * b.m21 + b.dx;
    r.dy = dx * b.m12 + dy * b.m22 + b.dy;
    return r;
  }
  double Scale() const { return std::sqrt(std::fabs(m11 * m22 - m12 * m21)); }
};

struct SReader {
  std::string_view r;
  bool ok = true;
  template <class T>
  T At(size_t at) {
    T v{};
    if (at > r.size() || r.size() - at < sizeof(T)) {
      ok = false;
      return v;
    }
    std::memcpy(&v, r.data() + at, sizeof(T));
    return v;
  }
};

// A brush of a bitmap repeated over what it fills: its header and bits as
// the record holds them; a monochrome one takes the text colour for its
// pixels of colour 0 and the background colour for those of colour 1.
struct SPattern {
  std::string info, bits;
  bool mono = false;
};

struct SObject {
  enum Kind { kPen, kBrush, kFont } kind = kPen;
  plat::Pen pen;
  plat::Brush brush;
  plat::FontSpec font;
  std::shared_ptr<const SPattern> pattern;  // set for a pattern brush
};

// The rows of pixels inside a polygon under the alternate rule, as
// rectangles (rows with the same spans merged into one band).
std::vector<plat::Rect> PolygonSpans(const std::vector<plat::Point>& pts) {
  std::vector<plat::Rect> out;
  if (pts.size() < 3) return out;
  int top = pts[0].y, bottom = pts[0].y;
  for (const plat::Point& p : pts) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  std::vector<std::pair<int, int>> previous;
  std::vector<size_t> open;  // indexes in out of the previous row's bands
  std::vector<double> xs;
  for (int y = top; y < bottom; ++y) {
    const double cy = y + 0.5;
    xs.clear();
    for (size_t i = 0; i < pts.size(); ++i) {
      const plat::Point& a = pts[i];
      const plat::Point& b = pts[(i + 1) % pts.size()];
      if ((a.y <= cy) == (b.y <= cy)) continue;
      xs.push_back(a.x + (cy - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y));
    }
    std::sort(xs.begin(), xs.end());
    std::vector<std::pair<int, int>> spans;
    for (size_t i = 0; i + 1 < xs.size(); i += 2) {
      const int l = static_cast<int>(std::ceil(xs[i] - 0.5)), r = static_cast<int>(std::ceil(xs[i + 1] - 0.5));
      if (r > l) spans.emplace_back(l, r);
    }
    if (spans == previous) {
      for (size_t k : open) out[k].bottom = y + 1;
      continue;
    }
    open.clear();
    for (const auto& [l, r] : spans) {
      open.push_back(out.size());
      out.push_back(plat::Rect{l, y, r, y + 1});
    }
    previous = std::move(spans);
  }
  return out;
}

// A 32-bit top-down bitmap of w x h pixels (its header and its bits, blue,
// green, red and alpha per pixel) filled by colour(x, y) as premultiplied
// ARGB.
template <class F>
std::pair<std::string, std::string> MakeBitmap(int w, int h, F colour) {
  std::string info(40, '\0'), bits(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, '\0');
  auto put = [&info](size_t at, uint32_t v) { std::memcpy(&info[at], &v, 4); };
  put(0, 40);
  put(4, static_cast<uint32_t>(w));
  put(8, static_cast<uint32_t>(-h));
  const uint16_t planes = 1, count = 32;
  std::memcpy(&info[12], &planes, 2);
  std::memcpy(&info[14], &count, 2);
  put(20, static_cast<uint32_t>(bits.size()));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t argb = colour(x, y);
      std::memcpy(&bits[(static_cast<size_t>(y) * w + x) * 4], &argb, 4);
    }
  return {std::move(info), std::move(bits)};
}

plat::Color ColorOf(uint32_t ref) { return static_cast<plat::Color>(ref & 0x00FFFFFF); }

// Logical coordinates to the target: the world transform, the
// window/viewport mapping, then the picture's bounds (device units)
// stretched to the target.
struct SMapping {
  double wox = 0, woy = 0, wex = 1, wey = 1, vox = 0, voy = 0, vex = 1, vey = 1;
  bool scaled = false;
  SXform world;
  double bl = 0, bt = 0, sx = 1, sy = 1;
  int tl = 0, tt = 0;
  double DevX(double x) const { return scaled ? (x - wox) * vex / wex + vox : x; }
  double DevY(double y) const { return scaled ? (y - woy) * vey / wey + voy : y; }
  double TX(double x, double y) const { return (DevX(world.X(x, y)) - bl) * sx + tl; }
  double TY(double x, double y) const { return (DevY(world.Y(x, y)) - bt) * sy + tt; }
  plat::Point P(double x, double y) const {
    return {static_cast<int>(std::lround(TX(x, y))), static_cast<int>(std::lround(TY(x, y)))};
  }
  // Device units of the reference device (clip regions) to the target.
  plat::Point Device(double x, double y) const {
    return {tl + static_cast<int>(std::lround((x - bl) * sx)), tt + static_cast<int>(std::lround((y - bt) * sy))};
  }
  double LengthX(double d) const { return std::fabs((scaled ? d * vex / wex : d) * sx * world.Scale()); }
  double LengthY(double d) const { return std::fabs((scaled ? d * vey / wey : d) * sy * world.Scale()); }
};

struct SBounds {
  int32_t l = 0, t = 0, r = 0, b = 0;
  int32_t fl = 0, ft = 0, fr = 0, fb = 0;  // frame, 0.01 mm
  int32_t devW = 0, devH = 0, mmW = 0, mmH = 0;
};

bool ReadHeader(std::string_view bytes, SBounds& h) {
  if (!IsEnhancedMetafile(bytes)) return false;
  SReader in{bytes};
  h.l = in.At<int32_t>(8);
  h.t = in.At<int32_t>(12);
  h.r = in.At<int32_t>(16);
  h.b = in.At<int32_t>(20);
  h.fl = in.At<int32_t>(24);
  h.ft = in.At<int32_t>(28);
  h.fr = in.At<int32_t>(32);
  h.fb = in.At<int32_t>(36);
  h.devW = in.At<int32_t>(72);
  h.devH = in.At<int32_t>(76);
  h.mmW = in.At<int32_t>(80);
  h.mmH = in.At<int32_t>(84);
  return in.ok;
}

// The points of a record as logical coordinates (16 or 32 bits each).
std::vector<std::pair<double, double>> RawPoints(SReader& in, size_t at, uint32_t count, bool small) {
  std::vector<std::pair<double, double>> pts;
  pts.reserve(count);
  for (uint32_t i = 0; i < count && in.ok; ++i) {
    if (small) pts.emplace_back(in.At<int16_t>(at + 4ull * i), in.At<int16_t>(at + 4ull * i + 2));
    else pts.emplace_back(in.At<int32_t>(at + 8ull * i), in.At<int32_t>(at + 8ull * i + 4));
  }
  return pts;
}

std::vector<plat::Point> Mapped(const std::vector<std::pair<double, double>>& raw, const SMapping& m) {
  std::vector<plat::Point> pts;
  pts.reserve(raw.size());
  for (const auto& [x, y] : raw) pts.push_back(m.P(x, y));
  return pts;
}

// Cubic Bezier pieces from a current point: each three points are two
// control points and an end point; flattened into line pieces.
void AppendBeziers(std::vector<plat::Point>& out, plat::Point from, const std::vector<plat::Point>& p) {
  constexpr int kSteps = 16;
  for (size_t i = 0; i + 2 < p.size(); i += 3) {
    const double x0 = from.x, y0 = from.y;
    for (int k = 1; k <= kSteps; ++k) {
      const double t = static_cast<double>(k) / kSteps, u = 1 - t;
      const double x = u * u * u * x0 + 3 * u * u * t * p[i].x + 3 * u * t * t * p[i + 1].x + t * t * t * p[i + 2].x;
      const double y = u * u * u * y0 + 3 * u * u * t * p[i].y + 3 * u * t * t * p[i + 1].y + t * t * t * p[i + 2].y;
      out.push_back({static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))});
    }
    from = p[i + 2];
  }
}

plat::Rect RectAt(SReader& in, size_t at, const SMapping& m) {
  const int32_t l = in.At<int32_t>(at), t = in.At<int32_t>(at + 4), r = in.At<int32_t>(at + 8),
                b = in.At<int32_t>(at + 12);
  const plat::Point a = m.P(l, t), c = m.P(r, b);
  return plat::Rect{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
}

// A figure of a path: target points and whether it was closed.
struct SFigure {
  std::vector<plat::Point> points;
  bool closed = false;
};

// The figures as one polygon: every further figure is reached from the
// first one's start and left back to it, so that the joins cancel under the
// alternate fill rule and the holes of letters stay open.
std::vector<plat::Point> JoinedOutline(const std::vector<SFigure>& figures) {
  std::vector<plat::Point> all;
  for (const SFigure& f : figures) {
    if (f.points.size() < 2) continue;
    if (all.empty()) {
      all = f.points;
      all.push_back(f.points.front());
      continue;
    }
    const plat::Point start = all.front();
    all.insert(all.end(), f.points.begin(), f.points.end());
    all.push_back(f.points.front());
    all.push_back(start);
  }
  return all;
}

plat::Rect Bounds(const std::vector<SFigure>& figures) {
  plat::Rect r{0, 0, 0, 0};
  bool any = false;
  for (const SFigure& f : figures)
    for (const plat::Point& p : f.points) {
      if (!any) r = {p.x, p.y, p.x + 1, p.y + 1};
      r.left = std::min(r.left, p.x);
      r.top = std::min(r.top, p.y);
      r.right = std::max(r.right, p.x + 1);
      r.bottom = std::max(r.bottom, p.y + 1);
      any = true;
    }
  return r;
}

void SelectStock(plat::DrawContext& dc, uint32_t stock) {
  switch (stock) {
    case 0: dc.SetBrush(plat::Brush::SolidBrush(plat::Rgb(255, 255, 255))); break;
    case 1: dc.SetBrush(plat::Brush::SolidBrush(plat::Rgb(192, 192, 192))); break;
    case 2: dc.SetBrush(plat::Brush::SolidBrush(plat::Rgb(128, 128, 128))); break;
    case 3: dc.SetBrush(plat::Brush::SolidBrush(plat::Rgb(64, 64, 64))); break;
    case 4: dc.SetBrush(plat::Brush::SolidBrush(plat::Rgb(0, 0, 0))); break;
    case 5: dc.SetBrush(plat::Brush::NullBrush()); break;
    case 6: dc.SetPen(plat::Pen{plat::PenStyle::Solid, 0, plat::Rgb(255, 255, 255)}); break;
    case 7: dc.SetPen(plat::Pen{plat::PenStyle::Solid, 0, plat::Rgb(0, 0, 0)}); break;
    case 8: dc.SetPen(plat::Pen{plat::PenStyle::Null, 0, 0}); break;
    default: break;
  }
}

}  // namespace

bool IsEnhancedMetafile(std::string_view bytes) {
  return bytes.size() >= 88 && static_cast<uint8_t>(bytes[0]) == 1 && bytes[1] == 0 && bytes[2] == 0 &&
         bytes[3] == 0 && bytes.compare(40, 4, " EMF") == 0;
}

plat::Size PictureSize(std::string_view bytes) {
  SBounds h;
  if (!ReadHeader(bytes, h)) return {0, 0};
  // The frame is in hundredths of a millimetre.
  const double w = (h.fr - h.fl) / 2540.0 * 96.0, ht = (h.fb - h.ft) / 2540.0 * 96.0;
  if (w >= 1 && ht >= 1) return {static_cast<int>(std::lround(w)), static_cast<int>(std::lround(ht))};
  if (h.r > h.l && h.b > h.t) return {h.r - h.l + 1, h.b - h.t + 1};
  return {0, 0};
}

bool Play(std::string_view bytes, plat::DrawContext& dc, const plat::Rect& target, SPlayStats* stats) {
  SBounds h;
  if (!ReadHeader(bytes, h)) return false;
  SMapping m;
  // The frame gives the picture's extent in device units of the reference
  // device; records are drawn in those units.
  double left = h.l, top = h.t, width = h.r - h.l + 1.0, height = h.b - h.t + 1.0;
  if (h.mmW > 0 && h.mmH > 0 && h.devW > 0 && h.devH > 0 && h.fr > h.fl && h.fb > h.ft) {
    const double px = h.devW / (h.mmW * 100.0), py = h.devH / (h.mmH * 100.0);
    left = h.fl * px;
    top = h.ft * py;
    width = (h.fr - h.fl) * px;
    height = (h.fb - h.ft) * py;
  }
  if (!(width > 0) || !(height > 0)) return false;
  m.bl = left;
  m.bt = top;
  m.sx = target.Width() / width;
  m.sy = target.Height() / height;
  m.tl = target.left;
  m.tt = target.top;
  SPlayStats counted;
  SPlayStats& st = stats ? *stats : counted;
  st = SPlayStats();
  std::map<uint32_t, SObject> objects;
  const int depth = dc.Save();
  dc.IntersectClipRect(target);
  // The clip the picture starts with: its own clip regions are made inside it.
  const std::vector<plat::Rect> baseClip = dc.GetClipRects();
  // The pattern brush selected (the context's brush is then the null brush,
  // so that shapes draw their outlines over the pattern filled first).
  std::shared_ptr<const SPattern> pattern;
  // SaveDC keeps the drawing state and the mapping; RestoreDC goes back
  // to the one it names (-1 the last, -2 the one before ...).
  struct SSaved {
    int depth;
    SMapping mapping;
    std::shared_ptr<const SPattern> pattern;
  };
  std::vector<SSaved> saved;
  // The current position in target pixels, and the path being built.
  plat::Point current{target.left, target.top};
  bool inPath = false;
  bool clockwiseArcs = false;
  std::vector<SFigure> path;
  auto figure = [&]() -> SFigure& {
    if (path.empty() || path.back().closed) {
      path.push_back(SFigure());
      path.back().points.push_back(current);
    }
    return path.back();
  };
  auto moveTo = [&](plat::Point p) {
    current = p;
    if (inPath) {
      path.push_back(SFigure());
      path.back().points.push_back(p);
    } else {
      dc.MoveTo(p.x, p.y);
    }
  };
  // Lines or flattened curves from the current position.
  auto lineTo = [&](const std::vector<plat::Point>& pts) {
    if (pts.empty()) return;
    if (inPath) {
      SFigure& f = figure();
      f.points.insert(f.points.end(), pts.begin(), pts.end());
    } else {
      dc.PolylineTo(pts);
    }
    current = pts.back();
  };
  // The pattern of the selected pattern brush over a closed outline (the
  // alternate rule), its copies at the pattern's size on the reference
  // device, lined up with that device's origin.
  auto fillPattern = [&](const std::vector<plat::Point>& outline) {
    if (!pattern || pattern->info.size() < 40) return;
    const std::vector<plat::Rect> spans = PolygonSpans(outline);
    if (spans.empty()) return;
    plat::Rect box = spans.front();
    for (const plat::Rect& s : spans) {
      box.left = std::min(box.left, s.left);
      box.top = std::min(box.top, s.top);
      box.right = std::max(box.right, s.right);
      box.bottom = std::max(box.bottom, s.bottom);
    }
    std::string info = pattern->info;
    int32_t w = 0, h = 0;
    std::memcpy(&w, info.data() + 4, 4);
    std::memcpy(&h, info.data() + 8, 4);
    h = h < 0 ? -h : h;
    if (w <= 0 || h <= 0) return;
    if (pattern->mono && info.size() >= 48) {
      const plat::Color fore = dc.GetTextColor(), back = dc.GetBkColor();
      const plat::Color colours[2] = {fore, back};
      for (int i = 0; i < 2; ++i) {
        info[40 + 4 * i] = static_cast<char>(plat::BlueOf(colours[i]));
        info[41 + 4 * i] = static_cast<char>(plat::GreenOf(colours[i]));
        info[42 + 4 * i] = static_cast<char>(plat::RedOf(colours[i]));
        info[43 + 4 * i] = 0;
      }
    }
    const plat::Point origin = m.Device(0, 0);
    const plat::Size tile{std::max(1, static_cast<int>(std::lround(w * m.sx))),
                          std::max(1, static_cast<int>(std::lround(h * m.sy)))};
    const int saved = dc.Save();
    dc.IntersectClipRects(spans);
    dc.TileDib(box, reinterpret_cast<const uint8_t*>(info.data()), info.size(),
               reinterpret_cast<const uint8_t*>(pattern->bits.data()), pattern->bits.size(), origin, tile);
    dc.Restore(saved);
  };
  auto corners = [](const plat::Rect& b) {
    return std::vector<plat::Point>{{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}};
  };
  // A whole shape (polygon or polyline) inside a path is a figure of it.
  auto shape = [&](const std::vector<plat::Point>& pts, bool closed) {
    if (pts.empty()) return;
    if (inPath) {
      SFigure f;
      f.points = pts;
      f.closed = closed;
      path.push_back(std::move(f));
    } else if (closed) {
      fillPattern(pts);
      dc.Polygon(pts);
    } else {
      dc.Polyline(pts);
    }
  };
  auto drawPath = [&](bool fill, bool stroke) {
    if (fill) {
      const std::vector<plat::Point> outline = JoinedOutline(path);
      fillPattern(outline);
      if (outline.size() >= 3) {
        const plat::Pen pen = dc.SetPen(plat::Pen{plat::PenStyle::Null, 0, 0});
        dc.Polygon(outline);
        dc.SetPen(pen);
      }
    }
    if (stroke)
      for (SFigure& f : path) {
        if (f.points.size() < 2) continue;
        std::vector<plat::Point> line = f.points;
        if (f.closed) line.push_back(f.points.front());
        dc.Polyline(line);
      }
    path.clear();
  };
  auto bitmap = [&](SReader& r, uint32_t size, const plat::Rect& to, uint32_t offBmi, uint32_t cbBmi, uint32_t offBits,
                    uint32_t cbBits) {
    if (cbBmi == 0) {
      // No source: a pattern fill with the current brush (or black or white).
      const uint32_t rop = r.At<uint32_t>(40);
      if (rop == 0x00000042) dc.FillRect(to, plat::Rgb(0, 0, 0));
      else if (rop == 0x00FF0062) dc.FillRect(to, plat::Rgb(255, 255, 255));
      else if (pattern) fillPattern(corners(to));
      else if (dc.GetBrush().kind != plat::Brush::Null) dc.FillRect(to, dc.GetBrush().color);
      return true;
    }
    if (offBmi > size || cbBmi > size - offBmi || offBits > size || cbBits > size - offBits || cbBmi < 40) return false;
    const auto* base = reinterpret_cast<const uint8_t*>(r.r.data());
    dc.StretchDib(to, base + offBmi, cbBmi, base + offBits, cbBits);
    return true;
  };
  auto destRect = [&](double x, double y, double cx, double cy) {
    const plat::Point a = m.P(x, y), b = m.P(x + cx, y + cy);
    return plat::Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  };

  SReader in{bytes};
  size_t at = 0;
  bool ended = false, damaged = false;
  while (!ended && at + 8 <= bytes.size()) {
    const uint32_t type = in.At<uint32_t>(at), size = in.At<uint32_t>(at + 4);
    if (size < 8 || size % 4 != 0 || size > bytes.size() - at) {
      damaged = true;
      break;
    }
    SReader r{bytes.substr(at, size)};
    ++st.records;
    switch (type) {
      case kHeader:
      case kComment:  // comments, EMF+ among them: the plain records that follow draw the picture
      case kSetMapperFlags:
      case kSetMapMode:
      case kSetPolyFillMode:
      case kSetRop2:
      case kSetStretchBltMode:
      case kSetBrushOrg:
      case kSetMetaRgn:
      case kSelectPalette:
      case kCreatePalette:
      case kRealizePalette:
      case kSetArcDirection: clockwiseArcs = r.At<uint32_t>(8) == 2; break;
      case kSetMiterLimit:
      case kSetIcmMode:
      case kSetLayout:
        break;
      case kEof: ended = true; break;
      case kSetWindowExt:
        m.wex = r.At<int32_t>(8);
        m.wey = r.At<int32_t>(12);
        m.scaled = m.wex != 0 && m.wey != 0;
        if (!m.scaled) m.wex = m.wey = 1;
        break;
      case kSetWindowOrg:
        m.wox = r.At<int32_t>(8);
        m.woy = r.At<int32_t>(12);
        break;
      case kSetViewportExt:
        m.vex = r.At<int32_t>(8);
        m.vey = r.At<int32_t>(12);
        break;
      case kSetViewportOrg:
        m.vox = r.At<int32_t>(8);
        m.voy = r.At<int32_t>(12);
        break;
      case kSetWorldTransform:
      case kModifyWorldTransform: {
        SXform x;
        x.m11 = r.At<float>(8);
        x.m12 = r.At<float>(12);
        x.m21 = r.At<float>(16);
        x.m22 = r.At<float>(20);
        x.dx = r.At<float>(24);
        x.dy = r.At<float>(28);
        const uint32_t mode = type == kSetWorldTransform ? 4 : r.At<uint32_t>(32);
        if (mode == 1) m.world = SXform();
        else if (mode == 2) m.world = x.Then(m.world);
        else if (mode == 3) m.world = m.world.Then(x);
        else if (mode == 4) m.world = x;
        break;
      }
      case kSetBkMode: dc.SetBkMode(r.At<uint32_t>(8) == 1 ? plat::BkMode::Transparent : plat::BkMode::Opaque); break;
      case kSetTextColor: dc.SetTextColor(ColorOf(r.At<uint32_t>(8))); break;
      case kSetBkColor: dc.SetBkColor(ColorOf(r.At<uint32_t>(8))); break;
      case kSetTextAlign: {
        const uint32_t a = r.At<uint32_t>(8);
        const unsigned horizontal = (a & 6) == 6 ? plat::TA_CENTER : (a & 6) == 2 ? plat::TA_RIGHT : plat::TA_LEFT;
        const unsigned vertical = (a & 24) == 24 ? plat::TA_BASELINE : (a & 24) == 8 ? plat::TA_BOTTOM : plat::TA_TOP;
        dc.SetTextAlign(horizontal | vertical);
        break;
      }
      case kMoveTo: moveTo(m.P(r.At<int32_t>(8), r.At<int32_t>(12))); break;
      case kLineTo: lineTo({m.P(r.At<int32_t>(8), r.At<int32_t>(12))}); break;
      case kSaveDc: saved.push_back({dc.Save(), m, pattern}); break;
      case kRestoreDc: {
        const int32_t back = r.At<int32_t>(8);
        if (back >= 0 || static_cast<size_t>(-static_cast<int64_t>(back)) > saved.size()) break;
        const size_t keep = saved.size() - static_cast<size_t>(-static_cast<int64_t>(back));
        const SSaved to = saved[keep];
        saved.resize(keep);
        dc.Restore(to.depth);
        m = to.mapping;
        pattern = to.pattern;
        break;
      }
      case kIntersectClipRect: dc.IntersectClipRect(RectAt(r, 8, m)); break;
      case kExcludeClipRect: dc.ExcludeClipRect(RectAt(r, 8, m)); break;
      case kExtSelectClipRgn: {
        const uint32_t cb = r.At<uint32_t>(8), mode = r.At<uint32_t>(12);
        if (mode == 5 && cb == 0) {  // back to no clip of the picture's own
          dc.SetClipRects(baseClip);
          break;
        }
        if (cb < 32 || cb > size - 16 || mode < 1 || mode > 5) break;
        // The region's rectangles, in device units of the reference device
        // (its bounds when the count does not fit the record).
        const uint32_t count = r.At<uint32_t>(16 + 8);
        const bool listed = count > 0 && count <= (cb - 32) / 16;
        auto deviceRect = [&](size_t at) {
          const plat::Point a = m.Device(r.At<int32_t>(at), r.At<int32_t>(at + 4));
          const plat::Point b = m.Device(r.At<int32_t>(at + 8), r.At<int32_t>(at + 12));
          return plat::Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        };
        std::vector<plat::Rect> rects;
        if (listed) {
          for (uint32_t i = 0; i < count; ++i) rects.push_back(deviceRect(16 + 32 + 16ull * i));
        } else {
          rects.push_back(deviceRect(16 + 16));
          if (count > 0) ++st.approximated;
        }
        // Nothing of the region reaches outside the picture's own clip.
        std::vector<plat::Rect> inside;
        for (const plat::Rect& q : rects)
          for (const plat::Rect& b : baseClip)
            if (const plat::Rect c = plat::IntersectRects(q, b); !plat::IsEmptyRect(c)) inside.push_back(c);
        switch (mode) {
          case 1: dc.IntersectClipRects(inside); break;  // and
          case 2: dc.AddClipRects(inside); break;        // or
          case 3: {                                       // either, not both
            const std::vector<plat::Rect> now = dc.GetClipRects();
            auto minus = [](std::vector<plat::Rect> from, const std::vector<plat::Rect>& holes) {
              for (const plat::Rect& hole : holes) {
                std::vector<plat::Rect> left;
                for (const plat::Rect& f : from)
                  for (const plat::Rect& rest : plat::SubtractRect(f, hole)) left.push_back(rest);
                from = std::move(left);
              }
              return from;
            };
            std::vector<plat::Rect> either = minus(now, inside);
            const std::vector<plat::Rect> added = minus(inside, now);
            either.insert(either.end(), added.begin(), added.end());
            dc.SetClipRects(either);
            break;
          }
          case 4:  // the clip without the region
            for (const plat::Rect& q : inside) dc.ExcludeClipRect(q);
            break;
          case 5: dc.SetClipRects(inside); break;  // the region itself
        }
        break;
      }
      case kCreatePen: {
        SObject o;
        o.kind = SObject::kPen;
        const uint32_t style = r.At<uint32_t>(12) & 0xF;
        o.pen.style = style <= 5 ? static_cast<plat::PenStyle>(style) : plat::PenStyle::Solid;
        o.pen.width = static_cast<int>(std::lround(m.LengthX(r.At<int32_t>(16))));
        o.pen.color = ColorOf(r.At<uint32_t>(24));
        objects[r.At<uint32_t>(8)] = o;
        break;
      }
      case kExtCreatePen: {
        SObject o;
        o.kind = SObject::kPen;
        const uint32_t style = r.At<uint32_t>(28);
        const uint32_t kind = style & 0xF;
        o.pen.style = kind <= 5 ? static_cast<plat::PenStyle>(kind) : plat::PenStyle::Solid;
        // A geometric pen's width is in logical units; a cosmetic one is a pixel.
        const bool geometric = (style & 0x00010000u) != 0;
        o.pen.width = geometric ? static_cast<int>(std::lround(m.LengthX(r.At<uint32_t>(32)))) : 0;
        if (r.At<uint32_t>(36) == 1) o.pen.style = plat::PenStyle::Null;  // a hollow brush draws nothing
        o.pen.color = ColorOf(r.At<uint32_t>(40));
        objects[r.At<uint32_t>(8)] = o;
        break;
      }
      case kCreateBrush: {
        SObject o;
        o.kind = SObject::kBrush;
        const uint32_t style = r.At<uint32_t>(12);
        const plat::Color c = ColorOf(r.At<uint32_t>(16));
        const uint32_t hatch = r.At<uint32_t>(20);
        o.brush = style == 1   ? plat::Brush::NullBrush()
                  : style == 2 ? plat::Brush::HatchedBrush(static_cast<plat::Hatch>(std::min<uint32_t>(hatch, 5)), c)
                               : plat::Brush::SolidBrush(c);
        objects[r.At<uint32_t>(8)] = o;
        break;
      }
      case kCreateMonoBrush:
      case kCreateDibPatternBrushPt: {
        const uint32_t offBmi = r.At<uint32_t>(16), cbBmi = r.At<uint32_t>(20);
        const uint32_t offBits = r.At<uint32_t>(24), cbBits = r.At<uint32_t>(28);
        if (!r.ok || cbBmi < 40 || offBmi > size || cbBmi > size - offBmi || offBits > size ||
            cbBits > size - offBits) {
          damaged = true;
          break;
        }
        SObject o;
        o.kind = SObject::kBrush;
        o.brush = plat::Brush::NullBrush();
        auto p = std::make_shared<SPattern>();
        p->info.assign(r.r.data() + offBmi, cbBmi);
        p->bits.assign(r.r.data() + offBits, cbBits);
        p->mono = type == kCreateMonoBrush;
        o.pattern = std::move(p);
        objects[r.At<uint32_t>(8)] = o;
        break;
      }
      case kCreateFont: {
        SObject o;
        o.kind = SObject::kFont;
        o.font.height = std::max(1, static_cast<int>(std::lround(m.LengthY(std::abs(r.At<int32_t>(12))))));
        o.font.escapement = r.At<int32_t>(20);
        o.font.weight = r.At<int32_t>(28);
        o.font.italic = r.At<uint8_t>(32) != 0;
        o.font.underline = r.At<uint8_t>(33) != 0;
        std::u16string face;
        for (size_t i = 0; i < 32; ++i) {
          const char16_t ch = r.At<char16_t>(40 + 2 * i);
          if (!ch || !r.ok) break;
          face.push_back(ch);
        }
        if (!face.empty()) o.font.face = face;
        objects[r.At<uint32_t>(8)] = o;
        break;
      }
      case kSelectObject: {
        const uint32_t handle = r.At<uint32_t>(8);
        if (handle & 0x80000000u) {
          const uint32_t stock = handle & 0x7FFFFFFFu;
          if (stock <= 5) pattern.reset();  // the stock brushes
          SelectStock(dc, stock);
          break;
        }
        auto it = objects.find(handle);
        if (it == objects.end()) break;
        if (it->second.kind == SObject::kPen) {
          dc.SetPen(it->second.pen);
        } else if (it->second.kind == SObject::kBrush) {
          dc.SetBrush(it->second.brush);
          pattern = it->second.pattern;
        } else {
          dc.SetFont(it->second.font);
        }
        break;
      }
      case kDeleteObject: objects.erase(r.At<uint32_t>(8)); break;
      case kRectangle: {
        const plat::Rect box = RectAt(r, 8, m);
        if (inPath) {
          shape(corners(box), true);
        } else {
          fillPattern(corners(box));
          dc.Rectangle(box);
        }
        break;
      }
      case kEllipse: {
        const plat::Rect box = RectAt(r, 8, m);
        if (pattern) {
          const double cy = (box.top + box.bottom) / 2.0;
          std::vector<plat::Point> outline;
          for (const auto& [x, y] : ArcPoints(box.left, box.top, box.right, box.bottom, box.right, cy, box.right, cy,
                                              false))
            outline.push_back({static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))});
          fillPattern(outline);
        }
        dc.Ellipse(box);
        break;
      }
      case kRoundRect: {
        const auto box = [&](size_t o) { return static_cast<double>(r.At<int32_t>(o)); };
        shape(Mapped(RoundRectPoints(box(8), box(12), box(16), box(20), box(24), box(28)), m), true);
        break;
      }
      case kArc:
      case kChord:
      case kPie: {
        const auto v = [&](size_t o) { return static_cast<double>(r.At<int32_t>(o)); };
        std::vector<std::pair<double, double>> pts =
            ArcPoints(v(8), v(12), v(16), v(20), v(24), v(28), v(32), v(36), clockwiseArcs);
        if (pts.empty()) break;
        if (type == kPie) pts.insert(pts.begin(), {(v(8) + v(16)) / 2, (v(12) + v(20)) / 2});
        shape(Mapped(pts, m), type != kArc);
        break;
      }
      case kBeginPath:
        inPath = true;
        path.clear();
        break;
      case kEndPath: inPath = false; break;
      case kAbortPath:
        inPath = false;
        path.clear();
        break;
      case kCloseFigure:
        if (!path.empty() && !path.back().closed) {
          path.back().closed = true;
          current = path.back().points.front();
        }
        break;
      case kFillPath: drawPath(true, false); break;
      case kStrokeAndFillPath: drawPath(true, true); break;
      case kStrokePath: drawPath(false, true); break;
      case kSelectClipPath:
        // The path's outline bounds the clip (its shape inside them is not kept).
        if (!path.empty()) dc.IntersectClipRect(Bounds(path));
        path.clear();
        ++st.approximated;
        break;
      case kPolygon16:
      case kPolyline16:
      case kPolyBezier16:
      case kPolyBezierTo16:
      case kPolylineTo16:
      case kPolygon:
      case kPolyline:
      case kPolyBezier:
      case kPolyBezierTo:
      case kPolylineTo: {
        const bool small = type >= kPolyBezier16 && type <= kPolylineTo16;
        const uint32_t n = r.At<uint32_t>(24);
        if (n > (size - 28) / (small ? 4 : 8)) {
          damaged = true;
          break;
        }
        const std::vector<plat::Point> pts = Mapped(RawPoints(r, 28, n, small), m);
        if (type == kPolygon16 || type == kPolygon) {
          shape(pts, true);
        } else if (type == kPolyline16 || type == kPolyline) {
          shape(pts, false);
        } else if (type == kPolylineTo16 || type == kPolylineTo) {
          lineTo(pts);
        } else if (type == kPolyBezierTo16 || type == kPolyBezierTo) {
          std::vector<plat::Point> line;
          AppendBeziers(line, current, pts);
          lineTo(line);
        } else if (!pts.empty()) {  // a Bezier that starts at its first point
          std::vector<plat::Point> line{pts.front()};
          AppendBeziers(line, pts.front(), std::vector<plat::Point>(pts.begin() + 1, pts.end()));
          shape(line, false);
        }
        break;
      }
      case kPolyPolyline:
      case kPolyPolygon:
      case kPolyPolyline16:
      case kPolyPolygon16: {
        const bool small = type == kPolyPolyline16 || type == kPolyPolygon16;
        const bool polygon = type == kPolyPolygon16 || type == kPolyPolygon;
        const uint64_t point = small ? 4 : 8;
        const uint32_t polys = r.At<uint32_t>(24), total = r.At<uint32_t>(28);
        if (polys > size / 4 || total > size / 4 || 32 + 4ull * polys + point * total > size) {
          damaged = true;
          break;
        }
        size_t p = 32 + 4 * polys;
        uint32_t used = 0;
        std::vector<SFigure> figures;
        for (uint32_t k = 0; k < polys && r.ok; ++k) {
          const uint32_t n = r.At<uint32_t>(32 + 4 * k);
          if (n > total - used) break;
          SFigure f;
          f.points = Mapped(RawPoints(r, p, n, small), m);
          f.closed = polygon;
          figures.push_back(std::move(f));
          p += point * n;
          used += n;
        }
        if (inPath) {
          path.insert(path.end(), figures.begin(), figures.end());
        } else if (polygon) {
          // One shape: the inner outlines are holes of the outer one.
          const std::vector<plat::Point> outline = JoinedOutline(figures);
          fillPattern(outline);
          if (outline.size() >= 3) {
            const plat::Pen pen = dc.SetPen(plat::Pen{plat::PenStyle::Null, 0, 0});
            dc.Polygon(outline);
            dc.SetPen(pen);
          }
          for (SFigure& f : figures) {
            if (f.points.size() < 2) continue;
            f.points.push_back(f.points.front());
            dc.Polyline(f.points);
          }
        } else {
          for (const SFigure& f : figures) dc.Polyline(f.points);
        }
        break;
      }
      case kBitBlt: {
        const plat::Rect to = destRect(r.At<int32_t>(24), r.At<int32_t>(28), r.At<int32_t>(32), r.At<int32_t>(36));
        if (!r.ok || !bitmap(r, size, to, r.At<uint32_t>(84), r.At<uint32_t>(88), r.At<uint32_t>(92), r.At<uint32_t>(96)))
          damaged = true;
        break;
      }
      case kStretchBlt: {
        const plat::Rect to = destRect(r.At<int32_t>(24), r.At<int32_t>(28), r.At<int32_t>(32), r.At<int32_t>(36));
        if (!r.ok || !bitmap(r, size, to, r.At<uint32_t>(84), r.At<uint32_t>(88), r.At<uint32_t>(92), r.At<uint32_t>(96)))
          damaged = true;
        break;
      }
      case kStretchDiBits: {
        const int32_t x = r.At<int32_t>(24), y = r.At<int32_t>(28);
        const uint32_t offBmi = r.At<uint32_t>(48), cbBmi = r.At<uint32_t>(52);
        const uint32_t offBits = r.At<uint32_t>(56), cbBits = r.At<uint32_t>(60);
        const int32_t cx = r.At<int32_t>(72), cy = r.At<int32_t>(76);
        if (!r.ok || cbBmi == 0 || !bitmap(r, size, destRect(x, y, cx, cy), offBmi, cbBmi, offBits, cbBits)) damaged = true;
        break;
      }
      case kAlphaBlend: {
        const plat::Rect to = destRect(r.At<int32_t>(24), r.At<int32_t>(28), r.At<int32_t>(32), r.At<int32_t>(36));
        const uint32_t blend = r.At<uint32_t>(40);
        const int32_t xs = r.At<int32_t>(44), ys = r.At<int32_t>(48);
        const uint32_t offBmi = r.At<uint32_t>(84), cbBmi = r.At<uint32_t>(88);
        const uint32_t offBits = r.At<uint32_t>(92), cbBits = r.At<uint32_t>(96);
        const int32_t cxs = r.At<int32_t>(100), cys = r.At<int32_t>(104);
        if (!r.ok || cbBmi < 40 || offBmi > size || cbBmi > size - offBmi || offBits > size || cbBits > size - offBits) {
          damaged = true;
          break;
        }
        const auto* base = reinterpret_cast<const uint8_t*>(r.r.data());
        // The source part in the bitmap's pixels; the whole bitmap when it
        // names none.
        const plat::Rect source = cxs > 0 && cys > 0 ? plat::Rect{xs, ys, xs + cxs, ys + cys} : plat::Rect{};
        const int constant = static_cast<int>((blend >> 16) & 0xFF);
        const bool perPixel = ((blend >> 24) & 0xFF) == 1;
        dc.BlendDib(to, base + offBmi, cbBmi, base + offBits, cbBits, source, constant, perPixel);
        break;
      }
      case kGradientFill: {
        const uint32_t nv = r.At<uint32_t>(24), no = r.At<uint32_t>(28), mode = r.At<uint32_t>(32);
        const uint64_t each = mode == 2 ? 12 : 8;
        if (!r.ok || mode > 2 || nv > size / 16 || no > size / 8 || 36 + 16ull * nv + each * no > size) {
          damaged = true;
          break;
        }
        struct SVertex {
          double x, y;
          double c[3];  // red, green, blue, 0 - 255
        };
        std::vector<SVertex> v(nv);
        for (uint32_t i = 0; i < nv; ++i) {
          const size_t o = 36 + 16ull * i;
          const double lx = r.At<int32_t>(o), ly = r.At<int32_t>(o + 4);
          v[i] = SVertex{m.TX(lx, ly), m.TY(lx, ly),
                         {r.At<uint16_t>(o + 8) / 256.0, r.At<uint16_t>(o + 10) / 256.0, r.At<uint16_t>(o + 12) / 256.0}};
        }
        auto argb = [](const double* c, double alpha) {
          const auto ch = [](double x) { return static_cast<uint32_t>(std::clamp(std::lround(x), 0l, 255l)); };
          return (ch(alpha) << 24) | (ch(c[0] * alpha / 255) << 16) | (ch(c[1] * alpha / 255) << 8) |
                 ch(c[2] * alpha / 255);
        };
        const size_t objectsAt = 36 + 16ull * nv;
        for (uint32_t k = 0; k < no; ++k) {
          const size_t o = objectsAt + each * k;
          const uint32_t i0 = r.At<uint32_t>(o), i1 = r.At<uint32_t>(o + 4);
          const uint32_t i2 = mode == 2 ? r.At<uint32_t>(o + 8) : 0;
          if (i0 >= nv || i1 >= nv || i2 >= nv) continue;
          if (mode != 2) {
            // A rectangle from one corner's colour to the other's, across
            // (mode 0) or down (mode 1): one row or column, stretched.
            const SVertex& a = v[i0];
            const SVertex& b = v[i1];
            const plat::Rect to{static_cast<int>(std::lround(std::min(a.x, b.x))),
                                static_cast<int>(std::lround(std::min(a.y, b.y))),
                                static_cast<int>(std::lround(std::max(a.x, b.x))),
                                static_cast<int>(std::lround(std::max(a.y, b.y)))};
            if (plat::IsEmptyRect(to)) continue;
            const bool across = mode == 0;
            const int n = std::clamp(across ? to.Width() : to.Height(), 1, 4096);
            const double from = across ? a.x : a.y, span = across ? b.x - a.x : b.y - a.y;
            const double start = across ? to.left : to.top, length = across ? to.Width() : to.Height();
            const auto [info, bits] = MakeBitmap(across ? n : 1, across ? 1 : n, [&](int x, int y) {
              const double at = start + (across ? x + 0.5 : y + 0.5) * length / n;
              const double t = span != 0 ? std::clamp((at - from) / span, 0.0, 1.0) : 0.0;
              double c[3];
              for (int q = 0; q < 3; ++q) c[q] = a.c[q] + (b.c[q] - a.c[q]) * t;
              return argb(c, 255);
            });
            dc.StretchDib(to, reinterpret_cast<const uint8_t*>(info.data()), info.size(),
                          reinterpret_cast<const uint8_t*>(bits.data()), bits.size());
            continue;
          }
          // A triangle shaded from its corners' colours, made at the
          // output's resolution (coarser when very large) and laid over.
          const SVertex& a = v[i0];
          const SVertex& b = v[i1];
          const SVertex& c = v[i2];
          const plat::Rect to{static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))),
                              static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))),
                              static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))),
                              static_cast<int>(std::ceil(std::max({a.y, b.y, c.y})))};
          const double det = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
          if (plat::IsEmptyRect(to) || det == 0) continue;
          const int64_t pixels = static_cast<int64_t>(to.Width()) * to.Height();
          const double shrink = pixels > kMaxFillPixels ? std::sqrt(static_cast<double>(kMaxFillPixels) / pixels) : 1.0;
          const int bw = std::max(1, static_cast<int>(to.Width() * shrink)),
                    bh = std::max(1, static_cast<int>(to.Height() * shrink));
          const auto [info, bits] = MakeBitmap(bw, bh, [&](int x, int y) -> uint32_t {
            const double px = to.left + (x + 0.5) * to.Width() / bw, py = to.top + (y + 0.5) * to.Height() / bh;
            const double l0 = ((b.y - c.y) * (px - c.x) + (c.x - b.x) * (py - c.y)) / det;
            const double l1 = ((c.y - a.y) * (px - c.x) + (a.x - c.x) * (py - c.y)) / det;
            const double l2 = 1 - l0 - l1;
            if (l0 < 0 || l1 < 0 || l2 < 0) return 0;
            double col[3];
            for (int q = 0; q < 3; ++q) col[q] = l0 * a.c[q] + l1 * b.c[q] + l2 * c.c[q];
            return argb(col, 255);
          });
          dc.BlendDib(to, reinterpret_cast<const uint8_t*>(info.data()), info.size(),
                      reinterpret_cast<const uint8_t*>(bits.data()), bits.size(), plat::Rect{}, 255, true);
        }
        break;
      }
      case kExtTextOutA:
      case kExtTextOutW: {
        const bool wide = type == kExtTextOutW;
        const int32_t x = r.At<int32_t>(36), y = r.At<int32_t>(40);
        const uint32_t n = r.At<uint32_t>(44), off = r.At<uint32_t>(48);
        if (!r.ok || off > size || n > (size - off) / (wide ? 2 : 1)) {
          damaged = true;
          break;
        }
        std::u16string text(n, u'\0');
        if (wide) {
          std::memcpy(text.data(), r.r.data() + off, 2ull * n);
        } else {
          // Eight-bit text in the Western code page: Latin-1 but for 128-159.
          static const char16_t kHigh[32] = {
              0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
              0x2039, 0x0152, 0x8D, 0x017D, 0x8F, 0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
              0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D, 0x017E, 0x0178};
          for (uint32_t i = 0; i < n; ++i) {
            const unsigned char c = static_cast<unsigned char>(r.r[off + i]);
            text[i] = c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : c;
          }
        }
        const plat::Point p = m.P(x, y);
        dc.TextOut(p.x, p.y, text);
        break;
      }
      default:
        ++st.unknown;
        break;
    }
    if (!r.ok) {
      damaged = true;
      break;
    }
    if (damaged) break;
    at += size;
  }
  dc.Restore(depth);
  return !damaged;
}

}  // namespace NEmf
