#include "services/CrashDumpHook.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/Signals.h"

namespace {

// The hook as the handlers reach it: set once armed, cleared at destruction.
std::atomic<CCrashDumpHook*> g_hook{nullptr};
SCrashHookConfig g_config;

constexpr int kReportWaitMs = 10000;
const int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
const int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};

[[noreturn]] void ReportAndTerminate(const plat::CrashPointers* pointers) {
  if (CCrashDumpHook* h = g_hook.load()) h->ReportCrash(pointers);
  plat::TerminateProcessNow(1);
}

// Fatal signals: the kernel gives the failure's registers with the signal,
// and they stay on this thread's stack for as long as the report runs.
void CrashHook_OnSignal(int sig, siginfo_t* info, void* context) {
  plat::CrashPointers p;
  p.signal = sig;
  p.siginfoAddress = reinterpret_cast<uintptr_t>(info);
  p.contextAddress = reinterpret_cast<uintptr_t>(context);
  ReportAndTerminate(&p);
}

[[noreturn]] void CrashHook_OnFatalError() {
  plat::CrashPointers p;
  ucontext_t context;
  CaptureExceptionPointers(0, p, context);
  ReportAndTerminate(&p);
}

void CrashHook_OnNewFailure() { CrashHook_OnFatalError(); }

// Interrupt, terminate and hang-up are a normal end asked for from outside,
// not a failure: faultgrab is told to end quietly, then the signal takes its
// usual course. Once the message loop runs, terminate and hang-up go to the
// program's orderly close instead (plat::SetTerminationRequestHandler); this
// handler then ends a program that does not answer a second signal.
void CrashHook_OnEndSignal(int sig, siginfo_t*, void*) {
  if (CCrashDumpHook* h = g_hook.load()) h->NotifyNormalEnd();
  plat::RestoreDefaultSignal(sig);
  raise(sig);
}

const struct DumpTypeName {
  const char* suffix;
  uint32_t value;
} kDumpTypes[] = {
    {"Normal", 0x0},
    {"WithDataSegs", 0x1},
    {"WithFullMemory", 0x2},
    {"WithHandleData", 0x4},
    {"FilterMemory", 0x8},
    {"ScanMemory", 0x10},
    {"WithUnloadedModules", 0x20},
    {"WithIndirectlyReferencedMemory", 0x40},
    {"FilterModulePaths", 0x80},
    {"WithProcessThreadData", 0x100},
    {"WithPrivateReadWriteMemory", 0x200},
    {"WithoutOptionalData", 0x400},
    {"WithFullMemoryInfo", 0x800},
    {"WithThreadInfo", 0x1000},
    {"WithCodeSegs", 0x2000},
    {"WithoutAuxiliaryState", 0x4000},
    {"WithFullAuxiliaryState", 0x8000},
    {"WithPrivateWriteCopyMemory", 0x10000},
    {"IgnoreInaccessibleMemory", 0x20000},
    {"WithTokenInformation", 0x40000},
    {"ValidTypeFlags", 0x1FFFFFF},
};

}  // namespace

uint32_t DumpTypeFromText(const char* text) {
  static const char kPrefix[] = "MiniDump";
  if (!text || std::strncmp(text, kPrefix, sizeof kPrefix - 1) != 0) return 0x2;
  const char* suffix = text + sizeof kPrefix - 1;
  for (const auto& t : kDumpTypes)
    if (std::strcmp(suffix, t.suffix) == 0) return t.value;
  return 0x2;
}

uint32_t GetDumpTypeFromEnvironment() { return DumpTypeFromText(std::getenv("VQX_MINI_DUMP_TYPE")); }

void CaptureExceptionPointers(uint32_t code, plat::CrashPointers& out, ucontext_t& context) {
  std::memset(&context, 0, sizeof context);
  getcontext(&context);
  out = plat::CrashPointers();
  // A failure without a signal ends the program as an abort would.
  out.signal = code ? static_cast<int32_t>(code) : SIGABRT;
  out.siginfoAddress = 0;
  out.contextAddress = reinterpret_cast<uintptr_t>(&context);
}

void InstallCrashDumpHook(const SCrashHookConfig& config) {
  g_config = config;
  CCrashDumpHook::Instance();
}

CCrashDumpHook& CCrashDumpHook::Instance() {
  static CCrashDumpHook hook;
  return hook;
}

CCrashDumpHook::CCrashDumpHook() {
  if (!StartDumpWriter(g_config)) {
    ReleaseSection();
    state_ = kInert;
  }
}

CCrashDumpHook::~CCrashDumpHook() {
  NotifyNormalEnd();
  g_hook = nullptr;
  ReleaseSection();
}

bool CCrashDumpHook::StartDumpWriter(const SCrashHookConfig& config) {
  std::string writer = config.dumpWriter.empty() ? plat::JoinPath(plat::ProgramDir(), "faultgrab") : config.dumpWriter;
  std::string folder = config.settingsFolder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  std::string folderToken = folder.empty() ? std::string("vqx-faultgrab") : folder + "/vqx-faultgrab";

  record_ = SCrashRecord();
  record_.threadId = plat::CurrentThreadId();
  record_.processId = static_cast<uint32_t>(getpid());
  record_.dumpType = GetDumpTypeFromEnvironment();

  // The name carries the time of arming and this process's id: the name space
  // of shared memory is the machine's, and a name freed by a program that ended
  // at once must not be taken by another one started in the same second before
  // the first one's faultgrab has opened it.
  // A program killed without notice (SIGKILL, a power cut of the session)
  // never unlinks its section: each start removes those of processes that no
  // longer run, so they do not pile up.
  plat::SharedMemory::RemoveNamesOfEndedCreators(plat::kCrashSectionPrefix);
  std::string base = std::string(plat::kCrashSectionPrefix) + std::to_string(plat::NowSeconds()) + "-" +
                     std::to_string(getpid());
  int err = EEXIST;
  for (int n = 0; n < 100 && err == EEXIST; ++n) {
    sectionName_ = n == 0 ? base : base + "-" + std::to_string(n);
    err = section_.Create(sectionName_, plat::kCrashSectionSize);
  }
  if (err != 0) return false;
  if (crashEvent_.Create() != 0 || dumpEvent_.Create() != 0) return false;
  plat::EncodeOwnerPid(record_.processId, static_cast<volatile unsigned char*>(section_.Data()));

  commandLine_ = {writer, folderToken, sectionName_, std::to_string(crashEvent_.Fd()),
                  std::to_string(dumpEvent_.Fd())};
  int pid = -1;
  if (plat::SpawnProcess(commandLine_, {crashEvent_.Fd(), dumpEvent_.Fd()}, pid) != 0) return false;
  writerPid_ = pid;
  // Where tracing is limited to a process's ancestors, faultgrab (a child)
  // needs this process's leave to read it.
  plat::AllowTracingBy(pid);

  plat::EnsureAltSignalStack();
  std::set_terminate(CrashHook_OnFatalError);
  std::set_new_handler(CrashHook_OnNewFailure);
  for (int sig : kFatalSignals)
    plat::InstallSignalAction(sig, CrashHook_OnSignal, true, kFatalSignals,
                              static_cast<int>(sizeof kFatalSignals / sizeof kFatalSignals[0]));
  for (int sig : kEndSignals)
    if (plat::SignalHasDefaultAction(sig)) plat::InstallSignalAction(sig, CrashHook_OnEndSignal, true, nullptr, 0);
  state_ = kArmed;
  g_hook = this;
  return true;
}

void CCrashDumpHook::ReportCrash(const plat::CrashPointers* pointers) {
  int expected = kArmed;
  if (!state_.compare_exchange_strong(expected, kReporting)) {
    // Another thread is reporting: its report covers the process, and it ends
    // the process when faultgrab is done. Wait for that rather than end first.
    for (int waited = 0; state_.load() == kReporting && waited < kReportWaitMs + 2000; waited += 10)
      plat::SleepMs(10);
    return;
  }
  if (!section_.IsMapped()) {
    state_ = kFinished;
    return;
  }
  record_.threadId = plat::CurrentThreadId();
  record_.SetPointersAddress(reinterpret_cast<uintptr_t>(pointers));
  plat::EncodeCrashRecord(record_, static_cast<volatile unsigned char*>(section_.Data()));
  crashEvent_.Set();
  dumpEvent_.Wait(kReportWaitMs);
  section_.Unlink();
  state_ = kFinished;
}

void CCrashDumpHook::NotifyNormalEnd() {
  int expected = kArmed;
  if (!state_.compare_exchange_strong(expected, kFinished)) return;
  if (section_.IsMapped()) {
    volatile unsigned char* p = static_cast<volatile unsigned char*>(section_.Data());
    for (size_t i = 0; i < plat::kCrashSectionSize; ++i) p[i] = 0;
  }
  crashEvent_.Set();
  section_.Unlink();
}

void CCrashDumpHook::ReleaseSection() {
  section_.Unlink();
  section_.Release();
  crashEvent_.Close();
  dumpEvent_.Close();
}
