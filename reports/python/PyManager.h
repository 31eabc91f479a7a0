// CPyManager: the one embedded interpreter of the program. A worker thread
// starts Python, keeps it (and its global lock) for the life of the process
// and runs the posted tasks one at a time in arrival order; no other thread
// ever calls into Python. CPyScriptBase is the base of every such task.
//
// Callers never wait without limit: WaitForTask waits on the task's
// completion semaphore with a time limit from the settings, lets the user
// stop a long script (a progress dialog after about a second, when a window
// system is up) and raises an exception inside a script that is to stop. A
// script that does not end after that is given up: its results are dropped
// and Python stays busy (later tasks are refused) until the program restarts.
// The program closes normally all the same: nothing joins the worker.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "core/FileSpec.h"
#include "core/Str.h"
#include "services/Semaphore.h"

class CReport;
class CUDRScriptBase;

// String ids of the interpreter's messages.
enum : unsigned {
  IDS_PY_UNAVAILABLE = 1770,      // Python with numpy and scipy is not available
  IDS_PY_START_FAILED = 1778,     // event log: why Python could not start
  IDS_PY_STOPPED = 3068,          // the user stopped the script
  IDS_PY_TIME_LIMIT = 3069,       // the time limit ended the script (%1% seconds)
  IDS_PY_BUSY = 3074,             // a script did not stop; restart to run scripts again
  IDS_PY_RUNNING = 3078,          // progress text naming the script
  IDS_PY_STARTING = 1780,         // progress text while the interpreter starts
  IDS_PY_START_SLOW = 1765,       // event log: not started in time, waited for again later
  IDD_PY_PROGRESS = 1776,         // progress dialog: text 100, Stop = IDCANCEL
};

// Why a waiting caller ended a task early.
enum class EPyStop : int { kNone = 0, kUser = 1, kTimeLimit = 2 };

class CPyScriptBase {
 public:
  CPyScriptBase();
  CPyScriptBase(const CPyScriptBase&) = delete;
  CPyScriptBase& operator=(const CPyScriptBase&) = delete;
  virtual ~CPyScriptBase();

  // The task's work, on the interpreter thread.
  virtual bool Run() = 0;
  virtual void OnRunSucceeded() {}
  virtual void OnRunFailed() {}
  // The name the progress dialog shows.
  virtual CStr GetTaskName() const { return CStr(); }
  // What the progress dialog says while the task is waited for: that the
  // script of this name runs.
  virtual CStr GetProgressText() const;
  // Released once when the task has ended (or could not run); WaitForTask waits on it.
  virtual NThread::CSemaphore* GetCompletion() { return nullptr; }

  // The task's own lock: held while it exchanges data with the interpreter
  // and while the waiter gives it up, so a given-up task never writes.
  std::recursive_mutex& Mutex() { return mutex_; }

  // Set by the waiter (any thread); read by the interpreter thread's stop hook.
  void RequestStop(EPyStop why);
  EPyStop GetStopReason() const { return static_cast<EPyStop>(stop_.load()); }
  // The waiter gave up on the task: its results must not reach a report.
  // Take Mutex() before testing it where results are written.
  bool IsGivenUp() const { return givenUp_.load(); }
  void SetGivenUp() { givenUp_.store(true); }
  // The task was not run at all (Python busy or unavailable).
  bool WasRefused() const { return refused_.load(); }
  void SetRefused() { refused_.store(true); }

  // Makes a task that has ended ready to be posted again (the unified
  // method runs its one script object many times): no stop asked, not given
  // up or refused, its completion not yet signalled. Only while no run of it
  // is under way.
  void PrepareRerun();

  // The interpreter thread's hook: asks Python to raise in the running
  // script. Installed by the manager.
  static void SetStopHook(std::function<void()> hook);

 private:
  std::recursive_mutex mutex_;
  std::atomic<int> stop_{0};
  std::atomic<bool> givenUp_{false};
  std::atomic<bool> refused_{false};
};

class CPyManager {
 public:
  // The first call decides; later calls change nothing and answer false.
  static bool SetPythonHome(const CFileSpec& home);
  // Empty while the default is in force.
  static CFileSpec GetPythonHome();
  static bool IsPythonHomeSet();
  static void ResetForTests();

  // Appends the task to the queue; it does not wait. A busy or failed
  // interpreter refuses the task at once (its completion is released).
  void Post(std::shared_ptr<CPyScriptBase> task);
  bool IsInitialized() const;
  // A given-up script still holds the interpreter.
  bool IsBusy() const { return busy_.load(); }
  // Why the interpreter could not start (empty when it did).
  CStr GetStartError() const;
  // A start whose import of numpy or scipy failed tries it again before the
  // next task runs.
  void RetryFailedImport();

  // Seconds a caller waits for one task before it stops it: the setting
  // "PythonScriptTimeLimit" of section "private" (default 600), at least 1.
  static int GetTimeLimitSeconds();
  // How long a stopped script has to end before it is given up.
  static constexpr int kStopGraceMs = 1500;

  // Waits for the task as described at the top. Answers true when the task
  // ended by itself, false when it was stopped, given up or refused
  // (GetStopReason tells which). Refuses to nest: a wait inside a wait
  // answers false at once without posting anything.
  bool WaitForTask(const std::shared_ptr<CPyScriptBase>& task);
  // Posts and waits; the same answer.
  bool RunTask(const std::shared_ptr<CPyScriptBase>& task);

  // The waiting strategy; the default one uses the progress dialog when a
  // window system is up and a plain timed wait otherwise. Tests replace it.
  using WaitHook = std::function<void(CPyScriptBase& task, NThread::CSemaphore& done, int limitSeconds)>;
  static void SetWaitHook(WaitHook hook);

  // Internal to the interpreter thread.
  struct SImpl;

 private:
  friend CPyManager& GetPyManager();
  CPyManager();
  void StartThread();

  std::unique_ptr<SImpl> impl_;
  std::atomic<bool> busy_{false};
  std::atomic<bool> waiting_{false};
};

// The one manager; the first call starts its thread (it is never destroyed).
CPyManager& GetPyManager();

// Lets the interpreter start (and import numpy and scipy) on its thread now,
// without waiting: a report that will need it starts it before the reports
// ahead of it are calculated, so that the start runs beside them.
void StartPythonInBackground();

// Whether the interpreter has started and is ready, asked without starting it.
bool IsPythonInitialized();

// Whether scripts can run: the interpreter starts and imports numpy and
// scipy, on the interpreter thread. The caller waits as for a script (the
// busy pointer, then the progress dialog, which says that Python is
// starting) for at most kPythonStartSeconds;
// a start that takes longer, or an import that failed, is not the last word:
// the next caller waits for the same start again, or has the import tried
// again. A start that succeeded is kept; a failure goes to the event log
// with its reason each time.
bool IsPythonUsable();
constexpr int kPythonStartSeconds = 60;

// Runs one user-report script and waits for it: message 1770 in the report
// when Python is not usable; the script's error text shown to the user.
bool RunPyScriptTask(CReport& report, std::shared_ptr<CUDRScriptBase> task);

namespace NPyTesting {
// Lets a test read the time limit from a value instead of the settings (0 = the settings).
void SetTimeLimitOverride(int seconds);
// Lets a test set how long the UI waits before the progress dialog shows, in
// milliseconds (0 = the usual second), so that "quick" does not depend on the
// machine's speed.
void SetDialogDelayOverride(int milliseconds);
int DialogDelayMs();
// How long the first use of Python waits under the busy pointer before the
// dialog shows (the same override, else ten seconds).
int StartDialogDelayMs();
}  // namespace NPyTesting
