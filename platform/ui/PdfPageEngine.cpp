// The paint engine of one PDF page: QPainter's calls turned into the page's
// content stream (paths, text as glyph ids of embedded fonts, pictures,
// hatch patterns), and the paint device that carries it.
#include "platform/ui/PdfEngine.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <mutex>

#include "platform/ui/detail/PdfSyntax.h"
#include "platform/ui/detail/PdfTextShaping.h"

namespace plat::pdf {

namespace {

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

}  // namespace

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
        char glyph[6] = {'<', 0, 0, 0, 0, '>'};
        Hex4Into(glyph + 1, run.glyphs[i]);
        ops_.append(glyph, sizeof glyph);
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

}  // namespace plat::pdf
