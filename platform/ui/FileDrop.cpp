#include "platform/ui/FileDrop.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "platform/ui/detail/Bridge.h"

namespace plat {
using namespace detail;

namespace {

class DropFilter : public QObject {
 public:
  DropFilter(QWidget* w, std::function<void(const std::vector<std::string>&)> h) : QObject(w), handler(std::move(h)) {
    setObjectName(QStringLiteral("plat-drop"));
  }
  std::function<void(const std::vector<std::string>&)> handler;

  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* de = static_cast<QDropEvent*>(e);
        if (de->mimeData()->hasUrls()) {
          de->acceptProposedAction();
          return true;
        }
        return false;
      }
      case QEvent::Drop: {
        auto* de = static_cast<QDropEvent*>(e);
        std::vector<std::string> paths;
        for (const QUrl& u : de->mimeData()->urls())
          if (u.isLocalFile()) paths.push_back(u.toLocalFile().toStdString());
        de->acceptProposedAction();
        auto h = handler;  // the handler may disable the drop
        if (h) h(paths);
        return true;
      }
      default:
        return false;
    }
  }
};

DropFilter* FilterOf(QWidget* w) { return w ? w->findChild<DropFilter*>(QStringLiteral("plat-drop"), Qt::FindDirectChildrenOnly) : nullptr; }

}  // namespace

bool EnableFileDrop(Window& window, std::function<void(const std::vector<std::string>&)> handler) {
  QWidget* w = WidgetOf(&window);
  if (!w) return false;
  DropFilter* f = FilterOf(w);
  if (!f) {
    f = new DropFilter(w, std::move(handler));
    w->installEventFilter(f);
  } else {
    f->handler = std::move(handler);
  }
  w->setAcceptDrops(true);
  return true;
}

void DisableFileDrop(Window& window) {
  QWidget* w = WidgetOf(&window);
  if (!w) return;
  w->setAcceptDrops(false);
  delete FilterOf(w);
}

bool SimulateFileDrop(Window& window, const std::vector<std::string>& paths) {
  QWidget* w = WidgetOf(&window);
  if (!w || !w->acceptDrops()) return false;
  QMimeData mime;
  QList<QUrl> urls;
  for (const std::string& p : paths) urls << QUrl::fromLocalFile(QString::fromStdString(p));
  mime.setUrls(urls);
  QPoint at(w->width() / 2, w->height() / 2);
  QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &drop);
  return drop.isAccepted();
}

}  // namespace plat
