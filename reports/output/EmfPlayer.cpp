#include "reports/output/EmfPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace NEmf {
namespace {

// Record types.
enum : uint32_t {
  kHeader = 1, kPolygon = 3, kPolyline = 4, kSetWindowExt = 9, kSetWindowOrg = 10, kSetViewportExt = 11,
  kSetViewportOrg = 12, kEof = 14, kSetBkMode = 18, kSetTextColor = 24, kSetBkColor = 25, kMoveTo = 27,
  kSaveDc = 33, kRestoreDc = 34, kSelectObject = 37, kCreatePen = 38, kCreateBrush = 39, kDeleteObject = 40,
  kEllipse = 42, kRectangle = 43, kLineTo = 54, kStretchDiBits = 81, kCreateFont = 82, kTextOutW = 84,
  kPolygon16 = 86, kPolyline16 = 87, kPolyPolygon16 = 91,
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

struct SObject {
  enum Kind { kPen, kBrush, kFont } kind = kPen;
  plat::Pen pen;
  plat::Brush brush;
  plat::FontSpec font;
};

plat::Color ColorOf(uint32_t ref) { return static_cast<plat::Color>(ref & 0x00FFFFFF); }

// Logical coordinates to the target: the window/viewport mapping, then the
// picture's bounds (device units) stretched to the target.
struct SMapping {
  double wox = 0, woy = 0, wex = 1, wey = 1, vox = 0, voy = 0, vex = 1, vey = 1;
  bool scaled = false;
  double bl = 0, bt = 0, sx = 1, sy = 1;
  int tl = 0, tt = 0;
  double DevX(double x) const { return scaled ? (x - wox) * vex / wex + vox : x; }
  double DevY(double y) const { return scaled ? (y - woy) * vey / wey + voy : y; }
  int X(double x) const { return tl + static_cast<int>(std::lround((DevX(x) - bl) * sx)); }
  int Y(double y) const { return tt + static_cast<int>(std::lround((DevY(y) - bt) * sy)); }
  double LengthX(double d) const { return std::fabs((scaled ? d * vex / wex : d) * sx); }
  double LengthY(double d) const { return std::fabs((scaled ? d * vey / wey : d) * sy); }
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

std::vector<plat::Point> Points16(SReader& in, size_t at, uint32_t count, const SMapping& m) {
  std::vector<plat::Point> pts;
  for (uint32_t i = 0; i < count && in.ok; ++i) {
    const int16_t x = in.At<int16_t>(at + 4 * i), y = in.At<int16_t>(at + 4 * i + 2);
    pts.push_back(plat::Point{m.X(x), m.Y(y)});
  }
  return pts;
}

std::vector<plat::Point> Points32(SReader& in, size_t at, uint32_t count, const SMapping& m) {
  std::vector<plat::Point> pts;
  for (uint32_t i = 0; i < count && in.ok; ++i) {
    const int32_t x = in.At<int32_t>(at + 8 * i), y = in.At<int32_t>(at + 8 * i + 4);
    pts.push_back(plat::Point{m.X(x), m.Y(y)});
  }
  return pts;
}

plat::Rect RectAt(SReader& in, size_t at, const SMapping& m) {
  const int32_t l = in.At<int32_t>(at), t = in.At<int32_t>(at + 4), r = in.At<int32_t>(at + 8),
                b = in.At<int32_t>(at + 12);
  int x0 = m.X(l), y0 = m.Y(t), x1 = m.X(r), y1 = m.Y(b);
  return plat::Rect{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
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

bool Play(std::string_view bytes, plat::DrawContext& dc, const plat::Rect& target) {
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
  std::map<uint32_t, SObject> objects;
  const int depth = dc.Save();
  dc.IntersectClipRect(target);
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
    switch (type) {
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
      case kSetBkMode: dc.SetBkMode(r.At<uint32_t>(8) == 1 ? plat::BkMode::Transparent : plat::BkMode::Opaque); break;
      case kSetTextColor: dc.SetTextColor(ColorOf(r.At<uint32_t>(8))); break;
      case kSetBkColor: dc.SetBkColor(ColorOf(r.At<uint32_t>(8))); break;
      case kMoveTo: dc.MoveTo(m.X(r.At<int32_t>(8)), m.Y(r.At<int32_t>(12))); break;
      case kLineTo: dc.LineTo(m.X(r.At<int32_t>(8)), m.Y(r.At<int32_t>(12))); break;
      case kSaveDc: dc.Save(); break;
      case kRestoreDc: break;  // the player's own save is restored at the end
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
          SelectStock(dc, handle & 0x7FFFFFFFu);
          break;
        }
        auto it = objects.find(handle);
        if (it == objects.end()) break;
        if (it->second.kind == SObject::kPen) dc.SetPen(it->second.pen);
        else if (it->second.kind == SObject::kBrush) dc.SetBrush(it->second.brush);
        else dc.SetFont(it->second.font);
        break;
      }
      case kDeleteObject: objects.erase(r.At<uint32_t>(8)); break;
      case kRectangle: dc.Rectangle(RectAt(r, 8, m)); break;
      case kEllipse: dc.Ellipse(RectAt(r, 8, m)); break;
      case kPolygon16:
      case kPolyline16: {
        const uint32_t n = r.At<uint32_t>(24);
        if (n > (size - 28) / 4) {
          damaged = true;
          break;
        }
        const std::vector<plat::Point> pts = Points16(r, 28, n, m);
        if (type == kPolygon16) dc.Polygon(pts);
        else dc.Polyline(pts);
        break;
      }
      case kPolygon:
      case kPolyline: {
        const uint32_t n = r.At<uint32_t>(24);
        if (n > (size - 28) / 8) {
          damaged = true;
          break;
        }
        const std::vector<plat::Point> pts = Points32(r, 28, n, m);
        if (type == kPolygon) dc.Polygon(pts);
        else dc.Polyline(pts);
        break;
      }
      case kPolyPolygon16: {
        const uint32_t polys = r.At<uint32_t>(24), total = r.At<uint32_t>(28);
        if (polys > size / 4 || total > size / 4 || 32 + 4ull * polys + 4ull * total > size) {
          damaged = true;
          break;
        }
        size_t p = 32 + 4 * polys;
        for (uint32_t k = 0; k < polys && r.ok; ++k) {
          const uint32_t n = r.At<uint32_t>(32 + 4 * k);
          if (n > total) break;
          dc.Polygon(Points16(r, p, n, m));
          p += 4 * n;
        }
        break;
      }
      case kStretchDiBits: {
        const int32_t x = r.At<int32_t>(24), y = r.At<int32_t>(28);
        const uint32_t offBmi = r.At<uint32_t>(48), cbBmi = r.At<uint32_t>(52);
        const uint32_t offBits = r.At<uint32_t>(56), cbBits = r.At<uint32_t>(60);
        const int32_t cx = r.At<int32_t>(72), cy = r.At<int32_t>(76);
        if (!r.ok || offBmi > size || cbBmi > size - offBmi || offBits > size || cbBits > size - offBits || cbBmi < 40) {
          damaged = true;
          break;
        }
        const int x0 = m.X(x), y0 = m.Y(y), x1 = m.X(static_cast<double>(x) + cx), y1 = m.Y(static_cast<double>(y) + cy);
        const auto* base = reinterpret_cast<const uint8_t*>(r.r.data());
        dc.StretchDib(plat::Rect{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)}, base + offBmi,
                      cbBmi, base + offBits, cbBits);
        break;
      }
      case kTextOutW: {
        const int32_t x = r.At<int32_t>(36), y = r.At<int32_t>(40);
        const uint32_t n = r.At<uint32_t>(44), off = r.At<uint32_t>(48);
        if (!r.ok || off > size || n > (size - off) / 2) {
          damaged = true;
          break;
        }
        std::u16string text(n, u'\0');
        std::memcpy(text.data(), r.r.data() + off, 2ull * n);
        dc.TextOut(m.X(x), m.Y(y), text);
        break;
      }
      default: break;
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
