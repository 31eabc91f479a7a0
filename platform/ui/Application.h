// The GUI application: the one Qt application object of the process, the
// message loop with its idle hook, the main window, and one-shot and periodic
// timers on the UI thread.
#pragma once
#include <exception>
#include <functional>
#include <memory>

namespace plat {

class Window;
class Icon;

// Creates the application object on first use. The C run-time locale is
// left as it was (the program sets it itself, see Locale.h).
void EnsureGuiApplication();
bool HasGuiApplication();

// Runs the message loop until QuitMessageLoop; answers its exit code.
// QuitMessageLoop does nothing while the loop does not run.
int RunMessageLoop();
void QuitMessageLoop(int exitCode = 0);
// Handles the events waiting now (and those they post), then returns.
void ProcessPendingEvents();

// With a handler installed, an exception that escapes an event handler (a
// command, a timer, an idle call) is caught where the event was delivered
// and handed to it, instead of unwinding through the toolkit. The handler
// usually stores it and ends the message loop, so that the program meets it
// where RunMessageLoop returns. Without one the exception propagates.
void SetEventExceptionHandler(std::function<void(std::exception_ptr)> handler);

// Called when the message loop is about to wait: count is 0 after each
// message and grows while the hook answers true (it is then called again
// before the loop waits).
void SetIdleHook(std::function<bool(long count)> hook);

// The desktop session is ending: the query answers whether it may end
// (false asks the session manager to cancel). QuerySessionEnd runs the
// installed query as the session manager would; true without one.
void SetSessionEndQuery(std::function<bool()> query);
bool QuerySessionEnd();

// Termination asked from outside the program (SIGTERM, SIGHUP: a desktop
// log-out, kill, a service manager, a closed terminal): `handler` runs on the
// UI thread, from the message loop (a modal loop too), with the signal's
// number, and decides how the program ends. A signal that comes while the
// UI thread has not yet taken the one before takes the action installed
// before (see Signals.h). A null handler gives the signals their earlier
// actions back.
void SetTerminationRequestHandler(std::function<void(int sig)> handler);

// Whether a modal dialog or message box is open now.
bool IsModalLoopRunning();
// Gives the innermost modal dialog or message box its Cancel (a message box
// without one its No or OK), as Escape would; nothing without one.
void CancelInnermostModal();

// The icon of every window that has none of its own (MDI child frames,
// dialogs, the event log): the program's, not the toolkit's.
void SetApplicationIcon(const Icon& icon);

void SetMainWindow(Window* window);
Window* GetMainWindow();
// The window that has the keyboard focus (its permanent object or handle).
Window* GetFocusWindow();
// Whether the keyboard focus lies in the window or in any widget inside it
// (also one the program made no window handle for), so that typing reaches
// it; while no window of the program is in front, whether it will once the
// main window is in front again.
bool HoldsKeyboardFocus(const Window& w);

// Vertical pixels per inch of the screen of the main window; 96 without one.
int GetScreenDpi();

// Timer on the UI thread. A periodic timer fires every interval until
// stopped; a one-shot timer fires once per Start. Destroying it stops it.
class Timer {
 public:
  Timer();
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  void Start(int milliseconds, bool periodic, std::function<void()> callback);
  void Stop();
  bool IsActive() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The cursor current when it was made (the application's override cursor, or
// none: each window's own); MakeCurrent shows that one again.
class SavedCursor {
 public:
  SavedCursor();
  void MakeCurrent() const;
  // The override cursor's shape now, -1 when there is none (for checks).
  static int CurrentShape();

 private:
  int shape_ = -1;
};

// Sets the wait cursor for its lifetime.
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace plat
