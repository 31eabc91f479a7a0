#include "platform/ui/DrawTargets.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QImageReader>
#include <QLine>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPicture>
#include <QPolygon>
#include <QPrinter>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <deque>
#include <fstream>
#include <mutex>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/ui/Application.h"
#include "platform/ui/PdfEngine.h"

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

// What a painting context paints through: a painter, or the recording of
// one. The calls are the painter's own, named as the painter names them.
class PaintSink {
 public:
  virtual ~PaintSink() = default;
  // The device the fonts are measured on.
  virtual const QPaintDevice* device() const = 0;
  virtual void setRenderHint(QPainter::RenderHint hint, bool on) = 0;
  virtual void setPen(const QPen& pen) = 0;
  virtual void setBrush(const QBrush& brush) = 0;
  virtual void setFont(const QFont& font) = 0;
  virtual void setBackgroundMode(Qt::BGMode mode) = 0;
  virtual void setBackground(const QBrush& brush) = 0;
  virtual void setClipRect(const QRect& r) = 0;
  virtual void setClipping(bool on) = 0;
  virtual void save() = 0;
  virtual void restore() = 0;
  virtual void translate(int dx, int dy) = 0;
  virtual void rotate(qreal degrees) = 0;
  virtual void scale(qreal sx, qreal sy) = 0;
  virtual void drawPoint(int x, int y) = 0;
  virtual void drawLine(int x0, int y0, int x1, int y1) = 0;
  virtual void drawPolyline(const QPolygon& poly) = 0;
  virtual void drawLines(const QList<QLine>& lines) = 0;
  virtual void drawPolygon(const QPolygon& poly, Qt::FillRule rule) = 0;
  virtual void drawRect(const QRect& r) = 0;
  virtual void drawEllipse(const QRect& r) = 0;
  virtual void fillRect(const QRect& r, const QColor& c) = 0;
  virtual void drawText(const QPoint& at, const QString& s) = 0;
  virtual void drawImage(const QRect& r, const QImage& img) = 0;
  // A recording played at the sink's current transform.
  virtual void play(const Recording& rec) = 0;
  // A picture read from stored bytes, played at the current transform.
  virtual void playPicture(const QPicture& picture) = 0;
  // The painter, when the sink paints straight through one.
  virtual QPainter* painter() { return nullptr; }
};

class PainterSink : public PaintSink {
 public:
  explicit PainterSink(QPainter* p) : p_(p) {}
  const QPaintDevice* device() const override { return p_->device(); }
  void setRenderHint(QPainter::RenderHint hint, bool on) override { p_->setRenderHint(hint, on); }
  void setPen(const QPen& pen) override { p_->setPen(pen); }
  void setBrush(const QBrush& brush) override { p_->setBrush(brush); }
  void setFont(const QFont& font) override { p_->setFont(font); }
  void setBackgroundMode(Qt::BGMode mode) override { p_->setBackgroundMode(mode); }
  void setBackground(const QBrush& brush) override { p_->setBackground(brush); }
  void setClipRect(const QRect& r) override { p_->setClipRect(r); }
  void setClipping(bool on) override { p_->setClipping(on); }
  void save() override { p_->save(); }
  void restore() override { p_->restore(); }
  void translate(int dx, int dy) override { p_->translate(dx, dy); }
  void rotate(qreal degrees) override { p_->rotate(degrees); }
  void scale(qreal sx, qreal sy) override { p_->scale(sx, sy); }
  void drawPoint(int x, int y) override { p_->drawPoint(x, y); }
  void drawLine(int x0, int y0, int x1, int y1) override { p_->drawLine(x0, y0, x1, y1); }
  void drawPolyline(const QPolygon& poly) override { p_->drawPolyline(poly); }
  void drawLines(const QList<QLine>& lines) override { p_->drawLines(lines); }
  void drawPolygon(const QPolygon& poly, Qt::FillRule rule) override { p_->drawPolygon(poly, rule); }
  void drawRect(const QRect& r) override { p_->drawRect(r); }
  void drawEllipse(const QRect& r) override { p_->drawEllipse(r); }
  void fillRect(const QRect& r, const QColor& c) override { p_->fillRect(r, c); }
  void drawText(const QPoint& at, const QString& s) override { p_->drawText(at, s); }
  void drawImage(const QRect& r, const QImage& img) override { p_->drawImage(r, img); }
  void play(const Recording& rec) override;
  void playPicture(const QPicture& picture) override { p_->drawPicture(0, 0, picture); }
  QPainter* painter() override { return p_; }

 protected:
  QPainter* p_;
};

// The painter calls of a recording, kept as they were made and played into
// a painter in the same order: a page drawn for a PDF is painted once more,
// into the file, with nothing stored in between to check or read back.
class OpList : public PaintSink {
 public:
  enum class Kind : uint8_t {
    RenderHint, Pen, Brush, Font, BgMode, Background, ClipRect, NoClip, Save, Restore, Translate, Rotate, Scale,
    Point, Line, Lines, Polyline, Polygon, Rect, Ellipse, FillRect, Text, Image, Play
  };
  struct Op {
    Kind kind;
    int a = 0, b = 0, c = 0, d = 0;
    qreal angle = 0;
    std::size_t item = 0;  // index into the list of its kind
  };

  // Fonts are measured on a picture, as they were when the recordings were
  // pictures: a page's layout does not change with how it is kept.
  const QPaintDevice* device() const override { return &Measure(); }
  void setRenderHint(QPainter::RenderHint hint, bool on) override { Add({Kind::RenderHint, int(hint), on}); }
  void setPen(const QPen& pen) override {
    pens_.push_back(pen);
    Add({Kind::Pen, 0, 0, 0, 0, 0, pens_.size() - 1});
  }
  void setBrush(const QBrush& brush) override {
    brushes_.push_back(brush);
    Add({Kind::Brush, 0, 0, 0, 0, 0, brushes_.size() - 1});
  }
  void setFont(const QFont& font) override {
    fonts_.push_back(font);
    Add({Kind::Font, 0, 0, 0, 0, 0, fonts_.size() - 1});
  }
  void setBackgroundMode(Qt::BGMode mode) override { Add({Kind::BgMode, int(mode)}); }
  void setBackground(const QBrush& brush) override {
    brushes_.push_back(brush);
    Add({Kind::Background, 0, 0, 0, 0, 0, brushes_.size() - 1});
  }
  void setClipRect(const QRect& r) override { Add({Kind::ClipRect, r.x(), r.y(), r.width(), r.height()}); }
  void setClipping(bool on) override {
    if (!on) Add({Kind::NoClip});
  }
  void save() override { Add({Kind::Save}); }
  void restore() override { Add({Kind::Restore}); }
  void translate(int dx, int dy) override { Add({Kind::Translate, dx, dy}); }
  void rotate(qreal degrees) override { Add({Kind::Rotate, 0, 0, 0, 0, degrees}); }
  void scale(qreal sx, qreal sy) override {
    factors_.push_back(sy);
    Add({Kind::Scale, 0, 0, 0, 0, sx, factors_.size() - 1});
  }
  void drawPoint(int x, int y) override { Add({Kind::Point, x, y}); }
  void drawLine(int x0, int y0, int x1, int y1) override { Add({Kind::Line, x0, y0, x1, y1}); }
  void drawPolyline(const QPolygon& poly) override {
    polygons_.push_back(poly);
    Add({Kind::Polyline, 0, 0, 0, 0, 0, polygons_.size() - 1});
  }
  void drawLines(const QList<QLine>& lines) override {
    lines_.push_back(lines);
    Add({Kind::Lines, 0, 0, 0, 0, 0, lines_.size() - 1});
  }
  void drawPolygon(const QPolygon& poly, Qt::FillRule rule) override {
    polygons_.push_back(poly);
    Add({Kind::Polygon, int(rule), 0, 0, 0, 0, polygons_.size() - 1});
  }
  void drawRect(const QRect& r) override { Add({Kind::Rect, r.x(), r.y(), r.width(), r.height()}); }
  void drawEllipse(const QRect& r) override { Add({Kind::Ellipse, r.x(), r.y(), r.width(), r.height()}); }
  void fillRect(const QRect& r, const QColor& c) override {
    Add({Kind::FillRect, r.x(), r.y(), r.width(), r.height(), 0, static_cast<std::size_t>(c.rgba())});
  }
  void drawText(const QPoint& at, const QString& s) override {
    texts_.push_back(s);
    Add({Kind::Text, at.x(), at.y(), 0, 0, 0, texts_.size() - 1});
  }
  void drawImage(const QRect& r, const QImage& img) override {
    images_.push_back(img);
    Add({Kind::Image, r.x(), r.y(), r.width(), r.height(), 0, images_.size() - 1});
  }
  void play(const Recording& rec) override;
  void playPicture(const QPicture& picture) override {
    pictures_.push_back(picture);
    Add({Kind::Play, 0, 0, 0, 0, 0, pictures_.size() - 1});
  }

  bool IsEmpty() const { return ops_.empty(); }
  // Plays every call into the sink, inside a save and restore of its state.
  void PlayInto(PaintSink& to) const;

  // Room for as many calls and texts as the last recording this thread
  // finished: a long report's pages are much alike, and each page's lists
  // grew from nothing by doubling.
  void ReserveAsLast() {
    const auto& [ops, texts] = LastSizes();
    ops_.reserve(std::min<size_t>(ops, 1 << 20));
    texts_.reserve(std::min<size_t>(texts, 1 << 20));
  }
  void NoteSizes() const { LastSizes() = {ops_.size(), texts_.size()}; }

 private:
  static const QPicture& Measure() {
    static const QPicture* picture = new QPicture;
    return *picture;
  }
  static std::pair<size_t, size_t>& LastSizes() {
    thread_local std::pair<size_t, size_t> sizes;
    return sizes;
  }
  void Add(const Op& op) { ops_.push_back(op); }
  std::vector<Op> ops_;
  std::vector<QPen> pens_;
  std::vector<QBrush> brushes_;
  std::vector<QFont> fonts_;
  std::vector<QPolygon> polygons_;
  std::vector<QList<QLine>> lines_;
  std::vector<QString> texts_;
  std::vector<QImage> images_;
  std::vector<qreal> factors_;
  std::vector<QPicture> pictures_;  // recordings read from stored bytes, played inside this one
};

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
    if (!clipSet_ || clipped != clipped_ || (clipped && !(State().clip == clip_))) {
      if (clipped) p_->setClipRect(ToQt(State().clip));
      else p_->setClipping(false);
      clipSet_ = true;
      clipped_ = clipped;
      clip_ = State().clip;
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

// ImageBuffer

struct ImageBuffer::Impl {
  QImage image;
  int dpiX, dpiY;
};

ImageBuffer::ImageBuffer(int width, int height, int dpiX, int dpiY) : impl_(std::make_unique<Impl>()) {
  impl_->image = QImage(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
  impl_->image.fill(Qt::white);
  impl_->image.setDotsPerMeterX(static_cast<int>(std::lround(dpiX / 0.0254)));
  impl_->image.setDotsPerMeterY(static_cast<int>(std::lround(dpiY / 0.0254)));
  impl_->dpiX = dpiX;
  impl_->dpiY = dpiY;
}

ImageBuffer::~ImageBuffer() = default;

std::unique_ptr<DrawContext> ImageBuffer::Begin() {
  EnsureGuiApplication();
  auto painter = std::make_unique<QPainter>(&impl_->image);
  auto ctx = std::make_unique<PainterContext>(painter.get(), impl_->dpiX, impl_->dpiY, Size{Width(), Height()},
                                              false, -1);
  ctx->TakePainter(std::move(painter));
  return ctx;
}

int ImageBuffer::Width() const { return impl_->image.width(); }
int ImageBuffer::Height() const { return impl_->image.height(); }
void ImageBuffer::Fill(Color c) { impl_->image.fill(ToQt(c)); }

Color ImageBuffer::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return 0;
  QRgb v = impl_->image.pixel(x, y);
  return Rgb(qRed(v), qGreen(v), qBlue(v));
}

bool ImageBuffer::SavePng(const std::string& path) const { return impl_->image.save(QString::fromStdString(path), "PNG"); }

std::string ImageBuffer::ToBmp() const {
  const int w = Width(), h = Height();
  const uint32_t stride = static_cast<uint32_t>((w * 3 + 3) / 4 * 4);
  const uint32_t bitsSize = stride * static_cast<uint32_t>(h);
  std::string b(54 + bitsSize, '\0');
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&b[at], &v, 2); };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, static_cast<uint32_t>(b.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(w));
  put32(22, static_cast<uint32_t>(h));
  put16(26, 1);
  put16(28, 24);
  put32(34, bitsSize);
  put32(38, static_cast<uint32_t>(std::lround(impl_->dpiX / 0.0254)));
  put32(42, static_cast<uint32_t>(std::lround(impl_->dpiY / 0.0254)));
  for (int y = 0; y < h; ++y) {
    char* row = &b[54 + stride * static_cast<uint32_t>(h - 1 - y)];
    const QRgb* src = reinterpret_cast<const QRgb*>(impl_->image.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      row[3 * x] = static_cast<char>(qBlue(src[x]));
      row[3 * x + 1] = static_cast<char>(qGreen(src[x]));
      row[3 * x + 2] = static_cast<char>(qRed(src[x]));
    }
  }
  return b;
}

bool ImageBuffer::SaveBmp(const std::string& path) const {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const std::string b = ToBmp();
  const bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
  return std::fclose(f) == 0 && ok;
}

long ImageBuffer::CountDifferences(const ImageBuffer& other) const {
  if (Width() != other.Width() || Height() != other.Height()) return -1;
  long n = 0;
  for (int y = 0; y < Height(); ++y) {
    const QRgb* a = reinterpret_cast<const QRgb*>(impl_->image.constScanLine(y));
    const QRgb* b = reinterpret_cast<const QRgb*>(other.impl_->image.constScanLine(y));
    for (int x = 0; x < Width(); ++x)
      if ((a[x] & 0xFFFFFF) != (b[x] & 0xFFFFFF)) ++n;
  }
  return n;
}

// Recording

// A recording keeps the painter's calls as they were made (drawn by Begin's
// context), or a picture read from stored bytes (SetData).
struct Recording::Impl {
  OpList ops;
  QPicture picture;
  bool loaded = false;  // the picture, not the calls, is the recording
  Size frame;
  bool recorded = false;
};

Recording::Recording() : impl_(std::make_unique<Impl>()) {}
Recording::~Recording() = default;

std::unique_ptr<DrawContext> Recording::Begin(int width, int height, int dpiX, int dpiY) {
  EnsureGuiApplication();
  impl_->ops = OpList();
  impl_->ops.ReserveAsLast();
  impl_->picture = QPicture();
  impl_->loaded = false;
  impl_->frame = Size{width, height};
  impl_->recorded = true;
  return std::make_unique<RecordingContext>(&impl_->ops, dpiX, dpiY, Size{width, height});
}

bool Recording::IsEmpty() const {
  return !impl_->recorded || (impl_->loaded ? impl_->picture.isNull() : impl_->ops.IsEmpty());
}
Size Recording::GetFrame() const { return impl_->frame; }

std::string Recording::GetData() const {
  if (impl_->loaded) return std::string(impl_->picture.data(), impl_->picture.size());
  if (!impl_->recorded) return std::string();
  // The stored form is a picture: the calls played into one.
  QPicture picture;
  {
    QPainter painter(&picture);
    PainterSink sink(&painter);
    impl_->ops.PlayInto(sink);
  }
  return std::string(picture.data(), picture.size());
}

bool Recording::SetData(const std::string& bytes, int width, int height) {
  EnsureGuiApplication();
  QPicture pic;
  QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  if (!buffer.open(QIODevice::ReadOnly) || !pic.load(&buffer)) return false;
  impl_->ops = OpList();
  impl_->picture = pic;
  impl_->loaded = true;
  impl_->frame = Size{width, height};
  impl_->recorded = true;
  return true;
}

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

void PainterSink::play(const Recording& rec) {
  const Recording::Impl& in = rec.GetImpl();
  if (in.loaded) playPicture(in.picture);
  else in.ops.PlayInto(*this);
}

void OpList::play(const Recording& rec) {
  const Recording::Impl& in = rec.GetImpl();
  if (!in.loaded) in.ops.PlayInto(*this);
  else playPicture(in.picture);
}

void OpList::PlayInto(PaintSink& to) const {
  to.save();
  for (const Op& op : ops_) {
    switch (op.kind) {
      case Kind::RenderHint: to.setRenderHint(static_cast<QPainter::RenderHint>(op.a), op.b != 0); break;
      case Kind::Pen: to.setPen(pens_[op.item]); break;
      case Kind::Brush: to.setBrush(brushes_[op.item]); break;
      case Kind::Font: to.setFont(fonts_[op.item]); break;
      case Kind::BgMode: to.setBackgroundMode(static_cast<Qt::BGMode>(op.a)); break;
      case Kind::Background: to.setBackground(brushes_[op.item]); break;
      case Kind::ClipRect: to.setClipRect(QRect(op.a, op.b, op.c, op.d)); break;
      case Kind::NoClip: to.setClipping(false); break;
      case Kind::Save: to.save(); break;
      case Kind::Restore: to.restore(); break;
      case Kind::Translate: to.translate(op.a, op.b); break;
      case Kind::Rotate: to.rotate(op.angle); break;
      case Kind::Scale: to.scale(op.angle, factors_[op.item]); break;
      case Kind::Point: to.drawPoint(op.a, op.b); break;
      case Kind::Line: to.drawLine(op.a, op.b, op.c, op.d); break;
      case Kind::Lines: to.drawLines(lines_[op.item]); break;
      case Kind::Polyline: to.drawPolyline(polygons_[op.item]); break;
      case Kind::Polygon: to.drawPolygon(polygons_[op.item], static_cast<Qt::FillRule>(op.a)); break;
      case Kind::Rect: to.drawRect(QRect(op.a, op.b, op.c, op.d)); break;
      case Kind::Ellipse: to.drawEllipse(QRect(op.a, op.b, op.c, op.d)); break;
      case Kind::FillRect:
        to.fillRect(QRect(op.a, op.b, op.c, op.d), QColor::fromRgba(static_cast<QRgb>(op.item)));
        break;
      case Kind::Text: to.drawText(QPoint(op.a, op.b), texts_[op.item]); break;
      case Kind::Image: to.drawImage(QRect(op.a, op.b, op.c, op.d), images_[op.item]); break;
      case Kind::Play: to.playPicture(pictures_[op.item]); break;
    }
  }
  to.restore();
}

// PdfDocument

namespace {

// A painter over a page of ours, in a thread of the pool: the fonts and
// pictures it is handed are its own copies, so that no two threads share
// the font or picture state Qt keeps inside them.
class PageSink : public PainterSink {
 public:
  PageSink(QPainter* p, pdf::PageDevice* device) : PainterSink(p), device_(device) {}
  // Text goes to the page as glyphs shaped once per font and string.
  void drawText(const QPoint& at, const QString& s) override {
    if (!device_->DrawPlainText(*p_, QPointF(at), s)) p_->drawText(at, s);
  }
  void setFont(const QFont& font) override {
    // The last few fonts set, and their own copies: a recording's fonts
    // are copies of a few, which compare equal at once.
    struct Recent {
      QFont font, own;
      bool set = false;
    };
    thread_local auto* recent = new std::array<Recent, 8>;
    thread_local size_t next = 0;
    for (const Recent& r : *recent)
      if (r.set && font == r.font) {
        p_->setFont(r.own);
        return;
      }
    thread_local auto* fonts = new std::unordered_map<QString, QFont>;
    const QString key = font.toString();
    auto it = fonts->find(key);
    if (it == fonts->end()) {
      if (fonts->size() > 4096) fonts->clear();
      QFont own(font);
      // A setter that changes something detaches the copy from the shared
      // description (one that changes nothing returns early); the second
      // puts the value back.
      own.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() ^ QFont::NoSubpixelAntialias));
      own.setStyleStrategy(font.styleStrategy());
      it = fonts->emplace(key, own).first;
    }
    (*recent)[next++ % recent->size()] = Recent{font, it->second, true};
    p_->setFont(it->second);
  }
  void playPicture(const QPicture& picture) override {
    QPicture own;
    own.setData(picture.data(), picture.size());
    p_->drawPicture(0, 0, own);
  }

 private:
  pdf::PageDevice* device_;
};

}  // namespace

namespace {

// A sheet of a size in hundredths of an inch at a resolution: the page in
// whole points and the drawing area in whole pixels, as a page layout of
// that size answers them.
struct Sheet {
  int dpi = 96;
  Size pixels;
  double widthPt = 0, heightPt = 0;

  Sheet(int dpiIn, int widthHundredths, int heightHundredths) : dpi(dpiIn) {
    const QPageLayout layout(QPageSize(QSizeF(widthHundredths / 100.0, heightHundredths / 100.0), QPageSize::Inch),
                             QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    const QRect px = layout.paintRectPixels(dpi);
    pixels = Size{px.width(), px.height()};
    const QRectF pt = layout.fullRectPoints();
    widthPt = pt.width();
    heightPt = pt.height();
  }
  bool operator==(const Sheet& o) const {
    return dpi == o.dpi && pixels.cx == o.pixels.cx && pixels.cy == o.pixels.cy && widthPt == o.widthPt &&
           heightPt == o.heightPt;
  }
};

// A recording played into the rectangle of a page of its own, in the
// calling thread (throws what the painting throws).
pdf::PageContent ConvertPage(const Sheet& sheet, const Recording* rec, const Rect& r) {
  pdf::PageDevice device(sheet.pixels.cx, sheet.pixels.cy, sheet.dpi, sheet.widthPt, sheet.heightPt);
  {
    QPainter painter(&device);
    painter.setRenderHint(QPainter::Antialiasing, false);
    PageSink sink(&painter, &device);
    const Size frame = rec ? rec->GetFrame() : Size{};
    if (rec && !rec->IsEmpty() && frame.cx > 0 && frame.cy > 0 && r.right > r.left && r.bottom > r.top) {
      painter.save();
      painter.translate(r.left, r.top);
      if (r.right - r.left != frame.cx || r.bottom - r.top != frame.cy)
        painter.scale(static_cast<double>(r.right - r.left) / frame.cx,
                      static_cast<double>(r.bottom - r.top) / frame.cy);
      sink.play(*rec);
      painter.restore();
    }
  }
  return device.TakePage();
}

// One page of a set: queued, taken by a thread, done (its content, or a
// failure).
struct SetPage {
  const Recording* recording = nullptr;
  Rect to;
  std::atomic<int> state{0};
  std::optional<pdf::PageContent> content;
};

}  // namespace

// The state a set shares with the jobs it queued: a job outlives the set
// when no thread took it before the set was gone.
struct PdfPageSet::Impl {
  explicit Impl(const Sheet& s) : sheet(s) {}
  Sheet sheet;
  std::deque<SetPage> pages;  // only the adding thread grows it; a page stays where it is
  std::mutex mutex;
  std::condition_variable done;

  enum : int { kQueued = 0, kTaken = 1, kDone = 2 };

  // Converts the page when no thread has taken it yet.
  bool Take(SetPage& page) {
    int queued = kQueued;
    if (!page.state.compare_exchange_strong(queued, kTaken)) return false;
    try {
      page.content = ConvertPage(sheet, page.recording, page.to);
    } catch (...) {
      page.content.reset();
    }
    {
      std::lock_guard<std::mutex> lock(mutex);
      page.state = kDone;
    }
    done.notify_all();
    return true;
  }
  void Await(SetPage& page) {
    if (Take(page)) return;
    std::unique_lock<std::mutex> lock(mutex);
    done.wait(lock, [&] { return page.state == kDone; });
  }
};

PdfPageSet::PdfPageSet(int dpi, int widthHundredths, int heightHundredths) {
  EnsureGuiApplication();
  impl_ = std::make_shared<Impl>(Sheet(dpi, widthHundredths, heightHundredths));
}

PdfPageSet::~PdfPageSet() {
  // Pages still queued are left; those under way are waited for, since
  // they read their recordings.
  for (SetPage& page : impl_->pages) {
    int queued = Impl::kQueued;
    if (page.state.compare_exchange_strong(queued, Impl::kDone)) continue;
    std::unique_lock<std::mutex> lock(impl_->mutex);
    impl_->done.wait(lock, [&] { return page.state == Impl::kDone; });
  }
  // The pages' contents (plain memory, no recording's) are let go in the
  // background: a long report's thousands of streams and font maps.
  std::shared_ptr<Impl> contents = std::move(impl_);
  pdf::RunInBackground([contents] {});
}

void PdfPageSet::Add(const Recording& recording, const Rect& to) {
  SetPage& page = impl_->pages.emplace_back();
  page.recording = &recording;
  page.to = to;
  std::shared_ptr<Impl> state = impl_;
  SetPage* at = &page;
  // Without a processor to spare, the page is converted by the document.
  pdf::RunInBackground([state, at] { state->Take(*at); });
}

size_t PdfPageSet::Count() const { return impl_->pages.size(); }

// The pages of a document as they come: drawn straight into a page of the
// document's own device (BeginPage), a recording converted when the
// document is finished, in a pool of threads, or a page of a set.
struct PdfDocument::Impl {
  std::string path;
  Sheet sheet{96, 827, 1169};
  std::u16string title;
  long long created = 0;  // when the document was begun, seconds since 1970
  int fd = -1;
  bool failed = false;  // the file could not be opened
  bool finished = false;
  struct Page {
    std::optional<pdf::PageContent> content;
    const Recording* recording = nullptr;
    Rect to;
    PdfPageSet::Impl* set = nullptr;  // the page is set->pages[index]
    size_t index = 0;
  };
  std::vector<Page> pages;
  size_t openPage = 0;  // the page the device draws, when there is a painter
  std::unique_ptr<pdf::PageDevice> device;
  std::unique_ptr<QPainter> painter;
  std::unique_ptr<PainterContext> context;

  bool Open() {
    if (fd >= 0) return true;
    if (failed || finished) return false;
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    failed = fd < 0;
    return !failed;
  }
  // Room for further pages, answering the first one's index: after the
  // page drawn straight so far, if any, the device going on with a page
  // after them.
  size_t Append(size_t count) {
    const size_t at = pages.size();
    if (!context) {
      pages.resize(at + count);
      return at;
    }
    pages[openPage].content = device->TakePage();
    openPage = at + count;
    pages.resize(at + count + 1);
    return at;
  }
};

PdfDocument::PdfDocument(const std::string& path, int dpi, int widthHundredths, int heightHundredths)
    : impl_(std::make_unique<Impl>()) {
  EnsureGuiApplication();
  impl_->path = path;
  impl_->created = static_cast<long long>(std::time(nullptr));
  impl_->sheet = Sheet(dpi, widthHundredths, heightHundredths);
}

PdfDocument::~PdfDocument() { Finish(); }

void PdfDocument::SetTitle(const std::u16string& title) { impl_->title = title; }

DrawContext* PdfDocument::BeginPage() {
  if (impl_->context) return impl_->context.get();
  if (!impl_->Open()) return nullptr;
  const Sheet& sheet = impl_->sheet;
  impl_->device = std::make_unique<pdf::PageDevice>(sheet.pixels.cx, sheet.pixels.cy, sheet.dpi, sheet.widthPt,
                                                    sheet.heightPt);
  impl_->painter = std::make_unique<QPainter>();
  if (!impl_->painter->begin(impl_->device.get())) return nullptr;
  impl_->openPage = impl_->pages.size();
  impl_->pages.emplace_back();
  impl_->context =
      std::make_unique<PainterContext>(impl_->painter.get(), sheet.dpi, sheet.dpi, GetPageSize(), false, -1);
  return impl_->context.get();
}

bool PdfDocument::NewPage() {
  if (!impl_->context) return false;
  impl_->pages[impl_->openPage].content = impl_->device->TakePage();
  impl_->openPage = impl_->pages.size();
  impl_->pages.emplace_back();
  return true;
}

bool PdfDocument::AddRecordedPage(const Recording& recording, const Rect& to) {
  if (!impl_->Open()) return false;
  Impl::Page& page = impl_->pages[impl_->Append(1)];
  page.recording = &recording;
  page.to = to;
  return true;
}

bool PdfDocument::AddPages(const PdfPageSet& set) {
  PdfPageSet::Impl& from = set.GetImpl();
  if (!(from.sheet == impl_->sheet)) return false;
  if (!impl_->Open()) return false;
  const size_t count = from.pages.size();
  if (count == 0) return true;
  const size_t at = impl_->Append(count);
  for (size_t i = 0; i < count; ++i) {
    impl_->pages[at + i].set = &from;
    impl_->pages[at + i].index = i;
  }
  return true;
}

bool PdfDocument::Finish() {
  Impl& in = *impl_;
  if (in.finished) return false;
  in.finished = true;
  if (in.context) {
    in.context.reset();
    in.pages[in.openPage].content = in.device->TakePage();
    in.painter->end();
    in.painter.reset();
  }
  if (in.fd < 0) return false;
  bool ok = !in.pages.empty();
  try {
    // Recorded pages, each played into a page of its own.
    std::vector<size_t> todo;
    for (size_t i = 0; i < in.pages.size(); ++i)
      if (!in.pages[i].content && !in.pages[i].set) todo.push_back(i);
    std::atomic<bool> failed{false};
    pdf::RunParallel(todo.size(), [&](size_t k) {
      Impl::Page& page = in.pages[todo[k]];
      try {
        page.content = ConvertPage(in.sheet, page.recording, page.to);
      } catch (...) {
        failed = true;
      }
    });
    // Pages of sets: those no thread has taken yet are converted here, then
    // those under way waited for.
    for (Impl::Page& page : in.pages)
      if (page.set) page.set->Take(page.set->pages[page.index]);
    for (Impl::Page& page : in.pages)
      if (page.set) page.set->Await(page.set->pages[page.index]);
    std::vector<const pdf::PageContent*> pages;
    pages.reserve(in.pages.size());
    for (const Impl::Page& page : in.pages) {
      const std::optional<pdf::PageContent>& content =
          page.set ? page.set->pages[page.index].content : page.content;
      if (!content) failed = true;
      else pages.push_back(&*content);
    }
    ok = ok && !failed;
    if (ok) {
      const std::string bytes = pdf::WriteDocument(pages, in.title, "zadoravo", in.created);
      pages.clear();
      in.pages.clear();
      size_t done = 0;
      while (done < bytes.size()) {
        const ssize_t n = ::write(in.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
          ok = false;
          break;
        }
        done += static_cast<size_t>(n);
      }
    }
  } catch (...) {
    ok = false;
  }
  // A full disk may only show when the data reach it.
  ok = ::fsync(in.fd) == 0 && ok;
  ok = ::close(in.fd) == 0 && ok;
  in.fd = -1;
  return ok && IsWholePdfFile(in.path);
}

void SetSummedTextWidths(bool on) { g_summedWidths = on; }

bool IsWholePdfFile(const std::string& nativePath) {
  std::ifstream in(nativePath, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 16) return false;
  char head[5] = {};
  in.seekg(0);
  if (!in.read(head, 5) || std::memcmp(head, "%PDF-", 5) != 0) return false;
  const std::streamoff tailSize = std::min<std::streamoff>(size, 1024);
  std::string tail(static_cast<size_t>(tailSize), '\0');
  in.seekg(size - tailSize);
  if (!in.read(tail.data(), tailSize)) return false;
  const size_t eof = tail.rfind("%%EOF");
  if (eof == std::string::npos) return false;
  // Nothing but line ends may follow the mark.
  if (tail.find_first_not_of("\r\n \t", eof + 5) != std::string::npos) return false;
  const size_t xref = tail.rfind("startxref");
  return xref != std::string::npos && xref < eof;
}

Size PdfDocument::GetPageSize() const { return impl_->sheet.pixels; }

// PrinterJob

struct PrinterJob::Impl {
  std::unique_ptr<QPrinter> printer;
  std::unique_ptr<QPainter> painter;
  std::unique_ptr<PainterContext> context;
};

PrinterJob::PrinterJob(const std::string& name) : impl_(std::make_unique<Impl>()) {
  EnsureGuiApplication();
  impl_->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (!name.empty()) impl_->printer->setPrinterName(QString::fromStdString(name));
}

PrinterJob::~PrinterJob() { End(); }

bool PrinterJob::IsValid() const { return impl_->printer && impl_->printer->isValid(); }

void PrinterJob::SetOutputFile(const std::string& path) {
  impl_->printer->setOutputFormat(QPrinter::PdfFormat);
  impl_->printer->setOutputFileName(QString::fromStdString(path));
}

void PrinterJob::SetCopies(int copies) { impl_->printer->setCopyCount(std::max(1, copies)); }

void PrinterJob::SetGrayscale(bool on) { impl_->printer->setColorMode(on ? QPrinter::GrayScale : QPrinter::Color); }

DrawContext* PrinterJob::Begin(const std::u16string& jobName) {
  if (impl_->context) return impl_->context.get();
  impl_->printer->setDocName(ToQt(jobName));
  impl_->painter = std::make_unique<QPainter>();
  if (!impl_->painter->begin(impl_->printer.get())) return nullptr;
  const int dpi = impl_->printer->resolution();
  const int colours = impl_->printer->colorMode() == QPrinter::GrayScale ? 2 : -1;
  impl_->context = std::make_unique<PainterContext>(impl_->painter.get(), dpi, dpi,
                                                    Size{impl_->printer->width(), impl_->printer->height()}, true,
                                                    colours);
  return impl_->context.get();
}

bool PrinterJob::NewPage() { return impl_->context && impl_->printer->newPage(); }

bool PrinterJob::End() {
  impl_->context.reset();
  bool ok = true;
  if (impl_->painter && impl_->painter->isActive()) ok = impl_->painter->end();
  impl_->painter.reset();
  return ok;
}

// A context over a painter that someone else began (a window's paint event,
// platform/ui/PaintWindow.cpp); the painter outlives the context.
std::unique_ptr<DrawContext> MakePainterContext(QPainter* painter, int dpiX, int dpiY, Size size) {
  return std::make_unique<PainterContext>(painter, dpiX, dpiY, size, false, -1);
}

}  // namespace plat
