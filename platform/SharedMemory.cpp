#include "platform/SharedMemory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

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

void SharedMemory::Release() {
  if (data_) munmap(data_, size_);
  data_ = nullptr;
  size_ = 0;
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

}  // namespace plat
