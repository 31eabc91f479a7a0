#include "gasads/ui/IsothermEditorGraphs.h"

#include <gtest/gtest.h>

#include "gasads/reports/BETTestSupport.h"
#include "gasads/GAD.h"
#include "gasads/reports/IsothermReport.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"

namespace G = NIsothermEditorGraphs;

namespace {

// Three adsorption points and the given number of desorption points.
std::shared_ptr<GAD> Isotherm(bettest::CTestSample& sample, uint16_t desorption) {
  std::vector<bettest::SPoint> points = {{0.1, 100}, {0.3, 120}, {0.6, 150}};
  for (uint16_t i = 0; i < desorption; ++i) points.push_back({0.5 - 0.1 * i, 145.0 - i});
  auto gad = sample.MakeData(points);
  gad->adsorptionCount = 3;
  gad->desorptionCount = desorption;
  return gad;
}

size_t Count(const CReportGraphCurve& c) { return c.GetXData() ? c.GetXData()->GetNumbers().size() : 0; }

}  // namespace

// A desorption branch of one point is only the turn: it stays empty; two
// points are drawn; the adsorption branch is drawn in absolute pressure too.
TEST(IsothermEditorGraphs, BranchCurves) {
  bettest::CTestSample sample;
  struct SCase {
    uint16_t desorption;
    size_t drawn;
  } cases[] = {{0, 0}, {1, 0}, {2, 2}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.desorption);
    auto gad = Isotherm(sample, c.desorption);
    CReportGraphCurve ads, des, absolute;
    G::FillEditorCurve(ads, *gad, G::kRelative, 0, true);
    G::FillEditorCurve(des, *gad, G::kRelative, 0, false);
    G::FillEditorCurve(absolute, *gad, G::kAbsolute, 0, true);
    EXPECT_EQ(Count(ads), 3u);
    EXPECT_EQ(Count(des), c.drawn);
    ASSERT_EQ(Count(absolute), 3u);
    EXPECT_DOUBLE_EQ(absolute.GetXData()->GetNumbers()[1], 0.3 * 760.0);
  }
}

// The editor graph: an adsorption and a desorption curve for the data set;
// refilling with the same x kind keeps the user's zoom, a new kind resets
// the axis; a graph with fewer curves is filled as far as it goes.
TEST(IsothermEditorGraphs, SeriesGraphKeepsAZoomUntilTheKindChanges) {
  bettest::CTestSample sample;
  CIsothermReportType report(static_cast<CCoordSubset*>(nullptr));
  GADList data{Isotherm(sample, 2)};
  CReportGraphData graph;
  G::BuildSeriesEditorGraph(report, graph, data, G::kRelative, true);
  ASSERT_EQ(graph.GetCurves().size(), 2u);
  EXPECT_EQ(Count(*graph.GetCurve(0)), 3u);
  EXPECT_EQ(Count(*graph.GetCurve(1)), 2u);
  CReportGraphAxis* x = graph.GetAxis(1);
  ASSERT_NE(x, nullptr);
  const CStr relativeTitle = x->FormatTitle(true);

  x->SetScale(true, false, false, 0.2, 0.4);
  G::FillSeriesEditorGraph(report, graph, data, G::kRelative, true);
  EXPECT_DOUBLE_EQ(x->GetFixedMin(), 0.2);
  EXPECT_DOUBLE_EQ(x->GetFixedMax(), 0.4);
  EXPECT_FALSE(x->IsAutoMax());

  G::FillSeriesEditorGraph(report, graph, data, G::kAbsolute, true);
  EXPECT_NE(x->FormatTitle(true), relativeTitle);
  EXPECT_DOUBLE_EQ(x->GetFixedMin(), 0);
  EXPECT_TRUE(x->IsAutoMax());
  EXPECT_DOUBLE_EQ(graph.GetCurve(0)->GetXData()->GetNumbers()[0], 0.1 * 760.0);

  CReportGraphData one;
  G::BuildSeriesEditorGraph(report, one, data, G::kRelative, false);
  one.ClearCurves();
  one.AddCurve(CStr(u"only"), 1, 2, 0);
  G::FillSeriesEditorGraph(report, one, data, G::kRelative, false);
  EXPECT_EQ(Count(*one.GetCurve(0)), 3u);
  EXPECT_FALSE(one.GetAxis(1)->IsLinear());
}
