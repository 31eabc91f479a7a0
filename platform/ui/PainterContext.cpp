// The drawing context of every painting target: the context's calls as a
// painter's, through a paint sink, with text measured and fonts, pens and
// brushes kept per thread.
#include "platform/ui/detail/PainterContext.h"

#include <QByteArray>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPolygon>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/ui/DrawTargets.h"
#include "platform/ui/detail/PaintSinks.h"

namespace plat {

namespace {

QColor ToQt(Color c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

QString ToQt(const std::u16string& s) {
  return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size()));
}

// The classic dash patterns of one-pixel pens, in pixels.
QList<qreal> DashPattern(PenStyle s) {
  switch (s) {
    case PenStyle::Dash: return {18, 6};
    case PenStyle::Dot: return {3, 3};
    case PenStyle::DashDot: return {9, 6, 3, 6};
    case PenStyle::DashDotDot: return {9, 3, 3, 3, 3, 3};
    default: return {};
  }
}

QPen ToQt(const Pen& pen) {
  if (pen.style == PenStyle::Null) return QPen(Qt::NoPen);
  QPen q(ToQt(pen.color));
  const bool thin = pen.width <= 1;
  q.setWidth(thin ? 0 : pen.width);
  q.setCosmetic(thin);
  q.setJoinStyle(Qt::RoundJoin);
  if (pen.style == PenStyle::Solid) {
    q.setStyle(Qt::SolidLine);
    q.setCapStyle(thin ? Qt::SquareCap : Qt::RoundCap);
  } else if (thin) {
    q.setDashPattern(DashPattern(pen.style));
    q.setCapStyle(Qt::FlatCap);
  } else {
    static const Qt::PenStyle wide[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
    q.setStyle(wide[static_cast<int>(pen.style)]);
    q.setCapStyle(Qt::FlatCap);
  }
  return q;
}

QBrush ToQt(const Brush& b) {
  switch (b.kind) {
    case Brush::Null: return QBrush(Qt::NoBrush);
    case Brush::Hatched: {
      static const Qt::BrushStyle hatch[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                             Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
      int i = static_cast<int>(b.hatch);
      return QBrush(ToQt(b.color), hatch[(i >= 0 && i < 6) ? i : 0]);
    }
    default: return QBrush(ToQt(b.color));
  }
}

QFont ToQt(const FontSpec& f) {
  QFont q;
  // A face that is not installed (the report styles name one from another
  // platform) is substituted by fontconfig; the hint asks for a sans face.
  q.setFamily(ToQt(f.face.substr(0, 32)));
  q.setStyleHint(QFont::SansSerif);
  q.setPixelSize(std::max(1, f.height == 0 ? 16 : std::abs(f.height)));
  q.setWeight(static_cast<QFont::Weight>(std::clamp(f.weight == 0 ? 400 : f.weight, 100, 900)));
  q.setItalic(f.italic);
  q.setUnderline(f.underline);
  q.setStrikeOut(f.strikeOut);
  q.setKerning(false);
  // Latin text is drawn glyph by glyph: ligature glyphs ("fi", "ff", "ffi")
  // would reach a PDF's text as the ligature characters, and a search there
  // for "Differential" would find nothing.
  q.setStyleStrategy(QFont::PreferNoShaping);
  return q;
}

std::string BitmapFileFrom(const uint8_t* info, size_t infoSize, const uint8_t* bits, size_t bitsSize) {
  std::string b(14, '\0');
  const uint32_t total = static_cast<uint32_t>(14 + infoSize + bitsSize);
  const uint32_t offset = static_cast<uint32_t>(14 + infoSize);
  b[0] = 'B';
  b[1] = 'M';
  std::memcpy(&b[2], &total, 4);
  std::memcpy(&b[10], &offset, 4);
  b.append(reinterpret_cast<const char*>(info), infoSize);
  b.append(reinterpret_cast<const char*>(bits), bitsSize);
  return b;
}

QRect ToQt(const Rect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

}  // namespace

// Whether ASCII texts are measured by their summed advances (SetSummedTextWidths).
static std::atomic<bool> g_summedWidths{true};

// The drawing context of every painting target.
class PainterContext : public DrawContext {
 public:
  PainterContext(QPainter* painter, int dpiX, int dpiY, Size size, bool printing, int colours)
      : PainterContext(new PainterSink(painter), true, dpiX, dpiY, size, printing, colours) {}
  // A context painting through the sink (owned when told so).
  PainterContext(PaintSink* sink, bool ownSink, int dpiX, int dpiY, Size size, bool printing, int colours)
      : p_(sink), ownedSink_(ownSink ? sink : nullptr), dpiX_(dpiX), dpiY_(dpiY), size_(size), printing_(printing),
        colours_(colours) {
    p_->setRenderHint(QPainter::Antialiasing, false);
    Apply();
  }
  ~PainterContext() override {
    if (owned_) owned_->end();
  }
  void TakePainter(std::unique_ptr<QPainter> painter) { owned_ = std::move(painter); }

  int PixelsPerInchX() const override { return dpiX_; }
  int PixelsPerInchY() const override { return dpiY_; }
  Size GetSize() const override { return size_; }
  int ColorCount() const override { return colours_; }
  bool IsPrinting() const override { return printing_; }

  Size GetTextExtent(const std::u16string& text) override {
    if (int w = 0; g_summedWidths.load(std::memory_order_relaxed) && font_->SummedWidth(text, w))
      return Size{w, font_->height};
    Widths& widths = font_->widths;
    if (auto it = widths.find(text); it != widths.end()) return Size{it->second, font_->height};
    const int w = font_->metrics.horizontalAdvance(ToQt(text));
    if (widths.size() >= kMaxCachedWidths) widths.clear();
    widths.emplace(text, w);
    return Size{w, font_->height};
  }

  TextMetrics GetTextMetrics() override {
    if (!font_->textMetrics) {
      const QFontMetrics& fm = font_->metrics;
      TextMetrics m;
      m.ascent = fm.ascent();
      m.descent = fm.descent();
      m.height = fm.height();
      m.externalLeading = std::max(0, fm.leading());
      m.aveCharWidth = fm.averageCharWidth();
      m.maxCharWidth = fm.maxWidth();
      font_->textMetrics = m;
    }
    return *font_->textMetrics;
  }

  bool StretchDib(const Rect& r, const uint8_t* info, size_t infoSize, const uint8_t* bits, size_t bitsSize) override {
    if (!info || !bits || infoSize < 12) return false;
    const QImage* img = DecodedDib(info, infoSize, bits, bitsSize);
    if (!img) return false;
    p_->drawImage(ToQt(r), *img);
    return true;
  }

  bool BlendDib(const Rect& r, const uint8_t* info, size_t infoSize, const uint8_t* bits, size_t bitsSize,
                const Rect& source, int constantAlpha, bool sourceAlpha) override {
    if (!info || !bits || infoSize < 12) return false;
    QImage img;
    if (sourceAlpha) img = Dib32WithAlpha(info, infoSize, bits, bitsSize);
    if (img.isNull()) {
      const QImage* decoded = DecodedDib(info, infoSize, bits, bitsSize);
      if (!decoded) return false;
      img = decoded->convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    if (!IsEmptyRect(source)) img = img.copy(ToQt(source));
    if (img.isNull()) return false;
    constantAlpha = std::clamp(constantAlpha, 0, 255);
    if (constantAlpha == 0) return true;
    if (constantAlpha < 255) {
      for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
          const QRgb c = line[x];
          auto scaled = [constantAlpha](int v) { return (v * constantAlpha + 127) / 255; };
          line[x] = qRgba(scaled(qRed(c)), scaled(qGreen(c)), scaled(qBlue(c)), scaled(qAlpha(c)));
        }
      }
    }
    p_->drawImage(ToQt(r), img);
    return true;
  }

  bool TileDib(const Rect& area, const uint8_t* info, size_t infoSize, const uint8_t* bits, size_t bitsSize,
               Point origin, Size tile) override {
    if (!info || !bits || infoSize < 12 || IsEmptyRect(area) || tile.cx <= 0 || tile.cy <= 0) return false;
    // The part of the area the clip leaves: a pattern is made for that only.
    const Rect shown = IntersectRects(area, GetClipBox());
    if (IsEmptyRect(shown)) return true;
    if (static_cast<int64_t>(shown.Width()) * shown.Height() > (int64_t{1} << 26)) return false;
    const QImage* decoded = DecodedDib(info, infoSize, bits, bitsSize);
    if (!decoded) return false;
    const QImage one = decoded->scaled(tile.cx, tile.cy, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                           .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage filled(shown.Width(), shown.Height(), QImage::Format_ARGB32_Premultiplied);
    if (one.isNull() || filled.isNull()) return false;
    {
      QPainter q(&filled);
      QBrush brush(one);
      // The brush's tiles start at its origin, here in the filled part's own pixels.
      brush.setTransform(QTransform::fromTranslate(origin.x - shown.left, origin.y - shown.top));
      q.fillRect(filled.rect(), brush);
    }
    p_->drawImage(ToQt(shown), filled);
    return true;
  }

  bool DrawImageFile(const Rect& r, const std::string& path) override {
    QImageReader reader(QString::fromStdString(path));
    QImage img = reader.read();
    if (img.isNull()) return false;
    p_->drawImage(ToQt(r), img);
    return true;
  }

  bool PlayRecording(const Recording& rec, const Rect& r) override;

 protected:
  void OnStateChanged() override { Apply(); }

  void DoLine(int x0, int y0, int x1, int y1) override {
    SetSinkPen(pen_);
    // A line of one pixel, shortened by its end pixel, still sets its start
    // pixel: a zero-length line draws nothing with a wide pen.
    if (x0 == x1 && y0 == y1) p_->drawPoint(x0, y0);
    else p_->drawLine(x0, y0, x1, y1);
  }

  void DoPolyline(const std::vector<Point>& pts) override {
    SetSinkPen(pen_);
    // Far more points than pixel columns (a long recorded signal) come in
    // straight runs up or down one pixel column: the points inside such a
    // run are left out, which paints the very same line (no turn there for
    // a join, the same length for the pen). Thinning further, to each
    // column's lowest and highest point, would change pixels: a one-pixel
    // line leaves out one end pixel of each segment by the direction it
    // runs, and a wide line's joins change with its turns. A dashed line
    // keeps every point.
    if (State().pen.style == PenStyle::Solid) p_->drawPolyline(ToPolygonWithoutStraightRuns(pts));
    else p_->drawPolyline(ToPolygon(pts));
  }

  // A curve's steps in one painter call where that paints the very pixels
  // of the steps drawn one by one: a one-pixel solid pen draws each step as
  // a line of its own in one call; a solid pen two pixels wide draws one
  // line through the steps, each step's shortened end and then its end (a
  // round pen that wide covers the pixel between them either way). Other
  // pens, whose joins would change pixels, draw step by step.
  void DoPolylineTo(const std::vector<Point>& pts) override {
    const Pen& pen = State().pen;
    if (pen.style != PenStyle::Solid || pen.width > 2) {
      DrawContext::DoPolylineTo(pts);
      return;
    }
    SetSinkPen(pen_);
    if (pen.width <= 1) {
      QList<QLine> lines;
      lines.reserve(static_cast<qsizetype>(pts.size() - 1));
      for (size_t i = 1; i < pts.size(); ++i) {
        const Point end = ShortenedLineEnd(pts[i - 1], pts[i]);
        lines.append(QLine(pts[i - 1].x, pts[i - 1].y, end.x, end.y));
      }
      p_->drawLines(lines);
      return;
    }
    std::vector<Point> through{pts[0]};
    through.reserve(2 * pts.size());
    for (size_t i = 1; i < pts.size(); ++i) {
      const Point end = ShortenedLineEnd(pts[i - 1], pts[i]);
      if (end.x != through.back().x || end.y != through.back().y) through.push_back(end);
      if (i + 1 < pts.size()) through.push_back(pts[i]);
    }
    if (through.size() == 1) {
      p_->drawPoint(through[0].x, through[0].y);
      return;
    }
    // In pieces of a few hundred points that meet at a point of the curve
    // (a round end there paints what the round join did): the painter fills
    // a wide line's outline as one shape, and the outline of a long noisy
    // curve crossing itself thousands of times costs far more to fill than
    // its pieces do.
    constexpr size_t kPiece = 256;
    for (size_t from = 0; from + 1 < through.size(); from += kPiece) {
      const size_t to = std::min(through.size(), from + kPiece + 1);
      p_->drawPolyline(ToPolygonWithoutStraightRuns(std::vector<Point>(through.begin() + from, through.begin() + to)));
    }
  }

  void DoPolygon(const std::vector<Point>& pts) override {
    PrepareFill();
    p_->drawPolygon(ToPolygon(pts), Qt::OddEvenFill);
  }

  void DoRectangle(const Rect& r) override {
    PrepareFill();
    if (State().pen.style == PenStyle::Null) p_->drawRect(ToQt(r));
    else p_->drawRect(QRect(r.left, r.top, r.right - r.left - 1, r.bottom - r.top - 1));
  }

  void DoEllipse(const Rect& r) override {
    PrepareFill();
    if (State().pen.style == PenStyle::Null) p_->drawEllipse(ToQt(r));
    else p_->drawEllipse(QRect(r.left, r.top, r.right - r.left - 1, r.bottom - r.top - 1));
  }

  void DoFillRect(const Rect& r, Color c) override { p_->fillRect(ToQt(r), ToQt(c)); }

  void DoText(int x, int y, int rx, int ry, const std::u16string& text) override {
    const QString s = ToQt(text);
    const QFontMetrics& fm = font_->metrics;
    const int esc = State().font.escapement;
    // Only turned text saves the painter's state: the pen is set by every
    // drawing that uses it, and a save and restore around each of a report's
    // thousands of texts is recorded and replayed into the PDF.
    if (esc != 0) {
      p_->save();
      p_->translate(rx, ry);
      p_->rotate(-esc / 10.0);
      x -= rx;
      y -= ry;
    }
    if (State().bkMode == BkMode::Opaque)
      p_->fillRect(QRect(x, y, fm.horizontalAdvance(s), fm.height()), ToQt(State().bkColor));
    // The background was filled above when the mode asks for it; a painter
    // left opaque by an earlier fill would otherwise paint it again in the
    // colour of that fill.
    SetSinkBgMode(Qt::TransparentMode);
    SetSinkTextPen(State().textColor);
    p_->drawText(QPoint(x, y + font_->ascent), s);
    if (esc != 0) {
      p_->restore();
      ForgetSinkState();
    }
  }

 private:
  // The picture of a bitmap's header and pixels, null when they do not
  // read as one. A report's logo is drawn on every page of a long report:
  // the last few bitmaps of each thread are kept with the bytes they were
  // read from, so the same bytes are read once.
  static const QImage* DecodedDib(const uint8_t* info, size_t infoSize, const uint8_t* bits, size_t bitsSize) {
    struct SDecoded {
      std::string info, bits;
      QImage image;
    };
    thread_local std::deque<SDecoded> kept;
    const std::string_view i(reinterpret_cast<const char*>(info), infoSize);
    const std::string_view b(reinterpret_cast<const char*>(bits), bitsSize);
    for (const SDecoded& d : kept)
      if (d.info == i && d.bits == b) return &d.image;
    const std::string file = BitmapFileFrom(info, infoSize, bits, bitsSize);
    QImage img;
    if (!img.loadFromData(reinterpret_cast<const uchar*>(file.data()), static_cast<int>(file.size()), "BMP"))
      return nullptr;
    // A pixel may name a colour past the file's short colour table; the
    // table is filled up (black) so that every index has its entry.
    if (img.depth() <= 8 && img.colorCount() < (1 << img.depth())) {
      QList<QRgb> table = img.colorTable();
      table.resize(1 << img.depth(), qRgb(0, 0, 0));
      img.setColorTable(table);
    }
    if (kept.size() >= 4) kept.pop_back();
    kept.push_front(SDecoded{std::string(i), std::string(b), std::move(img)});
    return &kept.front().image;
  }

  // A 32-bit bitmap with its fourth byte kept as premultiplied alpha (the
  // image reader drops it); null for any other bitmap. A colour above its
  // alpha, which premultiplied pixels cannot hold, is cut to it.
  static QImage Dib32WithAlpha(const uint8_t* info, size_t infoSize, const uint8_t* bits, size_t bitsSize) {
    auto u16 = [&](size_t at) { return static_cast<uint32_t>(info[at] | (info[at + 1] << 8)); };
    auto i32 = [&](size_t at) {
      return static_cast<int32_t>(static_cast<uint32_t>(info[at]) | (static_cast<uint32_t>(info[at + 1]) << 8) |
                                  (static_cast<uint32_t>(info[at + 2]) << 16) |
                                  (static_cast<uint32_t>(info[at + 3]) << 24));
    };
    if (infoSize < 40 || static_cast<uint32_t>(i32(0)) < 40) return QImage();
    const int32_t w = i32(4), h = i32(8);
    const uint32_t count = u16(14), compression = static_cast<uint32_t>(i32(16));
    if (count != 32 || (compression != 0 && compression != 3) || w <= 0 || h == 0) return QImage();
    const int64_t rows = h < 0 ? -static_cast<int64_t>(h) : h;
    if (w > (1 << 15) || rows > (1 << 15) || static_cast<uint64_t>(w) * 4 * static_cast<uint64_t>(rows) > bitsSize)
      return QImage();
    QImage img(w, static_cast<int>(rows), QImage::Format_ARGB32_Premultiplied);
    if (img.isNull()) return img;
    for (int64_t y = 0; y < rows; ++y) {
      const uint8_t* from = bits + static_cast<size_t>(h < 0 ? y : rows - 1 - y) * 4 * static_cast<size_t>(w);
      auto* line = reinterpret_cast<QRgb*>(img.scanLine(static_cast<int>(y)));
      for (int32_t x = 0; x < w; ++x, from += 4) {
        const int a = from[3];
        line[x] = qRgba(std::min<int>(from[2], a), std::min<int>(from[1], a), std::min<int>(from[0], a), a);
      }
    }
    return img;
  }

  static QPolygon ToPolygonWithoutStraightRuns(const std::vector<Point>& pts) {
    QPolygon poly;
    const size_t n = pts.size();
    poly.reserve(static_cast<qsizetype>(std::min<size_t>(n, 4096)));
    for (size_t k = 0; k < n; ++k) {
      if (k > 0 && k + 1 < n) {
        const Point& a = pts[k - 1];
        const Point& b = pts[k];
        const Point& c = pts[k + 1];
        if (a.x == b.x && b.x == c.x && ((a.y < b.y && b.y < c.y) || (a.y > b.y && b.y > c.y))) continue;
      }
      poly << QPoint(pts[k].x, pts[k].y);
    }
    return poly;
  }

  static QPolygon ToPolygon(const std::vector<Point>& pts) {
    QPolygon poly;
    poly.reserve(static_cast<qsizetype>(pts.size()));
    for (const Point& pt : pts) poly << QPoint(pt.x, pt.y);
    return poly;
  }

  // The sink's pen and background mode as this context last set them: the
  // texts of a table, all in one colour, then record them once rather than
  // once per text. Forgotten wherever the sink's state is restored behind
  // the context (a turned text, a played recording).
  void SetSinkPen(const QPen& pen) {
    sinkPenOfText_ = false;
    if (sinkPenKnown_ && sinkPen_ == pen) return;
    p_->setPen(pen);
    sinkPen_ = pen;
    sinkPenKnown_ = true;
  }
  // The pen of a text in its colour: a table's texts, one after another in
  // the same colour, make no pen to compare.
  void SetSinkTextPen(Color c) {
    if (sinkPenKnown_ && sinkPenOfText_ && sinkTextColour_ == c) return;
    SetSinkPen(QPen(ToQt(c)));
    sinkPenOfText_ = true;
    sinkTextColour_ = c;
  }
  void SetSinkBgMode(Qt::BGMode mode) {
    if (sinkBgKnown_ && sinkBg_ == mode) return;
    p_->setBackgroundMode(mode);
    sinkBg_ = mode;
    sinkBgKnown_ = true;
  }
  void ForgetSinkState() { sinkPenKnown_ = sinkBgKnown_ = false; }

  void PrepareFill() {
    SetSinkPen(pen_);
    p_->setBrush(brush_);
    const bool opaque = State().bkMode == BkMode::Opaque;
    SetSinkBgMode(opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    p_->setBackground(QBrush(ToQt(State().bkColor)));
  }

  // Sets the painter's pen, brush, font and clip from the context's state;
  // the font and the clip only when they changed (the first call sets
  // both): each setting is recorded into a recording and replayed into a
  // PDF, and a report changes its state for every table cell.
  void Apply() {
    // The painter's pen and brush are made again only when the context's
    // changed: a table changes its font and clip for every cell.
    const Pen& pen = State().pen;
    if (!penSet_ || pen.style != penSpec_.style || pen.width != penSpec_.width || pen.color != penSpec_.color) {
      pen_ = ToQt(pen);
      penSpec_ = pen;
      penSet_ = true;
    }
    const Brush& brush = State().brush;
    if (!brushSet_ || brush.kind != brushSpec_.kind || brush.color != brushSpec_.color ||
        brush.hatch != brushSpec_.hatch) {
      brush_ = ToQt(brush);
      brushSpec_ = brush;
      brushSet_ = true;
    }
    const FontSpec& f = State().font;
    if (!font_ || !SameFont(f, fontSpec_)) {
      SFont& entry = FontOf(f, p_->device());
      fontSpec_ = f;
      if (&entry != font_) {
        font_ = &entry;
        p_->setFont(entry.font);
      }
    }
    const bool clipped = State().clipped;
    const std::vector<Rect>& parts = State().clipParts;
    if (!clipSet_ || clipped != clipped_ || (clipped && (!(State().clip == clip_) || parts != clipParts_))) {
      if (clipped && !parts.empty()) {
        QRegion region;
        for (const Rect& r : parts) region += ToQt(r);
        p_->setClipRegion(region);
      } else if (clipped) {
        p_->setClipRect(ToQt(State().clip));
      } else {
        p_->setClipping(false);
      }
      clipSet_ = true;
      clipped_ = clipped;
      clip_ = State().clip;
      clipParts_ = parts;
    }
  }

  static bool SameFont(const FontSpec& a, const FontSpec& b) {
    return a.height == b.height && a.weight == b.weight && a.italic == b.italic && a.underline == b.underline &&
           a.strikeOut == b.strikeOut && a.face == b.face;
  }

  PaintSink* p_;
  std::unique_ptr<PaintSink> ownedSink_;
  std::unique_ptr<QPainter> owned_;
  int dpiX_, dpiY_;
  Size size_;
  bool printing_;
  int colours_;
  // A font as painted on one kind of target, with its metrics and the text
  // metrics and widths measured with it: a report's layout measures every
  // table cell and header text, and measures them again when the pages are
  // laid out for the PDF or the printer and when they are drawn; a font's
  // advance for a text on one kind of target never changes.
  using Widths = std::unordered_map<std::u16string, int>;
  static constexpr size_t kMaxCachedWidths = 200000;
  struct SFont {
    SFont(const QFont& f, const QPaintDevice* device)
        : font(f), metrics(f, device), height(metrics.height()), ascent(metrics.ascent()), exact(f, device) {
      ascii.fill(-1);
    }
    QFont font;
    QFontMetrics metrics;
    int height, ascent;
    std::optional<TextMetrics> textMetrics;  // measured when first asked for
    Widths widths;
    // The advances of the printable ASCII characters in 64ths of a pixel,
    // each measured by the layout when first needed (-1 before).
    std::array<int64_t, 95> ascii;
    QFontMetricsF exact;

    // The layout places a text of printable ASCII characters without
    // shaping or kerning (the fonts are made so): each character one glyph
    // of the font, at the exact sum of their advances, the width that sum
    // rounded once. A table's numbers, tens of thousands of them and most
    // told once, are added up here instead of laid out or looked up among
    // the widths kept. False for any other text.
    bool SummedWidth(const std::u16string& text, int& width) {
      int64_t sum = 0;
      for (const char16_t c : text) {
        if (c < 0x20 || c > 0x7E) return false;
        int64_t& a = ascii[c - 0x20];
        if (a < 0) a = std::llround(exact.horizontalAdvance(QString(QChar(c))) * 64);
        sum += a;
      }
      width = static_cast<int>((sum + 32) >> 6);
      return true;
    }
  };
  static SFont& FontOf(const FontSpec& f, const QPaintDevice* device) {
    // A font is told apart by everything it and its metrics depend on: the
    // description's fields that reach the font, and the target's kind and
    // resolution. They are hashed and compared as they stand: a report
    // changes its font for every table cell, and a key made as text at each
    // change cost more than the lookup.
    struct Probe {
      std::u16string_view face;
      std::array<int, 8> fields;
      bool operator==(const Probe&) const = default;
    };
    struct Key {
      std::u16string face;
      std::array<int, 8> fields;
      operator Probe() const { return Probe{face, fields}; }
    };
    struct Hash {
      using is_transparent = void;
      size_t operator()(const Probe& k) const {
        size_t h = std::hash<std::u16string_view>()(k.face);
        for (int v : k.fields) h = (h ^ static_cast<unsigned>(v)) * 0x100000001b3ull;
        return h;
      }
    };
    struct Equal {
      using is_transparent = void;
      bool operator()(const Probe& a, const Probe& b) const { return a == b; }
    };
    const Probe probe{std::u16string_view(f.face).substr(0, 32),
                      {f.height, f.weight, f.italic, f.underline, f.strikeOut, device ? device->devType() : 0,
                       device ? device->logicalDpiX() : 0, device ? device->logicalDpiY() : 0}};
    // Painting happens on one thread, but each thread keeps its own fonts;
    // they are kept to the end (fonts must not go after the application).
    thread_local auto* fonts = new std::unordered_map<Key, std::unique_ptr<SFont>, Hash, Equal>;
    if (auto it = fonts->find(probe); it != fonts->end()) return *it->second;
    std::unique_ptr<SFont>& slot = (*fonts)[Key{std::u16string(probe.face), probe.fields}];
    slot = std::make_unique<SFont>(ToQt(f), device);
    return *slot;
  }

  QPen pen_;  // of penSpec_, when penSet_
  QBrush brush_;  // of brushSpec_, when brushSet_
  Pen penSpec_;
  Brush brushSpec_;
  bool penSet_ = false, brushSet_ = false;
  QPen sinkPen_;
  bool sinkPenKnown_ = false;
  bool sinkPenOfText_ = false;  // sinkPen_ is the pen of texts of sinkTextColour_
  Color sinkTextColour_ = 0;
  Qt::BGMode sinkBg_ = Qt::TransparentMode;
  bool sinkBgKnown_ = false;
  SFont* font_ = nullptr;  // of fontSpec_ on this target; the painter's font
  FontSpec fontSpec_;
  bool clipSet_ = false;  // the painter's clip is clipped_ / clip_
  bool clipped_ = false;
  Rect clip_;
  std::vector<Rect> clipParts_;
};

// The context of a recording, which notes how long the recording's lists
// grew when it ends (OpList::ReserveAsLast).
class RecordingContext : public PainterContext {
 public:
  RecordingContext(OpList* ops, int dpiX, int dpiY, Size size)
      : PainterContext(ops, false, dpiX, dpiY, size, false, -1), ops_(ops) {}
  ~RecordingContext() override { ops_->NoteSizes(); }

 private:
  OpList* ops_;
};

bool PainterContext::PlayRecording(const Recording& rec, const Rect& r) {
  if (rec.IsEmpty()) return false;
  const Size frame = rec.GetFrame();
  if (frame.cx <= 0 || frame.cy <= 0 || r.right <= r.left || r.bottom <= r.top) return false;
  p_->save();
  p_->translate(r.left, r.top);
  if (r.right - r.left != frame.cx || r.bottom - r.top != frame.cy)
    p_->scale(static_cast<double>(r.right - r.left) / frame.cx, static_cast<double>(r.bottom - r.top) / frame.cy);
  p_->play(rec);
  p_->restore();
  ForgetSinkState();
  Apply();
  return true;
}

namespace detail {

std::unique_ptr<DrawContext> MakeTargetContext(QPainter* painter, int dpiX, int dpiY, Size size, bool printing,
                                               int colours, std::unique_ptr<QPainter> owned) {
  auto ctx = std::make_unique<PainterContext>(painter, dpiX, dpiY, size, printing, colours);
  if (owned) ctx->TakePainter(std::move(owned));
  return ctx;
}

std::unique_ptr<DrawContext> MakeRecordingContext(OpList* ops, int dpiX, int dpiY, Size size) {
  return std::make_unique<RecordingContext>(ops, dpiX, dpiY, size);
}

}  // namespace detail

void SetSummedTextWidths(bool on) { g_summedWidths = on; }

// A context over a painter that someone else began (a window's paint event,
// platform/ui/PaintWindow.cpp); the painter outlives the context.
std::unique_ptr<DrawContext> MakePainterContext(QPainter* painter, int dpiX, int dpiY, Size size) {
  return std::make_unique<PainterContext>(painter, dpiX, dpiY, size, false, -1);
}

}  // namespace plat
