#include "reports/output/GraphRangeWin.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/output/AxisGraphView.h"

namespace {

CDataSetColumn::Ptr Numbers(const std::vector<double>& v) {
  auto c = CDataSetColumn::Create();
  c->SetNumbers(v);
  return c;
}

// Records every report a range window gives, in order.
struct Recorder : CReportGraphRangeWinNotify {
  struct Call {
    int kind;  // 1 range, 2 points, 3 range and points
    int index;
    bool final;
    double mn, mx;
    CShortArray excluded;
  };
  std::vector<Call> calls;
  void OnRangeChanged(int i, bool f, double a, double b) override { calls.push_back({1, i, f, a, b, {}}); }
  void OnPointsToggled(int i, const CShortArray& e) override { calls.push_back({2, i, true, 0, 0, e}); }
  void OnRangeAndPointsChanged(int i, bool f, double a, double b, const CShortArray& e) override {
    calls.push_back({3, i, f, a, b, e});
  }
};

template <class Base>
struct Driven : Base {
  void Move(plat::Point p, unsigned keys = 0) { this->OnMouseMove(p, keys); }
  void Down(plat::Point p, unsigned keys = 0) { this->SimulateMouse(plat::MouseButton::Left, p, keys, true); }
  void Up(plat::Point p, unsigned keys = 0) { this->SimulateMouse(plat::MouseButton::Left, p, keys, false); }
};

// x 0..10 in steps of 1, y = x; a fixed 0..10 range on both axes so pixels
// are easy to reason about.
void BuildGraph(CReportGraphData& g) {
  CReportGraphAxis* x = g.AddAxis(0, 1, u"x");
  CReportGraphAxis* y = g.AddAxis(2, 2, u"y");
  x->SetScale(true, false, false, 0, 10);
  y->SetScale(true, false, false, 0, 10);
  std::vector<double> xs, ys;
  for (int i = 0; i <= 10; ++i) xs.push_back(i), ys.push_back(i);
  g.AddCurveWithData(u"points", Numbers(xs), 1, Numbers(ys), 2, nullptr, 0, {});
  g.SetFocusable(true);
  g.SetRect(CRect4{0, 0, 624, 416}, false);
}

template <class W>
struct RangeFixture : ::testing::Test {
  plat::testing::UiHarness ui;
  plat::MainFrame frame;
  CReportGraphData graph;
  std::shared_ptr<Driven<W>> win = std::make_shared<Driven<W>>();
  Recorder rec;
  void SetUp() override {
    ASSERT_TRUE(frame.Create(u"range"));
    BuildGraph(graph);
    ASSERT_TRUE(win->CreateItemWindow(&graph, frame));
    win->Relayout();
  }
  void TearDown() override {
    win->DestroyWindow();
    frame.DestroyWindow();
  }
  int XPixel(double v) {
    bool in = false;
    return GraphValueToPixel(*win->FindXAxis(), v, in);
  }
  int YPixel(double v) {
    bool in = false;
    return GraphValueToPixel(*win->FindYAxis(), v, in);
  }
  int MidY() { return (win->GetPlotRect().top + win->GetPlotRect().bottom) / 2; }
};

using XRange = RangeFixture<CReportGraphRangeWin>;
using YRange = RangeFixture<CReportGraphYRangeWin>;

TEST_F(XRange, AnEndOnePixelAwayIsGrabbedTwoIsNot) {
  win->SetRangeAndOwner(2, 8, &rec, 7);
  const int lowPx = XPixel(2), highPx = XPixel(8);
  struct Case {
    int x;
    int state;
  } cases[] = {{lowPx, 1}, {lowPx + 1, 1}, {lowPx - 1, 1}, {lowPx + 2, 0}, {lowPx - 2, 0}, {highPx + 1, 2}, {highPx - 2, 0}};
  for (const Case& c : cases) {
    win->Move({c.x, MidY()});
    EXPECT_EQ(win->GetDragState(), c.state) << c.x - lowPx;
  }
  // Above or below the y axis nothing is grabbed.
  win->Move({lowPx, win->GetPlotRect().top - 10});
  EXPECT_EQ(win->GetDragState(), 0);
}

TEST_F(XRange, DraggingPastTheOtherEndReportsAnOrderedRangeAndReleaseOutsideKeepsTheLastValue) {
  win->SetRangeAndOwner(2, 8, &rec, 7);
  win->Move({XPixel(2), MidY()});
  win->Down({XPixel(2), MidY()});
  EXPECT_EQ(win->GetDragState(), kRangeDragLow);
  EXPECT_TRUE(win->IsDragging());
  win->Move({XPixel(9), MidY()});
  ASSERT_EQ(rec.calls.size(), 1u);
  EXPECT_FALSE(rec.calls[0].final);
  EXPECT_EQ(rec.calls[0].index, 7);
  EXPECT_DOUBLE_EQ(rec.calls[0].mn, 8);
  EXPECT_NEAR(rec.calls[0].mx, 9, 0.05);
  // Past the plot's right edge the end stops at the edge.
  win->Move({win->GetPlotRect().right + 40, MidY()});
  EXPECT_NEAR(win->GetLow(), 10, 0.05);
  // Released outside the plot: the last value stays, the final report comes.
  win->Up({win->GetPlotRect().right + 60, MidY()});
  ASSERT_EQ(rec.calls.size(), 3u);
  EXPECT_TRUE(rec.calls[2].final);
  EXPECT_LE(rec.calls[2].mn, rec.calls[2].mx);
  EXPECT_NEAR(rec.calls[2].mx, 10, 0.05);
  EXPECT_FALSE(win->IsDragging());
  EXPECT_EQ(win->GetDragState(), 0);
}

TEST_F(XRange, AnEndOutOfViewIsGrabbedFromTheZoneOutsideThePlot) {
  win->SetRangeAndOwner(-5, 8, &rec, 0);
  const int left = win->GetPlotRect().left;
  win->Move({left - 4, MidY()});
  EXPECT_EQ(win->GetDragState(), 1);
  win->Move({left - 8, MidY()});
  EXPECT_EQ(win->GetDragState(), 0);
  win->Move({left - 1, MidY()});
  EXPECT_EQ(win->GetDragState(), 0);
}

TEST_F(XRange, CtrlClickTogglesTheNearestPointWithinNinePixels) {
  win->SetExcludedPoints({}, &rec, 3);
  win->SetSelection(2, 8, {}, &rec, 4);
  const plat::Point p{XPixel(5), YPixel(5)};
  win->Down({p.x + 9, p.y - 9}, plat::MK_CONTROL);
  win->Up({p.x + 9, p.y - 9}, plat::MK_CONTROL);
  ASSERT_EQ(rec.calls.size(), 2u);
  EXPECT_EQ(rec.calls[0].kind, 2);
  EXPECT_EQ(rec.calls[0].index, 3);
  ASSERT_EQ(rec.calls[0].excluded.size(), 11u);
  EXPECT_EQ(rec.calls[0].excluded[5], 1);
  EXPECT_EQ(rec.calls[1].kind, 3);
  EXPECT_TRUE(rec.calls[1].final);
  EXPECT_EQ(rec.calls[1].mn, 2);
  // A second Ctrl-click brings the point back.
  win->Down(p, plat::MK_CONTROL);
  EXPECT_EQ(win->GetExcluded()[5], 0);
  win->Up(p, plat::MK_CONTROL);
  // Ten pixels from every point: nothing changes, nobody is called.
  rec.calls.clear();
  const int between = (XPixel(5) + XPixel(6)) / 2;
  const int far = YPixel(5) - 10 - (XPixel(6) - XPixel(5));
  win->Down({between, far}, plat::MK_CONTROL);
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_EQ(win->GetExcluded()[5], 0);
  EXPECT_FALSE(win->IsZoomed());
}

TEST_F(XRange, DisabledDragLeavesTheEndsAlone) {
  win->SetRangeAndOwner(2, 8, &rec, 0);
  win->EnableRangeDrag(false);
  win->Move({XPixel(2), MidY()});
  win->Down({XPixel(2), MidY()});
  win->Move({XPixel(5), MidY()});
  win->Up({XPixel(5), MidY()});
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_EQ(win->GetLow(), 2);
}

TEST_F(XRange, AutomaticRangesTakeInTheSelection) {
  graph.GetAxis(1)->SetAutoScale(true, true);
  win->SetRangeAndOwner(-20, 5, &rec, 0);
  win->OnItemUpdate(5);
  EXPECT_LE(win->FindXAxis()->GetViewMin(), -20);
}

// On a logarithmic axis an end at or below zero (a range not set yet is 0
// to 0) leaves the automatic range to the data.
TEST_F(XRange, UnshowableEndsLeaveALogAxisToTheData) {
  CReportGraphAxis* x = graph.GetAxis(1);
  x->SetScale(false, true, true, 0, 1);
  for (auto [lo, hi] : {std::pair{0.0, 0.0}, std::pair{0.0, 4.0}, std::pair{-3.0, 6.0}}) {
    win->SetRangeAndOwner(lo, hi, &rec, 0);
    win->OnItemUpdate(5);
    EXPECT_GE(win->FindXAxis()->GetViewMin(), 0.5) << lo << " " << hi;
    EXPECT_LE(win->FindXAxis()->GetViewMax(), 20) << lo << " " << hi;
  }
}

TEST_F(YRange, HorizontalEndsAreGrabbedAndReportedInOrder) {
  win->SetRangeAndOwner(7, 3, &rec, 2);
  const int x = (win->GetPlotRect().left + win->GetPlotRect().right) / 2;
  win->Move({x, YPixel(3) + 1});
  EXPECT_EQ(win->GetDragState(), 2);
  win->Move({x, YPixel(3) + 2});
  EXPECT_EQ(win->GetDragState(), 0);
  win->Move({x, YPixel(7)});
  ASSERT_EQ(win->GetDragState(), 1);
  win->Down({x, YPixel(7)});
  win->Move({x, YPixel(1)});
  win->Up({x, YPixel(1)});
  ASSERT_EQ(rec.calls.size(), 2u);
  EXPECT_FALSE(rec.calls[0].final);
  EXPECT_TRUE(rec.calls[1].final);
  EXPECT_EQ(rec.calls[1].index, 2);
  EXPECT_NEAR(rec.calls[1].mn, 1, 0.05);
  EXPECT_DOUBLE_EQ(rec.calls[1].mx, 3);
}

// Sweeping on: a drag away from both ends spans a new range from where it
// started to where it was let go; a two-pixel wobble is a click, which
// changes nothing; with Shift the drag is the zoom rectangle; off, a drag
// away from the ends does not touch the range.
TEST_F(YRange, ASweepSpansANewRangeAndShiftOrAClickLeaveIt) {
  win->SetRangeAndOwner(2, 3, &rec, 1);
  const int x = (win->GetPlotRect().left + win->GetPlotRect().right) / 2;
  auto drag = [&](double from, double to, unsigned keys) {
    win->Move({x, YPixel(from)}, keys);
    win->Down({x, YPixel(from)}, keys | plat::MK_LBUTTON);
    win->Move({x, (YPixel(from) + YPixel(to)) / 2}, keys | plat::MK_LBUTTON);
    win->Move({x, YPixel(to)}, keys | plat::MK_LBUTTON);
    win->Up({x, YPixel(to)}, keys);
  };
  // Off: the graph's own drag (a zoom), the range as it was.
  drag(6, 9, 0);
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_DOUBLE_EQ(win->GetLow(), 2);
  win->Autoscale();
  win->EnableRangeSweep(true);
  drag(8, 5, 0);
  ASSERT_FALSE(rec.calls.empty());
  EXPECT_FALSE(rec.calls.front().final);
  EXPECT_TRUE(rec.calls.back().final);
  EXPECT_EQ(rec.calls.back().index, 1);
  EXPECT_NEAR(rec.calls.back().mn, 5, 0.05);
  EXPECT_NEAR(rec.calls.back().mx, 8, 0.05);
  EXPECT_FALSE(win->IsDragging());
  rec.calls.clear();
  // A click: no range reported, the range kept.
  win->Move({x, YPixel(6)});
  win->Down({x, YPixel(6)}, plat::MK_LBUTTON);
  win->Move({x, YPixel(6) + 2}, plat::MK_LBUTTON);
  win->Up({x, YPixel(6) + 2});
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_NEAR(win->GetHigh(), 5, 0.05);
  // Shift: the zoom, not a range.
  drag(4, 9, plat::MK_SHIFT);
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_NEAR(win->GetLow(), 8, 0.05);
}

TEST(GraphClippedSegment, DrawsOnlyThePartInsideThePlot) {
  struct Lines : plat::MeasureContext {
    using plat::MeasureContext::MeasureContext;
    std::vector<plat::Rect> got;
    void DoLine(int x0, int y0, int x1, int y1) override { got.push_back({x0, y0, x1, y1}); }
  };
  const plat::Rect plot{10, 10, 100, 100};
  struct Case {
    double x0, y0, x1, y1;
    bool drawn;
    plat::Rect want;
  } cases[] = {
      {50, 0, 50, 200, true, {50, 10, 50, 100}},
      {5, 50, 5, 60, false, {}},
      {0, 0, 110, 110, true, {10, 10, 100, 100}},
      {20.4, 20, 20.6, 30, true, {20, 20, 21, 30}},
  };
  for (const Case& c : cases) {
    Lines dc(96, 96);
    DrawClippedSegment(dc, plot, c.x0, c.y0, c.x1, c.y1);
    ASSERT_EQ(!dc.got.empty(), c.drawn) << c.x0;
    if (c.drawn) {
      EXPECT_EQ(dc.got[0].left, c.want.left);
      EXPECT_EQ(dc.got[0].top, c.want.top);
    }
  }
}

}  // namespace
