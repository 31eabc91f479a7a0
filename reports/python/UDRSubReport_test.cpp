#include "reports/python/UDRSubReport.h"

#include <gtest/gtest.h>

#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTables.h"
#include "reports/python/PyTestSupport.h"

namespace {

std::shared_ptr<SUDRGraph> Graph(const char16_t* title, std::vector<SUDRCurve> curves) {
  auto g = std::make_shared<SUDRGraph>();
  g->title = title;
  g->xLabel = u"x";
  g->yLabel = u"y";
  g->yyLabel = u"yy";
  g->curves = std::move(curves);
  return g;
}
SUDRCurve Curve(bool onY = true, int32_t color = -1, int32_t symbol = 12) {
  SUDRCurve c;
  c.name = u"c";
  c.points = {{1, 2}, {3, 4}};
  c.onYAxis = onY;
  c.color = color;
  c.symbol = symbol;
  return c;
}

CReportGraphData* BuildOnPage(CReportPageData& page, const SUDRGraph& g, CReportDataItemBase* after = nullptr) {
  SUDREntry e;
  e.graph = std::make_shared<SUDRGraph>(g);
  return dynamic_cast<CReportGraphData*>(MakeUDRReportItem(nullptr, e, &page, after, true));
}

TEST(UDRReportItems, GraphAxesScalesAndCurveStyles) {
  CReportModel model(CStr(u"m"));
  auto page = model.AddPage(CStr(u"p"));

  // All curves on the y axis: no yy axis. A linear axis without a minimum
  // starts at 0; a logarithmic one keeps the framework's own minimum.
  SUDRGraph g = *Graph(u"G", {Curve(true, -1, 12), Curve(true, -1, 11)});
  g.yLinear = 0;
  g.xRange.maxAuto = 0;
  g.xRange.max = 5;
  CReportGraphData* item = BuildOnPage(*page, g);
  ASSERT_TRUE(item);
  EXPECT_FALSE(item->HasAxis(3));
  EXPECT_TRUE(item->GetAxis(1)->IsLinear());
  EXPECT_DOUBLE_EQ(item->GetAxis(1)->GetFixedMin(), 0.0);
  EXPECT_DOUBLE_EQ(item->GetAxis(1)->GetFixedMax(), 5.0);
  EXPECT_FALSE(item->GetAxis(1)->IsAutoMax());
  EXPECT_FALSE(item->GetAxis(2)->IsLinear());
  EXPECT_DOUBLE_EQ(item->GetAxis(2)->GetFixedMin(), CReportGraphAxis(2, 2).GetFixedMin());
  EXPECT_EQ(item->GetRect().bottom, 650);
  EXPECT_EQ(item->GetViewFlag(), 1);
  // The first automatic colour is a pale palette colour 0, the second palette 1.
  ASSERT_EQ(item->GetCurves().size(), 2u);
  EXPECT_EQ(item->GetCurve(0)->GetLineColor(), PaleColor(GetSeriesColor(0), 0.4f));
  EXPECT_EQ(item->GetCurve(1)->GetLineColor(), GetSeriesColor(1));
  // Symbol 12 is automatic (the series symbol); 11 is "no marker" itself.
  EXPECT_EQ(item->GetCurve(0)->GetSymbol(), GetSeriesSymbol(0));
  EXPECT_EQ(item->GetCurve(1)->GetSymbol(), 11);
  EXPECT_EQ(item->GetCurve(0)->GetXData()->GetNumbers().size(), 2u);

  // One curve on the yy axis adds it with the yy label; a graph after
  // another item is 630 tall.
  CReportGraphData* second = BuildOnPage(*page, *Graph(u"H", {Curve(true, 255), Curve(false, 255)}), item);
  ASSERT_TRUE(second);
  ASSERT_TRUE(second->HasAxis(3));
  EXPECT_EQ(second->GetAxis(3)->GetTitle().GetText(), CStr(u"yy"));
  EXPECT_EQ(second->GetCurve(1)->GetYAxis(), 3);
  EXPECT_EQ(second->GetCurve(0)->GetLineColor(), 255u);
  EXPECT_EQ(second->GetRect().bottom, 630);
  EXPECT_EQ(second->GetAnchor(), item);
}

TEST(UDRReportItems, MarkerCodesMapToFrameworkSymbols) {
  const int expected[] = {7, 4, 8, 2, 3, 5, 6, 9, 10, 11, 12};
  for (int m = 0; m <= 10; ++m) EXPECT_EQ(UDRSymbolOfMarker(m), expected[m]) << m;
  EXPECT_EQ(UDRSymbolOfMarker(11), 12);
  EXPECT_EQ(UDRSymbolOfMarker(-1), 12);
}

TEST(UDRReportItems, TableSectionsAlignmentsAndWidths) {
  CReportModel model(CStr(u"m"));
  auto page = model.AddPage(CStr(u"p"));
  auto t = std::make_shared<SUDRTable>();
  t->title = u"T";
  SUDRTable::SSection a;
  a.name = u"first";
  a.columns = {{u"L", u"l", u"1"},
               {u"C", u"c", u"2"},
               {u"Upper", u"C", u"3"},
               {u"Long", u"r", u"a much longer cell text than any other in this table"}};
  SUDRTable::SSection b;
  b.name = u"second";
  b.columns = {{u"only", u"r", u"x", u"y"}};
  t->sections = {a, b};
  SUDREntry e;
  e.table = t;
  CReportDataItemBase* last = MakeUDRReportItem(nullptr, e, page.get(), nullptr, true);
  ASSERT_EQ(page->GetItemCount(), 2u);
  auto* first = dynamic_cast<CReportTableData*>(page->GetItem(0));
  auto* secondTable = dynamic_cast<CReportTableData*>(page->GetItem(1));
  ASSERT_TRUE(first && secondTable);
  EXPECT_EQ(last, secondTable);
  EXPECT_EQ(secondTable->GetAnchor(), first);
  ASSERT_EQ(first->GetColumnCount(), 4u);
  EXPECT_EQ(first->GetColumn(0)->alignment, 0);
  EXPECT_EQ(first->GetColumn(1)->alignment, 1);
  EXPECT_EQ(first->GetColumn(2)->alignment, 2);  // "C" is not the module's lower-case "c"
  EXPECT_EQ(first->GetColumn(3)->alignment, 2);
  EXPECT_EQ(first->GetColumn(0)->GetData()->GetTexts().size(), 1u);
  // The long column takes the free width; the short ones keep 100.
  EXPECT_EQ(first->GetColumn(0)->width, 100);
  EXPECT_GT(first->GetColumn(3)->width, 100);
  EXPECT_LE(first->GetColumn(3)->width, 775 - 75 + 1 - 300);
}

TEST(UDRReportItems, SummaryAndOutputEntries) {
  CReportModel model(CStr(u"m"));
  auto page = model.AddPage(CStr(u"p"));
  NPyTest::CMessagesReport report;
  auto s = std::make_shared<SUDRSummary>();
  s->title = u"S";
  s->sections = {{u"one", {{u"a", u"1"}, {u"b", u"2"}}}, {u"two", {{u"c", u"3"}}}};
  SUDREntry se;
  se.summary = s;
  CReportDataItemBase* last = MakeUDRReportItem(&report, se, page.get(), nullptr, true);
  ASSERT_EQ(page->GetItemCount(), 2u);
  auto* table = dynamic_cast<CReportTableData*>(page->GetItem(0));
  ASSERT_TRUE(table);
  EXPECT_EQ(table->GetTitleText(), CStr(u"one"));
  EXPECT_EQ(page->GetItem(1)->GetAnchor(), page->GetItem(0));
  EXPECT_EQ(last, page->GetItem(1));

  // An output entry's message goes to the messages table; an empty one adds nothing.
  SUDREntry quiet;
  quiet.output = std::make_shared<SUDROutput>();
  EXPECT_EQ(MakeUDRReportItem(&report, quiet, page.get(), last, true), last);
  SUDREntry loud;
  loud.output = std::make_shared<SUDROutput>();
  loud.output->message = u"warning text";
  CReportDataItemBase* messages = MakeUDRReportItem(&report, loud, page.get(), last, true);
  ASSERT_NE(messages, last);
  ASSERT_EQ(report.GetMessages().size(), 1u);
  EXPECT_EQ(report.GetMessages()[0], CStr(u"warning text"));

  // Python unusable: every entry becomes the messages table.
  SUDREntry graph;
  graph.graph = Graph(u"G", {Curve()});
  const size_t before = page->GetItemCount();
  CReportDataItemBase* placeholder = MakeUDRReportItem(&report, graph, page.get(), nullptr, false);
  EXPECT_EQ(page->GetItemCount(), before + 1);
  EXPECT_TRUE(dynamic_cast<CReportTableData*>(placeholder));
}

TEST(UDROutputTitles, SameTitlesAreNumberedByKind) {
  UDRSubReportSet set;
  for (auto& s : set) s = std::make_shared<CUDRSubReport>();
  auto summary = [](const char16_t* t) {
    auto s = std::make_shared<SUDRSummary>();
    s->title = t;
    return s;
  };
  auto table = std::make_shared<SUDRTable>();
  table->title = u"Results";
  set[0]->AddSummary(summary(u"Results"));
  set[0]->AddGraph(Graph(u"Results", {Curve()}));
  set[2]->AddSummary(summary(u"Results"));
  set[2]->AddTable(table);
  set[4]->AddSummary(summary(u"Alone"));
  const CStr s(IDS_UDR_KIND_SUMMARY), g(IDS_UDR_KIND_GRAPH), t(IDS_UDR_KIND_TABLE);
  struct {
    int n;
    CStr title;
  } cases[] = {{0, CStr(u"Results (") + s + CStr(u" 1)")},
               {1, CStr(u"Results (") + g + CStr(u")")},
               {2, CStr(u"Results (") + s + CStr(u" 2)")},
               {3, CStr(u"Results (") + t + CStr(u")")},
               {4, CStr(u"Alone")},
               {5, CStr()}};
  for (const auto& c : cases) EXPECT_EQ(GetUDROutputTitle(set, c.n), c.title) << c.n;
  EXPECT_EQ(GetUDROutputCount(set), 5);
  EXPECT_EQ(GetUDROutputEntry(set, 3).GetTitleAndKind().second, SUDREntry::kTable);
  EXPECT_EQ(GetUDROutputEntry(set, 9).GetTitleAndKind().second, SUDREntry::kNone);
  EXPECT_EQ(set[0]->GetGraphCount(), 1u);
  EXPECT_TRUE(set[2]->GetSummary(0));
  EXPECT_FALSE(set[2]->GetSummary(1));
}

}  // namespace
