// The interactive editor of a particle sample as a view of its document
// window: the graphs and the summary follow every edited value, Remove
// Test takes the slot the frequency graph shows (first, last or named) and
// answered No changes nothing, the buttons follow the kind of sample, and
// a change of units recalculates the summary page alone.
#include "particle/ui/PartlibInteractive.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "core/Log.h"
#include "core/UnitSelectionChangeNotify.h"
#include "documents/FileManager.h"
#include "documents/HrxHub.h"
#include "documents/ui/DocumentContainer.h"
#include "particle/ParticleCollectedData.h"
#include "particle/ParticleReportDesc.h"
#include "particle/PartReportOptions.h"
#include "particle/TestData.h"
#include "particle/VedezeSample.h"
#include "particle/reports/CombinedDesc.h"
#include "particle/reports/ParticleReportTypes.h"
#include "particle/reports/ParticleSummary.h"
#include "particle/reports/PartUserReport.h"
#include "particle/reports/RowGraphs.h"
#include "particle/ui/PartUDRInteractive.h"
#include "particle/ui/ParticleSamplePages.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTextExport.h"
#include "tests/ParticleSampleFile.h"

using NPartlib::CPartlibInteractive;
using NPartlib::CVedezeSample;
using plat::testing::UiHarness;
using namespace std::string_literals;

namespace {

std::string Bytes(CDataContainer& c) {
  std::ostringstream os(std::ios::binary);
  SStreamRef ref(static_cast<std::ostream*>(&os));
  c.Serialize(ref, c.GetVersion());
  return os.str();
}

NPartlib::CVedezeCombinedDesc& CombinedOf(CVedezeSample& s) {
  return dynamic_cast<NPartlib::CVedezeCombinedDesc&>(*s.GetReportList().FindReport(CVedezeReportList::kCombinedId));
}

// The questions asked, answered from a queue (0 yes, 1 no).
class CAskedLog : public CLogUIInterface {
 public:
  std::vector<CStr> asked;
  std::vector<int32_t> answers;
  bool Open() override { return true; }
  bool OpenDatabase() override { return true; }
  void Query(std::vector<SLogEntry>&, const CStr*, int64_t, int64_t, const std::vector<int32_t>&) override {}
  bool LastSessionNotClosed() override { return false; }
  void AddEntry(const SLogEntry&) override {}
  int32_t ShowMessage(const SLogEntry& e, plat::Window*) override {
    asked.push_back(e.text);
    if (answers.empty()) return 1;
    const int32_t a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
};

class PartlibInteractiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    auto asked = std::make_unique<CAskedLog>();
    log = asked.get();
    SetLogUI(std::move(asked));
    NPartlib::RegisterParticleReportTypes();
    NPartlib::RegisterSummaryReportType();
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 1200, 800});
    plat::SetMainWindow(&main);
    CDocumentContainer::SetPageProvider(nullptr);
    NPartlib::InstallParticleSamplePages();
    NPartlib::InstallParticleInteractiveViews();
  }
  void TearDown() override {
    container.reset();
    CDocumentContainer::SetPageProvider(nullptr);
    plat::SetMainWindow(nullptr);
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }

  // A three-test sample (medians 12, 15, 18 µm) whose frequency graph
  // shows the test of selection; the summary shows the median of the mass
  // distribution and its D50.
  CFileSpec Write(uint16_t selection) {
    const std::string path = dir.File("quartz.SMP");
    EXPECT_TRUE(zadtest::WriteParticleSample(path, "Quartz", false, CStr(), [selection](CVedezeSample& s) {
      s.GetReportOptions().SetDistType(3);
      s.GetReportOptions().SetTestSelection(selection);
      NPartlib::CVedezeSummaryDesc* summary = CombinedOf(s).GetSummary();
      summary->SetStatType(0);
      summary->BasisFlags()[3] = 1;
      summary->GetPercentiles().Values[1] = DCumulativeValue(0.5);
      summary->GetPercentiles().Checked[1] = 1;
      // A file's unused entry.
      summary->GetPercentiles().Values[2] = DCumulativeValue(0.0);
    }));
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(SUBSET_PSIZE_SAMPLE, CStr(u"Zadoravo Particle Sizing"));
    return CFileSpec::FromNative(path);
  }

  CPartlibInteractive* Open(const CFileSpec& spec) {
    sample = dynamic_cast<CVedezeSample*>(NPartlib::CreateVedezeSample(spec, HRX_EDIT));
    container = std::make_unique<CDocumentContainer>(sample, true);
    EXPECT_TRUE(container->Create({0, 0, 1150, 760}, &main));
    ui.Show(main);
    container->ShowWindow(true);
    ui.Process();
    EXPECT_TRUE(container->SelectView(2));
    for (int i = 0; i < 3; ++i) ui.Process();
    return container->GetPages().empty() ? nullptr : dynamic_cast<CPartlibInteractive*>(container->GetPages().front());
  }

  std::string PageText(CPartlibInteractive& e) { return CStr(BuildReportModelText(e.GetModel())).ToUtf8(); }

  plat::testing::TempDir dir;
  CAskedLog* log = nullptr;
  CHrxHub hub;
  plat::MainFrame main;
  UiHarness ui;
  CVedezeSample* sample = nullptr;
  std::unique_ptr<CDocumentContainer> container;
};

TEST_F(PartlibInteractiveTest, AnEditedValueRecalculatesTheGraphsAndTheSummaryAndMarksTheDocument) {
  CPartlibInteractive* e = Open(Write(2));
  ASSERT_NE(e, nullptr);
  // The combined report's editor first, then the five script slots.
  EXPECT_EQ(sample->GetInteractiveEditorCount(), 6);
  EXPECT_EQ(sample->GetInteractiveEditorName(0), CStr(18430u));
  EXPECT_FALSE(container->IsModified());
  for (int pane : {CPartlibInteractive::kFrequencyPane, CPartlibInteractive::kCumulativePane}) {
    ASSERT_NE(e->GetGraphItem(pane), nullptr) << pane;
    EXPECT_FALSE(e->GetGraphItem(pane)->GetCurves().empty()) << pane;
  }
  const std::string before = PageText(*e);
  EXPECT_NE(before.find("D50"), std::string::npos) << before;
  ui.Grab(main, UiHarness::OutputPath("particle-interactive-editor.png"));
  // The percentile boxes read their fractions.
  EXPECT_EQ(CStr(ui.Text(*e, 6113)).ToUtf8(), "D50");
  EXPECT_EQ(CStr(ui.Text(*e, 6112)).ToUtf8(), "D10") << "a new summary offers D10, D50 and D90";
  // A fraction of 0 is never looked up: its box is greyed and names none.
  EXPECT_EQ(CStr(ui.Text(*e, 6114)).ToUtf8(), "D \xe2\x80\x93");
  ASSERT_NE(e->GetDlgItem(6114), nullptr);
  EXPECT_FALSE(e->GetDlgItem(6114)->IsWindowEnabled());

  // The mean ticked: recalculated, on the page, the document changed.
  const int runs = e->GetRecalculations();
  ui.Click(*e, 6101);
  ui.Process();
  EXPECT_GT(e->GetRecalculations(), runs);
  EXPECT_NE(PageText(*e), before);
  EXPECT_TRUE(container->IsModified());

  // Another basis: the summary's numbers and both graphs change.
  const std::string withMean = PageText(*e);
  auto curveValues = [e](int pane) { return e->GetGraphItem(pane)->GetCurve(0)->GetYData()->GetNumbers(); };
  const std::vector<double> frequency = curveValues(0), cumulative = curveValues(2);
  ui.Click(*e, 6116);
  ui.Process();
  EXPECT_EQ(sample->GetReportOptions().GetDistType(), 1);
  EXPECT_NE(PageText(*e), withMean);
  EXPECT_NE(curveValues(0), frequency);
  EXPECT_NE(curveValues(2), cumulative);

  // Other units change the summary's numbers only: no new preparation.
  const int prepared = e->GetRecalculations();
  NotifyUnitSelectionChange();
  EXPECT_EQ(e->GetRecalculations(), prepared);
}

TEST_F(PartlibInteractiveTest, RemoveAnsweredNoChangesNothingAndYesTakesTheShownSlot) {
  struct SCase {
    uint16_t selection;
    std::vector<unsigned> left;  // the slots that remain, in order
    uint16_t selectionAfter;
  };
  // 8 the first test, 9 the last, 2 the last slot named: the selection then
  // moves to the slot before it.
  const SCase cases[] = {{8, {1, 2}, 8}, {9, {0, 1}, 9}, {2, {0, 1}, 1}, {1, {0, 2}, 1}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.selection);
    CPartlibInteractive* e = Open(Write(c.selection));
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(ui.IsEnabled(*e, CPartlibInteractive::IDC_REMOVE_TEST));
    const std::string collected = Bytes(*sample->GetVedezeCollectedData());
    const std::vector<CTestDataList::Entry> tests = sample->GetTestDataList().GetEntries();
    log->answers = {1};
    ui.Click(*e, CPartlibInteractive::IDC_REMOVE_TEST);
    ui.Process();
    ASSERT_FALSE(log->asked.empty());
    EXPECT_EQ(log->asked.back(), CStr(15654u));
    EXPECT_EQ(sample->GetTestDataList().GetCount(), 3u);
    EXPECT_EQ(Bytes(*sample->GetVedezeCollectedData()), collected);
    EXPECT_FALSE(container->IsModified());

    log->answers = {0};
    ui.Click(*e, CPartlibInteractive::IDC_REMOVE_TEST);
    ui.Process();
    ASSERT_EQ(sample->GetTestDataList().GetCount(), c.left.size());
    for (unsigned i = 0; i < c.left.size(); ++i) EXPECT_EQ(sample->GetTestDataList().GetTest(i), tests[c.left[i]]) << i;
    EXPECT_EQ(sample->GetReportOptions().GetTestSelection(), c.selectionAfter);
    EXPECT_TRUE(container->IsModified());
    container.reset();
    CFileManager::Destroy();
  }
}

TEST_F(PartlibInteractiveTest, RemoveIsClosedForTheAverageAndForASingleTest) {
  CPartlibInteractive* e = Open(Write(10));
  ASSERT_NE(e, nullptr);
  EXPECT_FALSE(ui.IsEnabled(*e, CPartlibInteractive::IDC_REMOVE_TEST));
  // Shown test 0 of a single-test sample.
  sample->GetReportOptions().SetTestSelection(0);
  sample->GetTestDataList().RemoveSlot(2);
  sample->GetTestDataList().RemoveSlot(1);
  e->Recalculate();
  EXPECT_FALSE(ui.IsEnabled(*e, CPartlibInteractive::IDC_REMOVE_TEST));
  // Asked directly it does nothing and asks nothing.
  const size_t asked = log->asked.size();
  e->RemoveSelectedTest();
  EXPECT_EQ(log->asked.size(), asked);
  EXPECT_EQ(sample->GetTestDataList().GetCount(), 1u);
}

TEST_F(PartlibInteractiveTest, AMeasuredAndAnEnteredSampleShowTheirOwnButtons) {
  CPartlibInteractive* e = Open(Write(2));
  ASSERT_NE(e, nullptr);
  for (int id : {6771, 7134, 7135, 6119}) EXPECT_TRUE(ui.IsVisible(*e, id)) << id;
  for (int id : {7133, 7132}) EXPECT_FALSE(ui.IsVisible(*e, id)) << id;
  container.reset();

  // The same file as an entered sample: its table typed, no tests.
  sample = dynamic_cast<CVedezeSample*>(NPartlib::CreateVedezeSample(CFileSpec::FromNative(dir.File("quartz.SMP")), HRX_EDIT));
  sample->SetStatus(SAMPLE_STATUS_ENTERED);
  CCumulativeVsSize& table = sample->GetEnteredData()->GetTable();
  table.Clear();
  for (auto [size, fraction] : {std::pair{1.0, 1.0}, std::pair{10.0, 0.6}, std::pair{50.0, 0.1}, std::pair{100.0, 0.0}})
    table.AddPoint(DParticleSize(size), DCumulativeValue(fraction));
  container = std::make_unique<CDocumentContainer>(sample, true);
  ASSERT_TRUE(container->Create({0, 0, 1150, 760}, &main));
  ui.Show(main);
  container->ShowWindow(true);
  ASSERT_TRUE(container->SelectView(2));
  ui.Process();
  e = container->GetPages().empty() ? nullptr : dynamic_cast<CPartlibInteractive*>(container->GetPages().front());
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->IsEnteredData());
  for (int id : {7133, 7132}) EXPECT_TRUE(ui.IsVisible(*e, id)) << id;
  for (int id : {6771, 7134, 7135, 6119, 6120}) EXPECT_FALSE(ui.IsVisible(*e, id)) << id;
  ASSERT_NE(e->GetPreparedData(), nullptr);
  EXPECT_FALSE(e->GetGraphItem(CPartlibInteractive::kCumulativePane)->GetCurves().empty());
  EXPECT_FALSE(container->IsModified());

  // Paste: a text that is no distribution says why and changes nothing; a
  // distribution becomes the entered data and everything is recalculated.
  const std::string entered = Bytes(*sample->GetEnteredData());
  plat::SetClipboardText(u"no numbers here\n");
  ui.Click(*e, CPartlibInteractive::IDC_PASTE_DATA);
  ui.Process();
  EXPECT_FALSE(log->asked.empty());
  EXPECT_EQ(Bytes(*sample->GetEnteredData()), entered);
  EXPECT_FALSE(container->IsModified());
  const int runs = e->GetRecalculations();
  plat::SetClipboardText(u"Particle Size Data\nMass Distribution Volume Basis\nDiameter (\u00b5m), Cumulative finer (Percent)\n"
                         u"2 10\n20 60\n80 95\n"s);
  ui.Click(*e, CPartlibInteractive::IDC_PASTE_DATA);
  ui.Process();
  EXPECT_EQ(sample->GetEnteredData()->GetTable().GetCount(), 3u);
  EXPECT_GT(e->GetRecalculations(), runs);
  EXPECT_TRUE(container->IsModified());
}

TEST_F(PartlibInteractiveTest, EachScriptSlotIsAViewNamedAsTheSlot) {
  Open(Write(2));
  ASSERT_NE(sample, nullptr);
  auto* udr = dynamic_cast<NPartlib::CUDRType*>(sample->GetReportList().FindReport(CVedezeReportList::kUserDefinedId).get());
  ASSERT_NE(udr, nullptr);
  for (int slot = 0; slot < 5; ++slot)
    EXPECT_EQ(sample->GetInteractiveEditorName(1 + slot), udr->GetInteractiveViewName(static_cast<uint16_t>(slot)));
  EXPECT_TRUE(sample->GetInteractiveEditorName(6).IsEmpty());
  ASSERT_TRUE(container->SelectView(2 + 3));
  ui.Process();
  auto* view = container->GetPages().empty() ? nullptr
                                             : dynamic_cast<NPartlib::CUDRInteractiveEditor*>(container->GetPages().front());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetSlot(), 2);
  // The slot without a script says so; the sample's own graph is drawn.
  EXPECT_TRUE(view->IsTableShown(NPartlib::CUDRInteractiveEditor::kFirstGraphPane));
  ASSERT_NE(view->GetGraphItem(NPartlib::CUDRInteractiveEditor::kSamplePane), nullptr);
  EXPECT_FALSE(view->GetGraphItem(NPartlib::CUDRInteractiveEditor::kSamplePane)->GetCurves().empty());
  // The slot is marked as shown while its view lives; a report run
  // meanwhile still runs every slot.
  auto state = udr->GetPartState();
  EXPECT_TRUE(state->configs[2]->inInteractiveEdit);
  EXPECT_FALSE(state->configs[1]->inInteractiveEdit);
  EXPECT_FALSE(udr->shownSlotsOnly);
  // The report knows it is being edited while the view shows it.
  EXPECT_TRUE(udr->IsBeingEdited());
  ASSERT_TRUE(container->SelectView(0));
  EXPECT_FALSE(state->configs[2]->inInteractiveEdit);
  EXPECT_FALSE(udr->IsBeingEdited());
}

}  // namespace

namespace {

TEST_F(PartlibInteractiveTest, CancelledMergeDataComeBackAndOkKeepsThem) {
  CPartlibInteractive* e = Open(Write(2));
  ASSERT_NE(e, nullptr);
  NPartlib::CVedezeCollectedData& data = *sample->GetVedezeCollectedData();
  const std::string before = Bytes(data);
  const bool merged = data.IsMergeEnabled();
  // Ticked in the dialog the views follow at once; Cancel puts it back.
  int runsInDialog = 0;
  ui.OnNextModal([&](plat::Dialog& d) {
    const int runs = e->GetRecalculations();
    ui.Click(d, 6043);
    ui.Process();
    runsInDialog = e->GetRecalculations() - runs;
    ui.Click(d, plat::IDCANCEL);
  });
  const int runs = e->GetRecalculations();
  ui.Click(*e, CPartlibInteractive::IDC_MERGE_DATA);
  ui.Process();
  EXPECT_GT(runsInDialog, 0);
  EXPECT_EQ(Bytes(data), before);
  EXPECT_GT(e->GetRecalculations(), runs + runsInDialog);
  EXPECT_FALSE(container->IsModified());
  // OK keeps the change.
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Click(d, 6043);
    ui.Process();
    ui.Click(d, plat::IDOK);
  });
  ui.Click(*e, CPartlibInteractive::IDC_MERGE_DATA);
  ui.Process();
  EXPECT_NE(data.IsMergeEnabled(), merged);
  EXPECT_TRUE(container->IsModified());
}

}  // namespace
