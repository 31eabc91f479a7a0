#include "platform/SharedMemory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>
#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace plat {

SharedMemory::~SharedMemory() { Release(); }

int SharedMemory::Create(const std::string& name, size_t size) {
  Release();
  if (name.empty() || name.find('/') != std::string::npos || name.size() > 100) return EINVAL;
  std::string key = "/" + name;
  int fd = shm_open(key.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
    int e = errno;
    close(fd);
    shm_unlink(key.c_str());
    return e;
  }
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (p == MAP_FAILED) {
    int e = errno;
    close(fd);
    shm_unlink(key.c_str());
    return e;
  }
  data_ = p;
  size_ = size;
  fd_ = fd;
  owner_ = true;
  name_ = name;
  std::snprintf(shmPath_, sizeof shmPath_, "/dev/shm/%s", name.c_str());
  return 0;
}

int SharedMemory::OpenReadOnly(const std::string& name, size_t size, bool* mapFailed) {
  Release();
  if (mapFailed) *mapFailed = false;
  if (name.empty() || name.find('/') != std::string::npos) return EINVAL;
  std::string key = "/" + name;
  int fd = shm_open(key.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) return errno;
  if (mapFailed) *mapFailed = true;
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    int e = errno;
    close(fd);
    return e;
  }
  if (st.st_size < static_cast<off_t>(size)) {
    close(fd);
    return EINVAL;
  }
  void* p = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
  if (p == MAP_FAILED) {
    int e = errno;
    close(fd);
    return e;
  }
  if (mapFailed) *mapFailed = false;
  data_ = p;
  size_ = size;
  fd_ = fd;
  owner_ = false;
  name_ = name;
  return 0;
}

void SharedMemory::Unlink() {
  if (owner_ && shmPath_[0]) {
    ::unlink(shmPath_);
    shmPath_[0] = 0;
  }
}

void SharedMemory::RemoveName(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return;
  shm_unlink(("/" + name).c_str());
}

int SharedMemory::RemoveNamesOfEndedCreators(const std::string& prefix) {
  if (prefix.empty() || prefix.find('/') != std::string::npos) return 0;
  DIR* dir = opendir("/dev/shm");
  if (!dir) return 0;
  int removed = 0;
  const uid_t me = geteuid();
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    // <digits>-<pid>, then an optional -<n>.
    size_t i = prefix.size(), start = i;
    while (i < name.size() && name[i] >= '0' && name[i] <= '9') ++i;
    if (i == start || i >= name.size() || name[i] != '-') continue;
    start = ++i;
    while (i < name.size() && name[i] >= '0' && name[i] <= '9') ++i;
    if (i == start || i - start > 9) continue;
    if (i < name.size()) {
      if (name[i] != '-' || i + 1 >= name.size()) continue;
      size_t k = i + 1;
      while (k < name.size() && name[k] >= '0' && name[k] <= '9') ++k;
      if (k != name.size()) continue;
    }
    const long pid = std::strtol(name.c_str() + start, nullptr, 10);
    if (pid <= 0) continue;
    struct stat st {};
    if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != me)
      continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    if (shm_unlink(("/" + name).c_str()) == 0) ++removed;
  }
  closedir(dir);
  return removed;
}

void SharedMemory::Release() {
  if (data_) munmap(data_, size_);
  data_ = nullptr;
  size_ = 0;
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

}  // namespace plat
