#include "pycnometry/reports/PycTrendPlot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pycnometry/reports/PycSummaryReport.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"

using NPyc::CTrendPlotDataEdit;
using NPyc::SPycRunInputs;

namespace {

// Four runs of about 3.2 cm³ of 12.5 g, the given runs excluded.
SPycRunInputs Runs(std::vector<uint8_t> excluded) {
  SPycRunInputs in;
  in.density.sampleMass = 12.5;
  in.density.referenceDensity = 4.0;
  in.volumes = {3.20, 3.22, 3.30, 3.18};
  in.p1 = {19.5, 19.5, 19.5, 19.5};
  in.p2 = {10.2, 10.21, 10.3, 10.19};
  in.times = {90, 150, 210, 270};
  in.temperatures = {22.4, 22.5, 22.5, 22.6};
  in.excluded = std::move(excluded);
  return in;
}

std::vector<double> Ys(const CReportGraphCurve* c) {
  return c && c->GetYData() ? c->GetYData()->GetNumbers() : std::vector<double>();
}
std::vector<double> Xs(const CReportGraphCurve* c) {
  return c && c->GetXData() ? c->GetXData()->GetNumbers() : std::vector<double>();
}

}  // namespace

TEST(PycTrendPlot, SeriesFollowTheXAndYChoices) {
  const SPycRunInputs in = Runs({0, 0, 1, 0});
  EXPECT_EQ(NPyc::ComputeTrendSeries(in, 0, 2).x, (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(NPyc::ComputeTrendSeries(in, 1, 2).x, (std::vector<double>{1.5, 2.5, 3.5, 4.5}));
  EXPECT_EQ(NPyc::ComputeTrendSeries(in, 2, 2).x, in.temperatures);
  EXPECT_EQ(NPyc::ComputeTrendSeries(in, 0, 1).y, in.p2);
  EXPECT_DOUBLE_EQ(NPyc::ComputeTrendSeries(in, 0, 3).y[1], 12.5 / 3.22);
  // The overlay choices plot zeros.
  EXPECT_EQ(NPyc::ComputeTrendSeries(in, 0, 12).y, (std::vector<double>(4, 0.0)));
  const NPyc::STrendSplit split = NPyc::SplitRunsByExclusion(NPyc::ComputeTrendSeries(in, 0, 2), in.excluded);
  EXPECT_EQ(split.inX, (std::vector<double>{1, 2, 4}));
  EXPECT_EQ(split.outY, (std::vector<double>{3.30}));
  // Fewer exclusion flags than runs: the pairs without one are left out.
  EXPECT_EQ(NPyc::SplitRunsByExclusion(NPyc::ComputeTrendSeries(in, 0, 2), {0, 0}).inX.size(), 2u);
}

TEST(PycTrendPlot, TheGraphShowsRunsStatisticsAndLines) {
  CTrendPlotDataEdit plot(0, 2, 1);
  plot.showTargetLine = plot.showSigmaLines = plot.showLimitLines = 1;
  plot.targetValue.SetValue(3.2);
  plot.sigmaCount.SetValue(0);
  plot.lowerLimitValue.SetValue(3.1);
  plot.upperLimitValue.SetValue(3.3);
  plot.overlayAxis = 13;
  CReportPageData page(CStr(u"p"));
  CReportGraphData graph;
  ASSERT_EQ(plot.BuildTrendGraph(graph, Runs({0, 0, 1, 0}), nullptr, &page), &graph);
  // Included, excluded, target, two sigma and two limit curves.
  ASSERT_EQ(graph.GetCurves().size(), 7u);
  EXPECT_EQ(Xs(graph.GetCurve(0)), (std::vector<double>{1, 2, 4}));
  EXPECT_EQ(Ys(graph.GetCurve(1)), (std::vector<double>{3.30}));
  const double mean = (3.20 + 3.22 + 3.18) / 3;
  ASSERT_NE(graph.GetCurve(0)->GetFitLine(), nullptr);
  // The lines span every run, the excluded one too; sigma 0 puts both on the mean.
  EXPECT_EQ(Xs(graph.GetCurve(2)), (std::vector<double>{1, 4}));
  EXPECT_EQ(Ys(graph.GetCurve(2)), (std::vector<double>{3.2, 3.2}));
  EXPECT_NEAR(Ys(graph.GetCurve(3))[0], mean, 1e-12);
  EXPECT_NEAR(Ys(graph.GetCurve(4))[0], mean, 1e-12);
  EXPECT_EQ(Ys(graph.GetCurve(6)), (std::vector<double>{3.3, 3.3}));
  EXPECT_FALSE(graph.GetSubtitleItem()->GetText().IsEmpty());
  EXPECT_NEAR(graph.GetAxis(2)->minimumSpan, 0.001 * mean, 1e-12);
}

// A failed run (volume not positive) has no density: the density trend
// leaves it out, points and statistics, while the volume trend still shows
// the volume it measured.
TEST(PycTrendPlot, AFailedRunIsNoPointOfAResultFromTheVolume) {
  SPycRunInputs in = Runs({0, 0, 0, 0});
  in.volumes[1] = -8.87;
  CTrendPlotDataEdit density(0, 3, 1);
  CReportPageData page(CStr(u"p"));
  CReportGraphData graph;
  ASSERT_EQ(density.BuildTrendGraph(graph, in, nullptr, &page), &graph);
  EXPECT_EQ(Xs(graph.GetCurve(0)), (std::vector<double>{1, 3, 4}));
  EXPECT_TRUE(Ys(graph.GetCurve(1)).empty());
  const double mean = (12.5 / 3.20 + 12.5 / 3.30 + 12.5 / 3.18) / 3;
  EXPECT_EQ(NPyc::TrendRunMarks(in, 3), (std::vector<uint8_t>{0, NPyc::kTrendRunFailed, 0, 0}));
  EXPECT_EQ(NPyc::TrendRunMarks(in, 2), (std::vector<uint8_t>{0, 0, 0, 0}));
  const NPyc::STrendSplit volume = NPyc::SplitRunsByExclusion(NPyc::ComputeTrendSeries(in, 0, 2), NPyc::TrendRunMarks(in, 2));
  EXPECT_EQ(volume.inY, in.volumes);
  const NPyc::STrendSplit dens = NPyc::SplitRunsByExclusion(NPyc::ComputeTrendSeries(in, 0, 3), NPyc::TrendRunMarks(in, 3));
  ASSERT_EQ(dens.inY.size(), 3u);
  EXPECT_NEAR((dens.inY[0] + dens.inY[1] + dens.inY[2]) / 3, mean, 1e-12);
}

TEST(PycTrendPlot, EveryRunExcludedStillDrawsTheTargetAndLimits) {
  CTrendPlotDataEdit plot(0, 2, 1);
  plot.showTargetLine = plot.showSigmaLines = plot.showLimitLines = 1;
  plot.overlayAxis = 13;
  CReportGraphData graph;
  plot.BuildTrendGraph(graph, Runs({1, 1, 1, 1}), nullptr, nullptr);
  // Included (empty), excluded, target, two limits: no sigma lines, no mean.
  ASSERT_EQ(graph.GetCurves().size(), 5u);
  EXPECT_TRUE(Xs(graph.GetCurve(0)).empty());
  EXPECT_EQ(Xs(graph.GetCurve(1)).size(), 4u);
  EXPECT_EQ(graph.GetCurve(0)->GetFitLine(), nullptr);
  EXPECT_TRUE(graph.GetSubtitleItem()->GetText().IsEmpty());
}

TEST(PycTrendPlot, AQuantityThatCannotBeComputedGivesItsMessage) {
  CTrendPlotDataEdit plot(0, 6, 1);  // solids concentration
  SPycRunInputs in = Runs({0, 0, 0, 0});
  in.density.solidsDensity = 1.0;
  in.density.liquidDensity = 1.0;
  CReportPageData page(CStr(u"p"));
  CReportGraphData* graph = page.AddGraph(nullptr, 75, 775);
  CReportDataItemBase* last = plot.BuildTrendGraph(*graph, in, nullptr, &page);
  auto* text = dynamic_cast<CReportTextData*>(last);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetText(), CStr(23251u));
  EXPECT_TRUE(graph->GetCurves().empty());
  EXPECT_FALSE(graph->HasAxis(1));
  // In an editor's graph the message is the subtitle.
  CReportGraphData alone;
  EXPECT_EQ(plot.BuildTrendGraph(alone, in, nullptr, nullptr), &alone);
  EXPECT_EQ(alone.GetSubtitleItem()->GetText(), CStr(23251u));
  // As the second quantity the message comes after the first one's curves.
  CTrendPlotDataEdit second(0, 2, 1);
  second.overlayAxis = 6;
  CReportGraphData both;
  second.BuildTrendGraph(both, in, nullptr, nullptr);
  EXPECT_EQ(both.GetCurves().size(), 2u);
  EXPECT_EQ(both.GetSubtitleItem()->GetText(), CStr(23251u));
}

TEST(PycTrendPlot, ASecondQuantityHasItsOwnAxis) {
  CTrendPlotDataEdit plot(1, 3, 1);
  plot.overlayAxis = 2;
  CReportGraphData graph;
  plot.BuildTrendGraph(graph, Runs({0, 0, 1, 0}), nullptr, nullptr);
  ASSERT_TRUE(graph.HasAxis(3));
  ASSERT_EQ(graph.GetCurves().size(), 4u);
  EXPECT_EQ(graph.GetCurve(2)->GetYAxis(), 3);
  EXPECT_EQ(Ys(graph.GetCurve(2)), (std::vector<double>{3.20, 3.22, 3.18}));
  EXPECT_EQ(Xs(graph.GetCurve(2)), (std::vector<double>{1.5, 2.5, 4.5}));
}

TEST(PycTrendPlot, ResetRestoresTheAxesTheEntryWasMadeWith) {
  CTrendPlotDataEdit plot(2, 5, 0);
  plot.xAxis = 0;
  plot.yAxis = 3;
  plot.Reset();
  EXPECT_EQ(plot.xAxis, 2);
  EXPECT_EQ(plot.yAxis, 5);
  EXPECT_EQ(plot.GetInteractiveCount(), 0);
  EXPECT_EQ(CTrendPlotDataEdit(0, 3, 1).GetInteractiveCount(), 1);
  EXPECT_EQ(&plot.targetValue.GetFmt(), &plot.GetRangeFormat());
}
