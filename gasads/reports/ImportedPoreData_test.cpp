#include "gasads/ImportedPoreData.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/FileSpec.h"
#include "gasads/reports/DFTReportType.h"
#include "gasads/reports/DFTResultGraph.h"
#include "gasads/reports/GasAdsReportQuantities.h"
#include "gasads/reports/HKReportType.h"
#include "gasads/reports/MPMethodReportType.h"
#include "gasads/reports/MPReportTestSupport.h"
#include "gasads/ReportOptionsSubset.h"
#include "gasads/ReportOptionsSubsetTestSupport.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/testing/ReportTypeFixtures.h"

namespace {

struct Prototypes {
  CReportListBase list;
  Prototypes() { reporttest::FillPrototypes(list, {100, 102, 106}); }
};

// Two sets as a lab pastes them: a cumulative one in nm and an incremental
// one in Å.
const char* kTwoSets =
    "Reference A (nm, cm3/g, Cumulative)\n2 0.5\n4 0.3\n6 0.2\n8 0.1\n\n"
    "Reference B (A, cm3/g, Incremental)\n100 0.01\n50 0.02\n20 0.03\n";

CImportedPoreDataSetList TwoSets() {
  CImportedPoreDataSetList list;
  std::istringstream is(kTwoSets);
  CStr message;
  EXPECT_EQ(2u, CImportedPoreDataSetList::ImportFromStream(is, list, message, CStr(u"test")));
  return list;
}

class COptionsDataSet : public CReportDataSet {
 public:
  explicit COptionsDataSet(CReportOptionsBase* o) : options_(o) {}
  CFileSpec GetSampleFile() const override { return CFileSpec(); }
  CReportOptionsBase* GetReportOptions() const override { return options_; }

 private:
  CReportOptionsBase* options_;
};

}  // namespace

// The list goes into the options' record and back unchanged, and survives
// the options' own save and load (what a sample's file holds).
TEST(ImportedPoreData, ListRoundTripsThroughTheOptions) {
  Prototypes p;
  CReportOptionsSubset options(p.list, static_cast<CCoordSubset*>(nullptr));
  CImportedPoreDataSetList empty;
  EXPECT_TRUE(ReadImportedPoreData(options, empty));
  EXPECT_EQ(0u, empty.GetCount());

  CImportedPoreDataSetList list = TwoSets();
  ASSERT_TRUE(WriteImportedPoreData(options, list));
  EXPECT_EQ(2u, options.GetImportedPoreDataCount());

  CReportOptionsSubset reopened(p.list, static_cast<CCoordSubset*>(nullptr));
  ASSERT_TRUE(gasadsreporttest::LoadFrom(reopened, gasadsreporttest::Saved(options)));
  CImportedPoreDataSetList back;
  ASSERT_TRUE(ReadImportedPoreData(reopened, back));
  ASSERT_EQ(2u, back.GetCount());
  EXPECT_EQ("Reference A", back.GetDataSet(0).Name.ToUtf8());
  EXPECT_EQ("Reference B", back.GetDataSet(1).Name.ToUtf8());
  EXPECT_EQ(list.GetDataSet(0).GetBoundaries().GetCount(), back.GetDataSet(0).GetBoundaries().GetCount());
  EXPECT_DOUBLE_EQ(list.GetDataSet(1).GetBoundaries()[0], back.GetDataSet(1).GetBoundaries()[0]);
}

// A damaged record gives an empty list and the message, never a part of it.
TEST(ImportedPoreData, DamagedRecordGivesAnEmptyListAndAMessage) {
  Prototypes p;
  CReportOptionsSubset options(p.list, static_cast<CCoordSubset*>(nullptr));
  CImportedPoreDataSetList good = TwoSets();
  ASSERT_TRUE(WriteImportedPoreData(options, good));
  const std::string stored = options.GetImportedPoreDataRecord();
  std::string tooMany = stored;
  tooMany[1] = 26;
  const struct {
    const char* what;
    std::string record;
  } cases[] = {
      {"cut short", stored.substr(0, stored.size() - 5)},
      {"26 sets", tooMany},
      {"bytes left over", stored + "xyz"},
      {"version 0", std::string("\0", 1) + stored.substr(1)},
      {"newer version", std::string("\x09", 1) + stored.substr(1)},
  };
  for (const auto& c : cases) {
    options.SetImportedPoreDataRecord(c.record, 2);
    CImportedPoreDataSetList list = TwoSets();
    CStr message;
    EXPECT_FALSE(ReadImportedPoreData(options, list, &message)) << c.what;
    EXPECT_EQ(0u, list.GetCount()) << c.what;
    EXPECT_FALSE(message.IsEmpty()) << c.what;
  }
}

// The graph gets one curve per set in the plot kind asked for; a kind the
// sets cannot show (an area plot) and a damaged record add nothing.
TEST(ImportedPoreData, CurvesFollowThePlotKind) {
  Prototypes p;
  CReportOptionsSubset options(p.list, static_cast<CCoordSubset*>(nullptr));
  CImportedPoreDataSetList list = TwoSets();
  ASSERT_TRUE(WriteImportedPoreData(options, list));
  GADList data{std::make_shared<COptionsDataSet>(&options)};

  CReportGraphData graph;
  EXPECT_EQ(2u, AddImportedPoreCurves(graph, data, SImportedPlotOptions::kCumulative, nullptr, true, false));
  ASSERT_EQ(2u, graph.GetCurves().size());
  // Stored widths (Å): the first set's boundaries run 80 .. 20 Å.
  const auto& xs = graph.GetCurve(0)->GetXData()->GetNumbers();
  ASSERT_EQ(4u, xs.size());
  EXPECT_NEAR(80.0, xs.front(), 1e-9);
  EXPECT_NEAR(20.0, xs.back(), 1e-9);
  EXPECT_EQ("Reference A", graph.GetCurve(0)->GetTitle().ToUtf8());

  CReportGraphData perDecade;
  EXPECT_EQ(2u, AddImportedPoreCurves(perDecade, data, SImportedPlotOptions::kPerDecade, nullptr, true, false));
  EXPECT_EQ(3u, perDecade.GetCurve(0)->GetXData()->GetCount());

  CReportGraphData none;
  EXPECT_EQ(0u, AddImportedPoreCurves(none, data, SImportedPlotOptions::kNone, nullptr, true, false));
  options.SetImportedPoreDataRecord(std::string("\x01\x05", 2), 5);
  EXPECT_EQ(0u, AddImportedPoreCurves(none, data, SImportedPlotOptions::kCumulative, nullptr, true, false));
  EXPECT_TRUE(none.GetCurves().empty());
}

// A DFT pore graph lays the sets over its own curve in its width unit when
// the report shows imported data or the graph overlays them; a cumulative
// area graph has no imported view.
TEST(ImportedPoreData, DftPoreGraphShowsTheSets) {
  Prototypes p;
  CReportOptionsSubset options(p.list, static_cast<CCoordSubset*>(nullptr));
  CImportedPoreDataSetList list = TwoSets();
  ASSERT_TRUE(WriteImportedPoreData(options, list));
  GADList data{std::make_shared<COptionsDataSet>(&options)};
  CDFTPoreSizeReportType report(static_cast<CCoordSubset*>(nullptr));

  const struct {
    const char* what;
    CDFTResultGraph::EType kind;
    uint16_t overlay;
    bool show;
    size_t imported;
  } cases[] = {
      {"flag off, no overlay", CDFTResultGraph::kCumVolume, CDFTResultGraph::kNothing, false, 0},
      // The report's show-imported flag is the interactive editor's switch:
      // a printed graph lays the sets only as its chosen overlay.
      {"flag on, no overlay", CDFTResultGraph::kCumVolume, CDFTResultGraph::kNothing, true, 0},
      {"imported overlay, flag on", CDFTResultGraph::kCumVolume, CDFTResultGraph::kImported, true, 2},
      {"imported overlay", CDFTResultGraph::kVolumeDLogW, CDFTResultGraph::kImported, false, 2},
      {"area graph", CDFTResultGraph::kCumArea, CDFTResultGraph::kImported, true, 0},
  };
  for (const auto& c : cases) {
    report.SetShowImportedData(c.show);
    CDFTResultGraph graph(0, c.kind, nullptr);
    graph.overlay = c.overlay;
    CReportPageData page(CStr(u"g"));
    auto* built = dynamic_cast<CReportGraphData*>(graph.BuildItems(report, data, {}, page, nullptr));
    ASSERT_NE(built, nullptr) << c.what;
    // The report's own curve first, then one per imported set.
    ASSERT_EQ(1u + c.imported, built->GetCurves().size()) << c.what;
    if (c.imported == 0) continue;
    EXPECT_EQ("Reference B", built->GetCurve(2)->GetTitle().ToUtf8()) << c.what;
    if (c.kind == CDFTResultGraph::kCumVolume) {
      // 80 Å shown in the width unit of the graph's axis.
      const double shown = built->GetCurve(1)->GetXData()->GetNumbers().front();
      EXPECT_NEAR(PoreWidthFmt().units.ToDisplay(80.0), shown, 1e-9) << c.what;
    }
  }
}

// The DFT editor's pore graph lays no imported set over a report that is
// not being edited, nor over one whose interactive run is not complete
// (the complete run is DFTReportTest.InteractiveRunComputesOneCalculationPerCall).
TEST(ImportedPoreData, DftEditorGraphWaitsForTheCompleteInteractiveRun) {
  Prototypes p;
  CReportOptionsSubset options(p.list, static_cast<CCoordSubset*>(nullptr));
  CImportedPoreDataSetList list = TwoSets();
  ASSERT_TRUE(WriteImportedPoreData(options, list));
  GADList data{std::make_shared<COptionsDataSet>(&options)};
  CDFTPoreSizeReportType report(static_cast<CCoordSubset*>(nullptr));
  report.SetShowImportedData(true);
  for (bool edited : {false, true}) {
    report.SetBeingEdited(edited);
    CReportGraphData graph;
    report.SetupEditorGraph(graph);
    report.FillEditorGraph(graph, data);
    EXPECT_TRUE(graph.GetCurves().empty()) << edited;
  }
}

// A Horvath-Kawazoe graph of the shared micropore isotherm: the sets after
// the sample's curve on the cumulative plot, with the flag or the plot's
// imported overlay.
TEST(ImportedPoreData, HorvathKawazoeGraphShowsTheSets) {
  microtest::CMicroSample sample;
  auto* options = dynamic_cast<CReportOptionsSubset*>(sample.GetReportOptions());
  ASSERT_NE(options, nullptr);
  CImportedPoreDataSetList list = TwoSets();
  ASSERT_TRUE(WriteImportedPoreData(*options, list));
  const GADList data{sample.MakeData(microtest::SharedIsotherm("Takeda5A_N2_77.355.csv"))};
  CHKReportType report(static_cast<CCoordSubset*>(nullptr));
  report.plots[0].quantity = HKOverlayCumulative;
  ASSERT_TRUE(report.DoPlotReport(data, 1));
  for (bool show : {false, true}) {
    report.SetShowImportedData(show);
    CReportPageData page(CStr(u"g"));
    auto* graph = dynamic_cast<CReportGraphData*>(report.BuildPage(1, page, data, nullptr));
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(show ? 3u : 1u, graph->GetCurves().size()) << show;
    if (show) { EXPECT_EQ("Reference A", graph->GetCurve(1)->GetTitle().ToUtf8()); }
  }
  report.SetShowImportedData(false);
  report.plots[0].overlay = HKOverlayImportedData;
  CReportPageData page(CStr(u"g"));
  auto* graph = dynamic_cast<CReportGraphData*>(report.BuildPage(1, page, data, nullptr));
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(3u, graph->GetCurves().size());
}

// The Horvath-Kawazoe editor's graph: after the sample's two curves, each
// imported set's cumulative curve on the first y axis and its differential
// one on the second, set by set, both in the set's own series style.
TEST(ImportedPoreData, HorvathKawazoeEditorGraphPairsEachSet) {
  microtest::CMicroSample sample;
  auto* options = dynamic_cast<CReportOptionsSubset*>(sample.GetReportOptions());
  ASSERT_NE(options, nullptr);
  CImportedPoreDataSetList list = TwoSets();
  ASSERT_TRUE(WriteImportedPoreData(*options, list));
  const GADList data{sample.MakeData(microtest::SharedIsotherm("Takeda5A_N2_77.355.csv"))};
  CHKReportType report(static_cast<CCoordSubset*>(nullptr));
  ASSERT_TRUE(report.DoPlotReport(data, 1));
  report.SetBeingEdited(true);
  report.SetShowImportedData(true);
  CReportGraphData graph;
  report.BuildEditorGraph(graph, data);
  report.RefreshEditorGraph(graph, data);
  ASSERT_EQ(6u, graph.GetCurves().size());
  const std::string cumulative = " : " + CStr(static_cast<unsigned>(CHKReportType::IDS_OPT_PLOT_CUM)).ToUtf8();
  const struct {
    size_t curve;
    std::string name;
    int yAxis;
    uint16_t series;
  } expected[] = {{2, "Reference A", 2, 1}, {3, "Reference A", 3, 1}, {4, "Reference B", 2, 2}, {5, "Reference B", 3, 2}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.curve);
    const CReportGraphCurve* c = graph.GetCurve(e.curve);
    const std::string title = c->GetTitle().ToUtf8();
    EXPECT_EQ(0u, title.rfind(e.name + " : ", 0)) << title;
    EXPECT_EQ(e.yAxis == 2, title == e.name + cumulative) << title;
    EXPECT_EQ(e.yAxis, c->GetYAxis());
    EXPECT_EQ(GetSeriesColor(e.series), c->GetLineColor());
    EXPECT_GT(c->GetXData()->GetCount(), 0u);
  }
  // Without the flag only the sample's curves stay.
  report.SetShowImportedData(false);
  report.RefreshEditorGraph(graph, data);
  EXPECT_EQ(2u, graph.GetCurves().size());
}

// An MP plot whose overlay is the imported data: the volume plots lay the
// sets over the sample's curve (cumulative, or per width on the dV/dr plot)
// and title that curve with the page's name; the area plots add nothing.
TEST(ImportedPoreData, MPVolumePlotsShowTheSets) {
  microtest::CMicroSample sample;
  auto* options = dynamic_cast<CReportOptionsSubset*>(sample.GetReportOptions());
  ASSERT_NE(options, nullptr);
  CImportedPoreDataSetList list = TwoSets();
  ASSERT_TRUE(WriteImportedPoreData(*options, list));
  const GADList data{sample.MakeData(microtest::SharedIsotherm("Takeda5A_N2_77.355.csv"))};
  CMPMethodReportType report(static_cast<CCoordSubset*>(nullptr));
  report.outputs = {0, 1, 0, 0, 0, 0};
  const struct {
    int quantity;
    size_t curves;
  } cases[] = {{MPOverlayCumVolume, 3}, {MPOverlayVolumeDeriv, 3}, {MPOverlayCumArea, 1}, {MPOverlayAreaDeriv, 1}};
  for (const auto& c : cases) {
    report.plots[0].quantity = c.quantity;
    report.plots[0].overlay = MPOverlayImportedData;
    ASSERT_TRUE(report.DoPlotReport(data, 1));
    CReportPageData page(CStr(u"g"));
    auto* graph = dynamic_cast<CReportGraphData*>(report.BuildPage(0, page, data, nullptr));
    ASSERT_NE(graph, nullptr) << c.quantity;
    ASSERT_EQ(c.curves, graph->GetCurves().size()) << c.quantity;
    if (c.curves == 1) {
      EXPECT_NE(graph->GetCurve(0)->GetTitle(), report.GetPageTitle(0)) << c.quantity;
      continue;
    }
    EXPECT_EQ(graph->GetCurve(0)->GetTitle(), report.GetPageTitle(0)) << c.quantity;
    EXPECT_EQ("Reference A", graph->GetCurve(1)->GetTitle().ToUtf8());
    EXPECT_EQ("Reference B", graph->GetCurve(2)->GetTitle().ToUtf8());
    // Stored widths, as the sample's own curve: the first set's boundaries
    // run 80 .. 20 Å; a density per width has one value per bin.
    const auto& xs = graph->GetCurve(1)->GetXData()->GetNumbers();
    if (c.quantity == MPOverlayCumVolume) {
      ASSERT_EQ(4u, xs.size());
      EXPECT_NEAR(80.0, xs.front(), 1e-9);
    } else {
      EXPECT_EQ(3u, xs.size());
    }
    EXPECT_EQ(graph->GetCurve(1)->GetYAxis(), 2);
  }
}
