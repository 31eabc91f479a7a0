// The peak editor of a flow-chemisorption experiment in the started program:
// chosen in the sample window's view chooser it shows the experiment's
// signal with its peak as a mark and the peak list; Find fills both with the
// experiment's own search, the list's Delete removes the selected peak from
// the experiment, the hidden-marks box makes the graph inert and is kept in
// the settings, and the smoothing fields keep the width odd and the order
// below it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/FamilyServices.h"
#include "app/FlowChemFamily.h"
#include "app/GasAdsFamily.h"
#include "app/MainFrameBase.h"
#include "app/RizadevoApp.h"
#include "app/testing/AppSandbox.h"
#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/FlowChemQuantities.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/NexilReportOptions.h"
#include "chemi/dynamic/SelectExperiment.h"
#include "chemi/dynamic/PeakEditorData.h"
#include "chemi/dynamic/PrepPeakData.h"
#include "chemi/dynamic/peakedit/EditPeaksListCtrl.h"
#include "chemi/dynamic/peakedit/GraphEditBase.h"
#include "chemi/dynamic/peakedit/PeakEditGraphWin.h"
#include "chemi/dynamic/peakedit/PeakEditor.h"
#include "chemi/dynamic/peakedit/PeakEditorSubEditor.h"
#include "chemi/dynamic/peakedit/PeakFitGraphWin.h"
#include "chemi/dynamic/peakedit/InterpTempDlg.h"
#include "chemi/dynamic/peakedit/NexilxxStoParamDlg.h"
#include "chemi/dynamic/peakedit/TemperatureOptionsDlg.h"
#include "chemi/dynamic/ui/IntegrationOptionsDlg.h"
#include "chemi/dynamic/ui/SelectExperimentsDlg.h"
#include "chemi/dynamic/ui/StoParamEditor.h"
#include "chemi/dynamic/peakedit/PeaksGraph.h"
#include "documents/DocumentShell.h"
#include "documents/FAttrGroup.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/Field.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/output/ReportGraphWin.h"
#include "reports/output/AxisGraphView.h"
#include "services/IniSettings.h"
#include "chemi/dynamic/PeakQuantities.h"
#include "core/FormatText.h"
#include "core/UnitSelectionChangeNotify.h"
#include "core/UnitSelection.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/ControlAutomation.h"
#include "platform/ui/testing/UiHarness.h"
#include "tests/FlowChemSampleFile.h"

using plat::testing::UiHarness;

namespace {

class PeakEditorWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFamilyServicesForTests();
    CRizadevoApp::ResetDefaultSampleCounterForTests();
    ResetSampleTypesForTests();
    InstallGasAdsFamily();
    InstallFlowChemFamily();
    app = std::make_unique<CRizadevoApp>();
    ASSERT_EQ(app->InitInstance(), 1) << (box.boxes.empty() ? "" : box.boxes.back());
    frame = app->GetMainFrame();
    ui.Show(*frame);
    OpenSample("pulses", 0);
  }
  // A sample of two recorded experiments, the first with `linked`
  // mass-spectrometer experiments, opened in its window.
  void OpenSample(const std::string& name, size_t linked) {
    path = MakeSampleFile(name, linked);
    ASSERT_FALSE(path.empty());
    frame->OpenFiles({CFileSpec::FromNative(path)});
    ui.Process();
    ASSERT_FALSE(frame->GetContainers().empty());
    window = dynamic_cast<CDocumentContainer*>(frame->GetContainers().back());
    ASSERT_NE(window, nullptr);
    sample = dynamic_cast<CFlowChemSample*>(window->GetRecord());
    ASSERT_NE(sample, nullptr);
  }
  // The file of such a sample (empty on failure).
  std::string MakeSampleFile(const std::string& name, size_t linked) {
    const std::string path = box.dir.File("docs/" + name + ".SMP");
    {
      std::unique_ptr<CFlowChemSample> s(CreateFlowChemSample(CFileSpec::FromNative(path), HRX_EDIT, true));
      if (!s || !s->IsValid() || !s->SaveAs(CFileSpec())) return {};
    }
    zadtest::flowchem::SSampleContent c;
    c.experiments = 2;
    c.points = 3000;
    c.linkedToFirst = linked;
    c.carrierFlow = true;
    c.extraChannels = extraChannels;
    c.events = events;
    c.detector = detector ? detector : [](uint32_t i) {
      const double t = i / 600.0;
      return static_cast<float>(0.05 + std::exp(-0.5 * (t - 1.5) * (t - 1.5) / 0.0225) +
                                0.6 * std::exp(-0.5 * (t - 3.5) * (t - 3.5) / 0.04));
    };
    c.adjust = [this](zadtest::flowchem::SExperiment& e, size_t) {
      e.peaks = {zadtest::flowchem::SPeak{}};
      e.useCalibration = 0;
      if (invertedUncalibrated) {
        // A calibration of the signal (no peak-area one) that is inverted.
        e.useCalibration = 1;
        e.calibration.peakArea = 0;
        e.calibration.inverted = 1;
      }
      if (invertedCalibrated) {
        // A peak-area calibration made on the inverted signal, over a
        // signal recorded inverted.
        e.useCalibration = 1;
        e.calibration.peakArea = 1;
        e.calibration.inverted = 1;
        e.calibration.coeff[0] = 0.1;
        e.calibration.coeff[1] = 2.5;
        e.invert = 1;
      }
      // The stored fitted set (1 to 2 min) stays; the integrated peaks are
      // in view unless a test wants the fitted ones.
      e.useFitPeaks = fittedView ? 1 : 0;
      if (!fitSets.empty()) e.fitSets = fitSets;
    };
    return zadtest::flowchem::AddFlowChemData(path, c) ? path : std::string();
  }
  void TearDown() override {
    if (frame) {
      for (CContainer* open : std::vector<CContainer*>(frame->GetContainers())) open->SetModified(false);
      frame->SendClose();
      ui.Process();
    }
    // As the program ends: the application lets go of what it installed,
    // and the tests after these in the process start afresh.
    if (app) app->ExitInstance();
    ResetLogFrontEndForTests();
    CMainFrameBase::ResetProgramClosingForTests();
    ResetFamilyServicesForTests();
    ResetSampleTypesForTests();
  }
  // The pixel of a point in the graph's data units.
  static plat::Point At(CPeaksGraph& graph, double t, double v) {
    CAxisGraphView* xa = graph.FindXAxis();
    CAxisGraphView* ya = graph.FindYAxis();
    return plat::Point{xa->ValueToPixel(xa->ToDisplay(t)), ya->ValueToPixel(ya->ToDisplay(v))};
  }
  // A new baseline drawn with the mouse as a user draws it: a double
  // click at its start, two moves well apart, a click at its end.
  void Draw(CPeaksGraph& graph, double from, double to, double level) {
    graph.SimulateMouse(plat::MouseButton::Left, At(graph, from, level), plat::MK_LBUTTON, true, true);
    graph.SimulateMouse(plat::MouseButton::Left, At(graph, from, level), 0, false);
    ui.Process();
    for (double t : {(from + to) / 2, to}) {
      std::this_thread::sleep_for(std::chrono::milliseconds(15));
      graph.SimulateMouseMove(At(graph, t, level), 0);
      ui.Process();
    }
    graph.SimulateMouse(plat::MouseButton::Left, At(graph, to, level), plat::MK_LBUTTON, true);
    graph.SimulateMouse(plat::MouseButton::Left, At(graph, to, level), 0, false);
    ui.Process();
  }

  // The peak editor of experiment n (view 4 + n).
  CPeakEditor* OpenEditor(int n) {
    if (!window->SelectView(4 + n)) return nullptr;
    ui.Process();
    for (CQdEditor* p : window->GetPages())
      if (auto* e = dynamic_cast<CPeakEditor*>(p)) return e;
    return nullptr;
  }

  // The apex numbers of the marks linked behind a curve, in order.
  static std::string ApexLabels(const CReportGraphCurve& signal) {
    std::string out;
    for (const CReportGraphCurve* m = signal.GetTwin(); m; m = m->GetTwin()) {
      const CReportGraphCurve::SSlot& labels = m->GetSlot(3);
      if (!labels.present || !labels.data) continue;
      for (const CFormattedText& t : labels.data->GetTexts())
        if (!t.GetText().IsEmpty()) out += (out.empty() ? "" : ",") + t.GetText().ToUtf8();
    }
    return out;
  }
  template <class T>
  T* FindPage() {
    for (CQdEditor* p : window->GetPages())
      if (auto* e = dynamic_cast<T*>(p)) return e;
    return nullptr;
  }

  bool invertedUncalibrated = false;
  bool invertedCalibrated = false;
  bool fittedView = false;
  std::vector<uint32_t> extraChannels;
  // The recorded detector signal at sample i (1/600 min apart) and the
  // stored fitted sets, when a test wants its own.
  std::function<float(uint32_t)> detector;
  std::vector<zadtest::flowchem::SFitSet> fitSets;
  // The status events of experiment i's recording, when a test wants its own.
  std::function<zadtest::flowchem::StatusEvents(size_t)> events;
  apptest::CAppSandbox box;
  UiHarness ui;
  std::unique_ptr<CRizadevoApp> app;
  CMainFrameBase* frame = nullptr;
  std::string path;
  CDocumentContainer* window = nullptr;
  CFlowChemSample* sample = nullptr;
};

TEST_F(PeakEditorWindow, ShowsTheSignalTheMarksAndTheListAndFindsAndDeletesPeaks) {
  // Injections at 1 and 3 minutes, each followed by its response.
  events = [](size_t) { return zadtest::flowchem::StatusEvents{{2, 60000}, {2, 180000}, {14, 294000}}; };
  for (CContainer* open : std::vector<CContainer*>(frame->GetContainers())) open->SetModified(false);
  OpenSample("two responses", 0);
  CPeakEditor* editor = OpenEditor(1);
  ASSERT_NE(editor, nullptr) << (box.boxes.empty() ? "" : box.boxes.back());
  CExperiment* second = sample->GetChemCollectedData()->GetExperiment(1);
  ASSERT_EQ(editor->GetCurrentExperiment(), second) << "the second experiment's editor edits the second experiment";
  CPeaksGraph* graph = editor->GetGraphWindow();
  ASSERT_NE(graph, nullptr);
  auto* list = dynamic_cast<CEditPeaksListCtrl*>(editor->GetActiveList());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(graph->Marks().Count(), 1);
  ASSERT_EQ(list->GetRowCount(), 1);
  const std::vector<CStr> row = list->GetRowTexts(0);
  ASSERT_EQ(row.size(), 7u);
  EXPECT_EQ(row[1], CStr(u"1.00"));
  EXPECT_EQ(row[2], CStr(u"2.00"));
  EXPECT_EQ(row[3], CStr(u"1.50"));
  EXPECT_TRUE(row[6].IsEmpty()) << "the first row has no change against a row before it";
  EXPECT_TRUE(graph->HasAxes());
  EXPECT_TRUE(ui.Grab(*frame, UiHarness::OutputPath("flowchem-peak-editor.png")));

  // Find: the experiment's own search fills the records, the marks and
  // the list alike, and the experiment's table holds them.
  ui.Click(*editor, CPeakEditorSubEditor::IDC_FIND);
  ui.Process();
  const size_t found = editor->GetCurrentPeakRecords().size();
  ASSERT_GT(found, 1u);
  EXPECT_EQ(graph->Marks().Count(), static_cast<int>(found));
  EXPECT_EQ(list->GetRowCount(), static_cast<int>(found));
  EXPECT_EQ(second->GetPeakTable().GetCount(), found);
  EXPECT_FALSE(ui.IsEnabled(*editor, CPeakEditorSubEditor::IDC_DELETE));
  EXPECT_TRUE(window->IsModified());
  EXPECT_TRUE(ui.Grab(*frame, UiHarness::OutputPath("flowchem-peak-editor-found.png")));

  // Esc and Delete in the list do nothing without a selection.
  list->OnKey(46);
  EXPECT_EQ(editor->GetCurrentPeakRecords().size(), found);
  // The last row selected, Delete removes it from the experiment too.
  const int last = static_cast<int>(found) - 1;
  list->Select(last);
  ui.Process();
  editor->GetSubEditor()->EnableDeleteButtons(true);
  const double removedCentre = editor->GetCurrentPeakRecords()[static_cast<size_t>(last)].maxTime;
  list->OnKey(46);
  ui.Process();
  ASSERT_EQ(editor->GetCurrentPeakRecords().size(), found - 1);
  EXPECT_EQ(second->GetPeakTable().GetCount(), found - 1);
  for (const SPeakRecord& r : editor->GetCurrentPeakRecords()) EXPECT_NE(r.maxTime, removedCentre);
  EXPECT_EQ(graph->Marks().Count(), static_cast<int>(found - 1));
  // The row before the deleted last one is selected.
  EXPECT_EQ(list->GetSelectedRow(), last - 1);
  list->OnKey(27);
  EXPECT_EQ(list->GetSelectedRow(), -1);
  // The first experiment was not touched.
  EXPECT_EQ(sample->GetChemCollectedData()->GetExperiment(0)->GetPeakTable().GetCount(), 1u);
}

TEST_F(PeakEditorWindow, HiddenMarksMakeTheGraphInertAndAreKept) {
  CPeakEditor* editor = OpenEditor(0);
  ASSERT_NE(editor, nullptr);
  CPeaksGraph* graph = editor->GetGraphWindow();
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->GetController().StateId(), 0);
  ui.Click(*editor, CPeakEditorSubEditor::IDC_HIDE_MARKS);
  ui.Process();
  EXPECT_TRUE(editor->GetEditorData()->IsPeaksOff());
  EXPECT_FALSE(editor->IsEditingAllowed());
  EXPECT_EQ(graph->GetController().StateId(), 4) << "no mouse editing while the marks are hidden";
  EXPECT_EQ(ReadProfileInt(CIniSettings::SectionName(1), CStr(u"HidePeakMarks"), 0), 1);
  // "O" on the graph shows them again.
  graph->SimulateKey('O', 0);
  ui.Process();
  EXPECT_FALSE(editor->GetEditorData()->IsPeaksOff());
  EXPECT_EQ(graph->GetController().StateId(), 0);
  ui.Click(*editor, CPeakEditorSubEditor::IDC_HIDE_MARKS);
  ui.Click(*editor, CPeakEditorSubEditor::IDC_HIDE_MARKS);
  ui.Process();
  EXPECT_EQ(ReadProfileInt(CIniSettings::SectionName(1), CStr(u"HidePeakMarks"), 1), 0);
}

TEST_F(PeakEditorWindow, SmoothingKeepsTheWidthOddAndTheOrderBelowIt) {
  CPeakEditor* editor = OpenEditor(0);
  ASSERT_NE(editor, nullptr);
  auto* panel = dynamic_cast<CPeakEditorSubEditor*>(editor->GetSubEditor());
  ASSERT_NE(panel, nullptr);
  CExperiment* x = editor->GetCurrentExperiment();
  struct SCase {
    uint16_t order, width;
    bool stored;
    uint16_t storedWidth;
    int errorField;  // 0 none
  };
  const SCase cases[] = {
      {2, 10, true, 11, 0},
      {11, 11, false, 11, CPeakEditorSubEditor::IDC_SMOOTHING_ORDER},
      {10, 11, true, 11, 0},
      {10, 9, false, 11, CPeakEditorSubEditor::IDC_SMOOTHING_WIDTH},
      {3, 20, true, 21, 0},
  };
  for (const SCase& k : cases) {
    SCOPED_TRACE(std::to_string(k.order) + " / " + std::to_string(k.width));
    const uint16_t widthBefore = editor->GetEditorData()->GetSmoothingWidth();
    EXPECT_EQ(panel->ApplySmoothing(true, k.order, k.width), k.stored);
    EXPECT_EQ(panel->GetShownWidth(), k.width % 2 ? k.width : k.width + 1);
    if (k.stored) {
      EXPECT_EQ(editor->GetEditorData()->GetSmoothingWidth(), k.storedWidth);
      EXPECT_EQ(editor->GetEditorData()->GetSmoothingOrder(), k.order);
      EXPECT_EQ(x->GetSmoothingWindow(), k.storedWidth);
    } else {
      EXPECT_EQ(editor->GetEditorData()->GetSmoothingWidth(), widthBefore) << "nothing stored";
      for (int id : {CPeakEditorSubEditor::IDC_SMOOTHING_ORDER, CPeakEditorSubEditor::IDC_SMOOTHING_WIDTH})
        EXPECT_EQ(panel->FindField(id)->GetErrorCode() != 0, id == k.errorField) << id;
    }
  }
}

// An order or a width the filter does not take is refused as typed: the
// field keeps the text with its error and nothing reaches the data. Handed
// to the panel another way, such a value is not applied and the fields show
// the values in use again.
TEST_F(PeakEditorWindow, SmoothingOutsideItsRangeIsRefused) {
  CPeakEditor* editor = OpenEditor(0);
  ASSERT_NE(editor, nullptr);
  auto* panel = dynamic_cast<CPeakEditorSubEditor*>(editor->GetSubEditor());
  ASSERT_NE(panel, nullptr);
  if (ui.Check(*editor, CPeakEditorSubEditor::IDC_SMOOTHING) != plat::BST_CHECKED) {
    ui.Click(*editor, CPeakEditorSubEditor::IDC_SMOOTHING);
    ui.Process();
  }
  CPeakEditorData& data = *editor->GetEditorData();
  ASSERT_TRUE(data.IsSmoothingEnabled());
  const uint16_t order = data.GetSmoothingOrder(), width = data.GetSmoothingWidth();
  const auto digits = [](unsigned v) {
    const std::string a = std::to_string(v);
    return std::u16string(a.begin(), a.end());
  };
  struct SCase {
    const char* what;
    int id;
    const char16_t* text;
  };
  const SCase typed[] = {{"order 0", CPeakEditorSubEditor::IDC_SMOOTHING_ORDER, u"0"},
                         {"order 12", CPeakEditorSubEditor::IDC_SMOOTHING_ORDER, u"12"},
                         {"width 1", CPeakEditorSubEditor::IDC_SMOOTHING_WIDTH, u"1"},
                         {"width 201", CPeakEditorSubEditor::IDC_SMOOTHING_WIDTH, u"201"}};
  for (const SCase& k : typed) {
    SCOPED_TRACE(k.what);
    ui.ClearText(*editor, k.id);
    ui.Type(*editor, k.id, k.text);
    ui.Tab();
    ui.Process();
    EXPECT_EQ(ui.Text(*editor, k.id), std::u16string(k.text)) << "the typed text is kept to be corrected";
    EXPECT_NE(panel->FindField(k.id)->GetErrorCode(), 0) << "refused without an error";
    EXPECT_EQ(data.GetSmoothingOrder(), order);
    EXPECT_EQ(data.GetSmoothingWidth(), width);
    ui.ClearText(*editor, k.id);
    ui.Type(*editor, k.id, digits(k.id == CPeakEditorSubEditor::IDC_SMOOTHING_ORDER ? order : width));
    ui.Tab();
    ui.Process();
    EXPECT_EQ(panel->FindField(k.id)->GetErrorCode(), 0);
  }
  struct SDirect {
    uint16_t order, width;
  };
  for (const SDirect& k : {SDirect{0, width}, SDirect{order, 201}, SDirect{order, 200}}) {
    SCOPED_TRACE(std::to_string(k.order) + " / " + std::to_string(k.width));
    EXPECT_FALSE(panel->ApplySmoothing(true, k.order, k.width));
    EXPECT_EQ(data.GetSmoothingOrder(), order);
    EXPECT_EQ(data.GetSmoothingWidth(), width);
    EXPECT_EQ(panel->GetShownWidth(), width);
    EXPECT_EQ(ui.Text(*editor, CPeakEditorSubEditor::IDC_SMOOTHING_ORDER), digits(order));
    EXPECT_EQ(ui.Text(*editor, CPeakEditorSubEditor::IDC_SMOOTHING_WIDTH), digits(width));
  }
}

// A stored peak without width has no ramp: recomputing the temperatures
// gives it ramp rate 0, not an infinite or undefined one; a peak with width
// gets the temperature change over its time.
TEST_F(PeakEditorWindow, RecomputedTemperaturesGiveAZeroWidthPeakNoRamp) {
  CPeakEditor* editor = OpenEditor(0);
  ASSERT_NE(editor, nullptr);
  std::vector<SPeakRecord>& records = editor->GetCurrentPeakRecords();
  ASSERT_EQ(records.size(), 1u);
  SPeakRecord flat = records[0];
  flat.startTime = flat.endTime = flat.maxTime = 4.0;
  records.push_back(flat);
  editor->RecomputePeakTemperatures();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].rampRate, 0.0);
  // The recording warms by 0.005 degrees per sample, 600 samples a minute.
  EXPECT_NEAR(records[0].rampRate, 3.0, 0.01);
  const CPeakTable& table = editor->GetCurrentExperiment()->GetPeakTable();
  ASSERT_EQ(table.GetCount(), 2u);
  EXPECT_EQ(table.GetPeak(1).rampRate.GetValue(), 0.0);
}

// The overlay editor (view 2) draws both experiments on the detector axis
// with their peaks marked, the context menu hides the marks and shows them
// again; the stacked editor (view 3) gives each experiment its own band.
TEST_F(PeakEditorWindow, OverlayAndStackedEditorsShowEveryIncludedExperiment) {
  ASSERT_TRUE(window->SelectView(2));
  ui.Process();
  NFlowChem::COverlayEdit* overlay = nullptr;
  for (CQdEditor* p : window->GetPages())
    if (auto* e = dynamic_cast<NFlowChem::COverlayEdit*>(p)) overlay = e;
  ASSERT_NE(overlay, nullptr) << (box.boxes.empty() ? "" : box.boxes.back());
  CReportGraphData* graph = overlay->GetGraphItem(0);
  ASSERT_NE(graph, nullptr);
  ASSERT_EQ(overlay->GetShownCount(), 2u);
  ASSERT_GE(graph->GetCurves().size(), 2u);
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(graph->GetCurve(i)->GetYAxis(), NFlowChem::CGraphEditBase::kDetectorKind);
  // The stored peak of each experiment is marked on its curve, numbered.
  ASSERT_EQ(overlay->GetMarkCurves().size(), 2u) << "the stored peaks are marked";
  for (size_t k : overlay->GetMarkCurves()) EXPECT_EQ(ApexLabels(*graph->GetCurve(k)), "1");
  auto marksShown = [&] {
    CReportGraphData* g = overlay->GetGraphItem(0);
    const CReportGraphCurve* marks = g->GetCurve(overlay->GetMarkCurves().front())->GetTwin();
    return marks && marks->IsVisible();
  };
  EXPECT_TRUE(marksShown());
  EXPECT_TRUE(ui.Grab(*frame, UiHarness::OutputPath("flowchem-overlay-editor.png")));
  CReportGraphWin* win = overlay->GetGraphWin(0);
  ASSERT_NE(win, nullptr);
  bool listed = false;
  for (const plat::MenuItemInfo& item : win->BuildContextMenu())
    listed = listed || item.id == NFlowChem::CGraphEditBase::ID_TOGGLE_PEAK_MARKS;
  EXPECT_TRUE(listed) << "the graph's context menu carries the editor's commands";
  EXPECT_TRUE(win->OnCommand(NFlowChem::CGraphEditBase::ID_TOGGLE_PEAK_MARKS));
  EXPECT_FALSE(marksShown());
  EXPECT_TRUE(win->OnCommand(NFlowChem::CGraphEditBase::ID_TOGGLE_PEAK_MARKS));
  EXPECT_TRUE(marksShown());
  // The editors display only: nothing of the sample changed.
  EXPECT_FALSE(window->IsModified());

  ASSERT_TRUE(window->SelectView(3));
  ui.Process();
  NFlowChem::CStackedEdit* stacked = nullptr;
  for (CQdEditor* p : window->GetPages())
    if (auto* e = dynamic_cast<NFlowChem::CStackedEdit*>(p)) stacked = e;
  ASSERT_NE(stacked, nullptr);
  ASSERT_NE(stacked->GetGraphWin(0), nullptr);
  EXPECT_TRUE(stacked->GetGraphWin(0)->IsStacked());
  CReportGraphData* bands = stacked->GetGraphItem(0);
  ASSERT_EQ(bands->GetCurves().size(), 2u) << "the marks take no bands of their own";
  EXPECT_EQ(bands->GetCurve(0)->GetYAxis(), 7);
  EXPECT_EQ(bands->GetCurve(1)->GetYAxis(), 8);
  // Each band carries its experiment's marks, on its own axis.
  for (size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(ApexLabels(*bands->GetCurve(k)), "1");
    for (const CReportGraphCurve* m = bands->GetCurve(k)->GetTwin(); m; m = m->GetTwin())
      EXPECT_EQ(m->GetYAxis(), bands->GetCurve(k)->GetYAxis());
  }
  EXPECT_TRUE(ui.Grab(*frame, UiHarness::OutputPath("flowchem-stacked-editor.png")));

  // Made lower than its bands need, the stacked editor scrolls instead of
  // squeezing them; large again, the scroll bar goes.
  const plat::Rect large = stacked->GetWindowRect();
  stacked->MoveWindow(plat::Rect{0, 0, large.Width(), 180});
  stacked->LayoutPanes();
  ui.Process();
  CReportGraphWin* bandsWin = stacked->GetGraphWin(0);
  EXPECT_GE(bandsWin->GetClientRect().Height(), bandsWin->GetStackedHeight());
  EXPECT_TRUE(stacked->HasScrollBar(true));
  stacked->MoveWindow(plat::Rect{0, 0, large.Width(), 1400});
  stacked->LayoutPanes();
  ui.Process();
  EXPECT_FALSE(stacked->HasScrollBar(true));
}

// The fitted view: drawing a baseline with the mouse creates and fits a set
// whose curve sits on the recorded peak, the sets are stored in the
// experiment and listed curve by curve; a baseline over another set is
// refused with a message and changes nothing; the curve model is changed
// for the selected curve only; deleting a set's last curve removes the set;
// going back to integrated peaks makes the experiment report its peaks.
TEST_F(PeakEditorWindow, FittedViewFitsDrawnBaselinesAndRefusesOverlaps) {
  CPeakEditor* editor = OpenEditor(1);
  ASSERT_NE(editor, nullptr);
  CExperiment* x = editor->GetCurrentExperiment();
  ui.Click(*editor, CPeakEditorSubEditor::IDC_VIEW_FITTED);
  ui.Process();
  ASSERT_TRUE(editor->IsFitView());
  EXPECT_TRUE(x->UsesFitPeaks());
  auto* graph = dynamic_cast<CPeakFitGraphWin*>(editor->GetGraphWindow());
  ASSERT_NE(graph, nullptr);
  auto* list = dynamic_cast<CFitPeaksListCtrl*>(editor->GetActiveList());
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(ui.IsVisible(*editor, CPeakEditorSubEditor::IDC_FIT_LIST));
  EXPECT_FALSE(ui.IsVisible(*editor, CPeakEditorSubEditor::IDC_PEAK_LIST));
  EXPECT_FALSE(ui.IsVisible(*editor, CPeakEditorSubEditor::IDC_FIND));
  // The stored set (1 to 2 min, one curve) is a mark and a row.
  auto& sets = editor->GetEditorData()->GetFitSets(editor->GetCurrentExperimentIndex());
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(graph->Marks().Count(), 1);
  ASSERT_EQ(list->GetRowCount(), 1);
  EXPECT_EQ(list->GetRowTexts(0)[0], CStr(u"1-1"));
  EXPECT_EQ(list->GetRowTexts(0)[3], CStr(u"1.50"));

  auto at = [&](double t, double v) { return At(*graph, t, v); };
  auto draw = [&](double from, double to, double level) { Draw(*graph, from, to, level); };
  draw(3.0, 4.2, 0.05);
  ASSERT_EQ(sets.size(), 2u) << (box.boxes.empty() ? "" : box.boxes.back());
  ASSERT_GE(sets[1].GetCurveCount(), 1u);
  EXPECT_NEAR(sets[1].GetCurve(0).Parameter(1), 3.5, 0.05) << "the curve sits on the recorded peak";
  const int rows = static_cast<int>(sets[0].GetCurveCount() + sets[1].GetCurveCount());
  EXPECT_EQ(list->GetRowCount(), rows);
  EXPECT_EQ(graph->Marks().Count(), 2);
  EXPECT_EQ(list->GetRowTexts(static_cast<int>(sets[0].GetCurveCount()))[0], CStr(u"2-1"));
  EXPECT_EQ(x->GetFitPeakSets().Rows().size(), 2u) << "the sets are stored in the experiment";
  // Each set's model curves and its residual are linked behind the signal,
  // shown and hidden with it; the graph's own curves stay the signal's.
  {
    CReportGraphData* item = graph->GetGraph();
    ASSERT_NE(item, nullptr);
    size_t linked = 0;
    for (const CReportGraphCurve* m = item->GetCurve(0)->GetTwin(); m; m = m->GetTwin()) ++linked;
    EXPECT_EQ(linked, static_cast<size_t>(rows) + sets.size());
    item->GetCurve(0)->Hide();
    EXPECT_FALSE(item->GetCurve(0)->GetTwin()->IsVisible());
    item->GetCurve(0)->Show();
  }
  // The stored table numbers the curves across its sets as the list does.
  for (int r = 0; r < rows; ++r) {
    const auto [set, curve] = list->FindRow(r);
    EXPECT_EQ(x->GetFitPeakSets().GetSetIndex(static_cast<uint16_t>(r)), static_cast<size_t>(set)) << r;
    EXPECT_EQ(x->GetFitPeakSets().GetIndexInSet(static_cast<uint16_t>(r)), curve) << r;
  }
  EXPECT_TRUE(window->IsModified());
  EXPECT_TRUE(ui.Grab(*frame, UiHarness::OutputPath("flowchem-peak-fit-view.png")));

  // A double click inside the second set below its baseline adds a curve
  // there, seeded at the recorded signal (above the baseline), not refitted.
  const size_t curvesBefore = sets[1].GetCurveCount();
  graph->SimulateMouse(plat::MouseButton::Left, at(3.9, 0.02), plat::MK_LBUTTON, true, true);
  graph->SimulateMouse(plat::MouseButton::Left, at(3.9, 0.02), 0, false);
  ui.Process();
  ASSERT_EQ(sets[1].GetCurveCount(), curvesBefore + 1);
  const CNumParamCurve& added = sets[1].GetCurve(sets[1].GetCurveCount() - 1);
  EXPECT_NEAR(added.Parameter(1), 3.9, 0.02);
  EXPECT_GT(added.Parameter(0), 0.0) << "seeded at the signal, not at the click below the baseline";
  EXPECT_EQ(list->GetRowCount(), rows + 1);
  EXPECT_EQ(list->GetSelectedRow(), rows) << "the new curve's row is selected";
  while (sets[1].GetCurveCount() > curvesBefore) sets[1].RemoveCurve(sets[1].GetCurveCount() - 1);
  list->Fill(-1);

  // Into the second set: refused, nothing changes.
  box.boxes.clear();
  draw(2.5, 3.2, 0.05);
  EXPECT_EQ(sets.size(), 2u);
  EXPECT_EQ(graph->Marks().Count(), 2);
  ASSERT_FALSE(box.boxes.empty());
  EXPECT_NE(box.boxes.back().find("overlaps"), std::string::npos) << box.boxes.back();
  // The second set's start taken up and dropped inside the first set: put
  // back where it was, with the other message.
  box.boxes.clear();
  const double startBefore = sets[1].GetX1();
  graph->SimulateMouseMove(at(startBefore, 0.05), 0);
  ui.Process();
  graph->SimulateMouse(plat::MouseButton::Left, at(startBefore, 0.05), plat::MK_LBUTTON, true, true);
  graph->SimulateMouse(plat::MouseButton::Left, at(startBefore, 0.05), 0, false);
  ui.Process();
  for (double t : {2.2, 1.5}) {
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    graph->SimulateMouseMove(at(t, 0.05), 0);
    ui.Process();
  }
  graph->SimulateMouse(plat::MouseButton::Left, at(1.5, 0.05), plat::MK_LBUTTON, true);
  graph->SimulateMouse(plat::MouseButton::Left, at(1.5, 0.05), 0, false);
  ui.Process();
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_DOUBLE_EQ(sets[1].GetX1(), startBefore);
  ASSERT_FALSE(box.boxes.empty()) << "the drop was not refused";
  EXPECT_EQ(box.boxes.back(), CStr(static_cast<unsigned>(CPeakFitGraphWin::IDS_EDITED_SET_OVERLAPS)).ToUtf8());

  // The curve model of the selected curve only.
  list->Select(0);
  ui.Process();
  ui.SelectListItem(*editor, CPeakEditorSubEditor::IDC_CURVE_MODEL, CNumParamCurve::Lorentzian);
  ui.Process();
  EXPECT_EQ(sets[0].GetCurve(0).GetCurveType(), CNumParamCurve::Lorentzian);
  EXPECT_EQ(sets[1].GetCurve(0).GetCurveType(), CNumParamCurve::Gaussian);

  // Deleting every curve of the first set removes it with its mark.
  const size_t firstCurves = sets[0].GetCurveCount();
  for (size_t k = 0; k < firstCurves; ++k) {
    list->Select(0);
    graph->DeleteSelectedPeak();
    ui.Process();
  }
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_NEAR(sets[0].GetX1(), 3.0, 0.05);
  EXPECT_EQ(graph->Marks().Count(), 1);
  EXPECT_EQ(x->GetFitPeakSets().Rows().size(), 1u);

  // Back to integrated peaks: the experiment reports its peak table again.
  ui.Click(*editor, CPeakEditorSubEditor::IDC_VIEW_INTEGRATED);
  ui.Process();
  EXPECT_FALSE(editor->IsFitView());
  EXPECT_FALSE(x->UsesFitPeaks());
  EXPECT_EQ(x->GetPeakTable().GetCount(), 1u);
  EXPECT_NE(dynamic_cast<CEditPeaksListCtrl*>(editor->GetActiveList()), nullptr);
}

// The integration button edits the current experiment's search settings:
// a confirmed smoothing width reaches the experiment, a cancelled edit
// leaves it as it was, and the other experiment keeps its own.
TEST_F(PeakEditorWindow, IntegrationSettingsReachOnlyTheCurrentExperiment) {
  CPeakEditor* editor = OpenEditor(1);
  ASSERT_NE(editor, nullptr);
  CExperiment* x = editor->GetCurrentExperiment();
  const uint16_t before = x->GetIntegrationOptions().smoothingWidth;
  const uint16_t other = sample->GetChemCollectedData()->GetExperiment(0)->GetIntegrationOptions().smoothingWidth;
  for (const bool confirm : {false, true}) {
    SCOPED_TRACE(confirm ? "OK" : "Cancel");
    bool shown = false, bar = false;
    ui.OnNextModal([&](plat::Dialog& d) {
      ui.Process();
      shown = d.GetTemplateId() == CPeakIntOptsDlg::IDD_TEMPLATE;
      if (auto* form = dynamic_cast<CMessageFormDlg*>(&d)) bar = form->GetStatusBar().Exists();
      ui.ClearText(d, CPeakIntOptsDlg::IDC_SMOOTHING);
      ui.Type(d, CPeakIntOptsDlg::IDC_SMOOTHING, u"37");
      ui.Click(d, confirm ? plat::IDOK : plat::IDCANCEL);
    });
    ui.Click(*editor, CPeakEditorSubEditor::IDC_INTEGRATION);
    ui.Process();
    EXPECT_TRUE(shown);
    EXPECT_EQ(editor->GetEditorData()->GetIntegrationSettings().smoothingWindow, confirm ? 37 : before);
    EXPECT_EQ(x->GetIntegrationOptions().smoothingWidth, confirm ? 37 : before);
    // The form says in its status bar what a field wants; a cancelled one
    // leaves the document unchanged.
    EXPECT_TRUE(bar);
    if (!confirm) {
      EXPECT_FALSE(window->IsModified());
    }
  }
  EXPECT_TRUE(window->IsModified());
  EXPECT_EQ(sample->GetChemCollectedData()->GetExperiment(0)->GetIntegrationOptions().smoothingWidth, other);
}

// The temperature options: an empty range is refused while the dialog
// stays open; a confirmed range and flag reach the experiment and the
// peaks take the recorded temperatures of their times again. Cancel
// changes nothing.
TEST_F(PeakEditorWindow, TemperatureOptionsReachTheExperimentAndItsPeaks) {
  CPeakEditor* editor = OpenEditor(0);
  ASSERT_NE(editor, nullptr);
  CExperiment* x = editor->GetCurrentExperiment();
  ASSERT_EQ(editor->GetCurrentPeakRecords().size(), 1u);
  const double storedMax = editor->GetCurrentPeakRecords()[0].maxTemperature;
  const double storedStart = x->GetInterpolationStart();
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Process();
    ui.ClearText(d, CInterpOptsDlg::IDC_RANGE_START);
    ui.Type(d, CInterpOptsDlg::IDC_RANGE_START, u"3");
    ui.Click(d, plat::IDCANCEL);
  });
  ui.Click(*editor, CPeakEditorSubEditor::IDC_TEMPERATURE_OPTIONS);
  ui.Process();
  EXPECT_EQ(x->GetInterpolationStart(), storedStart);
  EXPECT_EQ(editor->GetCurrentPeakRecords()[0].maxTemperature, storedMax);

  bool refused = false;
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Process();
    EXPECT_EQ(d.GetTemplateId(), CInterpOptsDlg::IDD_TEMPERATURE_OPTIONS);
    if (ui.Check(d, CInterpOptsDlg::IDC_INTERPOLATE) != 1) ui.Click(d, CInterpOptsDlg::IDC_INTERPOLATE);
    for (auto [id, text] : {std::pair{CInterpOptsDlg::IDC_RANGE_START, u"3"},
                            std::pair{CInterpOptsDlg::IDC_RANGE_END, u"2"}}) {
      ui.ClearText(d, id);
      ui.Type(d, id, text);
    }
    ui.Click(d, plat::IDOK);
    ui.Process();
    refused = d.IsWindowVisible();
    ui.ClearText(d, CInterpOptsDlg::IDC_RANGE_END);
    ui.Type(d, CInterpOptsDlg::IDC_RANGE_END, u"4");
    ui.Click(d, plat::IDOK);
  });
  ui.Click(*editor, CPeakEditorSubEditor::IDC_TEMPERATURE_OPTIONS);
  ui.Process();
  EXPECT_TRUE(refused) << "an empty range keeps the dialog open";
  EXPECT_NE(x->GetInterpolateTemperature(), 0);
  EXPECT_EQ(x->GetInterpolationStart(), 3.0);
  EXPECT_EQ(x->GetInterpolationEnd(), 4.0);
  // 1.5 min is sample 900 of a record warming by 0.005 degrees a sample.
  ASSERT_EQ(editor->GetCurrentPeakRecords().size(), 1u);
  EXPECT_NEAR(editor->GetCurrentPeakRecords()[0].maxTemperature, 29.5, 0.01);
  EXPECT_TRUE(window->IsModified());
}

// The range button of the temperature options shows the experiment on a
// graph: the range is dragged by its end with the mouse, the temperature
// curve follows with the line over the range, the temperature axis allows
// no dragging and offers no range command, and OK of both dialogs puts the
// dragged range into the experiment.
TEST_F(PeakEditorWindow, TemperatureRangeDraggedOnTheGraph) {
  CPeakEditor* editor = OpenEditor(0);
  ASSERT_NE(editor, nullptr);
  CExperiment* x = editor->GetCurrentExperiment();
  double dragged = 0;
  bool curveFollows = false, temperatureModeInert = false, timeModeOffersForm = false;
  std::string marked, markedOnTemperature = "none";
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Process();
    if (ui.Check(d, CInterpOptsDlg::IDC_INTERPOLATE) != 1) ui.Click(d, CInterpOptsDlg::IDC_INTERPOLATE);
    for (auto [id, text] : {std::pair{CInterpOptsDlg::IDC_RANGE_START, u"1"},
                            std::pair{CInterpOptsDlg::IDC_RANGE_END, u"4"}}) {
      ui.ClearText(d, id);
      ui.Type(d, id, text);
    }
    ui.OnNextModal([&](plat::Dialog& r) {
      ui.Process();
      auto* dlg = dynamic_cast<CInterpTempDlg*>(&r);
      ASSERT_NE(dlg, nullptr);
      auto win = dlg->GetGraphWindow();
      ASSERT_TRUE(win && win->Exists());
      EXPECT_EQ(win->GetLow(), 1.0);
      EXPECT_EQ(win->GetHigh(), 4.0);
      CAxisGraphView* xa = win->FindXAxis();
      CAxisGraphView* ya = win->FindYAxis();
      ASSERT_TRUE(xa && ya);
      const int y = ya->ValueToPixel((ya->GetMappedMin() + ya->GetMappedMax()) / 2);
      const int from = xa->ValueToPixel(xa->ToDisplay(4.0)), to = xa->ValueToPixel(xa->ToDisplay(3.0));
      win->SimulateMouseMove({from, y}, 0);
      win->SimulateMouse(plat::MouseButton::Left, {from, y}, plat::MK_LBUTTON, true);
      win->SimulateMouseMove({(from + to) / 2, y}, plat::MK_LBUTTON);
      win->SimulateMouseMove({to, y}, plat::MK_LBUTTON);
      win->SimulateMouse(plat::MouseButton::Left, {to, y}, 0, false);
      ui.Process();
      dragged = win->GetEnd();
      // The temperature curve (axis 3) shows what the window computed.
      CReportGraphData* g = win->GetGraphData();
      curveFollows = g && g->GetCurves().size() > 1 && !win->GetShownTemperatures().empty() &&
                     g->GetCurve(1)->GetYData() &&
                     g->GetCurve(1)->GetYData()->GetNumbers() == win->GetShownTemperatures();
      // The experiment's peak is marked behind the signal, numbered.
      if (g && !g->GetCurves().empty()) marked = ApexLabels(*g->GetCurve(0));
      EXPECT_TRUE(ui.Grab(r, UiHarness::OutputPath("flowchem-temperature-range.png")));
      std::vector<plat::MenuItemInfo> menu;
      timeModeOffersForm = win->AddContextItems(menu, 0) == 1 && menu[0].id == CInterpTempDlg::ID_RANGE_FORM;
      // On the temperature axis the range stays where it is.
      ui.SelectListItem(r, CInterpTempDlg::IDC_XAXIS, 1);
      ui.Process();
      if (CReportGraphData* t = win->GetGraphData(); t && !t->GetCurves().empty())
        markedOnTemperature = ApexLabels(*t->GetCurve(0));
      std::vector<plat::MenuItemInfo> none;
      temperatureModeInert = dlg->GetAxisChoice() == 1 && win->AddContextItems(none, 0) == 0 && none.empty();
      ui.SelectListItem(r, CInterpTempDlg::IDC_XAXIS, 0);
      ui.Process();
      ui.Click(r, plat::IDOK);
    });
    ui.Click(d, CInterpOptsDlg::IDC_RANGE_BUTTON);
    ui.Process();
    ui.Click(d, plat::IDOK);
  });
  ui.Click(*editor, CPeakEditorSubEditor::IDC_TEMPERATURE_OPTIONS);
  ui.Process();
  EXPECT_NEAR(dragged, 3.0, 0.05);
  EXPECT_TRUE(curveFollows);
  EXPECT_EQ(marked, "1");
  EXPECT_EQ(markedOnTemperature, "") << "marks on the time axis only";
  EXPECT_TRUE(timeModeOffersForm);
  EXPECT_TRUE(temperatureModeInert);
  EXPECT_NE(x->GetInterpolateTemperature(), 0);
  EXPECT_EQ(x->GetInterpolationStart(), 1.0);
  EXPECT_EQ(x->GetInterpolationEnd(), dragged);
}

// The stoichiometry button edits the current experiment's metal table:
// Cancel leaves it as it was, OK stores the edited factor there.
TEST_F(PeakEditorWindow, StoichiometryReachesTheCurrentExperimentOnlyWhenConfirmed) {
  CPeakEditor* editor = OpenEditor(0);
  ASSERT_NE(editor, nullptr);
  CExperiment* x = editor->GetCurrentExperiment();
  auto firstFactor = [&] {
    const auto& map = x->GetMetalTable().RebuildStoichiometryMap();
    return map.empty() ? -1.0 : map.begin()->second.GetItem(0).factor;
  };
  const double before = firstFactor();
  for (const bool confirm : {false, true}) {
    SCOPED_TRACE(confirm ? "OK" : "Cancel");
    bool shown = false;
    ui.OnNextModal([&](plat::Dialog& d) {
      ui.Process();
      shown = d.GetTemplateId() == StoParamEditor::IDD_TEMPLATE;
      ui.ClearText(d, StoParamEditor::IDC_FACTOR_FIRST);
      ui.Type(d, StoParamEditor::IDC_FACTOR_FIRST, u"2.5");
      ui.Click(d, confirm ? plat::IDOK : plat::IDCANCEL);
    });
    ui.Click(*editor, CPeakEditorSubEditor::IDC_STOICHIOMETRY);
    ui.Process();
    EXPECT_TRUE(shown);
    EXPECT_DOUBLE_EQ(firstFactor(), confirm ? 2.5 : before);
  }
  EXPECT_TRUE(window->IsModified());
}

// A sample of the first-generation instruments edits one factor per metal
// in a grid: a factor outside its limits disables OK, the largest factor
// as shown is taken, Cancel puts the factor back and OK keeps it.
TEST_F(PeakEditorWindow, FirstGenerationStoichiometryInItsGrid) {
  CSubsetFile* file = sample->GetSubsetFile();
  ASSERT_NE(file, nullptr);
  file->SetAttribute(FATTR_SECOND_NAME, CStr(u"Zorp"));
  CPeakEditor* editor = OpenEditor(0);
  ASSERT_NE(editor, nullptr);
  CExperiment* x = editor->GetCurrentExperiment();
  auto firstFactor = [&] {
    const auto& map = x->GetMetalTable().RebuildStoichiometryMap();
    return map.empty() ? -1.0 : map.begin()->second.GetItem(0).factor;
  };
  const double before = firstFactor();
  const CFmtNum& fmt = StoichiometryFactorFmt();
  CStr largest = fmt.FormatField(fmt.maximum);
  largest.Trim();
  CStr beyond = fmt.FormatField(fmt.maximum * 2 + 1);
  beyond.Trim();
  for (const bool confirm : {false, true}) {
    SCOPED_TRACE(confirm ? "OK" : "Cancel");
    bool shown = false, refused = false, taken = false, noBar = false;
    ui.OnNextModal([&](plat::Dialog& d) {
      ui.Process();
      auto* dlg = dynamic_cast<CNexilxxStoParamDlg*>(&d);
      shown = dlg && d.GetTemplateId() == CNexilxxStoParamDlg::IDD;
      // The grid alone: no status bar below it.
      noBar = dlg && !dlg->GetStatusBar().Exists();
      if (!dlg || !dlg->GetGrid()) {
        ui.Click(d, plat::IDCANCEL);
        return;
      }
      CNexilxxStoParamGrid& grid = *dlg->GetGrid();
      EXPECT_GE(grid.GetDataRowCount(), 1);
      refused = !grid.ValidateCellHook(0, 1, beyond) && !ui.IsEnabled(d, plat::IDOK);
      taken = grid.ValidateCellHook(0, 1, largest) && ui.IsEnabled(d, plat::IDOK);
      grid.StoreCellValue(0, 1, CStr(u"2.5"));
      // A name the map does not hold changes nothing.
      grid.SetCellText(0, 0, CStr(u"Unobtainium"));
      grid.StoreCellValue(0, 1, CStr(u"3.5"));
      ui.Click(d, confirm ? plat::IDOK : plat::IDCANCEL);
    });
    ui.Click(*editor, CPeakEditorSubEditor::IDC_STOICHIOMETRY);
    ui.Process();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(taken);
    EXPECT_TRUE(noBar);
    EXPECT_DOUBLE_EQ(firstFactor(), confirm ? 2.5 : before);
  }
  EXPECT_TRUE(window->IsModified());
}

// Fit from peaks: found peaks that begin within a hundredth of a group's
// width of its end are fitted together as one set; further apart each gets
// its own set. The stored set the fixture holds goes first.
TEST_F(PeakEditorWindow, FitFromPeaksGroupsPeaksThatNearlyTouch) {
  CPeakEditor* editor = OpenEditor(1);
  ASSERT_NE(editor, nullptr);
  ui.Click(*editor, CPeakEditorSubEditor::IDC_VIEW_FITTED);
  ui.Process();
  ASSERT_TRUE(editor->IsFitView());
  CExperiment* x = editor->GetCurrentExperiment();
  const size_t i = editor->GetCurrentExperimentIndex();
  struct SCase {
    double gap;  // of the second peak's start after the first one's end, in group widths
    std::vector<size_t> curvesPerSet;
  };
  const SCase cases[] = {{0.005, {2}}, {0.02, {1, 1}}};
  for (const SCase& k : cases) {
    SCOPED_TRACE(k.gap);
    SPeakRecord first, second;
    first.startTime = 1.0, first.endTime = 2.0, first.maxTime = 1.5, first.height = 1.0;
    second.startTime = 2.0 + k.gap, second.endTime = 4.2, second.maxTime = 3.5, second.height = 0.6;
    first.baselineStart = first.baselineEnd = second.baselineStart = second.baselineEnd = 0.05;
    first.signalAtMax = 1.05, second.signalAtMax = 0.65;
    editor->GetEditorData()->GetPeakRecords(i) = {first, second};
    ui.Click(*editor, CPeakEditorSubEditor::IDC_FIT_FROM_PEAKS);
    ui.Process();
    const auto& sets = editor->GetEditorData()->GetFitSets(i);
    ASSERT_EQ(sets.size(), k.curvesPerSet.size());
    for (size_t n = 0; n < sets.size(); ++n) EXPECT_EQ(sets[n].GetCurveCount(), k.curvesPerSet[n]) << n;
    EXPECT_NEAR(sets.back().GetCurve(sets.back().GetCurveCount() - 1).Parameter(1), 3.5, 0.05);
    EXPECT_EQ(x->GetFitPeakSets().Rows().size(), sets.size()) << "stored as fitted";
    EXPECT_EQ(editor->GetGraphWindow()->Marks().Count(), static_cast<int>(sets.size()));
  }
}

// The temperature x axis: the graph is titled by the temperature, the
// marks stand at the peaks' temperatures, the search and the mouse
// editing of integrated peaks are off; "T" on the graph returns to time.
TEST_F(PeakEditorWindow, TemperatureAxisShowsThePeaksAtTheirTemperatures) {
  CPeakEditor* editor = OpenEditor(0);
  ASSERT_NE(editor, nullptr);
  ui.SelectListItem(*editor, CPeakEditorSubEditor::IDC_XAXIS, 1);
  ui.Process();
  ASSERT_FALSE(editor->IsTimeAxis());
  EXPECT_FALSE(ui.IsEnabled(*editor, CPeakEditorSubEditor::IDC_FIND));
  EXPECT_FALSE(editor->IsEditingAllowed()) << "integrated peaks are edited on the time axis";
  CPeaksGraph* graph = editor->GetGraphWindow();
  ASSERT_NE(graph, nullptr);
  const CStr title = graph->GetGraph()->GetAxis(1)->GetTitle().GetText();
  EXPECT_NE(title.Find(CStr(u"Temperature")), -1) << title.ToUtf8();
  const SPeakRecord& r = editor->GetCurrentPeakRecords().at(0);
  ASSERT_EQ(graph->Marks().Count(), 1);
  EXPECT_DOUBLE_EQ(graph->Marks().At(0).start->x, CPrepPeakData::GetRecordX(r, 0, false));
  EXPECT_DOUBLE_EQ(graph->Marks().At(0).end->x, CPrepPeakData::GetRecordX(r, 1, false));
  EXPECT_FALSE(window->IsModified()) << "the axis only shows the data another way";
  // The axis spans the experiment's temperatures exactly, not rounded out
  // to whole ticks as an automatic axis is.
  {
    const CDataSetColumn::Ptr temps =
        editor->GetPreparedData()->GetTemperatureColumn(editor->GetCurrentExperimentIndex());
    ASSERT_TRUE(temps && temps->GetCount() > 0);
    graph->Relayout();
    CAxisGraphView* xa = graph->FindXAxis();
    ASSERT_NE(xa, nullptr);
    EXPECT_TRUE(xa->IsExactRange());
    EXPECT_DOUBLE_EQ(xa->GetViewMin(), temps->GetMin());
    EXPECT_DOUBLE_EQ(xa->GetViewMax(), temps->GetMax());
    // Laid out again (a resize), it stays there.
    graph->Rebuild(false);
    graph->Relayout();
    EXPECT_DOUBLE_EQ(graph->FindXAxis()->GetViewMin(), temps->GetMin());
    EXPECT_DOUBLE_EQ(graph->FindXAxis()->GetViewMax(), temps->GetMax());
  }

  editor->GetGraphWindow()->SimulateKey('T', 0);
  ui.Process();
  EXPECT_TRUE(editor->IsTimeAxis());
  ASSERT_NE(editor->GetGraphWindow()->FindXAxis(), nullptr);
  EXPECT_FALSE(editor->GetGraphWindow()->FindXAxis()->IsExactRange()) << "time scales itself";
  EXPECT_TRUE(ui.IsEnabled(*editor, CPeakEditorSubEditor::IDC_FIND));
  EXPECT_EQ(ui.Text(*editor, CPeakEditorSubEditor::IDC_XAXIS), CStr(CPeakEditor::IDS_TIME_AXIS).Std()) << "the combo shows it";
  EXPECT_DOUBLE_EQ(editor->GetGraphWindow()->Marks().At(0).start->x, r.startTime);
}

// An experiment with a linked mass-spectrometer experiment: the editor's
// experiment choice offers both, the detector experiment first; choosing
// the second shows its signal titled by its mass, and its peaks are its own.
TEST_F(PeakEditorWindow, TheExperimentChoiceOffersTheLinkedMassSpectrometerExperiment) {
  OpenSample("linked", 1);
  CPeakEditor* editor = OpenEditor(0);
  ASSERT_NE(editor, nullptr);
  CExperiment* detector = sample->GetChemCollectedData()->GetExperiment(0);
  ASSERT_EQ(editor->GetCurrentExperiment(), detector);
  ASSERT_EQ(editor->GetEditorData()->GetExperimentCount(), 2u);
  EXPECT_TRUE(ui.IsEnabled(*editor, CPeakEditorSubEditor::IDC_EXPERIMENT));
  CExperiment* linked = editor->GetEditorData()->GetExperiment(1);
  ASSERT_NE(linked, nullptr);
  EXPECT_TRUE(CExperiment::IsMassChannel(linked->GetChannelName()));
  ui.SelectListItem(*editor, CPeakEditorSubEditor::IDC_EXPERIMENT, 1);
  ui.Process();
  EXPECT_EQ(editor->GetCurrentExperiment(), linked);
  EXPECT_EQ(ui.Text(*editor, CPeakEditorSubEditor::IDC_EXPERIMENT), linked->GetDescription().Std());
  const CStr title = editor->GetGraphWindow()->GetGraph()->GetAxis(2)->GetTitle().GetText();
  EXPECT_EQ(title, CPeakEditor::GetPeakGraphYTitle(*editor));
  EXPECT_NE(title, CStr(CPeakEditor::IDS_Y_SIGNAL)) << "the mass spectrometer's own title";
  EXPECT_EQ(editor->GetActiveList()->GetRowCount(), static_cast<int>(linked->GetPeakTable().GetCount()));
  EXPECT_EQ(sample->GetChemCollectedData()->GetPeakEditorSelection(), 1u) << "the choice is remembered";
}

// The graph's Choose experiments command edits the report options'
// experiment selection: Cancel changes nothing, OK marks the sample
// changed, and the rebuild of the graph on what is left saves it first.
TEST_F(PeakEditorWindow, OverlayEditorChoosesItsExperimentsFromTheGraph) {
  ASSERT_TRUE(window->SelectView(2));
  ui.Process();
  NFlowChem::COverlayEdit* overlay = nullptr;
  for (CQdEditor* p : window->GetPages())
    if (auto* e = dynamic_cast<NFlowChem::COverlayEdit*>(p)) overlay = e;
  ASSERT_NE(overlay, nullptr);
  CReportGraphWin* win = overlay->GetGraphWin(0);
  ASSERT_NE(win, nullptr);
  bool listed = false;
  for (const plat::MenuItemInfo& item : win->BuildContextMenu())
    listed = listed || item.id == NFlowChem::CGraphEditBase::ID_SELECT_EXPERIMENTS;
  EXPECT_TRUE(listed);
  auto selection = overlay->GetReportOptions()->GetSelectedExperiments();
  ASSERT_TRUE(selection);
  ASSERT_TRUE(selection->IsExperimentIncluded(1));
  for (const bool confirm : {false, true}) {
    SCOPED_TRACE(confirm ? "OK" : "Cancel");
    bool shown = false;
    ui.OnNextModal([&](plat::Dialog& d) {
      ui.Process();
      shown = d.GetTemplateId() == CSelectExperimentsDlg::IDD_DIALOG;
      if (auto* list = dynamic_cast<plat::ListBox*>(ui.Control(d, CSelectExperimentsDlg::IDC_LIST)))
        plat::SimulateListCheckToggle(*list, 1);
      ui.Process();
      ui.Click(d, confirm ? plat::IDOK : plat::IDCANCEL);
    });
    CReportGraphWin* current = overlay->GetGraphWin(0);
    ASSERT_NE(current, nullptr);
    const auto written = std::filesystem::last_write_time(path);
    EXPECT_TRUE(current->OnCommand(NFlowChem::CGraphEditBase::ID_SELECT_EXPERIMENTS));
    ui.Process();
    EXPECT_TRUE(shown);
    EXPECT_EQ(selection->IsExperimentIncluded(1), !confirm);
    // A confirmed choice marks the sample changed and the graph's rebuild
    // saves it first: the file is written, nothing is left unsaved; a
    // cancelled one writes nothing.
    EXPECT_FALSE(window->IsModified());
    EXPECT_EQ(std::filesystem::last_write_time(path) != written, confirm);
  }
}

// The overlay samples the report options name join the overlay editor when
// they are asked for: their experiments are prepared with the sample's,
// named by their file, drawn and marked; a file that does not open is left
// out. The command that leaves them out keeps the choice for the next
// editor and draws the graph again (the signals were prepared with this
// one).
TEST_F(PeakEditorWindow, OverlaySamplesJoinTheOverlayEditorWithTheirMarks) {
  const std::string other = MakeSampleFile("other", 0);
  ASSERT_FALSE(other.empty());
  auto* options = dynamic_cast<CNexilReportOptions*>(sample->GetReportOptions());
  ASSERT_NE(options, nullptr);
  options->GetOverlayList()->SetFile(0, CStr::FromUtf8(other));
  options->GetOverlayList()->SetFile(1, CStr::FromUtf8(box.dir.File("docs/missing.SMP")));
  options->SetEditorFlag1(1);
  ASSERT_TRUE(window->SelectView(2));
  ui.Process();
  auto* overlay = FindPage<NFlowChem::COverlayEdit>();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->GetSampleCount(), 2u) << "the missing file is left out";
  ASSERT_EQ(overlay->GetShownCount(), 4u);
  auto prep = overlay->GetPreparedData();
  EXPECT_EQ(prep->GetLabel(0).ToUtf8().rfind("pulses: ", 0), 0u) << prep->GetLabel(0).ToUtf8();
  EXPECT_EQ(prep->GetLabel(2).ToUtf8().rfind("other: ", 0), 0u) << prep->GetLabel(2).ToUtf8();
  CReportGraphData* graph = overlay->GetGraphItem(0);
  ASSERT_NE(graph, nullptr);
  ASSERT_EQ(graph->GetCurves().size(), 4u);
  ASSERT_EQ(overlay->GetMarkCurves().size(), 4u);
  for (size_t k = 0; k < 4; ++k) EXPECT_EQ(ApexLabels(*graph->GetCurve(k)), "1") << k;
  // The overlay's curves in the paled colours of the later series.
  EXPECT_EQ(graph->GetCurve(3)->GetLineColor(), PaleColor(GetSeriesColor(5), 0.4f));
  EXPECT_TRUE(ui.Grab(*frame, UiHarness::OutputPath("flowchem-overlay-samples.png")));
  // The x-axis choice lies over the graph, centred at its foot.
  {
    plat::Window* combo = overlay->GetDlgItem(NFlowChem::CGraphEditBase::IDC_XAXIS);
    ASSERT_NE(combo, nullptr);
    const plat::Rect g = overlay->GetGraphWin(0)->GetWindowRect(), c = combo->GetWindowRect();
    EXPECT_TRUE(combo->IsWindowVisible());
    EXPECT_EQ(c.bottom, g.bottom);
    EXPECT_LE(std::abs((c.left + c.right) - (g.left + g.right)), 1);
  }
  // A curve hidden from the graph's menu hides its marks with it.
  graph->GetCurve(2)->Hide();
  EXPECT_FALSE(graph->GetCurve(2)->GetTwin()->IsVisible());
  graph->GetCurve(2)->Show();

  // On the temperature axis the peaks are marked at their temperatures
  // (these experiments have a temperature ramp).
  ui.SelectListItem(*overlay, NFlowChem::CGraphEditBase::IDC_XAXIS, 1);
  ui.Process();
  ASSERT_FALSE(overlay->IsTimeAxis());
  CReportGraphData* byTemperature = overlay->GetGraphItem(0);
  ASSERT_NE(byTemperature, nullptr);
  ASSERT_EQ(byTemperature->GetCurves().size(), 4u);
  EXPECT_EQ(ApexLabels(*byTemperature->GetCurve(0)), "1");
  ui.SelectListItem(*overlay, NFlowChem::CGraphEditBase::IDC_XAXIS, 0);
  ui.Process();

  CReportGraphWin* win = overlay->GetGraphWin(0);
  ASSERT_NE(win, nullptr);
  EXPECT_TRUE(win->OnCommand(NFlowChem::CGraphEditBase::ID_TOGGLE_OVERLAYS));
  ui.Process();
  EXPECT_EQ(options->GetEditorFlag1(), 0);
  EXPECT_NE(overlay->GetGraphWin(0), win) << "drawn again in a new window";
}

// The auxiliary inputs an experiment recorded are drawn on the time axis
// on right axes of their own, hidden until the graph's menu shows them;
// the temperature axis leaves them out.
TEST_F(PeakEditorWindow, AuxiliaryInputsOnAxesOfTheirOwnHiddenAtFirst) {
  extraChannels = {105, 106};
  OpenSample("aux", 0);
  CPeakEditor* editor = OpenEditor(0);
  ASSERT_NE(editor, nullptr);
  CReportGraphData* graph = editor->GetGraphWindow()->GetGraph();
  ASSERT_NE(graph, nullptr);
  const CStr label = editor->GetPreparedData()->GetLabel(0);
  struct Case {
    int axis;
    unsigned axisTitle, name;
    double first;  // the channel's first recorded value
  } const cases[] = {{4, CPeakEditor::IDS_EXTRA_AXIS_1, CPeakEditor::IDS_EXTRA_1_OFF, 105},
                     {5, CPeakEditor::IDS_EXTRA_AXIS_2, CPeakEditor::IDS_EXTRA_2_OFF, 106}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axis);
    ASSERT_TRUE(graph->HasAxis(c.axis));
    EXPECT_EQ(graph->GetAxis(c.axis)->GetTitle().GetText(), CStr(c.axisTitle));
    const CReportGraphCurve* curve = nullptr;
    for (const auto& k : graph->GetCurves())
      if (k->GetYAxis() == c.axis) curve = k.get();
    ASSERT_NE(curve, nullptr);
    EXPECT_FALSE(curve->IsVisible());
    EXPECT_EQ(curve->GetTitle(), CStr(c.name) + CStr(u" - ") + label);
    // The recorded values: the channel's id, a thousandth more each sample.
    ASSERT_TRUE(curve->GetYData() && curve->GetYData()->GetCount() > 0);
    EXPECT_NEAR(curve->GetYData()->GetNumbers().front(), c.first, 1e-3);
  }
  CReportGraphData temperatureAxis;
  CPeakEditor::BuildPeakGraph(*editor, temperatureAxis, false, false);
  EXPECT_FALSE(temperatureAxis.HasAxis(4));
  EXPECT_FALSE(temperatureAxis.HasAxis(5));

  // The temperature and the auxiliary inputs are drawn like the signal,
  // each right axis showing its series from its smallest to its largest
  // value.
  CReportGraphData built;
  CPeakEditor::BuildPeakGraph(*editor, built, true, true);
  ASSERT_FALSE(built.GetCurves().empty());
  const CReportGraphCurve& main = *built.GetCurves().front();
  for (int axis : {3, 4, 5}) {
    SCOPED_TRACE(axis);
    const CReportGraphCurve* curve = nullptr;
    for (const auto& k : built.GetCurves())
      if (k->GetYAxis() == axis) curve = k.get();
    ASSERT_NE(curve, nullptr);
    EXPECT_FALSE(curve->IsVisible());
    EXPECT_EQ(curve->GetLineColor(), main.GetLineColor());
    EXPECT_EQ(curve->GetDrawMode(), main.GetDrawMode());
    EXPECT_EQ(curve->GetSymbol(), main.GetSymbol());
    EXPECT_EQ(curve->GetPenStyle(), main.GetPenStyle());
    const std::vector<double> y = curve->GetYData()->GetNumbers();
    ASSERT_FALSE(y.empty());
    const CReportGraphAxis* a = built.GetAxis(axis);
    ASSERT_NE(a, nullptr);
    EXPECT_DOUBLE_EQ(a->GetAutoMin(), *std::min_element(y.begin(), y.end()));
    EXPECT_DOUBLE_EQ(a->GetAutoMax(), *std::max_element(y.begin(), y.end()));
    EXPECT_LT(a->GetAutoMin(), a->GetAutoMax());
  }
}

// A change of the user's temperature unit renames the x-axis choice's
// temperature entry and keeps the entry chosen.
TEST_F(PeakEditorWindow, TemperatureEntryFollowsTheUnit) {
  CPeakEditor* editor = OpenEditor(0);
  ASSERT_NE(editor, nullptr);
  const CUnits units = DCelsius2(0).GetUnits();
  ASSERT_FALSE(units.Factors().empty());
  const auto& factor = *units.Factors().front();
  auto selection = factor.selection;
  ASSERT_TRUE(selection);
  const int32_t kept = selection->GetCurrent();
  ASSERT_GE(factor.choices.size(), 2u);
  const int32_t other = factor.choices[0].id == kept ? factor.choices[1].id : factor.choices[0].id;
  auto entryText = [&] {
    plat::Window* combo = ui.Control(*editor, CPeakEditorSubEditor::IDC_XAXIS);
    const auto entries = combo ? plat::GetControlEntries(*combo) : std::vector<std::u16string>{};
    return entries.size() > 1 ? CStr(entries[1]) : CStr();
  };
  const CStr before = entryText();
  selection->Select(other);
  NotifyUnitSelectionChange();
  ui.Process();
  const CStr after = entryText();
  const CStr label = DCelsius2(0).GetUnits().GetLabel();
  selection->Select(kept);
  NotifyUnitSelectionChange();
  ui.Process();
  EXPECT_NE(after, before);
  EXPECT_NE(after.Find(label), -1) << after.ToUtf8();
  EXPECT_EQ(ui.Text(*editor, CPeakEditorSubEditor::IDC_XAXIS), CStr(CPeakEditor::IDS_TIME_AXIS).Std());
}

// A linked mass-spectrometer experiment is removed from its group with the
// panel's button: the detector experiment itself cannot be, the editor
// opens again on what is left, and the sample keeps the other linked
// experiment.
TEST_F(PeakEditorWindow, ALinkedMassSpectrometerExperimentIsRemoved) {
  OpenSample("linked2", 2);
  CPeakEditor* editor = OpenEditor(0);
  ASSERT_NE(editor, nullptr);
  CChemLibCollectedData* data = sample->GetChemCollectedData();
  CExperiment* detector = data->GetExperiment(0);
  ASSERT_EQ(editor->GetEditorData()->GetExperimentCount(), 3u);
  ASSERT_EQ(data->GetLinkedExperiments(detector)->GetCount(), 2u);
  const CStr kept = editor->GetEditorData()->GetExperiment(2)->GetDescription();
  EXPECT_FALSE(ui.IsEnabled(*editor, CPeakEditorSubEditor::IDC_REMOVE_MASS_SPEC)) << "the detector stays";
  ui.SelectListItem(*editor, CPeakEditorSubEditor::IDC_EXPERIMENT, 1);
  ui.Process();
  ASSERT_TRUE(ui.IsEnabled(*editor, CPeakEditorSubEditor::IDC_REMOVE_MASS_SPEC));
  ui.Click(*editor, CPeakEditorSubEditor::IDC_REMOVE_MASS_SPEC);
  ui.Process();
  ui.Process();
  // The editor is a new one, on the detector's group without the removed.
  CPeakEditor* again = nullptr;
  for (CQdEditor* p : window->GetPages())
    if (auto* e = dynamic_cast<CPeakEditor*>(p)) again = e;
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(data->GetLinkedExperiments(detector)->GetCount(), 1u);
  EXPECT_EQ(data->GetLinkedExperiments(detector)->GetAt(0)->GetDescription(), kept);
  ASSERT_EQ(again->GetEditorData()->GetExperimentCount(), 2u);
  EXPECT_EQ(again->GetEditorData()->GetExperiment(0), detector);
  EXPECT_EQ(again->GetCurrentExperiment(), again->GetEditorData()->GetExperiment(1)) << "the one that took its place";
  EXPECT_TRUE(window->IsModified());
}

// A baseline drawn past the end of the recording is cut at its last
// sample and integrated there; the new peak is the experiment's.
TEST_F(PeakEditorWindow, ABaselineDrawnPastTheDataEndsAtTheLastSample) {
  CPeakEditor* editor = OpenEditor(0);
  ASSERT_NE(editor, nullptr);
  CPeaksGraph* graph = editor->GetGraphWindow();
  ASSERT_NE(graph, nullptr);
  // The last sample of the signal in view.
  const double last = editor->GetPreparedData()->GetTimeColumn(editor->GetCurrentExperimentIndex())->GetNumbers().back();
  Draw(*graph, 3.0, 5.2, 0.05);
  const auto& records = editor->GetCurrentPeakRecords();
  ASSERT_EQ(records.size(), 2u) << (box.boxes.empty() ? "" : box.boxes.back());
  EXPECT_NEAR(records[1].startTime, 3.0, 0.02);
  EXPECT_NEAR(records[1].endTime, last, 1e-9) << "cut at the last sample time";
  EXPECT_NEAR(records[1].maxTime, 3.5, 0.02) << "the second recorded peak";
  EXPECT_EQ(editor->GetCurrentExperiment()->GetPeakTable().GetCount(), 2u);
  EXPECT_TRUE(window->IsModified());
}

// A window that holds no peak is no peak: drawn over the baseline alone
// with its line above the signal, it would integrate to a "peak" of
// negative height. It is refused with a message, and so is an end dropped
// where the window it leaves holds no peak; the peak keeps its limits.
TEST_F(PeakEditorWindow, AWindowWithoutAPeakIsRefusedAndSaid) {
  CPeakEditor* editor = OpenEditor(0);
  ASSERT_NE(editor, nullptr);
  CPeaksGraph* graph = editor->GetGraphWindow();
  ASSERT_NE(graph, nullptr);
  const auto& records = editor->GetCurrentPeakRecords();
  ASSERT_EQ(records.size(), 1u);
  const SPeakRecord before = records[0];
  box.boxes.clear();
  // After both recorded peaks the signal lies at 0.05: a line at 0.3.
  Draw(*graph, 4.3, 4.9, 0.3);
  EXPECT_EQ(records.size(), 1u) << "a window without a peak was added";
  EXPECT_EQ(graph->Marks().Count(), 1) << "the refused window leaves a mark";
  EXPECT_EQ(editor->GetCurrentExperiment()->GetPeakTable().GetCount(), 1u);
  ASSERT_EQ(box.boxes.size(), 1u) << "refused without a word";
  EXPECT_NE(box.boxes.back().find("4.30"), std::string::npos) << box.boxes.back();
  EXPECT_NE(box.boxes.back().find("holds no peak"), std::string::npos) << box.boxes.back();
  // Under the same line over the second recorded peak the window holds it.
  box.boxes.clear();
  Draw(*graph, 3.0, 4.0, 0.05);
  EXPECT_EQ(records.size(), 2u) << (box.boxes.empty() ? "" : box.boxes.back());
  EXPECT_TRUE(box.boxes.empty());

  // The first peak's end (at 2 min) taken up and dropped at 1.1 min above
  // the signal: from 1 to 1.1 min the signal stays below that line.
  const SPeakPoint end = *graph->Marks().At(0).end;
  ASSERT_DOUBLE_EQ(end.x, before.endTime);
  box.boxes.clear();
  graph->SimulateMouseMove(At(*graph, end.x, end.y), 0);
  ui.Process();
  graph->SimulateMouse(plat::MouseButton::Left, At(*graph, end.x, end.y), plat::MK_LBUTTON, true, true);
  graph->SimulateMouse(plat::MouseButton::Left, At(*graph, end.x, end.y), 0, false);
  ui.Process();
  for (double t : {1.5, 1.1}) {
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    graph->SimulateMouseMove(At(*graph, t, 0.3), 0);
    ui.Process();
  }
  graph->SimulateMouse(plat::MouseButton::Left, At(*graph, 1.1, 0.3), plat::MK_LBUTTON, true);
  graph->SimulateMouse(plat::MouseButton::Left, At(*graph, 1.1, 0.3), 0, false);
  ui.Process();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_NEAR(records[0].startTime, before.startTime, 1e-9);
  EXPECT_NEAR(records[0].endTime, before.endTime, 1e-9) << "the peak keeps its limits";
  EXPECT_GT(records[0].height, 0.0);
  ASSERT_FALSE(box.boxes.empty()) << "the drop was not refused";
  EXPECT_NE(box.boxes.front().find("holds no peak"), std::string::npos) << box.boxes.front();
}

// Find all peaks on a pulse run cuts a window per injection; the second
// injection here gave no peak, and the detector drifted down through its
// window: a "peak" of negative height. It is no peak: the editor adds none
// for it and names the window.
TEST_F(PeakEditorWindow, FoundWindowsWithoutAPeakAreNamed) {
  detector = [](uint32_t i) {
    const double t = i / 600.0;
    const double dip = t > 3 ? 0.01 * std::sin(M_PI * std::min(t - 3, 1.9) / 1.9) : 0.0;
    return static_cast<float>(0.05 + std::exp(-0.5 * (t - 1.5) * (t - 1.5) / 0.0225) - dip);
  };
  events = [](size_t) { return zadtest::flowchem::StatusEvents{{2, 60000}, {2, 180000}, {14, 294000}}; };
  for (CContainer* open : std::vector<CContainer*>(frame->GetContainers())) open->SetModified(false);
  OpenSample("taken", 0);
  CPeakEditor* editor = OpenEditor(0);
  ASSERT_NE(editor, nullptr);
  ASSERT_EQ(editor->GetCurrentExperiment()->GetExperimentType(), 4);
  box.boxes.clear();
  ui.Click(*editor, CPeakEditorSubEditor::IDC_FIND);
  ui.Process();
  const auto& records = editor->GetCurrentPeakRecords();
  ASSERT_EQ(records.size(), 1u) << "the window of the first injection only";
  EXPECT_GT(records[0].height, 0.0);
  ASSERT_EQ(box.boxes.size(), 1u) << "a window without a peak was left out without a word";
  EXPECT_EQ(box.boxes.back(),
            CStr(FormatFromStringId(CPeakEditGraphWin::IDS_EMPTY_WINDOWS_LEFT_OUT) % std::wstring(L"2")).ToUtf8());

  // Where every injection gave its peak nothing is said.
  detector = nullptr;
  events = [](size_t) { return zadtest::flowchem::StatusEvents{{2, 60000}, {2, 180000}, {14, 294000}}; };
  for (CContainer* open : std::vector<CContainer*>(frame->GetContainers())) open->SetModified(false);
  OpenSample("peaks", 0);
  editor = OpenEditor(0);
  ASSERT_NE(editor, nullptr);
  box.boxes.clear();
  ui.Click(*editor, CPeakEditorSubEditor::IDC_FIND);
  ui.Process();
  EXPECT_EQ(editor->GetCurrentPeakRecords().size(), 2u);
  EXPECT_TRUE(box.boxes.empty()) << box.boxes.front();
}

// Invert on a plain signal mirrors the signal and the marks, so the next
// drag stores the baselines where they are drawn. On a signal whose
// uncalibrated calibration is inverted the flag enters the conversion
// itself: the signal changes shape and its peaks are cleared.
TEST_F(PeakEditorWindow, InvertMirrorsTheMarksOnlyWhereTheSignalIsMirrored) {
  for (bool inverted : {true, false}) {
    SCOPED_TRACE(inverted ? "inverted uncalibrated" : "plain");
    invertedUncalibrated = inverted;
    OpenSample(inverted ? "inverted" : "plain", 0);
    CPeakEditor* editor = OpenEditor(0);
    ASSERT_NE(editor, nullptr);
    CPeaksGraph* graph = editor->GetGraphWindow();
    ASSERT_NE(graph, nullptr);
    ASSERT_GE(graph->Marks().Count(), 1);
    const double sign = editor->GetSignalSign();
    const double level = graph->Marks().At(0).start->y;
    ASSERT_NE(level, 0.0);
    ui.Click(*editor, CPeakEditorSubEditor::IDC_INVERT);
    ui.Process();
    if (inverted) {
      EXPECT_EQ(editor->GetSignalSign(), sign);
      EXPECT_EQ(graph->Marks().Count(), 0);
      EXPECT_TRUE(editor->GetCurrentPeakRecords().empty());
      continue;
    }
    EXPECT_EQ(editor->GetSignalSign() / sign, -1.0);
    EXPECT_DOUBLE_EQ(graph->Marks().At(0).start->y, -level);
  }
}

// The start-value and invert boxes ticked while no experiment is current
// (the editor's index past its experiments): nothing reaches an experiment
// and each box shows the flag off, as the data hold it. The curve-model
// choice carries its hint for when no model is chosen.
TEST_F(PeakEditorWindow, FlagBoxesWithoutAnExperimentShowTheFlagOff) {
  CPeakEditor* editor = OpenEditor(0);
  ASSERT_NE(editor, nullptr);
  auto* panel = dynamic_cast<CPeakEditorSubEditor*>(editor->GetSubEditor());
  ASSERT_NE(panel, nullptr);
  auto* model = dynamic_cast<plat::ComboBox*>(panel->FindField(CPeakEditorSubEditor::IDC_CURVE_MODEL));
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->GetCueBanner(), CStr(static_cast<unsigned>(CPeakEditorSubEditor::IDS_CURVE_MODEL_CUE)).Std());
  EXPECT_FALSE(model->GetCueBanner().empty());
  auto data = editor->GetEditorData();
  std::vector<std::pair<uint16_t, uint16_t>> flags;
  for (size_t i = 0; i < data->GetExperimentCount(); ++i)
    flags.emplace_back(data->GetExperiment(i)->GetInitialValueBaseline(), data->GetExperiment(i)->GetInvertSignal());
  const uint32_t current = data->GetCurrentIndex();
  data->SetCurrentExperiment(static_cast<uint32_t>(data->GetExperimentCount()));
  ASSERT_EQ(editor->GetCurrentExperiment(), nullptr);
  for (int id : {CPeakEditorSubEditor::IDC_START_VALUE, CPeakEditorSubEditor::IDC_INVERT}) {
    SCOPED_TRACE(id);
    ASSERT_EQ(ui.Check(*editor, id), plat::BST_UNCHECKED);
    ui.Click(*editor, id);
    ui.Process();
    EXPECT_EQ(ui.Check(*editor, id), plat::BST_UNCHECKED) << "the box shows a flag nothing holds";
  }
  for (size_t i = 0; i < data->GetExperimentCount(); ++i) {
    EXPECT_EQ(data->GetExperiment(i)->GetInitialValueBaseline(), flags[i].first) << i;
    EXPECT_EQ(data->GetExperiment(i)->GetInvertSignal(), flags[i].second) << i;
  }
  data->SetCurrentExperiment(current);
}

// In the fitted view the flags refill the fitted list, keeping its row; the
// integrated list, hidden, is left until its view is shown.
TEST_F(PeakEditorWindow, FlagsInTheFittedViewRefillTheFittedList) {
  fittedView = true;
  for (int id : {CPeakEditorSubEditor::IDC_START_VALUE, CPeakEditorSubEditor::IDC_INVERT}) {
    SCOPED_TRACE(id);
    OpenSample("fitted" + std::to_string(id), 0);
    CPeakEditor* editor = OpenEditor(0);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->IsFitView());
    auto* panel = dynamic_cast<CPeakEditorSubEditor*>(editor->GetSubEditor());
    ASSERT_NE(panel, nullptr);
    auto* fitted = dynamic_cast<CFitPeaksListCtrl*>(editor->GetActiveList());
    ASSERT_NE(fitted, nullptr);
    auto* integratedField = dynamic_cast<CPeakListCtrlField*>(panel->FindField(CPeakEditorSubEditor::IDC_PEAK_LIST));
    ASSERT_TRUE(integratedField && integratedField->GetList());
    CPeakTableListCtrl* integrated = integratedField->GetList();
    ASSERT_FALSE(editor->GetCurrentPeakRecords().empty()) << "the experiment has an integrated peak";
    ASSERT_EQ(integrated->GetRowCount(), 0);
    ASSERT_EQ(fitted->GetRowCount(), 1);
    fitted->Select(0);
    ui.Process();
    ui.Click(*editor, id);
    ui.Process();
    EXPECT_EQ(ui.Check(*editor, id), plat::BST_CHECKED);
    EXPECT_EQ(editor->GetActiveList(), fitted);
    EXPECT_EQ(fitted->GetRowCount(), 1);
    EXPECT_EQ(fitted->GetSelectedRow(), 0);
    EXPECT_EQ(integrated->GetRowCount(), 0) << "the hidden list was filled in place of the shown one";
  }
}

// Start value and invert on an experiment whose uncalibrated calibration is
// inverted: the signal the peaks are integrated and fitted on is made
// again with the new flags, as the search makes it, so a baseline drawn
// afterwards is integrated over the signal on the screen.
TEST_F(PeakEditorWindow, ToggledFlagsPrepareTheSignalThePeaksAreIntegratedOn) {
  invertedUncalibrated = true;
  const int boxes[] = {CPeakEditorSubEditor::IDC_START_VALUE, CPeakEditorSubEditor::IDC_INVERT};
  for (int id : boxes) {
    SCOPED_TRACE(id);
    OpenSample("flags" + std::to_string(id), 0);
    CPeakEditor* editor = OpenEditor(0);
    ASSERT_NE(editor, nullptr);
    CPeaksGraph* graph = editor->GetGraphWindow();
    ASSERT_NE(graph, nullptr);
    CExperiment* x = editor->GetCurrentExperiment();
    ASSERT_TRUE(x && x->UsesCalibration());
    const size_t i = editor->GetCurrentExperimentIndex();
    auto prep = editor->GetPreparedData();
    ASSERT_TRUE(prep->UsesInvalidCalibration(i));
    const std::vector<double> before = prep->GetFitSeries(true, i).signal;
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(editor->GetCurrentPeakRecords().empty());
    ui.Click(*editor, id);
    ui.Process();
    std::vector<double> fresh, times;
    x->GetSeries(6, fresh, times, false, true);
    const std::vector<double>& kept = prep->GetFitSeries(true, i).signal;
    ASSERT_EQ(kept.size(), before.size());
    ASSERT_GE(fresh.size(), kept.size());
    for (size_t k = 0; k < kept.size(); k += 97) ASSERT_DOUBLE_EQ(kept[k], fresh[k]) << k;
    EXPECT_GT(std::fabs(kept[0] - before[0]), 1e-6) << "the flag changes the converted signal";
    EXPECT_TRUE(editor->GetCurrentPeakRecords().empty()) << "the peaks of the old signal stay";
    EXPECT_EQ(graph->Marks().Count(), 0);
    if (id != CPeakEditorSubEditor::IDC_START_VALUE) continue;
    // A baseline drawn under the first peak at the level of the signal.
    const std::vector<double>& t = prep->GetTimeColumn(i)->GetNumbers();
    const std::vector<double>& shown = prep->GetSignalColumn(i)->GetNumbers();
    const size_t at = static_cast<size_t>(std::lower_bound(t.begin(), t.end(), 1.0) - t.begin());
    ASSERT_LT(at, shown.size());
    Draw(*graph, 1.0, 2.0, shown[at]);
    const auto& records = editor->GetCurrentPeakRecords();
    ASSERT_EQ(records.size(), 1u) << (box.boxes.empty() ? "" : box.boxes.back());
    const size_t top = static_cast<size_t>(std::lower_bound(times.begin(), times.end(), records[0].maxTime) - times.begin());
    ASSERT_LT(top, fresh.size());
    EXPECT_NEAR(records[0].maxTime, 1.5, 0.02);
    EXPECT_NEAR(records[0].signalAtMax, fresh[top], 1e-6 * std::max(1.0, std::fabs(fresh[top])));
  }
}

// The signal-correction box of the temperature options gives another
// signal: its peaks go, and the signal the next peaks are integrated and
// fitted on is the corrected one.
TEST_F(PeakEditorWindow, ACorrectedSignalIsTheOneThePeaksAreIntegratedOn) {
  events = [](size_t) { return zadtest::flowchem::StatusEvents{{2, 30000}, {3, 60000}, {14, 150000}}; };
  OpenSample("corrected", 0);
  auto& options = const_cast<CSubsetOptions&>(sample->GetSubsetOptions());
  const uint8_t kept6148 = options.Flags()[6148];
  options.Flags()[6148] = 1;
  CPeakEditor* editor = OpenEditor(0);
  ASSERT_NE(editor, nullptr);
  CExperiment* x = editor->GetCurrentExperiment();
  const bool correctedBefore = x->GetSignalCorrection() != 0;
  ASSERT_FALSE(editor->GetCurrentPeakRecords().empty());
  const size_t i = editor->GetCurrentExperimentIndex();
  auto prep = editor->GetPreparedData();
  const std::vector<double> before = prep->GetFitSeries(false, i).signal;
  ASSERT_FALSE(before.empty());
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Process();
    ui.Click(d, CInterpOptsDlg::IDC_SIGNAL_CORRECTION);
    ui.Click(d, plat::IDOK);
  });
  ui.Click(*editor, CPeakEditorSubEditor::IDC_TEMPERATURE_OPTIONS);
  ui.Process();
  options.Flags()[6148] = kept6148;
  ASSERT_NE(x->GetSignalCorrection() != 0, correctedBefore);
  EXPECT_TRUE(editor->GetCurrentPeakRecords().empty());
  std::vector<double> now, times;
  x->GetSeries(1, now, times, false, true);
  const std::vector<double>& used = prep->GetFitSeries(false, i).signal;
  ASSERT_EQ(used.size(), before.size());
  ASSERT_LE(used.size(), now.size());
  double moved = 0;
  for (size_t k = 0; k < used.size(); ++k) moved = std::max(moved, std::fabs(now[k] - before[k]));
  ASSERT_GT(moved, 1e-6) << "the correction changes nothing here";
  for (size_t k = 0; k < used.size(); ++k) ASSERT_DOUBLE_EQ(used[k], now[k]) << k;
}

// A fit that runs out of iterations is not committed in silence: two
// recorded peaks 0.2 min apart, stored as one set of two curves seeded
// 0.4 min apart, are refitted from the fitted view's Fit button; the fit
// ends at its limit and the panel says so. A set that settles is refitted
// without a word.
TEST_F(PeakEditorWindow, AFitStoppedAtItsIterationLimitIsSaid) {
  detector = [](uint32_t i) {
    const double t = i / 600.0;
    return static_cast<float>(0.05 + std::exp(-0.5 * (t - 2.9) * (t - 2.9) / 0.0625) +
                              std::exp(-0.5 * (t - 3.1) * (t - 3.1) / 0.0625));
  };
  zadtest::flowchem::SFitSet set;
  set.start = 120000;
  set.end = 240000;
  set.b1 = set.b2 = 0.05;
  set.peaks.assign(2, zadtest::flowchem::SFitPeak{});
  set.peaks[0].amplitude = 1.0;
  set.peaks[0].centre = 3.0;
  set.peaks[0].width = 0.25;
  set.peaks[1].amplitude = 0.5;
  set.peaks[1].centre = 2.6;
  set.peaks[1].width = 0.25;
  fitSets = {set};
  for (CContainer* open : std::vector<CContainer*>(frame->GetContainers())) open->SetModified(false);
  OpenSample("twin", 0);
  CPeakEditor* editor = OpenEditor(1);
  ASSERT_NE(editor, nullptr);
  ui.Click(*editor, CPeakEditorSubEditor::IDC_VIEW_FITTED);
  ui.Process();
  ASSERT_TRUE(editor->IsFitView());
  auto& sets = editor->GetEditorData()->GetFitSets(editor->GetCurrentExperimentIndex());
  ASSERT_EQ(sets.size(), 1u);
  ASSERT_EQ(sets[0].GetCurveCount(), 2u);
  box.boxes.clear();
  ui.Click(*editor, CPeakEditorSubEditor::IDC_FIT_SETS);
  ui.Process();
  EXPECT_EQ(sets[0].GetFitState(), CPeakSet::NotConverged) << sets[0].GetIterations();
  ASSERT_EQ(box.boxes.size(), 1u) << "the fit ended at its limit without a word";
  EXPECT_EQ(box.boxes.back(), CStr(static_cast<unsigned>(CPeakFitGraphWin::IDS_FIT_STOPPED_AT_LIMIT)).ToUtf8());

  // One curve on the pair settles: no message.
  sets[0].RemoveCurve(0);
  box.boxes.clear();
  ui.Click(*editor, CPeakEditorSubEditor::IDC_FIT_SETS);
  ui.Process();
  EXPECT_EQ(sets[0].GetFitState(), CPeakSet::Converged);
  EXPECT_TRUE(box.boxes.empty()) << box.boxes.front();
}

// A peak-area calibration made on the inverted signal, over a signal
// recorded inverted: the fitted-peak list shows the quantity the calibration
// gives for the peak's size, the one the experiment stores for the fitted
// peak and the integrated peaks give, not the calibration of the signed area.
TEST_F(PeakEditorWindow, FittedListShowsTheQuantityOfAnInvertedSignalsPeak) {
  invertedCalibrated = true;
  detector = [](uint32_t i) {
    const double t = i / 600.0;
    return static_cast<float>(0.05 - std::exp(-0.5 * (t - 1.5) * (t - 1.5) / 0.0225));
  };
  zadtest::flowchem::SFitSet set;
  set.start = 60000;
  set.end = 120000;
  set.b1 = set.b2 = 0.05;
  set.peaks.assign(1, zadtest::flowchem::SFitPeak{});
  set.peaks[0].amplitude = -0.8;
  set.peaks[0].centre = 1.5;
  set.peaks[0].width = 0.15;
  fitSets = {set};
  for (CContainer* open : std::vector<CContainer*>(frame->GetContainers())) open->SetModified(false);
  OpenSample("inverted-calibrated", 0);
  CPeakEditor* editor = OpenEditor(1);
  ASSERT_NE(editor, nullptr);
  CExperiment* x = editor->GetCurrentExperiment();
  ui.Click(*editor, CPeakEditorSubEditor::IDC_VIEW_FITTED);
  ui.Process();
  ASSERT_TRUE(editor->IsFitView());
  ASSERT_TRUE(editor->GetEditorData()->CurrentUsesValidCalibration());
  auto& sets = editor->GetEditorData()->GetFitSets(editor->GetCurrentExperimentIndex());
  ASSERT_EQ(sets.size(), 1u);
  ASSERT_EQ(sets[0].GetCurveCount(), 1u);
  // Refitted from the Fit button: the set is fitted and stored again.
  ui.Click(*editor, CPeakEditorSubEditor::IDC_FIT_SETS);
  ui.Process();
  const double area = sets[0].GetArea(0);
  ASSERT_LT(sets[0].GetCurve(0).Parameter(0), 0) << "the recorded peak points down";
  ASSERT_GT(area, 0) << "a fitted area is the curve's size";
  auto* list = dynamic_cast<CFitPeaksListCtrl*>(editor->GetActiveList());
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetRowCount(), 1);
  // Shown in the user's gas-amount unit; held in cm3 STP.
  const double shown = std::stod(list->GetRowTexts(0)[5].ToUtf8());
  auto display = [](double cm3) { return DChemiVolume(cm3).ToDisplay(); };
  EXPECT_NEAR(shown, display(0.1 + 2.5 * std::fabs(area)), 2e-5) << "area " << area;
  ASSERT_EQ(x->GetFitPeakSets().Rows().size(), 1u);
  ASSERT_EQ(x->GetFitPeakSets().Rows()[0].peaks.Rows().size(), 1u);
  EXPECT_NEAR(shown, display(x->GetFitPeakSets().Rows()[0].peaks.Rows()[0].quantity.GetValue()), 2e-5);
  ui.Click(*editor, CPeakEditorSubEditor::IDC_VIEW_INTEGRATED);
  ui.Process();
  ui.Click(*editor, CPeakEditorSubEditor::IDC_FIND);
  ui.Process();
  // The integrated peaks give the same peak the same quantity, within
  // what their area differs from the fitted curve's.
  double integrated = 0;
  for (const auto& peak : x->GetPeakTable().Rows())
    if (std::fabs(peak.GetArea().GetValue() - area) < 0.01) integrated = peak.GetQuantity().GetValue();
  EXPECT_NEAR(shown, display(integrated), display(0.005));
}

}  // namespace
