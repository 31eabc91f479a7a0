// Pictures of the BET and t-plot graphs of MCM-41 as the report windows draw
// them: the transform plot with its line, the isotherm with the BET curve and
// the t-plot. Each is drawn off-screen and saved as a PNG beside the test's
// files (ZAD_GRAPH_PICTURES names a folder to keep them in).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gasads/reports/BETTestSupport.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/DrawTargets.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/output/GraphDraw.h"

using namespace bettest;

namespace {

// Pixels in the plot that are neither white nor black nor grey: the curves.
long ColouredPixels(const plat::ImageBuffer& img) {
  long n = 0;
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) {
      const plat::Color c = img.GetPixel(x, y);
      const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
      n += (std::abs(r - g) > 40 || std::abs(g - b) > 40 || std::abs(r - b) > 40) ? 1 : 0;
    }
  return n;
}

}  // namespace

TEST(GasAdsBetReportGraphs, McmFortyOneGraphsAreDrawn) {
  plat::testing::TempDir dir;
  const char* keep = std::getenv("ZAD_GRAPH_PICTURES");
  const std::string folder = keep && *keep ? keep : dir.Path();
  CTestSample sample("MCM41");
  auto gad = sample.MakeData(ReferenceIsotherm("MCM-41_N2_77.355.csv"));
  GADList data = DataSets(gad);
  CBETReportType& bet = sample.Bet();
  bet.outputs = {0, 1, 1, 1};
  ASSERT_TRUE(bet.DoPlotReport(data, 1));
  CTPlotReportType& t = sample.TPlot();
  t.tableFlag = 0;
  ASSERT_TRUE(t.DoPlotReport(data, 1));

  struct Graph {
    const char* name;
    CReportType* type;
  } graphs[] = {{"bet_transform", &bet}, {"bet_isotherm", &bet}, {"tplot", &t}};
  uint16_t betPage = 0;
  for (const Graph& g : graphs) {
    SCOPED_TRACE(g.name);
    CReportPageData page(CStr(u"p"));
    const uint16_t p = g.type == &bet ? betPage++ : 0;
    auto* graph = dynamic_cast<CReportGraphData*>(g.type->BuildPage(p, page, data, nullptr));
    ASSERT_NE(graph, nullptr);
    plat::ImageBuffer img(800, 600);
    {
      auto dc = img.Begin();
      DrawReportGraph(*dc, *graph, plat::Rect{0, 0, 800, 600});
    }
    EXPECT_GT(ColouredPixels(img), 200);
    EXPECT_TRUE(img.SavePng(plat::JoinPath(folder, std::string(g.name) + ".png")));
  }
}
