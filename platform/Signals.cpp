#include "platform/Signals.h"

#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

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

}  // namespace plat
