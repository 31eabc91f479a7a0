// The registry of the font faces our PDF files draw with: each face's tables
// read once from the font engine, and the glyphs of fonts without TrueType
// outlines converted to TrueType records as they are drawn.
#include "platform/ui/detail/PdfFontFace.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/ui/detail/TrueTypeSubset.h"

namespace plat::pdf {

using detail::SfntTag;

namespace {

// The registry of font programs, keyed by the font's names and style.
std::mutex g_facesMutex;
std::map<std::string, std::unique_ptr<FontFace>>& Faces() {
  static auto* faces = new std::map<std::string, std::unique_ptr<FontFace>>;
  return *faces;
}

std::string FaceKey(const QRawFont& rf) {
  return (rf.familyName() + u'|' + rf.styleName() + u'|' + QString::number(rf.weight()) + u'|' +
          QString::number(int(rf.style())))
      .toStdString();
}

std::string PostScriptName(const std::string& nameTable, const QRawFont& rf) {
  // Name id 6 of the Windows (UTF-16) or Macintosh (Roman) records.
  std::string found;
  const std::string_view t = nameTable;
  const uint16_t count = Get16(t, 2), strings = Get16(t, 4);
  for (uint16_t i = 0; i < count && found.empty(); ++i) {
    const size_t r = 6 + size_t(i) * 12;
    if (r + 12 > t.size()) break;
    const uint16_t platform = Get16(t, r), nameId = Get16(t, r + 6), len = Get16(t, r + 8), off = Get16(t, r + 10);
    if (nameId != 6 || size_t(strings) + off + len > t.size()) continue;
    const std::string_view s = t.substr(size_t(strings) + off, len);
    if (platform == 3 || platform == 0) {
      for (size_t k = 1; k < s.size(); k += 2) found += s[k];
    } else if (platform == 1) {
      found = std::string(s);
    }
  }
  std::string clean;
  for (char c : found.empty() ? (rf.familyName() + u'-' + rf.styleName()).toStdString() : found)
    if (c > ' ' && c < 127 && !std::strchr("()<>[]{}/%#", c)) clean += c;
  return clean.empty() ? std::string("Font") : clean;
}

}  // namespace

const FontFace* FaceOf(const QRawFont& rf) {
  const std::string key = FaceKey(rf);
  std::lock_guard<std::mutex> lock(g_facesMutex);
  std::unique_ptr<FontFace>& slot = Faces()[key];
  if (slot) return slot.get();
  auto face = std::make_unique<FontFace>();
  face->key = key;
  static const char* const kTags[] = {"glyf", "loca", "head", "hhea", "hmtx", "maxp", "cvt ", "fpgm",
                                      "prep", "CFF ", "cmap", "name", "post", "OS/2"};
  for (const char* tag : kTags) {
    const QByteArray t = rf.fontTable(tag);
    if (!t.isEmpty()) face->tables[SfntTag(*reinterpret_cast<const char(*)[5]>(tag))] = t.toStdString();
  }
  auto table = [&](const char(&tag)[5]) -> std::string_view {
    auto it = face->tables.find(SfntTag(tag));
    return it == face->tables.end() ? std::string_view() : std::string_view(it->second);
  };
  const std::string_view head = table("head"), hhea = table("hhea"), hmtx = table("hmtx"), maxp = table("maxp");
  face->unitsPerEm = std::max<int>(16, Get16(head, 18));
  face->xMin = GetS16(head, 36);
  face->yMin = GetS16(head, 38);
  face->xMax = GetS16(head, 40);
  face->yMax = GetS16(head, 42);
  face->ascent = GetS16(hhea, 4);
  face->descent = GetS16(hhea, 6);
  const std::string_view post = table("post");
  face->italicAngle = int32_t(Get32(post, 4)) / 65536.0;
  const uint16_t numGlyphs = Get16(maxp, 4);
  const uint16_t numMetrics = Get16(hhea, 34);
  face->advances.resize(numGlyphs);
  uint16_t last = 0;
  for (uint16_t g = 0; g < numGlyphs; ++g) {
    if (g < numMetrics && size_t(g) * 4 + 2 <= hmtx.size()) last = Get16(hmtx, size_t(g) * 4);
    face->advances[g] = last;
  }
  face->truetype = !table("glyf").empty() && !table("loca").empty() && head.size() >= 54;
  if (!face->truetype) {
    // Outlines of other kinds (CFF, Type 1): what the tables do not say
    // the font engine does.
    face->unitsPerEm = std::max(16, int(rf.unitsPerEm()));
    if (head.size() < 54 || hhea.size() < 36) {
      // A font of one em in pixels measures in font units.
      QRawFont units(rf);
      units.setPixelSize(face->unitsPerEm);
      face->ascent = int(std::lround(units.ascent()));
      face->descent = -int(std::lround(units.descent()));
      face->xMin = 0;
      face->xMax = face->unitsPerEm;
      face->yMin = face->descent;
      face->yMax = face->ascent;
    }
  }
  face->postScriptName = PostScriptName(std::string(table("name")), rf);
  slot = std::move(face);
  return slot.get();
}

namespace {

// A TrueType glyph record of an outline in font units (y down, as Qt
// gives it): each cubic piece as four quadratic ones.
std::string GlyphRecord(const QPainterPath& path) {
  struct Pt {
    int x, y;
    bool on;
  };
  std::vector<std::vector<Pt>> contours;
  auto add = [&](const QPointF& p, bool on) {
    contours.back().push_back({int(std::lround(p.x())), int(std::lround(-p.y())), on});
  };
  QPointF current;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element& e = path.elementAt(i);
    if (e.type == QPainterPath::MoveToElement) {
      contours.emplace_back();
      current = QPointF(e);
      add(current, true);
    } else if (e.type == QPainterPath::LineToElement) {
      if (contours.empty()) contours.emplace_back();
      current = QPointF(e);
      add(current, true);
    } else if (e.type == QPainterPath::CurveToElement && i + 2 < path.elementCount()) {
      if (contours.empty()) contours.emplace_back();
      const QPointF p0 = current, p1 = QPointF(e), p2 = QPointF(path.elementAt(i + 1)),
                    p3 = QPointF(path.elementAt(i + 2));
      auto at = [&](double t) {
        const double u = 1 - t;
        return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
      };
      auto slope = [&](double t) {
        const double u = 1 - t;
        return (p1 - p0) * (3 * u * u) + (p2 - p1) * (6 * u * t) + (p3 - p2) * (3 * t * t);
      };
      for (int k = 0; k < 4; ++k) {
        const double t0 = k / 4.0, t1 = (k + 1) / 4.0, h = t1 - t0;
        const QPointF a = at(t0), d = at(t1);
        // The piece's cubic control points, and the quadratic one between.
        const QPointF b = a + slope(t0) * (h / 3), c = d - slope(t1) * (h / 3);
        add((3 * (b + c) - a - d) / 4, false);
        add(d, true);
      }
      current = p3;
      i += 2;
    }
  }
  std::string out;
  auto put16 = [&](int v) {
    out += char((v >> 8) & 0xFF);
    out += char(v & 0xFF);
  };
  int count = 0, xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  bool first = true;
  for (auto& c : contours) {
    if (c.size() > 1 && c.front().x == c.back().x && c.front().y == c.back().y && c.back().on) c.pop_back();
    for (const Pt& p : c) {
      xMin = first ? p.x : std::min(xMin, p.x);
      yMin = first ? p.y : std::min(yMin, p.y);
      xMax = first ? p.x : std::max(xMax, p.x);
      yMax = first ? p.y : std::max(yMax, p.y);
      first = false;
    }
    if (!c.empty()) ++count;
  }
  if (count == 0) return out;  // an empty glyph (a space)
  put16(count);
  put16(xMin);
  put16(yMin);
  put16(xMax);
  put16(yMax);
  int end = -1;
  for (const auto& c : contours)
    if (!c.empty()) put16(end += int(c.size()));
  put16(0);  // no instructions
  for (const auto& c : contours)
    for (const Pt& p : c) out += char(p.on ? 1 : 0);
  int last = 0;
  for (const auto& c : contours)
    for (const Pt& p : c) {
      put16(p.x - last);
      last = p.x;
    }
  last = 0;
  for (const auto& c : contours)
    for (const Pt& p : c) {
      put16(p.y - last);
      last = p.y;
    }
  return out;
}

}  // namespace

// The glyphs a run of a font without glyf outlines uses, converted once.
void Learn(const FontFace& face, const QRawFont& rf, const std::vector<uint16_t>& glyphs) {
  if (face.truetype) return;
  std::vector<uint16_t> missing;
  {
    std::lock_guard<std::mutex> lock(face.learnedMutex);
    for (uint16_t g : glyphs)
      if (!face.learned.count(g) && std::find(missing.begin(), missing.end(), g) == missing.end())
        missing.push_back(g);
    if (!face.learned.count(0)) missing.push_back(0);
  }
  if (missing.empty()) return;
  QRawFont units(rf);
  units.setPixelSize(face.unitsPerEm);  // paths and advances in font units
  std::vector<std::pair<uint16_t, std::pair<std::string, uint16_t>>> made;
  for (uint16_t g : missing) {
    const quint32 id = g;
    QPointF advance;
    units.advancesForGlyphIndexes(&id, &advance, 1, QRawFont::UseDesignMetrics);
    made.push_back({g, {GlyphRecord(units.pathForGlyph(g)), uint16_t(std::clamp(std::lround(advance.x()), 0L, 65535L))}});
  }
  std::lock_guard<std::mutex> lock(face.learnedMutex);
  for (auto& m : made) face.learned.emplace(m.first, std::move(m.second));
}

}  // namespace plat::pdf
