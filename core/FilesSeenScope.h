// CFilesSeenScope: while one lives on a thread, one file just found there
// (and its folder) is taken as still there by the existence checks of that
// same path. Computing one sample of an SPC run asks whether its file and
// folder exist five times within a few microseconds (the run's list, the
// computation, the open's writability, the record file, the document);
// the first answer stands for the others. Any other path, and the same path
// once the scope has ended or the file was removed through its CFileSpec,
// is asked of the disk as before; a look that fails is never kept.
#pragma once
#include "core/Str.h"

class CFileSpec;

class CFilesSeenScope {
 public:
  // `file` must have been found just now (CFileSpec::FileExists).
  explicit CFilesSeenScope(const CFileSpec& file);
  ~CFilesSeenScope();
  CFilesSeenScope(const CFilesSeenScope&) = delete;
  CFilesSeenScope& operator=(const CFilesSeenScope&) = delete;

  // The path (CFileSpec::GetFullPath, GetFolder) is the file or folder of a
  // scope living on this thread.
  static bool IsSeenFile(const CStr& fullPath);
  static bool IsSeenFolder(const CStr& folder);
  // The file was removed: no scope takes it as there any more.
  static void Forget(const CStr& fullPath);

 private:
  const CFilesSeenScope* previous_;
  CStr file_;
  CStr folder_;
  mutable bool fileThere_ = true;
};
