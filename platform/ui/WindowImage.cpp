#include "platform/ui/WindowImage.h"

#include <QPixmap>
#include <QWidget>

#include "platform/ui/detail/Bridge.h"

namespace plat {

bool SaveWindowImage(const Window& window, const std::string& nativePath) {
  QWidget* w = detail::WidgetOf(&window);
  if (!w) return false;
  const QPixmap picture = w->grab();
  return !picture.isNull() && picture.save(QString::fromStdString(nativePath));
}

}  // namespace plat
