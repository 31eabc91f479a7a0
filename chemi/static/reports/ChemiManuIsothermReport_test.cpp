#include "chemi/static/reports/ChemiManuIsothermReport.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "chemi/static/StatChemModels.h"
#include "chemi/static/reports/testing/ChemiModelTestSupport.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"

using namespace chemimodeltest;

namespace {

class ChemiManuIsotherm : public ChemiModelTest {
 protected:
  // The program's edition is the name its file manager is made with.
  static void Edition(const char16_t* name) {
    CFileManager::Create(CStr(name));
    CFileManager::Get()->RegisterAppName(statchemreporttest::CReportSample::kTypeId, CStr(u"Zadoravo"));
  }
  // The band's corners of a graph: its lowest and highest y.
  static std::pair<double, double> Band(const SManualGraph& g) {
    double lo = 0, hi = 0;
    for (const CQdPoint& p : g.curves.at(0).points) lo = std::min(lo, p.y), hi = std::max(hi, p.y);
    return {lo, hi};
  }
};

}  // namespace

// In the "DruxChemi" edition a free space of 10 gives the first graph an
// axis of -0.07 to 0.07 and the frame at +-0.05, a subtitle with the free
// space, and no second graph; elsewhere the tolerance is 0.0215 whatever
// the free space, and both graphs are outputs.
TEST_F(ChemiManuIsotherm, EditionAndFreeSpace) {
  CChemiManuIsothermReport r(static_cast<CCoordSubset*>(nullptr));
  struct Case {
    const char16_t* edition;
    double freeSpace, tolerance;
    uint16_t outputs;
    bool subtitle;
  } cases[] = {{u"DruxChemi", 10, 0.05, 1, true}, {u"Zadoravo", 10, 0.0215, 2, false}, {u"Zadoravo", 3, 0.0215, 2, false}};
  for (const Case& c : cases) {
    Edition(c.edition);
    r.SetupGraphs(c.freeSpace);
    const SManualGraph& g = r.GetGraph(0);
    EXPECT_NEAR(g.yMin, -1.4 * c.tolerance, 1e-15);
    EXPECT_NEAR(g.yMax, 1.4 * c.tolerance, 1e-15);
    EXPECT_EQ(g.xMax, 500);
    const auto [lo, hi] = Band(g);
    EXPECT_NEAR(lo, -c.tolerance, 1e-15);
    EXPECT_NEAR(hi, c.tolerance, 1e-15);
    ASSERT_EQ(g.curves[0].points.size(), 5u);
    EXPECT_EQ(g.curves[0].points[0].x, 80);
    EXPECT_EQ(g.curves[0].points[1].x, 480);
    EXPECT_EQ(g.curves[0].colour, 0xFF0000u);
    EXPECT_EQ(!g.subtitle.IsEmpty(), c.subtitle);
    EXPECT_NEAR(Band(r.GetGraph(1)).second, 0.013, 1e-15);
    EXPECT_EQ(r.GetOutputCount(), c.outputs);
  }
  EXPECT_NEAR(r.GetGraph(0).yMax, 0.0301, 1e-12);

  SManualGraph g;
  const double end = std::numeric_limits<double>::max();
  for (int i = 0; i < 9; ++i) g.AddCurve({1, 1, 2, 2, end, 0, 4, 4, 5, 5});
  EXPECT_EQ(g.curves.size(), 8u) << "at most eight";
  EXPECT_EQ(g.curves[0].points.size(), 2u) << "the largest double ends the points";
}

// The run draws the difference isotherm (the first analysis in the
// "DruxChemi" edition) with the band; an overlay without points is named
// in the messages and left out of the graph; with the overlay switch off
// only the sample is drawn, in black.
TEST_F(ChemiManuIsotherm, RunAndGraph) {
  auto s = Sample({{100, 0.01}, {200, 0.012}, {300, 0.011}}, {{100, 0.002}, {200, 0.003}, {300, 0.002}});
  CChemStatReportGen gen(*s, nullptr);
  CChemiManuIsothermReport r(static_cast<CCoordSubset*>(nullptr));
  ASSERT_TRUE(r.DoPlotReport(gen));
  ASSERT_TRUE(r.GetPoints(0));
  ASSERT_EQ(r.GetPoints(0)->size(), 3u);
  EXPECT_NEAR(r.GetPoints(0)->at(0).y, DVolumeAds().GetUnits().FromDisplay(0.008), 1e-12) << "first less repeat";
  EXPECT_FALSE(r.HasMessagesOutput());
  EXPECT_EQ(r.GetPageTitle(0), CStr(13444u));
  EXPECT_EQ(r.GetPageTitle(1), CStr(13445u));
  EXPECT_EQ(r.GetPageTitle(2), CStr());
  CReportModel model(CStr(u"m"));
  CReportPageData* page = model.AddPage(CStr(u"p")).get();
  auto* graph = dynamic_cast<CReportGraphData*>(r.BuildPage(0, *s, *page, &gen, nullptr));
  ASSERT_TRUE(graph);
  ASSERT_EQ(graph->GetCurves().size(), 2u) << "the isotherm and the band";
  EXPECT_EQ(graph->GetCurve(0)->GetTitle(), CStr(6491u));
  EXPECT_EQ(graph->GetCurve(1)->GetXData()->GetNumbers(), (std::vector<double>{80, 480, 480, 80, 80}));
  EXPECT_FALSE(graph->GetAxis(2)->IsAutoMin());
  EXPECT_NEAR(graph->GetAxis(2)->GetFixedMax(), 1.4 * 0.0215, 1e-15);

  Edition(u"DruxChemi");
  ASSERT_TRUE(r.DoPlotReport(gen));
  EXPECT_NEAR(r.GetPoints(0)->at(0).y, DVolumeAds().GetUnits().FromDisplay(0.01), 1e-12) << "the first analysis";
  EXPECT_EQ(r.GetOutputCount(), 1);
}

// Bodies: version 2 as written, version 1 after the legacy titles; a cut
// body or a newer version fails and leaves the reset values.
TEST_F(ChemiManuIsotherm, Bodies) {
  const std::string body = U16(0) + U16(1) + U16(0) + F64(250.5);
  CChemiManuIsothermReport r(static_cast<CCoordSubset*>(nullptr));
  for (const std::string& stored : {"\x02" + body, "\x01" + LegacyTitles() + body}) {
    std::istringstream is(stored, std::ios::binary);
    ASSERT_TRUE(r.Load(is)) << stored.size();
    EXPECT_EQ(r.showGraph[0], 0);
    EXPECT_EQ(r.showGraph[1], 1);
    EXPECT_EQ(r.overlay, 0);
    EXPECT_EQ(r.reservedValue, 250.5);
    EXPECT_EQ(is.peek(), EOF);
  }
  std::ostringstream os(std::ios::binary);
  ASSERT_TRUE(r.Save(os));
  EXPECT_EQ(os.str(), "\x02" + body);
  for (const std::string& bad : {std::string("\x02") + body.substr(0, 9), "\x03" + body}) {
    std::istringstream is(bad, std::ios::binary);
    EXPECT_FALSE(r.Load(is));
    EXPECT_EQ(r.showGraph[0], 1);
    EXPECT_EQ(r.reservedValue, 400.0);
  }
}

// In the "DruxChemi" edition the band of a run follows the sample's ambient
// free space, not its analysis free space: entered 4 cm3 ambient and 10 cm3
// analysis give a band at +-0.02 (0.5 % of 4) on an axis of +-0.028, and the
// subtitle names 4. A model without an ambient free space has none: the
// band lies at 0 and the axis scales itself.
TEST_F(ChemiManuIsotherm, DruxChemiBandFollowsTheAmbientFreeSpace) {
  struct Case {
    const char16_t* model;
    double tolerance;
    const char* subtitle;
  } cases[] = {{u"Zadoravo Chemi", 0.02, "4.0000"}, {u"DruxChemi", 0.0, "0.0000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(CStr(c.model).ToUtf8());
    Edition(u"DruxChemi");
    RegisterChemStatModels(CStr(c.model));
    auto s = Sample({{100, 0.01}, {200, 0.012}, {300, 0.011}});
    CChemStatCollFreespace& fs = s->data->GetFreeSpace();
    fs.SetMethod(CChemStatCollFreespace::kEntered);
    fs.SetEntered(10.0, 4.0);
    CChemStatReportGen gen(*s, nullptr);
    CChemiManuIsothermReport r(static_cast<CCoordSubset*>(nullptr));
    ASSERT_TRUE(r.DoPlotReport(gen));
    CReportModel model(CStr(u"m"));
    CReportPageData* page = model.AddPage(CStr(u"p")).get();
    auto* graph = dynamic_cast<CReportGraphData*>(r.BuildPage(0, *s, *page, &gen, nullptr));
    ASSERT_TRUE(graph);
    ASSERT_EQ(graph->GetCurves().size(), 2u) << "the isotherm and the band";
    const std::vector<double>& band = graph->GetCurve(1)->GetYData()->GetNumbers();
    ASSERT_EQ(band.size(), 5u);
    EXPECT_NEAR(band[2], c.tolerance, 1e-15);
    EXPECT_NEAR(band[0], -c.tolerance, 1e-15);
    if (c.tolerance > 0) {
      EXPECT_FALSE(graph->GetAxis(2)->IsAutoMin());
      EXPECT_NEAR(graph->GetAxis(2)->GetFixedMax(), 1.4 * c.tolerance, 1e-15);
    } else {
      EXPECT_TRUE(graph->GetAxis(2)->IsAutoMin());
    }
    const std::string subtitle = r.GetGraph(0).subtitle.ToUtf8();
    EXPECT_NE(subtitle.find(c.subtitle), std::string::npos) << subtitle;
  }
}
