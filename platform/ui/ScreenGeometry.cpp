#include "platform/ui/ScreenGeometry.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace plat {
Point GetCursorScreenPos() {
  const QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

Rect GetScreenAreaAt(Point p) {
  if (!QGuiApplication::instance()) return {};
  QScreen* s = QGuiApplication::screenAt(QPoint(p.x, p.y));
  if (!s) s = QGuiApplication::primaryScreen();
  if (!s) return {};
  const QRect r = s->availableGeometry();
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}
}  // namespace plat
