// The sweep of the temporaries that killed saves left beside the files they
// were to replace, with the cache of the folders swept in this run, so that
// a folder whose time has not moved is not listed again at every open.
#include "documents/SubsetFile.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "documents/StableFilesScope.h"
#include "platform/FileSystem.h"

namespace NSubsetFile {

namespace {

// The folders swept in this run, each with its modification time after the
// sweep. A folder whose time has not moved since holds no file it did not
// hold then, so it needs no second listing: opening two thousand samples of
// one folder lists it once. A time within the last second might not show a
// file made in the same clock tick as the sweep: such a folder is listed once
// more when that second has passed (or when it changes), not at every open
// meanwhile, which for a folder just written (the report run's own files,
// the attribute cache's journal) was a listing per sample opened.
//
// Within one computation over many files (a CStableFilesScope run) a folder
// looked at once is not looked at again: its samples are read, not saved,
// and a temporary left meanwhile by another program's killed save is swept
// at the next open after the run.
struct SSwept {
  int64_t timeNs = 0;
  bool recent = false;  // the time was within a second of the sweep
  uint64_t run = 0;     // the stable-files run that last looked (0: none)
};
std::mutex g_sweptMutex;
std::unordered_map<std::string, SSwept> g_swept;

int64_t FolderTimeNs(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

int64_t NowNs() {
  timespec ts {};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

constexpr int64_t kClockTickBoundNs = 1000000000;

}  // namespace

int RemoveStaleTemporaries(const std::string& nativeFolder) {
  const std::string folder = nativeFolder.empty() ? std::string(".") : nativeFolder;
  const uint64_t run = CStableFilesScope::Current();
  if (run != 0) {
    const std::lock_guard<std::mutex> lock(g_sweptMutex);
    const auto it = g_swept.find(folder);
    if (it != g_swept.end() && it->second.run == run) return 0;
  }
  const int64_t before = FolderTimeNs(folder);
  if (before >= 0) {
    const std::lock_guard<std::mutex> lock(g_sweptMutex);
    const auto it = g_swept.find(folder);
    if (it != g_swept.end() && it->second.timeNs == before &&
        (!it->second.recent || NowNs() - before <= kClockTickBoundNs)) {
      it->second.run = run;
      return 0;
    }
  }
  std::vector<std::string> names;
  if (plat::ListDir(folder, names) != 0) return 0;
  int removed = 0;
  for (const std::string& name : names) {
    if (name.size() < 2 || name[0] != '.') continue;
    const size_t mark = name.rfind(".zadnew-");
    if (mark == std::string::npos || mark < 2) continue;
    const std::string digits = name.substr(mark + 8);
    if (digits.empty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    const long pid = std::stol(digits);
    if (pid <= 0 || pid == static_cast<long>(::getpid())) continue;
    // Only a process that no longer exists gives up its temporary; one that
    // runs (or that we may not signal) may still be writing it.
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    if (plat::RemoveFile(plat::JoinPath(folder, name)) == 0) ++removed;
  }
  const int64_t after = FolderTimeNs(folder);
  const std::lock_guard<std::mutex> lock(g_sweptMutex);
  if (after >= 0)
    g_swept[folder] = SSwept{after, NowNs() - after <= kClockTickBoundNs, run};
  else
    g_swept.erase(folder);
  return removed;
}

}  // namespace NSubsetFile
