// The Reverberi report on repeated cycles written by the fixture: its
// stored versions, the cycles it needs, a re-intrusion inside the earlier
// ones, and its tables, graphs and map.
#include "porosimetry/reports/ReverberiReport.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "models/DiffHysteresisCalc.h"
#include "porosimetry/reports/testing/PoroSampleFixture.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "tests/RecordBytes.h"

using zadtest::CRecordBytes;
using zadtest::SRawPoint;

TEST(ReverberiRecord, VersionsOneAndTwo) {
  CRecordBytes body;
  body.U16(1).U16(1);                         // selected, tables
  body.U16(1).U16(1).U16(0).U16(0).U16(1).U16(0).U16(0).U16(0).U16(1);  // kinds, all, auto
  for (int i = 0; i < 3; ++i) body.F64(10 + i).F64(1000 + i).F64(20 + i).F64(2000 + i);
  const std::string v1 = CRecordBytes().U8(1).Raw(body.Get()).Get();
  const std::string v2 = CRecordBytes().U8(2).Raw(body.Get()).F64(2).F64(3000).Get();
  for (const std::string& bytes : {v1, v2}) {
    CReverberiReport r;
    r.SetPressureRange(DJaxtilPressure(7), DJaxtilPressure(700));
    std::istringstream is(bytes);
    ASSERT_TRUE(r.Load(is));
    EXPECT_TRUE(r.m_ShowTables);
    EXPECT_EQ(1, r.m_ShowKind[0]);
    EXPECT_EQ(0, r.m_ShowKind[2]);
    EXPECT_EQ(1, r.m_AllSegments[1]);
    EXPECT_EQ(1, r.m_AutoAxis[2]);
    EXPECT_EQ(11, r.m_SegmentFrom[1].GetValue());
    EXPECT_EQ(1002, r.m_SegmentTo[2].GetValue());
    EXPECT_EQ(20, r.m_AxisFrom[0].GetValue());
    EXPECT_EQ(2002, r.m_AxisTo[2].GetValue());
    const bool two = bytes == v2;
    // A version-1 body leaves the range as it was.
    EXPECT_EQ(two ? 2 : 7, r.GetPressureRange().first.GetValue());
    EXPECT_EQ(3u, r.GetDataSetCount());
    EXPECT_EQ(CReverberiReport::kTables, r.GetDataSetKind(0));
    EXPECT_EQ(CReverberiReport::kCumulativeGraph, r.GetDataSetKind(1));
    EXPECT_EQ(CReverberiReport::kLogDiffGraph, r.GetDataSetKind(2));
    std::ostringstream os;
    ASSERT_TRUE(r.Save(os));
    EXPECT_EQ(CRecordBytes().U8(2).Raw(body.Get()).F64(two ? 2 : 7).F64(two ? 3000 : 700).Get(), os.str());
  }
  CReverberiReport fresh;
  EXPECT_EQ(0u, fresh.GetDataSetCount());
  EXPECT_FALSE(fresh.IsSelected());
}

namespace {

// Intrusion up to 10000 psia, then cycles that each extrude to a pressure
// and intrude again up to 10000.
std::vector<std::vector<SRawPoint>> Cycles(const std::vector<double>& extrusionEnds) {
  std::vector<std::vector<SRawPoint>> runs = {{{10, 0.0}, {100, 0.05}, {1000, 0.15}, {5000, 0.25}, {10000, 0.3}}};
  double v = 0.3;
  for (double end : extrusionEnds) {
    const double low = v - 0.05;
    runs.push_back({{5000, v - 0.01}, {end * 2, v - 0.03}, {end, low}});
    runs.push_back({{end, low}, {end * 3, low + 0.02}, {3000, low + 0.04}, {10000, v + 0.005}});
    v += 0.005;
  }
  return runs;
}

class ReverberiOnData : public zadtest::PoroSampleFixture {
 protected:
  bool Calculate(CReverberiReport& r) {
    CJaxtilPreparedData data(sample.get(), &r);
    data.Compute(false);
    return r.Calculate(data);
  }
};

}  // namespace

TEST_F(ReverberiOnData, CyclesItNeedsAndReIntrusionsInsideTheEarlierOnes) {
  struct SCase {
    const char* what;
    std::vector<double> ends;
    bool drop4th;  // leaves out the last re-intrusion: four segments
    bool ok;
    unsigned message;
    size_t pairs;
  } cases[] = {
      {"five segments", {1000, 100}, false, true, 0, 1},
      {"four segments", {1000, 100}, true, false, CReverberiReport::IDS_TOO_FEW_CYCLES, 0},
      // The second re-intrusion starts inside the first: the first gives
      // way and one curve is left.
      {"second inside first", {100, 1000}, false, false, CReverberiReport::IDS_TOO_FEW_CYCLES, 0},
      {"third inside second", {1000, 100, 500}, false, false, CReverberiReport::IDS_INSIDE_PREVIOUS, 0},
      {"seven segments", {1000, 100, 20}, false, true, 0, 2},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto runs = Cycles(c.ends);
    if (c.drop4th) runs.pop_back();
    SetRuns(runs);
    CReverberiReport r;
    EXPECT_EQ(c.ok, Calculate(r));
    EXPECT_EQ(c.ok, r.HasValidCalc());
    if (c.ok) {
      EXPECT_FALSE(r.HasMessages());
      ASSERT_EQ(c.pairs, r.GetCalc()->GetPairs().size());
    } else {
      ASSERT_EQ(1u, r.GetMessages().size());
      EXPECT_EQ(CStr(c.message), r.GetMessages()[0]);
      CReportModel model(CStr(u"r"));
      auto page = model.AddPage(CStr(u"p"));
      CJaxtilPreparedData data(sample.get(), &r);
      EXPECT_NE(nullptr, dynamic_cast<CReportTableData*>(r.BuildPage(0, data, *page, nullptr)));
    }
  }
}

TEST_F(ReverberiOnData, TablesGraphsAndMapOfFiveSegments) {
  SetRuns(Cycles({1000, 100}));
  CReverberiReport r;
  r.m_ShowTables = true;
  r.m_ShowKind = {1, 1, 1};
  r.m_AllSegments = {1, 0, 1};
  // The log-differential graph's segment range leaves the pair out.
  r.m_SegmentFrom[1] = DHGPoreSize(5);
  r.m_SegmentTo[1] = DHGPoreSize(10);
  ASSERT_TRUE(Calculate(r));
  const CReverberiCalc::SPair& pair = r.GetCalc()->GetPairs().at(0);
  ASSERT_FALSE(pair.points.empty());
  CJaxtilPreparedData data(sample.get(), &r);
  CReportModel model(CStr(u"r"));
  ASSERT_EQ(4u, r.GetDataSetCount());
  EXPECT_EQ(CStr(u"Reverberi Tables"), r.GetPageTitle(0));
  EXPECT_EQ(CStr(u"Reverberi Log Differential Map"), r.GetPageTitle(3));

  auto tables = model.AddPage(r.GetPageTitle(0));
  auto* table = dynamic_cast<CReportTableData*>(r.BuildPage(0, data, *tables, nullptr));
  ASSERT_NE(nullptr, table);
  EXPECT_EQ(6u, table->GetColumnCount());
  // The ratio column prints two decimals.
  const auto& ratioColumn = *table->GetColumn(1);
  ASSERT_GT(ratioColumn.GetData()->GetCount(), 0u);
  for (size_t i = 0; i < ratioColumn.GetData()->GetCount(); ++i) {
    const std::string text = ratioColumn.GetCellText(i).ToUtf8();
    const size_t dot = text.find('.');
    ASSERT_NE(std::string::npos, dot) << text;
    EXPECT_EQ(2u, text.size() - dot - 1) << text;
  }

  auto cumulative = model.AddPage(r.GetPageTitle(1));
  auto* g0 = dynamic_cast<CReportGraphData*>(r.BuildPage(1, data, *cumulative, nullptr));
  ASSERT_NE(nullptr, g0);
  ASSERT_EQ(1u, g0->GetCurves().size());
  EXPECT_TRUE(g0->GetAxis(1)->reversed);
  EXPECT_FALSE(g0->GetAxis(1)->IsLinear());
  EXPECT_FALSE(g0->GetAxis(1)->IsAutoMin()) << "the kind's own axis range";
  EXPECT_EQ(pair.points.size(), g0->GetCurve(0)->GetXData()->GetCount());

  auto logDiff = model.AddPage(r.GetPageTitle(2));
  auto* g1 = dynamic_cast<CReportGraphData*>(r.BuildPage(2, data, *logDiff, nullptr));
  ASSERT_NE(nullptr, g1);
  EXPECT_EQ(0u, g1->GetCurves().size()) << "filtered out by its segment range";

  auto mapPage = model.AddPage(r.GetPageTitle(3));
  auto* map = dynamic_cast<CReportGraphData*>(r.BuildPage(3, data, *mapPage, nullptr));
  ASSERT_NE(nullptr, map);
  CReportGraphExtraData* extra = map->GetExtraData();
  ASSERT_NE(nullptr, extra);
  EXPECT_EQ(200u, extra->GetFirstColumn()->GetCount());
  EXPECT_EQ(1u, extra->GetSecondColumn()->GetCount());
  EXPECT_EQ(pair.endX, extra->GetSecondColumn()->GetNumbers().at(0));
  ASSERT_EQ(1u, extra->GetColumnCount());
  EXPECT_EQ(200u, extra->GetColumn(0)->GetCount());
  ASSERT_TRUE(map->HasAxis(4));
  // The grid runs from the largest size of the rows to the smallest.
  const std::vector<double> grid = r.BuildLogSizeGrid();
  EXPECT_EQ(pair.points.front().x, grid.front());
  EXPECT_EQ(pair.points.back().x, grid.back());
  for (size_t i = 1; i < grid.size(); ++i) EXPECT_LT(grid[i], grid[i - 1]);

  // An interactive editor shows every pair on self-scaling axes.
  r.m_inInteractiveEditor = true;
  CReportGraphData shown;
  r.SetupKindGraph(shown, 1);
  r.FillKindGraph(shown, 1);
  EXPECT_EQ(1u, shown.GetCurves().size());
  EXPECT_TRUE(shown.GetAxis(1)->IsAutoMin());
}

TEST(ReverberiRatio, AFractionWithTwoDecimalsBetweenZeroAndOne) {
  const CFmtNum& f = CReverberiReport::RatioFormat();
  EXPECT_EQ(0.0, f.minimum);
  EXPECT_EQ(1.0, f.maximum);
  EXPECT_EQ(1.0, f.defaultValue);
  EXPECT_EQ(4, f.editSpec.width);
  EXPECT_EQ(2, f.editSpec.decimals);
  EXPECT_EQ(0, f.displaySpec.width);
  EXPECT_EQ(CStr(u"0.46"), f.Format(0.45678));
  EXPECT_EQ(CStr(u"1.00"), f.FormatField(1.0));
  EXPECT_TRUE(f.IsInRange(0.5));
  EXPECT_FALSE(f.IsInRange(1.2));
}

TEST(ReverberiGrid, EndsThatDisplayAlikeGiveTheWholeFormatRange) {
  CReverberiReport r;
  const std::vector<double> grid = r.BuildLogSizeGrid();
  ASSERT_EQ(200u, grid.size());
  EXPECT_EQ(NHgPoro::HGPoreSizeFmt().maximum, grid.front());
  EXPECT_EQ(NHgPoro::HGPoreSizeFmt().minimum, grid.back());
}

TEST(ReverberiOptions, RowsFollowTheSwitchesAndTheSizeWord) {
  CReverberiReport r;
  r.m_ShowKind = {1, 0, 1};
  r.m_AllSegments = {0, 0, 1};
  r.m_AutoAxis = {1, 0, 0};
  const auto selection = UnitSelection_Poresize();
  ASSERT_NE(nullptr, selection);
  const int32_t before = selection->GetCurrent();
  for (const int32_t choice : {2, 3}) {
    selection->Select(choice);
    CReportModel model(CStr(u"r"));
    auto page = model.AddPage(CStr(u"options"));
    auto* table = dynamic_cast<CReportTableData*>(r.AddOptionsTable(true, *page, nullptr));
    ASSERT_NE(nullptr, table);
    const auto& labels = table->GetColumn(0)->GetData()->GetTexts();
    // Tables; kind 0 with its segment range (not all) and no axis range
    // (automatic); kind 1 alone; kind 2 with all segments and its axis range.
    ASSERT_EQ(10u, labels.size());
    const std::string first = labels[1].GetText().ToUtf8();
    EXPECT_NE(std::string::npos, first.find(choice == 3 ? "radius" : "diameter")) << first;
    EXPECT_EQ(CStr(static_cast<unsigned>(CReverberiReport::IDS_RANGE)), labels[3].GetText());
  }
  selection->Select(before);
}
