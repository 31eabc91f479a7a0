#include "platform/ui/PaintWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/ui/DrawTargets.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/Styles.h"
#include "platform/ui/detail/Bridge.h"
#include "platform/ui/testing/UiHarness.h"

using namespace plat;
using plat::testing::UiHarness;

namespace {

// Paints its client area red and records what it hears.
class Probe : public PaintWindow {
 public:
  std::vector<int> keys;
  std::vector<int> scrolls;
  std::vector<int> timers;
  Size size;
  int wheel = 0;
  bool takeTab = true;

 protected:
  void OnPaint(DrawContext& dc, const Rect&) override {
    Size s = GetClientSize();
    dc.FillRect(Rect{0, 0, s.cx, s.cy}, Rgb(255, 0, 0));
  }
  void OnSize(int cx, int cy) override { size = Size{cx, cy}; }
  bool OnKey(int vk, unsigned k) override {
    if (vk == VK_TAB && !takeTab) return false;
    keys.push_back(vk | ((k & MK_SHIFT) ? 0x1000 : 0));
    return true;
  }
  void OnScroll(bool vertical, int code, int) override {
    scrolls.push_back(code + (vertical ? 100 : 0));
    ScrollInfo si = GetScrollInfo(vertical);
    if (code == SB_LINEDOWN) si.pos += 10;
    SetScrollInfo(vertical, si);
  }
  bool OnMouseWheel(int delta, Point, unsigned) override {
    wheel += delta;
    return true;
  }
  void OnTimer(int id) override {
    timers.push_back(id);
    KillTimer(id);
  }
};

struct Shown {
  UiHarness ui;
  MainFrame frame;
  Probe probe;
  explicit Shown(uint32_t style = WS_VISIBLE | WS_TABSTOP) {
    EXPECT_TRUE(frame.Create(u"paint"));
    ui.Show(frame);
    EXPECT_TRUE(probe.Create(frame, Rect{10, 10, 210, 160}, 4711, style));
    ui.Process();
  }
  ~Shown() {
    probe.DestroyWindow();
    frame.DestroyWindow();
  }
};

}  // namespace

TEST(PaintWindowTest, PaintsThroughTheDrawingInterfaceAndReportsItsClientSize) {
  Shown s;
  EXPECT_EQ(s.probe.size, (Size{200, 150}));
  EXPECT_EQ(s.probe.GetDlgCtrlID(), 4711);
  ImageBuffer img(200, 150);
  {
    auto dc = img.Begin();
    s.probe.PaintInto(*dc);
  }
  EXPECT_EQ(img.GetPixel(100, 75), Rgb(255, 0, 0));
  std::string png = UiHarness::OutputPath("paint-window.png");
  EXPECT_TRUE(s.ui.Grab(s.probe, png, false));
}

TEST(PaintWindowTest, KeysIncludingTabReachTheWindowWithTheirModifiers) {
  Shown s;
  s.probe.TakeFocus();
  s.ui.Process();
  ASSERT_TRUE(s.probe.HasKeyboardFocus());
  s.ui.PressKey(s.frame, 4711, VK_DOWN);
  s.ui.Tab(true);
  s.ui.SendKeys(VK_F9, false, true);
  EXPECT_EQ(s.probe.keys, (std::vector<int>{VK_DOWN, VK_TAB | 0x1000, VK_F9 | 0x1000}));
}

TEST(PaintWindowTest, ScrollBarsShowOnlyWhileTheyCanScrollAndShrinkTheClientArea) {
  Shown s(WS_VISIBLE | WS_VSCROLL | WS_HSCROLL);
  EXPECT_EQ(s.probe.GetClientSize(), (Size{200, 150}));
  s.probe.SetScrollInfo(true, ScrollInfo{0, 999, 150, 0});
  s.ui.Process();
  Size c = s.probe.GetClientSize();
  EXPECT_LT(c.cx, 200);
  EXPECT_EQ(c.cy, 150);
  EXPECT_EQ(s.probe.size, c);
  // A range that fits in the page hides the bar again.
  s.probe.SetScrollInfo(true, ScrollInfo{0, 100, 150, 0});
  s.ui.Process();
  EXPECT_EQ(s.probe.GetClientSize(), (Size{200, 150}));
  EXPECT_EQ(s.probe.GetScrollInfo(true).max, 100);
}

TEST(PaintWindowTest, TimersFireUntilKilledAndTheWheelSettingIsPositive) {
  Shown s;
  s.probe.SetTimer(7, 5);
  // Until it fired, a minute at most: a loaded machine only takes longer.
  for (int i = 0; i < 12000 && s.probe.timers.empty(); ++i) {
    s.ui.Process();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(s.probe.timers, (std::vector<int>{7}));
  EXPECT_GT(PaintWindow::WheelScrollLines(), 0);
  s.probe.SimulateWheel(-120, Point{5, 5}, 0);
  EXPECT_EQ(s.probe.wheel, -120);
}

TEST(PaintWindowTest, UniqueChildIdSkipsIdsInUse) {
  Shown s;
  EXPECT_EQ(PaintWindow::UniqueChildId(s.frame, 4711), 4712);
  EXPECT_EQ(PaintWindow::UniqueChildId(s.frame, 4000), 4000);
}

TEST(PaintWindowTest, WhatTheUserDoesOnABarArrivesAsARequestAndTheBarShowsWhatTheOwnerWrote) {
  Shown s(WS_VISIBLE | WS_VSCROLL);
  s.probe.SetScrollInfo(true, ScrollInfo{0, 999, 150, 0});
  s.ui.Process();
  QScrollBar* bar = nullptr;
  for (QObject* o : plat::detail::WidgetOf(&s.probe)->children())
    if (auto* b = qobject_cast<QScrollBar*>(o)) bar = b;
  ASSERT_NE(bar, nullptr);
  // The largest position is maximum - page + 1.
  EXPECT_EQ(bar->maximum(), 999 - 150 + 1);
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(s.probe.scrolls, (std::vector<int>{100 + SB_LINEDOWN}));
  EXPECT_EQ(s.probe.GetScrollPos(true), 10);
  EXPECT_EQ(bar->value(), 10);
  // A request the owner ignores leaves the bar where it was.
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(s.probe.scrolls.back(), 100 + SB_PAGEDOWN);
  EXPECT_EQ(bar->value(), 10);
}

namespace {
class PassingChild : public PaintWindow {
 protected:
  bool OnMouseWheel(int, Point, unsigned) override { return false; }
};
}  // namespace

TEST(PaintWindowTest, AWheelTheWindowLeavesGoesOnToItsParent) {
  Shown s;
  PassingChild child;
  ASSERT_TRUE(child.Create(s.probe, Rect{0, 0, 50, 50}, 1, WS_VISIBLE));
  s.ui.Process();
  QWidget* w = plat::detail::WidgetOf(&child);
  QWheelEvent e(QPointF(10, 10), w->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &e);
  EXPECT_EQ(s.probe.wheel, -120);
}
