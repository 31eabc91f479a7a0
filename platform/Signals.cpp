#include "platform/Signals.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace plat {

int InstallSignalAction(int sig, SignalAction action, bool onAltStack, const int* block, int n) {
  struct sigaction sa {};
  sa.sa_sigaction = action;
  sa.sa_flags = SA_SIGINFO | (onAltStack ? SA_ONSTACK : 0);
  sigemptyset(&sa.sa_mask);
  for (int i = 0; i < n; ++i) sigaddset(&sa.sa_mask, block[i]);
  return sigaction(sig, &sa, nullptr) == 0 ? 0 : errno;
}

void RestoreDefaultSignal(int sig) {
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
}

bool SignalHasDefaultAction(int sig) {
  struct sigaction old {};
  if (sigaction(sig, nullptr, &old) != 0) return false;
  return !(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_DFL;
}

bool EnsureAltSignalStack() {
  stack_t cur{};
  if (sigaltstack(nullptr, &cur) == 0 && !(cur.ss_flags & SS_DISABLE) && cur.ss_sp) return true;
  // Big enough for the crash report and the C library calls it makes.
  const size_t size = 64 * 1024 + SIGSTKSZ;
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (p == MAP_FAILED) return false;
  stack_t ss{};
  ss.ss_sp = p;
  ss.ss_size = size;
  ss.ss_flags = 0;
  if (sigaltstack(&ss, nullptr) != 0) {
    munmap(p, size);
    return false;
  }
  return true;
}

void TerminateProcessNow(int code) { _exit(code); }

void SleepMs(int ms) {
  timespec ts{ms / 1000, (ms % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

namespace {

constexpr int kMaxWatched = 8;

struct SWatch {
  int fds[2] = {-1, -1};
  int count = 0;
  int sigs[kMaxWatched] = {};
  struct sigaction previous[kMaxWatched] = {};
};
SWatch g_watch;
std::atomic<bool> g_requestPending{false};

const struct sigaction* PreviousAction(int sig) {
  for (int i = 0; i < g_watch.count; ++i)
    if (g_watch.sigs[i] == sig) return &g_watch.previous[i];
  return nullptr;
}

// Runs the action that was installed before the watch, as the kernel would.
void RunPreviousAction(int sig, siginfo_t* info, void* context) {
  const struct sigaction* prev = PreviousAction(sig);
  if (prev && (prev->sa_flags & SA_SIGINFO) && prev->sa_sigaction) {
    prev->sa_sigaction(sig, info, context);
    return;
  }
  if (prev && prev->sa_handler == SIG_IGN) return;
  if (prev && prev->sa_handler != SIG_DFL && prev->sa_handler) {
    prev->sa_handler(sig);
    return;
  }
  RestoreDefaultSignal(sig);
  raise(sig);
}

void OnTerminationSignal(int sig, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  if (g_requestPending.exchange(true)) {
    RunPreviousAction(sig, info, context);
  } else {
    const unsigned char b = static_cast<unsigned char>(sig);
    ssize_t ignored = write(g_watch.fds[1], &b, 1);
    (void)ignored;
  }
  errno = savedErrno;
}

}  // namespace

void IgnoreFileSizeSignal() {
  struct sigaction sa {};
  sa.sa_handler = SIG_IGN;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGXFSZ, &sa, nullptr);
}

int WatchTerminationSignals(const int* sigs, int n) {
  if (g_watch.fds[0] >= 0) return g_watch.fds[0];
  if (pipe2(g_watch.fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    g_watch.fds[0] = g_watch.fds[1] = -1;
    return -1;
  }
  g_requestPending = false;
  g_watch.count = 0;
  for (int i = 0; i < n && g_watch.count < kMaxWatched; ++i) {
    struct sigaction old {};
    if (sigaction(sigs[i], nullptr, &old) != 0) continue;
    // An ignored signal stays ignored (a program started with nohup).
    if (!(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_IGN) continue;
    // The previous action is stored before the handler can run.
    g_watch.sigs[g_watch.count] = sigs[i];
    g_watch.previous[g_watch.count] = old;
    ++g_watch.count;
    struct sigaction sa {};
    sa.sa_sigaction = OnTerminationSignal;
    sa.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&sa.sa_mask);
    for (int j = 0; j < n; ++j) sigaddset(&sa.sa_mask, sigs[j]);
    sigaction(sigs[i], &sa, nullptr);
  }
  return g_watch.fds[0];
}

int TakeTerminationSignal() {
  if (g_watch.fds[0] < 0) return 0;
  int first = 0;
  unsigned char buf[16];
  for (;;) {
    ssize_t got = read(g_watch.fds[0], buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    if (!first) first = buf[0];
  }
  if (first) g_requestPending = false;
  return first;
}

void StopWatchingTerminationSignals() {
  if (g_watch.fds[0] < 0) return;
  for (int i = 0; i < g_watch.count; ++i) sigaction(g_watch.sigs[i], &g_watch.previous[i], nullptr);
  g_watch.count = 0;
  close(g_watch.fds[0]);
  close(g_watch.fds[1]);
  g_watch.fds[0] = g_watch.fds[1] = -1;
  g_requestPending = false;
}

}  // namespace plat
