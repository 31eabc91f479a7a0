// What a painting context paints through: a painter, or a list of the
// painter's calls kept to be played into another painter later (the calls
// of a recording). Internal to platform/ui's drawing targets.
#pragma once
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLine>
#include <QList>
#include <QPainter>
#include <QPen>
#include <QPicture>
#include <QPolygon>
#include <QRegion>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/ui/DrawTargets.h"

namespace plat {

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
  virtual void setClipRegion(const QRegion& r) = 0;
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
  void setClipRegion(const QRegion& r) override { p_->setClipRegion(r); }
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
    RenderHint, Pen, Brush, Font, BgMode, Background, ClipRect, ClipRegion, NoClip, Save, Restore, Translate, Rotate,
    Scale,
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
  void setClipRegion(const QRegion& r) override {
    regions_.push_back(r);
    Add({Kind::ClipRegion, 0, 0, 0, 0, 0, regions_.size() - 1});
  }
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
  std::vector<QRegion> regions_;
};

}  // namespace plat
