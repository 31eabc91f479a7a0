#include "documents/StableFilesScope.h"

#include <atomic>
#include <string>
#include <unordered_set>

#include "core/FileSpec.h"

namespace {

thread_local int t_depth = 0;
thread_local uint64_t t_run = 0;
std::atomic<uint64_t> g_lastRun {0};
thread_local uint64_t t_foldersRun = 0;
thread_local std::unordered_set<std::u16string> t_folders;

}  // namespace

CStableFilesScope::CStableFilesScope() {
  if (t_depth++ == 0) t_run = ++g_lastRun;
}

CStableFilesScope::~CStableFilesScope() {
  if (--t_depth == 0) t_run = 0;
}

uint64_t CStableFilesScope::Current() { return t_run; }

bool CStableFilesScope::FolderExists(const CFileSpec& path) {
  if (t_run == 0 || path.GetRoot().IsEmpty()) return path.FolderExists();
  if (t_foldersRun != t_run) {
    t_folders.clear();
    t_foldersRun = t_run;
  }
  const std::u16string folder = path.GetFolder().Std();
  if (t_folders.count(folder)) return true;
  if (!path.FolderExists()) return false;
  t_folders.insert(folder);
  return true;
}
