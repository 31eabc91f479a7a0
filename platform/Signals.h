// Signal handling for the crash hook: handlers that get the signal's
// information and register context, an alternate stack so a handler still
// runs after a stack overflow, and the immediate end of the process. And the
// termination requests from outside (a desktop log-out, kill, a service
// manager), handed from the handler to the UI thread through a pipe.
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

// A write past the process's limit on file sizes (a quota, RLIMIT_FSIZE)
// fails with EFBIG instead of ending the program with SIGXFSZ, so that the
// save or export that made it is answered like any other failed write and
// nothing else the user has open is lost. Once at start-up; children started
// afterwards inherit it.
void IgnoreFileSizeSignal();

// Termination requests: for each of `sigs` (count n) that is not ignored, a
// handler that only writes the signal's number into a pipe (async-signal-safe)
// and notes the request pending. Answers the pipe's non-blocking read end, or
// -1 when it could not be set up. Once per process; a second call answers the
// same end. A signal that comes while an earlier one is still pending (nobody
// has read it: the program does not answer) takes the action installed before
// the watch, so a second kill ends a hung program as it would have without it.
int WatchTerminationSignals(const int* sigs, int n);
// Reads the pending requests from the pipe (UI thread): the first signal
// number read, or 0 when there was none. Afterwards the next signal is a new request.
int TakeTerminationSignal();
// Gives the signals their earlier actions back and closes the pipe.
void StopWatchingTerminationSignals();

}  // namespace plat
