// CMutexLock: a plain mutex with a time-out for the job queues of the worker
// threads, and CMutexGuard, its scoped lock. Status codes, never exceptions:
// Lock answers 0 (locked by the caller), 2 (the caller holds it already:
// nothing is counted, so that guard will not release it), 4 (time-out),
// 1 without a mutex and 5 on any other failure.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace NThread {

inline constexpr uint32_t kInfinite = 0xFFFFFFFFu;

class CMutexLock {
 public:
  CMutexLock();
  CMutexLock(const CMutexLock&) = delete;
  CMutexLock& operator=(const CMutexLock&) = delete;
  ~CMutexLock();

  int Lock(uint32_t timeoutMs = kInfinite);
  // Releases a lock of the calling thread; false (and nothing changes) when
  // the caller does not hold it.
  bool Unlock();
  // Thread id of the holder, 0 when free.
  uint32_t OwnerId() const;

 private:
  struct SBlock {
    std::atomic<uint32_t> owner{0};
    std::timed_mutex mutex;
  };
  std::unique_ptr<SBlock> block_;
};

class CMutexGuard {
 public:
  explicit CMutexGuard(CMutexLock& lock);
  CMutexGuard(const CMutexGuard&) = delete;
  CMutexGuard& operator=(const CMutexGuard&) = delete;
  ~CMutexGuard();
  int Result() const { return result_; }

 private:
  CMutexLock& lock_;
  int result_;
};

// The calling thread's id as the wrappers keep it (never 0).
uint32_t CurrentThreadId();

}  // namespace NThread
