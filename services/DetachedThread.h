// NThread::CDetachedThread: base of the program's few worker threads. A
// derived class provides Run; the owner starts it with a priority code and a
// stack size, may ask it to stop (the worker polls IsStopRequested between
// steps) and joins it with StopAndJoin. The thread never touches windows.
//
// Lifetime: the object counts its holders. Start adds the thread's hold to the
// owner's (the creator's, which the object is born with); the thread gives its
// hold back when it ends, the owner gives its hold back with StopAndJoin or
// Detach, and whichever is last deletes the object. So an owner may join a
// thread that has long finished (the object is still there), and a detached
// thread that finishes deletes its object itself. An owner that neither joins
// nor detaches keeps the object alive (a process-wide worker whose Run never
// returns). An object that was never started is deleted by its creator.
//
// Status codes instead of exceptions: Start answers 0 (running), 1 (the thread
// could not be created) or 2 (created but not released to run); StopAndJoin
// answers 0, or 2 for exit code -1 or a thread that never ran. The exit code
// is kept by the object, not read back from the platform, so no value of it
// (the old "still active" 259 included) can keep a join waiting.
#pragma once
#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace NThread {

class CDetachedThread {
 public:
  enum EState : int32_t { kNotStarted = 0, kRunning = 1, kStopRequested = 2, kFinished = 3 };
  // Priority codes of Start: 0 lowest, 1 below normal, 2 normal, 3 above
  // normal, 4 highest; any other code is normal.
  static int PriorityLevel(int code);  // -2..+2

  CDetachedThread();
  CDetachedThread(const CDetachedThread&) = delete;
  CDetachedThread& operator=(const CDetachedThread&) = delete;
  virtual ~CDetachedThread();

  // stackSize 0 is the platform's default. The priority is set on the thread
  // before Run begins; where the platform does not allow it (raising a
  // priority without the right) the thread runs at normal priority.
  int Start(int priorityCode, size_t stackSize);
  // Asks the thread to stop, waits until it has ended and stores its exit
  // code (when out is given). Afterwards the object is gone: do not use it.
  // On a thread that was never started it waits for nothing, answers 2 and
  // leaves the object to its creator.
  int StopAndJoin(int* exitCode = nullptr);
  // Gives up the owner's hold without waiting: the thread deletes the object
  // when it ends (at once when it has ended already). Do not use it afterwards.
  void Detach();

  bool IsStopRequested() const;
  int32_t GetState() const;
  // The level (-2..+2) that Start asked for, and the nice value the thread got.
  int GetPriorityLevel() const { return priorityLevel_; }
  int GetAppliedNice() const { return appliedNice_.load(); }
  // Holders right now (owner, thread, a join in progress); for tests and diagnostics.
  int32_t HolderCount() const { return holders_.load(); }

 protected:
  // The thread's work; its result is the exit code. An exception gives -1.
  virtual int Run() = 0;
  // On the stopping (owner's) thread, right after the state became 2: a worker
  // that sleeps on a condition of its own wakes it here.
  virtual void OnStopRequested() {}
  // On the worker thread after Run; exceptions are ignored.
  virtual void OnExit() {}

 private:
  static void* ThreadEntry(void* self);
  int RunGuarded();
  void AddHold();
  void ReleaseHold();

  std::atomic<int32_t> holders_{1};
  mutable std::mutex section_;  // guards state_, started_, released_ and the start
  std::condition_variable gate_;
  int32_t state_ = kNotStarted;
  bool started_ = false;    // a thread exists
  bool released_ = false;   // the thread may run Run
  bool joined_ = false;
  bool detached_ = false;
  pthread_t thread_{};
  int exitCode_ = 0;
  int priorityLevel_ = 0;
  std::atomic<int> appliedNice_{0};
};

}  // namespace NThread
