// The graph page: the signals of the graph's model in the combo boxes, a
// chosen signal or x-axis kind the graph's (its axis back to that
// quantity's defaults and the title following), and the range edits shown
// only while the automatic range is off.
#include "chemi/dynamic/ui/NexilGraphEditor.h"

#include <gtest/gtest.h>

#include "chemi/dynamic/reports/NexilGraph.h"
#include "chemi/dynamic/SelectExperiment.h"
#include "core/UnitTypes.h"
#include "documents/HrxHub.h"
#include "forms/Container.h"
#include "forms/QdComboField.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "chemi/dynamic/ui/testing/PageDesktop.h"

using plat::testing::UiHarness;

namespace {

// Its pages need more room than the default frame gives.
struct GraphDesktop : zadtest::PageDesktop {
  GraphDesktop() : PageDesktop({0, 0, 760, 560}) {}
};

// Temperatures follow the user's unit: these tests work in degrees Celsius.
struct SCelsius {
  SCelsius() { UnitSelection_AbsTemp()->Select(53); }
  ~SCelsius() { UnitSelection_AbsTemp()->Select(saved); }
  int32_t saved = UnitSelection_AbsTemp()->GetCurrent();
};

TEST(NexilGraphEditor, SignalAndXKindAreTheGraphsAndRangesFollowTheAutomaticBox) {
  using Ed = CNexilGraphEditor;
  SCelsius celsius;
  UiHarness ui;
  GraphDesktop d;
  CNexilGraph graph(nullptr, 917);
  auto* page = d.Open(new Ed(&graph, &d.frame), ui);
  auto* signal = dynamic_cast<CQdComboBoxField*>(page->FindField(Ed::IDC_SIGNAL));
  auto* trace = dynamic_cast<CQdComboBoxField*>(page->FindField(Ed::IDC_TRACE));
  ASSERT_TRUE(signal && trace);
  // The signals without "none" and "overlays"; the trace offers both, and
  // every signal but the main one.
  EXPECT_EQ(signal->GetCount() + 1, trace->GetCount());
  EXPECT_EQ(signal->GetItemData(signal->GetCurSel()), 2);
  EXPECT_EQ(trace->GetItemData(trace->GetCurSel()), CNexilGraph::kNoTrace);
  EXPECT_EQ(ui.Check(*page, Ed::IDC_X_TIME), 1);
  EXPECT_EQ(ui.Check(*page, Ed::IDC_X_AUTO), 1);
  // The range edits are hidden while the range is automatic.
  EXPECT_FALSE(ui.IsVisible(*page, Ed::IDC_X_MIN));
  EXPECT_FALSE(ui.IsVisible(*page, Ed::IDC_X_MAX));
  ui.Click(*page, Ed::IDC_X_AUTO);
  ui.Process();
  EXPECT_TRUE(ui.IsVisible(*page, Ed::IDC_X_MIN));
  EXPECT_TRUE(ui.IsEnabled(*page, Ed::IDC_X_MIN));
  EXPECT_TRUE(ui.IsEnabled(*page, Ed::IDC_X_MAX));

  // The temperature signal: the graph's, its name in the title.
  int temperature = -1;
  for (int i = 0; i < signal->GetCount(); ++i)
    if (signal->GetItemData(i) == 5) temperature = i;
  ASSERT_GE(temperature, 0);
  ui.SelectListItem(*page, Ed::IDC_SIGNAL, temperature);
  ui.Process();
  page->SaveFields();
  EXPECT_EQ(graph.signal, 5);
  EXPECT_TRUE(graph.yAxis.IsAutomatic()) << "the temperature axis starts automatic";
  EXPECT_EQ(graph.GetReportName().ToUtf8(), "Temperature vs. Time");
  // A range of the user's own, in the temperature's limits.
  ui.Click(*page, Ed::IDC_Y_AUTO);
  ui.Process();
  ui.ClearText(*page, Ed::IDC_Y_MAX);
  ui.Type(*page, Ed::IDC_Y_MAX, u"480");
  ui.Process();
  ui.ClearText(*page, Ed::IDC_Y_MIN);
  ui.Type(*page, Ed::IDC_Y_MIN, u"20");
  ui.Process();
  page->SaveFields();
  EXPECT_FALSE(graph.yAxis.IsAutomatic());
  EXPECT_DOUBLE_EQ(graph.yAxis.GetMinimum(), 20);
  EXPECT_DOUBLE_EQ(graph.yAxis.GetMaximum(), 480);
  ui.Click(*page, Ed::IDC_Y_AUTO);
  ui.Process();
  // Temperature on the x axis.
  ui.Click(*page, Ed::IDC_X_TEMPERATURE);
  ui.Process();
  page->SaveFields();
  EXPECT_EQ(graph.xKind, 1);
  EXPECT_EQ(graph.GetReportName().ToUtf8(), "Temperature vs. Temperature");
  // The y axis drawn logarithmic until another signal brings the linear default back.
  EXPECT_EQ(ui.Check(*page, Ed::IDC_Y_LINEAR), 1);
  ui.Click(*page, Ed::IDC_Y_LOG);
  ui.Process();
  // Saving the fields stores the signal again, which keeps the axis as set.
  page->SaveFields();
  EXPECT_TRUE(graph.yAxis.IsLogarithmic());
  for (int i = 0; i < signal->GetCount(); ++i)
    if (signal->GetItemData(i) == 1) ui.SelectListItem(*page, Ed::IDC_SIGNAL, i);
  ui.Process();
  EXPECT_EQ(graph.signal, 1);
  EXPECT_FALSE(graph.yAxis.IsLogarithmic());
  EXPECT_EQ(ui.Check(*page, Ed::IDC_Y_LINEAR), 1);
  EXPECT_FALSE(graph.xAxis.IsAutomatic() && ui.IsVisible(*page, Ed::IDC_X_MIN));
}

// The range edits carry the unit of their axis' quantity beside them: the
// temperature's when the signal is a temperature, none again for the
// detector signal, which has no unit.
TEST(NexilGraphEditor, AxisEditsShowTheUnitOfTheirQuantity) {
  using Ed = CNexilGraphEditor;
  SCelsius celsius;
  UiHarness ui;
  GraphDesktop d;
  CNexilGraph graph(nullptr, 917);
  graph.yAxis.SetAutomatic(false);
  auto* page = d.Open(new Ed(&graph, &d.frame), ui);
  auto* signal = dynamic_cast<CQdComboBoxField*>(page->FindField(Ed::IDC_SIGNAL));
  ASSERT_TRUE(signal);
  const std::u16string minutes = CStr(UT_Time_Minutes().GetLabel()).Trim().Std();
  ui.Click(*page, Ed::IDC_X_AUTO);
  ui.Process();
  EXPECT_EQ(ui.Text(*page, Ed::IDC_X_MIN_LABEL), minutes);
  EXPECT_EQ(ui.Text(*page, Ed::IDC_X_MAX_LABEL), minutes);
  const std::u16string degrees = CStr(UT_Temperature().GetLabel()).Trim().Std();
  ASSERT_FALSE(degrees.empty());
  for (int i = 0; i < signal->GetCount(); ++i)
    if (signal->GetItemData(i) == 5) ui.SelectListItem(*page, Ed::IDC_SIGNAL, i);
  ui.Process();
  ui.Click(*page, Ed::IDC_Y_AUTO);
  ui.Process();
  EXPECT_EQ(ui.Text(*page, Ed::IDC_Y_MIN_LABEL), degrees);
  EXPECT_EQ(ui.Text(*page, Ed::IDC_Y_MAX_LABEL), degrees);
  for (int i = 0; i < signal->GetCount(); ++i)
    if (signal->GetItemData(i) == 2) ui.SelectListItem(*page, Ed::IDC_SIGNAL, i);
  ui.Process();
  ui.Click(*page, Ed::IDC_Y_AUTO);
  ui.Process();
  EXPECT_TRUE(ui.Text(*page, Ed::IDC_Y_MIN_LABEL).empty());
  EXPECT_TRUE(ui.Text(*page, Ed::IDC_Y_MAX_LABEL).empty());
}

int EntryOf(CQdComboBoxField& combo, int data) {
  for (int i = 0; i < combo.GetCount(); ++i)
    if (combo.GetItemData(i) == data) return i;
  return -1;
}

// An auxiliary input chosen where the model does not record them is the
// detector signal with its axis; a trace that the main signal became is
// none, and the main signal is never offered as a trace.
TEST(NexilGraphEditor, AuxiliaryInputsFallBackToTheDetectorAndATraceNeverRepeatsTheSignal) {
  using Ed = CNexilGraphEditor;
  UiHarness ui;
  GraphDesktop d;
  CNexilGraph graph(nullptr, 917);
  graph.traces[0] = 5;
  graph.yAxis.AutoScalingRef() = 0;
  auto* page = d.Open(new Ed(&graph, &d.frame), ui);
  auto* signal = dynamic_cast<CQdComboBoxField*>(page->FindField(Ed::IDC_SIGNAL));
  auto* trace = dynamic_cast<CQdComboBoxField*>(page->FindField(Ed::IDC_TRACE));
  ASSERT_TRUE(signal && trace);
  EXPECT_EQ(EntryOf(*trace, 2), -1);
  EXPECT_EQ(trace->GetItemData(trace->GetCurSel()), 5);
  for (int aux : {3, 4}) {
    SCOPED_TRACE(aux);
    const int at = EntryOf(*signal, aux);
    ASSERT_GE(at, 0) << "offered while the graph has no file";
    ui.SelectListItem(*page, Ed::IDC_SIGNAL, at);
    ui.Process();
    page->SaveFields();
    EXPECT_EQ(graph.signal, 2);
    EXPECT_EQ(signal->GetItemData(signal->GetCurSel()), 2);
    EXPECT_EQ(graph.yAxis.IsAutomatic(), graph.DefaultYOptions(2).IsAutomatic());
  }
  // The temperature as the main signal: the temperature trace goes.
  ui.SelectListItem(*page, Ed::IDC_SIGNAL, EntryOf(*signal, 5));
  ui.Process();
  page->SaveFields();
  EXPECT_EQ(graph.signal, 5);
  EXPECT_EQ(graph.traces[0], CNexilGraph::kNoTrace);
  EXPECT_EQ(EntryOf(*trace, 5), -1);
  EXPECT_GE(EntryOf(*trace, 2), 0);
  EXPECT_EQ(trace->GetItemData(trace->GetCurSel()), CNexilGraph::kNoTrace);
  // An auxiliary input as the trace is none; another trace takes its axis's defaults.
  ui.SelectListItem(*page, Ed::IDC_TRACE, EntryOf(*trace, 3));
  ui.Process();
  EXPECT_EQ(graph.traces[0], CNexilGraph::kNoTrace);
  EXPECT_EQ(trace->GetItemData(trace->GetCurSel()), CNexilGraph::kNoTrace);
  ASSERT_TRUE(graph.DefaultYOptions(1).IsAutomatic());
  graph.traceAxes[0].AutoScalingRef() = 0;
  ui.SelectListItem(*page, Ed::IDC_TRACE, EntryOf(*trace, 1));
  ui.Process();
  EXPECT_EQ(graph.traces[0], 1);
  EXPECT_EQ(graph.traceAxes[0].IsAutomatic(), graph.DefaultYOptions(1).IsAutomatic());
  EXPECT_DOUBLE_EQ(graph.traceAxes[0].GetMaximum(), graph.DefaultYOptions(1).GetMaximum());
}

// A signal change offers the signals again: an experiment whose
// calibration is plainly inverted since the list was filled takes the
// concentration out of the signal's list and the trace's.
TEST(NexilGraphEditor, SignalChangeOffersTheSignalsAgain) {
  using Ed = CNexilGraphEditor;
  UiHarness ui;
  GraphDesktop d;
  CNexilGraph graph(nullptr, 917);
  auto* page = d.Open(new Ed(&graph, &d.frame), ui);
  auto* signal = dynamic_cast<CQdComboBoxField*>(page->FindField(Ed::IDC_SIGNAL));
  auto* trace = dynamic_cast<CQdComboBoxField*>(page->FindField(Ed::IDC_TRACE));
  ASSERT_TRUE(signal && trace);
  ASSERT_GE(EntryOf(*signal, 0), 0);
  CSelectExperiment inverted;
  inverted.calibrationPlainInverted = 1;
  graph.GetSelectedExperiments()->Append(inverted);
  ui.SelectListItem(*page, Ed::IDC_SIGNAL, EntryOf(*signal, 5));
  ui.Process();
  EXPECT_EQ(graph.signal, 5);
  EXPECT_EQ(EntryOf(*signal, 0), -1);
  EXPECT_EQ(EntryOf(*trace, 0), -1);
  ASSERT_GE(signal->GetCurSel(), 0);
  EXPECT_EQ(signal->GetItemData(signal->GetCurSel()), 5) << "the chosen signal stays chosen";
  EXPECT_GE(EntryOf(*signal, 2), 0);
}

// The trace's axis row is usable only while the trace names a signal, its
// range edits only while its automatic box is off too; the
// mass-spectrometer axis has its own automatic box and range.
TEST(NexilGraphEditor, TraceAxisRowFollowsItsTraceAndTheMassSpectrometerAxisHasItsRange) {
  using Ed = CNexilGraphEditor;
  UiHarness ui;
  GraphDesktop d;
  CNexilGraph graph(nullptr, 917);
  auto* page = d.Open(new Ed(&graph, &d.frame), ui);
  auto* trace = dynamic_cast<CQdComboBoxField*>(page->FindField(Ed::IDC_TRACE));
  ASSERT_TRUE(trace);
  const int rowIds[] = {Ed::IDC_TRACE_AUTO, Ed::IDC_TRACE_LINEAR, Ed::IDC_TRACE_LINEAR + 1};
  for (int id : rowIds) EXPECT_FALSE(ui.IsEnabled(*page, id)) << "no trace: " << id;
  EXPECT_FALSE(ui.IsEnabled(*page, Ed::IDC_TRACE_MIN));

  ui.SelectListItem(*page, Ed::IDC_TRACE, EntryOf(*trace, 5));
  ui.Process();
  EXPECT_EQ(graph.traces[0], 5);
  for (int id : rowIds) EXPECT_TRUE(ui.IsEnabled(*page, id)) << "a trace: " << id;
  EXPECT_EQ(ui.Check(*page, Ed::IDC_TRACE_AUTO), 1);
  EXPECT_FALSE(ui.IsVisible(*page, Ed::IDC_TRACE_MIN)) << "automatic";
  ui.Click(*page, Ed::IDC_TRACE_AUTO);
  ui.Process();
  EXPECT_FALSE(graph.traceAxes[0].IsAutomatic());
  EXPECT_TRUE(ui.IsVisible(*page, Ed::IDC_TRACE_MIN));
  EXPECT_TRUE(ui.IsEnabled(*page, Ed::IDC_TRACE_MIN));
  EXPECT_TRUE(ui.IsEnabled(*page, Ed::IDC_TRACE_MAX));
  ui.Click(*page, Ed::IDC_TRACE_LINEAR + 1);
  ui.Process();
  page->SaveFields();
  EXPECT_TRUE(graph.traceAxes[0].IsLogarithmic());

  // Overlay samples draw on the main axis: the row is not theirs.
  ui.SelectListItem(*page, Ed::IDC_TRACE, EntryOf(*trace, CNexilGraph::kOverlayTrace));
  ui.Process();
  for (int id : rowIds) EXPECT_FALSE(ui.IsEnabled(*page, id)) << "overlays: " << id;
  EXPECT_FALSE(ui.IsEnabled(*page, Ed::IDC_TRACE_MIN));

  EXPECT_EQ(ui.Check(*page, Ed::IDC_MS_AUTO), 1);
  EXPECT_FALSE(ui.IsVisible(*page, Ed::IDC_MS_MIN));
  ui.Click(*page, Ed::IDC_MS_AUTO);
  ui.Process();
  EXPECT_TRUE(ui.IsVisible(*page, Ed::IDC_MS_MIN));
  EXPECT_TRUE(ui.IsEnabled(*page, Ed::IDC_MS_MIN));
  ui.ClearText(*page, Ed::IDC_MS_MAX);
  ui.Type(*page, Ed::IDC_MS_MAX, u"250");
  ui.Process();
  page->SaveFields();
  EXPECT_FALSE(graph.massSpecAxis.IsAutomatic());
  EXPECT_DOUBLE_EQ(graph.massSpecAxis.GetMaximum(), 250);
}

}  // namespace

#include <functional>
#include <string>
#include <vector>

#include "chemi/dynamic/NexilReportOptions.h"
#include "chemi/dynamic/SelectExperiment.h"
#include "chemi/dynamic/ui/BETRptEditor.h"
#include "chemi/dynamic/ui/ExperimentListInterrupt.h"
#include "forms/QdListField.h"
#include "tests/FlowChemReportSample.h"

namespace {

// The idle queue of these tests: the steps pushed, run one pass at a time.
struct GraphIdleQueue {
  std::vector<std::function<bool()>> steps;
  GraphIdleQueue() {
    CExperimentListInterrupt::SetQueue({[this](std::function<bool()> step) -> void* {
                                          steps.push_back(std::move(step));
                                          return reinterpret_cast<void*>(steps.size());
                                        },
                                        [this](void* handle) {
                                          const size_t at = reinterpret_cast<size_t>(handle);
                                          if (at > 0 && at <= steps.size()) steps[at - 1] = nullptr;
                                        }});
  }
  ~GraphIdleQueue() { CExperimentListInterrupt::SetQueue({}); }
  // One idle pass; false when nothing was waiting.
  bool Pass() {
    bool work = false;
    for (auto& step : steps)
      if (step) {
        work = true;
        if (!step()) step = nullptr;
      }
    return work;
  }
};

std::vector<std::string> GraphListRows(CQdCheckListBoxField& list) {
  std::vector<std::string> rows;
  for (int i = 0; i < list.GetCount(); ++i) rows.push_back(list.GetText(i).ToUtf8());
  return rows;
}

class NexilGraphOverlaysTest : public zadtest::flowchem::ReportSampleTest {};

}  // namespace

// With the overlay samples as a trace the graph page lists the sample's
// experiments at once and each overlay sample's over an idle pass of its
// own (a file that does not open adds nothing), disabled until the last;
// the trace taken back gives the sample's own again. A page closed while
// its overlays are still being read, before any pass or after one, leaves
// nothing in the queue that a later pass could run over the gone page.
TEST_F(NexilGraphOverlaysTest, OverlayExperimentsJoinOverIdlePassesAndAClosedPageLeavesNoStep) {
  auto write = [this](const std::string& file, size_t n, const std::u16string& prefix) {
    zadtest::flowchem::SSampleContent c;
    c.experiments = n;
    c.linkedToFirst = 0;
    c.adjust = [prefix](zadtest::flowchem::SExperiment& e, size_t i) {
      e.type = 2;
      e.name = prefix + std::u16string(1, static_cast<char16_t>(u'1' + i));
    };
    return Write(file, c);
  };
  ASSERT_TRUE(write("main.SMP", 2, u"TPD "));
  ASSERT_TRUE(write("over.SMP", 2, u"TPR "));
  ASSERT_TRUE(OpenWithReport("main.SMP", 2007));
  auto* graph = Find<CNexilGraph>(2007);
  ASSERT_TRUE(graph);
  graph->traces[0] = CNexilGraph::kOverlayTrace;
  // Overlays not shown otherwise: the trace alone brings them in.
  options->SetEditorFlag1(0);
  OverlayList& overlays = *options->GetOverlayList();
  overlays.SetFile(0, CStr::FromUtf8(dir.File("gone.SMP")));
  overlays.SetFile(1, CStr::FromUtf8(dir.File("over.SMP")));
  UiHarness ui;
  InstallNexilGraphEditor();
  GraphIdleQueue idle;
  const std::vector<std::string> own = {"main : 1: TPD 1", "main : 2: TPD 2"};
  const std::vector<std::string> all = {"main : 1: TPD 1", "main : 2: TPD 2", "over : 1: TPR 1", "over : 2: TPR 2"};
  {
    GraphDesktop d;
    ASSERT_EQ(graph->EditWithDialogs(&d.frame), 1);
    auto* page = dynamic_cast<CNexilGraphEditor*>(d.Open(d.frame.GetPages()[0], ui));
    ASSERT_TRUE(page);
    auto* list = dynamic_cast<CQdCheckListBoxField*>(page->FindField(CNexilExperimentRows::IDC_LIST));
    ASSERT_TRUE(list);
    ASSERT_TRUE(page->GetOverlayFiller());
    EXPECT_EQ(GraphListRows(*list), own);
    EXPECT_FALSE(list->IsEnabled());
    ASSERT_TRUE(idle.Pass());  // the file that does not open
    EXPECT_EQ(GraphListRows(*list), own);
    ASSERT_TRUE(idle.Pass());
    EXPECT_EQ(GraphListRows(*list), all);
    ASSERT_TRUE(idle.Pass());  // the last pass: the page hears the list is complete
    EXPECT_FALSE(page->GetOverlayFiller());
    EXPECT_TRUE(list->IsEnabled());
    EXPECT_FALSE(idle.Pass());
    EXPECT_EQ(graph->GetSelectedExperiments()->GetCount(), 4u);

    // No trace: the graph still draws the overlays the report options
    // name, so their entries stay.
    auto* trace = dynamic_cast<CQdComboBoxField*>(page->FindField(CNexilGraphEditor::IDC_TRACE));
    ASSERT_TRUE(trace);
    ui.SelectListItem(*page, CNexilGraphEditor::IDC_TRACE, EntryOf(*trace, CNexilGraph::kNoTrace));
    ui.Process();
    EXPECT_EQ(graph->traces[0], CNexilGraph::kNoTrace);
    while (idle.Pass()) {
    }
    EXPECT_EQ(GraphListRows(*list), all);
    // The overlay trace again: the same entries.
    ui.SelectListItem(*page, CNexilGraphEditor::IDC_TRACE, EntryOf(*trace, CNexilGraph::kOverlayTrace));
    ui.Process();
    while (idle.Pass()) {
    }
    EXPECT_EQ(GraphListRows(*list), all);
  }
  for (int passes : {0, 1}) {
    SCOPED_TRACE(passes);
    {
      GraphDesktop d;
      ASSERT_EQ(graph->EditWithDialogs(&d.frame), 1);
      auto* page = dynamic_cast<CNexilGraphEditor*>(d.Open(d.frame.GetPages()[0], ui));
      ASSERT_TRUE(page && page->GetOverlayFiller());
      for (int i = 0; i < passes; ++i) ASSERT_TRUE(idle.Pass());
    }
    EXPECT_FALSE(idle.Pass()) << "the closed page's filler left the queue";
  }
}

namespace {

// A breakthrough graph: the zoom on a peak gives the x range, so the x
// edits are usable only while the zoom is on (and shown while the x range
// is not automatic).
TEST_F(NexilGraphOverlaysTest, BreakthroughZoomEnablesTheXEdits) {
  SetOptions({6158});
  zadtest::flowchem::SSampleContent c;
  c.experiments = 1;
  c.linkedToFirst = 0;
  ASSERT_TRUE(Write("bt.SMP", c));
  ASSERT_TRUE(OpenWithReport("bt.SMP", 2007));
  auto* graph = Find<CNexilGraph>(2007);
  ASSERT_TRUE(graph);
  ASSERT_EQ(graph->GetOptionsTemplateId(), static_cast<uint32_t>(CNexilGraphEditor::IDD_BREAKTHROUGH));
  graph->peakZoom = 0;
  graph->xAxis.AutoScalingRef() = 0;
  UiHarness ui;
  InstallNexilGraphEditor();
  GraphDesktop d;
  ASSERT_EQ(graph->EditWithDialogs(&d.frame), 1);
  auto* page = dynamic_cast<CNexilGraphEditor*>(d.Open(d.frame.GetPages()[0], ui));
  ASSERT_TRUE(page);
  using Ed = CNexilGraphEditor;
  EXPECT_TRUE(ui.IsVisible(*page, Ed::IDC_X_MIN));
  EXPECT_FALSE(ui.IsEnabled(*page, Ed::IDC_X_MIN));
  EXPECT_FALSE(ui.IsEnabled(*page, Ed::IDC_X_MAX));
  ui.Click(*page, Ed::IDC_ZOOM);
  ui.Process();
  EXPECT_TRUE(ui.IsEnabled(*page, Ed::IDC_X_MIN));
  EXPECT_TRUE(ui.IsEnabled(*page, Ed::IDC_X_MAX));
  EXPECT_TRUE(ui.IsEnabled(*page, Ed::IDC_ZOOM_PEAK));
}

}  // namespace

namespace {

// Cancel puts the graph back and numbers the graphs again: two graphs that
// are the same again carry their numbers, and the title is the one before.
TEST_F(NexilGraphOverlaysTest, RevertNumbersTheGraphsAgain) {
  zadtest::flowchem::SSampleContent c;
  c.experiments = 1;
  c.linkedToFirst = 0;
  ASSERT_TRUE(Write("two.SMP", c));
  ASSERT_TRUE(OpenWithReport("two.SMP", 2007));
  ASSERT_TRUE(options->SelectReport(2008));
  auto* a = Find<CNexilGraph>(2007);
  auto* b = Find<CNexilGraph>(2008);
  ASSERT_TRUE(a && b);
  a->signal = b->signal = 2;
  a->traces = b->traces;
  // The y axis the user set for the signal before the editor opened.
  a->yAxis.AutoScalingRef() = 0;
  const bool manualBefore = a->yAxis.IsAutomatic() == 0;
  CNexilGraph::NumberGraphs(*options);
  const CStr nameA = a->GetReportName(), nameB = b->GetReportName();
  ASSERT_NE(nameA, nameB) << "the same graph twice carries numbers";
  UiHarness ui;
  InstallNexilGraphEditor();
  GraphDesktop d;
  ASSERT_EQ(a->EditWithDialogs(&d.frame), 1);
  auto* page = dynamic_cast<CNexilGraphEditor*>(d.Open(d.frame.GetPages()[0], ui));
  ASSERT_TRUE(page);
  auto* signal = dynamic_cast<CQdComboBoxField*>(page->FindField(CNexilGraphEditor::IDC_SIGNAL));
  ASSERT_TRUE(signal);
  ui.SelectListItem(*page, CNexilGraphEditor::IDC_SIGNAL, EntryOf(*signal, 5));
  ui.Process();
  ASSERT_EQ(a->signal, 5);
  EXPECT_NE(b->GetReportName(), nameB) << "alone now: no number";
  page->RevertData();
  ui.Process();
  EXPECT_EQ(a->signal, 2);
  EXPECT_EQ(a->yAxis.IsAutomatic() == 0, manualBefore) << "the axis put back is the one the user set";
  EXPECT_EQ(a->GetReportName(), nameA);
  EXPECT_EQ(b->GetReportName(), nameB);
  EXPECT_EQ(page->GetTitle(), nameA);
  // The trace list follows the signal put back: it offers the abandoned
  // signal again and not the one restored.
  auto* trace = dynamic_cast<CQdComboBoxField*>(page->FindField(CNexilGraphEditor::IDC_TRACE));
  ASSERT_TRUE(trace);
  bool offersRestored = false, offersAbandoned = false;
  for (int i = 0; i < trace->GetCount(); ++i) {
    offersRestored = offersRestored || trace->GetItemData(i) == 2;
    offersAbandoned = offersAbandoned || trace->GetItemData(i) == 5;
  }
  EXPECT_FALSE(offersRestored);
  EXPECT_TRUE(offersAbandoned);
  // The signal put back is the one shown: choosing the other again sets its axis.
  a->yAxis.AutoScalingRef() = 0;
  ui.SelectListItem(*page, CNexilGraphEditor::IDC_SIGNAL, EntryOf(*signal, 5));
  ui.Process();
  EXPECT_EQ(a->signal, 5);
  EXPECT_EQ(a->yAxis.IsAutomatic(), a->DefaultYOptions(5).IsAutomatic());
}

// A trace that has become the signal by the time the experiments' change
// offers the signals again is none: its row goes off with it and its axis
// is that of no trace.
TEST_F(NexilGraphOverlaysTest, TraceThatBecameTheSignalIsNoneWithItsRow) {
  zadtest::flowchem::SSampleContent c;
  c.experiments = 2;
  c.linkedToFirst = 0;
  ASSERT_TRUE(Write("tr.SMP", c));
  ASSERT_TRUE(OpenWithReport("tr.SMP", 2007));
  auto* graph = Find<CNexilGraph>(2007);
  ASSERT_TRUE(graph);
  graph->signal = 2;
  graph->traces[0] = 5;
  UiHarness ui;
  InstallNexilGraphEditor();
  GraphDesktop d;
  ASSERT_EQ(graph->EditWithDialogs(&d.frame), 1);
  auto* page = dynamic_cast<CNexilGraphEditor*>(d.Open(d.frame.GetPages()[0], ui));
  ASSERT_TRUE(page);
  using Ed = CNexilGraphEditor;
  auto* trace = dynamic_cast<CQdComboBoxField*>(page->FindField(Ed::IDC_TRACE));
  auto* list = dynamic_cast<CQdCheckListBoxField*>(page->FindField(CNexilExperimentRows::IDC_LIST));
  ASSERT_TRUE(trace && list);
  ASSERT_GE(list->GetCount(), 2);
  EXPECT_TRUE(ui.IsEnabled(*page, Ed::IDC_TRACE_AUTO));
  // The signal stored as the trace's, as a graph read back could hold it.
  graph->signal = 5;
  graph->traceAxes[0].AutoScalingRef() = 0;
  ui.SelectListItem(*page, CNexilExperimentRows::IDC_LIST, 1);
  ui.Process();
  EXPECT_EQ(graph->traces[0], CNexilGraph::kNoTrace);
  ASSERT_GE(trace->GetCurSel(), 0);
  EXPECT_EQ(trace->GetItemData(trace->GetCurSel()), CNexilGraph::kNoTrace);
  EXPECT_FALSE(ui.IsEnabled(*page, Ed::IDC_TRACE_AUTO));
  EXPECT_FALSE(ui.IsEnabled(*page, Ed::IDC_TRACE_LINEAR));
  EXPECT_TRUE(graph->traceAxes[0].IsAutomatic() == graph->DefaultYOptions(CNexilGraph::kNoTrace).IsAutomatic())
      << "the axis of no trace";
}

}  // namespace
