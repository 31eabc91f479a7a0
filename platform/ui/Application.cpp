#include "platform/ui/Application.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QPointer>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QStyleFactory>
#include <QTimer>
#include <clocale>
#include <string>

#include "platform/Signals.h"
#include "platform/ui/Icon.h"
#include "platform/ui/Window.h"
#include "platform/ui/detail/Bridge.h"
#include "platform/ui/detail/IconImage.h"

namespace plat {
namespace {

int g_argc = 1;
char g_arg0[] = "zadoravo";
char* g_argv[] = {g_arg0, nullptr};

struct IdleState {
  std::function<bool(long)> hook;
  long count = 0;
  bool selfWake = false;
  bool connected = false;
};
IdleState& Idle() {
  static IdleState s;
  return s;
}

Window* g_mainWindow = nullptr;

std::function<void(std::exception_ptr)>& ExceptionHandler() {
  static std::function<void(std::exception_ptr)> handler;
  return handler;
}

// The application object: delivers every event under the exception handler.
class GuardedApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    if (!ExceptionHandler()) return QApplication::notify(receiver, event);
    try {
      return QApplication::notify(receiver, event);
    } catch (...) {
      auto handler = ExceptionHandler();
      if (handler) handler(std::current_exception());
      return true;
    }
  }
};

void ConnectIdle() {
  IdleState& s = Idle();
  if (s.connected || !QCoreApplication::instance()) return;
  QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
  if (!d) return;
  s.connected = true;
  QObject::connect(d, &QAbstractEventDispatcher::awake, [] {
    IdleState& st = Idle();
    if (st.selfWake) st.selfWake = false;
    else st.count = 0;
  });
  QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, [] {
    IdleState& st = Idle();
    if (!st.hook || st.selfWake) return;
    bool more = false;
    if (ExceptionHandler()) {
      try {
        more = st.hook(st.count++);
      } catch (...) {
        auto handler = ExceptionHandler();
        if (handler) handler(std::current_exception());
      }
    } else {
      more = st.hook(st.count++);
    }
    if (more) {
      st.selfWake = true;
      QTimer::singleShot(0, [] {});
    }
  });
}

}  // namespace

Color GetSysColor(SysColor which) {
  switch (which) {
    case SysColor::ButtonFace: return Rgb(240, 240, 240);
    case SysColor::Window: return Rgb(255, 255, 255);
    case SysColor::WindowText: return Rgb(0, 0, 0);
    case SysColor::GrayText: return Rgb(109, 109, 109);
    case SysColor::Highlight: return Rgb(0, 120, 215);
  }
  return 0;
}

void EnsureGuiApplication() {
  if (QCoreApplication::instance()) return;
  // Qt sets the C run-time locale from the environment; the program decides
  // its locale itself.
  std::string saved = std::setlocale(LC_ALL, nullptr);
  new GuardedApplication(g_argc, g_argv);
  std::setlocale(LC_ALL, saved.c_str());
  if (QStyle* st = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(st);
  QApplication::setQuitOnLastWindowClosed(false);
  ConnectIdle();
}

bool HasGuiApplication() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

namespace {
bool g_loopRunning = false;
}

int RunMessageLoop() {
  EnsureGuiApplication();
  g_loopRunning = true;
  const int code = QApplication::exec();
  g_loopRunning = false;
  return code;
}

void QuitMessageLoop(int exitCode) {
  // Outside the loop Qt would keep the request and end the next modal
  // dialog's loop at once.
  if (g_loopRunning && QCoreApplication::instance()) QCoreApplication::exit(exitCode);
}

void ProcessPendingEvents() {
  if (!QCoreApplication::instance()) return;
  for (int i = 0; i < 4; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void SetIdleHook(std::function<bool(long)> hook) {
  Idle().hook = std::move(hook);
  Idle().count = 0;
  ConnectIdle();
}

void SetEventExceptionHandler(std::function<void(std::exception_ptr)> handler) {
  ExceptionHandler() = std::move(handler);
}

namespace {
std::function<bool()>& SessionEndQuery() {
  static std::function<bool()> q;
  return q;
}
}  // namespace

void SetSessionEndQuery(std::function<bool()> query) {
  EnsureGuiApplication();
  SessionEndQuery() = std::move(query);
#if QT_CONFIG(sessionmanager)
  static bool connected = false;
  if (!connected) {
    connected = true;
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp, [](QSessionManager& manager) {
      if (!QuerySessionEnd()) manager.cancel();
    });
  }
#endif
}

bool QuerySessionEnd() {
  std::function<bool()> q = SessionEndQuery();
  return q ? q() : true;
}

namespace {
struct TerminationWatch {
  std::function<void(int)> handler;
  QPointer<QSocketNotifier> notifier;
};
TerminationWatch& Termination() {
  static TerminationWatch w;
  return w;
}
}  // namespace

void SetTerminationRequestHandler(std::function<void(int sig)> handler) {
  TerminationWatch& w = Termination();
  w.handler = std::move(handler);
  if (!w.handler) {
    delete w.notifier.data();
    StopWatchingTerminationSignals();
    return;
  }
  if (w.notifier) return;
  EnsureGuiApplication();
  static const int kSignals[] = {SIGTERM, SIGHUP};
  const int fd = WatchTerminationSignals(kSignals, 2);
  if (fd < 0) return;
  w.notifier = new QSocketNotifier(fd, QSocketNotifier::Read, qApp);
  QObject::connect(w.notifier.data(), &QSocketNotifier::activated, qApp, [] {
    const int sig = TakeTerminationSignal();
    std::function<void(int)> h = Termination().handler;  // the handler may replace itself
    if (sig && h) h(sig);
  });
}

bool IsModalLoopRunning() { return HasGuiApplication() && QApplication::activeModalWidget() != nullptr; }

void CancelInnermostModal() {
  if (!HasGuiApplication()) return;
  if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
}

void SetApplicationIcon(const Icon& icon) {
  EnsureGuiApplication();
  QApplication::setWindowIcon(detail::QIconOf(icon));
}

void SetMainWindow(Window* window) { g_mainWindow = window; }
Window* GetMainWindow() { return g_mainWindow && g_mainWindow->Exists() ? g_mainWindow : nullptr; }

Window* GetFocusWindow() { return detail::HandleOf(QApplication::focusWidget()); }

bool HoldsKeyboardFocus(const Window& w) {
  QWidget* top = detail::WidgetOf(&w);
  if (!top) return false;
  // While another program (or nothing, off screen) is in front, the widget
  // the window will give the keys to when it is in front again.
  QWidget* focus = QApplication::focusWidget();
  if (!focus) focus = top->window()->focusWidget();
  return focus && (focus == top || top->isAncestorOf(focus));
}

int GetScreenDpi() {
  Window* m = GetMainWindow();
  QWidget* w = detail::WidgetOf(m);
  return w ? w->logicalDpiY() : 96;
}

struct Timer::Impl {
  QPointer<QTimer> timer;
  std::function<void()> callback;
};

Timer::Timer() : impl_(std::make_unique<Impl>()) {}
Timer::~Timer() {
  Stop();
  delete impl_->timer.data();
}

void Timer::Start(int ms, bool periodic, std::function<void()> callback) {
  EnsureGuiApplication();
  impl_->callback = std::move(callback);
  if (!impl_->timer) {
    impl_->timer = new QTimer();
    QObject::connect(impl_->timer.data(), &QTimer::timeout, [this] {
      auto cb = impl_->callback;  // the callback may restart or stop this timer
      if (cb) cb();
    });
  }
  impl_->timer->setSingleShot(!periodic);
  impl_->timer->start(ms < 0 ? 0 : ms);
}

void Timer::Stop() {
  if (impl_->timer) impl_->timer->stop();
}

bool Timer::IsActive() const { return impl_->timer && impl_->timer->isActive(); }

SavedCursor::SavedCursor() : shape_(CurrentShape()) {}

int SavedCursor::CurrentShape() {
  if (!HasGuiApplication()) return -1;
  const QCursor* c = QApplication::overrideCursor();
  return c ? static_cast<int>(c->shape()) : -1;
}

void SavedCursor::MakeCurrent() const {
  if (!HasGuiApplication()) return;
  // The override stack belongs to whoever pushed it: its top is changed, never
  // popped, so their restore stays balanced.
  if (!QApplication::overrideCursor() || CurrentShape() == shape_) return;
  QApplication::changeOverrideCursor(QCursor(shape_ < 0 ? Qt::ArrowCursor : static_cast<Qt::CursorShape>(shape_)));
}

WaitCursor::WaitCursor() {
  if (HasGuiApplication()) QApplication::setOverrideCursor(Qt::WaitCursor);
}
WaitCursor::~WaitCursor() {
  if (HasGuiApplication()) QApplication::restoreOverrideCursor();
}

}  // namespace plat
