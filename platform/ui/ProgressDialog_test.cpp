#include "platform/ui/ProgressDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QProgressDialog>
#include <QTimer>

#include <vector>

#include "platform/ui/MainFrame.h"
#include "platform/ui/PaintWindow.h"
#include "platform/ui/Styles.h"
#include "platform/ui/detail/Bridge.h"
#include "platform/ui/testing/UiHarness.h"

using namespace plat;
using plat::testing::UiHarness;

namespace {

struct SPing {
  int n = 0;
};

// Counts its paints and the messages posted to it.
class CPaintCounter : public PaintWindow {
 public:
  int paints = 0;
  std::vector<int> pings;

  bool Make(Window& parent) {
    if (!Create(parent, Rect{10, 10, 210, 160}, 4712, WS_VISIBLE)) return false;
    OnPosted<SPing>([this](const SPing& p) { pings.push_back(p.n); });
    return true;
  }

 protected:
  void OnPaint(DrawContext& dc, const Rect&) override {
    ++paints;
    const Size s = GetClientSize();
    dc.FillRect(Rect{0, 0, s.cx, s.cy}, Rgb(0, 128, 0));
  }
};

}  // namespace

// A run of quick steps: what each step's file posted (a window's close) runs
// within that step, in order, while the windows' repaints may wait for the
// dialog's next showing; once the run is over every window asked to repaint
// has been repainted, and asks to repaint again as before.
TEST(ProgressDialogTest, QuickStepsRunWhatWasPostedAndLoseNoRepaint) {
  UiHarness ui;
  MainFrame frame;
  ASSERT_TRUE(frame.Create(u"progress"));
  ui.Show(frame);
  CPaintCounter counter;
  ASSERT_TRUE(counter.Make(frame));
  ui.Process();
  const int steps = 200;
  {
    ProgressDialog progress(&frame, u"Run", steps);
    for (int i = 0; i < steps; ++i) {
      counter.Post(SPing{i});
      counter.InvalidateWindow(false);
      ASSERT_TRUE(progress.Step(i, u"a step"));
      ASSERT_EQ(static_cast<size_t>(i + 1), counter.pings.size()) << "step " << i;
      EXPECT_EQ(i, counter.pings.back());
    }
    const int before = counter.paints;
    counter.InvalidateWindow(false);
    progress.Finish();
    ui.Process();
    EXPECT_GT(counter.paints, before);
  }
  for (int round = 0; round < 3; ++round) {
    const int before = counter.paints;
    counter.InvalidateWindow(false);
    ui.Process();
    EXPECT_GT(counter.paints, before) << "round " << round;
  }
  counter.DestroyWindow();
  frame.DestroyWindow();
}

namespace {

// The progress dialogs on screen.
int ShownProgressDialogs() {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QProgressDialog*>(w) && w->isVisible()) ++n;
  return n;
}

}  // namespace

// An import that asks for a file within its first step: the progress
// dialog does not put itself up (at 0 %) over that file dialog; a dialog a
// later step opens is not kept waiting behind it either: the progress
// dialog steps aside while that dialog is up, takes no input from it, and
// comes back with the next step.
TEST(ProgressDialogTest, ADialogAStepOpensIsNotKeptBehindTheProgress) {
  UiHarness ui;
  MainFrame frame;
  ASSERT_TRUE(frame.Create(u"progress"));
  ui.Show(frame);
  ui.Process();
  {
    ProgressDialog progress(&frame, u"Import", 3);
    // Nothing is armed to put the dialog up by itself later, over whatever
    // the run opens meanwhile.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!qobject_cast<QProgressDialog*>(w)) continue;
      for (const QTimer* t : w->findChildren<QTimer*>()) EXPECT_FALSE(t->isActive());
    }
    ASSERT_TRUE(progress.Step(0, u"first file"));
    // The first file's step asks for its companion file.
    QDialog asked(detail::WidgetOf(&frame)->window());
    asked.setWindowModality(Qt::WindowModal);
    asked.show();
    for (int i = 0; i < 5; ++i) ui.Process();
    EXPECT_EQ(ShownProgressDialogs(), 0) << "no 0 % box over the file dialog";
    EXPECT_EQ(QApplication::activeModalWidget(), &asked);
    asked.hide();

    ASSERT_TRUE(progress.Step(1, u"second file"));
    EXPECT_EQ(ShownProgressDialogs(), 1);
    // The second file's step asks too: the dialog is the one that takes
    // the input, the progress stands aside.
    QDialog again(detail::WidgetOf(&frame)->window());
    again.setWindowModality(Qt::WindowModal);
    again.show();
    ui.Process();
    EXPECT_EQ(ShownProgressDialogs(), 0);
    EXPECT_EQ(QApplication::activeModalWidget(), &again);
    again.hide();
    ASSERT_TRUE(progress.Step(2, u"third file"));
    EXPECT_EQ(ShownProgressDialogs(), 1);
    progress.Finish();
    EXPECT_EQ(ShownProgressDialogs(), 0);
  }
  frame.DestroyWindow();
}
