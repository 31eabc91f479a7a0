#include "core/FilesSeenScope.h"

#include "core/FileSpec.h"

namespace {
thread_local const CFilesSeenScope* t_innermost = nullptr;
}  // namespace

CFilesSeenScope::CFilesSeenScope(const CFileSpec& file)
    : previous_(t_innermost), file_(file.GetFullPath()), folder_(file.GetFolder()) {
  t_innermost = this;
}

CFilesSeenScope::~CFilesSeenScope() { t_innermost = previous_; }

bool CFilesSeenScope::IsSeenFile(const CStr& fullPath) {
  for (const CFilesSeenScope* s = t_innermost; s; s = s->previous_)
    if (s->fileThere_ && !s->file_.IsEmpty() && s->file_.Std() == fullPath.Std()) return true;
  return false;
}

bool CFilesSeenScope::IsSeenFolder(const CStr& folder) {
  for (const CFilesSeenScope* s = t_innermost; s; s = s->previous_)
    if (!s->folder_.IsEmpty() && s->folder_.Std() == folder.Std()) return true;
  return false;
}

void CFilesSeenScope::Forget(const CStr& fullPath) {
  for (const CFilesSeenScope* s = t_innermost; s; s = s->previous_)
    if (s->file_.Std() == fullPath.Std()) s->fileThere_ = false;
}
