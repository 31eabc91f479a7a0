// File-system primitives over POSIX, and the one boundary where the stored
// (Windows-style, backslash) form of a path becomes a native path.
//
// Path mapping: the POSIX root "/" is the drive "Z:" of the stored form, so
// /home/lab/a.smp is stored and shown as Z:\home\lab\a.smp and opened again as
// /home/lab/a.smp. Other drive letters and network roots (\\server) are opened
// through a mapping set at start-up from the settings (SetDriveRoot); an
// unmapped root cannot be opened (the operations answer ENOENT).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

inline constexpr char16_t kPosixRootDrive[] = u"Z:";

// Stored form (UTF-16, either separator) -> native UTF-8 path; empty when the
// root is not mapped. A path without a root stays relative to the current folder.
std::string NativePath(std::u16string_view stored);
// Native path -> stored form with backslashes ("Z:\..." for absolute paths).
std::u16string StoredPath(std::string_view native);
// Maps a drive letter ('C') or a network root (u"\\\\server") to a native folder.
void SetDriveRoot(std::u16string_view root, std::string nativeFolder);
void ClearDriveRoots();

struct FileStat {
  bool exists = false;
  bool isDir = false;
  bool isRegular = false;
  bool readOnly = true;      // no write permission for this process
  bool noWriteBits = false;  // no write bit at all: read-only for every user, root too
  int64_t mtime = 0;         // seconds since 1970 UTC
  int64_t size = 0;
};

// Each returns 0 or an errno value; a missing object is not an error for Stat
// (exists = false, result 0) but is ENOENT for the others.
int Stat(const std::string& path, FileStat& out);
// Stat for what the object is (exists, isDir, isRegular, mtime, size) without
// asking whether this process may write it: readOnly keeps its default.
int StatWithoutAccess(const std::string& path, FileStat& out);
int MakeDir(const std::string& path);                 // last level only
int MakeDirs(const std::string& path);                // with parents
int RemoveFile(const std::string& path);
int RenameFile(const std::string& from, const std::string& to);  // replaces `to` atomically
int ListDir(const std::string& path, std::vector<std::string>& names);  // without "." and ".."
int TryOpenAppend(const std::string& path);           // opens for append and closes again
int SetFileTime(const std::string& path, int64_t mtime);
// Writes a whole file through a temporary in the same folder and a rename, so
// readers see the old content or the new one, never a part. mode as for open(2).
int WriteFileAtomic(const std::string& path, std::string_view data, unsigned mode = 0644);
int ReadFile(const std::string& path, std::string& data, int64_t maxBytes = INT64_MAX);
// ReadFile for a file whose name another program may have taken: only a
// regular file itself is read (a link, a FIFO, a device or a folder answers
// EINVAL without waiting on it), and one larger than maxBytes answers EFBIG
// before anything is read.
int ReadRegularFile(const std::string& path, std::string& data, int64_t maxBytes);

std::string ProgramPath();     // this executable
std::string ProgramDir();      // its folder
std::string CurrentDir();
std::string HomeDir();
std::string ConfigDir();       // $XDG_CONFIG_HOME/zadoravo or ~/.config/zadoravo
std::string RuntimeDir();      // $XDG_RUNTIME_DIR or /tmp
std::string JoinPath(std::string_view a, std::string_view b);

}  // namespace plat
