// A preloaded library that ends its process with SIGKILL just before the
// N-th call that changes a file inside one folder: a write, a flush to disk,
// a truncation, a creation, a rename or a removal. Kill tests run a program
// under it with N = 1, 2, ... until a run ends on its own, so that the
// program is stopped once before every step its files take.
//   ZAD_KILL_DIR  the folder (a prefix of the files' full paths)
//   ZAD_KILL_AT   N; 0 or unset: count only
//   ZAD_KILL_COUNT_FILE  where a run that ends on its own writes its count
// It also plays a full disk and a file that cannot be opened again:
//   ZAD_FULL_MATCH  writes to and creations of files whose path holds this
//                   text fail with ENOSPC
//   ZAD_GONE_MATCH  once a file whose path holds this text is removed, it
//                   cannot be opened again (EACCES)
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>

namespace {

std::atomic<long> g_calls{0};

const char* Dir() {
  static const char* d = getenv("ZAD_KILL_DIR");
  return d && *d ? d : nullptr;
}

long KillAt() {
  static const long n = getenv("ZAD_KILL_AT") ? atol(getenv("ZAD_KILL_AT")) : 0;
  return n;
}

bool Inside(const char* path) {
  const char* d = Dir();
  return d && path && strncmp(path, d, strlen(d)) == 0;
}

bool FdInside(int fd) {
  if (!Dir() || fd < 0) return false;
  char link[64], target[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, target, sizeof target - 1);
  if (n <= 0) return false;
  target[n] = 0;
  return Inside(target);
}

const char* Env(const char* name) {
  const char* v = getenv(name);
  return v && *v ? v : nullptr;
}

bool Holds(const char* path, const char* env) {
  const char* m = Env(env);
  return m && path && strstr(path, m) != nullptr;
}

bool FdHolds(int fd, const char* env) {
  if (!Env(env) || fd < 0) return false;
  char link[64], target[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, target, sizeof target - 1);
  if (n <= 0) return false;
  target[n] = 0;
  return Holds(target, env);
}

bool Full(int fd) {
  if (!FdHolds(fd, "ZAD_FULL_MATCH")) return false;
  errno = ENOSPC;
  return true;
}

char g_gone[4096];

void Step(bool inside) {
  if (!inside) return;
  const long n = ++g_calls;
  if (KillAt() > 0 && n >= KillAt()) raise(SIGKILL);
}

template <class F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool Changes(int flags) { return (flags & (O_CREAT | O_TRUNC | O_WRONLY | O_RDWR)) != 0; }

bool Refused(const char* p, int flags) {
  if ((flags & O_CREAT) && Holds(p, "ZAD_FULL_MATCH")) {
    errno = ENOSPC;
    return true;
  }
  if (g_gone[0] && p && strcmp(p, g_gone) == 0) {
    errno = EACCES;
    return true;
  }
  return false;
}

struct SCountAtExit {
  ~SCountAtExit() {
    const char* f = getenv("ZAD_KILL_COUNT_FILE");
    if (!f || !*f) return;
    if (FILE* out = fopen(f, "w")) {
      fprintf(out, "%ld\n", g_calls.load());
      fclose(out);
    }
  }
} g_countAtExit;

}  // namespace

extern "C" {

ssize_t write(int fd, const void* b, size_t n) {
  Step(FdInside(fd));
  if (Full(fd)) return -1;
  return Next<ssize_t (*)(int, const void*, size_t)>("write")(fd, b, n);
}
ssize_t pwrite(int fd, const void* b, size_t n, off_t o) {
  Step(FdInside(fd));
  if (Full(fd)) return -1;
  return Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite")(fd, b, n, o);
}
ssize_t pwrite64(int fd, const void* b, size_t n, off64_t o) {
  Step(FdInside(fd));
  if (Full(fd)) return -1;
  return Next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64")(fd, b, n, o);
}
int fsync(int fd) {
  Step(FdInside(fd));
  return Next<int (*)(int)>("fsync")(fd);
}
int fdatasync(int fd) {
  Step(FdInside(fd));
  return Next<int (*)(int)>("fdatasync")(fd);
}
int ftruncate(int fd, off_t l) {
  Step(FdInside(fd));
  return Next<int (*)(int, off_t)>("ftruncate")(fd, l);
}
int ftruncate64(int fd, off64_t l) {
  Step(FdInside(fd));
  return Next<int (*)(int, off64_t)>("ftruncate64")(fd, l);
}
int rename(const char* a, const char* b) {
  Step(Inside(a) || Inside(b));
  return Next<int (*)(const char*, const char*)>("rename")(a, b);
}
int unlink(const char* p) {
  Step(Inside(p));
  if (Holds(p, "ZAD_GONE_MATCH")) snprintf(g_gone, sizeof g_gone, "%s", p);
  return Next<int (*)(const char*)>("unlink")(p);
}
int mkstemp(char* t) {
  Step(Inside(t));
  if (Holds(t, "ZAD_FULL_MATCH")) {
    errno = ENOSPC;
    return -1;
  }
  return Next<int (*)(char*)>("mkstemp")(t);
}
int mkostemp(char* t, int flags) {
  Step(Inside(t));
  return Next<int (*)(char*, int)>("mkostemp")(t, flags);
}
int open(const char* p, int flags, ...) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list a;
    va_start(a, flags);
    mode = static_cast<mode_t>(va_arg(a, int));
    va_end(a);
  }
  Step(Changes(flags) && Inside(p));
  if (Refused(p, flags)) return -1;
  return Next<int (*)(const char*, int, ...)>("open")(p, flags, mode);
}
int open64(const char* p, int flags, ...) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list a;
    va_start(a, flags);
    mode = static_cast<mode_t>(va_arg(a, int));
    va_end(a);
  }
  Step(Changes(flags) && Inside(p));
  if (Refused(p, flags)) return -1;
  return Next<int (*)(const char*, int, ...)>("open64")(p, flags, mode);
}

}  // extern "C"
