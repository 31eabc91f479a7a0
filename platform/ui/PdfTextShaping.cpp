// The glyphs our PDF pages draw a text with: laid out by the text layout
// (fallback fonts and all), or, for plain characters, put together from each
// character's glyph and advance; kept per thread and font.
#include "platform/ui/detail/PdfTextShaping.h"

#include <QGlyphRun>
#include <QTextLayout>

#include <algorithm>
#include <set>

#include "platform/ui/detail/PdfFontFace.h"

namespace plat::pdf {

namespace {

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

}  // namespace

const Shaped& FontShapes::Shape(const QString& text) {
  if (Quick(text, scratch)) return scratch;
  if (auto it = texts.find(text); it != texts.end()) return it->second;
  if (texts.size() > 50000) texts.clear();
  return texts.emplace(text, LayOut(font, text)).first->second;
}

const FontShapes::Plain& FontShapes::PlainOf(char16_t c) {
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

bool FontShapes::Quick(const QString& text, Shaped& shaped) {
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

}  // namespace plat::pdf
