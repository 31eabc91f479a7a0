#include "particle/reports/RowGraphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <vector>

#include "core/StreamUtil.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "particle/CumulativeVsSize.h"
#include "particle/PreparedData.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"

namespace {

using namespace NPartlib;

std::shared_ptr<CBasePreparedTestData> Prepared(const std::vector<double>& sizes, const std::vector<double>& values) {
  CCumulativeVsSize table(3);
  table.Assign(3, values, sizes);
  return CBasePreparedTestData::CreateFromTable(table, 1.0);
}

// Three tests in slots 0, 2 and 3.
CPreparedData ThreeTests() {
  CPreparedData data;
  data.AddTest(Prepared({1, 2, 4, 8}, {1.0, 0.8, 0.3, 0.0}));
  data.AddTest(nullptr);
  data.AddTest(Prepared({1, 2, 4, 8}, {1.0, 0.7, 0.2, 0.0}));
  data.AddTest(Prepared({1, 2, 4, 8}, {1.0, 0.6, 0.1, 0.0}));
  return data;
}

CReportGraphData* GraphOf(const CReportPageData& page) {
  for (auto it = page.ItemsBegin(); it != page.ItemsEnd(); ++it)
    if (auto* g = dynamic_cast<CReportGraphData*>(it->get())) return g;
  return nullptr;
}

std::vector<CStr> Texts(const CReportPageData& page) {
  std::vector<CStr> got;
  for (auto it = page.ItemsBegin(); it != page.ItemsEnd(); ++it)
    if (auto* t = dynamic_cast<CReportTextData*>(it->get())) got.push_back(t->GetText());
  return got;
}

TEST(RowGraphs, CumulativeCurveThroughTheGridAndItsMirroredAxis) {
  CPreparedData data = ThreeTests();
  CPartReportOpt options;
  options.SetTestSelection(2);
  CCumulativeGraph graph(options, nullptr);
  graph.GetGraphOpt().SetOverlayType(0);
  CReportPageData page(CStr(u"g"));
  graph.BuildDataPage(data, page, nullptr);
  CReportGraphData* g = GraphOf(page);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->GetRect().bottom - g->GetRect().top, 650);
  ASSERT_EQ(g->GetCurves().size(), 1u);
  const CReportGraphCurve* c = g->GetCurve(0);
  // The low size of every grid point against the test's cumulative value.
  EXPECT_EQ(c->GetXData()->GetNumbers(), (std::vector<double>{1, 2, 4, 8}));
  EXPECT_EQ(c->GetYData()->GetNumbers(), (std::vector<double>{1.0, 0.7, 0.2, 0.0}));
  CReportGraphAxis* x = g->GetAxis(1);
  CReportGraphAxis* y = g->GetAxis(2);
  ASSERT_TRUE(x && y);
  EXPECT_FALSE(x->IsLinear());
  EXPECT_TRUE(y->IsLinear());
  EXPECT_FALSE(y->IsAutoMin());
  EXPECT_DOUBLE_EQ(y->GetFixedMin(), 0.0);
  const int before = UnitSelection_Cumulative()->GetCurrent();
  UnitSelection_Cumulative()->Select(7);
  EXPECT_TRUE(y->GetMirrorLink().Applies());
  EXPECT_NEAR(y->ToDisplay(0.25), y->GetUnits().ToDisplay(0.75), 1e-12);
  UnitSelection_Cumulative()->Select(before);

  // The spread is never mirrored; differences and probabilities are negated.
  const struct {
    CRowVariable v;
    bool linked;
    double total;
  } links[] = {{CRowVariable(4, 0), true, 1.0},  {CRowVariable(4, 1), false, 0.0}, {CRowVariable(6, 0), true, 0.0},
               {CRowVariable(15, 0), true, 0.0}, {CRowVariable(5, 0), false, 0.0}};
  for (const auto& l : links) {
    CReportGraphAxis axis(2, 2);
    SetupValueAxis(axis, l.v);
    EXPECT_EQ(axis.GetMirrorLink().selection != nullptr, l.linked) << l.v.GetType() << "/" << l.v.GetOption();
    if (l.linked) {
      EXPECT_EQ(axis.GetMirrorLink().choice, 7);
      EXPECT_DOUBLE_EQ(axis.GetMirrorLink().total, l.total);
    }
  }

  // Compact reports draw 216 units high; phi sizes go on a linear axis.
  graph.SetCompact(true);
  graph.GetGraphOpt().SetXAxisKind(1);
  CReportPageData compact(CStr(u"c"));
  graph.BuildDataPage(data, compact, nullptr);
  g = GraphOf(compact);
  EXPECT_EQ(g->GetRect().bottom - g->GetRect().top, 216);
  EXPECT_TRUE(g->GetAxis(1)->IsLinear());
}

TEST(RowGraphs, OverlaysOfOtherTestsAndOfASecondQuantity) {
  CPreparedData data = ThreeTests();
  CPartReportOpt options;
  const struct {
    uint16_t test;
    std::vector<CStr> titles;
  } cases[] = {
      {10, {CStr(15908u), CStr(u"Test 1"), CStr(u"Test 3"), CStr(u"Test 4")}},
      {2, {CStr(u"Test 3"), CStr(u"Test 1"), CStr(u"Test 4")}},
  };
  for (const auto& c : cases) {
    options.SetTestSelection(c.test);
    CCumulativeGraph graph(options, nullptr);
    graph.GetGraphOpt().SetOverlayType(1);
    CReportPageData page(CStr(u"o"));
    graph.BuildDataPage(data, page, nullptr);
    CReportGraphData* g = GraphOf(page);
    std::vector<CStr> titles;
    for (const auto& curve : g->GetCurves()) titles.push_back(curve->GetTitle());
    EXPECT_EQ(titles, c.titles) << c.test;
  }

  // The cumulative curve as second quantity: on the frequency graph it gets
  // an axis of its own from 0, on the cumulative graph it shares the axis.
  options.SetTestSelection(9);
  CFrequencyGraph frequency(options, nullptr);
  EXPECT_EQ(frequency.GetGraphOpt().GetOverlayType(), 3);
  EXPECT_EQ(frequency.GetGraphOpt().GetPlotType(), 1);
  CReportPageData page(CStr(u"f"));
  frequency.BuildDataPage(data, page, nullptr);
  CReportGraphData* g = GraphOf(page);
  ASSERT_EQ(g->GetCurves().size(), 2u);
  EXPECT_EQ(g->GetCurve(0)->GetDrawMode(), 0);
  EXPECT_EQ(g->GetCurve(1)->GetYAxis(), 3);
  ASSERT_TRUE(g->HasAxis(3));
  EXPECT_FALSE(g->GetAxis(3)->IsAutoMin());
  EXPECT_DOUBLE_EQ(g->GetAxis(3)->GetFixedMin(), 0.0);

  CCumulativeGraph cumulative(options, nullptr);
  cumulative.GetGraphOpt().SetOverlayType(3);
  CReportPageData page2(CStr(u"c"));
  cumulative.BuildDataPage(data, page2, nullptr);
  g = GraphOf(page2);
  ASSERT_EQ(g->GetCurves().size(), 2u);
  EXPECT_EQ(g->GetCurve(1)->GetYAxis(), 2);
  EXPECT_FALSE(g->HasAxis(3));

  // The Rosin-Rammler graph draws no overlay and lists no options.
  CRosinRammlerGraph rr(options, nullptr);
  rr.GetGraphOpt().SetOverlayType(1);
  CReportPageData page3(CStr(u"r"));
  rr.BuildDataPage(data, page3, nullptr);
  EXPECT_EQ(GraphOf(page3)->GetCurves().size(), 1u);
  EXPECT_EQ(rr.BuildOptionsTable(page3, true, nullptr), nullptr);
  EXPECT_EQ(rr.GetGraphOpt().GetDistType(), 3);
}

TEST(RowGraphs, MissingComparisonFilesAreSaidOnThePage) {
  CPreparedData data = ThreeTests();
  CPartReportOpt options;
  options.GetReferenceList().GetEditable(0)->File = CFileSpec(CStr(u"/nonexistent/ref.SMP"));
  options.GetSpecList().GetEditable(0)->File = CFileSpec(CStr(u"/nonexistent/upper.SMP"));
  CDiffFromRefGraph diff(options, nullptr);
  COutOfSpecGraph out(options, nullptr);
  const struct {
    CRowGraphDesc* graph;
    std::vector<unsigned> ids;
  } cases[] = {{&diff, {16600}}, {&out, {16601, 16602}}};
  for (const auto& c : cases) {
    CReportPageData page(CStr(u"m"));
    c.graph->BuildDataPage(data, page, nullptr);
    EXPECT_TRUE(GraphOf(page)->GetCurves().empty());
    const auto texts = Texts(page);
    for (unsigned id : c.ids) EXPECT_NE(std::find(texts.begin(), texts.end(), CStr(id)), texts.end()) << id;
  }
  EXPECT_EQ(options.GetRefFile().GetLockCount(), 0u);
}

TEST(RowGraphs, GraphOptionsRecordsOfBothVersions) {
  CPartReportOpt options;
  CFrequencyGraph graph(options, nullptr);
  graph.GetGraphOpt().SetXAxisKind(2);
  std::ostringstream os;
  ASSERT_TRUE(graph.Write(os));
  CFrequencyGraph back(options, nullptr);
  back.GetGraphOpt().SetXAxisKind(0);
  std::istringstream is(os.str());
  ASSERT_TRUE(back.Read(is));
  EXPECT_EQ(back.GetGraphOpt().GetXAxisKind(), 2);
  EXPECT_EQ(back.GetGraphOpt().GetOverlayType(), 3);
  // Cut anywhere inside the options, the report does not read.
  const std::string full = os.str();
  for (size_t cut : {size_t(1), size_t(3), full.size() - 1}) {
    CFrequencyGraph bad(options, nullptr);
    std::istringstream in(full.substr(0, cut));
    EXPECT_FALSE(bad.Read(in)) << cut;
  }
}

}  // namespace
