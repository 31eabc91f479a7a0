#include "porosimetry/reports/HgReportRun.h"
#include "porosimetry/reports/PorosimetryGraph.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "reports/framework/ReportTableData.h"
#include "porosimetry/reports/PorosimetryTable.h"
#include "core/UnitTypes.h"
#include "core/StreamUtil.h"
#include "platform/FileSystem.h"
#include "porosimetry/reports/testing/PoroSampleFixture.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"

namespace {

void U16(std::string& b, uint16_t v) { b.append(reinterpret_cast<const char*>(&v), 2); }
void F64(std::string& b, double v) { b.append(reinterpret_cast<const char*>(&v), 8); }
std::string Axis(const CGraphAxisOptions& o) {
  std::ostringstream os;
  CGraphAxisOptions copy(o);
  WriteNestedRecord(os, copy);
  return os.str();
}

struct SBody {
  uint8_t version;
  uint16_t overlay;
  std::string bytes;
};

// A stored graph of the given version (fields of later versions left
// out): selected, points off, connect on, histogram on, linear x on
// pressure, second x pore size, log-differential y, two intrusion choices.
SBody Stored(uint8_t v, uint16_t overlay, const CGraphAxisOptions& x, const CGraphAxisOptions& x2,
             const CGraphAxisOptions& y) {
  std::string b(1, static_cast<char>(v));
  U16(b, 1);
  U16(b, 0);
  U16(b, 1);
  if (v >= 4) U16(b, 1);
  U16(b, 0);
  U16(b, 0);
  if (v >= 5) U16(b, 2);
  U16(b, 3);
  U16(b, overlay);
  U16(b, 2);
  U16(b, 0);
  b += Axis(x);
  if (v >= 5) b += Axis(x2);
  b += Axis(y);
  if (v >= 6) {
    F64(b, 1.5);
    F64(b, 5000);
  }
  if (v >= 7) {
    F64(b, 10);
    F64(b, 1e6);
  }
  if (v >= 8) {
    F64(b, 20);
    F64(b, 3e6);
  }
  if (v >= 7) U16(b, 1);
  return {v, overlay, b};
}

}  // namespace

TEST(PorosimetryGraph, StoredVersionsReadWithTheirDefaultsAndOverlayRemap) {
  CGraphAxisOptions x = CPorosimetryGraph::DefaultXAxis(0);
  x.SetAutomatic(false);
  x.SetRange(2, 40000);
  const CGraphAxisOptions x2 = CPorosimetryGraph::DefaultSecondXAxis(2);
  const CGraphAxisOptions y = CPorosimetryGraph::DefaultYAxis(3);
  struct SCase {
    uint8_t version;
    uint16_t stored, read;
  };
  const SCase cases[] = {{1, 6, 8}, {1, 7, 9}, {1, 5, 5}, {2, 7, 8}, {2, 6, 6}, {3, 7, 7}, {4, 3, 3}, {8, 9, 9}};
  for (const SCase& c : cases) {
    const SBody body = Stored(c.version, c.stored, x, x2, y);
    CPorosimetryGraph g(1, 0, 0, 3, nullptr, false);
    std::istringstream in(body.bytes);
    ASSERT_TRUE(g.Load(in)) << int(c.version);
    EXPECT_EQ(g.overlayType, c.read) << int(c.version) << " " << c.stored;
    EXPECT_TRUE(g.IsSelected());
    EXPECT_FALSE(g.showPoints);
    EXPECT_EQ(g.histogram, c.version >= 4);
    EXPECT_EQ(g.secondXType, c.version >= 5 ? 2 : 0);
    EXPECT_EQ(g.xType, 0);
    EXPECT_EQ(g.yType, 3);
    EXPECT_EQ(g.intrusionCurves, 2);
    EXPECT_EQ(g.extrusionCurves, 0);
    EXPECT_FALSE(g.xAxis.IsAutomatic());
    EXPECT_DOUBLE_EQ(g.xAxis.GetMaximum(), 40000);
    EXPECT_DOUBLE_EQ(g.GetPressureRange().second.GetValue(), c.version >= 6 ? 5000 : 61000);
    EXPECT_EQ(g.GetRangeKind(), c.version >= 7 ? kHgRangePoreSize : kHgRangePressure);
    EXPECT_DOUBLE_EQ(g.GetParticleSizeRange().second.GetValue(), c.version >= 8 ? 3e6 : 50000000.0);
    if (c.version == 8) {
      std::ostringstream out;
      ASSERT_TRUE(g.Save(out));
      EXPECT_EQ(out.str(), body.bytes) << "a version 8 graph is written as read";
    }
  }
  // A body cut short is refused.
  const SBody full = Stored(8, 9, x, x2, y);
  CPorosimetryGraph g(1, 0, 0, 3, nullptr, false);
  std::istringstream cut(full.bytes.substr(0, full.bytes.size() - 3));
  EXPECT_FALSE(g.Load(cut));
}

TEST(PorosimetryGraph, NamesLookupsAndInstances) {
  CPorosimetryGraph primary(1, 0, 0, 0, nullptr, true);
  CPorosimetryGraph other(0, 0, 11, 8, &primary, false);
  EXPECT_EQ(primary.GetName().ToUtf8(), "Cumulative Intrusion vs Pore Size");
  EXPECT_FALSE(primary.IsSelected()) << "a new report is not selected";
  EXPECT_FALSE(primary.UsesPrimaryGraphData());
  EXPECT_TRUE(other.UsesPrimaryGraphData());
  EXPECT_EQ(primary.GetInteractiveCount(), 1u);
  EXPECT_EQ(other.GetInteractiveCount(), 0u);
  EXPECT_EQ(NHgPoro::CurveTypeToColumn(11), 17u);
  EXPECT_EQ(NHgPoro::OverlayTypeToColumn(9), 27u);
  EXPECT_EQ(NHgPoro::OverlayTypeToColumn(8), 27u);
  EXPECT_EQ(NHgPoro::OverlayTypeToColumn(12), 1u);
  EXPECT_EQ(NHgPoro::ColumnToCurveType(28), 0);
  EXPECT_EQ(NHgPoro::YDataTypeText(14, false), CStr(19340u));
  EXPECT_EQ(NHgPoro::YDataTypeText(13, true), CStr(19337u));
}

using PoreGraphPage = zadtest::PoroSampleFixture;

// Three intrusion and two extrusion runs, every intrusion and the first
// extrusion drawn; overlays that are missing or not a sample are named.
TEST_F(PoreGraphPage, CurvesOfTheChosenRunsAndMessagesForOverlaysNotDrawn) {
  SetRuns({{{10, 0.01}, {100, 0.1}, {1000, 0.2}},
           {{500, 0.18}, {50, 0.12}},
           {{100, 0.12}, {1000, 0.21}},
           {{500, 0.2}, {50, 0.15}},
           {{100, 0.15}, {2000, 0.25}}});
  const std::string garbage = dir.File("garbage.smp");
  plat::WriteFileAtomic(garbage, std::string("not a sample"));
  CJaxtilReportParams& params = sample->GetReportOptions()->ReportParams;
  params.OverlayFiles.SetFile(0, CStr::FromUtf8(dir.File("missing.smp")));
  params.OverlayFiles.SetFile(3, CStr::FromUtf8(garbage));
  CPorosimetryGraph graph(1, 0, 0, 0, nullptr, true);
  graph.intrusionCurves = kShowEveryRun;
  graph.extrusionCurves = kShowFirstRun;
  CJaxtilPreparedData data(sample.get(), &graph);
  ASSERT_TRUE(data.Compute(false));
  CReportModel model(CStr(u"r"));
  auto page = model.AddPage(graph.GetName());
  auto* item = dynamic_cast<CReportGraphData*>(graph.BuildPage(0, data, *page, nullptr));
  ASSERT_NE(item, nullptr);
  std::vector<std::string> titles;
  for (const auto& c : item->GetCurves()) titles.push_back(c->GetTitle().ToUtf8());
  const std::string d = "Synthetic";
  EXPECT_EQ(titles.size(), 4u);
  ASSERT_GE(titles.size(), 4u);
  EXPECT_NE(titles[0].find("Intrusion 1"), std::string::npos) << titles[0];
  EXPECT_NE(titles[1].find("Extrusion 1"), std::string::npos) << titles[1];
  EXPECT_NE(titles[2].find("Intrusion 2"), std::string::npos) << titles[2];
  EXPECT_NE(titles[3].find("Intrusion 3"), std::string::npos) << titles[3];
  ASSERT_EQ(graph.GetMessages().size(), 2u);
  EXPECT_NE(graph.GetMessages()[0].ToUtf8().find("missing.smp"), std::string::npos);
  EXPECT_NE(graph.GetMessages()[1].ToUtf8().find("garbage.smp"), std::string::npos);
  EXPECT_TRUE(item->GetAxis(1)->reversed);
  EXPECT_FALSE(item->GetAxis(1)->IsLinear());

  // Neither run kind chosen: the first intrusion alone.
  CPorosimetryGraph first(1, 0, 0, 0, nullptr, true);
  first.intrusionCurves = first.extrusionCurves = kShowNoRun;
  first.overlayType = kOverlayNone;
  auto page2 = model.AddPage(CStr(u"2"));
  auto* g2 = dynamic_cast<CReportGraphData*>(first.BuildPage(0, data, *page2, nullptr));
  ASSERT_NE(g2, nullptr);
  EXPECT_EQ(g2->GetCurves().size(), 1u);
}

// The particle fraction is shown filled or unfilled as the "Cumulative"
// choice says: the pore graph's axis and the table's column of it are
// linked to that choice (choice 6: 100 minus the value), and the table's
// column list names the column after the side it counts from.
TEST_F(PoreGraphPage, TheParticleFractionFollowsTheCumulativeChoice) {
  SetRuns({{{10, 0.01}, {100, 0.1}, {1000, 0.2}, {10000, 0.25}}});
  uint16_t yType = 0;
  while (yType < 19 && NHgPoro::CurveTypeToColumn(yType) != CPorosityInfo::particlePercent) ++yType;
  ASSERT_LT(yType, 19) << "a y quantity of the particle fraction";
  CPorosimetryGraph graph(1, 0, 0, 0, nullptr, true);
  graph.SetDataTypes(1, 0, yType);
  CJaxtilPreparedData data(sample.get(), &graph);
  ASSERT_TRUE(data.Compute(false));
  CReportModel model(CStr(u"r"));
  auto page = model.AddPage(graph.GetName());
  auto* item = dynamic_cast<CReportGraphData*>(graph.BuildPage(0, data, *page, nullptr));
  ASSERT_NE(item, nullptr);
  ASSERT_NE(item->GetAxis(2), nullptr);
  const SMirrorLink& axisLink = item->GetAxis(2)->GetMirrorLink();
  EXPECT_EQ(axisLink.selection, UnitSelection_Cumulative());
  EXPECT_EQ(axisLink.choice, 6);
  EXPECT_DOUBLE_EQ(axisLink.total, 100.0);

  CPorosimetryTable table;
  table.columns = {1, CPorosimetryTable::kParticlePercentType, 0, 0, 0, 0};
  CReportPageData tablePage(CStr(u"t"));
  table.BuildPage(0, data, tablePage, nullptr);
  const CTableColumnInfo* column = nullptr;
  for (size_t i = 0; i < tablePage.GetItemCount() && !column; ++i)
    if (auto* t = dynamic_cast<CReportTableData*>(tablePage.GetItem(i)); t && t->GetColumnCount() == 2)
      column = t->GetColumn(1).get();
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->GetMirrorLink().selection, UnitSelection_Cumulative());
  EXPECT_EQ(column->GetMirrorLink().choice, 6);
  EXPECT_DOUBLE_EQ(column->GetMirrorLink().total, 100.0);

  const int before = UnitSelection_Cumulative()->GetCurrent();
  UnitSelection_Cumulative()->Select(6);
  EXPECT_EQ(CPorosimetryTable::GetColumnName(CPorosimetryTable::kParticlePercentType), CStr(19403u));
  EXPECT_TRUE(column->GetMirrorLink().Applies());
  EXPECT_DOUBLE_EQ(column->GetMirrorLink().Apply(30.0), 70.0);
  UnitSelection_Cumulative()->Select(7);
  EXPECT_EQ(CPorosimetryTable::GetColumnName(CPorosimetryTable::kParticlePercentType), CStr(19402u));
  EXPECT_DOUBLE_EQ(column->GetMirrorLink().Apply(30.0), 30.0);
  UnitSelection_Cumulative()->Select(before);
}

// An overlay sample is reduced over its own primary graph's range: its
// curve holds the points of that range, while the graph drawn (not the
// sample's primary graph) shows all of its own sample's points.
TEST_F(PoreGraphPage, AnOverlayIsReducedOverItsOwnPrimaryGraphsRange) {
  // The report list as the program has it.
  InstallHgPoroReportRun();
  sample.reset(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(dir.File("overlay.smp")), HRX_EDIT));
  ASSERT_TRUE(sample && sample->IsValid());
  SetRuns({{{10, 0.01}, {30, 0.03}, {100, 0.1}, {300, 0.15}, {1000, 0.2}, {3000, 0.22}, {10000, 0.25}}});
  auto* own = dynamic_cast<CJaxtilReport*>(sample->GetReportOptions()->GetReportList()->GetReport(2));
  ASSERT_NE(own, nullptr);
  own->SetPressureRange(DJaxtilPressure(50), DJaxtilPressure(2000));
  ASSERT_TRUE(sample->SaveAs(CFileSpec()));
  const CFileSpec overlayFile = sample->GetFileSpec();
  {
    std::unique_ptr<CJaxtilSample> back(CJaxtilSample::CreateAndLoad(overlayFile, HRX_READER));
    ASSERT_TRUE(back && back->IsValid());
    auto* stored = dynamic_cast<CJaxtilReport*>(back->GetReportOptions()->GetReportList()->GetReport(2));
    ASSERT_NE(stored, nullptr);
    ASSERT_DOUBLE_EQ(stored->GetPressureRange().first.GetValue(), 50) << "the overlay keeps its own range";
  }
  CPorosimetryGraph graph(1, 0, 0, 0, nullptr, true);
  graph.overlayType = kOverlaySamples;
  sample->GetReportOptions()->ReportParams.OverlayFiles.SetFile(0, overlayFile.GetFullPath());
  CJaxtilPreparedData data(sample.get(), &graph);
  ASSERT_TRUE(data.Compute(false));
  CReportModel model(CStr(u"r"));
  auto page = model.AddPage(graph.GetName());
  auto* item = dynamic_cast<CReportGraphData*>(graph.BuildPage(0, data, *page, nullptr));
  ASSERT_NE(item, nullptr);
  ASSERT_GE(item->GetCurves().size(), 2u);
  const auto& mine = item->GetCurve(0)->GetXData()->GetNumbers();
  const auto& overlay = item->GetCurves().back()->GetXData()->GetNumbers();
  EXPECT_EQ(mine.size(), 7u);
  // The range's two ends (50 and 2000 psia) and the three points inside.
  EXPECT_EQ(overlay.size(), 5u);
}

TEST_F(PoreGraphPage, DataWithoutPointsShowsItsStatusText) {
  SetRuns({});
  CPorosimetryGraph graph(1, 0, 0, 0, nullptr, true);
  CJaxtilPreparedData data(sample.get(), &graph);
  EXPECT_FALSE(data.Compute(false));
  CReportModel model(CStr(u"r"));
  auto page = model.AddPage(graph.GetName());
  graph.BuildPage(0, data, *page, nullptr);
  ASSERT_EQ(graph.GetMessages().size(), 1u);
  EXPECT_EQ(graph.GetMessages()[0], data.GetStatusText());
}
