// Signal handling for the crash hook: handlers that get the signal's
// information and register context, an alternate stack so a handler still
// runs after a stack overflow, and the immediate end of the process.
#pragma once
#include <signal.h>

namespace plat {

using SignalAction = void (*)(int sig, siginfo_t* info, void* context);

// Installs `action` for `sig`; while it runs, the signals in `block` (count n)
// are blocked as well. With onAltStack the handler runs on the thread's
// alternate stack when it has one. 0 or errno.
int InstallSignalAction(int sig, SignalAction action, bool onAltStack, const int* block, int n);
// The system's default action again.
void RestoreDefaultSignal(int sig);
// True when `sig` has its default action (nobody installed a handler or ignores it).
bool SignalHasDefaultAction(int sig);
// Gives the calling thread an alternate signal stack (once per thread; the
// memory stays for the life of the process). false when it could not.
bool EnsureAltSignalStack();
// Ends the process at once with `code`: no exit handlers, no destructors.
[[noreturn]] void TerminateProcessNow(int code);
// Sleeps for `ms` milliseconds; async-signal-safe.
void SleepMs(int ms);

}  // namespace plat
