// File-system queries of CFileSpec. They never raise: a failure is logged as
// an information entry (string 2719 with the quoted path) and the answer is
// the negative one.
#include <algorithm>
#include <boost/format.hpp>
#include <stdexcept>

#include "core/FileSpec.h"
#include "core/FilesSeenScope.h"
#include "core/Log.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace {

// The path as the file-system library writes it to a stream: in double
// quotes, with backslashes and quotes escaped.
CStr Quoted(const CStr& path) {
  CStr q(u"\"");
  for (char16_t c : path.Std()) {
    if (c == u'\\' || c == u'"') q += u'\\';
    q += c;
  }
  q += u'"';
  return q;
}

void LogFsError(const CStr& stored) {
  // The event log names the path as the user knows it.
  const CStr path = CFileSpec(stored).GetDisplayPath();
  CStr pattern(IDS_FS_ERROR);
  CStr text;
  try {
    text = CStr(plat::WideToUtf16((boost::wformat(pattern.ToWide()) % Quoted(path)).str()));
  } catch (const std::exception&) {
    text = Quoted(path);
  }
  LogInfo(text, 2);
}

// Stat with logging: false (and a log entry) on an error other than "absent".
// Whether the process may write the object is asked only where wanted (it
// is a second system call; the existence checks do not look at it).
bool StatLogged(const CStr& stored, plat::FileStat& st, bool askWritable = true) {
  std::string native = plat::NativePath(stored.Std());
  if (native.empty()) {
    st = plat::FileStat{};
    return true;
  }
  int err = askWritable ? plat::Stat(native, st) : plat::StatWithoutAccess(native, st);
  if (err) {
    LogFsError(stored);
    return false;
  }
  return true;
}

}  // namespace

bool CFileSpec::FileExists() const {
  if (root_.IsEmpty() || directory_.IsEmpty() || stem_.IsEmpty() || extension_.IsEmpty() || HasWildcards())
    return false;
  if (CFilesSeenScope::IsSeenFile(full_)) return true;
  plat::FileStat st;
  return StatLogged(full_, st, false) && st.exists;
}

bool CFileSpec::FolderExists() const {
  if (root_.IsEmpty()) return false;
  if (CFilesSeenScope::IsSeenFolder(folder_)) return true;
  plat::FileStat st;
  return StatLogged(folder_, st, false) && st.exists && st.isDir;
}

bool CFileSpec::RootExists() const {
  if (root_.IsEmpty()) return false;
  if (network_) return true;
  plat::FileStat st;
  CStr r = root_ + u"\\";
  return StatLogged(r, st, false) && st.exists && st.isDir;
}

bool CFileSpec::IsWritable(bool tryOpen) const {
  if (!FolderExists()) return false;
  // A file that is not there (as FileExists finds it) can be made; one that
  // is there is judged by the same look at it.
  if (root_.IsEmpty() || directory_.IsEmpty() || stem_.IsEmpty() || extension_.IsEmpty() || HasWildcards())
    return true;
  plat::FileStat st;
  // A file whose attributes cannot be read counts as read-only: a save must
  // not take it for one it may overwrite.
  if (!StatLogged(full_, st)) return false;
  if (!st.exists) return true;
  // The read-only attribute is a file without write bits, whoever asks: the
  // kernel lets root write such a file, but the user marked it not to be changed.
  if (st.readOnly || st.noWriteBits) return false;
  if (tryOpen) return plat::TryOpenAppend(NativePath()) == 0;
  return true;
}

bool CFileSpec::CreateFolder() const {
  if (FolderExists()) return true;
  std::string native = plat::NativePath(folder_.Std());
  int err = native.empty() ? ENOENT : plat::MakeDir(native);
  if (err) {
    LogFsError(folder_);
    return false;
  }
  return true;
}

bool CFileSpec::RemoveFile() const {
  if (!FileExists()) return false;
  if (plat::RemoveFile(NativePath()) != 0) {
    LogFsError(full_);
    return false;
  }
  CFilesSeenScope::Forget(full_);
  return true;
}

uint64_t CFileSpec::GetFolderWriteTime() const {
  if (!FolderExists()) return 0;
  plat::FileStat st;
  if (!StatLogged(folder_, st, false)) return 0;
  return st.mtime > 0 ? static_cast<uint64_t>(st.mtime) : 0;
}

uint64_t CFileSpec::GetLastWriteTime() const {
  if (FileExists()) {
    plat::FileStat st;
    if (!StatLogged(full_, st, false)) return 0;
    return st.mtime > 0 ? static_cast<uint64_t>(st.mtime) : 0;
  }
  if (!FolderExists()) return 0;
  std::vector<std::string> names;
  std::string native = plat::NativePath(folder_.Std());
  if (plat::ListDir(native, names) != 0) {
    // An unreadable folder is logged here rather than ending the caller.
    LogFsError(folder_);
    return 0;
  }
  uint64_t newest = 0;
  for (const auto& n : names) {
    CFileSpec e(folder_ + CStr(plat::Utf8ToUtf16(n)));
    if (!e.FileExists()) continue;
    plat::FileStat st;
    if (StatLogged(e.full_, st, false) && st.mtime > 0 && static_cast<uint64_t>(st.mtime) > newest)
      newest = static_cast<uint64_t>(st.mtime);
  }
  return newest;
}

CStr CFileSpec::GetDisplayPath() const {
  if (full_.IsEmpty()) return CStr();
  std::string native = NativePath();
  return native.empty() ? full_ : CStr(plat::Utf8ToUtf16(native));
}

CStr CFileSpec::GetCompactPath(int maxChars) const {
  if (maxChars <= 0) return CStr();
  const CStr path = GetDisplayPath();
  if (path.GetLength() <= maxChars) return path;
  const char16_t sep = path.Find(u'/') >= 0 ? u'/' : u'\\';
  const CStr ell(u"...");
  // Keep the beginning of the folder and the file name, replace the middle
  // by an ellipsis; then shorten the file name itself when even that is too
  // long.
  const int lastSep = path.ReverseFind(sep);
  const CStr name = lastSep >= 0 ? path.Mid(lastSep + 1) : path;
  const CStr tail = CStr(ell) + CStr(std::u16string(1, sep)) + name;
  if (tail.GetLength() < maxChars && lastSep > 0) {
    CStr kept = path.Left(std::min(lastSep, maxChars - tail.GetLength()));
    int cut = kept.ReverseFind(sep);
    kept = cut >= 0 ? kept.Left(cut + 1) : CStr();
    if (!kept.IsEmpty()) return kept + tail;
  }
  if (tail.GetLength() <= maxChars) return tail;
  if (maxChars <= ell.GetLength()) return ell.Left(maxChars);
  return name.Left(maxChars - ell.GetLength()) + ell;
}

uint64_t FileLastWriteTime(const CStr& path) {
  std::string native = plat::NativePath(CFileSpec(path).GetFullPath().Std());
  plat::FileStat st;
  if (native.empty() || plat::Stat(native, st) != 0 || !st.exists) throw std::runtime_error("last_write_time");
  return st.mtime > 0 ? static_cast<uint64_t>(st.mtime) : 0;
}
