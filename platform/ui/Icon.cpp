#include "platform/ui/Icon.h"

#include <QLabel>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Resources.h"
#include "platform/ui/Application.h"
#include "platform/ui/detail/IconImage.h"

namespace plat {
namespace {

Icon FromImage(QImage image, int64_t resourceId) {
  if (image.isNull()) return {};
  auto impl = std::make_shared<Icon::Impl>();
  impl->image = image.convertToFormat(QImage::Format_ARGB32);
  impl->resourceId = resourceId;
  return Icon(std::move(impl));
}

}  // namespace

Icon Icon::Load(int64_t resourceId) { return Load(Resources(), resourceId); }

Icon Icon::Load(const ResourceModule& module, int64_t resourceId) {
  const IconResource* r = module.FindIcon(resourceId);
  if (!r) return {};
  // Every window that shows an icon loads it (a report window's tool bar a
  // dozen), and decoding the picture was most of it: a picture decoded once
  // is shared by every later load of the same bytes under the same id.
  struct SDecoded {
    int64_t id;
    std::string bytes;
    Icon icon;
  };
  static std::mutex mutex;
  static std::vector<SDecoded> decoded;
  const std::string_view bytes(reinterpret_cast<const char*>(r->data.data()), r->data.size());
  {
    const std::lock_guard<std::mutex> lock(mutex);
    for (const SDecoded& d : decoded)
      if (d.id == resourceId && d.bytes == bytes) return d.icon;
  }
  QImage image;
  image.loadFromData(reinterpret_cast<const uchar*>(r->data.data()), static_cast<int>(r->data.size()), "PNG");
  Icon icon = FromImage(std::move(image), resourceId);
  const std::lock_guard<std::mutex> lock(mutex);
  if (decoded.size() < 512) decoded.push_back({resourceId, std::string(bytes), icon});
  return icon;
}

Icon Icon::FromFile(const std::string& nativePath) {
  return FromImage(QImage(QString::fromStdString(nativePath)), 0);
}

int64_t Icon::GetResourceId() const { return impl_ ? impl_->resourceId : 0; }

Size Icon::GetSize() const { return impl_ ? Size{impl_->image.width(), impl_->image.height()} : Size{}; }

Color Icon::GetPixel(int x, int y, int* alpha) const {
  QRgb p = impl_ && impl_->image.valid(x, y) ? impl_->image.pixel(x, y) : 0;
  if (alpha) *alpha = qAlpha(p);
  return Rgb(qRed(p), qGreen(p), qBlue(p));
}

bool operator==(const Icon& a, const Icon& b) {
  if (a.impl_ == b.impl_) return true;
  if (!a.impl_ || !b.impl_) return false;
  return a.impl_->image == b.impl_->image;
}

namespace detail {

QPixmap PixmapOf(const Icon& icon) {
  if (!icon.GetImpl()) return {};
  EnsureGuiApplication();
  return QPixmap::fromImage(icon.GetImpl()->image);
}

QIcon QIconOf(const Icon& icon) {
  QPixmap p = PixmapOf(icon);
  return p.isNull() ? QIcon() : QIcon(p);
}

void ShowLabelImage(QWidget* w, const Icon& icon) {
  auto* label = qobject_cast<QLabel*>(w);
  if (!label) return;
  if (icon.IsNull()) label->clear();
  else label->setPixmap(PixmapOf(icon));
}

}  // namespace detail
}  // namespace plat
