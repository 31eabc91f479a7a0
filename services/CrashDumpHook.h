// CCrashDumpHook: armed once at start-up, it starts faultgrab with a shared
// crash section and two events and catches every fatal failure of the
// program (fatal signals, std::terminate, allocation failure). On a failure
// the failing thread writes the crash record into the section, wakes
// faultgrab, waits up to 10 s for its dump and ends the process with exit
// code 1. The report path uses no heap and no lock, so it works from a signal
// handler; when two threads fail together only the first one reports, and
// the other waits for it. A normal end (program exit, or an interrupt,
// terminate or hang-up signal that nobody else handles) zeroes the section
// and wakes faultgrab, which ends quietly without a dump.
#pragma once
#include <ucontext.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/CrashRecord.h"
#include "platform/Event.h"
#include "platform/SharedMemory.h"

using SCrashRecord = plat::CrashRecord;

struct SCrashHookConfig {
  // faultgrab's path; empty: "faultgrab" in the program's folder.
  std::string dumpWriter;
  // The folder of the settings file (native); faultgrab writes into its "Log"
  // folder. Empty: faultgrab's working folder.
  std::string settingsFolder;
};

class CCrashDumpHook {
 public:
  // The process-wide hook, armed on the first call with the configuration of
  // InstallCrashDumpHook.
  static CCrashDumpHook& Instance();
  ~CCrashDumpHook();
  CCrashDumpHook(const CCrashDumpHook&) = delete;
  CCrashDumpHook& operator=(const CCrashDumpHook&) = delete;

  bool IsArmed() const { return state_.load() == kArmed; }
  // Sends the one crash report and returns when faultgrab has answered or
  // 10 s have passed; does nothing when inert or after the first report.
  // Async-signal-safe.
  void ReportCrash(const plat::CrashPointers* pointers);
  // The normal end: zeroes the section and wakes faultgrab. Async-signal-safe.
  void NotifyNormalEnd();

  // For diagnostics and tests.
  int DumpWriterPid() const { return writerPid_; }
  const std::string& SectionName() const { return sectionName_; }
  const std::vector<std::string>& CommandLine() const { return commandLine_; }

 private:
  enum : int { kInert = 0, kArmed = 1, kReporting = 2, kFinished = 3 };
  CCrashDumpHook();
  bool StartDumpWriter(const SCrashHookConfig& config);
  void ReleaseSection();

  std::atomic<int> state_{kInert};
  SCrashRecord record_;
  plat::SharedMemory section_;
  plat::ManualEvent crashEvent_, dumpEvent_;
  std::string sectionName_;
  std::vector<std::string> commandLine_;
  int writerPid_ = -1;
};

// Start-up entry: arms the hook (once). The start-up goes on whether or not it could.
void InstallCrashDumpHook(const SCrashHookConfig& config = {});

// The dump type named by VQX_MINI_DUMP_TYPE ("MiniDump" and a flag name,
// exactly); anything else gives 2 (full memory).
uint32_t GetDumpTypeFromEnvironment();
uint32_t DumpTypeFromText(const char* text);

// Fills `out` with the caller's registers (in `context`) for failures that
// come without a signal context. Both must stay alive while the report runs.
void CaptureExceptionPointers(uint32_t code, plat::CrashPointers& out, ucontext_t& context);
