#include "gasads/reports/ManuIsothermReport.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/AdsorptionQuantities.h"
#include "core/PressureQuantities.h"
#include "core/StreamUtil.h"
#include "documents/SubsetOptions.h"
#include "gasads/reports/LangmuirTestSupport.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"

using namespace modeltest;

namespace {

// Adsorption up to p/p0 = 0.9, then desorption at 0.6 and 0.4.
std::shared_ptr<GAD> Isotherm(CModelSample& sample) {
  auto gad = sample.MakeData({{76, 10}, {380, 20}, {684, 30}, {456, 28}, {304, 22}});
  gad->adsorptionCount = 3;
  return gad;
}

double XOf(const CReportGraphCurve& c, size_t i) {
  return DPressureRel().GetUnits().FromDisplay(c.GetXData()->GetNumbers()[i]);
}

}  // namespace

TEST(ManuIsothermReport, DefaultsGiveOneGraphWithTheDesorptionMirrored) {
  CModelSample sample;
  auto gad = Isotherm(sample);
  GADList data{gad};
  CManuIsothermReport r(static_cast<CCoordSubset*>(nullptr));
  ASSERT_TRUE(r.DoPlotReport(data, 1));
  ASSERT_EQ(r.GetSelectedOutputCount(), 1);
  EXPECT_EQ(r.GetPageTitle(0), CStr(6483u));
  CReportPageData page(CStr(u"m"));
  auto* graph = dynamic_cast<CReportGraphData*>(r.BuildPage(0, page, data, nullptr));
  ASSERT_NE(graph, nullptr);
  // Graph 3: no bands, the two branches of the one data set.
  ASSERT_EQ(graph->GetCurves().size(), 2u);
  const CReportGraphCurve& des = *graph->GetCurve(1);
  ASSERT_EQ(des.GetXData()->GetCount(), 3u);
  EXPECT_NEAR(XOf(des, 0), 2.000001 - 0.9, 1e-9);
  EXPECT_NEAR(XOf(des, 2), 1.600001, 1e-9);
  // Adsorption only: no desorption curve.
  gad->adsorptionCount = 5;
  ASSERT_TRUE(r.DoPlotReport(data, 1));
  CReportPageData again(CStr(u"a"));
  EXPECT_EQ(dynamic_cast<CReportGraphData*>(r.BuildPage(0, again, data, nullptr))->GetCurves().size(), 1u);
}

TEST(ManuIsothermReport, BandsByModelOption) {
  struct Case {
    int option;
    size_t graph1Lines;
    double graph1YMax, graph2YMin, bandA;
  } cases[] = {
      {0, 0, 0, 0, 0},
      {1054, 2, 0.35, 0.99, 0.995},
      {1058, 2, 0.35, 0.99, 0.995},
      {1055, 2, 0.028, 0.98, 0.99},
      {1056, 2, 0.55, 0.99, 0.995},
      {1057, 6, 0.075, 0.99, 0.995},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    CManuIsothermReport r(static_cast<CCoordSubset*>(nullptr));
    const CSubsetOptions options = c.option ? CSubsetOptions::FromFlags({{c.option, true}}) : CSubsetOptions();
    // Twice: the same bands, never doubled.
    r.SetupBands(options);
    r.SetupBands(options);
    const auto& g1 = r.GetGraph(CManuIsothermReport::eGraph1);
    const auto& g2 = r.GetGraph(CManuIsothermReport::eGraph2);
    EXPECT_EQ(g1.lineCount, c.graph1Lines);
    EXPECT_DOUBLE_EQ(g1.yMax, c.graph1YMax);
    EXPECT_DOUBLE_EQ(g2.yMin, c.graph2YMin);
    EXPECT_EQ(g2.lineCount, c.option ? 2 : 0);
    if (c.option) { EXPECT_DOUBLE_EQ(g2.lines[0].points[0].y, c.bandA); }
    // Graph 4 always has its two bands; graph 3 never any.
    EXPECT_EQ(r.GetGraph(CManuIsothermReport::eGraph4).lineCount, 2);
    EXPECT_EQ(r.GetGraph(CManuIsothermReport::eGraph3).lineCount, 0);
  }
  CManuIsothermReport r(static_cast<CCoordSubset*>(nullptr));
  r.SetupBands(CSubsetOptions::FromFlags({{1057, true}}));
  EXPECT_EQ(r.GetGraph(0).lines[1].colour, 0x808000u);
  EXPECT_EQ(r.GetGraph(0).lines[2].colour, 0xFF0000u);
  EXPECT_EQ(r.GetGraph(0).lines[5].colour, 0x0000FFu);
  // A ninth line is refused.
  CManuIsothermReport::SGraph g;
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(r.AddLine(g, {{0, 1}, {CManuIsothermReport::kNone, 0}, {2, 2}}));
  EXPECT_EQ(g.lines[0].count, 1);
  EXPECT_FALSE(r.AddLine(g, {{0, 1}}));
  EXPECT_EQ(g.lineCount, 8);
}

TEST(ManuIsothermReport, NormalisedGraphAndOverlays) {
  CModelSample sample("S"), other("EMPTY"), third("T");
  auto a = Isotherm(sample);
  auto empty = other.MakeData({});
  auto c = Isotherm(third);
  GADList data{a, empty, c};
  CManuIsothermReport r(static_cast<CCoordSubset*>(nullptr));
  r.selection = {0, 1, 0, 0};
  ASSERT_TRUE(r.DoPlotReport(data, 3));
  EXPECT_TRUE(r.HasNoData());
  EXPECT_TRUE(r.IsDataSetEmpty(1));
  ASSERT_EQ(r.GetSelectedOutputCount(), 2);
  EXPECT_EQ(r.GetPageTitle(0), CStr(6494u));
  EXPECT_EQ(r.GetPageTitle(1), CStr(6485u));
  CReportPageData page(CStr(u"n"));
  auto* graph = dynamic_cast<CReportGraphData*>(r.BuildPage(1, page, data, nullptr));
  ASSERT_NE(graph, nullptr);
  // Two data sets with two branches each; the empty overlay is left out.
  ASSERT_EQ(graph->GetCurves().size(), 4u);
  const CReportGraphCurve& ads = *graph->GetCurve(0);
  const CUnits& yu = DVolumeAds().GetUnits();
  // V x 760 / P: 10 cm3/g at 76 mmHg reads 100.
  EXPECT_NEAR(yu.FromDisplay(ads.GetYData()->GetNumbers()[0]), 100, 1e-9);
  // The third data set takes colour 2 of the table.
  EXPECT_EQ(graph->GetCurve(2)->GetLineColor(), 0xFF0000u);
}

TEST(ManuIsothermReport, RecordVersions) {
  CManuIsothermReport a(static_cast<CCoordSubset*>(nullptr));
  a.selection = {1, 0, 1, 1};
  a.overlays = 0;
  a.referenceValue = 250.5;
  std::stringstream bytes;
  ASSERT_TRUE(a.Save(bytes));
  EXPECT_EQ(bytes.str().size(), 19u);
  CManuIsothermReport b(static_cast<CCoordSubset*>(nullptr));
  ASSERT_TRUE(b.Load(bytes));
  EXPECT_EQ(b.selection, a.selection);
  EXPECT_EQ(b.overlays, 0);
  EXPECT_EQ(b.referenceValue, 250.5);
  std::stringstream v1;
  v1.put(1);
  v1 << std::string(80 * 2 + 8, '\0');
  for (uint16_t s : {0, 1, 0, 0, 1}) zad::WriteLE<uint16_t>(v1, s);
  zad::WriteLE(v1, 123.0);
  CManuIsothermReport c(static_cast<CCoordSubset*>(nullptr));
  ASSERT_TRUE(c.Load(v1));
  EXPECT_EQ(c.selection, (std::array<uint16_t, 4>{0, 1, 0, 0}));
  EXPECT_EQ(c.referenceValue, 123.0);
  const std::string whole = bytes.str();
  for (size_t n = 0; n + 1 < whole.size(); ++n) {
    std::stringstream cut(whole.substr(0, n));
    CManuIsothermReport r(static_cast<CCoordSubset*>(nullptr));
    EXPECT_FALSE(r.Load(cut)) << n;
  }
}
