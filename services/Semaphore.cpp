#include "services/Semaphore.h"

#include <chrono>

namespace NThread {

CSemaphore::CSemaphore(int32_t initialCount, int32_t maximumCount) {
  int64_t maximum = maximumCount <= 0 ? kMaxCount : maximumCount;
  if (initialCount < 0 || initialCount > maximum) return;  // as the platform refuses it: no semaphore
  block_ = std::make_unique<SBlock>();
  block_->count = initialCount;
  block_->maximum = maximum;
}

CSemaphore::~CSemaphore() = default;

int CSemaphore::Wait(uint32_t timeoutMs) {
  if (!block_) return 1;
  try {
    std::unique_lock<std::mutex> lock(block_->mutex);
    auto ready = [this] { return block_->count > 0; };
    if (timeoutMs == kInfinite) {
      block_->available.wait(lock, ready);
    } else if (!block_->available.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready)) {
      return 3;
    }
    --block_->count;
    return 0;
  } catch (...) {
    return 5;
  }
}

int CSemaphore::Release(int32_t count) {
  if (!block_) return 1;
  if (count < 1) return 5;
  {
    std::lock_guard<std::mutex> lock(block_->mutex);
    if (block_->count + count > block_->maximum) return 4;
    block_->count += count;
  }
  if (count == 1)
    block_->available.notify_one();
  else
    block_->available.notify_all();
  return 0;
}

int32_t CSemaphore::Count() const {
  if (!block_) return -1;
  std::lock_guard<std::mutex> lock(block_->mutex);
  return static_cast<int32_t>(block_->count);
}

}  // namespace NThread
