// Pictures as our PDF pages hold them: 8-bit RGB samples and, when not
// opaque, alpha samples, both deflated, with a hash so that a picture drawn
// again is written once.
#include <QImage>

#include <algorithm>

#include "platform/ui/PdfEngine.h"
#include "platform/ui/detail/PdfSyntax.h"

namespace plat::pdf {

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

}  // namespace plat::pdf
