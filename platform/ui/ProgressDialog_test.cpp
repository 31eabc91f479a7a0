#include "platform/ui/ProgressDialog.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/MainFrame.h"
#include "platform/ui/PaintWindow.h"
#include "platform/ui/Styles.h"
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
