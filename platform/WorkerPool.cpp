// The process's two worker pools: a batch run with the caller taking part,
// and a queue of jobs run while the caller goes on.
#include "platform/WorkerPool.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace plat {

namespace {

// The processors this process may run on (as taskset or a container's
// limits leave them), at least one.
size_t UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

class Pool {
 public:
  void Run(size_t count, const std::function<void(size_t)>& job) {
    const size_t threads = std::min<size_t>({UsableProcessors(), 8, count});
    if (threads <= 1) {
      for (size_t i = 0; i < count; ++i) job(i);
      return;
    }
    std::lock_guard<std::mutex> one(runMutex_);  // one batch at a time
    {
      std::lock_guard<std::mutex> lock(mutex_);
      while (workers_.size() + 1 < threads) workers_.emplace_back([this] { Work(); });
      job_ = &job;
      count_ = count;
      next_ = 0;
      active_ = wanted_ = threads - 1;
      joined_ = 0;
      ++generation_;
    }
    wake_.notify_all();
    Take(job, count);
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return active_ == 0; });
    job_ = nullptr;
  }

 private:
  void Take(const std::function<void(size_t)>& job, size_t count) {
    for (size_t i = next_++; i < count; i = next_++) job(i);
  }
  void Work() {
    uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      // Only as many workers as the batch asks for take part in it.
      wake_.wait(lock, [&] { return generation_ != seen && joined_ < wanted_; });
      seen = generation_;
      ++joined_;
      const std::function<void(size_t)>* job = job_;
      const size_t count = count_;
      lock.unlock();
      Take(*job, count);
      lock.lock();
      if (--active_ == 0) done_.notify_all();
    }
  }

  std::mutex runMutex_, mutex_;
  std::condition_variable wake_, done_;
  std::vector<std::thread> workers_;
  const std::function<void(size_t)>* job_ = nullptr;
  size_t count_ = 0;
  std::atomic<size_t> next_{0};
  size_t active_ = 0, wanted_ = 0, joined_ = 0;
  uint64_t generation_ = 0;
};

}  // namespace

void RunParallel(size_t count, const std::function<void(size_t)>& job) {
  // Never destroyed: its threads wait for work until the process ends.
  static Pool* pool = new Pool;
  pool->Run(count, job);
}

namespace {

class Background {
 public:
  bool Post(std::function<void()> job) {
    const size_t threads = std::min<size_t>(UsableProcessors(), 8) - 1;
    if (threads == 0) return false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      while (workers_.size() < threads) workers_.emplace_back([this] { Work(); });
      jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
  }

 private:
  void Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return !jobs_.empty(); });
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      job();
      job = nullptr;  // what the job holds goes in this thread, outside the lock
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::thread> workers_;
  std::deque<std::function<void()>> jobs_;
};

}  // namespace

bool RunInBackground(std::function<void()> job) {
  // Never destroyed, as the pool above.
  static Background* background = new Background;
  return background->Post(std::move(job));
}

}  // namespace plat
