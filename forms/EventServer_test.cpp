#include "forms/EventServer.h"

#include <gtest/gtest.h>

#include "forms/QdMenu.h"

namespace {

struct Recorder {
  std::vector<std::string> calls;
  SEventRegistration Make(const char* name, int code, uint32_t first, uint32_t last, int answer) {
    return SEventRegistration{first, last,
                              [this, name, answer](zEvent* e) {
                                calls.push_back(std::string(name) + ":" + std::to_string(e->id) + "/" + std::to_string(e->parameter));
                                return answer;
                              },
                              code, this};
  }
};

}  // namespace

TEST(EventServerTest, NewestFirstAndTheFirstNonZeroAnswerEndsTheWalk) {
  CEventServer s;
  Recorder r;
  s.AddHandler(r.Make("old", 1, 100, 120, 0));
  s.AddHandler(r.Make("new", 1, 110, 130, 0));
  s.Fire(nullptr, 1, 115, 7);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"new:115/7", "old:115/7"}));

  CEventServer t;
  Recorder q;
  t.AddHandler(q.Make("old", 1, 100, 120, 0));
  t.AddHandler(q.Make("claims", 1, 110, 130, 1));
  t.Fire(nullptr, 1, 115, 0);
  EXPECT_EQ(q.calls, (std::vector<std::string>{"claims:115/0"}));
  q.calls.clear();
  t.Fire(nullptr, 1, 105, 0);  // only the older range takes it
  EXPECT_EQ(q.calls, (std::vector<std::string>{"old:105/0"}));
  q.calls.clear();
  t.Fire(nullptr, 2, 115, 0);  // other code
  EXPECT_TRUE(q.calls.empty());
}

TEST(EventServerTest, RangesBroadcastsAndAnyId) {
  CEventServer s;
  Recorder r;
  s.AddHandler(r.Make("range", 1, 100, 120, 0));
  for (uint32_t id : {99u, 100u, 101u, 120u, 121u}) s.Fire(nullptr, 1, id, 0);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"range:100/0", "range:101/0", "range:120/0"}));

  CEventServer menu;
  Recorder m;
  menu.AddHandler(m.Make("a", 6, 100, 120, 0));
  menu.AddHandler(m.Make("b", 6, 200, 210, 0));
  menu.AddHandler(m.Make("any", 6, 0, 0, 0));
  menu.Fire(nullptr, 6, 0, 99);  // broadcast: each learns its own range
  EXPECT_EQ(m.calls, (std::vector<std::string>{"any:0/0", "b:200/210", "a:100/120"}));
  m.calls.clear();
  menu.Fire(nullptr, 6, 555, 3);
  EXPECT_EQ(m.calls, (std::vector<std::string>{"any:555/3"}));
}

TEST(EventServerTest, MixinsNeverClaimAndDisabledServersCallNobody) {
  CQdFieldChangedMixin field;
  int plain = 0, older = 0;
  field.GetChangedServer().AddHandler(SEventRegistration{0, 0, [&](zEvent*) { return ++older, 0; }, 3, nullptr});
  field.setNotifyChanged([&] { ++plain; });
  field.GetChangedServer().Fire(nullptr, 3, 42);
  EXPECT_EQ(plain, 1);
  EXPECT_EQ(older, 1) << "the plain callable does not hide the event";
  field.GetChangedServer().Enable(false);
  field.GetChangedServer().Fire(nullptr, 3, 42);
  EXPECT_EQ(plain, 1);
  field.GetChangedServer().Enable(true);
  field.GetChangedServer().Fire(nullptr, 3, 42);
  EXPECT_EQ(plain, 2);

  CQdFieldClickedMixin button;
  std::vector<unsigned> ids;
  button.setNotifyClicked([&](unsigned id) { ids.push_back(id); });
  button.GetClickedServer().Fire(nullptr, 1, 1203);
  EXPECT_EQ(ids, (std::vector<unsigned>{1203}));
}

TEST(EventServerTest, HandlersMaySubscribeWhileFiringAndAnEmptyHandlerThrows) {
  CEventServer s;
  int added = 0, later = 0;
  s.AddHandler(SEventRegistration{0, 0,
                                  [&](zEvent*) {
                                    for (int i = 0; i < 50; ++i)
                                      s.AddHandler(SEventRegistration{0, 0, [&](zEvent*) { return ++later, 0; }, 1, nullptr});
                                    ++added;
                                    return 0;
                                  },
                                  1, nullptr});
  s.Fire(nullptr, 1, 5);
  EXPECT_EQ(added, 1);
  EXPECT_EQ(later, 0) << "only the subscriptions of the start are visited";
  EXPECT_EQ(s.GetCount(), 51u);
  CEventServer e;
  e.AddHandler(SEventRegistration{0, 0, nullptr, 1, nullptr});
  EXPECT_THROW(e.Fire(nullptr, 1, 1), std::bad_function_call);
}

namespace {
struct AppObject {
  std::vector<uint32_t> commands;
  int OnCommand(zEvent* e) {
    commands.push_back(e->id);
    return 1;
  }
};
}  // namespace

TEST(QdMenuTest, CommandsReachOwnersOnlyUnderTheFrameRules) {
  CQdMenu menu;
  AppObject app;
  menu.AddCommand(&app, &AppObject::OnCommand, 8000);
  int any = 0;
  menu.AddCommand([&](zEvent*) { return ++any, 0; }, nullptr, 1010, 1020);
  EXPECT_TRUE(RouteFrameCommand(&menu, nullptr, 8000, 0, false));
  EXPECT_TRUE(RouteFrameCommand(&menu, nullptr, 1015, 1, false));
  EXPECT_FALSE(RouteFrameCommand(&menu, nullptr, 0, 0, false));
  EXPECT_FALSE(RouteFrameCommand(&menu, nullptr, 8000, 2, false)) << "a control notification";
  EXPECT_FALSE(RouteFrameCommand(&menu, nullptr, 8000, 0, true)) << "closing";
  EXPECT_FALSE(RouteFrameCommand(nullptr, nullptr, 8000, 0, false)) << "the frame's menu is not ours";
  EXPECT_EQ(app.commands, (std::vector<uint32_t>{8000}));
  EXPECT_EQ(any, 1);

  std::vector<std::pair<uint32_t, int>> openings;
  menu.GetServer().AddHandler(SEventRegistration{0, 0, [&](zEvent* e) { return openings.emplace_back(e->id, e->parameter), 0; }, 6, nullptr});
  menu.GetServer().AddHandler(SEventRegistration{100, 120, [&](zEvent* e) { return openings.emplace_back(e->id, e->parameter), 0; }, 6, nullptr});
  RouteMenuOpening(&menu, nullptr);
  EXPECT_EQ(openings, (std::vector<std::pair<uint32_t, int>>{{100, 120}, {0, 0}}));
  openings.clear();
  RoutePopupOpening(&menu, nullptr);  // id 6: only "any id" subscriptions and ranges holding 6
  EXPECT_EQ(openings, (std::vector<std::pair<uint32_t, int>>{{6, 0}}));
}

TEST(EventServerTest, RemovingAnOwnersSubscriptionsOfOneCodeKeepsTheRestInOrder) {
  CEventServer s;
  Recorder frame, other;
  s.AddHandler(other.Make("a", kEventMenuCommand, 10, 0, 0));
  s.AddHandler(frame.Make("f1", kEventMenuCommand, 10, 0, 0));
  s.AddHandler(frame.Make("open", kEventMenuOpened, 0, 0, 0));
  s.AddHandler(other.Make("b", kEventMenuCommand, 10, 0, 0));
  s.AddHandler(frame.Make("f2", kEventMenuCommand, 10, 0, 0));
  EXPECT_EQ(s.RemoveHandlers(kEventMenuCommand, &frame), 2u);
  s.Fire(nullptr, kEventMenuCommand, 10);
  EXPECT_TRUE(frame.calls.empty());
  EXPECT_EQ(other.calls, (std::vector<std::string>{"b:10/0", "a:10/0"}));
  s.Fire(nullptr, kEventMenuOpened, 0);
  EXPECT_EQ(frame.calls, (std::vector<std::string>{"open:0/0"})) << "another code of the same owner stays";

  // A handler that removes subscriptions while the walk runs ends it safely.
  CEventServer t;
  Recorder r;
  t.AddHandler(r.Make("old", 1, 5, 0, 0));
  t.AddHandler(SEventRegistration{5, 0, [&](zEvent*) { t.RemoveHandlers(1, &r); return 0; }, 1, nullptr});
  t.AddHandler(r.Make("new", 1, 5, 0, 0));
  t.Fire(nullptr, 1, 5);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"new:5/0"}));
}

TEST(EventServerTest, RaiseKind3AnswersTheClaimingHandler) {
  EXPECT_EQ(0, CEventServer::RaiseKind3(nullptr, nullptr, 5));
  CEventServer s;
  Recorder r;
  EXPECT_EQ(0, CEventServer::RaiseKind3(&s, nullptr, 5)) << "no handlers";
  s.AddHandler(r.Make("any", kEventChanged, 0, 0, 4));
  s.AddHandler(r.Make("range", kEventChanged, 10, 20, 0));
  s.AddHandler(r.Make("clicks", kEventClicked, 0, 0, 9));
  EXPECT_EQ(4, CEventServer::RaiseKind3(&s, nullptr, 15));
  EXPECT_EQ(r.calls, (std::vector<std::string>{"range:15/0", "any:15/0"}));
  s.Enable(false);
  EXPECT_EQ(0, CEventServer::RaiseKind3(&s, nullptr, 15));
}

namespace {

// The frame's refresh runs first when the menu or a popup opens: a family
// handler that greys an item (and claims the opening) sees the refreshed
// state and keeps the last word.
TEST(EventServerTest, TheFramesRefreshRunsBeforeTheSubscribersOfAnOpening) {
  CQdMenu menu;
  std::vector<std::string> order;
  bool itemEnabled = false;
  menu.SetFrameRefresh([&] {
    order.push_back("frame");
    itemEnabled = true;
  });
  menu.GetServer().AddHandler(SEventRegistration{0, 0, [&](zEvent*) {
                                                   order.push_back(itemEnabled ? "family sees enabled" : "family sees stale");
                                                   itemEnabled = false;
                                                   return 1;
                                                 },
                                                 kEventMenuOpened, nullptr});
  RouteMenuOpening(&menu, nullptr);
  EXPECT_EQ(order, (std::vector<std::string>{"frame", "family sees enabled"}));
  EXPECT_FALSE(itemEnabled);
  order.clear();
  RoutePopupOpening(&menu, nullptr);
  EXPECT_EQ(order, (std::vector<std::string>{"frame", "family sees enabled"}));
}

}  // namespace
