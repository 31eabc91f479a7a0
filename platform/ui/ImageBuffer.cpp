// The off-screen image target: 32-bit pixels drawn through a context, read
// back pixel by pixel, compared, and saved as PNG or bitmap files.
#include <QImage>
#include <QPainter>
#include <QString>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/ui/Application.h"
#include "platform/ui/DrawTargets.h"
#include "platform/ui/detail/PainterContext.h"

namespace plat {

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
  QPainter* p = painter.get();
  return detail::MakeTargetContext(p, impl_->dpiX, impl_->dpiY, Size{Width(), Height()}, false, -1,
                                   std::move(painter));
}

int ImageBuffer::Width() const { return impl_->image.width(); }
int ImageBuffer::Height() const { return impl_->image.height(); }
void ImageBuffer::Fill(Color c) { impl_->image.fill(QColor(RedOf(c), GreenOf(c), BlueOf(c))); }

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

}  // namespace plat
