// CStableFilesScope: while one lives on a thread, the files read there for
// shared defaults (a gas's file found by its mnemonic and read for a fresh
// record) are taken as they were when first asked for. One computation over
// thousands of samples (an SPC run) asks for the same few gas files at every
// sample; the answers are kept only for that run, so a file changed, added or
// removed before the next run is seen again then.
#pragma once
#include <cstdint>

class CFileSpec;

class CStableFilesScope {
 public:
  CStableFilesScope();
  ~CStableFilesScope();
  CStableFilesScope(const CStableFilesScope&) = delete;
  CStableFilesScope& operator=(const CStableFilesScope&) = delete;

  // The run of the outermost scope living on this thread, 0 when there is
  // none; each outermost scope has a number of its own, never used again.
  static uint64_t Current();
  // The path's folder exists (CFileSpec::FolderExists). Within a run a
  // folder once found is taken as still there; one not found is asked again
  // each time, so its error is logged as before.
  static bool FolderExists(const CFileSpec& path);
};
