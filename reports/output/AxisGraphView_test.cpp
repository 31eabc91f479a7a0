#include "reports/output/AxisGraphView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/UnitTypes.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/output/GraphDrawTestSupport.h"

namespace {

std::vector<double> LabelsAfter(CReportGraphAxis& axis, int limit, CAxisGraphView& view) {
  view.ChooseTickSteps(limit);
  return view.MajorTicks();
}

CReportGraphAxis AutoAxis(int kind, double lo, double hi, bool linear = true) {
  CReportGraphAxis a(kind, 1);
  a.SetScale(linear, true, true, lo, hi);
  a.SetViewRange(lo, hi);
  return a;
}

}  // namespace

TEST(AxisGraphView, LinearStepSearchByTickLimit) {
  struct {
    int limit;
    double major, minor;
    std::vector<double> labels;
  } cases[] = {
      {4, 2, 0.5, {0, 2, 4, 6}},
      {8, 1, 0.2, {0, 1, 2, 3, 4, 5, 6, 7}},
      {15, 0.5, 0.1, {0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5, 5.5, 6, 6.5, 7}},
      {1, 5, 1, {0, 5}},     // still two labels below a limit of 2
      {100, 0.5, 0.1, {}},   // the limit is never above 15
  };
  for (const auto& c : cases) {
    CReportGraphAxis axis = AutoAxis(0, 0, 7);
    CAxisGraphView view(&axis);
    const auto labels = LabelsAfter(axis, c.limit, view);
    EXPECT_DOUBLE_EQ(c.major, view.GetMajorStep()) << "limit " << c.limit;
    EXPECT_NEAR(c.minor, view.GetMinorStep(), 1e-12) << "limit " << c.limit;
    if (!c.labels.empty()) {
      ASSERT_EQ(c.labels.size(), labels.size()) << "limit " << c.limit;
      for (size_t i = 0; i < labels.size(); ++i) EXPECT_NEAR(c.labels[i], labels[i], 1e-12);
    }
    EXPECT_DOUBLE_EQ(0, view.GetViewMin());
    EXPECT_DOUBLE_EQ(7, view.GetViewMax());
  }
}

TEST(AxisGraphView, DegenerateRanges) {
  CReportGraphAxis zero = AutoAxis(0, 0, 0);
  CAxisGraphView z(&zero);
  z.ChooseTickSteps(8);
  EXPECT_DOUBLE_EQ(0, z.GetViewMin());
  EXPECT_DOUBLE_EQ(1, z.GetViewMax());

  CReportGraphAxis same = AutoAxis(0, 5, 5);
  CAxisGraphView s(&same);
  s.ChooseTickSteps(8);
  EXPECT_LT(s.GetViewMin(), 5);
  EXPECT_GT(s.GetViewMax(), 5);
  EXPECT_GE(s.MajorTicks().size(), 1u);

  // Non-positive bounds on a log axis are taken as 1e-30, without NaN.
  CReportGraphAxis neg = AutoAxis(0, -3, 100, false);
  CAxisGraphView n(&neg);
  n.ChooseTickSteps(15);
  EXPECT_TRUE(std::isfinite(n.GetMappedMin()));
  EXPECT_GT(n.GetViewMin(), 0);
}

TEST(AxisGraphView, MinorStepSetsTheAutomaticViewMinimum) {
  CReportGraphAxis axis = AutoAxis(0, 0.3, 5);
  CAxisGraphView view(&axis);
  EXPECT_EQ(5, view.ComputeTicks(1, 0.2, 0.3, 5));
  EXPECT_DOUBLE_EQ(0.2, view.GetViewMin());
  EXPECT_DOUBLE_EQ(5, view.GetViewMax());
  const auto labels = view.MajorTicks();
  ASSERT_EQ(5u, labels.size());
  EXPECT_DOUBLE_EQ(1, labels.front());
  EXPECT_DOUBLE_EQ(5, labels.back());
}

TEST(AxisGraphView, LogDecadeSearch) {
  CReportGraphAxis axis = AutoAxis(0, 1, 1000, false);
  CAxisGraphView view(&axis);
  // The candidates tried, in order: 3 decades, 2, 1, mantissa 5, mantissa 2.
  struct {
    double major, minor;
    int count;
  } steps[] = {{1000, 10, 2}, {100, 5, 2}, {10, 2, 4}, {5, 1, 7}, {2, 0.5, 16}};
  for (const auto& s : steps) EXPECT_EQ(s.count, view.ComputeTicks(s.major, s.minor, 1, 1000)) << s.major;
  view.ChooseTickSteps(15);
  EXPECT_DOUBLE_EQ(5, view.GetMajorStep());
  EXPECT_DOUBLE_EQ(1, view.GetMinorStep());
  const std::vector<double> expected{1, 5, 10, 50, 100, 500, 1000};
  const auto labels = view.MajorTicks();
  ASSERT_EQ(expected.size(), labels.size());
  for (size_t i = 0; i < labels.size(); ++i) EXPECT_NEAR(expected[i], labels[i], 1e-9 * expected[i]);
  EXPECT_DOUBLE_EQ(0, view.GetMappedMin());
  EXPECT_DOUBLE_EQ(3, view.GetMappedMax());
}

TEST(AxisGraphView, LabelFormSwitchesOutsideExponentsMinus5To8) {
  struct {
    double lo, hi;
    bool exponent;
  } cases[] = {// a minimum of 0 is judged by the major step's exponent
               {0, 7, false}, {0, 2e9, true}, {0, 5e8, false}, {1e-7, 5e-7, true}, {0, 1e-4, false}, {0, 1e-5, true}};
  for (const auto& c : cases) {
    CReportGraphAxis axis = AutoAxis(0, c.lo, c.hi);
    CAxisGraphView view(&axis);
    view.ChooseTickSteps(8);
    EXPECT_EQ(c.exponent, view.IsExponentForm()) << c.lo << " .. " << c.hi;
  }
}

TEST(AxisGraphView, PixelMappingUsesTheOddRoundingOffset) {
  CReportGraphAxis axis = AutoAxis(0, 0, 7);
  CAxisGraphView view(&axis);
  view.SetPixelBounds(100, 400, 300, 100, true);
  view.ComputeTicks(1, 0.2, 0, 10);  // view 0 .. 10 over 200 px
  EXPECT_EQ(100, view.ValueToPixel(0));
  EXPECT_EQ(300, view.ValueToPixel(10));
  EXPECT_EQ(200, view.ValueToPixel(5));
  // 20 v = 49.4995: + 0.5 would give 49.9995 (pixel 149); the offset of
  // 0.50112341232 crosses to 50.0006 (pixel 150). 49.4985 stays at 149.
  EXPECT_EQ(150, view.ValueToPixel(2.474975));
  EXPECT_EQ(149, view.ValueToPixel(2.474925));
  // Vertical axes run from bottom to top; reversed axes swap the ends.
  CReportGraphAxis y = AutoAxis(2, 0, 10);
  CAxisGraphView yv(&y);
  yv.SetPixelBounds(100, 400, 300, 100, true);
  yv.ComputeTicks(1, 0.2, 0, 10);
  EXPECT_EQ(400, yv.ValueToPixel(0));
  EXPECT_EQ(100, yv.ValueToPixel(10));
  EXPECT_DOUBLE_EQ(5, yv.PixelToValue(250));
  y.reversed = true;
  EXPECT_EQ(100, yv.ValueToPixel(0));
  // Depth axes place points only through their offsets.
  CReportGraphAxis d = AutoAxis(4, 0, 10);
  CAxisGraphView dv(&d);
  dv.SetPixelBounds(100, 400, 300, 100, true);
  dv.ComputeTicks(1, 0.2, 0, 10);
  EXPECT_EQ(0, dv.ValueToPixel(5));
}

TEST(AxisGraphView, InRangeMappingAndLogInverse) {
  CReportGraphAxis axis = AutoAxis(0, 1, 1000, false);
  CAxisGraphView view(&axis);
  view.SetPixelBounds(0, 300, 300, 0, true);
  view.ChooseTickSteps(15);
  bool inside = true;
  EXPECT_EQ(0, view.ValueToPixelInRange(2000, inside));
  EXPECT_FALSE(inside);
  EXPECT_EQ(200, view.ValueToPixelInRange(100, inside));
  EXPECT_TRUE(inside);
  EXPECT_NEAR(100, view.PixelToValue(200), 1e-9);
}

TEST(AxisGraphView, DepthOffsets) {
  CReportGraphAxis d = AutoAxis(5, 0, 10);
  CAxisGraphView dv(&d);
  plat::MeasureContext dc;
  dv.Measure(dc, 400, 200, 200);
  EXPECT_EQ(100, dv.DepthX());
  EXPECT_EQ(50, dv.DepthY());
  dv.ComputeTicks(1, 0.2, 0, 10);
  EXPECT_EQ(0, dv.DepthOffsetX(0));
  EXPECT_EQ(50, dv.DepthOffsetX(5));
  EXPECT_EQ(-25, dv.DepthOffsetY(5));
  EXPECT_EQ(-33, dv.DepthOffsetY(6.67));  // truncated toward zero
  d.reversed = true;
  EXPECT_EQ(100, dv.DepthOffsetX(0));
}

TEST(AxisGraphView, MinimumSpanCentresOrRaisesTheTop) {
  // Data 4 .. 6 with a span of 10: centred, 0 .. 10.
  CReportGraphAxis a(0, 1);
  a.SetScale(true, true, true, -100, 100);
  a.minimumSpan = 10;
  CAxisGraphView v(&a);
  v.SetAutoRange(4, 6);
  EXPECT_DOUBLE_EQ(0, a.GetViewMin());
  EXPECT_DOUBLE_EQ(10, a.GetViewMax());
  // A range minimum of 2 stops the centring: the top is raised instead.
  a.SetRange(2, 100);
  v.SetAutoRange(4, 6);
  EXPECT_DOUBLE_EQ(4, a.GetViewMin());
  EXPECT_DOUBLE_EQ(12, a.GetViewMax());
  // Without a span the data pass unchanged.
  a.minimumSpan = 0;
  v.SetAutoRange(4, 6);
  EXPECT_DOUBLE_EQ(4, a.GetViewMin());
  EXPECT_DOUBLE_EQ(6, a.GetViewMax());
}

TEST(AxisGraphView, TickLimitFollowsTheLabelOverhang) {
  // 0 .. 7 on 200 px: measured labels make the limit (200 / (4 o)).
  CReportGraphAxis axis = AutoAxis(0, 0, 7);
  CAxisGraphView view(&axis);
  plat::MeasureContext dc;
  view.Measure(dc, 400, 400, 200);
  EXPECT_GT(view.GetOverhangBefore(), 1);
  view.SetPixelBounds(50, 300, 50 + 2000, 50, false);
  EXPECT_DOUBLE_EQ(0.5, view.GetMajorStep());  // capped at 15 labels
}

namespace {
// An axis of 0 .. 10 on the plot (100, 300) - (300, 100), laid out.
struct SLaidOut {
  CReportGraphAxis axis;
  CAxisGraphView view{&axis};
  SLaidOut(int kind, bool linear = true) : axis(kind, 1) {
    axis.SetScale(linear, false, false, linear ? 0 : 1, linear ? 10 : 1000);
    plat::MeasureContext mc;
    view.Measure(mc, 400, 400, 200);
    view.SetPixelBounds(100, 300, 300, 100, false);
  }
};
}  // namespace

TEST(AxisGraphView, GridsOnlyOnBottomAndLeftAxesAndNeverOnTheFrame) {
  for (int kind = 0; kind <= 5; ++kind) {
    SLaidOut a(kind);
    CGraphLogContext dc;
    a.view.DrawGrid(dc);
    if (kind == 0 || kind == 2) {
      EXPECT_FALSE(dc.lines.empty()) << kind;
      for (const auto& l : dc.lines) {
        if (kind == 0) { EXPECT_TRUE(l.x0 != 100 && l.x0 != 300) << l.x0; }
        if (kind == 2) { EXPECT_TRUE(l.y0 != 100 && l.y0 != 300) << l.y0; }
      }
    } else {
      EXPECT_TRUE(dc.lines.empty()) << kind;
    }
  }
  SLaidOut hidden(0);
  hidden.axis.visible = false;
  CGraphLogContext dc;
  hidden.view.DrawGrid(dc);
  hidden.view.DrawWithTitle(dc);
  EXPECT_TRUE(dc.lines.empty());
  EXPECT_TRUE(dc.texts.empty());
}

TEST(AxisGraphView, AxisLabelsTitleAndDepthTitle) {
  SLaidOut a(0);
  a.axis.SetTitle(CFormattedText(u"Relative Pressure"));
  plat::MeasureContext mc;
  a.view.Measure(mc, 400, 400, 200);
  CGraphLogContext dc;
  a.view.DrawWithTitle(dc);
  // Title, then the labels of the major ticks in order.
  ASSERT_GE(dc.texts.size(), 3u);
  EXPECT_EQ(u"Relative Pressure", dc.texts[0]);
  EXPECT_EQ(u"0", dc.texts[1]);
  EXPECT_EQ(u"10", dc.texts.back());
  // The labels stand below the axis line, centred on their ticks.
  EXPECT_GT(dc.textAt[1].y, 300);
  // A depth axis of kind 4 never shows its title; kind 5 does.
  for (int kind : {4, 5}) {
    SLaidOut d(kind);
    d.axis.SetTitle(CFormattedText(u"Depth"));
    d.view.Measure(mc, 400, 400, 100);
    CGraphLogContext ddc;
    d.view.DrawWithTitle(ddc);
    const bool titled = std::find(ddc.texts.begin(), ddc.texts.end(), u"Depth") != ddc.texts.end();
    EXPECT_EQ(kind == 5, titled) << kind;
  }
}

TEST(AxisGraphView, LongTitlesWrapIntoCharacterSlicesWhenAWordIsTooLong) {
  SLaidOut a(0);
  const std::u16string title = u"A Supercalifragilisticexpialidocious word";
  a.axis.SetTitle(CFormattedText(title));
  plat::MeasureContext mc;
  a.view.Measure(mc, 400, 400, 60);  // far narrower than the title
  ASSERT_GT(a.view.GetTitleLines(), 1);
  CGraphLogContext dc;
  a.view.PlaceTitle(dc, -99, -99, -1);
  ASSERT_EQ(static_cast<size_t>(a.view.GetTitleLines()), dc.texts.size());
  // The long word makes the lines fixed slices of length / lines characters.
  const size_t c = title.size() / dc.texts.size();
  EXPECT_EQ(title.substr(0, c), dc.texts[0]);
  EXPECT_EQ(title.substr(c, c), dc.texts[1]);
}

TEST(AxisGraphView, Readouts) {
  SLaidOut a(0);
  plat::MeasureContext mc;
  std::vector<plat::Rect> invalid;
  auto inv = [&](const plat::Rect& r) { invalid.push_back(r); };
  a.view.ShowReadout(mc, inv, 0, true, 200, 0);
  ASSERT_TRUE(a.view.GetReadout(0).pending);
  EXPECT_EQ(1u, invalid.size());
  CGraphLogContext dc;
  a.view.DrawReadouts(dc);
  ASSERT_EQ(1u, dc.rects.size());
  ASSERT_EQ(1u, dc.texts.size());
  // A tenth of the minor step sets the decimals.
  EXPECT_EQ(graphmath::FormatTickLabel(5, a.view.GetMinorStep() / 10, true, false, true).text, dc.texts[0]);
  EXPECT_EQ(u"5.0", dc.texts[0].substr(0, 3));
  EXPECT_TRUE(a.view.GetReadout(0).drawn);
  // Moving it invalidates the old box and the new one; hiding the old.
  a.view.ShowReadout(mc, inv, 0, true, 250, 0);
  EXPECT_EQ(3u, invalid.size());
  a.view.ShowReadout(mc, inv, 0, false, 0, 0);
  EXPECT_FALSE(a.view.GetReadout(0).pending);
  // Other indices and depth axes do nothing.
  invalid.clear();
  a.view.ShowReadout(mc, inv, 2, true, 200, 0);
  SLaidOut d(4);
  d.view.ShowReadout(mc, inv, 0, true, 200, 0);
  EXPECT_TRUE(invalid.empty());
  EXPECT_FALSE(d.view.GetReadout(0).pending);
}

// A readout shows the number as the axis labels do, with the program
// locale's marks: on a German desktop a decimal comma.
TEST(AxisGraphView, ReadoutsWriteTheLocalesMarks) {
  CGermanDesktop german;
  if (!german.Ready()) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  CReportGraphAxis axis(0, 1);
  axis.SetScale(true, false, false, 1000, 1020);
  CAxisGraphView view(&axis);
  plat::MeasureContext mc;
  view.Measure(mc, 400, 400, 200);
  view.SetPixelBounds(100, 300, 300, 100, false);
  view.ShowReadout(mc, nullptr, 0, true, 200, 0);
  CGraphLogContext dc;
  view.DrawReadouts(dc);
  ASSERT_EQ(1u, dc.texts.size());
  EXPECT_EQ(u"1.010,0", dc.texts[0]);
}

// A percent axis fixed at 0 and scaling itself upwards: mirrored (100 minus
// the value), the fixed 0 is its top and the self-scaling end its bottom;
// either way it shows the whole 0 to 100 of the data.
TEST(AxisGraphView, AMirroredAxisKeepsItsFixedEndWhereTheMirrorPutsIt) {
  const auto selection = UnitSelection_Cumulative();
  const int before = selection->GetCurrent();
  for (int choice : {6, 7}) {
    selection->Select(choice);
    CReportGraphAxis axis(2, 2);
    axis.SetScale(true, false, true, 0, 0);
    axis.SetMirrorLink(selection, 6, 100.0);
    axis.SetViewRange(0, 100);
    CAxisGraphView view(&axis);
    view.ChooseTickSteps(8);
    EXPECT_DOUBLE_EQ(0, view.GetViewMin()) << "choice " << choice;
    EXPECT_DOUBLE_EQ(100, view.GetViewMax()) << "choice " << choice;
    EXPECT_FALSE(view.MajorTicks().empty());
  }
  selection->Select(before);
}
