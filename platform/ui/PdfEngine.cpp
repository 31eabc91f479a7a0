#include "platform/ui/PdfEngine.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRawFont>
#include <QTextLayout>

#include <sched.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <thread>
#include <cmath>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "platform/ui/detail/TrueTypeSubset.h"

namespace plat::pdf {

using detail::SfntTag;

// A font program as the process met it: its tables and what the file's font
// dictionaries say of it. Made once, by whichever thread draws with the font
// first, and never changed after.
struct FontFace {
  std::string key;
  std::string postScriptName;
  std::map<uint32_t, std::string> tables;
  int unitsPerEm = 1000;
  std::vector<uint16_t> advances;  // of every glyph, in font units
  int xMin = 0, yMin = 0, xMax = 0, yMax = 0, ascent = 0, descent = 0;
  double italicAngle = 0;
  bool truetype = false;  // glyf outlines
  // A font of other outlines (CFF, Type 1) has the glyphs drawn with it
  // converted to TrueType glyph records (in font units) as they are met,
  // with their advances.
  mutable std::mutex learnedMutex;
  mutable std::map<uint16_t, std::pair<std::string, uint16_t>> learned;

  double Width(uint16_t glyph) const {
    if (!truetype) {
      std::lock_guard<std::mutex> lock(learnedMutex);
      auto it = learned.find(glyph);
      return it == learned.end() ? 0 : it->second.second * 1000.0 / unitsPerEm;
    }
    if (advances.empty()) return 0;
    const uint16_t a = advances[std::min<size_t>(glyph, advances.size() - 1)];
    return a * 1000.0 / unitsPerEm;
  }
};

namespace {

uint16_t Get16(std::string_view s, size_t at) {
  return at + 2 <= s.size() ? uint16_t((uint8_t(s[at]) << 8) | uint8_t(s[at + 1])) : 0;
}
int16_t GetS16(std::string_view s, size_t at) { return int16_t(Get16(s, at)); }
uint32_t Get32(std::string_view s, size_t at) { return (uint32_t(Get16(s, at)) << 16) | Get16(s, at + 2); }

// Numbers as page operators want them: at most three decimals, no exponent,
// no trailing zeros; the same text for the same value on every run.
void Num(std::string& out, double v) {
  if (!std::isfinite(v)) v = 0;
  long long m = std::llround(v * 1000.0);
  // Written backwards into a buffer of its own, then appended at once.
  char buf[32];
  char* end = buf + sizeof buf;
  char* at = end;
  const bool negative = m < 0;
  if (negative) m = -m;
  int frac = static_cast<int>(m % 1000);
  long long whole = m / 1000;
  if (frac) {
    int len = 3;
    while (frac % 10 == 0) {
      frac /= 10;
      --len;
    }
    for (int i = 0; i < len; ++i) {
      *--at = char('0' + frac % 10);
      frac /= 10;
    }
    *--at = '.';
  }
  do {
    *--at = char('0' + whole % 10);
    whole /= 10;
  } while (whole);
  // A value that rounds to zero is written without its sign.
  if (negative && m != 0) *--at = '-';
  out.append(at, size_t(end - at));
}

void Nums(std::string& out, std::initializer_list<double> vs) {
  for (double v : vs) {
    Num(out, v);
    out += ' ';
  }
}

void Int(std::string& out, long long v) { out += std::to_string(v); }

void Hex4(std::string& out, uint16_t v) {
  static const char* d = "0123456789ABCDEF";
  out += d[v >> 12];
  out += d[(v >> 8) & 15];
  out += d[(v >> 4) & 15];
  out += d[v & 15];
}

void Color(std::string& out, const QColor& c, const char* op) {
  const QColor rgb = c.toRgb();
  Nums(out, {rgb.red() / 255.0, rgb.green() / 255.0, rgb.blue() / 255.0});
  out += op;
  out += '\n';
}

uint64_t Fnv(std::string_view s, uint64_t h = 1469598103934665603ull) {
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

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

// Text shaped once per thread for each distinct font and string: the runs
// of glyphs (a fallback font's glyphs are a run of their own) at their
// positions from the start of the base line.
struct ShapedRun {
  const FontFace* face;
  double pixelSize;
  std::vector<uint16_t> glyphs;
  std::vector<double> widths;  // in thousandths of the size, as the font dictionary gives them
  std::vector<QPointF> positions;
  std::vector<std::pair<uint16_t, std::u16string>> text;  // what glyphs stand for
};
struct Shaped {
  std::vector<ShapedRun> runs;
};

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

void Measure(ShapedRun& run, const QRawFont& rf) {
  Learn(*run.face, rf, run.glyphs);
  run.widths.clear();
  for (uint16_t g : run.glyphs) run.widths.push_back(run.face->Width(g));
}

// The glyphs of a text as the layout shapes them, fallback fonts and all.
Shaped LayOut(const QFont& font, const QString& text) {
  Shaped shaped;
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.setCacheEnabled(false);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (line.isValid()) {
    line.setLineWidth(1e9);
    line.setPosition(QPointF(0, 0));
  }
  layout.endLayout();
  if (line.isValid()) {
    const qreal ascent = line.ascent();
    const QList<QGlyphRun> runs = line.glyphRuns();
    for (const QGlyphRun& run : runs) {
      const QRawFont rf = run.rawFont();
      const QList<quint32> glyphs = run.glyphIndexes();
      const QList<QPointF> pos = run.positions();
      if (glyphs.isEmpty() || !rf.isValid()) continue;
      ShapedRun out;
      out.face = FaceOf(rf);
      out.pixelSize = rf.pixelSize();
      for (qsizetype i = 0; i < glyphs.size() && i < pos.size(); ++i) {
        out.glyphs.push_back(static_cast<uint16_t>(glyphs[i]));
        out.positions.push_back(QPointF(pos[i].x(), pos[i].y() - ascent));
      }
      // Each character of the text that the run's font maps to one of the
      // run's glyphs gives that glyph its text (readers take the text back
      // through it).
      std::set<uint16_t> inRun(out.glyphs.begin(), out.glyphs.end());
      for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const QString ch = text.mid(i, pair ? 2 : 1);
        quint32 g[2] = {0, 0};
        int n = 2;
        if (rf.glyphIndexesForChars(ch.constData(), ch.size(), g, &n) && n >= 1 && inRun.count(uint16_t(g[0]))) {
          const uint16_t gid = uint16_t(g[0]);
          if (std::none_of(out.text.begin(), out.text.end(), [&](const auto& e) { return e.first == gid; }))
            out.text.emplace_back(gid, std::u16string(reinterpret_cast<const char16_t*>(ch.utf16()), ch.size()));
        }
        if (pair) ++i;
      }
      Measure(out, rf);
      shaped.runs.push_back(std::move(out));
    }
  }
  return shaped;
}

// Characters that the layout draws one glyph each, at the advances of the
// font's glyphs one after another: no tab stops, no marks joining the
// letter before them, no scripts that shape, no invisible format characters.
bool IsPlain(char16_t c) {
  if (c < 0x20 || c == 0xAD || (c >= 0x7F && c < 0xA0)) return false;
  if (c < 0x0300) return true;
  if (c >= 0x0370 && c < 0x0530) return !QChar::isMark(c);
  if (c >= 0x2010 && c < 0x2028) return true;
  if (c >= 0x2030 && c < 0x2060) return true;
  if (c >= 0x2070 && c < 0x2C00) return !QChar::isMark(c);
  return false;
}

// A hash of a text's characters for the shaped texts: the short texts of a
// report's cells hash in a few multiplications. Not noexcept, so that the
// table keeps each text's hash and compares hashes before characters.
struct TextHash {
  size_t operator()(const QString& s) const {
    uint64_t h = 1469598103934665603ull ^ uint64_t(s.size());
    for (const QChar c : s) {
      h ^= c.unicode();
      h *= 1099511628211ull;
    }
    return size_t(h ^ (h >> 32));
  }
};

// The shaped texts of one font in one thread.
struct FontShapes {
  QFont font;
  QRawFont raw;
  const FontFace* face = nullptr;
  // Texts that went through the layout.
  std::unordered_map<QString, Shaped, TextHash> texts;
  // What the font gives each plain character, as met: its glyph and the
  // glyph's advance and width. A glyph of its own does not depend on the
  // characters around it, nor does its advance, so a plain text is shaped
  // from these anew each time (its numbers mostly drawn once) rather than
  // kept.
  struct Plain {
    bool known = false, usable = false;  // usable: a glyph of 16 bits other than 0
    uint16_t glyph = 0;
    double advance = 0, width = 0;
  };
  static constexpr char16_t kPlainEnd = 0x2C00;  // past every plain character
  std::vector<std::unique_ptr<std::array<Plain, 256>>> plain =
      std::vector<std::unique_ptr<std::array<Plain, 256>>>(kPlainEnd / 256);
  Shaped scratch;  // the last plain text shaped

  // The text's glyphs, good until the next text is shaped.
  const Shaped& Shape(const QString& text) {
    if (Quick(text, scratch)) return scratch;
    if (auto it = texts.find(text); it != texts.end()) return it->second;
    if (texts.size() > 50000) texts.clear();
    return texts.emplace(text, LayOut(font, text)).first->second;
  }

  const Plain& PlainOf(char16_t c) {
    std::unique_ptr<std::array<Plain, 256>>& block = plain[c >> 8];
    if (!block) block = std::make_unique<std::array<Plain, 256>>();
    Plain& p = (*block)[c & 0xFF];
    if (p.known) return p;
    p.known = true;
    const QChar ch(c);
    quint32 glyph = 0;
    int n = 1;
    if (!raw.glyphIndexesForChars(&ch, 1, &glyph, &n) || n != 1 || glyph == 0 || glyph > 0xFFFF) return p;
    QPointF advance;
    if (!raw.advancesForGlyphIndexes(&glyph, &advance, 1, QRawFont::SeparateAdvances)) return p;
    p.glyph = uint16_t(glyph);
    p.advance = advance.x();
    const std::vector<uint16_t> one{p.glyph};
    Learn(*face, raw, one);
    p.width = face->Width(p.glyph);
    p.usable = true;
    return p;
  }

  // A text of plain characters that the font has every glyph of: the
  // glyphs at the sums of their advances, as the layout places them.
  bool Quick(const QString& text, Shaped& shaped) {
    if (!face || text.size() > 512) return false;
    for (QChar c : text)
      if (!IsPlain(c.unicode()) || !PlainOf(c.unicode()).usable) return false;
    shaped.runs.resize(1);
    ShapedRun& run = shaped.runs.front();
    run.face = face;
    run.pixelSize = raw.pixelSize();
    run.glyphs.clear();
    run.widths.clear();
    run.positions.clear();
    run.text.clear();
    double x = 0;
    for (QChar c : text) {
      const Plain& p = PlainOf(c.unicode());
      const uint16_t g = p.glyph;
      run.glyphs.push_back(g);
      run.widths.push_back(p.width);
      run.positions.emplace_back(x, 0);
      x += p.advance;
      if (std::none_of(run.text.begin(), run.text.end(), [&](const auto& e) { return e.first == g; }))
        run.text.emplace_back(g, std::u16string(1, char16_t(c.unicode())));
    }
    return true;
  }
};

// The shapes of a font in this thread, by the font's key.
FontShapes& ShapesOf(const QFont& font) {
  // The last few fonts asked for, compared field by field: fonts that
  // compare equal have the same key, and a page changes between a few.
  struct Recent {
    QFont font;
    FontShapes* shapes = nullptr;
  };
  thread_local auto* recent = new std::array<Recent, 8>;
  thread_local size_t next = 0;
  for (const Recent& r : *recent)
    if (r.shapes && r.font == font) return *r.shapes;
  thread_local auto* fonts = new std::unordered_map<QString, std::unique_ptr<FontShapes>>;
  const QString key = font.key();
  std::unique_ptr<FontShapes>& slot = (*fonts)[key];
  if (!slot) {
    slot = std::make_unique<FontShapes>();
    slot->font = font;
    slot->raw = QRawFont::fromFont(font);
    if (slot->raw.isValid()) slot->face = FaceOf(slot->raw);
  }
  (*recent)[next++ % recent->size()] = Recent{font, slot.get()};
  return *slot;
}

// The 8 x 8 cell of a hatch style as the raster engine paints it: the
// pixels set.
const std::vector<std::pair<int, int>>& HatchCell(Qt::BrushStyle style) {
  static std::mutex mutex;
  static auto* cells = new std::map<int, std::vector<std::pair<int, int>>>;
  std::lock_guard<std::mutex> lock(mutex);
  auto& cell = (*cells)[int(style)];
  if (cell.empty()) {
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
      QPainter p(&img);
      p.fillRect(QRect(0, 0, 8, 8), QBrush(Qt::black, style));
    }
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if (qRed(img.pixel(x, y)) < 128) cell.emplace_back(x, y);
    if (cell.empty()) cell.emplace_back(-1, -1);  // a style without set pixels
  }
  return cell;
}

std::shared_ptr<const ImageData> MakeImage(const QImage& source) {
  QImage img = source;
  const bool alpha = img.hasAlphaChannel();
  img = img.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  auto data = std::make_shared<ImageData>();
  data->width = img.width();
  data->height = img.height();
  std::string rgb, a;
  rgb.reserve(size_t(img.width()) * img.height() * 3);
  for (int y = 0; y < img.height(); ++y) {
    const uchar* line = img.constScanLine(y);
    if (alpha) {
      for (int x = 0; x < img.width(); ++x) {
        rgb.append(reinterpret_cast<const char*>(line + 4 * x), 3);
        a += char(line[4 * x + 3]);
      }
    } else {
      rgb.append(reinterpret_cast<const char*>(line), size_t(img.width()) * 3);
    }
  }
  if (alpha && std::all_of(a.begin(), a.end(), [](char c) { return uint8_t(c) == 255; })) a.clear();
  data->hash = Fnv(a, Fnv(rgb, uint64_t(img.width()) * 1000003u + img.height()));
  data->rgb = Deflate(rgb);
  if (!a.empty()) data->alpha = Deflate(a);
  return data;
}

}  // namespace

namespace {

// The processors this process may run on (as taskset or a container's
// limits leave them), at least one.
size_t UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

class Pool {
 public:
  void Run(size_t count, const std::function<void(size_t)>& job) {
    const size_t threads = std::min<size_t>({UsableProcessors(), 8, count});
    if (threads <= 1) {
      for (size_t i = 0; i < count; ++i) job(i);
      return;
    }
    std::lock_guard<std::mutex> one(runMutex_);  // one batch at a time
    {
      std::lock_guard<std::mutex> lock(mutex_);
      while (workers_.size() + 1 < threads) workers_.emplace_back([this] { Work(); });
      job_ = &job;
      count_ = count;
      next_ = 0;
      active_ = wanted_ = threads - 1;
      joined_ = 0;
      ++generation_;
    }
    wake_.notify_all();
    Take(job, count);
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return active_ == 0; });
    job_ = nullptr;
  }

 private:
  void Take(const std::function<void(size_t)>& job, size_t count) {
    for (size_t i = next_++; i < count; i = next_++) job(i);
  }
  void Work() {
    uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      // Only as many workers as the batch asks for take part in it.
      wake_.wait(lock, [&] { return generation_ != seen && joined_ < wanted_; });
      seen = generation_;
      ++joined_;
      const std::function<void(size_t)>* job = job_;
      const size_t count = count_;
      lock.unlock();
      Take(*job, count);
      lock.lock();
      if (--active_ == 0) done_.notify_all();
    }
  }

  std::mutex runMutex_, mutex_;
  std::condition_variable wake_, done_;
  std::vector<std::thread> workers_;
  const std::function<void(size_t)>* job_ = nullptr;
  size_t count_ = 0;
  std::atomic<size_t> next_{0};
  size_t active_ = 0, wanted_ = 0, joined_ = 0;
  uint64_t generation_ = 0;
};

}  // namespace

void RunParallel(size_t count, const std::function<void(size_t)>& job) {
  // Never destroyed: its threads wait for work until the process ends.
  static Pool* pool = new Pool;
  pool->Run(count, job);
}

namespace {

class Background {
 public:
  bool Post(std::function<void()> job) {
    const size_t threads = std::min<size_t>(UsableProcessors(), 8) - 1;
    if (threads == 0) return false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      while (workers_.size() < threads) workers_.emplace_back([this] { Work(); });
      jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
  }

 private:
  void Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return !jobs_.empty(); });
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      job();
      job = nullptr;  // what the job holds goes in this thread, outside the lock
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::thread> workers_;
  std::deque<std::function<void()>> jobs_;
};

}  // namespace

bool RunInBackground(std::function<void()> job) {
  // Never destroyed, as the pool above.
  static Background* background = new Background;
  return background->Post(std::move(job));
}

std::string Deflate(const std::string& data) {
  // The fastest level: page streams of text and lines compress to within a
  // few per cent of the default level's size at a fraction of its time.
  constexpr int kLevel = 1;
  // One compressor a thread, reset for each stream (the same bytes as a
  // fresh one's), and its output room kept: a fresh compressor's state and
  // room are memory the kernel hands out anew each time.
  struct Compressor {
    z_stream z{};
    bool ready = deflateInit(&z, kLevel) == Z_OK;
    std::string room;
    ~Compressor() {
      if (ready) deflateEnd(&z);
    }
  };
  thread_local Compressor c;
  const uLong bound = compressBound(static_cast<uLong>(data.size()));
  if (!c.ready || data.size() > (1u << 30)) {
    std::string out(bound, '\0');
    uLongf size = bound;
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                  static_cast<uLong>(data.size()), kLevel) != Z_OK)
      return std::string();
    out.resize(size);
    return out;
  }
  if (deflateReset(&c.z) != Z_OK) return std::string();
  if (c.room.size() < bound) c.room.resize(bound);
  c.z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  c.z.avail_in = static_cast<uInt>(data.size());
  c.z.next_out = reinterpret_cast<Bytef*>(c.room.data());
  c.z.avail_out = static_cast<uInt>(bound);
  if (deflate(&c.z, Z_FINISH) != Z_STREAM_END) return std::string();
  return std::string(c.room.data(), c.z.total_out);
}

// The engine of one page: QPainter's calls as page operators, with the
// state last written kept so that only changes are written again.
class PageEngine : public QPaintEngine {
 public:
  PageEngine(double widthPt, double heightPt, int dpi)
      : QPaintEngine(QPaintEngine::PaintEngineFeatures(QPaintEngine::AllFeatures & ~QPaintEngine::PerspectiveTransform)),
        widthPt_(widthPt), heightPt_(heightPt), dpi_(dpi) {
    StartPage();
  }

  bool begin(QPaintDevice*) override {
    setActive(true);
    return true;
  }
  bool end() override {
    setActive(false);
    return true;
  }
  Type type() const override { return QPaintEngine::User; }

  void updateState(const QPaintEngineState& state) override {
    const QPaintEngine::DirtyFlags flags = state.state();
    if (flags & DirtyTransform) xf_ = state.transform();
    if (flags & DirtyPen) pen_ = state.pen();
    if (flags & DirtyBrush) brush_ = state.brush();
    if (flags & DirtyBrushOrigin) brushOrigin_ = state.brushOrigin();
    if (flags & DirtyBackground) background_ = state.backgroundBrush();
    if (flags & DirtyBackgroundMode) bgMode_ = state.backgroundMode();
    if (flags & DirtyFont) {
      font_ = state.font();
      shapes_ = nullptr;
    }
    if (flags & DirtyClipPath) SetClip(state.clipPath(), state.clipOperation());
    if (flags & DirtyClipRegion) {
      const QRegion region = state.clipRegion();
      QPainterPath path;
      path.addRegion(region);
      SetClip(path, state.clipOperation(), &region);
    }
    if (flags & DirtyClipEnabled) {
      clipEnabled_ = state.isClipEnabled();
      clipDirty_ = true;
    }
  }

  void drawPath(const QPainterPath& path) override {
    if (path.isEmpty()) return;
    const bool fill = brush_.style() != Qt::NoBrush;
    const bool stroke = pen_.style() != Qt::NoPen;
    if (!fill && !stroke) return;
    Begin();
    const bool even = path.fillRule() == Qt::OddEvenFill;
    Shape(fill, stroke, even, [&](std::string& o, const QTransform& m) { PathOps(o, path, m); });
  }

  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
    if (count < 1) return;
    const bool fill = mode != PolylineMode && brush_.style() != Qt::NoBrush;
    const bool stroke = pen_.style() != Qt::NoPen;
    if (!fill && !stroke) return;
    Begin();
    Shape(fill, stroke, mode == OddEvenMode, [&](std::string& o, const QTransform& m) {
      for (int i = 0; i < count; ++i) {
        const QPointF p = m.map(points[i]);
        Nums(o, {p.x(), p.y()});
        o += i == 0 ? "m\n" : "l\n";
      }
      if (count == 1) {
        const QPointF p = m.map(points[0]);
        Nums(o, {p.x(), p.y()});
        o += "l\n";
      }
      if (mode != PolylineMode) o += "h\n";
    });
  }
  void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override {
    std::vector<QPointF> f(points, points + count);
    drawPolygon(f.data(), count, mode);
  }

  void drawLines(const QLineF* lines, int count) override {
    if (count < 1 || pen_.style() == Qt::NoPen) return;
    Begin();
    Shape(false, true, false, [&](std::string& o, const QTransform& m) {
      for (int i = 0; i < count; ++i) {
        const QPointF a = m.map(lines[i].p1()), b = m.map(lines[i].p2());
        Nums(o, {a.x(), a.y()});
        o += "m ";
        Nums(o, {b.x(), b.y()});
        o += "l\n";
      }
    });
  }
  void drawLines(const QLine* lines, int count) override {
    std::vector<QLineF> f(lines, lines + count);
    drawLines(f.data(), count);
  }

  void drawPoints(const QPointF* points, int count) override {
    if (syncOnly || count < 1 || pen_.style() == Qt::NoPen) return;
    if (pen_.isCosmetic() && pen_.widthF() <= 0) {
      // The pixel under each point, as the raster engine sets it (a reader
      // may draw nothing for a zero-length line of no width).
      Begin();
      const QColor c = pen_.color();
      if (c.alpha() == 0) return;
      Alpha(c.alpha(), alphaStroke_);
      FillColour(c);
      for (int i = 0; i < count; ++i) {
        const QPointF a = xf_.map(points[i]);
        Nums(ops_, {std::floor(a.x()), std::floor(a.y())});
        ops_ += "1 1 re\n";
      }
      ops_ += "f\n";
      return;
    }
    // A point is a zero-length line with the pen's cap: a square or round
    // one paints it, a flat one (as the raster engine treats it) a square.
    const QPen saved = pen_;
    if (pen_.capStyle() == Qt::FlatCap) pen_.setCapStyle(Qt::SquareCap);
    pen_.setStyle(Qt::SolidLine);
    Begin();
    Shape(false, true, false, [&](std::string& o, const QTransform& m) {
      for (int i = 0; i < count; ++i) {
        const QPointF a = m.map(points[i]);
        Nums(o, {a.x(), a.y()});
        o += "m ";
        Nums(o, {a.x(), a.y()});
        o += "l\n";
      }
    });
    pen_ = saved;
    strokeKey_.clear();
  }
  void drawPoints(const QPoint* points, int count) override {
    std::vector<QPointF> f(points, points + count);
    drawPoints(f.data(), count);
  }

  void drawRects(const QRectF* rects, int count) override {
    const bool fill = brush_.style() != Qt::NoBrush;
    const bool stroke = pen_.style() != Qt::NoPen;
    if (count < 1 || (!fill && !stroke)) return;
    Begin();
    Shape(fill, stroke, false, [&](std::string& o, const QTransform& m) {
      for (int i = 0; i < count; ++i) {
        const QRectF& r = rects[i];
        if (m.type() <= QTransform::TxScale) {
          // A mirrored rectangle keeps the direction of its corners.
          const QPointF a = m.map(r.topLeft()), b = m.map(r.bottomRight());
          Nums(o, {a.x(), a.y(), b.x() - a.x(), b.y() - a.y()});
          o += "re\n";
        } else {
          const QPointF c[4] = {m.map(r.topLeft()), m.map(r.topRight()), m.map(r.bottomRight()),
                                m.map(r.bottomLeft())};
          for (int k = 0; k < 4; ++k) {
            Nums(o, {c[k].x(), c[k].y()});
            o += k == 0 ? "m " : "l ";
          }
          o += "h\n";
        }
      }
    });
  }
  void drawRects(const QRect* rects, int count) override {
    std::vector<QRectF> f(rects, rects + count);
    drawRects(f.data(), count);
  }

  void drawEllipse(const QRectF& r) override {
    QPainterPath path;
    path.addEllipse(r);
    drawPath(path);
  }
  void drawEllipse(const QRect& r) override { drawEllipse(QRectF(r)); }

  void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override {
    drawImage(r, pm.toImage(), sr, Qt::AutoColor);
  }

  void drawImage(const QRectF& r, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags) override {
    if (image.isNull() || r.isEmpty()) return;
    const QRect src = sr.toAlignedRect().intersected(image.rect());
    if (src.isEmpty()) return;
    std::shared_ptr<const ImageData> data = ImageOf(image, src);
    Begin();
    int index = -1;
    for (size_t i = 0; i < page_.images.size(); ++i)
      if (page_.images[i] == data) index = static_cast<int>(i);
    if (index < 0) {
      page_.images.push_back(data);
      index = static_cast<int>(page_.images.size() - 1);
    }
    const QTransform m = QTransform(r.width(), 0, 0, -r.height(), r.x(), r.y() + r.height()) * xf_;
    Alpha(255, 255);
    ops_ += "q ";
    Nums(ops_, {m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy()});
    ops_ += "cm /I";
    Int(ops_, index);
    ops_ += " Do Q\n";
  }

  void drawTiledPixmap(const QRectF& r, const QPixmap& pixmap, const QPointF& s) override {
    QPaintEngine::drawTiledPixmap(r, pixmap, s);
  }

  void drawTextItem(const QPointF& p, const QTextItem& ti) override {
    const QString text = ti.text();
    if (text.isEmpty() || pen_.style() == Qt::NoPen) return;
    Text(p, ShapesOf(ti.font()).Shape(text));
  }

  // Text on its base line from p, in the state's font and the pen's
  // colour, without a background or lines: false when the painter should
  // draw it instead (its font underlines or strikes out, the background is
  // opaque).
  bool DrawPlainText(const QPointF& p, const QString& text) {
    if (font_.underline() || font_.strikeOut() || font_.overline() || bgMode_ == Qt::OpaqueMode) return false;
    if (text.isEmpty() || pen_.style() == Qt::NoPen) return true;
    if (!shapes_) shapes_ = &ShapesOf(font_);
    Text(p, shapes_->Shape(text));
    return true;
  }

  void Text(const QPointF& p, const Shaped& shaped) {
    if (shaped.runs.empty()) return;
    Begin();
    const QColor c = pen_.color();
    if (c.alpha() == 0) return;
    Alpha(c.alpha(), alphaStroke_);
    const std::string& fill = ColorKey(c);
    if (fill != fillKey_) {
      ops_ += fill;
      ops_ += "rg\n";
      fillKey_ = fill;
    }
    ops_ += "BT\n";
    for (const ShapedRun& run : shaped.runs) {
      const int f = FontIndex(run);
      const double size = run.pixelSize;
      if (f != tfFont_ || size != tfSize_ || tfText_.empty()) {
        tfText_ = "/F";
        Int(tfText_, f);
        tfText_ += ' ';
        Num(tfText_, size);
        tfText_ += " Tf\n";
        tfFont_ = f;
        tfSize_ = size;
      }
      ops_ += tfText_;
      bool open = false;  // a TJ array is being written
      double x = 0;       // where the text position stands, along the base line
      double lineY = 0;
      for (size_t i = 0; i < run.glyphs.size(); ++i) {
        const QPointF at = run.positions[i];
        if (i == 0 || std::abs(at.y() - lineY) > 1e-6) {
          if (open) ops_ += "] TJ\n";
          open = false;
          const QPointF origin = xf_.map(p + at);
          const double m[4] = {xf_.m11(), xf_.m12(), -xf_.m21(), -xf_.m22()};
          if (!std::equal(m, m + 4, tmMatrix_) || tmText_.empty()) {
            tmText_.clear();
            Nums(tmText_, {m[0], m[1], m[2], m[3]});
            std::copy(m, m + 4, tmMatrix_);
          }
          ops_ += tmText_;
          Nums(ops_, {origin.x(), origin.y()});
          ops_ += "Tm\n";
          x = at.x();
          lineY = at.y();
        }
        if (!open) {
          ops_ += '[';
          open = true;
        } else {
          // The shift from where the last glyph's width left the text to
          // where this glyph stands, in thousandths of the size.
          const double adjust = std::round((x - at.x()) * 1000.0 / size * 100.0) / 100.0;
          if (adjust != 0) {
            ops_ += ' ';
            Num(ops_, adjust);
            ops_ += ' ';
          }
          x -= adjust * size / 1000.0;
        }
        ops_ += '<';
        Hex4(ops_, run.glyphs[i]);
        ops_ += '>';
        x += run.widths[i] * size / 1000.0;
        Bits& used = used_[size_t(f)];
        used.glyphs[run.glyphs[i] >> 6] |= uint64_t(1) << (run.glyphs[i] & 63);
      }
      if (open) ops_ += "] TJ\n";
      Bits& used = used_[size_t(f)];
      for (const auto& [g, t] : run.text) {
        uint64_t& word = used.texts[g >> 6];
        const uint64_t bit = uint64_t(1) << (g & 63);
        if (word & bit) continue;
        word |= bit;
        page_.fonts[size_t(f)].text.emplace(g, t);
      }
    }
    ops_ += "ET\n";
  }

  bool syncOnly = false;  // the next drawing only brings the state up to date

  PageContent TakePage() {
    if (inClip_) ops_ += "Q\n";
    page_.widthPt = widthPt_;
    page_.heightPt = heightPt_;
    page_.stream = Deflate(ops_);
    for (size_t f = 0; f < used_.size(); ++f)
      for (size_t w = 0; w < used_[f].glyphs.size(); ++w)
        for (uint64_t bits = used_[f].glyphs[w]; bits; bits &= bits - 1)
          page_.fonts[f].glyphs.insert(uint16_t(w * 64 + size_t(__builtin_ctzll(bits))));
    used_.clear();
    PageContent done = std::move(page_);
    StartPage();
    return done;
  }

 private:
  void StartPage() {
    page_ = PageContent();
    ops_.clear();
    ops_.reserve(1 << 16);
    // Device pixels, y down, to the sheet's points.
    const double s = 72.0 / dpi_;
    Nums(ops_, {s, 0, 0, -s, 0, heightPt_});
    ops_ += "cm\n";
    inClip_ = false;
    clipDirty_ = true;
    ResetWritten();
  }

  void ResetWritten() {
    strokeKey_.clear();
    fillKey_.clear();
    alphaFill_ = alphaStroke_ = 255;
  }

  void SetClip(const QPainterPath& path, Qt::ClipOperation op, const QRegion* region = nullptr) {
    clipDirty_ = true;
    if (op == Qt::NoClip) {
      hasClip_ = false;
      clipEnabled_ = false;
      return;
    }
    QPainterPath mapped = xf_.map(path);
    bool rect = false;
    QRectF r;
    if (xf_.type() <= QTransform::TxScale && (!region || region->rectCount() <= 1) &&
        (region || path.elementCount() <= 5)) {
      // A rectangle stays one under a scale and a shift.
      const QRectF bounds = path.boundingRect();
      QPainterPath box;
      box.addRect(bounds);
      if (region || path == box || path.elementCount() == 0) {
        rect = true;
        r = xf_.mapRect(region ? QRectF(region->boundingRect()) : bounds);
      }
    }
    if (op == Qt::IntersectClip && hasClip_) {
      if (rect && clipIsRect_) {
        clipRect_ = clipRect_.intersected(r);
        if (clipRect_.isEmpty()) clipRect_ = QRectF();
      } else {
        QPainterPath current = clipIsRect_ ? RectPath(clipRect_) : clipPath_;
        clipPath_ = current.intersected(rect ? RectPath(r) : mapped);
        clipIsRect_ = false;
      }
    } else {
      clipIsRect_ = rect;
      if (rect) clipRect_ = r;
      else clipPath_ = mapped;
    }
    hasClip_ = true;
    clipEnabled_ = true;
  }

  static QPainterPath RectPath(const QRectF& r) {
    QPainterPath p;
    p.addRect(r);
    return p;
  }

  // Before any drawing: the clip of the state in force.
  void Begin() {
    if (!clipDirty_) return;
    clipDirty_ = false;
    const bool want = hasClip_ && clipEnabled_;
    if (inClip_) {
      ops_ += "Q\n";
      inClip_ = false;
      ResetWritten();
    }
    if (!want) return;
    ops_ += "q\n";
    inClip_ = true;
    if (clipIsRect_) {
      const QRectF r = clipRect_.isValid() ? clipRect_ : QRectF();
      Nums(ops_, {r.x(), r.y(), r.width(), r.height()});
      ops_ += "re W n\n";
    } else {
      PathOps(ops_, clipPath_, QTransform());
      ops_ += clipPath_.fillRule() == Qt::OddEvenFill ? "W* n\n" : "W n\n";
    }
  }

  static void PathOps(std::string& o, const QPainterPath& path, const QTransform& m) {
    const int n = path.elementCount();
    QPointF start;
    int startIndex = 0;
    for (int i = 0; i < n; ++i) {
      const QPainterPath::Element& e = path.elementAt(i);
      switch (e.type) {
        case QPainterPath::MoveToElement: {
          if (i > 0 && i - startIndex > 1 && QPointF(path.elementAt(i - 1)) == start) o += "h\n";
          start = QPointF(e);
          startIndex = i;
          const QPointF p = m.map(start);
          Nums(o, {p.x(), p.y()});
          o += "m\n";
          break;
        }
        case QPainterPath::LineToElement: {
          const QPointF p = m.map(QPointF(e));
          Nums(o, {p.x(), p.y()});
          o += "l\n";
          break;
        }
        case QPainterPath::CurveToElement: {
          if (i + 2 >= n) return;
          const QPointF a = m.map(QPointF(e)), b = m.map(QPointF(path.elementAt(i + 1))),
                        c = m.map(QPointF(path.elementAt(i + 2)));
          Nums(o, {a.x(), a.y(), b.x(), b.y(), c.x(), c.y()});
          o += "c\n";
          i += 2;
          break;
        }
        default: break;
      }
    }
    if (n - startIndex > 1 && QPointF(path.elementAt(n - 1)) == start) o += "h\n";
  }

  // The colour's components as operands, the last few kept: a table's
  // thousands of texts and cells are of a handful of colours.
  const std::string& ColorKey(const QColor& c) {
    const QRgb rgb = c.rgb() & 0xFFFFFF;
    for (const auto& [known, text] : colorKeys_)
      if (known == rgb && !text.empty()) return text;
    auto& [known, text] = colorKeys_[nextColorKey_++ % colorKeys_.size()];
    known = rgb;
    text.clear();
    Nums(text, {qRed(rgb) / 255.0, qGreen(rgb) / 255.0, qBlue(rgb) / 255.0});
    return text;
  }

  // The constant alpha of fills and strokes, through a graphics state.
  void Alpha(int fill, int stroke) {
    if (fill == alphaFill_ && stroke == alphaStroke_) return;
    std::string g = "/ca ";
    Num(g, fill / 255.0);
    g += " /CA ";
    Num(g, stroke / 255.0);
    int index = -1;
    for (size_t i = 0; i < page_.gstates.size(); ++i)
      if (page_.gstates[i] == g) index = int(i);
    if (index < 0) {
      page_.gstates.push_back(g);
      index = int(page_.gstates.size() - 1);
    }
    ops_ += "/G";
    Int(ops_, index);
    ops_ += " gs\n";
    alphaFill_ = fill;
    alphaStroke_ = stroke;
  }

  static bool IsHatch(Qt::BrushStyle s) { return s >= Qt::HorPattern && s <= Qt::DiagCrossPattern; }

  // The pen's line settings (width, caps, joins, dashes, colour) where they
  // changed; `solid` leaves the dashes out (the background under a dashed
  // line's gaps).
  void StrokeState(const QColor& colour, bool solid) {
    std::string k;
    const QColor c = colour.toRgb();
    Nums(k, {c.red() / 255.0, c.green() / 255.0, c.blue() / 255.0});
    k += "RG ";
    double w = pen_.widthF();
    // A pen of no width is one device pixel at any scale: the PDF's
    // thinnest line, as a reader draws it at any zoom. (Cosmetic pens reach
    // here with their points mapped to device pixels.)
    if (w < 0) w = 0;
    Num(k, w);
    k += " w ";
    const int cap = pen_.capStyle() == Qt::FlatCap ? 0 : pen_.capStyle() == Qt::RoundCap ? 1 : 2;
    const int join = pen_.joinStyle() == Qt::RoundJoin ? 1 : pen_.joinStyle() == Qt::BevelJoin ? 2 : 0;
    Int(k, cap);
    k += " J ";
    Int(k, join);
    k += " j ";
    if (join == 0) {
      Num(k, std::max(1.0, pen_.miterLimit()));
      k += " M ";
    }
    k += '[';
    if (!solid && pen_.style() != Qt::SolidLine) {
      const double unit = std::max(1.0, pen_.widthF());
      const QList<qreal> dash = pen_.dashPattern();
      for (qreal d : dash) {
        Num(k, d * unit);
        k += ' ';
      }
      k += "] ";
      Num(k, pen_.dashOffset() * unit);
    } else {
      k += "] 0";
    }
    k += " d\n";
    if (k != strokeKey_) {
      ops_ += k;
      strokeKey_ = k;
    }
  }

  void FillColour(const QColor& c) {
    const std::string& k = ColorKey(c);
    if (k != fillKey_) {
      ops_ += k;
      ops_ += "rg\n";
      fillKey_ = k;
    }
  }

  int PatternIndex(Qt::BrushStyle style, const QColor& colour) {
    std::string pattern;
    // The cell is painted in device pixels from the brush's origin under
    // the painter's transform, as the raster engine paints it.
    const double s = 72.0 / dpi_;
    const QTransform m = QTransform::fromTranslate(brushOrigin_.x(), brushOrigin_.y()) * xf_ *
                         QTransform(s, 0, 0, -s, 0, heightPt_);
    pattern += '[';
    Nums(pattern, {m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy()});
    pattern += "]\n";
    Color(pattern, colour, "rg");
    for (const auto& [x, y] : HatchCell(style)) {
      if (x < 0) continue;
      Nums(pattern, {double(x), double(y)});
      pattern += "1 1 re\n";
    }
    pattern += "f\n";
    for (size_t i = 0; i < page_.patterns.size(); ++i)
      if (page_.patterns[i] == pattern) return int(i);
    page_.patterns.push_back(std::move(pattern));
    return int(page_.patterns.size() - 1);
  }

  // Fills and strokes the shape that `ops` writes (given the matrix its
  // points are mapped with): the brush (its background first where a hatch
  // is opaque), then the pen (the gaps of a dashed pen in the background
  // colour where the mode is opaque).
  template <typename Ops>
  void Shape(bool fill, bool stroke, bool evenOdd, const Ops& ops) {
    const Qt::BrushStyle bs = brush_.style();
    if (fill && bs != Qt::SolidPattern && !IsHatch(bs)) {
      // Gradients and textures are not drawn by our reports: their colour.
      if (brush_.color().alpha() == 0) fill = false;
    }
    if (fill && brush_.color().alpha() == 0) fill = false;
    if (stroke && pen_.color().alpha() == 0) stroke = false;
    if (!fill && !stroke) return;
    // Points are mapped here unless a pen that the transform widens strokes
    // them: then the transform goes to the page (and the width with it).
    const bool scaled = xf_.type() > QTransform::TxTranslate;
    const bool viaPage = stroke && scaled && !pen_.isCosmetic();
    const QTransform identity;
    const QTransform& m = viaPage ? identity : xf_;
    const char* fillOp = evenOdd ? "f*\n" : "f\n";
    const char* bothOp = evenOdd ? "B*\n" : "B\n";
    auto put = [&](const char* op) {
      if (viaPage) {
        ops_ += "q ";
        Nums(ops_, {xf_.m11(), xf_.m12(), xf_.m21(), xf_.m22(), xf_.dx(), xf_.dy()});
        ops_ += "cm\n";
      }
      ops(ops_, m);
      ops_ += op;
      if (viaPage) ops_ += "Q\n";
    };
    Alpha(fill ? brush_.color().alpha() : alphaFill_, stroke ? pen_.color().alpha() : alphaStroke_);
    const bool hatch = fill && IsHatch(bs);
    if (hatch && bgMode_ == Qt::OpaqueMode) {
      FillColour(background_.color());
      put(fillOp);
    }
    const bool dashed = stroke && pen_.style() != Qt::SolidLine;
    if (dashed && bgMode_ == Qt::OpaqueMode) {
      if (fill && !hatch) {
        FillColour(brush_.color());
        put(fillOp);
      } else if (fill) {
        ops_ += "/Pattern cs /P";
        Int(ops_, PatternIndex(bs, brush_.color()));
        ops_ += " scn\n";
        fillKey_.clear();
        put(fillOp);
      }
      fill = false;
      StrokeState(background_.color(), true);
      put("S\n");
    }
    if (fill) {
      if (hatch) {
        ops_ += "/Pattern cs /P";
        Int(ops_, PatternIndex(bs, brush_.color()));
        ops_ += " scn\n";
        fillKey_.clear();
      } else {
        FillColour(brush_.color());
      }
    }
    if (stroke) StrokeState(pen_.color(), false);
    put(fill && stroke ? bothOp : fill ? fillOp : "S\n");
  }

  int FontIndex(const ShapedRun& run) {
    for (size_t i = 0; i < page_.fonts.size(); ++i)
      if (page_.fonts[i].face == run.face) return int(i);
    used_.emplace_back();
    PageFont f;
    f.face = run.face;
    page_.fonts.push_back(std::move(f));
    return int(page_.fonts.size() - 1);
  }

  // A picture drawn again (the same image shared by copies of it, or
  // another image of the same pixels: a report's logo is read anew for
  // each page) is converted once per thread.
  static std::shared_ptr<const ImageData> ImageOf(const QImage& image, const QRect& src) {
    struct Entry {
      qint64 key;
      QRect src;
      QImage image;  // compared pixel for pixel with an image of another key
      std::shared_ptr<const ImageData> data;
    };
    thread_local auto* recent = new std::vector<Entry>;
    const qint64 key = image.cacheKey();
    for (const Entry& e : *recent)
      if (e.key == key && e.src == src) return e.data;
    for (Entry& e : *recent)
      if (e.src == src && e.image == image) {
        e.key = key;
        return e.data;
      }
    auto data = MakeImage(src == image.rect() ? image : image.copy(src));
    if (recent->size() >= 32) recent->erase(recent->begin());
    recent->push_back({key, src, image, data});
    return data;
  }

  double widthPt_, heightPt_;
  int dpi_;
  PageContent page_;
  std::string ops_;
  // The glyphs each of the page's fonts shows, and those whose text the
  // font's map has, one bit a glyph.
  struct Bits {
    std::vector<uint64_t> glyphs = std::vector<uint64_t>(1024), texts = std::vector<uint64_t>(1024);
  };
  std::vector<Bits> used_;
  // The painter's state.
  QTransform xf_;
  QPen pen_;
  QBrush brush_;
  QPointF brushOrigin_;
  QBrush background_;
  Qt::BGMode bgMode_ = Qt::TransparentMode;
  QFont font_;
  FontShapes* shapes_ = nullptr;  // of font_, when asked for
  bool hasClip_ = false, clipEnabled_ = false, clipIsRect_ = true;
  QRectF clipRect_;
  QPainterPath clipPath_;
  // What the page was last told.
  bool clipDirty_ = true, inClip_ = false;
  std::string strokeKey_, fillKey_;
  int alphaFill_ = 255, alphaStroke_ = 255;
  std::array<std::pair<QRgb, std::string>, 4> colorKeys_;
  size_t nextColorKey_ = 0;
  // The operands of the last text's font and matrix, as written.
  int tfFont_ = -1;
  double tfSize_ = 0;
  std::string tfText_;
  double tmMatrix_[4] = {0, 0, 0, 0};
  std::string tmText_;
};

// PageDevice

PageDevice::PageDevice(int widthPx, int heightPx, int dpi, double widthPt, double heightPt)
    : width_(widthPx), height_(heightPx), dpi_(dpi), engine_(std::make_unique<PageEngine>(widthPt, heightPt, dpi)) {}

PageDevice::~PageDevice() = default;

QPaintEngine* PageDevice::paintEngine() const { return engine_.get(); }

PageContent PageDevice::TakePage() { return engine_->TakePage(); }

bool PageDevice::DrawPlainText(QPainter& painter, const QPointF& baseline, const QString& text) {
  if (painter.paintEngine() != engine_.get()) return false;
  if (painter.pen().style() == Qt::NoPen || text.isEmpty()) return true;  // the painter draws nothing
  // The painter hands its changed state to the engine on its next drawing
  // (and notes what changed, so that a restore undoes it): a point that
  // the engine is told to leave out.
  engine_->syncOnly = true;
  const QPointF origin;
  painter.drawPoints(&origin, 1);
  engine_->syncOnly = false;
  return engine_->DrawPlainText(baseline, text);
}

int PageDevice::metric(PaintDeviceMetric m) const {
  switch (m) {
    case PdmWidth: return width_;
    case PdmHeight: return height_;
    case PdmWidthMM: return static_cast<int>(std::lround(width_ * 25.4 / dpi_));
    case PdmHeightMM: return static_cast<int>(std::lround(height_ * 25.4 / dpi_));
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return dpi_;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
    default: return 0;
  }
}

// The document

namespace {

struct Writer {
  std::string out;
  std::vector<size_t> offsets;  // of objects 1..n

  void Begin(int id) {
    if (offsets.size() < size_t(id)) offsets.resize(size_t(id), 0);
    offsets[size_t(id) - 1] = out.size();
    Int(out, id);
    out += " 0 obj\n";
  }
  void Object(int id, const std::string& body) {
    Begin(id);
    out += body;
    out += "\nendobj\n";
  }
  void Stream(int id, const std::string& dict, const std::string& data, bool deflated) {
    Begin(id);
    out += "<<";
    out += dict;
    if (deflated) out += " /Filter /FlateDecode";
    out += " /Length ";
    Int(out, static_cast<long long>(data.size()));
    out += ">>\nstream\n";
    out += data;
    out += "\nendstream\nendobj\n";
  }
};

std::string TextString(const std::u16string& s) {
  std::string out = "<FEFF";
  for (char16_t c : s) Hex4(out, uint16_t(c));
  out += '>';
  return out;
}

std::string Ref(int id) { return std::to_string(id) + " 0 R"; }

// A six-letter tag of the subset, from the glyphs it holds: the same for
// the same subset, different for most others.
std::string SubsetTag(const std::set<uint16_t>& glyphs, const std::string& name) {
  uint64_t h = Fnv(name);
  for (uint16_t g : glyphs) {
    const char b[2] = {char(g >> 8), char(g & 0xFF)};
    h = Fnv(std::string_view(b, 2), h);
  }
  std::string tag;
  for (int i = 0; i < 6; ++i) {
    tag += char('A' + h % 26);
    h /= 26;
  }
  return tag;
}

std::string FontProgram(const FontFace& face, const std::vector<uint16_t>& glyphs);

// A font program as a document embeds it: its length and its deflated bytes.
struct DeflatedProgram {
  size_t size = 0;
  std::string deflated;
};

// A report run writes one PDF per sample with the same few faces and mostly
// the same glyphs: the subset and its compression are kept for the next
// document. Faces live as long as the process, so the face's address with
// the glyph list names one program. Only TrueType outlines are kept: the
// programs of other outlines grow with the glyphs learned from drawing.
std::shared_ptr<const DeflatedProgram> CachedFontProgram(const FontFace& face, const std::vector<uint16_t>& glyphs) {
  auto make = [&] {
    auto p = std::make_shared<DeflatedProgram>();
    const std::string program = FontProgram(face, glyphs);
    p->size = program.size();
    p->deflated = Deflate(program);
    return std::shared_ptr<const DeflatedProgram>(std::move(p));
  };
  if (!face.truetype) return make();
  using Key = std::pair<const FontFace*, std::vector<uint16_t>>;
  static std::mutex mutex;
  static std::map<Key, std::shared_ptr<const DeflatedProgram>> cache;
  Key key{&face, glyphs};
  {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
  }
  std::shared_ptr<const DeflatedProgram> made = make();
  std::lock_guard<std::mutex> lock(mutex);
  // A bound on what a long session keeps: a few dozen distinct subsets.
  if (cache.size() >= 64) cache.clear();
  cache.emplace(std::move(key), made);
  return made;
}

}  // namespace

std::string WriteDocument(const std::vector<const PageContent*>& pages, const std::u16string& title,
                          const std::string& creator, long long created) {
  // Resources in the order the pages first use them.
  struct Font {
    const FontFace* face;
    std::set<uint16_t> glyphs;
    std::map<uint16_t, std::u16string> text;
    int id = 0;
    std::vector<uint64_t> used = std::vector<uint64_t>(1024);  // the glyphs, one bit each, as the pages come
  };
  std::vector<Font> fonts;
  std::vector<std::shared_ptr<const ImageData>> images;
  std::vector<int> imageIds;
  std::map<std::string, int> patterns, gstates;  // to their object ids
  std::vector<const std::string*> patternOrder, gstateOrder;
  const int n = static_cast<int>(pages.size());
  int next = 4 + 2 * n;
  std::vector<std::vector<int>> pageFonts(pages.size()), pageImages(pages.size()), pagePatterns(pages.size()),
      pageGstates(pages.size());
  for (size_t p = 0; p < pages.size(); ++p) {
    for (const PageFont& pf : pages[p]->fonts) {
      auto it = std::find_if(fonts.begin(), fonts.end(), [&](const Font& f) { return f.face == pf.face; });
      if (it == fonts.end()) {
        fonts.push_back(Font{pf.face, {}, {}, next});
        next += 5;
        it = fonts.end() - 1;
      }
      for (uint16_t g : pf.glyphs) it->used[g >> 6] |= uint64_t(1) << (g & 63);
      for (const auto& [g, t] : pf.text) it->text.try_emplace(g, t);
      pageFonts[p].push_back(it->id);
    }
    for (const auto& img : pages[p]->images) {
      size_t k = 0;
      while (k < images.size() && !(*images[k] == *img)) ++k;
      if (k == images.size()) {
        images.push_back(img);
        imageIds.push_back(next);
        next += img->alpha.empty() ? 1 : 2;
      }
      pageImages[p].push_back(imageIds[k]);
    }
    for (const std::string& pat : pages[p]->patterns) {
      auto [it, fresh] = patterns.emplace(pat, next);
      if (fresh) {
        ++next;
        patternOrder.push_back(&it->first);
      }
      pagePatterns[p].push_back(it->second);
    }
    for (const std::string& g : pages[p]->gstates) {
      auto [it, fresh] = gstates.emplace(g, next);
      if (fresh) {
        ++next;
        gstateOrder.push_back(&it->first);
      }
      pageGstates[p].push_back(it->second);
    }
  }

  for (Font& f : fonts)
    for (size_t word = 0; word < f.used.size(); ++word)
      for (uint64_t bits = f.used[word]; bits; bits &= bits - 1)
        f.glyphs.insert(f.glyphs.end(), uint16_t(word * 64 + size_t(__builtin_ctzll(bits))));

  Writer w;
  size_t reserve = 4096;
  for (const PageContent* pc : pages) reserve += pc->stream.size() + 512;
  w.out.reserve(reserve);
  w.out += "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  {
    std::string kids = "<< /Type /Pages /Kids [";
    for (int i = 0; i < n; ++i) {
      kids += Ref(4 + 2 * i);
      kids += ' ';
    }
    kids += "] /Count " + std::to_string(n) + " >>";
    w.Object(2, kids);
  }
  {
    std::u16string creator16(creator.begin(), creator.end());
    std::string info = "<< /Creator " + TextString(creator16) + " /Producer " + TextString(creator16);
    if (!title.empty()) info += " /Title " + TextString(title);
    const time_t when = static_cast<time_t>(created);
    struct tm utc;
    char date[32];
    if (gmtime_r(&when, &utc) && std::strftime(date, sizeof date, "(D:%Y%m%d%H%M%SZ)", &utc))
      info += std::string(" /CreationDate ") + date;
    info += " >>";
    w.Object(3, info);
  }
  for (int i = 0; i < n; ++i) {
    const PageContent& pc = *pages[size_t(i)];
    std::string d = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
    Nums(d, {pc.widthPt, pc.heightPt});
    d += "] /Contents " + Ref(5 + 2 * i) + " /Resources <<";
    auto dict = [&](const char* name, const char* prefix, const std::vector<int>& ids) {
      if (ids.empty()) return;
      d += ' ';
      d += name;
      d += " <<";
      for (size_t k = 0; k < ids.size(); ++k) d += " /" + std::string(prefix) + std::to_string(k) + ' ' + Ref(ids[k]);
      d += " >>";
    };
    dict("/Font", "F", pageFonts[size_t(i)]);
    dict("/XObject", "I", pageImages[size_t(i)]);
    dict("/Pattern", "P", pagePatterns[size_t(i)]);
    dict("/ExtGState", "G", pageGstates[size_t(i)]);
    d += " >> >>";
    w.Object(4 + 2 * i, d);
    w.Stream(5 + 2 * i, "", pc.stream, true);
  }
  for (const Font& f : fonts) {
    const FontFace& face = *f.face;
    const std::string name = SubsetTag(f.glyphs, face.postScriptName) + '+' + face.postScriptName;
    std::vector<uint16_t> glyphs(f.glyphs.begin(), f.glyphs.end());
    const std::shared_ptr<const DeflatedProgram> program = CachedFontProgram(face, glyphs);
    std::map<uint16_t, double> widths;
    for (uint16_t g : f.glyphs) widths[g] = face.Width(g);
    const double k = 1000.0 / face.unitsPerEm;
    w.Object(f.id, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /Identity-H /DescendantFonts [" +
                       Ref(f.id + 1) + "] /ToUnicode " + Ref(f.id + 4) + " >>");
    w.Object(f.id + 1, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                           " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                           " /FontDescriptor " + Ref(f.id + 2) + " /CIDToGIDMap /Identity /DW 0 /W " +
                           detail::WidthsArray(widths) + " >>");
    std::string desc = "<< /Type /FontDescriptor /FontName /" + name + " /Flags 4 /FontBBox [";
    Nums(desc, {face.xMin * k, face.yMin * k, face.xMax * k, face.yMax * k});
    desc += "] /ItalicAngle ";
    Num(desc, face.italicAngle);
    desc += " /Ascent ";
    Num(desc, face.ascent * k);
    desc += " /Descent ";
    Num(desc, face.descent * k);
    desc += " /CapHeight ";
    Num(desc, face.ascent * k);
    desc += " /StemV 80";
    if (program->size != 0) desc += " /FontFile2 " + Ref(f.id + 3);
    desc += " >>";
    w.Object(f.id + 2, desc);
    w.Stream(f.id + 3, " /Length1 " + std::to_string(program->size), program->deflated, true);
    w.Stream(f.id + 4, "", Deflate(detail::ToUnicodeCMap(f.text)), true);
  }
  for (size_t k = 0; k < images.size(); ++k) {
    const ImageData& img = *images[k];
    std::string d = " /Type /XObject /Subtype /Image /Width " + std::to_string(img.width) + " /Height " +
                    std::to_string(img.height) + " /ColorSpace /DeviceRGB /BitsPerComponent 8";
    if (!img.alpha.empty()) d += " /SMask " + Ref(imageIds[k] + 1);
    w.Stream(imageIds[k], d, img.rgb, true);
    if (!img.alpha.empty())
      w.Stream(imageIds[k] + 1,
               " /Type /XObject /Subtype /Image /Width " + std::to_string(img.width) + " /Height " +
                   std::to_string(img.height) + " /ColorSpace /DeviceGray /BitsPerComponent 8",
               img.alpha, true);
  }
  for (const std::string* pat : patternOrder) {
    const size_t eol = pat->find('\n');
    w.Stream(patterns[*pat],
             " /Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 8 8] /XStep 8 /YStep 8"
             " /Resources << >> /Matrix " + pat->substr(0, eol),
             pat->substr(eol + 1), false);
  }
  for (const std::string* g : gstateOrder) w.Object(gstates[*g], "<< /Type /ExtGState " + *g + " >>");

  const int count = next - 1;
  w.offsets.resize(size_t(count), 0);
  const size_t xref = w.out.size();
  w.out += "xref\n0 " + std::to_string(count + 1) + "\n0000000000 65535 f \n";
  char line[32];
  for (size_t off : w.offsets) {
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", off);
    w.out += line;
  }
  w.out += "trailer\n<< /Size " + std::to_string(count + 1) + " /Root 1 0 R /Info 3 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
  return std::move(w.out);
}

namespace {

std::string FontProgram(const FontFace& face, const std::vector<uint16_t>& glyphs) {
  auto table = [&](uint32_t tag) -> std::string {
    auto it = face.tables.find(tag);
    return it == face.tables.end() ? std::string() : it->second;
  };
  if (face.truetype) return detail::SubsetTrueType(table, glyphs);
  // Other outlines: a TrueType font of the glyphs converted, the font's
  // own metrics where its tables give them.
  std::map<uint16_t, std::pair<std::string, uint16_t>> learned;
  {
    std::lock_guard<std::mutex> lock(face.learnedMutex);
    learned = face.learned;
  }
  const uint32_t count = (glyphs.empty() ? 0u : glyphs.back()) + 1u;
  auto put16 = [](std::string& s, int v) {
    s += char((v >> 8) & 0xFF);
    s += char(v & 0xFF);
  };
  auto put32 = [&](std::string& s, uint32_t v) {
    put16(s, int(v >> 16));
    put16(s, int(v & 0xFFFF));
  };
  std::string glyf, loca, hmtx;
  int maxPoints = 0, maxContours = 0, advanceMax = 0;
  for (uint32_t g = 0; g < count; ++g) {
    put32(loca, uint32_t(glyf.size()));
    auto it = learned.find(uint16_t(g));
    const bool used = it != learned.end() && (g == 0 || std::binary_search(glyphs.begin(), glyphs.end(), uint16_t(g)));
    const std::string& record = used ? it->second.first : std::string();
    glyf += record;
    glyf.append((4 - glyf.size() % 4) % 4, '\0');
    const int advance = used ? it->second.second : 0;
    advanceMax = std::max(advanceMax, advance);
    put16(hmtx, advance);
    put16(hmtx, record.size() >= 10 ? GetS16(record, 2) : 0);
    if (record.size() >= 10) {
      const int contours = GetS16(record, 0);
      maxContours = std::max(maxContours, contours);
      maxPoints = std::max(maxPoints, int(Get16(record, 10 + 2 * (contours - 1))) + 1);
    }
  }
  put32(loca, uint32_t(glyf.size()));
  std::string head;
  put32(head, 0x00010000);
  put32(head, 0x00010000);
  put32(head, 0);
  put32(head, 0x5F0F3CF5);
  put16(head, 0x000B);
  put16(head, face.unitsPerEm);
  head.append(16, '\0');  // created, modified
  for (int v : {face.xMin, face.yMin, face.xMax, face.yMax}) put16(head, v);
  put16(head, 0);
  put16(head, 8);
  put16(head, 2);
  put16(head, 1);  // long loca
  put16(head, 0);
  std::string hhea;
  put32(hhea, 0x00010000);
  put16(hhea, face.ascent);
  put16(hhea, face.descent);
  put16(hhea, 0);           // line gap
  put16(hhea, advanceMax);
  hhea.append(6, '\0');     // side bearings and extent
  put16(hhea, 1);           // caret slope rise
  hhea.append(14, '\0');    // run, offset, reserved, metric data format
  put16(hhea, int(count));  // numberOfHMetrics
  std::string maxp;
  put32(maxp, 0x00010000);
  put16(maxp, int(count));
  put16(maxp, maxPoints);
  put16(maxp, maxContours);
  put16(maxp, 0);
  put16(maxp, 0);
  put16(maxp, 2);
  maxp.resize(32, '\0');
  auto made = [&](uint32_t tag) -> std::string {
    if (tag == SfntTag("glyf")) return glyf;
    if (tag == SfntTag("loca")) return loca;
    if (tag == SfntTag("head")) return head;
    if (tag == SfntTag("hhea")) return hhea;
    if (tag == SfntTag("hmtx")) return hmtx;
    if (tag == SfntTag("maxp")) return maxp;
    return std::string();
  };
  return detail::SubsetTrueType(made, glyphs);
}

}  // namespace

}  // namespace plat::pdf
