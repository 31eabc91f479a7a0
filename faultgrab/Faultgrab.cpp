#include "faultgrab/Faultgrab.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "faultgrab/CoreWriter.h"
#include "faultgrab/DumpFile.h"
#include "platform/CrashRecord.h"
#include "platform/Event.h"
#include "platform/FileSystem.h"
#include "platform/SharedMemory.h"

namespace NFaultgrab {
namespace {

unsigned long ParseHandle(const char* text) {
  if (!text || !*text) return 0;
  for (const char* p = text; *p; ++p)
    if (*p < '0' || *p > '9') return 0;
  errno = 0;
  unsigned long v = std::strtoul(text, nullptr, 10);
  return errno ? 0 : v;
}

// A descriptor that becomes readable when the process ends; -1 without one
// (gone already: ESRCH; or a kernel without pidfd).
int OpenProcessWatch(int pid, bool& gone) {
  gone = false;
#ifdef SYS_pidfd_open
  int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0 && errno == ESRCH) gone = true;
  return fd;
#else
  return -1;
#endif
}

// Waits for the crash event. zadoravo always sets it before it ends, but when
// it is killed it cannot: its end is watched too, so that faultgrab never
// outlives it. 1 crash event, 0 zadoravo ended without it, -1 failed.
int WaitForCrash(const plat::ManualEvent& crash, int owner) {
  const int parent = owner > 0 ? owner : getppid();
  bool gone = false;
  int watch = OpenProcessWatch(parent, gone);
  if (gone) return crash.Wait(0) == 1 ? 1 : 0;
  for (;;) {
    pollfd fds[2] = {{crash.Fd(), POLLIN, 0}, {watch, POLLIN, 0}};
    int r = ::poll(fds, watch >= 0 ? 2 : 1, watch >= 0 ? -1 : 1000);
    if (r < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (fds[0].revents & POLLIN) break;
    if (fds[0].revents & (POLLERR | POLLNVAL)) {
      errno = EBADF;
      return -1;
    }
    if ((watch >= 0 && (fds[1].revents & POLLIN)) || (watch < 0 && kill(parent, 0) != 0 && errno == ESRCH)) {
      // A crash report set just before the end still counts.
      if (crash.Wait(0) == 1) break;
      if (watch >= 0) close(watch);
      return 0;
    }
  }
  if (watch >= 0) close(watch);
  return 1;
}

void WriteDump(const plat::CrashRecord& record, const std::string& folder, const std::string& baseName) {
  std::string path;
  int fd = CreateDumpFile(folder, baseName, path);
  if (fd < 0) {
    std::printf("Error: faultgrab couldn't create the dump file (%s).\n", path.c_str());
    return;
  }
  DumpRequest req;
  req.pid = static_cast<int>(record.processId);
  req.crashThread = static_cast<int>(record.threadId);
  req.dumpType = record.dumpType;
  req.pointersAddress = record.PointersAddress();
  std::string error;
  bool ok = WriteCoreDump(req, fd, error);
  close(fd);
  if (ok) {
    std::printf("faultgrab successfully created the dump file (%s).\n", path.c_str());
  } else {
    ::unlink(path.c_str());
    std::printf("Error: faultgrab couldn't write the dump (%s).\n", error.c_str());
  }
}

}  // namespace

int Run(int argc, char** argv) {
  // An interrupt from the terminal, the hang-up of a closed terminal and the
  // terminate of a log-out or a service manager reach the whole process
  // group; zadoravo decides how it ends, and faultgrab follows it.
  signal(SIGINT, SIG_IGN);
  signal(SIGHUP, SIG_IGN);
  signal(SIGTERM, SIG_IGN);
  if (argc != 5) {
    std::printf("Fatal Error: Invalid argument count, expected=%d actual=%d\n", 5, argc);
    return 1;
  }
  const std::string folder = DumpFolderOf(argv[1]);
  plat::MakeDirs(folder);
  // The name is fixed now: a crash late in a run is still named after its start.
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string baseName = DumpBaseName(local);

  unsigned long crashHandle = ParseHandle(argv[3]), dumpHandle = ParseHandle(argv[4]);
  plat::ManualEvent crash, dump;
  if (crashHandle == 0 || dumpHandle == 0 || crashHandle > INT_MAX || dumpHandle > INT_MAX ||
      !crash.Adopt(static_cast<int>(crashHandle)) || !dump.Adopt(static_cast<int>(dumpHandle))) {
    std::printf("Fatal Error: Invalid handle. crash event=0x%p, dump event=0x%p\n", reinterpret_cast<void*>(crashHandle),
                reinterpret_cast<void*>(dumpHandle));
    return 1;
  }
  plat::SharedMemory section;
  bool mapFailed = false;
  int err = section.OpenReadOnly(argv[2], plat::kCrashSectionSize, &mapFailed);
  if (err != 0) {
    if (mapFailed) {
      std::printf("Fatal Error: Could not map view of file (%d).\n", err);
      return -2;
    }
    std::printf("Fatal Error: Could not create file mapping object (%d).\n", err);
    return -1;
  }
  std::fflush(stdout);
  const int owner = static_cast<int>(plat::DecodeOwnerPid(static_cast<const unsigned char*>(section.Data())));
  int w = WaitForCrash(crash, owner);
  if (w < 0) {
    std::printf("Error: Event wait failed (%d).\n", errno);
    return -3;
  }
  unsigned char copy[plat::kCrashSectionSize];
  std::memcpy(copy, section.Data(), sizeof copy);
  plat::CrashRecord record = plat::DecodeCrashRecord(copy);
  if (w == 0 && record.startMarker != plat::kCrashStartMarker) {
    // Killed, it could not remove its section; nobody else will.
    plat::SharedMemory::RemoveName(argv[2]);
    std::printf("Error: zadoravo ended without a crash report.\n");
    return -1;
  }
  // A zeroed section is zadoravo's normal end: nothing to say.
  if (std::all_of(copy, copy + sizeof copy, [](unsigned char c) { return c == 0; })) return -1;
  if (record.startMarker != plat::kCrashStartMarker) {
    std::printf("Error: serialization start marker (0x%8X) does not match expected (0x%8x)\n", record.startMarker,
                plat::kCrashStartMarker);
    return -1;
  }
  if (record.endMarker != plat::kCrashEndMarker) {
    std::printf("Error: serialization end marker (0x%8X) does not match expected (0x%8x)\n", record.endMarker,
                plat::kCrashEndMarker);
    return -1;
  }
  // The section names the program that made it; a record of another process
  // is not ours to dump.
  if (owner != 0 && record.processId != static_cast<uint32_t>(owner)) {
    std::printf("Error: the crash record names process %u, not %d.\n", record.processId, owner);
    return -1;
  }
  WriteDump(record, folder, baseName);
  dump.Set();
  return 0;
}

}  // namespace NFaultgrab
