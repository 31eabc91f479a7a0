// CSemaphore: a counting semaphore with a maximum, counting the queued jobs of
// a worker thread. Wait answers 0 (a unit taken), 3 (time-out), 1 without a
// semaphore (one made with an initial count outside 0..maximum) and 5 on any
// other failure; Release answers 0, 1 without a semaphore, and 4 when the count
// would pass the maximum (the count then stays as it was).
#pragma once
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "services/MutexLock.h"

namespace NThread {

class CSemaphore {
 public:
  static constexpr int32_t kMaxCount = 0x7FFFFFFF;
  // A maximum of 0 (or less) means kMaxCount.
  CSemaphore(int32_t initialCount, int32_t maximumCount);
  CSemaphore(const CSemaphore&) = delete;
  CSemaphore& operator=(const CSemaphore&) = delete;
  ~CSemaphore();

  int Wait(uint32_t timeoutMs = kInfinite);
  // Adds count units at once (all or none); count must be at least 1.
  int Release(int32_t count = 1);
  int32_t Count() const;  // for tests and diagnostics; -1 without a semaphore

 private:
  struct SBlock {
    mutable std::mutex mutex;
    std::condition_variable available;
    int64_t count = 0;
    int64_t maximum = 0;
  };
  std::unique_ptr<SBlock> block_;
};

}  // namespace NThread
