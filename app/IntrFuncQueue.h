// The idle queue of background steps: long calculations that must run on the
// UI thread are cut into steps (CInteruptFunc) and queued (CIntrFuncQueue);
// the application's idle processing calls RunIntrFuncQueues, which lets every
// queue run one step of its oldest job. No threads, no timers, no locks: UI
// thread only.
#pragma once
#include <cstdint>
#include <vector>

// A background job. Run does one step and answers the job that is to keep
// the queue slot: itself to be called again, another job to go on with, or
// null when finished (the queue never deletes a job that Run replaced or
// finished: the job or its owner does). Discard is called when a pending job
// is cancelled or its queue destroyed; the base deletes the object.
class CInteruptFunc {
 public:
  virtual ~CInteruptFunc() = default;
  virtual CInteruptFunc* Run() = 0;
  virtual void Discard() { delete this; }
};

// One slot of the ring: null when empty.
struct QueueEntry {
  CInteruptFunc* func = nullptr;
};

// The ring's storage: reading or writing a position at or beyond the count
// uses the default (empty) element, as the program's dynamic tables do.
class CIntrFuncPtrTable {
 public:
  explicit CIntrFuncPtrTable(uint32_t count) : slots_(count) {}
  uint32_t GetCount() const { return static_cast<uint32_t>(slots_.size()); }
  QueueEntry& operator[](uint32_t pos) { return pos < slots_.size() ? slots_[pos] : (spare_ = QueueEntry()); }
  void InsertAt(uint32_t pos) { slots_.insert(slots_.begin() + pos, QueueEntry()); }

 private:
  std::vector<QueueEntry> slots_;
  QueueEntry spare_;
};

class CIntrFuncQueue {
 public:
  // kind is the creator's code (the file subsystem makes kinds 2, 4 and 8);
  // the queue does not read it.
  explicit CIntrFuncQueue(uint32_t kind);
  CIntrFuncQueue(const CIntrFuncQueue&) = delete;
  CIntrFuncQueue& operator=(const CIntrFuncQueue&) = delete;
  ~CIntrFuncQueue();

  // Appends a job; a full ring grows by one slot, so this never fails and
  // never changes the order of the pending jobs.
  void Push(CInteruptFunc* job);
  // Discards a pending job and empties its slot; false when it is not pending.
  bool Cancel(CInteruptFunc* job);

  uint32_t GetKind() const { return kind_; }
  bool IsEmpty() const { return head_ == tail_; }
  bool IsBusy() const { return busy_ != 0; }
  uint32_t GetSlotCount() const { return ring_->GetCount(); }

 private:
  friend bool RunIntrFuncQueues();
  uint32_t Next(uint32_t pos) const { return (pos + 1) % ring_->GetCount(); }

  uint32_t kind_;
  uint32_t head_ = 0;
  uint32_t tail_ = 0;
  CIntrFuncPtrTable* ring_;
  uint16_t busy_ = 0;
};

// The file subsystem's queues are of this kind (kinds 2, 4 and 8): the
// start-up installs the factory (InstallIdleQueues) before the subsystem is
// made, and the second queue (kind 4) is the one handed to the jobs of the
// families (InterruptQueue).
void InstallIdleQueues();
// The file subsystem's interrupt registry; a queue of kind 4 of its own when
// there is no subsystem (tools, tests).
CIntrFuncQueue& InterruptQueue();

// One pass: every queue with pending work that is not running a step already
// runs one step of its oldest job (an empty slot at its head is passed over
// instead). True when any queue had pending work.
bool RunIntrFuncQueues();
