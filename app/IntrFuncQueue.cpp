#include "app/IntrFuncQueue.h"

#include <algorithm>
#include <memory>

#include "documents/FileSubsystem.h"

namespace {

std::vector<CIntrFuncQueue*>& QueueList() {
  static std::vector<CIntrFuncQueue*> list;
  return list;
}

}  // namespace

CIntrFuncQueue::CIntrFuncQueue(uint32_t kind) : kind_(kind), ring_(new CIntrFuncPtrTable(10)) {
  QueueList().push_back(this);
}

CIntrFuncQueue::~CIntrFuncQueue() {
  auto& list = QueueList();
  auto it = std::find(list.begin(), list.end(), this);
  if (it != list.end()) list.erase(it);
  for (uint32_t pos = head_; pos != tail_; pos = Next(pos)) {
    QueueEntry& slot = (*ring_)[pos];
    if (CInteruptFunc* job = slot.func) {
      slot.func = nullptr;
      job->Discard();
    }
  }
  head_ = tail_;
  delete ring_;
}

void CIntrFuncQueue::Push(CInteruptFunc* job) {
  (*ring_)[tail_].func = job;
  tail_ = Next(tail_);
  if (tail_ == head_) {
    // Full: an empty slot goes in at head, the pending jobs move up by one.
    ring_->InsertAt(head_);
    head_ = Next(head_);
  }
}

bool CIntrFuncQueue::Cancel(CInteruptFunc* job) {
  if (head_ == tail_ || !job) return false;
  for (uint32_t pos = head_; pos != tail_; pos = Next(pos)) {
    QueueEntry& slot = (*ring_)[pos];
    if (slot.func == job) {
      slot.func = nullptr;
      job->Discard();
      return true;
    }
  }
  return false;
}

bool RunIntrFuncQueues() {
  auto& list = QueueList();
  if (list.empty()) return false;
  bool work = false;
  // The length is read again after every queue: a step may create a queue.
  for (size_t i = 0; i < list.size(); ++i) {
    CIntrFuncQueue* q = list[i];
    if (q->head_ == q->tail_) continue;
    work = true;
    if (q->busy_) continue;  // a step of this queue is pumping messages
    q->busy_ = 1;
    if (CInteruptFunc* job = (*q->ring_)[q->head_].func) {
      CInteruptFunc* keep = job->Run();
      (*q->ring_)[q->head_].func = keep;  // head read again: the step may have pushed
    } else {
      q->head_ = q->Next(q->head_);
    }
    q->busy_ = 0;
  }
  return work;
}

namespace {

class CAppIdleQueue : public CIdleQueueHandle {
 public:
  explicit CAppIdleQueue(uint32_t kind) : queue(kind) {}
  CIntrFuncQueue queue;
};

}  // namespace

void InstallIdleQueues() {
  SetIdleQueueFactory([](uint32_t kind) -> std::unique_ptr<CIdleQueueHandle> {
    return std::make_unique<CAppIdleQueue>(kind);
  });
}

CIntrFuncQueue& InterruptQueue() {
  if (g_pFileSubsystem)
    if (auto* q = dynamic_cast<CAppIdleQueue*>(g_pFileSubsystem->GetInterruptRegistry())) return q->queue;
  static CIntrFuncQueue own(4);
  return own;
}
