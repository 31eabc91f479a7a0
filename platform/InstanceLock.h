// plat::InstanceLock: the single-instance guard of a program, in place of a
// named global mutex. The name becomes a lock file in the runtime folder,
// held with flock: the kernel releases the lock when the process ends in any
// way (crash included), so a stale file never blocks the next start.
#pragma once
#include <cstdint>
#include <string>

namespace plat {

class InstanceLock {
 public:
  // The answers of Acquire, as the platform reported them for a mutex.
  static constexpr uint32_t kOk = 0;
  static constexpr uint32_t kAlreadyExists = 183;  // another process holds the name

  InstanceLock() = default;
  ~InstanceLock() { Release(); }
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Takes the lock of the name (a "Global\" prefix and any character that
  // cannot stand in a file name are mapped). Answers kOk when held,
  // kAlreadyExists when another holder has it, else the errno of the failure
  // (the lock file could not be opened); only kOk leaves the lock held.
  uint32_t Acquire(const std::string& name, const std::string& folder = std::string());
  void Release();
  bool IsHeld() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }

  // The lock file of a name in a folder (the runtime folder when empty).
  static std::string LockFilePath(const std::string& name, const std::string& folder = std::string());

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace plat
