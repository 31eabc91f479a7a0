// Recordings, our stand-in for metafiles: the painter's calls kept as they
// were made and played back into any sink, stored as a picture's bytes and
// read back from them.
#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <QPicture>

#include <string>

#include "platform/ui/Application.h"
#include "platform/ui/DrawTargets.h"
#include "platform/ui/detail/PaintSinks.h"
#include "platform/ui/detail/PainterContext.h"

namespace plat {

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
  return detail::MakeRecordingContext(&impl_->ops, dpiX, dpiY, Size{width, height});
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
      case Kind::ClipRegion: to.setClipRegion(regions_[op.item]); break;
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

}  // namespace plat
