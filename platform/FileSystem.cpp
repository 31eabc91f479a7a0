#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/File.h"
#include "platform/Locale.h"
#include "platform/Text.h"

namespace plat {
namespace {

std::mutex g_rootsMutex;
std::map<std::u16string, std::string>& Roots() {
  static std::map<std::u16string, std::string> m;
  return m;
}

std::u16string UpperRoot(std::u16string_view r) {
  std::u16string s(r);
  for (auto& c : s) c = c == u'/' ? u'\\' : ToUpper(c);
  return s;
}

}  // namespace

void SetDriveRoot(std::u16string_view root, std::string nativeFolder) {
  std::lock_guard<std::mutex> lk(g_rootsMutex);
  std::u16string key = UpperRoot(root);
  if (key.size() == 1) key += u':';
  while (!nativeFolder.empty() && nativeFolder.size() > 1 && nativeFolder.back() == '/') nativeFolder.pop_back();
  Roots()[key] = std::move(nativeFolder);
}

void ClearDriveRoots() {
  std::lock_guard<std::mutex> lk(g_rootsMutex);
  Roots().clear();
}

std::string NativePath(std::u16string_view stored) {
  // Written straight into the result: every record of every sample opened
  // asks for its file's native path, several times.
  auto isSep = [](char16_t c) { return c == u'/' || c == u'\\'; };
  auto slashes = [](std::string& out, size_t from) {
    // A backslash is one byte in UTF-8 and never part of a longer sequence.
    for (size_t i = from; i < out.size(); ++i)
      if (out[i] == '\\') out[i] = '/';
  };
  size_t rootEnd;
  if (stored.size() >= 2 && stored[1] == u':' && ((stored[0] | 0x20) >= u'a' && (stored[0] | 0x20) <= u'z')) {
    rootEnd = 2;
  } else if (stored.size() > 2 && isSep(stored[0]) && isSep(stored[1])) {
    rootEnd = 2;
    while (rootEnd < stored.size() && !isSep(stored[rootEnd])) ++rootEnd;
  } else {
    std::string out = Utf16ToUtf8(stored);  // relative, or rooted without a drive: the POSIX root
    slashes(out, 0);
    return out;
  }
  const std::u16string key = UpperRoot(stored.substr(0, rootEnd));
  std::string out;
  if (key != UpperRoot(kPosixRootDrive)) {
    std::lock_guard<std::mutex> lk(g_rootsMutex);
    auto it = Roots().find(key);
    if (it == Roots().end()) return {};
    if (it->second != "/") out = it->second;
  }
  const std::u16string_view rest = stored.substr(rootEnd);
  if (rest.empty() || !isSep(rest[0])) out += '/';
  const size_t from = out.size();
  out.reserve(from + rest.size());
  AppendUtf8(out, rest);
  slashes(out, from);
  return out;
}

std::u16string StoredPath(std::string_view native) {
  std::u16string s = Utf8ToUtf16(native);
  if (!s.empty() && s[0] == u'/' && !(s.size() > 1 && s[1] == u'/')) s = kPosixRootDrive + s;
  for (auto& c : s) if (c == u'/') c = u'\\';
  return s;
}

namespace {

int StatPath(const std::string& path, FileStat& out, bool askAccess) {
  out = FileStat{};
  if (path.empty()) return 0;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return 0;
    return errno;
  }
  out.exists = true;
  out.isDir = S_ISDIR(st.st_mode);
  out.isRegular = S_ISREG(st.st_mode);
  out.mtime = static_cast<int64_t>(st.st_mtim.tv_sec);
  out.size = static_cast<int64_t>(st.st_size);
  if (askAccess) out.readOnly = ::access(path.c_str(), W_OK) != 0;
  out.noWriteBits = (st.st_mode & 0222) == 0;
  return 0;
}

}  // namespace

int Stat(const std::string& path, FileStat& out) { return StatPath(path, out, true); }

int StatWithoutAccess(const std::string& path, FileStat& out) { return StatPath(path, out, false); }

int MakeDir(const std::string& path) {
  if (path.empty()) return ENOENT;
  return ::mkdir(path.c_str(), 0777) == 0 ? 0 : errno;
}

int MakeDirs(const std::string& path) {
  if (path.empty()) return ENOENT;
  std::string cur;
  size_t i = 0;
  while (i <= path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    cur = path.substr(0, j);
    if (!cur.empty()) {
      if (::mkdir(cur.c_str(), 0777) != 0 && errno != EEXIST) return errno;
    }
    i = j + 1;
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return errno;
  return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

int RemoveFile(const std::string& path) {
  if (path.empty()) return ENOENT;
  return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int RenameFile(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int ListDir(const std::string& path, std::vector<std::string>& names) {
  names.clear();
  if (path.empty()) return ENOENT;
  DIR* d = ::opendir(path.c_str());
  if (!d) return errno;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    names.push_back(std::move(n));
  }
  ::closedir(d);
  return 0;
}

int TryOpenAppend(const std::string& path) {
  if (path.empty()) return ENOENT;
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

int SetFileTime(const std::string& path, int64_t mtime) {
  struct timeval tv[2];
  tv[0].tv_sec = tv[1].tv_sec = static_cast<time_t>(mtime);
  tv[0].tv_usec = tv[1].tv_usec = 0;
  return ::utimes(path.c_str(), tv) == 0 ? 0 : errno;
}

int WriteFileAtomic(const std::string& path, std::string_view data, unsigned mode) {
  std::string tmp = path + ".tmpXXXXXX";
  std::vector<char> name(tmp.begin(), tmp.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) return errno;
  int err = 0;
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t w = ::write(fd, p, left);
    if (w < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    p += w;
    left -= static_cast<size_t>(w);
  }
  if (!err && ::fchmod(fd, mode) != 0) err = errno;
  if (!err && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  if (!err && ::rename(name.data(), path.c_str()) != 0) err = errno;
  if (err) ::unlink(name.data());
  return NoteWriteError(err);
}

namespace {

// Appends what fd holds to data, up to maxBytes (EFBIG past it, also for a
// file that grows while it is read). 0 or errno.
int ReadAllFrom(int fd, std::string& data, int64_t maxBytes) {
  char buf[65536];
  for (;;) {
    ssize_t r = ::read(fd, buf, sizeof buf);
    if (r < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (r == 0) return 0;
    if (static_cast<int64_t>(data.size()) + r > maxBytes) return EFBIG;
    data.append(buf, static_cast<size_t>(r));
  }
}

}  // namespace

int ReadFile(const std::string& path, std::string& data, int64_t maxBytes) {
  data.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int err = ReadAllFrom(fd, data, maxBytes);
  ::close(fd);
  return err;
}

int ReadRegularFile(const std::string& path, std::string& data, int64_t maxBytes) {
  data.clear();
  // Not following a link and not waiting for a writer: a FIFO opens at once.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return errno == ELOOP ? EINVAL : errno;
  struct stat st {};
  int err = ::fstat(fd, &st) != 0 ? errno : 0;
  if (!err && !S_ISREG(st.st_mode)) err = EINVAL;
  if (!err && st.st_size > maxBytes) err = EFBIG;
  if (!err) {
    data.reserve(static_cast<size_t>(st.st_size));
    err = ReadAllFrom(fd, data, maxBytes);
  }
  ::close(fd);
  if (err) data.clear();
  return err;
}

std::string ProgramPath() {
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  buf[n] = 0;
  return buf;
}

std::string ProgramDir() {
  std::string p = ProgramPath();
  size_t s = p.rfind('/');
  return s == std::string::npos ? std::string(".") : p.substr(0, s == 0 ? 1 : s);
}

std::string CurrentDir() {
  char buf[PATH_MAX];
  return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

std::string HomeDir() {
  // $HOME, as every program of the desktop takes it (the user may have set
  // it for this session); the account's entry only when it is not set to an
  // absolute path. Who the user is comes from the account, never from here.
  const char* h = std::getenv("HOME");
  if (h && *h == '/') return h;
  struct passwd pw {};
  struct passwd* res = nullptr;
  char buf[4096];
  if (::getpwuid_r(::getuid(), &pw, buf, sizeof buf, &res) == 0 && res && res->pw_dir)
    return res->pw_dir;
  return "/tmp";
}

std::string ConfigDir() {
  const char* x = std::getenv("XDG_CONFIG_HOME");
  std::string base = (x && *x == '/') ? std::string(x) : JoinPath(HomeDir(), ".config");
  return JoinPath(base, "zadoravo");
}

std::string RuntimeDir() {
  const char* x = std::getenv("XDG_RUNTIME_DIR");
  return (x && *x == '/') ? std::string(x) : std::string("/tmp");
}

std::string JoinPath(std::string_view a, std::string_view b) {
  if (a.empty()) return std::string(b);
  std::string r(a);
  if (r.back() != '/') r += '/';
  r += b;
  return r;
}

}  // namespace plat
