#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileSystem.h"

namespace plat {

std::string InstanceLock::LockFilePath(const std::string& name, const std::string& folder) {
  std::string n = name;
  for (const char* prefix : {"Global\\", "Local\\"}) {
    std::string p(prefix);
    if (n.compare(0, p.size(), p) == 0) n.erase(0, p.size());
  }
  std::string file;
  for (char c : n) file += (c == '/' || c == '\\' || c == '\0') ? '_' : c;
  if (file.empty()) file = "instance";
  return JoinPath(folder.empty() ? RuntimeDir() : folder, file + ".lock");
}

uint32_t InstanceLock::Acquire(const std::string& name, const std::string& folder) {
  Release();
  std::string path = LockFilePath(name, folder);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return errno ? static_cast<uint32_t>(errno) : 5u;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int e = errno;
    ::close(fd);
    return e == EWOULDBLOCK ? kAlreadyExists : static_cast<uint32_t>(e);
  }
  // The holder's process id, for whoever looks at the file; not relied upon.
  std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
  fd_ = fd;
  path_ = path;
  return kOk;
}

void InstanceLock::Release() {
  if (fd_ < 0) return;
  // The file stays: removing it would let a third process lock a new file
  // while a second one still waits on the old one.
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace plat
