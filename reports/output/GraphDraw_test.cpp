#include "reports/output/GraphDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "platform/Text.h"
#include "platform/ui/DrawTargets.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/output/AxisGraphView.h"
#include "reports/output/CurveGraphView.h"
#include "reports/output/GraphDrawTestSupport.h"
#include "reports/output/GraphTicks.h"
#include "reports/output/LegendGraphView.h"
#include "reports/output/ReportFonts.h"

namespace {

CDataSetColumn::Ptr Numbers(const std::vector<double>& v) {
  auto c = CDataSetColumn::Create();
  c->SetNumbers(v);
  return c;
}

// An isotherm-like graph: linear relative pressure against a logarithmic
// quantity, the data as symbols with a fitted line, a second curve as a
// line, a legend right of the plot and a title.
void BuildGraph(CReportGraphData& g) {
  g.AddAxis(0, 1, u"Relative Pressure");
  CReportGraphAxis* y = g.AddAxis(2, 2, u"Quantity Adsorbed");
  y->SetLinear(false);
  std::vector<double> x, q, q2;
  for (int i = 1; i <= 20; ++i) {
    const double p = 0.05 * i;
    x.push_back(p);
    q.push_back(2 + 100 * p * p);
    q2.push_back(1 + 40 * p);
  }
  CReportGraphCurve* c = g.AddCurveWithData(u"Adsorption", Numbers(x), 1, Numbers(q), 2, nullptr, 0, {});
  c->SetDrawMode(2);
  c->SetSymbol(5, false);
  c->SetLineColor(plat::Rgb(200, 0, 0));
  c->SetFitLine(80, 0)->colour = static_cast<int32_t>(plat::Rgb(0, 0, 200));
  CReportGraphCurve* d = g.AddCurveWithData(u"Desorption", Numbers(x), 1, Numbers(q2), 2, nullptr, 0, {});
  d->SetDrawMode(1);
  d->SetSmooth(0);
  d->SetLineColor(plat::Rgb(0, 150, 0));
  g.SetTitle(CFormattedText(u"Isotherm Linear-Log Plot"));
  g.SetViewFlag(3);
}

long CountColour(const plat::ImageBuffer& img, const plat::Rect& r, plat::Color c) {
  long n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += img.GetPixel(x, y) == c ? 1 : 0;
  return n;
}

}  // namespace

TEST(GraphDraw, LaysOutAndDrawsAWholeGraph) {
  CReportGraphData g;
  BuildGraph(g);
  plat::ImageBuffer img(800, 600);
  {
    auto dc = img.Begin();
    CGraphDrawing drawing(&g);
    drawing.Rebuild(true);
    drawing.Layout(*dc, plat::Rect{0, 0, 800, 600});
    const plat::Rect plot = drawing.GetPlotRect();
    // Room for the axes on the left and bottom and the legend on the right.
    EXPECT_GT(plot.left, 30);
    EXPECT_LT(plot.right, 700);
    EXPECT_GT(plot.top, 10);  // the title above
    EXPECT_LT(plot.bottom, 570);
    ASSERT_EQ(2u, drawing.GetAxisViews().size());
    CAxisGraphView* x = drawing.FindXAxis();
    CAxisGraphView* y = drawing.FindYAxis();
    ASSERT_TRUE(x && y);
    EXPECT_FALSE(y->IsLinear());
    // The automatic ranges hold the data: 0.05 .. 1 and 2 .. 102 (log).
    EXPECT_LE(x->GetViewMin(), 0.05);
    EXPECT_GE(x->GetViewMax(), 1.0);
    EXPECT_LE(y->GetViewMin(), 2.25);
    EXPECT_GE(y->GetViewMax(), 102.0);
    EXPECT_EQ(2, drawing.GetLegend()->Entries().size());
    drawing.Draw(*dc);
    dc.reset();
    if (const char* keep = std::getenv("ZAD_GRAPH_PNG")) img.SavePng(keep);
    // Symbols in red, the fitted line in blue, the second curve in green,
    // all inside the plot.
    const plat::Rect inside{plot.left + 1, plot.top + 1, plot.right, plot.bottom};
    EXPECT_GT(CountColour(img, inside, plat::Rgb(200, 0, 0)), 100);
    EXPECT_GT(CountColour(img, inside, plat::Rgb(0, 0, 200)), 50);
    EXPECT_GT(CountColour(img, inside, plat::Rgb(0, 150, 0)), 100);
    // Nothing of the curves outside the plot but their legend samples.
    const plat::Rect below{0, plot.bottom + 2, 800, 600};
    EXPECT_EQ(0, CountColour(img, below, plat::Rgb(0, 0, 200)));
  }
}

TEST(GraphDraw, DrawReportGraphDrawsTheSameAsTheSteps) {
  CReportGraphData g1, g2;
  BuildGraph(g1);
  BuildGraph(g2);
  plat::ImageBuffer a(600, 400), b(600, 400);
  {
    auto dc = a.Begin();
    DrawReportGraph(*dc, g1, plat::Rect{0, 0, 600, 400});
  }
  {
    auto dc = b.Begin();
    CGraphDrawing d(&g2);
    d.Rebuild(true);
    d.Layout(*dc, plat::Rect{0, 0, 600, 400});
    d.Draw(*dc);
  }
  EXPECT_EQ(0, a.CountDifferences(b));
}

TEST(GraphDraw, HiddenAxesAndCurvesGetNoViews) {
  CReportGraphData g;
  BuildGraph(g);
  g.GetCurve(1)->Hide();
  CGraphDrawing d(&g);
  d.Rebuild(true);
  EXPECT_EQ(1u, d.GetCurveViews().size());
  g.GetAxis(2)->visible = false;
  d.Rebuild(true);
  EXPECT_EQ(0u, d.GetCurveViews().size());
  EXPECT_EQ(nullptr, d.FindYAxis());
  // An empty graph lays out and draws without views.
  CReportGraphData empty;
  plat::ImageBuffer img(200, 100);
  auto dc = img.Begin();
  DrawReportGraph(*dc, empty, plat::Rect{0, 0, 200, 100});
}

TEST(GraphDraw, LogarithmicXLegendBelowAndExponentLabels) {
  // A look at the other layouts (ZAD_GRAPH_PNG2 keeps the picture).
  CReportGraphData g;
  CReportGraphAxis* x = g.AddAxis(0, 1, u"Pore Width");
  x->SetLinear(false);
  g.AddAxis(2, 2, u"Incremental Area");
  std::vector<double> w, a;
  for (int i = 0; i <= 30; ++i) {
    w.push_back(std::pow(10.0, i / 10.0));
    a.push_back(3e9 * std::exp(-std::pow((i - 15) / 5.0, 2)));
  }
  CReportGraphCurve* c = g.AddCurveWithData(u"Distribution", Numbers(w), 1, Numbers(a), 2, nullptr, 0, {});
  c->SetDrawMode(0);
  c->SetFillColor(plat::Rgb(90, 140, 220));
  CReportGraphCurve* d = g.AddCurveWithData(u"Smoothed", Numbers(w), 1, Numbers(a), 2, nullptr, 0, {});
  d->SetDrawMode(1);
  d->SetSmooth(1);
  d->SetLineColor(plat::Rgb(200, 0, 0));
  g.AddMarkerLine(100, 1, 2)->colour = static_cast<int32_t>(plat::Rgb(0, 128, 0));
  g.SetViewFlag(4);
  g.SetTitle(CFormattedText(u"A long graph title that needs more than three quarters of the width of this graph"));
  plat::ImageBuffer img(500, 400);
  CGraphDrawing drawing(&g);
  {
    auto dc = img.Begin();
    drawing.Rebuild(true);
    drawing.Layout(*dc, plat::Rect{0, 0, 500, 400});
    drawing.Draw(*dc);
  }
  if (const char* keep = std::getenv("ZAD_GRAPH_PNG2")) img.SavePng(keep);
  CAxisGraphView* y = drawing.FindYAxis();
  ASSERT_TRUE(y);
  EXPECT_TRUE(y->IsExponentForm());
  EXPECT_FALSE(drawing.FindXAxis()->IsLinear());
  EXPECT_GT(drawing.GetLegendAnchor().y, drawing.GetPlotRect().bottom);
}

TEST(GraphDraw, FiveStackedCurvesGetPanelsOf80Pixels) {
  CReportGraphData g;
  g.AddAxis(0, 1, u"Time");
  g.AddAxis(2, 2, u"Signal");
  for (int k = 0; k < 5; ++k) {
    std::vector<double> x, y;
    for (int i = 0; i < 50; ++i) {
      x.push_back(i);
      y.push_back(std::sin(i / (3.0 + k)) * (k + 1) * 100);
    }
    g.AddCurveWithData(u"Series", Numbers(x), 1, Numbers(y), 2, nullptr, 0, {})
        ->SetLineColor(plat::Rgb(40 * k, 0, 200 - 40 * k));
  }
  const int height = graphmath::StackedGraphHeight(5);
  CGraphLogContext log;
  CGraphDrawing drawing(&g);
  drawing.SetStacked(true);
  drawing.Rebuild(true);
  drawing.Layout(log, plat::Rect{0, 0, 500, height});
  const auto& panels = drawing.GetPanels();
  ASSERT_EQ(5u, panels.size());
  for (size_t k = 0; k < panels.size(); ++k) {
    EXPECT_EQ(80, panels[k].rect.Height()) << k;
    EXPECT_EQ(15 + 95 * static_cast<int>(k), panels[k].rect.top) << k;
    EXPECT_EQ(panels[0].rect.left, panels[k].rect.left) << "the y axes line up";
  }
  drawing.Draw(log);
  // Only the lowest panel's x axis carries its title.
  EXPECT_EQ(1, std::count(log.texts.begin(), log.texts.end(), u"Time"));
  EXPECT_EQ(5, std::count(log.texts.begin(), log.texts.end(), u"Signal"));
  // Each curve in its own panel, in its colour.
  plat::ImageBuffer img(500, height);
  {
    auto dc = img.Begin();
    drawing.Layout(*dc, plat::Rect{0, 0, 500, height});
    drawing.Draw(*dc);
  }
  if (const char* keep = std::getenv("ZAD_GRAPH_PNG3")) img.SavePng(keep);
  for (size_t k = 0; k < panels.size(); ++k) {
    const plat::Rect r = panels[k].rect;
    EXPECT_GT(CountColour(img, plat::Rect{r.left + 1, r.top + 1, r.right, r.bottom},
                          plat::Rgb(40 * static_cast<int>(k), 0, 200 - 40 * static_cast<int>(k))),
              200)
        << k;
  }
}

TEST(GraphDraw, AutomaticRangesFromTheData) {
  CReportGraphData g;
  CReportGraphAxis* x = g.AddAxis(0, 1, u"x");
  CReportGraphAxis* y = g.AddAxis(2, 2, u"y");
  g.AddCurveWithData(u"c", Numbers({1, 2, 3, 4, 5}), 1, Numbers({50, -4, 30, 70, 900}), 2, nullptr, 0, {});
  CGraphDrawing d(&g);
  d.Rebuild(true);
  EXPECT_DOUBLE_EQ(1, x->GetAutoMin());
  EXPECT_DOUBLE_EQ(5, x->GetAutoMax());
  EXPECT_DOUBLE_EQ(-4, y->GetAutoMin());
  EXPECT_DOUBLE_EQ(900, y->GetAutoMax());
  // A fixed x range limits the y data that count: x 2 .. 4 only.
  x->SetScale(true, false, false, 2, 4);
  d.Rebuild(true);
  EXPECT_DOUBLE_EQ(-4, y->GetAutoMin());
  EXPECT_DOUBLE_EQ(70, y->GetAutoMax());
  // A horizontal line widens the range to its level; a sloped one does not.
  g.AddFitLine(0, 120, 1, 2);
  g.AddFitLine(5, 1000, 1, 2);
  d.Rebuild(true);
  EXPECT_DOUBLE_EQ(120, y->GetAutoMax());
  // A hidden horizontal line is not drawn and leaves the range alone.
  g.AddFitLine(0, 5000, 1, 2)->visible = 0;
  g.AddFitLine(0, -800, 1, 2)->visible = 0;
  d.Rebuild(true);
  EXPECT_DOUBLE_EQ(120, y->GetAutoMax());
  EXPECT_DOUBLE_EQ(-4, y->GetAutoMin());
  // A logarithmic axis leaves out what it cannot show.
  y->SetLinear(false);
  d.Rebuild(true);
  EXPECT_DOUBLE_EQ(30, y->GetAutoMin());
  // An axis whose data are all left out gets 1 .. 1 on a log axis, 0 .. 1
  // on a linear one.
  g.AddAxis(3, 3, u"y2");
  g.AddCurveWithData(u"d", Numbers({1, 2}), 1, Numbers({-1, -2}), 3, nullptr, 0, {});
  g.GetAxis(3)->SetLinear(false);
  d.Rebuild(true);
  EXPECT_DOUBLE_EQ(1, g.GetAxis(3)->GetAutoMin());
  EXPECT_DOUBLE_EQ(1, g.GetAxis(3)->GetAutoMax());
}

TEST(GraphDraw, PrinterResolutionScalesTextAndPens) {
  CReportGraphData g;
  BuildGraph(g);
  plat::ImageBuffer img(2000, 1500, 300, 300);
  {
    auto dc = img.Begin();
    DrawReportGraph(*dc, g, plat::Rect{0, 0, 2000, 1500});
  }
  if (const char* keep = std::getenv("ZAD_GRAPH_PNG4")) img.SavePng(keep);
  CGraphLogContext screen(96, 96), paper(300, 300);
  CGraphDrawing a(&g), b(&g);
  a.Rebuild(true);
  b.Rebuild(true);
  a.Layout(screen, plat::Rect{0, 0, 640, 480});
  b.Layout(paper, plat::Rect{0, 0, 2000, 1500});
  // The margins grow with the resolution: the fonts are sized in inches.
  EXPECT_GT(b.GetPlotRect().left, 2 * a.GetPlotRect().left);
}

TEST(GraphDraw, DensityMapAndSurfaceGraphs) {
  // A density map: the record's third axis is the vertical one; a surface
  // when its value axis is shown too (ZAD_GRAPH_PNG5 / 6 keep them).
  for (bool surface : {false, true}) {
    CReportGraphData g;
    g.AddAxis(0, 1, u"Pore Width");
    if (surface) {
      g.AddAxis(2, 2, u"Volume");
      g.AddAxis(5, 3, u"Pressure");
    } else {
      g.AddAxis(2, 3, u"Pressure");
    }
    CReportGraphExtraData* e = g.CreateExtraData(1, 2, 3);
    std::vector<double> xs, ys;
    for (int i = 0; i <= 20; ++i) xs.push_back(i);
    for (int m = 0; m <= 10; ++m) ys.push_back(m);
    e->SetFirstColumn(Numbers(xs));
    e->SetSecondColumn(Numbers(ys));
    for (int m = 0; m <= 10; ++m) {
      std::vector<double> row;
      for (int i = 0; i <= 20; ++i) row.push_back(std::exp(-std::pow((i - 10) / 4.0, 2) - std::pow((m - 5) / 3.0, 2)));
      e->AddColumn(Numbers(row));
    }
    CGraphDrawing d(&g);
    d.Rebuild(true);
    EXPECT_EQ(surface, d.GetSurfaceView() != nullptr);
    EXPECT_EQ(!surface, d.GetDensityView() != nullptr);
    plat::ImageBuffer img(500, 400);
    {
      auto dc = img.Begin();
      d.Layout(*dc, plat::Rect{0, 0, 500, 400});
      d.Draw(*dc);
    }
    if (const char* keep = std::getenv(surface ? "ZAD_GRAPH_PNG6" : "ZAD_GRAPH_PNG5")) img.SavePng(keep);
    // The hottest colour is somewhere in the plot.
    const plat::Rect p = d.GetPlotRect();
    if (!surface) { EXPECT_GT(CountColour(img, plat::Rect{p.left, p.top, p.right, p.bottom}, plat::Rgb(255, 0, 0)), 0); }
  }
}

// A pore graph of a printed page: pore sizes in angstroms over five
// decades on a log axis 6 inches wide. Every decade is labelled where the
// labels fit (not one label every four decades), and no two labels touch,
// at the screen's resolution and at the printer's.
TEST(GraphDraw, AWideLogAxisLabelsEveryDecadeThatFits) {
  CReportGraphData g;
  CReportGraphAxis* x = g.AddAxis(0, 1, u"Pore Size Diameter (A)");
  x->SetLinear(false);
  x->reversed = true;
  g.AddAxis(2, 2, u"Cumulative Intrusion (mL/g)");
  std::vector<double> xs, ys;
  for (int i = 0; i <= 50; ++i) {
    xs.push_back(30 * std::pow(10.0, i * 0.1));
    ys.push_back(0.8 - 0.01 * i);
  }
  g.AddCurveWithData(u"Intrusion", Numbers(xs), 1, Numbers(ys), 2, nullptr, 0, {})->SetDrawMode(1);
  for (int dpi : {96, 300, 600}) {
    CGraphLogContext dc(dpi, dpi);
    dc.printing = dpi != 96;
    CGraphDrawing d(&g);
    d.Rebuild(true);
    d.Layout(dc, plat::Rect{0, 0, 6 * dpi, 4 * dpi});
    d.Draw(dc);
    const plat::Rect p = d.GetPlotRect();
    // The x labels: numeric texts below the plot.
    std::vector<std::pair<int, int>> spans;  // left, right
    std::set<std::u16string> labels;
    for (size_t i = 0; i < dc.texts.size(); ++i) {
      const std::u16string& t = dc.texts[i];
      if (t.empty() || !std::all_of(t.begin(), t.end(), [](char16_t c) { return (c >= u'0' && c <= u'9') || c == u',' || c == u'.'; }))
        continue;
      if (dc.textAt[i].y <= p.bottom) continue;
      CReportFontSelector font(7, 0, 0, dc);  // the tick labels' style
      const int w = dc.GetTextExtent(t).cx;
      spans.push_back({dc.textAt[i].x, dc.textAt[i].x + w});
      labels.insert(t);
    }
    for (const char16_t* want : {u"100", u"1,000", u"10,000", u"100,000", u"1,000,000"})
      EXPECT_EQ(labels.count(want), 1u) << dpi << " dpi: no label " << plat::Utf16ToUtf8(want);
    std::sort(spans.begin(), spans.end());
    for (size_t i = 1; i < spans.size(); ++i) EXPECT_LT(spans[i - 1].second, spans[i].first) << dpi << " dpi";
  }
}

// A pore-size history: the sample axis runs backwards (sample 1 at the back),
// the sizes on a reversed log axis. Every quadrilateral of the surface lies
// inside the box whose back edges the graph draws, for a normal and for a
// reversed depth axis.
TEST(GraphDraw, TheSurfaceStaysInsideItsBox) {
  for (bool reversedDepth : {true, false}) {
    CReportGraphData g;
    CReportGraphAxis* x = g.AddAxis(0, 0, u"Pore Size");
    x->SetScale(false, false, false, 0.003, 300);
    x->reversed = true;
    g.AddAxis(2, 1, u"dV/dlogD");
    CReportGraphAxis* depth = g.AddAxis(5, 2, u"Sample");
    depth->SetScale(true, false, false, 1, 5);
    depth->reversed = reversedDepth;
    CReportGraphExtraData* e = g.CreateExtraData(0, 1, 2);
    std::vector<double> xs, ns;
    for (int i = 0; i <= 100; ++i) xs.push_back(0.003 * std::pow(10.0, i * 0.05));
    for (int k = 1; k <= 5; ++k) ns.push_back(k);
    e->SetFirstColumn(Numbers(xs));
    e->SetSecondColumn(Numbers(ns));
    for (int k = 1; k <= 5; ++k) {
      std::vector<double> row;
      for (int i = 0; i <= 100; ++i) row.push_back(k * std::exp(-std::pow((i - 50) / 10.0, 2)));
      e->AddColumn(Numbers(row));
    }
    for (int dpi : {96, 300}) {
      CGraphLogContext dc(dpi, dpi);
      CGraphDrawing d(&g);
      d.Rebuild(true);
      ASSERT_NE(d.GetSurfaceView(), nullptr);
      const plat::Rect area{0, 0, 7 * dpi, 6 * dpi};
      d.Layout(dc, area);
      d.Draw(dc);
      const plat::Rect p = d.GetPlotRect();
      // The back edge that leaves the plot's top right corner.
      int backX = p.right, backY = p.top;
      for (const auto& l : dc.lines)
        if (l.x0 == p.right && l.y0 == p.top && (l.x1 != l.x0 || l.y1 != l.y0)) {
          backX = l.x1;
          backY = l.y1;
        }
      const int dx = backX - p.right, dy = backY - p.top;
      EXPECT_GT(dx, p.Width() / 8) << reversedDepth << " " << dpi;
      EXPECT_LT(dy, -p.Height() / 8) << reversedDepth << " " << dpi;
      ASSERT_FALSE(dc.polygons.empty());
      size_t outside = 0;
      for (const auto& poly : dc.polygons)
        for (const plat::Point& q : poly)
          if (q.x < p.left - 1 || q.x > p.right + dx + 1 || q.y > p.bottom + 1 || q.y < p.top + dy - 1) ++outside;
      EXPECT_EQ(outside, 0u) << reversedDepth << " " << dpi << " of " << dc.polygons.size() * 4;
    }
  }
}

// The view flag a report builder sets is where the legend goes: a new graph
// has it above the plot; 0 takes it away.
TEST(GraphDraw, TheViewFlagPlacesTheLegend) {
  const struct {
    int flag;
    const char* where;
  } cases[] = {{-1, "new graph: above"}, {0, "none"}, {1, "above"}, {2, "left"}, {3, "right"}, {4, "below"}};
  int topWithout = -1, topAbove = -1;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.where);
    CReportGraphData g;
    g.AddAxis(0, 1, u"x");
    g.AddAxis(2, 2, u"y");
    g.AddCurveWithData(u"Adsorption", Numbers({1, 2, 3}), 1, Numbers({1, 4, 9}), 2, nullptr, 0, {});
    if (k.flag >= 0) g.SetViewFlag(k.flag);
    CGraphLogContext log;
    CGraphDrawing drawing(&g);
    drawing.Rebuild(true);
    drawing.Layout(log, plat::Rect{0, 0, 500, 400});
    const plat::Rect plot = drawing.GetPlotRect();
    const plat::Point anchor = drawing.GetLegendAnchor();
    switch (k.flag) {
      case -1:
      case 1: EXPECT_LE(anchor.y, plot.top); break;
      case 2: EXPECT_LT(anchor.x, plot.left); break;
      case 3: EXPECT_GT(anchor.x, plot.right); break;
      case 4: EXPECT_GE(anchor.y, plot.bottom); break;
      default: topWithout = plot.top; break;
    }
    if (k.flag == 1) topAbove = plot.top;
  }
  // Without a legend the plot starts higher up: nothing takes its room.
  EXPECT_LT(topWithout, topAbove);
}

TEST(GraphDraw, PeakGraphsGetEightPercentHeadroomAboveTheirYData) {
  CReportGraphData g;
  CReportGraphAxis* x = g.AddAxis(0, 1, u"x");
  CReportGraphAxis* y = g.AddAxis(2, 2, u"y");
  g.AddCurveWithData(u"c", Numbers({1, 2, 3, 4, 5}), 1, Numbers({50, -4, 30, 70, 900}), 2, nullptr, 0, {});
  CGraphDrawing d(&g);
  d.SetAddsHeadroom(true);
  d.Rebuild(true);
  EXPECT_DOUBLE_EQ(1, x->GetAutoMin());
  EXPECT_DOUBLE_EQ(5, x->GetAutoMax()) << "x data get none";
  EXPECT_DOUBLE_EQ(-4, y->GetAutoMin());
  EXPECT_DOUBLE_EQ(900 + 0.08 * 904, y->GetAutoMax());
  // On a log axis the headroom is 8 % of the decades.
  y->SetLinear(false);
  d.Rebuild(true);
  EXPECT_NEAR(std::log10(y->GetAutoMax()), std::log10(900) + 0.08 * (std::log10(900) - std::log10(30)), 1e-12);
}

TEST(GraphDraw, PointLabelsFitInThePlotAndTakeThePlaceOfTheHeadroom) {
  // Labels above right of each point (the default place): the highest
  // point's label would stand above the plot's top right corner.
  struct Case {
    int position;
    bool reversedY;
  };
  for (const Case& k : {Case{2, false}, Case{0, false}, Case{8, false}, Case{2, true}, Case{4, false}}) {
    CReportGraphData g;
    g.AddAxis(0, 1, u"x");
    CReportGraphAxis* y = g.AddAxis(2, 2, u"y");
    y->reversed = k.reversedY;
    CReportGraphCurve* c = g.AddCurve(CStr(u"peaks"), 1, 2, 0);
    for (int i = 0; i <= 10; ++i) c->AddLabelledPoint(i, i * i, CFormattedText(u"apex " + std::u16string(1, u'0' + i % 10)));
    c->SetDrawMode(2);
    c->SetLabelPosition(k.position);
    CGraphLogContext log;
    CGraphDrawing d(&g);
    d.SetAddsHeadroom(true);
    d.Rebuild(true, &log);
    d.Layout(log, plat::Rect{0, 0, 500, 350});
    d.Draw(log);
    const plat::Rect plot = d.GetPlotRect();
    int labels = 0;
    CSelectReportFont font(8, log);
    for (size_t i = 0; i < log.texts.size(); ++i) {
      if (log.texts[i].rfind(u"apex ", 0) != 0) continue;
      ++labels;
      const plat::Size s = log.GetTextExtent(log.texts[i]);
      const plat::Point at = log.textAt[i];
      EXPECT_GE(at.x, plot.left) << k.position << " label " << i;
      EXPECT_LE(at.x + s.cx, plot.right + 1) << k.position << " label " << i;
      EXPECT_GE(at.y, plot.top) << k.position << " label " << i;
      EXPECT_LE(at.y + s.cy, plot.bottom + 1) << k.position << " label " << i;
    }
    EXPECT_EQ(labels, 11) << k.position;
    if (k.position == 4) {
      // Centred on its point: the range still holds the labels, and no
      // headroom is added on top of that.
      EXPECT_LT(y->GetAutoMax(), 100 * 1.08) << "the labels replace the headroom";
    }
  }
}

TEST(GraphDraw, PickPatternIndexGivesTheFirstIndexNoOtherCurveShows) {
  CReportGraphData g;
  g.AddAxis(0, 1, u"x");
  g.AddAxis(2, 2, u"y");
  auto add = [&](int mode, int symbol) {
    CReportGraphCurve* c = g.AddCurveWithData(u"c", Numbers({1, 2}), 1, Numbers({1, 2}), 2, nullptr, 0, {});
    c->SetDrawMode(mode);
    c->SetSymbol(symbol, false);
    return c;
  };
  add(2, 0);   // symbols: shape 0
  add(3, 2);   // line and symbols: shape 2
  add(1, 5);   // lines: their symbol does not count
  add(1, 11);  // a line whose symbol is 11 keeps 11
  add(1, 0);
  CGraphDrawing d(&g);
  d.Rebuild(true);
  const auto& views = d.GetCurveViews();
  ASSERT_EQ(views.size(), 5u);
  EXPECT_EQ(d.PickPatternIndex(views[2].get()), 1);
  EXPECT_EQ(d.PickPatternIndex(views[3].get()), 11);
  // On a black-and-white printer each line takes the first free index in turn.
  struct CMonoLog : CGraphLogContext {
    using CGraphLogContext::CGraphLogContext;
    int ColorCount() const override { return 2; }
  } mono(300, 300);
  mono.printing = true;
  d.Layout(mono, plat::Rect{0, 0, 800, 600});
  d.Draw(mono);
  EXPECT_TRUE(views[2]->IsPatternMode());
  EXPECT_FALSE(views[0]->IsPatternMode()) << "a curve of symbols keeps its symbols";
  EXPECT_EQ(views[2]->GetPatternIndex(), 1);
  EXPECT_EQ(views[3]->GetPatternIndex(), 11);
  EXPECT_EQ(views[4]->GetPatternIndex(), 3) << "0, 1 and 2 are taken";
}

// On a black-and-white printer two line curves of one colour are drawn
// with different dash patterns and no marker symbols; in colour, and on
// screen, both keep their own pen.
TEST(GraphDraw, OnAMonochromePrinterLineCurvesAreToldApartByDashes) {
  CReportGraphData g;
  g.AddAxis(0, 1, u"x");
  g.AddAxis(2, 2, u"y");
  for (int k = 0; k < 2; ++k) {
    CReportGraphCurve* c =
        g.AddCurveWithData(u"c", Numbers({1, 2, 3, 4}), 1, Numbers({1.0 + k, 2.0 + k, 1.0 + k, 2.0 + k}), 2, nullptr, 0, {});
    c->SetDrawMode(1);
    c->SetPenStyle(0);
    c->SetLineColor(plat::Rgb(0, 0, 0));
    c->SetSymbol(k, false);
  }
  struct CMonoLog : CGraphLogContext {
    using CGraphLogContext::CGraphLogContext;
    int colours = 2;
    int ColorCount() const override { return colours; }
  };
  auto stylesDrawn = [&](int colours) {
    CMonoLog dc(300, 300);
    dc.printing = true;
    dc.colours = colours;
    CGraphDrawing d(&g);
    d.Rebuild(true);
    d.Layout(dc, plat::Rect{0, 0, 800, 600});
    const size_t frameLines = dc.lines.size();
    d.Draw(dc);
    std::set<plat::PenStyle> styles;
    for (size_t i = frameLines; i < dc.lines.size(); ++i) styles.insert(dc.lineStyles[i]);
    return std::make_pair(styles, dc.polygons.size());
  };
  const auto [mono, monoSymbols] = stylesDrawn(2);
  EXPECT_TRUE(mono.count(plat::PenStyle::Solid)) << "the first line keeps the solid pattern";
  EXPECT_TRUE(mono.count(plat::PenStyle::Dash)) << "the second line is dashed";
  EXPECT_EQ(monoSymbols, 0u) << "no marker symbols on the lines";
  const auto [colour, colourSymbols] = stylesDrawn(256);
  EXPECT_FALSE(colour.count(plat::PenStyle::Dash));
  EXPECT_EQ(colourSymbols, 0u);
}

TEST(GraphDraw, TheStackedAxisOverhangIsTheLeftExtentAgainstTheRightOverhang) {
  CReportGraphData g;
  g.AddAxis(0, 1, u"Time");
  g.AddAxis(2, 2, u"Signal");
  for (int k = 0; k < 3; ++k)
    g.AddCurveWithData(u"Series", Numbers({0, 500, 100000}), 1, Numbers({0, 1e6 * (k + 1), 5}), 2, nullptr, 0, {});
  CGraphLogContext log;
  CGraphDrawing drawing(&g);
  EXPECT_EQ(drawing.GetStackedAxisOverhang(), 0) << "before a stacked layout";
  drawing.SetStacked(true);
  drawing.Rebuild(true);
  drawing.Layout(log, plat::Rect{0, 0, 500, graphmath::StackedGraphHeight(3)});
  const plat::Rect r = drawing.GetPanels().front().rect;
  // Panels run from 35 + the widest left extent to the width less the overhang.
  const int left = r.left - 35, right = 500 - 1 - r.right;
  EXPECT_GT(left, 0);
  EXPECT_EQ(drawing.GetStackedAxisOverhang(), std::abs(left - right));
}

// The frame around the plot is drawn with the styles' axis line width, and
// the lowest stacked panel's x axis in black unless the owner keeps its own
// colour.
TEST(GraphDraw, TheFrameTakesTheAxisLineWidthAndTheLowestStackedAxisIsBlack) {
  auto frameThickness = [](int width) {
    GetReportStyleData().axisLineWidth = static_cast<uint16_t>(width);
    CReportGraphData g;
    BuildGraph(g);
    g.SetFrameColor(plat::Rgb(255, 0, 255));
    plat::ImageBuffer img(800, 600);
    auto dc = img.Begin();
    CGraphDrawing drawing(&g);
    drawing.Rebuild(true);
    drawing.Layout(*dc, plat::Rect{0, 0, 800, 600});
    drawing.Draw(*dc);
    const plat::Rect plot = drawing.GetPlotRect();
    dc.reset();
    // Down through the top edge, halfway across the plot.
    const int x = (plot.left + plot.right) / 2;
    int n = 0;
    for (int y = plot.top - 6; y <= plot.top + 6; ++y) n += img.GetPixel(x, y) == plat::Rgb(255, 0, 255) ? 1 : 0;
    return n;
  };
  const uint16_t saved = GetReportStyleData().axisLineWidth;
  const int thin = frameThickness(1), thick = frameThickness(4);
  GetReportStyleData().axisLineWidth = saved;
  EXPECT_GE(thin, 1);
  EXPECT_LE(thin, 2);
  EXPECT_GE(thick, 4) << "thin " << thin;

  for (bool keep : {false, true}) {
    CReportGraphData g;
    CReportGraphAxis* xAxis = g.AddAxis(0, 1, u"Time");
    xAxis->labelColour = plat::Rgb(0, 0, 255);
    g.AddAxis(2, 2, u"Signal");
    for (int k = 0; k < 2; ++k)
      g.AddCurveWithData(u"c", Numbers({1, 2, 3}), 1, Numbers({1.0 + k, 3, 2}), 2, nullptr, 0, {});
    plat::ImageBuffer img(600, 400);
    auto dc = img.Begin();
    CGraphDrawing drawing(&g);
    drawing.SetStacked(true);
    drawing.SetKeepAxisColour(keep);
    drawing.Rebuild(true);
    drawing.Layout(*dc, plat::Rect{0, 0, 600, 400});
    drawing.Draw(*dc);
    dc.reset();
    const long blue = CountColour(img, plat::Rect{0, 0, 600, 400}, plat::Rgb(0, 0, 255));
    if (keep) EXPECT_GT(blue, 20) << "the axis keeps its colour";
    else EXPECT_EQ(blue, 0) << "the lowest axis is drawn black";
  }
}
