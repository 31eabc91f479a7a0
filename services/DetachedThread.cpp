#include "services/DetachedThread.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace NThread {

int CDetachedThread::PriorityLevel(int code) {
  switch (code) {
    case 0:
      return -2;
    case 1:
      return -1;
    case 3:
      return 1;
    case 4:
      return 2;
    default:
      return 0;
  }
}

CDetachedThread::CDetachedThread() = default;

CDetachedThread::~CDetachedThread() {
  // A thread that nobody joined or detached still holds its platform
  // resources; they go with the object (never join ourselves).
  if (started_ && !joined_ && !detached_ && !pthread_equal(pthread_self(), thread_)) pthread_detach(thread_);
}

void CDetachedThread::AddHold() { holders_.fetch_add(1); }

void CDetachedThread::ReleaseHold() {
  if (holders_.fetch_sub(1) - 1 < 1) delete this;
}

int CDetachedThread::Start(int priorityCode, size_t stackSize) {
  std::lock_guard<std::mutex> lock(section_);
  if (started_) return 1;
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return 1;
  if (stackSize > 0 &&
      pthread_attr_setstacksize(&attr, std::max<size_t>(stackSize, static_cast<size_t>(PTHREAD_STACK_MIN))) != 0) {
    pthread_attr_destroy(&attr);
    return 1;
  }
  priorityLevel_ = PriorityLevel(priorityCode);
  AddHold();  // the thread's hold
  int rc = pthread_create(&thread_, &attr, &CDetachedThread::ThreadEntry, this);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    holders_.fetch_sub(1);  // never below the creator's hold
    return 1;
  }
  started_ = true;
  // The thread waits at its gate until it is released here, so it always
  // sees its priority and the running state before Run.
  released_ = true;
  state_ = kRunning;
  gate_.notify_all();
  return 0;
}

void* CDetachedThread::ThreadEntry(void* arg) {
  auto* self = static_cast<CDetachedThread*>(arg);
  bool finishedAlready = false;
  {
    std::unique_lock<std::mutex> lock(self->section_);
    self->gate_.wait(lock, [self] { return self->released_; });
    finishedAlready = self->state_ == kFinished;
  }
  // Per-thread nice value: lowering a priority is always allowed, raising it
  // needs a right the program usually lacks; then the thread stays as it is.
  pid_t tid = static_cast<pid_t>(::syscall(SYS_gettid));
  errno = 0;
  int base = ::getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
  if (errno == 0) {
    int target = std::clamp(base - 5 * self->priorityLevel_, -20, 19);
    if (target != base) ::setpriority(PRIO_PROCESS, static_cast<id_t>(tid), target);
    errno = 0;
    int now = ::getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
    self->appliedNice_ = errno == 0 ? now : base;
  }
  int result = -1;
  if (finishedAlready) {
    try {
      self->OnExit();
    } catch (...) {
    }
  } else {
    result = self->RunGuarded();
  }
  {
    std::lock_guard<std::mutex> lock(self->section_);
    self->state_ = kFinished;
    self->exitCode_ = result;
  }
  self->ReleaseHold();  // may delete the object: nothing of it is used after this
  return nullptr;
}

int CDetachedThread::RunGuarded() {
  int result = -1;
  try {
    result = Run();
  } catch (...) {
    result = -1;
  }
  try {
    OnExit();
  } catch (...) {
  }
  return result;
}

int CDetachedThread::StopAndJoin(int* exitCode) {
  bool stopNotice = false;
  {
    std::lock_guard<std::mutex> lock(section_);
    if (!started_ || joined_ || detached_) return 2;
    if (state_ == kRunning) {
      state_ = kStopRequested;
      stopNotice = true;
    }
  }
  if (stopNotice) {
    try {
      OnStopRequested();
    } catch (...) {
    }
  }
  pthread_join(thread_, nullptr);
  int code;
  {
    std::lock_guard<std::mutex> lock(section_);
    joined_ = true;
    code = exitCode_;
  }
  if (exitCode) *exitCode = code;
  ReleaseHold();  // the owner's; the thread has given its own back
  return code == -1 ? 2 : 0;
}

void CDetachedThread::Detach() {
  {
    std::lock_guard<std::mutex> lock(section_);
    if (detached_ || joined_) return;
    if (started_) pthread_detach(thread_);
    detached_ = true;
  }
  ReleaseHold();
}

bool CDetachedThread::IsStopRequested() const {
  std::lock_guard<std::mutex> lock(section_);
  return state_ == kStopRequested;
}

int32_t CDetachedThread::GetState() const {
  std::lock_guard<std::mutex> lock(section_);
  return state_;
}

}  // namespace NThread
