// A named block of shared memory (POSIX shm_open + mmap), the stand-in for a
// named file mapping backed by the paging file. The creator makes it with
// mode 0600 so only the same user can open it, and unlinks the name when it
// is done; another process opens it by name, read-only.
#pragma once
#include <cstddef>
#include <string>

namespace plat {

class SharedMemory {
 public:
  SharedMemory() = default;
  ~SharedMemory();
  SharedMemory(const SharedMemory&) = delete;
  SharedMemory& operator=(const SharedMemory&) = delete;

  // Creates a new block (fails with EEXIST when the name is taken), sized and
  // zero-filled, mapped read-write. name without the leading '/'. 0 or errno.
  int Create(const std::string& name, size_t size);
  // Opens an existing block and maps `size` bytes read-only. 0 or errno;
  // mapFailed tells an opened block that could not be mapped from a missing one.
  int OpenReadOnly(const std::string& name, size_t size, bool* mapFailed = nullptr);

  void* Data() const { return data_; }
  size_t Size() const { return size_; }
  bool IsMapped() const { return data_ != nullptr; }
  const std::string& Name() const { return name_; }

  // Removes the name (the creator's job); mapped views stay valid.
  // Uses only a system call on a path built at Create, so the crash path may call it.
  void Unlink();
  // Removes a block's name for a creator that can no longer do it (it was killed).
  static void RemoveName(const std::string& name);
  // Removes the blocks named "<prefix><digits>-<pid>" or "<prefix><digits>-<pid>-<n>"
  // of this user whose process <pid> no longer runs: a creator killed without
  // notice leaves its block behind. Returns how many were removed.
  static int RemoveNamesOfEndedCreators(const std::string& prefix);
  // Unmaps and closes. Safe to call twice.
  void Release();

 private:
  void* data_ = nullptr;
  size_t size_ = 0;
  int fd_ = -1;
  bool owner_ = false;
  std::string name_;
  char shmPath_[128] = {0};  // /dev/shm/<name>, for Unlink without allocation
};

}  // namespace plat
