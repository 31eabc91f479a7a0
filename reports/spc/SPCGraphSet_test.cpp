#include "reports/spc/SPCGraphSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/spc/testing/SPCReportFixture.h"

using spcreporttest::CTestSPCOpt;
using spcreporttest::MakeRecord;

namespace {

std::vector<CReportGraphData*> Graphs(const CReportPageData& page) {
  std::vector<CReportGraphData*> r;
  for (size_t i = 0; i < page.GetItemCount(); ++i)
    if (auto* g = dynamic_cast<CReportGraphData*>(page.GetItem(i))) r.push_back(g);
  return r;
}

std::vector<CReportTableData*> Tables(const CReportPageData& page) {
  std::vector<CReportTableData*> r;
  for (size_t i = 0; i < page.GetItemCount(); ++i)
    if (auto* t = dynamic_cast<CReportTableData*>(page.GetItem(i))) r.push_back(t);
  return r;
}

std::vector<std::string> Cells(const CReportTableData& t) {
  std::vector<std::string> r;
  for (size_t c = 0; c < t.GetColumnCount(); ++c) r.push_back(t.GetColumn(c)->GetCellText(0).ToUtf8());
  return r;
}

std::vector<double> Levels(const CReportGraphData& g) {
  std::vector<double> r;
  for (const auto& l : g.GetLines()) r.push_back(l->GetPolynomial().Evaluate(0));
  return r;
}

class SPCGraphSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    fm = CFileManager::Create(CStr(u"Zadoravo"));
    GetDocumentShell().SetAppFlag(CReportTypeBase::kSpcFlag);  // the program turns the SPC reports on
    opt = std::make_unique<CTestSPCOpt>(CFileSpec::FromNative(dir.File("Quality.SPC")));
    for (uint16_t id : {100, 101, 102, 103}) opt->AddVariable(id);
  }
  void TearDown() override {
    opt.reset();
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  CFileSpec File(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }
  // Records a, b, c ... in file order, one day apart, with the given values
  // of variable 100 (NaN: none) and 101 = 2 x + 1 of them.
  void Records(const std::vector<double>& v100, std::map<uint16_t, std::vector<double>> more = {}) {
    std::vector<std::shared_ptr<CSPCData>> records;
    for (size_t i = 0; i < v100.size(); ++i) {
      std::map<uint16_t, double> values;
      if (!std::isnan(v100[i])) values[100] = v100[i];
      for (auto& [id, list] : more)
        if (i < list.size() && !std::isnan(list[i])) values[id] = list[i];
      records.push_back(MakeRecord(File(std::string(1, char('a' + i)) + ".SMP"), CStr(u"S"),
                                   1700000000 + static_cast<int64_t>(i) * 86400, values));
    }
    opt->GetData().Assign(records);
  }
  std::unique_ptr<CReportPageData> Build(CSPCGraphSet& set) {
    auto page = std::make_unique<CReportPageData>(CStr(u"page"));
    set.ClearMessages();
    set.BuildInstance(0, opt->GetData(), opt->GetSampleList(), *page);
    page->LayoutPage(false);
    return page;
  }

  plat::testing::TempDir dir;
  CFileManager* fm = nullptr;
  std::unique_ptr<CTestSPCOpt> opt;
};

TEST_F(SPCGraphSetTest, ControlChartStatisticsCentreAndLimits) {
  Records({10, 12, 14});
  CSPCGraphSet& set = *opt->GraphSet(1);
  set.SetCalcType(CSPCGraphSet::kControlChart);
  set.SetSort(NSPC::kSortFile);
  set.SetYVariable(0, 100);
  set.GetControlData(0).SetCenterKind(CSPCControlData::kCenterValue);
  set.GetControlData(0).SetCenterValue(50);
  set.GetControlData(0).SetLimitKind(CSPCControlData::kLimitSigma);
  set.GetControlData(0).SetSigmaMultiple(3);
  auto page = Build(set);

  const auto graphs = Graphs(*page);
  ASSERT_EQ(graphs.size(), 1u);
  const CReportGraphData& g = *graphs[0];
  EXPECT_EQ(g.GetRect(), (CRect4{75, 0, 775, 650}));
  ASSERT_EQ(g.GetCurves().size(), 1u);
  const CReportGraphCurve& curve = *g.GetCurve(0);
  EXPECT_EQ(curve.GetXData()->GetNumbers(), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(curve.GetYData()->GetNumbers(), (std::vector<double>{10, 12, 14}));
  EXPECT_EQ(curve.GetDrawMode(), 3);
  EXPECT_EQ(curve.GetLineColor(), 0x00FF0000u);
  // Centre at the entered 50, limits about the mean 12 +- 3 x 2.
  EXPECT_EQ(Levels(g), (std::vector<double>{50, 18, 6}));
  EXPECT_EQ(g.GetLines()[0]->penStyle, 0);
  EXPECT_EQ(g.GetLines()[1]->penStyle, 1);
  EXPECT_EQ(g.GetLines()[0]->colour, 0x000000FF);
  const CReportGraphAxis* x = g.GetAxis(1);
  ASSERT_TRUE(x);
  EXPECT_FALSE(x->IsAutoMin());
  EXPECT_EQ(x->GetFixedMin(), 0);
  EXPECT_EQ(x->GetFixedMax(), 4);

  const auto tables = Tables(*page);
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(Cells(*tables[0]),
            (std::vector<std::string>{"Mean: 12", "Standard deviation: 2", "CV: 0.166667",
                                      "N: 3"}));
  EXPECT_FALSE(tables[0]->GetShowColumnTitles());
  EXPECT_EQ(tables[0]->GetAnchor(), &g);
}

TEST_F(SPCGraphSetTest, ControlChartSkipsRecordsWithoutTheValue) {
  const double none = std::nan("");
  Records({1, none, 3, none, 5});
  CSPCGraphSet& set = *opt->GraphSet(1);
  set.SetCalcType(CSPCGraphSet::kControlChart);
  set.SetSort(NSPC::kSortFile);
  set.SetYVariable(1, 100);  // graph 2 alone
  set.GetControlData(1).SetCenterKind(CSPCControlData::kCenterMean);
  auto page = Build(set);
  const auto graphs = Graphs(*page);
  ASSERT_EQ(graphs.size(), 1u);
  const CReportGraphCurve& curve = *graphs[0]->GetCurve(0);
  EXPECT_EQ(curve.GetXData()->GetNumbers(), (std::vector<double>{1, 3, 5}));
  EXPECT_EQ(graphs[0]->GetAxis(1)->GetFixedMax(), 6);
  EXPECT_EQ(Levels(*graphs[0]), (std::vector<double>{3}));
  EXPECT_EQ(Cells(*Tables(*page)[0])[3], "N: 3");
}

TEST_F(SPCGraphSetTest, ControlChartOverDatesUsesAnAutomaticAxis) {
  Records({1, 2});
  CSPCGraphSet& set = *opt->GraphSet(1);
  set.SetCalcType(CSPCGraphSet::kControlChart);
  set.SetSort(NSPC::kSortDays);
  set.SetYVariable(0, 100);
  auto page = Build(set);
  const CReportGraphData& g = *Graphs(*page)[0];
  EXPECT_TRUE(g.GetAxis(1)->IsAutoMin());
  EXPECT_EQ(g.GetCurve(0)->GetXData()->GetNumbers(), (std::vector<double>{1, 2}));
  EXPECT_EQ(g.GetAxis(1)->GetTitle().GetText().ToUtf8(), CSPCGraphSet::SortAxisTitle(NSPC::kSortDays).ToUtf8());
}

struct SRegressionCase {
  const char* name;
  std::vector<double> x, y;
  std::vector<std::string> cells;
  double slope, intercept;
};

TEST_F(SPCGraphSetTest, RegressionLineAndStatistics) {
  const SRegressionCase cases[] = {
      {"y = 2x + 1", {1, 2, 3}, {3, 5, 7}, {"Slope: 2", "Intercept: 1", "Correlation coefficient: 1", "N: 3"}, 2, 1},
      {"constant x", {2, 2, 2}, {1, 2, 3}, {"Slope: 0", "Intercept: 2", "Correlation coefficient: 0", "N: 3"}, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Records(c.x, {{101, c.y}});
    CSPCGraphSet& set = *opt->GraphSet(2);
    set.SetCalcType(CSPCGraphSet::kRegression);
    set.SetXVariable(100);
    set.SetYVariable(0, 101);
    auto page = Build(set);
    const auto graphs = Graphs(*page);
    ASSERT_EQ(graphs.size(), 1u);
    const CReportGraphCurve& curve = *graphs[0]->GetCurve(0);
    EXPECT_EQ(curve.GetXData()->GetNumbers(), c.x);
    EXPECT_EQ(curve.GetYData()->GetNumbers(), c.y);
    EXPECT_EQ(curve.GetDrawMode(), 2);
    ASSERT_EQ(graphs[0]->GetLines().size(), 1u);
    EXPECT_NEAR(graphs[0]->GetLines()[0]->GetPolynomial().Evaluate(0), c.intercept, 1e-12);
    EXPECT_NEAR(graphs[0]->GetLines()[0]->GetPolynomial().Evaluate(1), c.intercept + c.slope, 1e-12);
    EXPECT_EQ(Cells(*Tables(*page)[0]), c.cells);
  }
}

TEST_F(SPCGraphSetTest, RegressionLabelsArePositionsAmongAllRecords) {
  const double none = std::nan("");
  Records({1, none, 3}, {{101, {3, 4, 7}}});
  opt->SetLabelPoints(true);
  CSPCGraphSet& set = *opt->GraphSet(2);
  set.SetXVariable(100);
  set.SetYVariable(0, 101);
  auto page = Build(set);
  const CReportGraphCurve& curve = *Graphs(*page)[0]->GetCurve(0);
  const auto& labels = curve.GetSlot(3).data;
  ASSERT_TRUE(labels);
  ASSERT_EQ(labels->GetTexts().size(), 2u);
  EXPECT_EQ(labels->GetTexts()[0].GetText().ToUtf8(), "1");
  EXPECT_EQ(labels->GetTexts()[1].GetText().ToUtf8(), "3");
  EXPECT_EQ(curve.GetLabelPosition(), 0);
  EXPECT_EQ(curve.GetLabelColor(), curve.GetLineColor());
  EXPECT_EQ(curve.GetLabelColor(), 0x00FF0000u);  // blue
}

TEST_F(SPCGraphSetTest, RegressionOverManyRecordsCountsThemAll) {
  std::vector<double> x, y;
  for (int i = 0; i < 40000; ++i) {
    x.push_back(i % 100);
    y.push_back(2.0 * (i % 100) + 1);
  }
  Records(x, {{101, y}});
  CSPCGraphSet& set = *opt->GraphSet(2);
  set.SetXVariable(100);
  set.SetYVariable(0, 101);
  auto page = Build(set);
  EXPECT_EQ(Cells(*Tables(*page)[0])[3], "N: 40000");
}

TEST_F(SPCGraphSetTest, GraphsShareThePageHeight) {
  Records({1, 2, 3}, {{101, {2, 3, 4}}, {102, {5, 6, 7}}});
  CSPCGraphSet& set = *opt->GraphSet(1);
  set.SetCalcType(CSPCGraphSet::kControlChart);
  set.SetYVariable(0, 100);
  set.SetYVariable(2, 102);
  auto page = Build(set);
  auto graphs = Graphs(*page);
  ASSERT_EQ(graphs.size(), 2u);
  for (auto* g : graphs) EXPECT_EQ(g->GetRect().bottom - g->GetRect().top, 325);
  // The second graph follows the first graph's statistics table.
  EXPECT_EQ(graphs[1]->GetAnchor(), Tables(*page)[0]);
  set.SetYVariable(1, 101);
  page = Build(set);
  graphs = Graphs(*page);
  ASSERT_EQ(graphs.size(), 3u);
  for (auto* g : graphs) EXPECT_EQ(g->GetRect().bottom - g->GetRect().top, 216);
}

TEST_F(SPCGraphSetTest, MissingVariablesGiveMessagesInsteadOfGraphs) {
  Records({1, 2, 3});
  CSPCGraphSet& set = *opt->GraphSet(1);
  set.SetCalcType(CSPCGraphSet::kControlChart);
  set.SetYVariable(0, 150);  // not in the document's list
  set.SetYVariable(1, 100);
  auto page = Build(set);
  EXPECT_EQ(Graphs(*page).size(), 1u);
  EXPECT_EQ(set.GetMessages(), (std::vector<CStr>{CStr(IDS_SPC_VARIABLE_NOT_IN_LIST)}));

  // Nothing drawable: the messages table alone.
  set.SetYVariable(1, 0);
  page = Build(set);
  EXPECT_TRUE(Graphs(*page).empty());
  ASSERT_EQ(Tables(*page).size(), 1u);
  EXPECT_EQ(set.GetMessages().back(), CStr(IDS_SPC_NOTHING_TO_DRAW));

  // A regression without its x variable.
  set.SetCalcType(CSPCGraphSet::kRegression);
  set.SetYVariable(0, 100);
  set.SetXVariable(0);
  page = Build(set);
  EXPECT_TRUE(Graphs(*page).empty());
  EXPECT_EQ(set.GetMessages(), (std::vector<CStr>{CStr(IDS_SPC_NOTHING_TO_DRAW)}));
  set.SetXVariable(151);
  page = Build(set);
  EXPECT_EQ(set.GetMessages(),
            (std::vector<CStr>{CStr(IDS_SPC_VARIABLE_NOT_IN_LIST), CStr(IDS_SPC_NOTHING_TO_DRAW)}));
}

TEST_F(SPCGraphSetTest, AVariableWithoutValuesKeepsOnlyItsTitle) {
  Records({1, 2, 3});
  CSPCGraphSet& set = *opt->GraphSet(1);
  set.SetCalcType(CSPCGraphSet::kControlChart);
  set.SetYVariable(0, 103);
  auto page = Build(set);
  const auto graphs = Graphs(*page);
  ASSERT_EQ(graphs.size(), 1u);
  EXPECT_TRUE(graphs[0]->GetCurves().empty());
  EXPECT_FALSE(graphs[0]->GetTitleItem()->GetText().IsEmpty());
  EXPECT_TRUE(Tables(*page).empty());
}

TEST_F(SPCGraphSetTest, DisplayNameFromTheVariables) {
  CSPCGraphSet& set = *opt->GraphSet(1);
  const CStr none(IDS_SPC_NO_GRAPH_VARIABLE);
  EXPECT_EQ(set.GetDisplayName(), none);
  set.SetCalcType(CSPCGraphSet::kControlChart);
  set.SetYVariable(0, 100);
  set.SetYVariable(1, 100);
  set.SetYVariable(2, 101);
  EXPECT_EQ(set.GetDisplayName().ToUtf8(), "Var 100, Var 101");
  set.SetCalcType(CSPCGraphSet::kRegression);
  set.SetXVariable(102);
  EXPECT_EQ(set.GetDisplayName().ToUtf8(), "Var 100, Var 101 vs. Var 102");

  // Equal graph sets are numbered by the document.
  CSPCGraphSet& other = *opt->GraphSet(5);
  other.SetYVariable(0, 100);
  other.SetYVariable(1, 100);
  other.SetYVariable(2, 101);
  other.SetXVariable(102);
  EXPECT_TRUE(set.IsSameAs(&other));
  opt->NumberDuplicateGraphSets();
  EXPECT_EQ(set.GetDisplayName().ToUtf8(), "Var 100, Var 101 vs. Var 102 1");
  EXPECT_EQ(other.GetDisplayName().ToUtf8(), "Var 100, Var 101 vs. Var 102 2");
  // A control chart ignores the x variable in the comparison.
  other.SetXVariable(103);
  EXPECT_FALSE(set.IsSameAs(&other));
  set.SetCalcType(CSPCGraphSet::kControlChart);
  EXPECT_TRUE(set.IsSameAs(&other));
  EXPECT_FALSE(set.IsSameAs(nullptr));
}

TEST_F(SPCGraphSetTest, TypeIdsListIdsAndMissingVariables) {
  const struct {
    uint16_t type, list, index;
  } cases[] = {{583, 3001, 1}, {584, 3002, 2}, {594, 3012, 12}, {595, 3001, 0}, {582, 3001, 0}};
  for (const auto& c : cases) {
    CSPCGraphSet set(static_cast<CCoordSubset*>(nullptr), c.type);
    EXPECT_EQ(set.GetReportListId(), c.list) << c.type;
    EXPECT_EQ(set.GetIndex(), c.index) << c.type;
  }
  CSPCGraphSet& set = *opt->GraphSet(1);
  set.SetXVariable(140);
  set.SetYVariable(1, 100);
  set.SetYVariable(2, 141);
  EXPECT_FALSE(set.AllVariablesPresent());
  set.ClearMissingVariables();
  EXPECT_TRUE(set.AllVariablesPresent());
  EXPECT_EQ(set.GetXVariable(), 0);
  EXPECT_EQ(set.GetYVariable(1), 100);
  EXPECT_EQ(set.GetYVariable(2), 0);
  EXPECT_FALSE(set.HasNoGraphVariable());
}

TEST_F(SPCGraphSetTest, RecordRoundTripAndDamagedRecords) {
  CSPCGraphSet& set = *opt->GraphSet(3);
  set.SetCalcType(CSPCGraphSet::kControlChart);
  set.SetSort(NSPC::kSortYear);
  set.SetXVariable(102);
  set.GetXAxis().SetAutomatic(false);
  set.GetXAxis().SetRange(-5, 25);
  set.SetYVariable(0, 100);
  set.SetYVariable(2, 101);
  set.GetYAxis(2).SetAutomatic(false);
  set.GetYAxis(2).SetRange(1, 2);
  set.GetControlData(1).SetLimitKind(2);
  set.GetControlData(1).SetLimit1(7.5);
  std::stringstream out;
  ASSERT_TRUE(set.Save(out));
  const std::string bytes = out.str();

  CSPCGraphSet back(static_cast<CCoordSubset*>(nullptr), 585);
  std::stringstream in(bytes);
  ASSERT_TRUE(back.Load(in));
  EXPECT_EQ(back.GetCalcType(), CSPCGraphSet::kControlChart);
  EXPECT_EQ(back.GetSort(), NSPC::kSortYear);
  EXPECT_EQ(back.GetXVariable(), 102);
  EXPECT_FALSE(back.GetXAxis().IsAutomatic());
  EXPECT_EQ(back.GetXAxis().GetMinimum(), -5);
  EXPECT_EQ(back.GetYVariable(0), 100);
  EXPECT_EQ(back.GetYVariable(2), 101);
  EXPECT_EQ(back.GetYAxis(2).GetMaximum(), 2);
  EXPECT_TRUE(back.GetControlData(1) == set.GetControlData(1));
  // The three control data close the record: 3 x 37 bytes.
  CSPCControlData c;
  std::stringstream cd;
  c.Save(cd);
  EXPECT_EQ(cd.str().size(), 37u);

  for (size_t cut : {size_t(3), bytes.size() - 1}) {
    std::stringstream shortIn(bytes.substr(0, cut));
    CSPCGraphSet damaged(static_cast<CCoordSubset*>(nullptr), 585);
    EXPECT_FALSE(damaged.Load(shortIn)) << cut;
  }
}

TEST_F(SPCGraphSetTest, LegacySettingsPickTheirKind) {
  CSPCGraphSet& set = *opt->GraphSet(1);
  CSPCGraphSet::SLegacySettings s;
  s.sort = NSPC::kSortDays;
  s.xVariable = 7;
  s.yVariables = {8, 0, 9};
  s.control[2].SetLimitKind(1);
  set.ApplyLegacySettings(0, s);
  EXPECT_EQ(set.GetCalcType(), CSPCGraphSet::kRegression);
  EXPECT_EQ(set.GetXVariable(), 7);
  EXPECT_EQ(set.GetSort(), NSPC::kSortFile);
  EXPECT_EQ(set.GetControlData(2).GetLimitKind(), 0);
  set.Reset();
  set.ApplyLegacySettings(1, s);
  EXPECT_EQ(set.GetCalcType(), CSPCGraphSet::kControlChart);
  EXPECT_EQ(set.GetXVariable(), 0);
  EXPECT_EQ(set.GetSort(), NSPC::kSortDays);
  EXPECT_EQ(set.GetYVariable(2), 9);
  EXPECT_EQ(set.GetControlData(2).GetLimitKind(), 1);
}

}  // namespace
