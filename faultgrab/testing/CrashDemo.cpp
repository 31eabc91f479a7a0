// Stand-in for zadoravo in the crash tests: arms the crash-dump hook as the
// start-up does and then ends as the first argument says.
//   crashdemo MODE SETTINGS_FOLDER [FAULTGRAB_PATH]
// MODE: normal (returns from main), sigterm, sigint, kill, segv-worker (a worker thread
// reads through a null pointer), two-workers (two threads fail at once),
// terminate (an exception escapes a worker thread).
// Prints "faultgrab PID" and "section NAME" once armed and "crash-thread TID" before a failure.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/Process.h"
#include "services/CrashDumpHook.h"

namespace {

std::atomic<int> g_ready{0};
volatile int* volatile g_null = nullptr;

__attribute__((noinline)) void CrashOnWorker() {
  std::printf("crash-thread %u\n", plat::CurrentThreadId());
  std::fflush(stdout);
  *g_null = 42;
}

__attribute__((noinline)) void CrashTogether() {
  std::printf("crash-thread %u\n", plat::CurrentThreadId());
  std::fflush(stdout);
  g_ready.fetch_add(1);
  while (g_ready.load() < 2) {
  }
  *g_null = 7;
}

__attribute__((noinline)) void ThrowOnWorker() {
  std::printf("crash-thread %u\n", plat::CurrentThreadId());
  std::fflush(stdout);
  throw std::runtime_error("escapes the thread");
}

std::string g_section;

// Runs after the hook's destruction at a normal end (it was registered before
// the hook was made), so it sees what the hook left behind.
void ReportSectionAfterExit() {
  bool present = !g_section.empty() && access(("/dev/shm/" + g_section).c_str(), F_OK) == 0;
  std::printf("section after exit: %s\n", present ? "present" : "removed");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s MODE SETTINGS_FOLDER [FAULTGRAB]\n", argv[0]);
    return 2;
  }
  const std::string mode = argv[1];
  SCrashHookConfig config;
  config.settingsFolder = argv[2];
  if (argc > 3) config.dumpWriter = argv[3];
  // A test runner started in the background may hand us an ignored interrupt;
  // the interrupt case needs its default action, as a terminal gives it.
  if (mode == "sigint") signal(SIGINT, SIG_DFL);
  std::atexit(ReportSectionAfterExit);
  InstallCrashDumpHook(config);
  CCrashDumpHook& hook = CCrashDumpHook::Instance();
  std::printf("faultgrab %d\nsection %s\n", hook.IsArmed() ? hook.DumpWriterPid() : -1,
              hook.IsArmed() ? hook.SectionName().c_str() : "-");
  std::fflush(stdout);
  if (hook.IsArmed()) g_section = hook.SectionName();

  if (mode == "normal") return 0;
  if (mode == "kill") raise(SIGKILL);
  if (mode == "sigterm" || mode == "sigint") {
    raise(mode == "sigterm" ? SIGTERM : SIGINT);
    pause();
    return 3;
  }
  if (mode == "segv-worker") {
    std::thread(CrashOnWorker).join();
  } else if (mode == "two-workers") {
    std::thread a(CrashTogether), b(CrashTogether);
    a.join();
    b.join();
  } else if (mode == "terminate") {
    std::thread(ThrowOnWorker).join();
  }
  return 4;  // not reached when the failure ends the process
}
