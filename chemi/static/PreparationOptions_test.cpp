#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "chemi/static/PrepTasks.h"
#include "chemi/static/PreparationOptions.h"

namespace {

std::vector<uint16_t> Codes(const CPreparationOptions& p) {
  std::vector<uint16_t> c;
  for (uint16_t i = 0; i < p.Tasks().GetCount(); ++i) c.push_back(p.Tasks().GetAt(i)->GetTypeCode());
  return c;
}

std::unique_ptr<CTaskBase> WithGas(std::unique_ptr<CTaskBase> t, const char16_t* gas) {
  t->Gas().SetName(CStr(gas));
  return t;
}

TEST(PreparationOptions, AutomaticEvacuations) {
  {  // A leak test inserted first brings an evacuation before it.
    CPreparationOptions p;
    EXPECT_EQ(0u, p.InsertTask(LeakTask(nullptr), 0));
    EXPECT_EQ((std::vector<uint16_t>{1, 2}), Codes(p));
  }
  {  // A flow of another gas after a soak gets an evacuation between them.
    CPreparationOptions p;
    p.Tasks().Add(WithGas(std::make_unique<SoakTask>(nullptr), u"Argon"));
    FlowTask flow(nullptr);
    flow.Gas().SetName(CStr(u"Oxygen"));
    EXPECT_EQ(0u, p.InsertTask(flow, 1));
    EXPECT_EQ((std::vector<uint16_t>{4, 1, 3}), Codes(p));
    // The same gas needs none.
    CPreparationOptions same;
    same.Tasks().Add(WithGas(std::make_unique<SoakTask>(nullptr), u"Oxygen"));
    same.InsertTask(flow, 1);
    EXPECT_EQ((std::vector<uint16_t>{4, 3}), Codes(same));
  }
  {  // Two leak tests after one evacuation: the second gets its own.
    CPreparationOptions p;
    p.Tasks().Add(std::make_unique<EvacuationTask>(nullptr));
    p.Tasks().Add(std::make_unique<LeakTask>(nullptr));
    p.Tasks().Add(std::make_unique<LeakTask>(nullptr));
    int at = -5;
    EXPECT_FALSE(p.InsertEvacuationBeforeLeak(1, &at));
    EXPECT_EQ((std::vector<uint16_t>{1, 2, 1, 2}), Codes(p));
    EXPECT_EQ(at, 2) << "where the page opens it";
    // Complete now: nothing added, and it says so.
    EXPECT_FALSE(p.InsertEvacuationBeforeLeak(3, &at));
    EXPECT_EQ(at, -1);
  }
}

TEST(PreparationOptions, Refusals) {
  CPreparationOptions p;
  p.Tasks().Add(std::make_unique<FlowTask>(nullptr));
  p.Tasks().Add(std::make_unique<EvacuationTask>(nullptr));
  p.Tasks().Add(std::make_unique<LeakTask>(nullptr));
  // The only evacuation before the leak test stays.
  EXPECT_EQ(unsigned{IDS_PREP_LEAK_NEEDS_EVACUATION}, p.DeleteTask(1));
  EXPECT_EQ(3, p.Tasks().GetCount());
  // With a second evacuation right before it, one may go.
  p.Tasks().InsertAt(std::make_unique<EvacuationTask>(nullptr), 1);
  EXPECT_EQ(0u, p.DeleteTask(2));
  EXPECT_EQ((std::vector<uint16_t>{3, 1, 2}), Codes(p));

  // An evacuation between two different gases stays.
  CPreparationOptions g;
  g.Tasks().Add(WithGas(std::make_unique<FlowTask>(nullptr), u"Argon"));
  g.Tasks().Add(std::make_unique<EvacuationTask>(nullptr));
  g.Tasks().Add(WithGas(std::make_unique<SoakTask>(nullptr), u"Oxygen"));
  EXPECT_EQ(unsigned{IDS_PREP_CANNOT_DELETE_BETWEEN_GASES}, g.DeleteTask(1));
  EXPECT_EQ(3, g.Tasks().GetCount());

  // A 21st task is refused, and no automatic evacuation goes past 20.
  CPreparationOptions full;
  for (int i = 0; i < 19; ++i) full.Tasks().Add(std::make_unique<SoakTask>(nullptr));
  EXPECT_EQ(0u, full.InsertTask(LeakTask(nullptr), 0));
  EXPECT_EQ(20, full.Tasks().GetCount());
  EXPECT_EQ(2, full.Tasks().GetAt(0)->GetTypeCode());
  EXPECT_EQ(unsigned{IDS_PREP_TOO_MANY_TASKS}, full.InsertTask(SoakTask(nullptr), 3));
  EXPECT_EQ(20, full.Tasks().GetCount());
}

TEST(PreparationOptions, StoredBodyAndOldList) {
  CPreparationOptions p;
  p.firstSwitch = 0;
  p.evacuation.time = 2.5;
  p.InsertTask(LeakTask(nullptr), 0);
  std::ostringstream os;
  ASSERT_TRUE(p.Save(os));
  const std::string bytes = os.str();
  // version, switch, evacuation record (1 + 8 * 4 + 2 + 2), switch, list.
  ASSERT_GT(bytes.size(), 1u + 2 + 37 + 2);
  EXPECT_EQ(1, bytes[0]);
  EXPECT_EQ(0, bytes[1]);
  EXPECT_EQ(4, bytes[3]);
  CPreparationOptions q;
  std::istringstream is(bytes);
  ASSERT_TRUE(q.Load(is));
  EXPECT_EQ(0, q.firstSwitch);
  EXPECT_DOUBLE_EQ(2.5, q.evacuation.time);
  EXPECT_EQ(CEvacuationOptions::kHours, q.evacuation.timeUnit);
  EXPECT_EQ((std::vector<uint16_t>{1, 2}), Codes(q));
  std::istringstream cut(bytes.substr(0, bytes.size() - 3));
  EXPECT_FALSE(q.Load(cut));

  // An older list without an analysis task: its first evacuation gives the
  // settings, in hours.
  CTaskList old(&TaskPrototypeList());
  auto evac = std::make_unique<EvacuationTask>(nullptr);
  evac->evacuation.time = 90;
  old.Add(std::move(evac));
  old.Add(std::make_unique<FlowTask>(nullptr));
  CPreparationOptions t;
  t.TakeOldTaskList(old);
  EXPECT_EQ((std::vector<uint16_t>{1, 3}), Codes(t));
  EXPECT_DOUBLE_EQ(1.5, t.evacuation.time);
  EXPECT_EQ(CEvacuationOptions::kHours, t.evacuation.timeUnit);
}

}  // namespace
