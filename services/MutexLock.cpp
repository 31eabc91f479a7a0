#include "services/MutexLock.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>

namespace NThread {

uint32_t CurrentThreadId() {
  thread_local uint32_t id = static_cast<uint32_t>(::syscall(SYS_gettid));
  return id;
}

CMutexLock::CMutexLock() : block_(std::make_unique<SBlock>()) {}

CMutexLock::~CMutexLock() = default;

int CMutexLock::Lock(uint32_t timeoutMs) {
  if (!block_) return 1;
  uint32_t me = CurrentThreadId();
  if (block_->owner.load() == me) return 2;
  try {
    if (timeoutMs == kInfinite) {
      block_->mutex.lock();
    } else if (!block_->mutex.try_lock_for(std::chrono::milliseconds(timeoutMs))) {
      return 4;
    }
  } catch (...) {
    return 5;
  }
  block_->owner.store(me);
  return 0;
}

bool CMutexLock::Unlock() {
  if (!block_ || block_->owner.load() != CurrentThreadId()) return false;
  block_->owner.store(0);
  block_->mutex.unlock();
  return true;
}

uint32_t CMutexLock::OwnerId() const { return block_ ? block_->owner.load() : 0; }

CMutexGuard::CMutexGuard(CMutexLock& lock) : lock_(lock), result_(lock.Lock(kInfinite)) {}

CMutexGuard::~CMutexGuard() {
  if (result_ == 0) lock_.Unlock();
}

}  // namespace NThread
