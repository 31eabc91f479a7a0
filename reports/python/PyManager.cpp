#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "reports/python/PyManager.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <exception>
#include <thread>

#include <unistd.h>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "services/DetachedThread.h"
#include "services/MutexLock.h"

namespace {
struct SHome {
  bool set = false;
  CFileSpec path;
};
SHome& Home() {
  static SHome h;
  return h;
}

std::mutex g_hookMutex;
std::function<void()>& StopHook() {
  static std::function<void()> h;
  return h;
}
CPyManager::WaitHook& WaitHookSlot() {
  static CPyManager::WaitHook h;
  return h;
}
std::atomic<int> g_limitOverride{0};
std::atomic<int> g_dialogDelayOverride{0};
}  // namespace

namespace NPyTesting {
void SetTimeLimitOverride(int seconds) { g_limitOverride.store(seconds); }
void SetDialogDelayOverride(int milliseconds) { g_dialogDelayOverride.store(milliseconds); }
int DialogDelayMs() {
  const int ms = g_dialogDelayOverride.load();
  return ms > 0 ? ms : 1000;
}
int StartDialogDelayMs() {
  // A start of a few seconds (numpy and scipy imported) passes under the
  // busy pointer; a longer one gets the dialog and its Stop.
  const int ms = g_dialogDelayOverride.load();
  return ms > 0 ? ms : 10000;
}
}  // namespace NPyTesting

// ---------------------------------------------------------------------------
// CPyScriptBase

CPyScriptBase::CPyScriptBase() = default;
CPyScriptBase::~CPyScriptBase() = default;

CStr CPyScriptBase::GetProgressText() const {
  CStr text(IDS_PY_RUNNING);
  text.ReplaceAll(CStr(u"%1%"), GetTaskName());
  return text;
}

void CPyScriptBase::PrepareRerun() {
  stop_.store(0);
  givenUp_.store(false);
  refused_.store(false);
  if (NThread::CSemaphore* done = GetCompletion())
    while (done->Wait(0) == 0) {
    }
}

void CPyScriptBase::RequestStop(EPyStop why) {
  int expected = 0;
  stop_.compare_exchange_strong(expected, static_cast<int>(why));
  std::function<void()> hook;
  {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    hook = StopHook();
  }
  if (hook) hook();
}

void CPyScriptBase::SetStopHook(std::function<void()> hook) {
  std::lock_guard<std::mutex> lock(g_hookMutex);
  StopHook() = std::move(hook);
}

// ---------------------------------------------------------------------------
// The interpreter thread

struct CPyManager::SImpl : public NThread::CDetachedThread {
  std::mutex queueMutex;
  NThread::CSemaphore queued{0, NThread::CSemaphore::kMaxCount};
  std::deque<std::shared_ptr<CPyScriptBase>> queue;
  std::shared_ptr<CPyScriptBase> current;
  std::atomic<int> state{0};  // 0 starting, 1 ready, 2 failed
  mutable std::mutex errorMutex;
  CStr startError;
  CFileSpec home;

  int Run() override {
    StartInterpreter();
    for (;;) {
      // The lock is let go while the queue is empty, so that the stop
      // helper (below) never waits on an idle interpreter.
      PyThreadState* saved = state.load() == 1 ? PyEval_SaveThread() : nullptr;
      queued.Wait();
      if (saved) PyEval_RestoreThread(saved);
      std::shared_ptr<CPyScriptBase> task;
      {
        std::lock_guard<std::mutex> lock(queueMutex);
        if (queue.empty()) continue;
        task = queue.front();
        queue.pop_front();
        current = task;
      }
      // An interpreter that started but could not import numpy and scipy
      // tries them again when asked (a package installed meanwhile); one
      // that could not be initialised stays as it is.
      if (retryImport.exchange(false) && state.load() == 2 && Py_IsInitialized()) FinishStart();
      bool ok = false;
      if (state.load() == 1) {
        PyErr_Clear();
        try {
          ok = task->Run();
        } catch (...) {
          // Anything but a Python error (memory, a library's exception) ends
          // this task only; the waiter is released below all the same.
          ok = false;
        }
        // A stop that arrived as the task ended must not reach the next one.
        PyThreadState_SetAsyncExc(pythonThread, nullptr);
        PyErr_Clear();
      } else {
        task->SetRefused();
      }
      {
        std::lock_guard<std::mutex> lock(queueMutex);
        current.reset();
      }
      try {
        if (ok)
          task->OnRunSucceeded();
        else
          task->OnRunFailed();
      } catch (...) {
      }
      if (NThread::CSemaphore* done = task->GetCompletion()) done->Release();
    }
    return 0;
  }

  static void RaiseStop();
  unsigned long pythonThread = 0;
  std::atomic<bool> stopInFlight{false};
  std::atomic<bool> retryImport{false};

  void StartInterpreter() {
    try {
      PyStatus status;
      PyConfig config;
      PyConfig_InitIsolatedConfig(&config);
      // The program's own rules: no signal handlers (the UI owns the
      // signals), neither the working folder nor any script's folder on
      // sys.path, no environment variables steering it, site packages on.
      config.install_signal_handlers = 0;
      config.safe_path = 1;
      config.parse_argv = 0;
      config.site_import = 1;
      config.user_site_directory = 0;
      config.write_bytecode = 0;
      config.buffered_stdio = 0;
      bool ok = true;
      // The interpreter finds its library from the program's own path (or
      // its built-in prefix), never from whatever "python3" the PATH holds.
      {
        char self[4096];
        ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        if (n > 0) {
          self[n] = 0;
          status = PyConfig_SetBytesString(&config, &config.program_name, self);
          if (PyStatus_Exception(status)) ok = false;
        }
      }
      if (ok && !home.IsEmpty()) {
        status = PyConfig_SetBytesString(&config, &config.home, home.NativePath().c_str());
        if (PyStatus_Exception(status)) ok = false;
      }
      if (ok) {
        status = Py_InitializeFromConfig(&config);
        if (PyStatus_Exception(status)) {
          ok = false;
          SetError(CStr::FromUtf8(status.err_msg ? status.err_msg : "Py_InitializeFromConfig failed"));
        }
      } else {
        SetError(CStr(u"the Python home could not be set"));
      }
      PyConfig_Clear(&config);
      if (!ok || !Py_IsInitialized()) {
        state.store(2);
        return;
      }
      FinishStart();
    } catch (...) {
      SetError(CStr(u"the interpreter failed while starting"));
      state.store(2);
    }
  }

  // With the interpreter initialised (and its lock held): numpy and scipy
  // imported, the stop hook in place, the state ready; or the reason and
  // state 2.
  void FinishStart() {
    try {
      // The usability probe: numpy and scipy must import. Their import-time
      // chatter goes nowhere, and what the interpreter reports on its own
      // later (objects that fail while being freed) goes to the real error
      // stream, never into a script's captured one.
      const char* probe =
          "import sys, io\n"
          "def _zad_unraisable(u, _err=sys.__stderr__):\n"
          "    try:\n"
          "        if _err is not None:\n"
          "            _err.write('unraisable: %r\\n' % (u.exc_value,))\n"
          "    except Exception:\n"
          "        pass\n"
          "sys.unraisablehook = _zad_unraisable\n"
          "_zad_saved = (sys.stdout, sys.stderr)\n"
          "sys.stdout = io.StringIO(); sys.stderr = io.StringIO()\n"
          "try:\n"
          "    import numpy, scipy, scipy.interpolate\n"
          "finally:\n"
          "    sys.stdout, sys.stderr = _zad_saved\n"
          "    del _zad_saved\n";
      PyObject* main = PyImport_AddModule("__main__");  // borrowed
      PyObject* globals = main ? PyModule_GetDict(main) : nullptr;
      PyObject* r = globals ? PyRun_String(probe, Py_file_input, globals, globals) : nullptr;
      if (!r) {
        CStr why(u"numpy or scipy could not be imported");
        if (PyErr_Occurred()) {
          PyObject *type, *value, *tb;
          PyErr_Fetch(&type, &value, &tb);
          PyErr_NormalizeException(&type, &value, &tb);
          if (value) {
            if (PyObject* s = PyObject_Str(value)) {
              if (const char* u = PyUnicode_AsUTF8(s)) why += CStr(u": ") + CStr::FromUtf8(u);
              Py_DECREF(s);
            }
          }
          Py_XDECREF(type);
          Py_XDECREF(value);
          Py_XDECREF(tb);
          PyErr_Clear();
        }
        SetError(why);
        state.store(2);
        return;
      }
      Py_DECREF(r);
      pythonThread = PyThread_get_thread_ident();
      // A stop is raised inside the script as an asynchronous exception. It
      // needs the interpreter's lock, which a running script yields every
      // few milliseconds; a helper thread takes it, so that the waiting UI
      // never blocks on a script stuck in native code.
      CPyScriptBase::SetStopHook([this] {
        bool expected = false;
        if (!stopInFlight.compare_exchange_strong(expected, true)) return;
        try {
          std::thread([this] {
            PyGILState_STATE g = PyGILState_Ensure();
            RaiseStop();
            PyGILState_Release(g);
            stopInFlight.store(false);
          }).detach();
        } catch (...) {
          stopInFlight.store(false);
        }
      });
      SetError(CStr());
      state.store(1);
    } catch (...) {
      SetError(CStr(u"the interpreter failed while starting"));
      state.store(2);
    }
  }

  void SetError(const CStr& why) {
    std::lock_guard<std::mutex> lock(errorMutex);
    startError = why;
  }
};

CPyManager::SImpl* g_impl = nullptr;

// With the interpreter's lock held (on the stop helper): raises the stop in
// the running script when its waiter asked for it.
void CPyManager::SImpl::RaiseStop() {
  if (!g_impl) return;
  std::shared_ptr<CPyScriptBase> task;
  {
    std::lock_guard<std::mutex> lock(g_impl->queueMutex);
    task = g_impl->current;
  }
  if (!task || task->GetStopReason() == EPyStop::kNone) return;
  PyThreadState_SetAsyncExc(g_impl->pythonThread, PyExc_KeyboardInterrupt);
}

// ---------------------------------------------------------------------------
// CPyManager

bool CPyManager::SetPythonHome(const CFileSpec& home) {
  if (Home().set) return false;
  Home().set = true;
  Home().path = home;
  return true;
}

CFileSpec CPyManager::GetPythonHome() { return Home().path; }
bool CPyManager::IsPythonHomeSet() { return Home().set; }
void CPyManager::ResetForTests() { Home() = SHome(); }

CPyManager::CPyManager() : impl_(std::make_unique<SImpl>()) { impl_->home = Home().path; }

void CPyManager::StartThread() {
  g_impl = impl_.get();
  if (impl_->Start(2, 0) != 0) {
    impl_->SetError(CStr(u"the interpreter thread could not be started"));
    impl_->state.store(2);
  }
}

namespace {
// The manager once made; read by IsPythonInitialized, which must not make it.
std::atomic<CPyManager*> g_madeManager{nullptr};
}  // namespace

CPyManager& GetPyManager() {
  // Never destroyed: the interpreter thread may still run a script that
  // would not stop when the program ends, and nothing may wait for it.
  static CPyManager* manager = [] {
    auto* m = new CPyManager();
    m->StartThread();
    g_madeManager.store(m);
    return m;
  }();
  return *manager;
}

bool IsPythonInitialized() {
  CPyManager* m = g_madeManager.load();
  return m && m->IsInitialized();
}

void StartPythonInBackground() { GetPyManager(); }

void CPyManager::Post(std::shared_ptr<CPyScriptBase> task) {
  if (!task) return;
  if (busy_.load()) {
    task->SetRefused();
    try {
      task->OnRunFailed();
    } catch (...) {
    }
    if (NThread::CSemaphore* done = task->GetCompletion()) done->Release();
    return;
  }
  {
    std::lock_guard<std::mutex> lock(impl_->queueMutex);
    impl_->queue.push_back(std::move(task));
  }
  impl_->queued.Release();
}

bool CPyManager::IsInitialized() const { return impl_->state.load() == 1; }

void CPyManager::RetryFailedImport() { impl_->retryImport.store(true); }

CStr CPyManager::GetStartError() const {
  std::lock_guard<std::mutex> lock(impl_->errorMutex);
  return impl_->startError;
}

int CPyManager::GetTimeLimitSeconds() {
  int o = g_limitOverride.load();
  if (o > 0) return o;
  int v = ReadProfileInt(CStr(u"private"), CStr(u"PythonScriptTimeLimit"), 600);
  return v < 1 ? 1 : v;
}

void CPyManager::SetWaitHook(WaitHook hook) { WaitHookSlot() = std::move(hook); }

namespace {
// Default wait without a window system: slices of the semaphore, the time
// limit, then the grace for a stopped script.
void PlainWait(CPyScriptBase& task, NThread::CSemaphore& done, int64_t limitMs) {
  using clock = std::chrono::steady_clock;
  const auto deadline = clock::now() + std::chrono::milliseconds(limitMs);
  while (clock::now() < deadline) {
    if (done.Wait(50) == 0) {
      done.Release();  // the caller takes it again
      return;
    }
  }
  task.RequestStop(EPyStop::kTimeLimit);
}

// A wait that has asked the script to stop: keeps asking (a script may catch
// one exception) until it ends or the grace is over. True when it ended.
bool WaitAfterStop(CPyScriptBase& task, NThread::CSemaphore& done) {
  using clock = std::chrono::steady_clock;
  const auto deadline = clock::now() + std::chrono::milliseconds(CPyManager::kStopGraceMs);
  while (clock::now() < deadline) {
    if (done.Wait(100) == 0) return true;
    task.RequestStop(task.GetStopReason());
  }
  return false;
}

struct SWaitingFlag {
  std::atomic<bool>& flag;
  bool entered;
  explicit SWaitingFlag(std::atomic<bool>& f) : flag(f) {
    bool expected = false;
    entered = flag.compare_exchange_strong(expected, true);
  }
  ~SWaitingFlag() {
    if (entered) flag.store(false);
  }
};
}  // namespace

// PyWaitDialog.cpp; delayMs 0: the dialog's usual delay.
void DefaultUiWait(CPyScriptBase& task, NThread::CSemaphore& done, int limitSeconds, int delayMs = 0);

bool CPyManager::WaitForTask(const std::shared_ptr<CPyScriptBase>& task) {
  if (!task) return false;
  NThread::CSemaphore* done = task->GetCompletion();
  if (!done) return false;
  SWaitingFlag nest(waiting_);
  if (!nest.entered) {
    // A wait inside a wait (an event handled while the progress dialog is
    // up): the outer task keeps the interpreter, this one is not waited for.
    task->SetRefused();
    std::lock_guard<std::recursive_mutex> lock(task->Mutex());
    task->SetGivenUp();
    return false;
  }
  const int limit = GetTimeLimitSeconds();
  if (WaitHookSlot())
    WaitHookSlot()(*task, *done, limit);
  else
    DefaultUiWait(*task, *done, limit);
  bool ended = false;
  if (task->GetStopReason() == EPyStop::kNone) {
    ended = done->Wait() == 0;
  } else {
    ended = done->Wait(0) == 0 || WaitAfterStop(*task, *done);
    if (!ended) {
      std::lock_guard<std::recursive_mutex> lock(task->Mutex());
      task->SetGivenUp();
      busy_.store(true);
    }
  }
  // Keep the task signalled for anyone who looks at its completion later.
  if (ended) done->Release();
  return ended && task->GetStopReason() == EPyStop::kNone && !task->WasRefused();
}

bool CPyManager::RunTask(const std::shared_ptr<CPyScriptBase>& task) {
  if (!task) return false;
  Post(task);
  return WaitForTask(task);
}

void PlainWaitForTask(CPyScriptBase& task, NThread::CSemaphore& done, int64_t limitMs) {
  PlainWait(task, done, limitMs);
}

// ---------------------------------------------------------------------------
// Usability

namespace {
struct SProbe : public CPyScriptBase {
  NThread::CSemaphore done{0, 1};
  bool Run() override { return true; }
  NThread::CSemaphore* GetCompletion() override { return &done; }
  CStr GetProgressText() const override { return CStr(IDS_PY_STARTING); }
};
}  // namespace

bool IsPythonUsable() {
  static std::atomic<bool> usable{false};
  if (usable.load()) return true;
  CPyManager& m = GetPyManager();
  // The start a report asked for before this one may still be under way:
  // it is waited for again rather than a new one queued behind it.
  static std::mutex mutex;
  static std::shared_ptr<SProbe> pending;
  std::shared_ptr<SProbe> probe;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (!pending) {
      pending = std::make_shared<SProbe>();
      m.RetryFailedImport();
      m.Post(pending);
    }
    probe = pending;
  }
  // The wait of a script: the busy pointer, then the progress dialog
  // (saying that Python is starting) with its Stop; a start that hangs for
  // a minute counts as a failed one for this report only.
  DefaultUiWait(*probe, probe->done, kPythonStartSeconds, NPyTesting::StartDialogDelayMs());
  const bool finished = probe->done.Wait(0) == 0;
  if (finished) {
    probe->done.Release();
    std::lock_guard<std::mutex> lock(mutex);
    if (pending == probe) pending.reset();
  }
  const bool ok = finished && m.IsInitialized();
  if (ok) {
    usable.store(true);
    return true;
  }
  CStr text;
  if (finished) {
    CStr why = m.GetStartError();
    if (why.IsEmpty()) why = CStr(u"numpy or scipy could not be imported");
    text = CStr(IDS_PY_START_FAILED);
    text.ReplaceAll(CStr(u"%1%"), why);
  } else {
    text = CStr(IDS_PY_START_SLOW);
  }
  LogWarning(text);
  return false;
}
