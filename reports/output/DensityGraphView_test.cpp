#include "reports/output/DensityGraphView.h"

#include <gtest/gtest.h>

#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/output/AxisGraphView.h"
#include "reports/output/GraphDrawTestSupport.h"
#include "reports/output/GraphTicks.h"
#include "reports/output/SurfaceGraphView.h"

namespace {

CDataSetColumn::Ptr Numbers(const std::vector<double>& v) {
  auto c = CDataSetColumn::Create();
  c->SetNumbers(v);
  return c;
}

// Axes of 0 .. 10 on 100 pixels: x = 10 v, y = 100 - 10 v.
struct SPlot {
  CReportGraphAxis xAxis{0, 1}, yAxis{2, 3};
  CAxisGraphView x{&xAxis}, y{&yAxis};
  SPlot() {
    xAxis.SetScale(true, false, false, 0, 10);
    yAxis.SetScale(true, false, false, 0, 10);
    x.SetPixelBounds(0, 100, 100, 0, true);
    y.SetPixelBounds(0, 100, 100, 0, true);
    x.ComputeTicks(1, 0.2, 0, 10);
    y.ComputeTicks(1, 0.2, 0, 10);
  }
};

// A 3 x 3 grid: rows are the y values 2, 4, 6 with values over x 2, 4, 6.
CReportGraphExtraData Map(const std::vector<std::vector<double>>& rows) {
  CReportGraphExtraData d(1, 2, 3);
  d.SetFirstColumn(Numbers({2, 4, 6}));
  d.SetSecondColumn(Numbers({2, 4, 6}));
  for (const auto& r : rows) d.AddColumn(Numbers(r));
  return d;
}

}  // namespace

TEST(DensityGraphView, CellsTakeTheRampFromTheSecondRowOn) {
  SPlot p;
  // The first row's 1000 must not stretch the scale.
  CReportGraphExtraData d = Map({{1000, 1000, 1000}, {0, 2, 4}, {0, 8, 8}});
  CDensityGraphView v(&d, &p.x, &p.y);
  EXPECT_DOUBLE_EQ(8, v.ColourTop());
  CGraphLogContext dc;
  v.Draw(dc);
  // Rows 1 and 2, x cells 1 and 2: four cells.
  ASSERT_EQ(4u, dc.fills.size());
  EXPECT_EQ((plat::Rect{20, 60, 40, 80}), dc.fills[0].r);  // x 2..4, y 2..4
  EXPECT_EQ(graphmath::DensityColor(2, 0, 8), dc.fills[0].c);
  EXPECT_EQ(graphmath::DensityColor(8, 0, 8), dc.fills[3].c);
}

TEST(DensityGraphView, ZeroTopGivesOneColourAndNoDivisionByZero) {
  SPlot p;
  CReportGraphExtraData d = Map({{0, 0, 0}, {0, 0, -1}, {0, -3, 0}});
  CDensityGraphView v(&d, &p.x, &p.y);
  EXPECT_DOUBLE_EQ(0, v.ColourTop());
  CGraphLogContext dc;
  v.Draw(dc);
  ASSERT_EQ(4u, dc.fills.size());
  for (const auto& f : dc.fills) EXPECT_EQ(dc.fills[0].c, f.c);
}

TEST(DensityGraphView, IncompleteRecordsDrawNothing) {
  SPlot p;
  CGraphLogContext dc;
  {
    CReportGraphExtraData d(1, 2, 3);  // no columns at all
    CDensityGraphView(&d, &p.x, &p.y).Draw(dc);
  }
  {
    CReportGraphExtraData d = Map({{1, 2, 3}, {1, 2, 3}});
    d.SetSecondColumn(nullptr);
    CDensityGraphView(&d, &p.x, &p.y).Draw(dc);
  }
  {
    CReportGraphExtraData d(1, 2, 3);  // two-value grids: no cells
    d.SetFirstColumn(Numbers({2, 4}));
    d.SetSecondColumn(Numbers({2, 4}));
    d.AddColumn(Numbers({1, 2}));
    d.AddColumn(Numbers({1, 2}));
    CDensityGraphView(&d, &p.x, &p.y).Draw(dc);
  }
  {
    CReportGraphExtraData d = Map({{1, 2, 3}, {1, 2, 3}});
    d.SetFirstColumn(Numbers({2}));  // a one-point grid
    CDensityGraphView(&d, &p.x, &p.y).Draw(dc);
  }
  EXPECT_TRUE(dc.fills.empty());
  EXPECT_TRUE(dc.polygons.empty());
}

TEST(DensityGraphView, ContoursAreClippedToThePlotAndTheClipIsRestored) {
  SPlot p;
  CReportGraphExtraData d = Map({{0, 0, 0}, {0, 5, 10}});
  d.AddContour(5, {{1, 1}, {20, 1}, {20, 20}, {1, 20}});
  CDensityGraphView v(&d, &p.x, &p.y);
  CGraphLogContext dc;
  dc.SetClipRect(plat::Rect{0, 0, 500, 500});
  v.Draw(dc);
  ASSERT_EQ(1u, dc.polygons.size());
  EXPECT_TRUE(dc.fills.empty());  // contour mode draws no cells
  EXPECT_EQ(graphmath::DensityColor(5, 0, 10), dc.polygonBrushes[0]);
  EXPECT_EQ((plat::Rect{0, 0, 500, 500}), dc.Clip());
}

TEST(SurfaceGraphView, RowsAtTheirDepthAndFlattenedAtTheTop) {
  SPlot p;
  CReportGraphAxis depthAxis{5, 3};
  depthAxis.SetScale(true, false, false, 0, 4);
  CAxisGraphView depth(&depthAxis);
  plat::MeasureContext mc;
  depth.Measure(mc, 400, 400, 100);  // depth 100 x 100
  depth.ComputeTicks(1, 0.2, 0, 4);
  CReportGraphExtraData d(1, 2, 3);
  d.SetFirstColumn(Numbers({2, 4}));
  d.AddColumn(Numbers({5, 5}));
  d.AddColumn(Numbers({20, 20}));  // above the range: flattened at 10
  d.AddColumn(Numbers({30, 30}));  // the pair 20/30 lies wholly above: skipped
  CSurfaceGraphView v(&d, &p.x, &p.y, &depth);
  CGraphLogContext dc;
  v.Draw(dc);
  ASSERT_EQ(1u, dc.polygons.size());
  const auto& q = dc.polygons[0];
  // Row 0 at depth 1 (offset 25, -25), row 1 at depth 2 (50, -50).
  EXPECT_EQ(20 + 25, q[0].x);
  EXPECT_EQ(50 - 25, q[0].y);
  EXPECT_EQ(20 + 50, q[3].x);
  EXPECT_EQ(0 - 50, q[3].y);  // flattened at the top (y = 10)
  EXPECT_EQ(CSurfaceGraphView::SurfaceColor(10, 0, 10), dc.polygonBrushes[0]);
  // With depth values, a pair outside the depth range is skipped.
  d.SetSecondColumn(Numbers({1, 9, 2}));
  CGraphLogContext dc2;
  v.Draw(dc2);
  EXPECT_TRUE(dc2.polygons.empty());
}

TEST(SurfaceGraphView, ColourScale) {
  EXPECT_EQ(plat::Rgb(0, 0, 255), CSurfaceGraphView::SurfaceColor(0, 0, 10));
  EXPECT_EQ(plat::Rgb(0, 254, 1), CSurfaceGraphView::SurfaceColor(5, 0, 10));  // b = 127
  EXPECT_EQ(plat::Rgb(254, 1, 0), CSurfaceGraphView::SurfaceColor(10, 0, 10));  // b = 255
  EXPECT_EQ(plat::Rgb(0, 0, 255), CSurfaceGraphView::SurfaceColor(3, 3, 3));  // no range
}
