#include "platform/ui/ScreenGeometry.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QWidget>
#include <cmath>

#include "platform/ui/Application.h"
#include "platform/ui/detail/Bridge.h"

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

ScreenMetrics GetActiveScreenMetrics() {
  ScreenMetrics m;
  if (!QGuiApplication::instance()) return m;
  QScreen* s = nullptr;
  if (QWidget* active = QApplication::activeWindow()) s = active->screen();
  if (!s)
    if (QWidget* main = detail::WidgetOf(GetMainWindow())) s = main->screen();
  if (!s) s = QGuiApplication::primaryScreen();
  if (!s) return m;
  const double dpiX = s->logicalDotsPerInchX(), dpiY = s->logicalDotsPerInchY();
  if (dpiX >= 1) m.dpiX = static_cast<int>(std::lround(dpiX));
  if (dpiY >= 1) m.dpiY = static_cast<int>(std::lround(dpiY));
  // Qt scales both axes alike: the monitor's pixels per logical pixel.
  const double ratio = s->devicePixelRatio();
  if (ratio > 0) m.scaleX = m.scaleY = ratio;
  return m;
}
}  // namespace plat
