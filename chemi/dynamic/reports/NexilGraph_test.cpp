// The signal graphs of the flow-chemisorption family: the ten prototypes and
// their names, the stored versions and how their signal numbers map, the
// peak segments, the palette and the page a sample's experiments make.
#include "chemi/dynamic/reports/NexilGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/FlowChemQuantities.h"
#include "chemi/dynamic/SelectExperiment.h"
#include "core/FormatText.h"
#include "core/UnitTypes.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphData.h"
#include "tests/FlowChemReportSample.h"

namespace {

using zadtest::flowchem::SSampleContent;

class NexilGraphTest : public zadtest::flowchem::ReportSampleTest {
 protected:
  CNexilGraph* Graph(uint16_t listId) { return Find<CNexilGraph>(listId); }
};

TEST_F(NexilGraphTest, TenPrototypesKeepTheirTypesAndAreNumberedWhenAlike) {
  ASSERT_TRUE(Write("s.SMP", SSampleContent{}));
  ASSERT_TRUE(OpenWithReport("s.SMP", 2007));
  for (uint16_t k = 0; k < 10; ++k) {
    CNexilGraph* g = Graph(static_cast<uint16_t>(2007 + k));
    ASSERT_TRUE(g) << k;
    EXPECT_EQ(g->GetTypeId(), 917 + k);
    std::unique_ptr<CReportTypeBase> copy(g->Clone(nullptr));
    EXPECT_EQ(copy->GetTypeId(), 917 + k);
    EXPECT_EQ(copy->GetReportListId(), 2007 + k);
  }
  struct Case {
    uint16_t listId;
    const char* name;
  };
  const Case names[] = {
      {2007, "Detector Signal vs. Time"},
      {2008, "Temperature vs. Time"},
      {2009, "Detector Signal vs. Temperature"},
      {2010, "Flow Rate vs. Time"},
  };
  for (const Case& c : names) EXPECT_EQ(Graph(c.listId)->GetReportName().ToUtf8(), c.name) << c.listId;

  // Two graphs showing the same thing are numbered; a third unlike them is not.
  CNexilGraph a(nullptr, 917), b(nullptr, 917), other(nullptr, 918);
  CNexilGraph::NumberGraphs({&a, &other, &b});
  EXPECT_EQ(a.GetReportName().ToUtf8(), "Detector Signal vs. Time 1");
  EXPECT_EQ(b.GetReportName().ToUtf8(), "Detector Signal vs. Time 2");
  EXPECT_EQ(other.GetInstanceNumber(), 0u);
  // A trace names the graph; a zoomed graph tells its peak.
  a.traces[0] = 5;
  a.peakZoom = 1;
  a.peakNumber = 3;
  a.SetInstanceNumber(0);
  EXPECT_EQ(a.GetReportName().ToUtf8(), "Detector Signal and Temperature vs. Time (Peak 3)");
  EXPECT_FALSE(a.IsSameGraph(&b));

  // The options number the graphs of their whole list before a report,
  // so a graph keeps its number whether its twin is selected or not.
  CNexilGraph* shown = Graph(2007);
  CNexilGraph* twin = Graph(2008);
  ASSERT_TRUE(shown && twin);
  twin->xKind = shown->xKind;
  twin->signal = shown->signal;
  twin->traces[0] = shown->traces[0];
  twin->xAxis = shown->xAxis;
  ASSERT_TRUE(shown->IsSameGraph(twin));
  ASSERT_FALSE(options->IsReportSelected(2008));
  EXPECT_TRUE(options->IsValidForState(1));
  EXPECT_EQ(shown->GetInstanceNumber(), 1u);
  EXPECT_EQ(twin->GetInstanceNumber(), 2u);
  // The plain model's signal-and-temperature prototype shows the same.
  EXPECT_EQ(Graph(2012)->GetInstanceNumber(), 3u);
  EXPECT_EQ(twin->GetReportName().ToUtf8(), "Detector Signal vs. Time 2");
}

// The breakthrough preset puts every graph of the list, selected or not,
// on time with axes scaled to the data, its signals as they were.
TEST_F(NexilGraphTest, BreakthroughPresetPutsEveryGraphOnTimeWithAutomaticAxes) {
  ASSERT_TRUE(Write("b.SMP", SSampleContent{}));
  ASSERT_TRUE(OpenWithReport("b.SMP", 2007));
  CNexilGraph* byTemperature = Graph(2009);
  ASSERT_TRUE(byTemperature);
  ASSERT_EQ(byTemperature->xKind, 1);
  const uint16_t signal = byTemperature->signal;
  byTemperature->xAxis.SetAutomatic(false);
  byTemperature->xAxis.SetRange(100, 400);
  byTemperature->yAxis.SetAutomatic(false);
  byTemperature->traces[0] = 5;
  byTemperature->traceAxes[0].SetAutomatic(false);
  CNexilGraph* selected = Graph(2007);
  selected->xAxis.SetAutomatic(false);
  CNexilGraph::PresetBreakthroughGraphs(*options);
  for (CNexilGraph* g : {byTemperature, selected}) {
    EXPECT_EQ(g->xKind, 0);
    EXPECT_TRUE(g->xAxis.IsAutomatic());
    EXPECT_TRUE(g->yAxis.IsAutomatic());
    EXPECT_TRUE(g->traceAxes[0].IsAutomatic());
  }
  EXPECT_EQ(byTemperature->signal, signal);
  EXPECT_EQ(byTemperature->traces[0], 5);
  EXPECT_EQ(byTemperature->XLabel().ToUtf8(), selected->XLabel().ToUtf8());
}

// One axis record as stored: version 2, automatic, the range, linear.
std::string AxisRecord(bool automatic = true, double mn = 0, double mx = 100) {
  std::ostringstream os;
  os.put(2);
  zad::WriteLE(os, static_cast<uint16_t>(automatic));
  zad::WriteLE(os, mn);
  zad::WriteLE(os, mx);
  zad::WriteLE(os, static_cast<uint16_t>(0));
  return os.str();
}

std::string Words(std::initializer_list<uint16_t> w) {
  std::ostringstream os;
  for (uint16_t v : w) zad::WriteLE(os, v);
  return os.str();
}

// A graph body: the version, the report base with an empty selection, then
// the version's fields.
std::string GraphBody(uint8_t version, const std::string& fields) {
  std::string b(1, static_cast<char>(version));
  b += std::string("\x02\x00\x01\x00\x00\x00\x00\x01\x01\x00\x01\x00\x00\x00\x00", 15);
  return b + fields;
}

TEST_F(NexilGraphTest, OldBodiesMapTheirSignalNumbersAndTruncationFails) {
  const std::string ax = AxisRecord();
  struct Case {
    const char* what;
    std::string body;
    uint16_t signal, trace;
    uint16_t includeNew, labelKind;
  };
  const Case cases[] = {
      // Version 1: a leading word, no legacy words; signals one lower and
      // "no trace" was 5.
      {"v1", GraphBody(1, Words({9, 0, 1, 5}) + ax + ax), 2, CNexilGraph::kNoTrace, 0, 2},
      {"v3", GraphBody(3, Words({0, 4, 5, 0, 1}) + ax + ax + Words({0})), 5, CNexilGraph::kNoTrace, 0, 2},
      {"v6", GraphBody(6, Words({0, 1, 4, 0, 1}) + ax + ax + Words({1, 1, 0})), 2, 5, 1, 0},
      // Version 8: no renumbering, but id 6 was inserted before the traces.
      {"v8", GraphBody(8, Words({0, 2, 6, 0, 1}) + ax + ax + ax + ax + Words({1, 1})), 2, 7, 1, 1},
      {"v10", GraphBody(10, Words({1, 5, 8, 7, 7, 0, 1, 1, 2, 0}) + ax + ax + ax + ax + ax + ax + Words({0, 2})), 5, 8,
       0, 2},
  };
  for (const Case& c : cases) {
    CNexilGraph g(nullptr, 917);
    std::istringstream is(c.body);
    ASSERT_TRUE(g.Load(is)) << c.what;
    EXPECT_EQ(g.signal, c.signal) << c.what;
    EXPECT_EQ(g.traces[0], c.trace) << c.what;
    EXPECT_EQ(g.includeNew, c.includeNew) << c.what;
    EXPECT_EQ(g.labelKind, c.labelKind) << c.what;
    EXPECT_EQ(is.peek(), std::char_traits<char>::eof()) << c.what << ": the whole body is read";
  }
  // Version 10 keeps its zoom fields; written back byte for byte.
  const std::string v10 = cases[4].body;
  CNexilGraph g(nullptr, 917);
  std::istringstream is(v10);
  ASSERT_TRUE(g.Load(is));
  EXPECT_EQ(g.xKind, 1);
  EXPECT_EQ(g.peakZoom, 1);
  EXPECT_EQ(g.peakNumber, 2);
  std::ostringstream os;
  ASSERT_TRUE(g.Save(os));
  // The selection is written in its current form; the graph's fields as read.
  const size_t fields = v10.size() - 16;
  ASSERT_GT(os.str().size(), fields);
  EXPECT_EQ(os.str().substr(os.str().size() - fields), v10.substr(16));
  for (size_t cut = 1; cut < v10.size(); ++cut) {
    CNexilGraph t(nullptr, 917);
    std::istringstream in(v10.substr(0, cut));
    EXPECT_FALSE(t.Load(in)) << cut;
  }
}

TEST_F(NexilGraphTest, LoopModelsOldDetectorSignalThreeBecomesTheLoopTemperature) {
  SetOptions({6144});
  ASSERT_TRUE(Write("s.SMP", SSampleContent{}));
  ASSERT_TRUE(OpenWithReport("s.SMP", 2007));
  CNexilGraph& g = *Graph(2007);
  // Version 9: signal 3 of those models was the loop temperature, now 9.
  const std::string ax = AxisRecord();
  std::istringstream is(GraphBody(9, Words({0, 3, 7, 0, 1}) + ax + ax + ax + ax + Words({0, 2})));
  ASSERT_TRUE(g.Load(is));
  EXPECT_EQ(g.signal, 9);
  EXPECT_EQ(g.SignalLabel(9, false).ToUtf8(), "Loop Temperature");
}

// A range the user set for the temperature reads back as set when the
// sample is opened again: the axis is read in the temperature's format, not
// the detector signal's, whose limits would show 480 as 20.
TEST_F(NexilGraphTest, RangesReadInTheFormatOfTheirSignal) {
  ASSERT_TRUE(Write("r.SMP", SSampleContent{}));
  ASSERT_TRUE(OpenWithReport("r.SMP", 2007));
  CNexilGraph* g = Graph(2007);
  ASSERT_NE(g, nullptr);
  g->signal = 5;
  g->yAxis = g->DefaultYOptions(5);
  g->yAxis.SetAutomatic(false);
  g->yAxis.SetRange(20, 480);
  ASSERT_DOUBLE_EQ(g->yAxis.GetMaximum(), 480.0);
  g->traces[0] = 2;
  g->traceAxes[0] = g->DefaultYOptions(2);
  g->traceAxes[0].SetRange(-5, 15);
  ASSERT_NE(sample->SaveAs(CFileSpec()), 0);
  sample.reset();
  ASSERT_TRUE(OpenWithReport("r.SMP", 2007));
  CNexilGraph* back = Graph(2007);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->signal, 5);
  EXPECT_DOUBLE_EQ(back->yAxis.GetMinimum(), 20.0);
  EXPECT_DOUBLE_EQ(back->yAxis.GetMaximum(), 480.0);
  // As the options page shows it: in the temperature's format, not held to
  // the detector signal's limits.
  CStr shown = back->yAxis.MaximumRef().FormatField();
  EXPECT_EQ(shown.Trim().ToUtf8(), "480.0");
  EXPECT_EQ(&back->yAxis.MaximumRef().GetFmt(), &MeasuredTempFmt());
  EXPECT_DOUBLE_EQ(back->traceAxes[0].GetMinimum(), -5.0);
  EXPECT_DOUBLE_EQ(back->traceAxes[0].GetMaximum(), 15.0);
}

TEST(NexilGraphSegments, OverlapsAreCutAndNestedPeaksDropped) {
  using S = std::vector<SGraphSegment>;
  struct Case {
    S in, out;
  };
  const Case cases[] = {
      {{{2, 5}, {1, 3}}, {{1, 3}, {3, 5}}},
      {{{1, 5}, {2, 4}}, {{1, 5}}},
      {{{4, 6}, {1, 2}}, {{1, 2}, {4, 6}}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    const S got = CNexilGraph::BuildSegments(c.in);
    ASSERT_EQ(got.size(), c.out.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_DOUBLE_EQ(got[i].start, c.out[i].start) << i;
      EXPECT_DOUBLE_EQ(got[i].end, c.out[i].end) << i;
    }
  }
}

TEST(NexilGraphPalette, SeventeenthCurveTakesTheFirstColourAgain) {
  EXPECT_EQ(CNexilGraph::CurveColour(16), CNexilGraph::CurveColour(0));
  EXPECT_EQ(CNexilGraph::CurveColour(1000), CNexilGraph::CurveColour(1000 % 16));
  EXPECT_NE(CNexilGraph::CurveColour(1), CNexilGraph::CurveColour(0));
}

TEST_F(NexilGraphTest, PageDrawsEachIncludedExperimentOrSaysWhyNot) {
  ASSERT_TRUE(Write("s.SMP", SSampleContent{}));
  ASSERT_TRUE(OpenWithReport("s.SMP", 2007));
  CNexilGraph* g = Graph(2007);
  ASSERT_TRUE(g);
  // Another graph of the list shows the same in this model: the report's
  // title tells which of the two it is.
  EXPECT_EQ(Run(), (std::vector<std::string>{"Detector Signal vs. Time 1"}));
  // One curve per experiment: the sample's mass-spectrometer recording is
  // one as well, named as that signal, not as the detector's millivolts.
  size_t curves = 0;
  for (size_t at = text.find("Detector Signal (mV) - "); at != std::string::npos;
       at = text.find("Detector Signal (mV) - ", at + 1))
    ++curves;
  EXPECT_EQ(curves, 2u) << text;
  EXPECT_NE(text.find("Mass spectrometer signal - "), std::string::npos) << text;
  EXPECT_NE(text.find("Detector Signal (mV) - 2: Pulse 2"), std::string::npos);

  // Zoom on a peak the first experiment lacks.
  g->peakZoom = 1;
  g->peakNumber = 40;
  Run();
  EXPECT_NE(text.find("no peak 40"), std::string::npos) << text;
  g->peakZoom = 0;

  // Every experiment left out.
  auto selection = g->GetSelectedExperiments();
  selection->SyncExperimentSelection(*sample->GetChemCollectedData()->BuildExperimentGroups(), sample->GetFileSpec(),
                                     false, 0);
  for (size_t i = 0; i < selection->GetCount(); ++i) selection->GetAt(i).included = 0;
  Run();
  const std::string nothing = CStr(static_cast<unsigned>(CNexilGraph::IDS_NOTHING_SELECTED)).ToUtf8();
  ASSERT_FALSE(nothing.empty());
  EXPECT_NE(text.find(nothing), std::string::npos) << text;

  // Concentration needs a calibration the experiments use.
  for (size_t i = 0; i < selection->GetCount(); ++i) selection->GetAt(i).included = 1;
  g->signal = 0;
  Run();
  EXPECT_NE(text.find("Concentration (%) - 1: Pulse 1"), std::string::npos) << text;
  SSampleContent uncalibrated;
  uncalibrated.adjust = [](zadtest::flowchem::SExperiment& e, size_t) { e.useCalibration = 0; };
  ASSERT_TRUE(Write("u.SMP", uncalibrated));
  ASSERT_TRUE(OpenWithReport("u.SMP", 2007));
  Graph(2007)->signal = 0;
  Run();
  // Each experiment without it says so in place of its curve.
  EXPECT_NE(text.find("Experiment Pulse 1 has no valid calibration"), std::string::npos) << text;
  EXPECT_NE(text.find("Experiment Pulse 2 has no valid calibration"), std::string::npos) << text;
  EXPECT_EQ(text.find("Concentration (%) - 1: Pulse 1"), std::string::npos) << text;
}

const CReportGraphData* FirstGraph(CReportModel& model) {
  for (auto p = model.GetPagesBegin(); p != model.GetPagesEnd(); ++p)
    for (auto item = (*p)->ItemsBegin(); item != (*p)->ItemsEnd(); ++item)
      if (auto* graph = dynamic_cast<CReportGraphData*>(item->get())) return graph;
  return nullptr;
}

std::vector<const CReportGraphCurve*> Twins(const CReportGraphCurve* c) {
  std::vector<const CReportGraphCurve*> out;
  for (const CReportGraphCurve* t = c ? c->GetTwin() : nullptr; t; t = t->GetTwin()) out.push_back(t);
  return out;
}

// Recordings of five minutes (3000 points 0.1 s apart) with peaks from 1 to 2
// and 3 to 4 minutes.
SSampleContent LongRecordings() {
  SSampleContent c;
  c.points = 3000;
  c.linkedToFirst = 0;
  c.adjust = [](zadtest::flowchem::SExperiment& e, size_t) {
    e.useFitPeaks = 0;
    e.smoothing = 0;
  };
  return c;
}

// Peak zoom: from the peak's start to the next peak's start (or the end of
// the recording for the last), a tenth wider on each side, never past the
// recording.
TEST_F(NexilGraphTest, PeakZoomWidensThePeakByATenthWithinTheRecording) {
  ASSERT_TRUE(Write("z.SMP", LongRecordings()));
  ASSERT_TRUE(OpenWithReport("z.SMP", 2007));
  CNexilGraph* g = Graph(2007);
  ASSERT_TRUE(g);
  g->peakZoom = 1;
  const struct {
    int16_t peak;
    double from, to;
  } cases[] = {{1, 0.8, 3.2}, {2, 3 - 0.1 * (299.9 / 60 - 3), 299.9 / 60}};
  for (const auto& c : cases) {
    g->peakNumber = c.peak;
    CReportModel model(CStr(u"r"));
    CChemLibReportGen run(*sample, model);
    const CReportGraphData* graph = FirstGraph(model);
    ASSERT_TRUE(graph) << c.peak;
    const CReportGraphAxis* x = graph->GetAxis(1);
    ASSERT_TRUE(x);
    EXPECT_FALSE(x->IsAutoMin()) << c.peak;
    EXPECT_NEAR(x->GetFixedMin(), c.from, 1e-9) << c.peak;
    EXPECT_NEAR(x->GetFixedMax(), c.to, 1e-9) << c.peak;
  }
}

// The peaks of an experiment whose switch is on: the chosen peak's interval
// drawn again over the trace, its limits, its baseline and its maximum with
// the label the entry asks for; a peak left out and an experiment with the
// switch off draw nothing of that. The page has a legend.
TEST_F(NexilGraphTest, ChosenPeaksStandOutOnTheirExperimentsCurve) {
  ASSERT_TRUE(Write("p.SMP", LongRecordings()));
  ASSERT_TRUE(OpenWithReport("p.SMP", 2007));
  CNexilGraph* g = Graph(2007);
  ASSERT_TRUE(g);
  auto selection = g->GetSelectedExperiments();
  selection->SyncExperimentSelection(*sample->GetChemCollectedData()->BuildExperimentGroups(), sample->GetFileSpec(),
                                     false, 0);
  ASSERT_EQ(selection->GetCount(), 2u);
  selection->GetAt(0).graphFlag = 1;
  selection->GetAt(0).annotationMode = 0;  // the temperature at the maximum
  selection->GetAt(0).peaks.SetPeakCount(2);
  selection->GetAt(0).peaks.SetPeakSelected(0, false);
  selection->GetAt(0).isNew = 0;
  selection->GetAt(1).graphFlag = 0;
  selection->GetAt(1).isNew = 0;
  CReportModel model(CStr(u"r"));
  CChemLibReportGen run(*sample, model);
  const CReportGraphData* graph = FirstGraph(model);
  ASSERT_TRUE(graph);
  EXPECT_EQ(graph->GetViewFlag(), 1) << "the legend above the plot";
  EXPECT_EQ(graph->GetRect().left, 75);
  EXPECT_EQ(graph->GetRect().right, 775);
  ASSERT_EQ(graph->GetCurves().size(), 2u);
  const std::vector<const CReportGraphCurve*> first = Twins(graph->GetCurve(0));
  ASSERT_EQ(first.size(), 4u);  // interval, limits, baseline, maximum
  // The interval: the points from 3 to 4 minutes.
  const CDataSetColumn::Ptr& x = first[0]->GetXData();
  ASSERT_TRUE(x);
  ASSERT_EQ(x->GetCount(), 601u);
  EXPECT_NEAR(x->GetNumbers()[0], 3.0, 1e-9);
  EXPECT_NEAR(x->GetNumbers()[600], 4.0, 1e-9);
  EXPECT_EQ(first[0]->GetLineColor(), graph->GetCurve(0)->GetLineColor());
  EXPECT_EQ(first[1]->GetDrawMode(), 2);
  ASSERT_EQ(first[1]->GetXData()->GetCount(), 2u);
  EXPECT_NEAR(first[1]->GetXData()->GetNumbers()[0], 3.0, 1e-9);
  EXPECT_NEAR(first[1]->GetXData()->GetNumbers()[1], 4.0, 1e-9);
  EXPECT_EQ(first[2]->GetDrawMode(), 1);
  const CDataSetColumn::Ptr& label = first[3]->GetSlot(3).data;
  ASSERT_TRUE(label);
  ASSERT_EQ(label->GetCount(), 1u);
  // The label keeps its quantity, written in the units of the drawing.
  const std::string written = CUnitsContext::GetDefault()->FormatText(label->GetTexts()[0]).ToUtf8();
  EXPECT_NE(written.find("35"), std::string::npos) << written;
  EXPECT_TRUE(Twins(graph->GetCurve(1)).empty()) << "its switch is off";
  for (const CReportGraphCurve* t : first) EXPECT_TRUE(t->GetTitle().IsEmpty()) << "no legend entry of their own";
}

}  // namespace

namespace {

// The automatic y range keeps a smallest span: 0.002 for the detector
// signal of detector experiments, one degree for the temperature; a
// trace's axis follows the same rule for its signal.
TEST_F(NexilGraphTest, AutomaticAxesKeepTheirSmallestSpan) {
  ASSERT_TRUE(Write("s.SMP", LongRecordings()));
  ASSERT_TRUE(OpenWithReport("s.SMP", 2007));
  CNexilGraph* g = Graph(2007);
  ASSERT_TRUE(g);
  const struct {
    uint16_t signal, trace;
    double y, t;
  } cases[] = {{2, 5, 0.002, 1.0}, {5, 2, 1.0, 0.002}};
  for (const auto& c : cases) {
    g->signal = c.signal;
    g->traces[0] = c.trace;
    CReportModel model(CStr(u"r"));
    CChemLibReportGen run(*sample, model);
    const CReportGraphData* graph = FirstGraph(model);
    ASSERT_TRUE(graph) << c.signal;
    ASSERT_TRUE(graph->GetAxis(2)) << c.signal;
    EXPECT_DOUBLE_EQ(graph->GetAxis(2)->minimumSpan, c.y) << c.signal;
    ASSERT_TRUE(graph->GetAxis(3)) << c.signal;
    EXPECT_DOUBLE_EQ(graph->GetAxis(3)->minimumSpan, c.t) << c.signal;
  }
}

}  // namespace

namespace {

// The y values of the first curve of the page (null when there is none).
// The first curve's values as its axis shows them (an axis with units of
// its own converts the recorded values it holds).
std::vector<double> FirstCurveY(CFlowChemSample& sample) {
  CReportModel model(CStr(u"r"));
  CChemLibReportGen run(sample, model);
  const CReportGraphData* graph = FirstGraph(model);
  if (!graph || graph->GetCurves().empty() || !graph->GetCurve(0)->GetYData()) return {};
  std::vector<double> y = graph->GetCurve(0)->GetYData()->GetNumbers();
  if (const CReportGraphAxis* a = graph->GetAxis(graph->GetCurve(0)->GetYAxis()))
    for (double& v : y) v = a->ToDisplay(v);
  return y;
}

size_t MainCurveCount(CFlowChemSample& sample, std::vector<std::string>* titles = nullptr) {
  CReportModel model(CStr(u"r"));
  CChemLibReportGen run(sample, model);
  const CReportGraphData* graph = FirstGraph(model);
  if (!graph) return 0;
  size_t n = 0;
  for (const auto& c : graph->GetCurves())
    if (!c->GetTitle().IsEmpty()) {
      ++n;
      if (titles) titles->push_back(c->GetTitle().ToUtf8());
    }
  return n;
}

// A recorded channel rises from its id by a thousandth a sample (the
// fixture's rule): the breakthrough signals read their own channels, the
// flowing pressure (recorded in psi) in the user's pressure unit.
TEST_F(NexilGraphTest, BreakthroughSignalsDrawTheirOwnChannelsInTheUsersUnits) {
  SetOptions({6158});
  SSampleContent c;
  c.linkedToFirst = 0;
  c.carrierFlow = true;
  c.extraChannels = {102, 104, 107, 111};
  ASSERT_TRUE(Write("b.SMP", c));
  ASSERT_TRUE(OpenWithReport("b.SMP", 2007));
  CNexilGraph* g = Graph(2007);
  ASSERT_TRUE(g);
  // Flow controller 4 as a process log gives it (the stored block holds
  // channels up to 111 only).
  CExperiment* first = sample->GetChemCollectedData()->BuildExperimentGroups()->GetAt(0);
  ASSERT_TRUE(first);
  SRecordedData::SChannel& fc4 = first->Recorded().Channel(112);
  fc4.times = first->Recorded().Channel(100).times;
  for (size_t i = 0; i < fc4.times.size(); ++i) fc4.values.push_back(112 + 0.001 * static_cast<double>(i));
  const auto pressure = UnitSelection_GasPressureFlowChem();
  const int32_t before = pressure->GetCurrent();
  pressure->Select(69);  // kPa
  const double kPaPerPsi = 6.8947332607512255;
  const struct {
    uint16_t signal;
    double first, factor;
  } cases[] = {{10, 107, 1}, {11, 111, kPaPerPsi}, {12, 30, 1}, {13, 104, 1}, {14, 102, 1}, {15, 112, 1}};
  for (const auto& k : cases) {
    g->signal = k.signal;
    g->traces = {CNexilGraph::kNoTrace, CNexilGraph::kNoTrace, CNexilGraph::kNoTrace};
    const std::vector<double> y = FirstCurveY(*sample);
    ASSERT_EQ(y.size(), 500u) << k.signal;
    const double step = k.signal == 12 ? 0 : 0.001;
    // The controllers' flows in the user's flow unit.
    const bool flow = k.signal >= 12;
    const auto shown = [&](double v) { return flow ? DFlowRateChemL(v).ToDisplay() : v * k.factor; };
    EXPECT_NEAR(y[0], shown(k.first), 1e-3 * k.factor) << k.signal;
    EXPECT_NEAR(y[200], shown(k.first + 200 * step), 1e-3 * k.factor) << k.signal;
  }
  pressure->Select(before);

  // One flow signal per flow controller of the collected data.
  auto ids = [&] {
    std::vector<uint16_t> out;
    for (const SGraphSignal& s : g->GetSignals())
      if (s.id >= 12 && s.id <= 17) out.push_back(s.id);
    return out;
  };
  sample->GetChemCollectedData()->GetGasInfos().resize(3);
  g->BuildSignalTable();
  EXPECT_EQ(ids(), (std::vector<uint16_t>{12, 13, 14}));
  sample->GetChemCollectedData()->GetGasInfos().clear();
  g->BuildSignalTable();
  EXPECT_EQ(ids(), (std::vector<uint16_t>{12}));
}

// The controller pressure of signal 3 (option 6147) in the user's unit and
// as recorded; the detector signal of an experiment with the start-value
// flag starts at 0 and an inverted one changes sign; a reflux experiment
// (type 7) draws its own temperature as signal 5.
TEST_F(NexilGraphTest, StartValueSignAndOwnTemperatureFollowTheExperiment) {
  SetOptions({6147});
  SSampleContent c;
  c.linkedToFirst = 0;
  c.extraChannels = {105, 108};
  c.detector = [](uint32_t i) { return static_cast<float>(2.0 + 0.01 * i); };
  c.adjust = [](zadtest::flowchem::SExperiment& e, size_t) {
    e.smoothing = 0;
    e.signalCorrection = 0;
    e.initialBaseline = 1;
    e.invert = 1;
    e.type = 7;
  };
  ASSERT_TRUE(Write("v.SMP", c));
  ASSERT_TRUE(OpenWithReport("v.SMP", 2007));
  CNexilGraph* g = Graph(2007);
  ASSERT_TRUE(g);
  const auto pressure = UnitSelection_GasPressureFlowChem();
  const int32_t before = pressure->GetCurrent();
  pressure->Select(69);
  g->traces[0] = CNexilGraph::kNoTrace;
  g->signal = 3;
  std::vector<double> y = FirstCurveY(*sample);
  ASSERT_EQ(y.size(), 500u);
  EXPECT_NEAR(y[0], 105 * 6.8947332607512255, 1e-2) << "neither shifted nor turned";
  EXPECT_NEAR(y[100], 105.1 * 6.8947332607512255, 1e-2);
  pressure->Select(before);
  g->signal = 2;
  y = FirstCurveY(*sample);
  ASSERT_EQ(y.size(), 500u);
  EXPECT_NEAR(y[0], 0, 1e-6);
  EXPECT_NEAR(y[100], -1.0, 1e-4);
  g->signal = 5;
  y = FirstCurveY(*sample);
  ASSERT_EQ(y.size(), 500u);
  EXPECT_NEAR(y[0], 108, 1e-3) << "the reflux channel, not the sample temperature";
  EXPECT_NEAR(y[300], 108.3, 1e-3);
}

// Two traces of the overlay samples on a breakthrough graph draw each
// overlay once: the places past the overlay list are skipped. Overlays
// named in the report options are drawn with no trace asking for them.
TEST_F(NexilGraphTest, TwoOverlayTracesDrawEachOverlayOnce) {
  SetOptions({6158});
  SSampleContent c;
  c.linkedToFirst = 0;
  ASSERT_TRUE(Write("over.SMP", c));
  ASSERT_TRUE(Write("main.SMP", c));
  ASSERT_TRUE(OpenWithReport("main.SMP", 2007));
  CNexilGraph* g = Graph(2007);
  ASSERT_TRUE(g);
  g->signal = 2;
  g->traces = {CNexilGraph::kNoTrace, CNexilGraph::kNoTrace, CNexilGraph::kNoTrace};
  const size_t none = MainCurveCount(*sample);
  options->GetOverlayList()->SetFile(0, CStr::FromUtf8(dir.File("over.SMP")));
  EXPECT_EQ(MainCurveCount(*sample), 2 * none) << "the overlay drawn without an overlay trace";
  g->traces = {CNexilGraph::kOverlayTrace, CNexilGraph::kOverlayTrace, CNexilGraph::kNoTrace};
  std::vector<std::string> titles;
  const size_t two = MainCurveCount(*sample, &titles);
  EXPECT_EQ(two, 2 * none) << "the sample's and the overlay's experiments, once each";
  std::sort(titles.begin(), titles.end());
  EXPECT_EQ(std::adjacent_find(titles.begin(), titles.end()), titles.end()) << "no legend entry twice";
}

// The graph opens its overlays as the sample opens them: a relative path
// from the sample's folder, never the sample itself, and no file that is
// not a sample.
TEST_F(NexilGraphTest, OverlaysOpenedByTheSamplesOwnRule) {
  SSampleContent c;
  c.linkedToFirst = 0;
  ASSERT_TRUE(Write("over.SMP", c));
  ASSERT_TRUE(Write("main.SMP", c));
  {
    std::ofstream bad(dir.File("bad.SMP"), std::ios::binary);
    bad << "not a sample";
  }
  ASSERT_TRUE(OpenWithReport("main.SMP", 2007));
  CNexilGraph* g = Graph(2007);
  ASSERT_TRUE(g);
  g->signal = 2;
  g->traces = {CNexilGraph::kOverlayTrace, CNexilGraph::kNoTrace, CNexilGraph::kNoTrace};
  const size_t none = MainCurveCount(*sample);
  ASSERT_GT(none, 0u);
  const struct {
    const char* what;
    std::string file;
    size_t curves;
  } cases[] = {
      {"relative to the sample's folder", "over.SMP", 2 * none},
      {"the sample itself", dir.File("main.SMP"), none},
      {"not a sample", dir.File("bad.SMP"), none},
      {"missing", dir.File("gone.SMP"), none},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    options->GetOverlayList()->SetFile(0, CStr::FromUtf8(k.file));
    EXPECT_EQ(MainCurveCount(*sample), k.curves);
  }
}

}  // namespace

namespace {

// A time range of the user's own narrower than the recording: the curve
// keeps the points inside it, and only a peak wholly inside is marked.
TEST_F(NexilGraphTest, UsersTimeRangeCutsTheCurveAndItsPeakMarks) {
  ASSERT_TRUE(Write("t.SMP", LongRecordings()));
  ASSERT_TRUE(OpenWithReport("t.SMP", 2007));
  CNexilGraph* g = Graph(2007);
  ASSERT_TRUE(g);
  auto selection = g->GetSelectedExperiments();
  selection->SyncExperimentSelection(*sample->GetChemCollectedData()->BuildExperimentGroups(), sample->GetFileSpec(),
                                     false, 0);
  ASSERT_EQ(selection->GetCount(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    selection->GetAt(i).graphFlag = 1;
    selection->GetAt(i).annotationMode = 2;
    selection->GetAt(i).peaks.SetPeakCount(2);
    selection->GetAt(i).isNew = 0;
  }
  auto marks = [&](size_t& points) {
    CReportModel model(CStr(u"r"));
    CChemLibReportGen run(*sample, model);
    const CReportGraphData* graph = FirstGraph(model);
    points = graph && !graph->GetCurves().empty() ? graph->GetCurve(0)->GetXData()->GetCount() : 0;
    return graph && !graph->GetCurves().empty() ? Twins(graph->GetCurve(0)).size() : 0u;
  };
  size_t points = 0;
  const size_t whole = marks(points);
  EXPECT_EQ(points, 3000u);
  g->xAxis.SetAutomatic(false);
  g->xAxis.SetRange(0.5, 2.5);
  const size_t cut = marks(points);
  EXPECT_EQ(points, 1201u) << "0.5 to 2.5 minutes of points 0.1 s apart";
  EXPECT_EQ(whole - cut, 3u) << "the second peak's limits, baseline and maximum left out";
}

}  // namespace

namespace {

// The page's axes: grey titles and black labels, a trace's axis in its
// curve's colour; signal 5's axis says it is a temperature whatever the
// model's table calls it.
TEST_F(NexilGraphTest, AxesWearGreyTitlesAndTheTemperatureAxisItsOwnTitle) {
  const CStr temperature =
      FormatTextWith(CStr(u"%s (%s)"), CStr(21478u).ToWide(), UT_Temperature().GetLabel().ToWide());
  for (const bool breakthrough : {false, true}) {
    SCOPED_TRACE(breakthrough);
    SetOptions(breakthrough ? std::initializer_list<int>{6158} : std::initializer_list<int>{});
    SSampleContent c;
    c.extraChannels = {107};  // the furnace's temperature
    ASSERT_TRUE(Write(breakthrough ? "b.SMP" : "p.SMP", c));
    ASSERT_TRUE(OpenWithReport(breakthrough ? "b.SMP" : "p.SMP", 2007));
    CNexilGraph* g = Graph(2007);
    ASSERT_TRUE(g);
    g->signal = 5;
    g->traces = {breakthrough ? uint16_t{10} : uint16_t{2}, CNexilGraph::kNoTrace, CNexilGraph::kNoTrace};
    CReportModel model(CStr(u"r"));
    CChemLibReportGen run(*sample, model);
    const CReportGraphData* graph = FirstGraph(model);
    ASSERT_TRUE(graph);
    for (int id : {1, 2}) {
      const CReportGraphAxis* a = graph->GetAxis(id);
      ASSERT_TRUE(a) << id;
      EXPECT_EQ(a->titleColour, 0x808080u) << id;
      EXPECT_EQ(a->labelColour, 0u) << id;
    }
    EXPECT_EQ(graph->GetAxis(2)->FormatTitle(true), temperature) << graph->GetAxis(2)->FormatTitle(true).ToUtf8();
    // The trace's axis wears the colour of the sample's trace (the last
    // one drawn on it).
    const CReportGraphAxis* t = graph->GetAxis(3);
    ASSERT_TRUE(t);
    const CReportGraphCurve* traceCurve = nullptr;
    for (const auto& curve : graph->GetCurves())
      if (curve->GetYAxis() == 3) traceCurve = curve.get();
    ASSERT_TRUE(traceCurve);
    EXPECT_EQ(t->titleColour, traceCurve->GetLineColor());
    EXPECT_EQ(t->labelColour, traceCurve->GetLineColor());
    EXPECT_NE(t->titleColour, 0x808080u);
  }
}

// An experiment without the auxiliary channel a trace asks for: the page
// says so in the family's words and draws the rest.
TEST_F(NexilGraphTest, MissingAuxiliaryChannelIsSaidAndTheGraphGoesOn) {
  SetOptions({6155});
  SSampleContent c;
  c.linkedToFirst = 0;
  c.extraChannels = {105};
  ASSERT_TRUE(Write("a.SMP", c));
  ASSERT_TRUE(OpenWithReport("a.SMP", 2007));
  CNexilGraph* g = Graph(2007);
  ASSERT_TRUE(g);
  g->signal = 2;
  g->traces[0] = 4;  // channel 6, not recorded
  const std::string missing = CStr(static_cast<unsigned>(CNexilGraph::IDS_NO_CHANNEL)).ToUtf8();
  ASSERT_FALSE(missing.empty());
  std::vector<std::string> titles;
  EXPECT_EQ(MainCurveCount(*sample, &titles), 2u) << "each experiment's signal is drawn";
  Run();
  // Said once for each experiment: the page is no nothing-selected page.
  size_t said = 0;
  for (size_t at = text.find(missing); at != std::string::npos; at = text.find(missing, at + 1)) ++said;
  EXPECT_EQ(said, 2u) << text;
  // The recorded channel is drawn.
  g->traces[0] = 3;
  EXPECT_EQ(MainCurveCount(*sample), 4u);
  Run();
  EXPECT_EQ(text.find(missing), std::string::npos) << text;
}

// The fitted shapes of an experiment's chosen peak sit on its curve for
// every signal. The recording is steady and the fit's baseline is the value
// of the series the peaks were fitted on (the active-gas flow of a
// calibrated experiment, the recorded signal otherwise): away from the
// fitted peak the shape is its baseline and must lie on the curve drawn, in
// the curve's unit, less its start value, with the curve's turn.
TEST_F(NexilGraphTest, FittedPeaksSitOnTheCurveOfEverySignal) {
  const auto flow = UnitSelection_GasAdsorbed();
  const int32_t flowBefore = flow->GetCurrent();
  const struct Case {
    const char* what;
    uint16_t signal;
    uint16_t useCalibration, calibrationInverted, invert, initialBaseline;
    bool peakAnalysis;
  } cases[] = {
      {"uncalibrated detector", 2, 0, 0, 0, 0, false},
      {"uncalibrated detector inverted", 2, 0, 0, 1, 0, false},
      {"calibrated detector", 2, 1, 0, 0, 0, false},
      {"calibrated detector inverted from its start value", 2, 1, 0, 1, 1, true},
      {"concentration", 0, 1, 0, 0, 0, false},
      {"concentration, signal inverted", 0, 1, 0, 1, 0, true},
      {"flow rate", 1, 1, 0, 0, 0, false},
      {"concentration, inverted calibration and signal", 0, 1, 1, 1, 0, false},
      {"flow rate, inverted calibration and signal", 1, 1, 1, 1, 0, false},
      {"detector, inverted calibration and signal", 2, 1, 1, 1, 0, false},
  };
  int n = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The model's options as the case has them, none left from the case before.
    ResetSubsetOptionsForTests();
    SetOptions(k.peakAnalysis ? std::initializer_list<int>{6145} : std::initializer_list<int>{});
    // The content with the fit's baseline at `base`.
    auto content = [&](double base) {
      SSampleContent c = LongRecordings();
      c.carrierFlow = true;
      c.detector = [](uint32_t) { return 2.0f; };
      c.adjust = [&, base](zadtest::flowchem::SExperiment& e, size_t) {
        e.smoothing = 0;
        e.signalCorrection = 0;
        e.useFitPeaks = 1;
        e.useCalibration = k.useCalibration;
        e.calibration.coeff[0] = 10;
        e.calibration.coeff[1] = 2.5;
        e.calibration.coeff[2] = 0.3;
        e.calibration.degree = 2;
        e.calibration.inverted = k.calibrationInverted;
        e.calibration.scale = 0.5;
        e.invert = k.invert;
        e.initialBaseline = k.initialBaseline;
        zadtest::flowchem::SFitSet set;
        set.b1 = set.b2 = base;
        set.peaks = {zadtest::flowchem::SFitPeak{}};
        set.peaks[0].width = 0.05;
        e.fitSets = {set};
      };
      return c;
    };
    // First the series that is fitted, for the baseline.
    const std::string probe = "p" + std::to_string(n) + ".SMP", name = "f" + std::to_string(n) + ".SMP";
    ++n;
    ASSERT_TRUE(Write(probe, content(0)));
    ASSERT_TRUE(OpenWithReport(probe, 2007));
    double base = 0;
    {
      CExperiment* e = sample->GetChemCollectedData()->BuildExperimentGroups()->GetAt(0);
      ASSERT_TRUE(e);
      ASSERT_EQ(e->CalibrationApplies(), k.useCalibration != 0);
      std::vector<double> v, t;
      e->GetSeries(e->CalibrationApplies() ? 6 : 1, v, t, false, true);
      ASSERT_FALSE(v.empty());
      base = v[v.size() / 2];
      ASSERT_NE(base, 0);
    }
    ASSERT_TRUE(Write(name, content(base)));
    ASSERT_TRUE(OpenWithReport(name, 2007));
    CNexilGraph* g = Graph(2007);
    ASSERT_TRUE(g);
    g->signal = k.signal;
    auto selection = g->GetSelectedExperiments();
    auto list = sample->GetChemCollectedData()->BuildExperimentGroups();
    selection->SyncExperimentSelection(*list, sample->GetFileSpec(), false, 0);
    ASSERT_EQ(selection->GetCount(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      selection->GetAt(i).graphFlag = i == 0 ? 1 : 0;
      selection->GetAt(i).annotationMode = 2;
      selection->GetAt(i).peaks.SetPeakCount(2);
      selection->GetAt(i).isNew = 0;
    }
    CExperiment* e = list->GetAt(0);
    ASSERT_TRUE(e && e->UsesFitPeaks());
    EXPECT_EQ(e->IsPeakAnalysisOptionOn(), k.peakAnalysis);
    // The flow in mmol/min: a unit of its own, not the stored one.
    if (k.signal == 1) flow->Select(26);
    CReportModel model(CStr(u"r"));
    CChemLibReportGen run(*sample, model);
    const CReportGraphData* graph = FirstGraph(model);
    ASSERT_TRUE(graph);
    const CReportGraphCurve* curve = graph->GetCurve(0);
    const std::vector<const CReportGraphCurve*> twins = Twins(curve);
    ASSERT_EQ(twins.size(), 3u) << "the chosen interval, the set's baseline and the fitted shape";
    const std::vector<double> cx = curve->GetXData()->GetNumbers(), cy = curve->GetYData()->GetNumbers();
    const CReportGraphCurve* shape = twins[2];
    ASSERT_TRUE(shape->GetXData() && shape->GetYData());
    EXPECT_EQ(shape->GetSymbol(), 1);
    EXPECT_EQ(shape->GetPenStyle(), 7);
    EXPECT_EQ(shape->GetDrawMode(), 1) << "drawn as a line";
    const std::vector<double> xs = shape->GetXData()->GetNumbers(), ys = shape->GetYData()->GetNumbers();
    ASSERT_GT(xs.size(), 50u);
    // The curve is steady: its value anywhere is its value at the shape's x.
    ASSERT_FALSE(cy.empty());
    const double onCurve = cy[cy.size() / 2];
    EXPECT_NEAR(*std::min_element(cy.begin(), cy.end()), *std::max_element(cy.begin(), cy.end()),
                1e-6 * std::max(1.0, std::abs(onCurve)));
    size_t tails = 0;
    for (size_t j = 0; j < xs.size(); ++j) {
      if (std::abs(xs[j] - 1.5) < 0.4) continue;  // the fitted peak itself
      ++tails;
      EXPECT_NEAR(ys[j], onCurve, 1e-5 * std::max(1.0, std::abs(onCurve))) << xs[j];
    }
    EXPECT_GT(tails, 10u);
    // The set's baseline lies on the curve too.
    const std::vector<double> by = twins[1]->GetYData()->GetNumbers();
    ASSERT_EQ(by.size(), 2u);
    for (double y : by) EXPECT_NEAR(y, onCurve, 1e-5 * std::max(1.0, std::abs(onCurve)));
    // And the peak stands out from it.
    EXPECT_GT(std::abs(ys[xs.size() / 2] - onCurve), 1e-3 * std::max(1.0, std::abs(onCurve)));
    if (k.signal == 1) flow->Select(flowBefore);
  }
}

// A detector experiment of an overlay sample, when the sample's own
// included experiments are mass-spectrometer ones only: its curve goes on
// axis 4, titled and scaled as the y axis shows the detector signal.
TEST_F(NexilGraphTest, OverlayDetectorExperimentsTakeAFourthAxisOfTheDetectorSignal) {
  ASSERT_TRUE(Write("over.SMP", SSampleContent{}));
  ASSERT_TRUE(Write("main.SMP", SSampleContent{}));
  ASSERT_TRUE(OpenWithReport("main.SMP", 2007));
  CNexilGraph* g = Graph(2007);
  ASSERT_TRUE(g);
  options->GetOverlayList()->SetFile(0, CStr::FromUtf8(dir.File("over.SMP")));
  g->signal = 2;
  g->traces = {CNexilGraph::kOverlayTrace, CNexilGraph::kNoTrace, CNexilGraph::kNoTrace};
  g->includeNew = 1;
  g->yAxis.SetAutomatic(false);
  g->yAxis.SetRange(-5, 5);
  g->massSpecAxis.SetAutomatic(false);
  g->massSpecAxis.SetRange(0, 900);
  auto list = sample->GetChemCollectedData()->BuildExperimentGroups();
  auto selection = g->GetSelectedExperiments();
  selection->SyncExperimentSelection(*list, sample->GetFileSpec(), false, 0);
  ASSERT_EQ(selection->GetCount(), list->GetCount());
  size_t massSpec = 0;
  for (size_t i = 0; i < list->GetCount(); ++i) {
    const bool ms = !list->GetAt(i)->IsDetectorData();
    massSpec += ms ? 1 : 0;
    selection->GetAt(i).included = ms ? 1 : 0;
    selection->GetAt(i).isNew = 0;
  }
  ASSERT_EQ(massSpec, 1u);
  CReportModel model(CStr(u"r"));
  CChemLibReportGen run(*sample, model);
  const CReportGraphData* graph = FirstGraph(model);
  ASSERT_TRUE(graph);
  const CReportGraphAxis* y = graph->GetAxis(2);
  const CReportGraphAxis* four = graph->GetAxis(4);
  ASSERT_TRUE(y && four);
  EXPECT_EQ(y->GetTitle().GetText(), CStr(static_cast<unsigned>(CNexilGraph::IDS_MASS_SPEC_AXIS)));
  EXPECT_EQ(four->GetTitle().GetText(), g->SignalLabel(2, true)) << four->GetTitle().GetText().ToUtf8();
  EXPECT_FALSE(four->IsAutoMin());
  EXPECT_DOUBLE_EQ(four->GetFixedMin(), -5);
  EXPECT_DOUBLE_EQ(four->GetFixedMax(), 5);
  EXPECT_EQ(four->titleColour, 0x808080u);
  EXPECT_EQ(four->labelColour, 0u);
  size_t onFour = 0;
  for (const auto& c : graph->GetCurves()) onFour += c->GetYAxis() == 4 && !c->GetTitle().IsEmpty() ? 1 : 0;
  EXPECT_EQ(onFour, 2u) << "the overlay's two detector experiments";
}

}  // namespace
