#include "core/UnitSelectionChangeNotify.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

std::vector<int> g_calls;

struct SObserver : CUnitSelectionChangeNotify {
  explicit SObserver(int id) : id(id) {}
  SObserver(const SObserver& o) : CUnitSelectionChangeNotify(o), id(o.id + 100) {}
  void OnUnitSelectionChange() override {
    g_calls.push_back(id);
    if (onCall) onCall();
  }
  int id;
  std::function<void()> onCall;
};

std::vector<int> Notified() {
  g_calls.clear();
  NotifyUnitSelectionChange();
  return g_calls;
}

TEST(UnitSelectionChangeNotify, ObserversLeftInAnyOrderLeaveTheOthersCalledInTheirOrder) {
  std::vector<std::unique_ptr<SObserver>> all;
  for (int i = 0; i < 10; ++i) all.push_back(std::make_unique<SObserver>(i));
  // First, last, middle ones; a copy joins at the end.
  for (int i : {0, 9, 4, 5, 7}) all[i].reset();
  SObserver copy(*all[1]);
  EXPECT_EQ(Notified(), (std::vector<int>{1, 2, 3, 6, 8, 101}));
  for (auto& o : all) o.reset();
  EXPECT_EQ(Notified(), (std::vector<int>{101}));
}

TEST(UnitSelectionChangeNotify, ObserversMadeOrGoneDuringANotification) {
  auto a = std::make_unique<SObserver>(1);
  auto b = std::make_unique<SObserver>(2);
  auto c = std::make_unique<SObserver>(3);
  auto d = std::make_unique<SObserver>(4);
  std::unique_ptr<SObserver> made;
  // The first time, b takes c (after it) and a (before it) away and makes a
  // new one; d notifies again from inside the walk.
  bool once = false;
  b->onCall = [&] {
    if (std::exchange(once, true)) return;
    c.reset();
    a.reset();
    made = std::make_unique<SObserver>(5);
  };
  int nested = 0;
  d->onCall = [&] {
    if (nested++ == 0) NotifyUnitSelectionChange();
  };
  // The inner walk sees the new observer; the outer one does not.
  EXPECT_EQ(Notified(), (std::vector<int>{1, 2, 4, 2, 4, 5}));
  EXPECT_EQ(Notified(), (std::vector<int>{2, 4, 5}));
  b.reset();
  made.reset();
  d.reset();
  EXPECT_TRUE(Notified().empty());
}

}  // namespace
