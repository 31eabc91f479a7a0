#include "forms/QdView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "forms/ButtonField.h"
#include "forms/QdViewFrame.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

constexpr int kButtonWidth = 80, kButtonHeight = 24;
constexpr int kA = 3101, kB = 3102, kC = 3103, kD = 3104, kE = 3105;

// A pane that records the mnemonics the frame hands it.
class RecordingPane : public CQdFrameInterface {
 public:
  plat::Window* GetPaneWindow() override { return nullptr; }
  bool IsFocusable() override { return true; }
  bool HandlePaneMnemonic(char16_t key) override {
    keys.push_back(key);
    return true;
  }
  std::u16string keys;
};

// A shown document frame with a button bar along its top.
struct Bar {
  plat::MainFrame main;
  CQdViewFrame frame;
  std::unique_ptr<CQdView> view;

  explicit Bar(UiHarness& ui, int width = 600, int height = 40) {
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 640});
    plat::SetMainWindow(&main);
    frame.Create(main, u"bar", {0, 0, 760, 400});
    view = std::make_unique<CQdView>(&frame, plat::Rect{0, 0, width, height});
    frame.SetView(view.get());
    frame.ShowFrame(true);
    ui.Show(main);
    frame.ActivateFrame();
    ui.Process();
  }
  ~Bar() {
    view.reset();
    plat::SetMainWindow(nullptr);
  }

  CQdButtonField* Add(int id, int mode, const char16_t* caption = u"Button") {
    auto* b = CQdButtonField::CreateButton(view.get(), {0, 0, kButtonWidth, kButtonHeight}, 0, caption, id);
    view->AddDockedField(b, mode);
    return b;
  }
  plat::Rect RectOf(int id) const {
    plat::Window* w = view->GetDlgItem(id);
    return w ? w->GetWindowRect() : plat::Rect{-1, -1, -1, -1};
  }
  std::vector<int> Lefts(std::initializer_list<int> ids) const {
    std::vector<int> out;
    for (int id : ids) out.push_back(RectOf(id).left);
    return out;
  }
};

}  // namespace

TEST(QdViewTest, ThreeButtonsOfOneModeInAWideView) {
  // 600 pixels wide, three buttons of 80: 340 pixels to share out.
  struct Case {
    int mode;
    std::vector<int> lefts;  // of A, B, C, added in that order
    const char* why;
  } cases[] = {
      {kDockSpread, {10, 260, 510}, "spread with equal gaps of 170 and 10-pixel margins"},
      {kDockLeft, {10, 100, 190}, "at the left end, 10 pixels apart"},
      {kDockLeftEnd, {10, 100, 190}, "at the left end, 10 pixels apart"},
      {kDockRight, {330, 420, 510}, "from the right, the newest nearest the edge"},
      {kDockRightEnd, {510, 420, 330}, "from the right in the order added"},
  };
  for (const Case& c : cases) {
    UiHarness ui;
    Bar bar(ui);
    bar.Add(kA, c.mode);
    bar.Add(kB, c.mode);
    bar.Add(kC, c.mode);
    bar.view->LayoutDockedFields();
    EXPECT_EQ(bar.Lefts({kA, kB, kC}), c.lefts) << "mode " << c.mode << ": " << c.why;
    for (int id : {kA, kB, kC}) {
      plat::Rect r = bar.RectOf(id);
      EXPECT_EQ(r.top, 8) << "centred vertically, mode " << c.mode;
      EXPECT_EQ(r.Width(), kButtonWidth);
      EXPECT_EQ(r.Height(), kButtonHeight);
    }
  }
}

TEST(QdViewTest, EndModesKeepTheOuterPlacesWhateverTheOrderAdded) {
  UiHarness ui;
  Bar bar(ui);
  bar.Add(kA, kDockRight);
  bar.Add(kB, kDockRight);
  bar.Add(kC, kDockRightEnd);  // added after the mode-1 buttons, still at the right end
  bar.Add(kD, kDockLeft);
  bar.Add(kE, kDockLeftEnd);  // likewise at the left end
  bar.view->LayoutDockedFields();

  EXPECT_EQ(bar.RectOf(kC).right, 590);
  EXPECT_EQ(bar.RectOf(kB).right, 500) << "B, added last of the mode-1 buttons, next to the mode-2 one";
  EXPECT_EQ(bar.RectOf(kA).right, 410);
  EXPECT_EQ(bar.RectOf(kE).left, 10);
  EXPECT_EQ(bar.RectOf(kD).left, 100);

  std::vector<int> order;
  for (const auto& d : bar.view->GetDockedFields()) order.push_back(d.field->GetControlId());
  EXPECT_EQ(order, (std::vector<int>{kC, kE, kB, kA, kD}));
}

TEST(QdViewTest, ASecondFieldWithTheSameControlIdIsDiscarded) {
  UiHarness ui;
  Bar bar(ui);
  CQdButtonField* first = bar.Add(kA, kDockLeft, u"First");
  bar.Add(kA, kDockRightEnd, u"Second");
  ASSERT_EQ(bar.view->GetDockedFields().size(), 1u);
  EXPECT_EQ(bar.view->GetDockedFields()[0].field, first);
  EXPECT_EQ(bar.view->FindField(kA), first);
  EXPECT_EQ(bar.view->GetFields().size(), 1u);
  // The discarded field took its button with it.
  EXPECT_EQ(bar.view->GetChildren().size(), 1u);
  EXPECT_EQ(ui.Text(*bar.view, kA), u"First");
  bar.view->LayoutDockedFields();
  EXPECT_EQ(bar.RectOf(kA).left, 10) << "laid out by its own mode";
}

TEST(QdViewTest, LayoutFollowsSizeChangesButNotWhileMinimisedOrEmpty) {
  UiHarness ui;
  Bar bar(ui);
  ASSERT_TRUE(bar.view->IsWindowVisible());
  for (int id : {kA, kB, kC}) bar.Add(id, kDockSpread);

  bar.view->MoveWindow({0, 0, 400, 40});
  EXPECT_EQ(bar.Lefts({kA, kB, kC}), (std::vector<int>{10, 160, 310})) << "laid out again on the size change";

  bar.view->MoveWindow({0, 0, 200, 60});
  EXPECT_EQ(bar.Lefts({kA, kB, kC}), (std::vector<int>{10, 90, 170})) << "too narrow: side by side, not on top of each other";
  EXPECT_EQ(bar.RectOf(kA).top, 18);

  bar.view->MoveWindow({0, 0, 0, 60});
  EXPECT_EQ(bar.Lefts({kA, kB, kC}), (std::vector<int>{10, 90, 170})) << "a zero-wide view moves nothing";

  bar.frame.Minimize();
  ui.Process();
  ASSERT_TRUE(bar.frame.IsMinimized());
  bar.view->MoveWindow({0, 0, 500, 40});
  bar.view->LayoutDockedFields();
  EXPECT_EQ(bar.Lefts({kA, kB, kC}), (std::vector<int>{10, 90, 170})) << "nothing moves while the frame is minimised";

  bar.frame.Restore();
  ui.Process();
  bar.view->MoveWindow({0, 0, 600, 40});
  EXPECT_EQ(bar.Lefts({kA, kB, kC}), (std::vector<int>{10, 260, 510}));
}

TEST(QdViewTest, FocusableOnlyWithDockedFields) {
  UiHarness ui;
  Bar bar(ui);
  CQdView empty(&bar.frame, {0, 40, 600, 80});
  bar.frame.SetView(&empty);
  EXPECT_FALSE(empty.IsFocusable());
  EXPECT_FALSE(empty.HasFields());
  bar.frame.SetCurrentPane(&empty);
  EXPECT_EQ(bar.frame.GetCurrentPane(), nullptr) << "an empty bar never becomes the current pane";

  bar.Add(kA, kDockLeft, u"&Save");
  bar.frame.SetCurrentPane(bar.view.get());
  EXPECT_TRUE(bar.frame.NextPane());
  EXPECT_EQ(bar.frame.GetCurrentPane(), bar.view.get()) << "Tab passes the empty bar and wraps";

  auto* b = CQdButtonField::CreateButton(&empty, {0, 0, kButtonWidth, kButtonHeight}, 0, u"&Print", kB);
  empty.AddDockedField(b, kDockLeft);
  EXPECT_TRUE(empty.IsFocusable());
  EXPECT_TRUE(empty.HasFields());
  EXPECT_TRUE(bar.frame.NextPane());
  EXPECT_EQ(bar.frame.GetCurrentPane(), &empty);
}

TEST(QdViewTest, TabStaysInTheBarAndUntakenMnemonicsGoToTheFrame) {
  UiHarness ui;
  Bar bar(ui);
  // A second bar in the same frame: Tab must not wander into it.
  CQdView other(&bar.frame, {0, 40, 600, 80});
  bar.frame.SetView(&other);
  other.AddDockedField(CQdButtonField::CreateButton(&other, {0, 0, kButtonWidth, kButtonHeight}, 0, u"Other", kD),
                       kDockLeft);
  RecordingPane recorder;
  bar.frame.SetView(&recorder);

  CQdButtonField* save = bar.Add(kA, kDockLeft, u"&Save");
  bar.Add(kB, kDockLeft, u"&Print");
  bar.Add(kC, kDockLeft, u"&Close");
  int printed = 0;
  static_cast<CQdButtonField*>(bar.view->FindField(kB))->setNotifyClicked([&] { ++printed; });
  bar.view->InitFields();
  other.InitFields();
  bar.view->LayoutDockedFields();

  ui.Focus(*bar.view, kA);
  ASSERT_TRUE(ui.HasFocus(*bar.view, kA));
  EXPECT_EQ(bar.view->GetCurrentField(), save);
  ui.Tab();
  EXPECT_TRUE(ui.HasFocus(*bar.view, kB));
  ui.Tab();
  ui.Tab();
  EXPECT_TRUE(ui.HasFocus(*bar.view, kA)) << "Tab wraps inside the bar";
  ui.Tab(true);
  EXPECT_TRUE(ui.HasFocus(*bar.view, kC)) << "Shift+Tab wraps backwards";

  ui.Focus(*bar.view, kA);
  ui.AltKey(u'p');
  // The button shows itself pressed for a moment before the click arrives.
  for (int i = 0; i < 12000 && printed == 0; ++i) {  // a minute at most
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ui.Process();
  }
  EXPECT_EQ(printed, 1) << "a docked button's mnemonic clicks it";
  EXPECT_TRUE(recorder.keys.empty());

  ui.Focus(*bar.view, kA);
  ui.AltKey(u'q');
  EXPECT_EQ(recorder.keys, u"q") << "a mnemonic nobody in the bar takes goes on to the frame's panes";
  EXPECT_EQ(printed, 1);
}

// The view's min/max-info hook: its window keeps to the pane's track
// rectangles (each direction only when set), and its frame does not get
// smaller than the view's minimum at its place; a maximum bounds the view
// only. An empty rectangle lifts the limit again.
TEST(QdViewTest, TrackRectanglesBoundTheViewAndItsFrame) {
  UiHarness ui;
  Bar bar(ui);
  // A second view below the bar, as a document page lies below its tabs.
  CQdView page(&bar.frame, plat::Rect{0, 40, 300, 240});
  bar.frame.SetView(&page);
  page.SetMinTrackRect({0, 0, 320, 180});
  page.SetMaxTrackRect({10, 10, 510, 310});  // 500 x 300
  struct Case {
    plat::Rect asked;
    int width, height;
  } cases[] = {{{0, 40, 100, 80}, 320, 180}, {{0, 40, 900, 940}, 500, 300}, {{0, 40, 400, 290}, 400, 250}};
  for (const Case& c : cases) {
    page.MoveWindow(c.asked);
    ui.Process();
    EXPECT_EQ(page.GetWindowRect().Width(), c.width) << c.asked.Width();
    EXPECT_EQ(page.GetWindowRect().Height(), c.height) << c.asked.Height();
  }
  // The frame keeps room for the page's minimum below the bar.
  bar.frame.MoveFrame({0, 0, 120, 120});
  ui.Process();
  EXPECT_GE(bar.frame.GetClientRect().Width(), 320);
  EXPECT_GE(bar.frame.GetClientRect().Height(), 40 + 180);
  // Larger than the page's maximum is allowed: the frame is not the page.
  bar.frame.MoveFrame({0, 0, 800, 600});
  ui.Process();
  EXPECT_GT(bar.frame.GetClientRect().Width(), 500);

  // A width alone leaves the height free; no rectangle, no limit.
  page.SetMinTrackRect({0, 0, 320, 0});
  page.SetMaxTrackRect({});
  page.MoveWindow({0, 40, 100, 60});
  ui.Process();
  EXPECT_EQ(page.GetWindowRect().Width(), 320);
  EXPECT_EQ(page.GetWindowRect().Height(), 20);
  page.SetMinTrackRect({});
  page.MoveWindow({0, 40, 100, 60});
  bar.frame.MoveFrame({0, 0, 150, 150});
  ui.Process();
  EXPECT_EQ(page.GetWindowRect().Width(), 100);
  EXPECT_LT(bar.frame.GetClientRect().Width(), 320);
  bar.frame.RemovePane(&page);
}
