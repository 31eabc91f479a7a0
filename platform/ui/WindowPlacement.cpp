#include "platform/ui/WindowPlacement.h"

#include <QMdiSubWindow>
#include <QWidget>

#include "platform/ui/detail/Bridge.h"

namespace plat {
using namespace detail;

namespace {
// MDI child frames keep their client widget as the window; the placement is
// that of the sub-window around it.
QWidget* PlacedWidget(const Window& w) {
  QWidget* q = WidgetOf(&w);
  if (!q) return nullptr;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(q->parentWidget())) return sub;
  return q;
}
}  // namespace

bool GetWindowPlacement(const Window& window, WindowPlacement& out) {
  QWidget* q = PlacedWidget(window);
  if (!q) return false;
  out.length = 44;
  out.flags = 0;
  if (q->isMinimized()) out.showCmd = SW_SHOWMINIMIZED;
  else if (q->isMaximized()) out.showCmd = SW_SHOWMAXIMIZED;
  else if (!q->isVisible()) out.showCmd = SW_HIDE;
  else out.showCmd = SW_SHOWNORMAL;
  // The normal rectangle of a top-level window is its own area without the
  // frame the window manager draws around it, the rectangle SetWindowPlacement
  // gives back exactly: a frame's size is known only once the window manager
  // has framed the window, so a frame rectangle saved and restored would move
  // the window by the frame's size at every start. A maximised or minimised
  // window reports the rectangle it returns to.
  QRect g = q->geometry();
  if (q->isWindow() && (q->isMaximized() || q->isMinimized() || q->isFullScreen())) {
    QRect normal = q->normalGeometry();
    if (normal.isValid() && !normal.isEmpty()) g = normal;
  }
  out.normalPosition = {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
  out.minPosition = {-1, -1};
  out.maxPosition = {-1, -1};
  return true;
}

void SetWindowSize(Window& window, const Size& size) {
  QWidget* q = WidgetOf(&window);
  if (!q) return;
  bool fixed = q->minimumSize() == q->maximumSize() && q->minimumSize().isValid() && !q->minimumSize().isEmpty();
  if (fixed) q->setFixedSize(size.cx, size.cy);
  else q->resize(size.cx, size.cy);
}

void ShowWindowCmd(Window& window, int cmd) {
  QWidget* q = PlacedWidget(window);
  if (!q) return;
  switch (cmd) {
    case SW_HIDE: q->hide(); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE: q->showMinimized(); break;
    case SW_SHOWMAXIMIZED: q->showMaximized(); break;
    case SW_RESTORE:
    case SW_SHOWNORMAL: q->showNormal(); break;
    default: q->show(); break;
  }
}

bool SetWindowPlacement(Window& window, const WindowPlacement& p) {
  QWidget* q = PlacedWidget(window);
  if (!q) return false;
  const Rect& r = p.normalPosition;
  if (r.Width() > 0 && r.Height() > 0) {
    if (q->isMaximized() || q->isMinimized()) q->showNormal();
    // Placed before it shows, so the window manager maps it where it was.
    q->setGeometry(r.left, r.top, r.Width(), r.Height());
  }
  ShowWindowCmd(window, static_cast<int>(p.showCmd));
  return true;
}

}  // namespace plat
