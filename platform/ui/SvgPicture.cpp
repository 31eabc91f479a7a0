#include "platform/ui/SvgPicture.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QSvgGenerator>

#include <memory>

#include "platform/ui/DrawTargets.h"
#include "platform/ui/detail/PainterContext.h"

namespace plat {

std::string RenderSvg(int width, int height, const std::u16string& title,
                      const std::function<void(DrawContext&)>& draw) {
  if (width <= 0 || height <= 0) return {};
  QByteArray bytes;
  QBuffer out(&bytes);
  out.open(QIODevice::WriteOnly);
  QSvgGenerator gen;
  gen.setOutputDevice(&out);
  gen.setSize(QSize(width, height));
  gen.setViewBox(QRect(0, 0, width, height));
  gen.setResolution(96);
  gen.setTitle(QString::fromStdU16String(title));
  {
    QPainter painter;
    if (!painter.begin(&gen)) return {};
    {
      auto dc = MakePainterContext(&painter, 96, 96, Size{width, height});
      draw(*dc);
    }
    painter.end();
  }
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

bool SetClipboardPicture(const std::string& svg, const ImageBuffer& picture) {
  if (!QApplication::instance()) return false;
  QClipboard* clip = QApplication::clipboard();
  if (!clip) return false;
  auto* data = new QMimeData;
  data->setData(QStringLiteral("image/svg+xml"), QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
  // The picture travels through a PNG file's bytes, which every reader of
  // the clipboard's images understands.
  QImage image(picture.Width(), picture.Height(), QImage::Format_RGB32);
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const Color c = picture.GetPixel(x, y);
      image.setPixel(x, y, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    }
  data->setImageData(image);
  clip->setMimeData(data);
  return true;
}
}  // namespace plat
