#include "platform/ui/ChildFrame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "platform/ui/Application.h"
#include "platform/ui/Icon.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/detail/Bridge.h"
#include "platform/ui/testing/UiHarness.h"

using namespace plat;
using plat::testing::UiHarness;

namespace {

Size AreaSize(MainFrame& main) {
  QWidget* vp = static_cast<QMdiArea*>(main.MdiArea())->viewport();
  return {vp->width(), vp->height()};
}

bool Inside(const Rect& r, const Size& area) {
  return r.left >= 0 && r.top >= 0 && r.right <= area.cx && r.bottom <= area.cy;
}

// A document window opens inside the workspace, its caption and controls in
// reach: moved in when it would stick out, made smaller when it is larger.
TEST(ChildFrame, AShownFrameLiesInsideTheMdiArea) {
  UiHarness ui;
  MainFrame main;
  ASSERT_TRUE(main.Create(u"Main", {40, 40, 40 + 640, 40 + 480}));
  ui.Show(main);
  const Size area = AreaSize(main);
  ASSERT_GT(area.cx, 200);
  const struct {
    Rect asked;
    const char* what;
  } kCases[] = {
      {{area.cx - 100, area.cy - 80, area.cx + 200, area.cy + 150}, "partly outside, bottom right"},
      {{-50, -30, 250, 200}, "partly outside, top left"},
      {{10, 10, area.cx + 400, area.cy + 300}, "larger than the area"},
      {{20, 30, 320, 230}, "inside already"},
  };
  for (const auto& c : kCases) {
    ChildFrame child;
    ASSERT_TRUE(child.Create(main, u"Document", c.asked));
    child.ShowFrame(true);
    ui.Process();
    const Rect r = child.GetFrameRect();
    EXPECT_TRUE(Inside(r, area)) << c.what << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    if (Inside(c.asked, area)) { EXPECT_EQ(r, c.asked) << c.what; }
    else EXPECT_GE(r.Width(), std::min(c.asked.Width(), area.cx) - 1) << c.what;
    if (std::string(c.what) == "partly outside, bottom right")
      ui.Grab(main, UiHarness::OutputPath("child-frame-fitted.png"));
    child.DestroyWindow();
  }
}

// A frame whose contents need more room than the area keeps its minimum and
// starts at the area's corner, so its caption stays in reach.
TEST(ChildFrame, AFrameLargerThanItsMinimumAllowsStartsAtTheCorner) {
  UiHarness ui;
  MainFrame main;
  ASSERT_TRUE(main.Create(u"Main", {40, 40, 40 + 400, 40 + 300}));
  ui.Show(main);
  ChildFrame child;
  ASSERT_TRUE(child.Create(main, u"Document", {150, 100, 150 + 700, 100 + 600}));
  child.SetTrackLimits({600, 500}, {});
  child.ShowFrame(true);
  ui.Process();
  const Rect r = child.GetFrameRect();
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_GE(r.Width(), 600);
}

// Windows without an icon of their own show the program's, not the toolkit's.
TEST(ChildFrame, ChildFramesShowTheApplicationIcon) {
  UiHarness ui;
  const Icon icon = Icon::Load(201);
  ASSERT_FALSE(icon.IsNull());
  SetApplicationIcon(icon);
  MainFrame main;
  ASSERT_TRUE(main.Create(u"Main", {40, 40, 40 + 400, 40 + 300}));
  ui.Show(main);
  ChildFrame child;
  ASSERT_TRUE(child.Create(main, u"Document"));
  child.ShowFrame(true);
  ui.Process();
  auto subs = static_cast<QMdiArea*>(main.MdiArea())->subWindowList();
  ASSERT_EQ(subs.size(), 1);
  const QImage shown = subs.front()->windowIcon().pixmap(16, 16).toImage();
  const QImage program = QApplication::windowIcon().pixmap(16, 16).toImage();
  EXPECT_FALSE(shown.isNull());
  EXPECT_EQ(shown, program);
  SetApplicationIcon(Icon());
}

}  // namespace

namespace {

QMdiSubWindow* SubOf(ChildFrame& f) {
  QWidget* w = plat::detail::WidgetOf(&f);
  return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
}

}  // namespace

// Closing the window in front brings the one beneath it forward, not the
// first window opened (where the area's own order wraps to).
TEST(ChildFrame, ClosingTheFrontWindowBringsTheOneBeneathIt) {
  UiHarness ui;
  MainFrame main;
  ASSERT_TRUE(main.Create(u"Main", {40, 40, 40 + 800, 40 + 600}));
  ui.Show(main);
  ChildFrame first, second, third;
  for (ChildFrame* f : {&first, &second, &third}) {
    ASSERT_TRUE(f->Create(main, u"frame", {10, 10, 300, 200}));
    f->ShowFrame(true);
    ui.Process();
  }
  ASSERT_TRUE(third.IsActiveFrame());
  third.DestroyWindow();
  ui.Process();
  EXPECT_TRUE(second.IsActiveFrame());
  EXPECT_FALSE(first.IsActiveFrame());
}

// The main window active again while the widget that had the keys is gone:
// the keys go to the window in front, not to the first widget of the first
// window.
TEST(ChildFrame, TheMainWindowActiveAgainGivesTheKeysToTheWindowInFront) {
  UiHarness ui;
  MainFrame main;
  ASSERT_TRUE(main.Create(u"Main", {40, 40, 40 + 800, 40 + 600}));
  ui.Show(main);
  ChildFrame first, second;
  for (ChildFrame* f : {&first, &second}) {
    ASSERT_TRUE(f->Create(main, u"frame", {10, 10, 300, 200}));
    f->ShowFrame(true);
    ui.Process();
  }
  ASSERT_TRUE(second.IsActiveFrame());
  auto* typed = new QWidget(plat::detail::WidgetOf(&second));
  typed->setFocusPolicy(Qt::StrongFocus);
  typed->show();
  typed->setFocus();
  QWidget* window = plat::detail::WidgetOf(&main);
  ASSERT_EQ(window->focusWidget(), typed);
  delete typed;  // an output window made and destroyed under a dialog
  EXPECT_EQ(window->focusWidget(), nullptr);
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(window, &activate);
  QWidget* focus = window->focusWidget();
  ASSERT_NE(focus, nullptr);
  EXPECT_TRUE(focus == SubOf(second) || SubOf(second)->isAncestorOf(focus));
  EXPECT_TRUE(second.IsActiveFrame());
}

// A window the program opens on its own while the user types in another
// comes up beneath that one: the typing stays where it was, and the window
// in front stays the active one. Alone, it is shown as any window is.
TEST(ChildFrame, AFrameShownBehindLeavesTheFrontAndTheKeysWhereTheyWere) {
  UiHarness ui;
  MainFrame main;
  ASSERT_TRUE(main.Create(u"Main", {40, 40, 40 + 800, 40 + 600}));
  ui.Show(main);
  ChildFrame work, later, alone;
  ASSERT_TRUE(work.Create(main, u"work", {100, 10, 500, 300}));
  work.ShowFrame(true);
  ui.Process();
  auto* typed = new QWidget(plat::detail::WidgetOf(&work));
  typed->setFocusPolicy(Qt::StrongFocus);
  typed->show();
  typed->setFocus();
  QWidget* window = plat::detail::WidgetOf(&main);
  ASSERT_EQ(window->focusWidget(), typed);

  ASSERT_TRUE(later.Create(main, u"later", {10, 10, 400, 300}));
  later.ShowFrameBehind();
  ui.Process();
  EXPECT_TRUE(later.IsFrameVisible());
  EXPECT_FALSE(later.IsActiveFrame());
  EXPECT_TRUE(work.IsActiveFrame());
  EXPECT_EQ(window->focusWidget(), typed);
  auto* area = static_cast<QMdiArea*>(main.MdiArea());
  const QList<QMdiSubWindow*> stack = area->subWindowList(QMdiArea::StackingOrder);
  ASSERT_EQ(stack.size(), 2);
  EXPECT_EQ(stack.back(), SubOf(work)) << "the window worked in stays on top";
  // Brought forward by name, it comes to the front as any window does.
  later.ActivateFrame();
  ui.Process();
  EXPECT_TRUE(later.IsActiveFrame());
  delete typed;
  work.DestroyWindow();
  later.DestroyWindow();
  ui.Process();
  ASSERT_TRUE(alone.Create(main, u"alone", {10, 10, 400, 300}));
  alone.ShowFrameBehind();
  ui.Process();
  EXPECT_TRUE(alone.IsFrameVisible());
  EXPECT_TRUE(alone.IsActiveFrame());
}
