#include "platform/ui/DeferredCall.h"

#include <QCoreApplication>
#include <QTimer>

#include "platform/ui/Application.h"

namespace plat {
void CallLater(std::function<void()> f) {
  EnsureGuiApplication();
  QTimer::singleShot(0, QCoreApplication::instance(), [f = std::move(f)] { f(); });
}
}  // namespace plat
