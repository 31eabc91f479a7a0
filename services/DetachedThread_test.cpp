#include "services/DetachedThread.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "services/MutexLock.h"
#include "services/Semaphore.h"

namespace {

using NThread::CDetachedThread;
using namespace std::chrono_literals;

// A flag with a wait, for the tests' hand-overs between threads.
class CSignal {
 public:
  void Set() {
    std::lock_guard<std::mutex> l(m_);
    set_ = true;
    cv_.notify_all();
  }
  bool WaitFor(std::chrono::milliseconds d = 10s) {
    std::unique_lock<std::mutex> l(m_);
    return cv_.wait_for(l, d, [this] { return set_; });
  }
  bool IsSet() {
    std::lock_guard<std::mutex> l(m_);
    return set_;
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool set_ = false;
};

// A worker whose behaviour the test chooses; it tells when it ran, ended and
// was destroyed.
class CTestWorker : public CDetachedThread {
 public:
  enum EMode { kReturn, kThrow, kUntilStopped };
  CTestWorker(EMode mode, int result, CSignal* destroyed = nullptr)
      : mode_(mode), result_(result), destroyed_(destroyed) {}
  ~CTestWorker() override {
    if (destroyed_) destroyed_->Set();
  }
  CSignal ran, exited;
  int niceInRun = 0;
  int steps = 0;

 protected:
  int Run() override {
    niceInRun = ::getpriority(PRIO_PROCESS, 0);
    ran.Set();
    if (mode_ == kThrow) throw std::runtime_error("step failed");
    if (mode_ == kUntilStopped) {
      std::unique_lock<std::mutex> l(m_);
      while (!IsStopRequested()) {
        ++steps;
        stopCv_.wait(l, [this] { return woken_; });
      }
    }
    return result_;
  }
  void OnStopRequested() override {
    std::lock_guard<std::mutex> l(m_);
    woken_ = true;
    stopCv_.notify_all();
  }
  void OnExit() override {
    exited.Set();
    throw std::logic_error("ignored");  // exceptions of OnExit never reach anyone
  }

 private:
  EMode mode_;
  int result_;
  CSignal* destroyed_;
  std::mutex m_;
  std::condition_variable stopCv_;
  bool woken_ = false;
};

// Waits (briefly, on a condition) until only the owner holds the object.
void WaitUntilThreadReleased(const CDetachedThread& t) {
  for (int i = 0; i < 100000 && t.HolderCount() > 1; ++i) std::this_thread::yield();
  ASSERT_EQ(1, t.HolderCount());
}

TEST(DetachedThread, StopRequestReachesAWorkerThatWaits) {
  CSignal destroyed;
  auto* w = new CTestWorker(CTestWorker::kUntilStopped, 5, &destroyed);
  EXPECT_EQ(CDetachedThread::kNotStarted, w->GetState());
  ASSERT_EQ(0, w->Start(2, 0));
  ASSERT_TRUE(w->ran.WaitFor());
  EXPECT_EQ(CDetachedThread::kRunning, w->GetState());
  EXPECT_FALSE(w->IsStopRequested());
  int code = 0;
  EXPECT_EQ(0, w->StopAndJoin(&code));
  EXPECT_EQ(5, code);
  EXPECT_TRUE(destroyed.IsSet());  // deleted when StopAndJoin returned
}

TEST(DetachedThread, JoinAfterTheThreadHasFinishedUsesALiveObject) {
  // The thread ends and gives its hold back before anybody joins: the
  // owner's hold keeps the object, so the join reads a live one.
  CSignal destroyed;
  auto* w = new CTestWorker(CTestWorker::kReturn, 5, &destroyed);
  ASSERT_EQ(0, w->Start(2, 0));
  ASSERT_TRUE(w->exited.WaitFor());
  WaitUntilThreadReleased(*w);
  EXPECT_EQ(CDetachedThread::kFinished, w->GetState());
  EXPECT_FALSE(destroyed.IsSet());
  int code = 0;
  EXPECT_EQ(0, w->StopAndJoin(&code));
  EXPECT_EQ(5, code);
  EXPECT_TRUE(destroyed.IsSet());
}

TEST(DetachedThread, ExitCodeOfStillActiveDoesNotHoldTheJoin) {
  auto* w = new CTestWorker(CTestWorker::kReturn, 259);
  ASSERT_EQ(0, w->Start(2, 0));
  int code = 0;
  EXPECT_EQ(0, w->StopAndJoin(&code));
  EXPECT_EQ(259, code);
}

TEST(DetachedThread, ExceptionInRunGivesMinusOne) {
  auto* w = new CTestWorker(CTestWorker::kThrow, 5);
  ASSERT_EQ(0, w->Start(2, 0));
  int code = 0;
  EXPECT_EQ(2, w->StopAndJoin(&code));
  EXPECT_EQ(-1, code);
  auto* w2 = new CTestWorker(CTestWorker::kReturn, -1);
  ASSERT_EQ(0, w2->Start(2, 0));
  EXPECT_EQ(2, w2->StopAndJoin());  // no out value: only the answer
}

TEST(DetachedThread, DetachedThreadDeletesItsObject) {
  CSignal destroyed;
  auto* w = new CTestWorker(CTestWorker::kReturn, 0, &destroyed);
  ASSERT_EQ(0, w->Start(2, 0));
  w->Detach();
  EXPECT_TRUE(destroyed.WaitFor());

  // Detached after it had ended: deleted at once.
  CSignal destroyed2;
  auto* w2 = new CTestWorker(CTestWorker::kReturn, 0, &destroyed2);
  ASSERT_EQ(0, w2->Start(2, 0));
  ASSERT_TRUE(w2->exited.WaitFor());
  WaitUntilThreadReleased(*w2);
  w2->Detach();
  EXPECT_TRUE(destroyed2.IsSet());
}

TEST(DetachedThread, NeverStartedOrFailedStart) {
  CSignal destroyed;
  auto* w = new CTestWorker(CTestWorker::kReturn, 0, &destroyed);
  EXPECT_EQ(2, w->StopAndJoin());  // nothing to wait for; the object stays
  EXPECT_FALSE(destroyed.IsSet());
  // A stack that cannot be had: no thread, the state stays 0.
  EXPECT_EQ(1, w->Start(2, size_t(1) << 62));
  EXPECT_EQ(CDetachedThread::kNotStarted, w->GetState());
  EXPECT_EQ(1, w->HolderCount());
  delete w;
  EXPECT_TRUE(destroyed.IsSet());
}

TEST(DetachedThread, PriorityCodes) {
  EXPECT_EQ(-2, CDetachedThread::PriorityLevel(0));
  EXPECT_EQ(-1, CDetachedThread::PriorityLevel(1));
  EXPECT_EQ(0, CDetachedThread::PriorityLevel(2));
  EXPECT_EQ(1, CDetachedThread::PriorityLevel(3));
  EXPECT_EQ(2, CDetachedThread::PriorityLevel(4));
  EXPECT_EQ(0, CDetachedThread::PriorityLevel(7));
  EXPECT_EQ(0, CDetachedThread::PriorityLevel(-1));

  int base = ::getpriority(PRIO_PROCESS, 0);
  auto niceOf = [](int code, size_t stack, int& level) {
    auto* w = new CTestWorker(CTestWorker::kReturn, 0);
    EXPECT_EQ(0, w->Start(code, stack));
    EXPECT_TRUE(w->exited.WaitFor());
    int nice = w->niceInRun;
    level = w->GetPriorityLevel();
    EXPECT_EQ(nice, w->GetAppliedNice());
    w->StopAndJoin();
    return nice;
  };
  int level = 0;
  EXPECT_EQ(base, niceOf(7, 0, level));  // any unknown code is normal
  EXPECT_EQ(0, level);
  if (base <= 9) {
    // Lowering a priority is always allowed: the lowest is 10 nice steps down.
    EXPECT_EQ(base + 10, niceOf(0, 256 * 1024, level));
    EXPECT_EQ(-2, level);
  }
  // Raising needs a right; without it the thread still runs, at its old priority.
  int raised = niceOf(4, 0, level);
  EXPECT_TRUE(raised == base - 10 || raised == base) << raised;
}

TEST(MutexLock, OwnerDoesNotLockTwiceAndTimeOut) {
  NThread::CMutexLock m;
  EXPECT_EQ(0u, m.OwnerId());
  EXPECT_EQ(0, m.Lock());
  EXPECT_EQ(2, m.Lock());  // already ours: not counted
  EXPECT_EQ(NThread::CurrentThreadId(), m.OwnerId());
  int other = -1;
  std::thread([&] { other = m.Lock(20); }).join();
  EXPECT_EQ(4, other);
  std::thread([&] { other = m.Unlock() ? 1 : 0; }).join();
  EXPECT_EQ(0, other);  // a stranger cannot release it
  EXPECT_TRUE(m.Unlock());
  EXPECT_EQ(0u, m.OwnerId());
}

TEST(MutexLock, GuardReleasesOnlyWhatItLocked) {
  NThread::CMutexLock m;
  {
    NThread::CMutexGuard outer(m);
    EXPECT_EQ(0, outer.Result());
    {
      NThread::CMutexGuard inner(m);
      EXPECT_EQ(2, inner.Result());
    }
    EXPECT_EQ(NThread::CurrentThreadId(), m.OwnerId());  // the inner guard left it locked
  }
  EXPECT_EQ(0u, m.OwnerId());
  int other = -1;
  std::thread([&] {
    other = m.Lock(1000);
    m.Unlock();
  }).join();
  EXPECT_EQ(0, other);
}

TEST(Semaphore, CountsUpToItsMaximum) {
  NThread::CSemaphore s(0, 0);  // maximum 0 means 2147483647
  EXPECT_EQ(3, s.Wait(0));
  EXPECT_EQ(0, s.Release(2147483646));
  EXPECT_EQ(0, s.Release());
  EXPECT_EQ(2147483647, s.Count());
  EXPECT_EQ(4, s.Release());
  EXPECT_EQ(2147483647, s.Count());
  EXPECT_EQ(0, s.Wait());
  EXPECT_EQ(0, s.Release());

  NThread::CSemaphore two(1, 2);
  EXPECT_EQ(0, two.Release());
  EXPECT_EQ(4, two.Release());
  EXPECT_EQ(4, two.Release(5));
  EXPECT_EQ(0, two.Wait(0));
  EXPECT_EQ(0, two.Wait(0));
  EXPECT_EQ(3, two.Wait(0));

  NThread::CSemaphore bad(3, 2);  // an initial count above the maximum makes none
  EXPECT_EQ(1, bad.Wait());
  EXPECT_EQ(1, bad.Release());
}

TEST(Semaphore, WorkerTakesQueuedJobs) {
  // The pattern of the derived workers: a guarded queue and a semaphore that
  // counts its jobs.
  NThread::CSemaphore jobs(0, 0);
  NThread::CMutexLock queueLock;
  std::vector<int> queue, done;
  std::thread worker([&] {
    for (;;) {
      ASSERT_EQ(0, jobs.Wait());
      NThread::CMutexGuard g(queueLock);
      int job = queue.front();
      queue.erase(queue.begin());
      if (job < 0) return;
      done.push_back(job);
    }
  });
  for (int j : {1, 2, 3, -1}) {
    {
      NThread::CMutexGuard g(queueLock);
      queue.push_back(j);
    }
    EXPECT_EQ(0, jobs.Release());
  }
  worker.join();
  EXPECT_EQ((std::vector<int>{1, 2, 3}), done);
}

}  // namespace
