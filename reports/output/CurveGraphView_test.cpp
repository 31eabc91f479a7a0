#include "reports/output/CurveGraphView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "core/UnitSelection.h"
#include "core/Units.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/DrawTargets.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/output/AxisGraphView.h"
#include "reports/output/GraphDrawTestSupport.h"
#include "reports/output/LegendGraphView.h"
#include "reports/output/LineGraphView.h"
#include "reports/output/ReportFonts.h"

namespace {

using CLogContext = CGraphLogContext;

CDataSetColumn::Ptr Numbers(const std::vector<double>& v) {
  auto c = CDataSetColumn::Create();
  c->SetNumbers(v);
  return c;
}

// Axes of 0 .. 10 over 100 pixels each: x from 0 to 100, y from 100 up to 0,
// so a value v sits at pixel 10 v (x) and 100 - 10 v (y).
struct SPlot {
  CReportGraphAxis xAxis{0, 1}, yAxis{2, 2};
  CAxisGraphView x{&xAxis}, y{&yAxis};
  explicit SPlot(bool yLog = false) {
    xAxis.SetScale(true, false, false, 0, 10);
    yAxis.SetScale(!yLog, false, false, yLog ? 1 : 0, yLog ? 1e10 : 10);
    x.SetPixelBounds(0, 100, 100, 0, true);
    y.SetPixelBounds(0, 100, 100, 0, true);
    x.ComputeTicks(1, 0.2, 0, 10);
    if (yLog)
      y.ComputeTicks(10, 2, 1, 1e10);
    else
      y.ComputeTicks(1, 0.2, 0, 10);
  }
};

std::unique_ptr<CReportGraphCurve> Curve(const std::vector<double>& xs, const std::vector<double>& ys) {
  auto c = std::make_unique<CReportGraphCurve>(CFormattedText(u"Curve"), 1, 2, 0);
  c->SetXData(Numbers(xs), 1);
  c->SetYData(Numbers(ys), 2);
  c->SetSmooth(0);
  c->SetUseStyleLineWidth(false);
  c->SetLineWidth(1);
  return c;
}

}  // namespace

TEST(CurveGraphView, NonNumericOrEmptyColumnsDrawNothing) {
  SPlot p;
  auto c = Curve({}, {});
  auto text = CDataSetColumn::Create();
  text->AddText(CStr(u"a"));
  c->SetXData(text, 1);
  c->SetYData(Numbers({1}), 2);
  CCurveGraphView v(c.get(), &p.x, &p.y);
  EXPECT_EQ(0u, v.GetPointCount());
  CLogContext dc;
  v.SetPlotRect(0, 100, 100, 0);
  v.Draw(dc);
  EXPECT_TRUE(dc.lines.empty());
  std::vector<std::unique_ptr<CCurveGraphView>> views;
  views.push_back(std::make_unique<CCurveGraphView>(c.get(), &p.x, &p.y));
  int position = 2;
  CLegendGraphView legend(position, views);
  EXPECT_TRUE(legend.Entries().empty());
}

TEST(CurveGraphView, LogAxisDropsNonPositivePointsAndShiftsSegmentStarts) {
  SPlot p(true);
  auto c = Curve({1, 2, 3, 4, 5, 6}, {10, 0, 100, -5, 1000, 10});
  c->SetLineBreaks({4, 5, 6, 0});
  auto labels = CDataSetColumn::Create();
  for (const char16_t* t : {u"a", u"b", u"c", u"d", u"e", u"f"}) labels->AddText(CStr(t));
  c->SetExtraData(labels);
  CCurveGraphView v(c.get(), &p.x, &p.y);
  ASSERT_EQ(4u, v.GetPointCount());
  EXPECT_DOUBLE_EQ(1, v.GetY()[0]);  // log10 of 10
  EXPECT_DOUBLE_EQ(3, v.GetY()[2]);
  // Two points before start 4 and one before 5 were dropped: 2 and 3. The
  // start 6 becomes the kept count and goes, as does 0.
  EXPECT_EQ((std::vector<unsigned>{2, 3}), v.GetSegmentStarts());
  EXPECT_EQ(4u, v.GetLabelCount());  // labels follow their points
}

TEST(CurveGraphView, LabelsNeedExactlyOneTextPerPoint) {
  SPlot p;
  auto c = Curve({1, 2, 3}, {1, 2, 3});
  auto labels = CDataSetColumn::Create();
  labels->AddText(CStr(u"a"));
  labels->AddText(CStr(u"b"));
  c->SetExtraData(labels);
  CCurveGraphView v(c.get(), &p.x, &p.y);
  EXPECT_EQ(0u, v.GetLabelCount());
}

TEST(CurveGraphView, PointLabelsStandWhereTheCurveSaysInItsColour) {
  SPlot p;
  auto c = Curve({5}, {5});  // the point at pixel (50, 50)
  c->SetDrawMode(1);
  auto labels = CDataSetColumn::Create();
  labels->AddText(CStr(u"peak"));
  c->SetExtraData(labels);
  // Measured in the point-label font, as the view draws them.
  CGraphLogContext measure;
  CSelectReportFont font(8, measure);
  const plat::Size s = measure.GetTextExtent(u"peak");
  const int a = measure.GetTextExtent(u"A").cx / 2;
  // (position, where the label's top left corner must be)
  const struct {
    int position;
    int x, y;
  } cases[] = {{0, 50 - s.cx - a, 50 - s.cy - a}, {2, 50 + a, 50 - s.cy - a}, {4, 50 - s.cx / 2, 50 - s.cy / 2},
               {7, 50 - s.cx / 2, 50 + a},        {8, 50 + a, 50 + a},         {12, 50 + a, 50 + a}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.position);
    c->SetLabelPosition(k.position);
    c->SetLabelColor(plat::Rgb(0, 128, 255));
    CCurveGraphView v(c.get(), &p.x, &p.y);
    v.SetPlotRect(0, 100, 100, 0);
    CLogContext dc;
    v.Draw(dc);
    ASSERT_EQ(1u, dc.texts.size());
    EXPECT_EQ(u"peak", dc.texts[0]);
    EXPECT_EQ(k.x, dc.textAt[0].x);
    EXPECT_EQ(k.y, dc.textAt[0].y);
    EXPECT_EQ(plat::Rgb(0, 128, 255), dc.textColours[0]);
  }
  // A new curve's labels stand to the upper right, in black.
  CReportGraphCurve fresh(CFormattedText(u"c"), 1, 2, 0);
  EXPECT_EQ(2, fresh.GetLabelPosition());
  EXPECT_EQ(0u, fresh.GetLabelColor());
}

TEST(CurveGraphView, ClippedSegments) {
  const struct {
    int x1, y1, x2, y2;
    bool visible;
    plat::Point p0, p1;
  } cases[] = {
      {10, 50, 90, 50, true, {10, 50}, {90, 50}},     // inside
      {-50, 50, 50, 50, true, {0, 50}, {50, 50}},     // enters from the left
      {50, 50, 50, -50, true, {50, 50}, {50, 0}},     // leaves at the top
      {-10, -10, 110, 110, true, {0, 0}, {100, 100}}, // crosses the whole plot
      {-50, 50, -10, 50, false, {}, {}},              // wholly left
      {20, 150, 80, 150, false, {}, {}},              // wholly below
      {-20, 10, 10, -20, false, {}, {}},              // cuts past the corner
  };
  for (const auto& c : cases) {
    plat::Point p0, p1;
    const bool vis = ClipSegmentToRect(c.x1, c.y1, c.x2, c.y2, 0, 100, 100, 0, 0, p0, p1);
    EXPECT_EQ(c.visible, vis) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
    if (vis && c.visible) {
      EXPECT_EQ(c.p0.x, p0.x);
      EXPECT_EQ(c.p0.y, p0.y);
      EXPECT_EQ(c.p1.x, p1.x);
      EXPECT_EQ(c.p1.y, p1.y);
    }
  }
  // A wide pen keeps half its width inside the plot.
  plat::Point p0, p1;
  ASSERT_TRUE(ClipSegmentToRect(-50, 50, 150, 50, 0, 100, 100, 0, 2, p0, p1));
  EXPECT_EQ(2, p0.x);
  EXPECT_EQ(98, p1.x);
}

TEST(CurveGraphView, ASegmentOutsideLeavesThePenAtItsEndAndTheNextStartsThere) {
  SPlot p;
  // (-2, 5) -> (-1, 5) is outside; (-1, 5) -> (5, 5) enters at x = 0.
  auto c = Curve({-2, -1, 5}, {5, 5, 5});
  CCurveGraphView v(c.get(), &p.x, &p.y);
  v.SetPlotRect(0, 100, 100, 0);
  CLogContext dc;
  dc.SetPen(plat::Pen{plat::PenStyle::Solid, 1, 0});
  v.DrawLine(dc);
  ASSERT_EQ(1u, dc.lines.size());
  EXPECT_EQ(0, dc.lines[0].x0);
  EXPECT_EQ(50, dc.lines[0].y0);
  EXPECT_EQ(50, dc.GetCurrentPosition().x);
}

TEST(CurveGraphView, SegmentStartsInterruptTheLineUnlessOutOfRange) {
  SPlot p;
  auto c = Curve({1, 2, 3, 4}, {1, 2, 3, 4});
  c->SetLineBreaks({2});
  {
    CCurveGraphView v(c.get(), &p.x, &p.y);
    v.SetPlotRect(0, 100, 100, 0);
    CLogContext dc;
    v.DrawLine(dc);
    EXPECT_EQ(2u, dc.lines.size());  // 1-2 and 3-4, not 2-3
  }
  // A start equal to the point count interrupts nothing.
  c->SetLineBreaks({4});
  CCurveGraphView v(c.get(), &p.x, &p.y);
  v.SetPlotRect(0, 100, 100, 0);
  CLogContext dc;
  v.DrawLine(dc);
  EXPECT_EQ(3u, dc.lines.size());
}

TEST(CurveGraphView, SmoothedCurvesStepAtEqualXAndFollowThePoints) {
  SPlot p;
  auto c = Curve({1, 2, 2, 3, 4}, {1, 2, 6, 7, 8});
  c->SetSmooth(1);
  CCurveGraphView v(c.get(), &p.x, &p.y);
  // 1-2 rising, the step at x = 2, then 2-4 rising.
  EXPECT_EQ(3u, v.GetSplineRunCount());
  v.SetPlotRect(0, 100, 100, 0);
  CLogContext dc;
  v.DrawLine(dc);
  // The step is a vertical segment at x = 20 from y(2) = 80 to y(6) = 40.
  bool step = false;
  for (const auto& l : dc.lines) step = step || (l.x0 == 20 && l.x1 == 20 && l.y0 == 80);
  EXPECT_TRUE(step);
  // Segments of at least two pixels follow the curve over its 30 columns;
  // none is too short to draw a pixel.
  EXPECT_GE(dc.lines.size(), 10u);
  for (const auto& l : dc.lines) EXPECT_FALSE(l.x0 == l.x1 && l.y0 == l.y1);
}

TEST(CurveGraphView, BarsWidthsAndTheSinglePointBar) {
  SPlot p;
  auto c = Curve({2, 4, 6}, {5, 5, 5});
  c->SetDrawMode(0);
  c->SetLineBreaks({2});  // the third point is alone in its piece
  {
    CCurveGraphView v(c.get(), &p.x, &p.y);
    v.SetPlotRect(0, 100, 100, 0);
    CLogContext dc;
    v.Draw(dc);
    ASSERT_EQ(3u, dc.rects.size());
    EXPECT_EQ((plat::Rect{10, 50, 30, 100}), dc.rects[0]);  // first of a piece
    EXPECT_EQ((plat::Rect{30, 50, 50, 100}), dc.rects[1]);  // last of a piece
    EXPECT_EQ((plat::Rect{59, 50, 61, 100}), dc.rects[2]);  // alone: 2 px
  }
  auto one = Curve({3}, {4});
  one->SetDrawMode(0);
  CCurveGraphView v(one.get(), &p.x, &p.y);
  v.SetPlotRect(0, 100, 100, 0);
  CLogContext dc;
  v.Draw(dc);
  ASSERT_EQ(1u, dc.rects.size());
  EXPECT_EQ((plat::Rect{0, 60, 100, 100}), dc.rects[0]);  // the whole x range
}

TEST(CurveGraphView, SymbolsHollowFilledAndMarkerMode) {
  SPlot p;
  std::vector<double> xs, ys;
  for (int i = 0; i < 8; ++i) {
    xs.push_back(1 + i);
    ys.push_back(5);
  }
  // The symbols a curve drawn as symbols alone hands the device.
  auto symbolsOf = [&](CReportGraphCurve& curve) {
    CCurveGraphView v(&curve, &p.x, &p.y);
    v.SetPlotRect(0, 100, 100, 0);
    CLogContext dc;
    v.Draw(dc);
    return dc.polygons.size();
  };
  auto c = Curve(xs, ys);
  c->SetDrawMode(2);
  c->SetSymbol(5, true);
  EXPECT_EQ(8u, symbolsOf(*c));  // hollow: the outline pass only
  // Filled: the filled pass only, which paints each symbol's outline too.
  c->SetSymbol(5, false);
  EXPECT_EQ(8u, symbolsOf(*c));
  // Per-point fill flags choose the pass point by point.
  c->SetData(4, Numbers({0, 1, 0, 1, 0, 1, 0, 1}), 0);
  EXPECT_EQ(8u, symbolsOf(*c));
  // Pattern mode: the line takes the dash pattern of its index (solid,
  // dash, dot, dash-dot, dash-dot-dot, then again) and no symbols.
  auto line = Curve(xs, ys);
  line->SetDrawMode(1);
  line->SetPenStyle(0);
  CCurveGraphView v(line.get(), &p.x, &p.y);
  v.SetPlotRect(0, 100, 100, 0);
  v.SetPatternMode(true);
  for (const auto& [index, style] : {std::pair{1, plat::PenStyle::Dash}, {2, plat::PenStyle::Dot},
                                      {4, plat::PenStyle::DashDotDot}, {5, plat::PenStyle::Solid}}) {
    v.SetPatternIndex(index);
    CLogContext dc;
    v.Draw(dc);
    EXPECT_TRUE(dc.polygons.empty()) << index;
    ASSERT_FALSE(dc.lineStyles.empty()) << index;
    for (plat::PenStyle s : dc.lineStyles) EXPECT_EQ(s, style) << index;
  }
  // A curve far denser than the plot's pixels reaches the device once per
  // pixel its symbols stand on: a few hundred of 20,000 (filled: no outline
  // pass of their own).
  std::vector<double> denseX, denseY;
  for (int i = 0; i < 20000; ++i) {
    denseX.push_back(i * 10.0 / 20000);
    denseY.push_back(5 + 2 * std::sin(i * 10.0 / 20000));
  }
  auto dense = Curve(denseX, denseY);
  dense->SetDrawMode(2);
  dense->SetSymbol(5, false);
  const size_t drawn = symbolsOf(*dense);
  EXPECT_GE(drawn, 101u);  // every column of the plot has its symbol
  EXPECT_LE(drawn, 400u);
}

TEST(CurveGraphView, PrinterPensAreFiveTimesWider) {
  SPlot p;
  auto c = Curve({1, 2}, {1, 2});
  c->SetLineWidth(2);
  CCurveGraphView v(c.get(), &p.x, &p.y);
  CLogContext screen, printer;
  printer.printing = true;
  EXPECT_EQ(2, v.PenWidth(screen));
  EXPECT_EQ(10, v.PenWidth(printer));
}

TEST(CurveGraphView, SymbolShapes) {
  CGraphSymbol s;
  s.SetShape(7, 9, 9);  // unit (9 + 3) / 4 = 3
  EXPECT_EQ(3, s.GetUnit());
  ASSERT_EQ(12u, s.GetVertices().size());
  EXPECT_EQ(-15, s.GetVertices()[0].x);
  s.SetShape(42, 9, 9);  // unknown codes draw the plus
  EXPECT_EQ(7, s.GetShape());
  CLogContext dc;
  s.SetShape(4, 9, 9);
  s.Draw(dc, 50, 50);
  ASSERT_EQ(1u, dc.ellipses.size());
  EXPECT_EQ((plat::Rect{38, 38, 63, 63}), dc.ellipses[0]);
  s.SetShape(11, 9, 9);
  s.Draw(dc, 50, 50);
  EXPECT_EQ(1u, dc.ellipses.size());
  EXPECT_TRUE(dc.polygons.empty());
}

TEST(CurveGraphView, FunctionLinesBreakWhereTheyLeaveTheRange) {
  SPlot p;
  // y = 20 - 4x leaves the top for x < 2.5 and the bottom for x > 5.
  CReportGraphLine line(CReportGraphLine::Polynomial, 1, 2);
  line.SetPolynomial(CNumFitState(CNumFitParams(20.0, -4.0)));
  CLineGraphView v(&line, &p.x, &p.y);
  v.SetPlotRect(0, 100, 100, 0);
  CLogContext dc;
  v.Draw(dc);
  ASSERT_FALSE(dc.lines.empty());
  int minX = 1000, maxX = -1;
  for (const auto& l : dc.lines) {
    minX = std::min(minX, std::min(l.x0, l.x1));
    maxX = std::max(maxX, std::max(l.x0, l.x1));
  }
  // Drawn only from the last cut point above to the first below, in
  // segments that each draw.
  EXPECT_GE(minX, 24);
  EXPECT_LE(maxX, 51);
  for (const auto& l : dc.lines) EXPECT_FALSE(l.x0 == l.x1 && l.y0 == l.y1);
  // A line that leaves the range and comes back is interrupted between the
  // two cut points: y = (x - 5)^2 over 0 .. 10 leaves the top at both ends.
  CReportGraphLine parabola(CReportGraphLine::Polynomial, 1, 2);
  parabola.SetPolynomial(CNumFitState(CNumFitParams(20.0, -10.0, 1.0)));  // (x - 5)^2 - 5
  CLineGraphView pv(&parabola, &p.x, &p.y);
  pv.SetPlotRect(0, 100, 100, 0);
  CLogContext pdc;
  pv.Draw(pdc);
  ASSERT_FALSE(pdc.lines.empty());
  for (const auto& l : pdc.lines) EXPECT_TRUE(l.x0 >= 9 && l.x1 <= 91) << l.x0 << " " << l.x1;
  // A vertical marker outside the span draws nothing.
  CReportGraphLine marker(CReportGraphLine::Vertical, 1, 2);
  marker.SetValue(20);
  CLineGraphView m(&marker, &p.x, &p.y);
  m.SetPlotRect(0, 100, 100, 0);
  CLogContext dc2;
  m.Draw(dc2);
  EXPECT_TRUE(dc2.lines.empty());
  marker.SetValue(5);
  m.Draw(dc2);
  ASSERT_EQ(1u, dc2.lines.size());
  EXPECT_EQ(50, dc2.lines[0].x0);
}

TEST(LegendGraphView, RepeatedAndTwinEntries) {
  SPlot p;
  std::vector<std::unique_ptr<CReportGraphCurve>> curves;
  curves.push_back(Curve({1, 2}, {1, 2}));
  curves.push_back(Curve({1, 2}, {2, 3}));  // same title and look: one entry
  curves.push_back(Curve({1, 2}, {3, 4}));
  curves.back()->SetLineColor(plat::Rgb(255, 0, 0));  // differs: its own entry
  curves.push_back(Curve({1, 2}, {3, 4}));
  curves.back()->SetTitle(CFormattedText(u""));  // no title: no entry
  CReportGraphCurve* twin = curves[0]->AddTwin(CFormattedText(u"Twin"));
  twin->SetXData(Numbers({1, 2}), 1);
  twin->SetYData(Numbers({5, 6}), 2);
  std::vector<std::unique_ptr<CCurveGraphView>> views;
  for (auto& c : curves) views.push_back(std::make_unique<CCurveGraphView>(c.get(), &p.x, &p.y));
  int position = 2;
  CLegendGraphView legend(position, views);
  ASSERT_EQ(2u, legend.Entries().size());
  CLogContext dc;
  legend.Measure(dc, 400, 400);
  // The twin's entry follows its partner's title on the same line.
  CCurveGraphView* first = legend.Entries()[0];
  EXPECT_GT(first->GetLegendCombinedWidth(), first->GetLegendEntryWidth());
  EXPECT_EQ(first->GetLegendEntryHeight() * 2, legend.GetHeight());
  dc.texts.clear();
  legend.Draw(dc, 0, 0);
  EXPECT_EQ((std::vector<std::u16string>{u"Curve", u"Twin", u"Curve"}), dc.texts);
  // Above the plot the grid uses the sizes measured before; a legend that
  // would leave less than 50 px goes.
  position = 1;
  legend.Measure(dc, 1000, 400);
  EXPECT_GT(legend.GetColumns(), 1);
  legend.Measure(dc, 1000, legend.GetCellHeight() + 49);
  EXPECT_EQ(0, legend.GetHeight());
  position = 0;
  legend.Measure(dc, 1000, 400);
  EXPECT_EQ(0, legend.GetWidth());
}

TEST(CurveGraphView, DrawsFromThePointsAsTheyWereWhenBuilt) {
  // A long curve: the view never yields to the event loop while drawing, and
  // a change of the data after it was built does not reach the drawing.
  SPlot p;
  std::vector<double> xs, ys;
  for (int i = 0; i < 20000; ++i) {
    xs.push_back(i * 10.0 / 20000);
    ys.push_back(5);
  }
  auto c = Curve(xs, ys);
  CCurveGraphView v(c.get(), &p.x, &p.y);
  v.SetInteractive(true);
  v.SetPlotRect(0, 100, 100, 0);
  c->GetYData()->SetNumbers({1, 2});  // the document changes
  c->GetXData()->Clear();
  CLogContext dc;
  v.Draw(dc);
  ASSERT_EQ(20000u, v.GetPointCount());
  ASSERT_FALSE(dc.lines.empty());
  for (const auto& l : dc.lines) {
    EXPECT_EQ(50, l.y0);
    EXPECT_NE(l.x0, l.x1) << "dense points are joined into segments that draw";
  }
}

// A view built again for the same curve shows its points as a view built
// from scratch converts them (each value through its axis, log10 on a log
// axis, empty and non-positive ones left out), whatever changed in between:
// the unit choice, the mirror, the scale type, the numbers in place, the
// column itself; and with nothing changed it takes the last conversion.
TEST(CurveGraphView, AViewBuiltAgainShowsThePointsAsTheyAreConvertedNow) {
  SPlot p;
  auto pressure = CUnitSelection::Create(CStr(u"TestViewPressure"), {{1, 0}, {2, 0}});
  pressure->Select(1);
  p.xAxis.SetUnits(CUnits("TestViewPressure", pressure, {{1, 0, 1.0, 0.0}, {2, 0, 0.001, 273.15}}, true));
  auto cumulative = CUnitSelection::Create(CStr(u"TestViewCumulative"), {{5, 0}, {6, 0}});
  cumulative->Select(5);
  p.yAxis.SetMirrorLink(cumulative, 6, 100);
  p.yAxis.SetUnits(CUnits("TestViewPressure", pressure, {{1, 0, 1.0, 0.0}, {2, 0, 3.0, -1.0}}, true)
                       .Combine(CUnits("TestViewFixed", 0)));
  const double nan = std::nan("");
  auto c = Curve({0.5, 1, nan, 2, 3, 4.25, 5, 1e-3}, {10, -4, 3, nan, 0, 7.5, 99, 2});
  c->SetLineBreaks({3, 5});
  auto labels = CDataSetColumn::Create();
  for (const char16_t* t : {u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h"}) labels->AddText(CStr(t));
  c->SetExtraData(labels);

  struct SExpected {
    std::vector<double> x, y;
    std::vector<unsigned> starts;
  };
  auto expected = [&]() {
    SExpected e;
    const auto& X = c->GetXData()->GetNumbers();
    const auto& Y = c->GetYData()->GetNumbers();
    std::vector<size_t> kept;
    for (size_t i = 0; i < std::min(X.size(), Y.size()); ++i) {
      double x = p.x.ToDisplay(X[i]), y = p.y.ToDisplay(Y[i]);
      if (std::isnan(x) || std::isnan(y)) continue;
      if (!p.x.IsLinear()) {
        if (!(x > 0)) continue;
        x = std::log10(x);
      }
      if (!p.y.IsLinear()) {
        if (!(y > 0)) continue;
        y = std::log10(y);
      }
      e.x.push_back(x);
      e.y.push_back(y);
      kept.push_back(i);
    }
    for (int s : c->GetLineBreaks()) {
      const auto k = static_cast<unsigned>(std::lower_bound(kept.begin(), kept.end(), size_t(s)) - kept.begin());
      if (k > 0 && k < e.x.size()) e.starts.push_back(k);
    }
    std::sort(e.starts.begin(), e.starts.end());
    e.starts.erase(std::unique(e.starts.begin(), e.starts.end()), e.starts.end());
    return e;
  };
  auto sameBits = [](const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](double u, double v) {
             return std::memcmp(&u, &v, sizeof u) == 0;
           });
  };
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"as made", [] {}},
      {"x unit choice", [&] { pressure->Select(2); }},
      {"mirror applies", [&] { cumulative->Select(6); }},
      {"y log", [&] { p.yAxis.SetLinear(false); }},
      {"x log", [&] { p.xAxis.SetLinear(false); }},
      {"mirror off, linear", [&] {
         cumulative->Select(5);
         p.xAxis.SetLinear(true);
         p.yAxis.SetLinear(true);
       }},
      {"number added", [&] { c->GetYData()->AddNumber(6); }},
      {"numbers set in place", [&] { c->GetXData()->SetNumbers({9, 8, 7, 6, 5, 4, 3, 2, 1}); }},
      {"a new column", [&] { c->SetYData(Numbers({1, 2, 3}), 2); }},
      {"unit choice back", [&] { pressure->Select(1); }},
  };
  for (const auto& [what, change] : steps) {
    change();
    const SExpected e = expected();
    CCurveGraphView first(c.get(), &p.x, &p.y);
    CCurveGraphView again(c.get(), &p.x, &p.y);
    for (const CCurveGraphView* v : {&first, &again}) {
      EXPECT_TRUE(sameBits(e.x, v->GetX())) << what;
      EXPECT_TRUE(sameBits(e.y, v->GetY())) << what;
      EXPECT_EQ(e.starts, v->GetSegmentStarts()) << what;
      const bool labelled = std::min(c->GetXData()->GetCount(), c->GetYData()->GetCount()) == 8;
      EXPECT_EQ(labelled ? e.x.size() : 0u, v->GetLabelCount()) << what;
    }
    EXPECT_EQ(first.GetX().data(), again.GetX().data()) << what << ": converted once";
  }
}

namespace {

// The line as it was drawn before curves went to the context in runs: the
// same points passed over, each remaining segment clipped and drawn with a
// LineTo of its own.
void DrawLineSegmentBySegment(CCurveGraphView& v, plat::DrawContext& dc) {
  const auto& xs = v.GetX();
  const auto& ys = v.GetY();
  const auto& starts = v.GetSegmentStarts();
  const size_t n = xs.size();
  auto px = [&](size_t i) { return v.GetXView()->ValueToPixel(xs[i]); };
  auto py = [&](size_t i) { return v.GetYView()->ValueToPixel(ys[i]); };
  const bool ignoreStarts = !starts.empty() && starts.back() >= n;
  size_t next = 0;
  auto nextStart = [&]() -> size_t { return ignoreStarts || next >= starts.size() ? n : starts[next]; };
  dc.MoveTo(px(0), py(0));
  size_t from = 0;
  for (size_t i = 1; i < n; ++i) {
    const bool move = i == nextStart();
    if (move) ++next;
    const int x0 = px(from), y0 = py(from), x1 = px(i), y1 = py(i);
    if (std::abs(x1 - x0) <= 1 && std::abs(y1 - y0) <= 1 && !move && i + 1 < n && i + 1 != nextStart()) continue;
    v.DrawClippedSegment(dc, x0, y0, x1, y1, move);
    from = i;
  }
}

}  // namespace

// A recorded signal of 100,000 points (a drifting baseline, peaks, noise,
// excursions past the plot, empty cells and interruptions) paints, pixel for
// pixel, what its segments drawn one by one painted: in a report window's
// plot and in a PDF page's, with the style's two-pixel pen and thinner and
// wider ones, on an image and through a recording as the PDF pages are.
TEST(CurveGraphView, ADenseCurvePaintsThePixelsItsSegmentsPaintedOneByOne) {
  std::vector<double> xs, ys;
  uint32_t seed = 99;
  for (int i = 0; i < 100000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const double noise = ((seed >> 9) % 1000) / 1000.0 - 0.5;
    const double t = i * 10.0 / 100000;
    double y = 2 + 0.1 * t + 6 * std::exp(-(t - 3) * (t - 3) * 8) + 9 * std::exp(-(t - 7) * (t - 7) * 30) +
               (i / 5000 % 2 ? 0.4 : 0.05) * noise;
    if (i % 20011 == 0) y = std::nan("");
    xs.push_back(t);
    ys.push_back(y);
  }
  const struct {
    const char* where;
    int width, height;
  } plots[] = {{"window", 1200, 800}, {"PDF page", 700, 450}};
  for (const auto& plot : plots) {
    CReportGraphAxis xAxis{0, 1}, yAxis{2, 2};
    CAxisGraphView x{&xAxis}, y{&yAxis};
    xAxis.SetScale(true, false, false, 0, 10);
    yAxis.SetScale(true, false, false, 1, 10);  // the peak at 7 runs past the top
    const int left = 50, top = 30, right = 50 + plot.width, bottom = 30 + plot.height;
    x.SetPixelBounds(left, bottom, right, top, true);
    y.SetPixelBounds(left, bottom, right, top, true);
    x.ComputeTicks(1, 0.2, 0, 10);
    y.ComputeTicks(1, 0.2, 1, 10);
    for (int width : {1, 2, 3}) {
      auto c = Curve(xs, ys);
      c->SetLineBreaks({30000, 30001, 64000});
      c->SetLineWidth(width);
      CCurveGraphView v(c.get(), &x, &y);
      v.SetPlotRect(left, bottom, right, top);
      const plat::Pen pen{plat::PenStyle::Solid, width, plat::Rgb(0, 0, 160)};
      plat::ImageBuffer before(right + 50, bottom + 30), after(right + 50, bottom + 30), played(right + 50, bottom + 30);
      plat::Recording rec;
      {
        auto b = before.Begin();
        auto a = after.Begin();
        auto r = rec.Begin(right + 50, bottom + 30);
        for (plat::DrawContext* dc : {b.get(), a.get(), r.get()}) dc->SetPen(pen);
        DrawLineSegmentBySegment(v, *b);
        v.DrawLine(*a);
        v.DrawLine(*r);
        EXPECT_EQ(b->GetCurrentPosition().x, a->GetCurrentPosition().x);
        EXPECT_EQ(b->GetCurrentPosition().y, a->GetCurrentPosition().y);
      }
      {
        auto dc = played.Begin();
        dc->PlayRecording(rec, plat::Rect{0, 0, right + 50, bottom + 30});
      }
      EXPECT_EQ(0, before.CountDifferences(after)) << plot.where << ", pen width " << width;
      EXPECT_EQ(0, before.CountDifferences(played)) << plot.where << ", pen width " << width;
      long painted = 0, outside = 0;
      for (int py = 0; py < bottom + 30; ++py)
        for (int px = 0; px < right + 50; ++px) {
          const bool ink = before.GetPixel(px, py) != plat::Rgb(255, 255, 255);
          painted += ink;
          // The peak past the top is clipped there (a wide pen's round end
          // may stand out by a pixel).
          outside += ink && (px < left - width || px > right + width || py < top - width || py > bottom + width);
        }
      EXPECT_GT(painted, plot.width * 2) << plot.where << ", pen width " << width;
      EXPECT_EQ(0, outside) << plot.where << ", pen width " << width;
    }
  }
}

namespace {

// The symbols as they were drawn before the ones falling on pixels already
// drawn were left out: both passes, every point, each converted on its own.
void DrawSymbolsOneByOne(const CCurveGraphView& v, const CReportGraphCurve& c, const std::vector<int>& fill,
                         const plat::Rect& plot, plat::DrawContext& dc) {
  CSelectReportFont font(8, dc);
  const plat::Pen oldPen = dc.SetPen(plat::Pen{plat::PenStyle::Solid, 1, c.GetLineColor()});
  const int h = dc.GetTextExtent(u"A").cx / 2;
  CGraphSymbol symbol;
  symbol.SetShape(c.GetSymbol(), h, h);
  for (bool filledPass : {false, true}) {
    const plat::Brush oldBrush =
        dc.SetBrush(filledPass ? plat::Brush::SolidBrush(c.GetLineColor()) : plat::Brush::NullBrush());
    for (size_t i = 0; i < v.GetPointCount(); ++i) {
      if (!fill.empty()) {
        if ((fill[i] == 0) == filledPass) continue;
      } else if (filledPass && c.IsHollow()) {
        continue;
      }
      const int x = v.GetXView()->ValueToPixel(v.GetX()[i]), y = v.GetYView()->ValueToPixel(v.GetY()[i]);
      if (x >= plot.left && x <= plot.right && y >= plot.top && y <= plot.bottom) symbol.Draw(dc, x, y);
    }
    dc.SetBrush(oldBrush);
  }
  dc.SetPen(oldPen);
}

// Two dense noisy curves of 4,000 points crossing each other over 0 .. 10:
// one rising, one falling with a peak near 6 and a few points far past the
// top; per-point fill flags in runs of 97.
struct SCrossingCurves {
  std::vector<double> xs, rising, falling, flags;
  SCrossingCurves() {
    const int n = 4000;
    uint32_t seed = 7;
    for (int i = 0; i < n; ++i) {
      seed = seed * 1664525u + 1013904223u;
      const double noise = ((seed >> 9) % 1000) / 1000.0 - 0.5;
      const double t = i * 10.0 / n;
      xs.push_back(t);
      rising.push_back(1 + 0.8 * t + 0.3 * noise);
      falling.push_back(9.5 - 0.8 * t + 2 * std::exp(-(t - 6) * (t - 6) * 4) + 0.3 * noise +
                        (i % 1500 == 0 ? 20 : 0));
      flags.push_back((i / 97) % 3 == 0 ? 1 : 0);
    }
  }
  // The two as curves drawn in mode `mode` with symbol `shape`, red and blue.
  std::pair<std::unique_ptr<CReportGraphCurve>, std::unique_ptr<CReportGraphCurve>> Make(int mode, int shape,
                                                                                         bool hollow,
                                                                                         bool flagged) const {
    auto a = Curve(xs, rising);
    auto b = Curve(xs, falling);
    a->SetLineColor(plat::Rgb(200, 0, 0));
    b->SetLineColor(plat::Rgb(0, 0, 160));
    for (auto* c : {a.get(), b.get()}) {
      c->SetDrawMode(mode);
      c->SetSymbol(shape, hollow);
      if (flagged) c->SetData(4, Numbers(flags), 0);
    }
    return {std::move(a), std::move(b)};
  }
};

// Axes of 0 .. 10 both ways over a plot rectangle.
struct SFramedAxes {
  CReportGraphAxis xAxis{0, 1}, yAxis{2, 2};
  CAxisGraphView x{&xAxis}, y{&yAxis};
  plat::Rect plot;
  explicit SFramedAxes(const plat::Rect& r) : plot(r) {
    xAxis.SetScale(true, false, false, 0, 10);
    yAxis.SetScale(true, false, false, 0, 10);
    x.SetPixelBounds(r.left, r.bottom, r.right, r.top, true);
    y.SetPixelBounds(r.left, r.bottom, r.right, r.top, true);
    x.ComputeTicks(1, 0.2, 0, 10);
    y.ComputeTicks(1, 0.2, 0, 10);
  }
};

}  // namespace

// Two dense noisy curves crossing each other (one rising, one falling, the
// second drawn over the first), with every symbol shape, hollow, filled and
// filled point by point, paint, pixel for pixel, what every one of their
// symbols drawn in turn painted: on an image and through a recording played
// into one, at a window's resolution and a printer's.
TEST(CurveGraphView, DenseSymbolsPaintThePixelsEverySymbolDrawnInTurnPainted) {
  const SCrossingCurves data;
  enum { kHollow, kFilled, kFlagged };
  const struct {
    const char* device;
    int dpi, width, height;
  } devices[] = {{"window", 96, 300, 200}, {"printer", 240, 600, 400}};
  for (const auto& device : devices) {
    const int left = 40, top = 20, right = 40 + device.width, bottom = 20 + device.height;
    SFramedAxes axes(plat::Rect{left, top, right, bottom});
    const plat::Rect& plot = axes.plot;
    const int W = right + 40, H = bottom + 20;
    for (int shape = 0; shape <= 11; ++shape)
      for (int style : {kHollow, kFilled, kFlagged})
        for (int mode : {2, 3}) {
          // Symbols alone for every shape; the line under them for two.
          if (mode == 3 && shape != 4 && shape != 7) continue;
          auto [a, b] = data.Make(mode, shape, style == kHollow, style == kFlagged);
          CCurveGraphView va(a.get(), &axes.x, &axes.y), vb(b.get(), &axes.x, &axes.y);
          va.SetPlotRect(left, bottom, right, top);
          vb.SetPlotRect(left, bottom, right, top);
          const std::vector<int> fill =
              style == kFlagged ? std::vector<int>(data.flags.begin(), data.flags.end()) : std::vector<int>();
          plat::ImageBuffer before(W, H, device.dpi, device.dpi), after(W, H, device.dpi, device.dpi),
              played(W, H, device.dpi, device.dpi);
          plat::Recording rec;
          {
            auto bdc = before.Begin();
            auto adc = after.Begin();
            auto rdc = rec.Begin(W, H, device.dpi, device.dpi);
            for (auto [v, c] : {std::pair{&va, a.get()}, std::pair{&vb, b.get()}}) {
              if (mode == 3) {
                bdc->SetPen(plat::Pen{plat::PenStyle::Solid, v->PenWidth(*bdc), c->GetLineColor()});
                v->DrawLine(*bdc);
              }
              DrawSymbolsOneByOne(*v, *c, fill, plot, *bdc);
              v->Draw(*adc);
              v->Draw(*rdc);
            }
          }
          {
            auto dc = played.Begin();
            dc->PlayRecording(rec, plat::Rect{0, 0, W, H});
          }
          const std::string what = std::string(device.device) + ", shape " + std::to_string(shape) + ", style " +
                                   std::to_string(style) + ", mode " + std::to_string(mode);
          EXPECT_EQ(0, before.CountDifferences(after)) << what;
          EXPECT_EQ(0, before.CountDifferences(played)) << what;
          long red = 0, blue = 0;
          for (int py = 0; py < H; ++py)
            for (int px = 0; px < W; ++px) {
              red += before.GetPixel(px, py) == plat::Rgb(200, 0, 0);
              blue += before.GetPixel(px, py) == plat::Rgb(0, 0, 160);
            }
          if (shape != 11) {
            EXPECT_GT(red, device.width) << what;  // both curves show, the second over the first
            EXPECT_GT(blue, device.width) << what;
          }
        }
  }
}

// The same in a PDF file: two crossing dense curves, page by page every
// symbol drawn in turn and then the curves drawn as the report draws them,
// render (without smoothing, pixel for pixel at the pages' resolution) to
// the same pixels.
TEST(CurveGraphView, DenseSymbolsInAPdfRenderAsEverySymbolDrawnInTurn) {
  if (std::system("command -v pdftoppm > /dev/null 2>&1") != 0) GTEST_SKIP() << "pdftoppm (poppler-utils) is needed";
  const SCrossingCurves data;
  const int left = 60, top = 60, right = 660, bottom = 460;
  SFramedAxes axes(plat::Rect{left, top, right, bottom});
  const plat::Rect& plot = axes.plot;
  plat::testing::TempDir dir;
  const std::string path = dir.File("symbols.pdf");
  const int shapes[] = {0, 4, 6, 7, 9};
  {
    plat::PdfDocument pdf(path, 96);
    plat::DrawContext* dc = pdf.BeginPage();
    ASSERT_NE(nullptr, dc);
    bool first = true;
    for (int shape : shapes)
      for (bool hollow : {true, false})
        for (bool every : {true, false}) {
          if (!first) {
            ASSERT_TRUE(pdf.NewPage());
          }
          first = false;
          auto [a, b] = data.Make(2, shape, hollow, false);
          CCurveGraphView va(a.get(), &axes.x, &axes.y), vb(b.get(), &axes.x, &axes.y);
          va.SetPlotRect(left, bottom, right, top);
          vb.SetPlotRect(left, bottom, right, top);
          for (auto [v, c] : {std::pair{&va, a.get()}, std::pair{&vb, b.get()}}) {
            if (every)
              DrawSymbolsOneByOne(*v, *c, {}, plot, *dc);
            else
              v->Draw(*dc);
          }
        }
    ASSERT_TRUE(pdf.Finish());
  }
  const std::string command = "pdftoppm -r 96 -aa no -aaVector no '" + path + "' '" + dir.File("page") + "' 2>&1";
  ASSERT_EQ(0, std::system(command.c_str()));
  auto read = [&](int page) {
    char name[32];
    std::snprintf(name, sizeof name, "page-%02d.ppm", page);
    std::ifstream in(dir.File(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  int page = 1;
  for (int shape : shapes)
    for (bool hollow : {true, false}) {
      const std::string every = read(page++), drawn = read(page++);
      ASSERT_GT(every.size(), 100000u) << "shape " << shape;
      EXPECT_TRUE(every == drawn) << "shape " << shape << (hollow ? ", hollow" : ", filled");
    }
}
