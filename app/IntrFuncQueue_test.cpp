#include "app/IntrFuncQueue.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "documents/FileSubsystem.h"

namespace {

// A job of a given number of steps that writes "<name><step>" into a shared
// trace; it is owned by the test (Discard only records).
class CTraceJob : public CInteruptFunc {
 public:
  CTraceJob(std::string name, int steps, std::vector<std::string>& trace)
      : name_(std::move(name)), steps_(steps), trace_(trace) {}
  CInteruptFunc* Run() override {
    trace_.push_back(name_ + std::to_string(++done_));
    if (during) during();
    return done_ < steps_ ? this : next;
  }
  void Discard() override { trace_.push_back("discard " + name_); }
  CInteruptFunc* next = nullptr;
  std::function<void()> during;

 private:
  std::string name_;
  int steps_;
  int done_ = 0;
  std::vector<std::string>& trace_;
};

using Trace = std::vector<std::string>;

TEST(IntrFuncQueue, NoQueueNoWork) { EXPECT_FALSE(RunIntrFuncQueues()); }

TEST(IntrFuncQueue, OldestJobRunsStepByStepThenTheNext) {
  Trace trace;
  CIntrFuncQueue q(4);
  CTraceJob a("a", 2, trace), b("b", 1, trace);
  q.Push(&a);
  q.Push(&b);
  EXPECT_TRUE(RunIntrFuncQueues());  // a1: a stays at head
  EXPECT_TRUE(RunIntrFuncQueues());  // a2: a is done, its slot empty
  EXPECT_TRUE(RunIntrFuncQueues());  // no step: head moves on, still work
  EXPECT_EQ((Trace{"a1", "a2"}), trace);
  EXPECT_TRUE(RunIntrFuncQueues());  // b1
  EXPECT_TRUE(RunIntrFuncQueues());  // empty slot passed over
  EXPECT_TRUE(q.IsEmpty());
  EXPECT_FALSE(RunIntrFuncQueues());
  EXPECT_EQ((Trace{"a1", "a2", "b1"}), trace);
}

TEST(IntrFuncQueue, QueuesAdvanceSideBySideAndAStepCanHandOver) {
  Trace trace;
  CIntrFuncQueue q1(2), q2(8);
  CTraceJob a("a", 2, trace), b("b", 2, trace), c("c", 1, trace);
  a.next = &c;  // a continues as c in the same slot
  q1.Push(&a);
  q2.Push(&b);
  for (int i = 0; i < 4; ++i) RunIntrFuncQueues();
  EXPECT_EQ((Trace{"a1", "b1", "a2", "b2", "c1"}), trace);
}

TEST(IntrFuncQueue, AFullRingGrowsAndKeepsTheOrder) {
  Trace trace;
  CIntrFuncQueue q(4);
  std::vector<std::unique_ptr<CTraceJob>> jobs;
  for (int i = 0; i < 10; ++i) {
    jobs.push_back(std::make_unique<CTraceJob>(std::string(1, char('a' + i)), 1, trace));
    q.Push(jobs.back().get());
  }
  EXPECT_EQ(11u, q.GetSlotCount());
  // Push more once the head has moved, so that the ring wraps before it grows.
  for (int pass = 0; pass < 6; ++pass) RunIntrFuncQueues();  // a, skip, b, skip, c, skip
  for (int i = 10; i < 19; ++i) {
    jobs.push_back(std::make_unique<CTraceJob>(std::string(1, char('a' + i)), 1, trace));
    q.Push(jobs.back().get());
  }
  EXPECT_GT(q.GetSlotCount(), 11u);
  while (RunIntrFuncQueues()) {
  }
  std::string order;
  for (const auto& t : trace) order += t[0];
  EXPECT_EQ("abcdefghijklmnopqrs", order);
}

TEST(IntrFuncQueue, CancelEmptiesTheSlotAndDestructionDiscards) {
  Trace trace;
  CTraceJob a("a", 3, trace), b("b", 1, trace), c("c", 1, trace), other("x", 1, trace);
  {
    CIntrFuncQueue q(4);
    q.Push(&a);
    q.Push(&b);
    q.Push(&c);
    EXPECT_FALSE(q.Cancel(&other));
    EXPECT_TRUE(q.Cancel(&a));  // the job at head
    EXPECT_FALSE(q.Cancel(&a));
    EXPECT_TRUE(RunIntrFuncQueues());  // head passes the empty slot, no step
    EXPECT_EQ((Trace{"discard a"}), trace);
  }  // b and c are still pending: discarded in ring order
  EXPECT_EQ((Trace{"discard a", "discard b", "discard c"}), trace);
  EXPECT_FALSE(RunIntrFuncQueues());  // the queue left the list
}

TEST(IntrFuncQueue, BaseDiscardDeletesTheJob) {
  static int deleted = 0;
  struct CJob : CInteruptFunc {
    ~CJob() override { ++deleted; }
    CInteruptFunc* Run() override { return this; }
  };
  {
    CIntrFuncQueue q(2);
    q.Push(new CJob);
    q.Push(new CJob);
    EXPECT_TRUE(q.Cancel(nullptr) == false);
  }
  EXPECT_EQ(2, deleted);
}

TEST(IntrFuncQueue, ABusyQueueIsSkippedWhenTheIdlePassReenters) {
  Trace trace;
  CIntrFuncQueue q1(2), q2(4);
  CTraceJob a("a", 1, trace), b("b", 2, trace);
  bool inner = false;
  a.during = [&] {  // a step that pumps messages: the idle pass runs inside it
    inner = RunIntrFuncQueues();
  };
  q1.Push(&a);
  q2.Push(&b);
  EXPECT_TRUE(RunIntrFuncQueues());
  EXPECT_TRUE(inner);  // q1 still counted as having work
  EXPECT_EQ((Trace{"a1", "b1", "b2"}), trace);  // q2 ran inside, then once more after
  // A queue created by a step is visited in the same pass.
  std::unique_ptr<CIntrFuncQueue> late;
  CTraceJob c("c", 1, trace), d("d", 1, trace);
  c.during = [&] {
    late = std::make_unique<CIntrFuncQueue>(8);
    late->Push(&d);
  };
  q1.Push(&c);
  trace.clear();
  while (RunIntrFuncQueues()) {
  }
  EXPECT_EQ((Trace{"c1", "d1"}), trace);
}

}  // namespace

// The file subsystem made after the start-up's InstallIdleQueues holds the
// three queues of kinds 2, 4 and 8; the interrupt registry is the second, and
// a job pushed there runs at idle.
TEST(IntrFuncQueue, TheFileSubsystemMakesTheIdleQueues) {
  InstallIdleQueues();
  {
    CFileSubsystem files(CStr(u"Zadoravo"));
    ASSERT_NE(files.GetInterruptRegistry(), nullptr);
    EXPECT_EQ(InterruptQueue().GetKind(), 4u);
    Trace trace;
    CTraceJob job("a", 2, trace);
    InterruptQueue().Push(&job);
    while (RunIntrFuncQueues()) {
    }
    EXPECT_EQ(trace, (Trace{"a1", "a2"}));
  }
  SetIdleQueueFactory(nullptr);
}
