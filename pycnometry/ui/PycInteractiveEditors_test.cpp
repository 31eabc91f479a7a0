// The interactive editors of a pycnometer sample in its document window:
// runs excluded in the run-volume graph, the mass, the cell and its volumes
// written into the records, Cancel putting them back and OK logging volumes
// typed by hand; the foam editor's run sets and cells by analysis type.
#include "pycnometry/ui/PycInteractiveEditors.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SampleLog.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/QdNumericEditField.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "pycnometry/PycAnalysisCond.h"
#include "pycnometry/PycCollectedData.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/PycSampleInfo.h"
#include "pycnometry/reports/PycReportList.h"
#include "pycnometry/reports/PycSummaryReport.h"
#include "pycnometry/reports/PycUserReport.h"
#include "pycnometry/reports/PycTrendPlot.h"
#include "pycnometry/ui/PycnometryPages.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"
#include "reports/framework/ReportTextExport.h"
#include "reports/output/GraphRangeWin.h"

using NPyc::CPycInteractiveEditor;
using NPyc::CSampleZiri;
using NPyc::CTrendPlotInteractiveEditor;
using NPyc::CVezavuInteractiveEditor;
using plat::testing::UiHarness;

namespace {

constexpr const char16_t* kApp = u"Zadoravo";

std::string RecordBytes(CDataContainer& c) {
  std::ostringstream os(std::ios::binary);
  SStreamRef ref(static_cast<std::ostream*>(&os));
  c.Serialize(ref, c.GetVersion());
  return os.str();
}

class PycInteractiveEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(kApp));
    for (EFMDataID id : {SUBSET_PYC_SAMPLE, SUBSET_PYC_METHOD, SUBSET_PYC_REPORT_OPTIONS})
      CFileManager::Get()->RegisterAppName(id, CStr(kApp));
    NPyc::InstallPycReportLists();
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 1100, 760});
    plat::SetMainWindow(&main);
    CDocumentContainer::SetPageProvider(nullptr);
    NPyc::InstallPycnometryPages();
    NPyc::InstallPycInteractiveEditors();
  }
  void TearDown() override {
    CDocumentContainer::SetPageProvider(nullptr);
    plat::SetMainWindow(nullptr);
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }

  // Five runs of glass beads, the third excluded; two cells (or three).
  CFileSpec Write(const char* name, uint16_t foamType, uint16_t cells = 2, uint16_t runs = 5) {
    const CFileSpec spec = CFileSpec::FromNative(dir.File(name));
    std::unique_ptr<CSampleZiri> s(static_cast<CSampleZiri*>(NPyc::CreatePycSample(spec, HRX_EDIT)));
    EXPECT_TRUE(s && s->IsValid());
    s->GetPycSampleInfo()->SetSampleMass(12.5);
    NPyc::CCollectedDataZiri& c = *s->GetPycCollectedData();
    c.SetInsert(0, {CStr(u"Large"), 14.0, 9.0});
    c.SetInsert(1, {CStr(u"Medium"), 12.0, 8.0});
    c.SetInsertChoice(1, cells);
    const float p2[] = {10.21f, 10.22f, 10.35f, 10.21f, 10.2f};
    for (uint16_t i = 0; i < runs; ++i) {
      c.SetExpansionCycle(19.5f, p2[i], 0, 22.4f, 22.4f, 60u * (i + 1), i == 2, i);
      if (foamType) c.SetRepeatCycle(19.5f, p2[i] - 0.5f, 0, 22.4f, 22.4f, 60u * (i + 1), false, i);
    }
    if (foamType) {
      s->GetAnalysisCond()->Data().technique = static_cast<NPyc::EAnalType>(foamType);
      c.SetTechnique(static_cast<NPyc::EAnalType>(foamType));
      s->GetPycSampleInfo()->Geometry.cubeSide = 2.0;
    }
    s->SetStatus(1);
    EXPECT_TRUE(s->SaveAs(CFileSpec()));
    return spec;
  }

  // The sample in its window with its first interactive editor shown.
  template <class T>
  T* OpenEditor(const CFileSpec& spec) {
    sample = static_cast<CSampleZiri*>(NPyc::CreatePycSample(spec, HRX_EDIT));
    container = std::make_unique<CDocumentContainer>(sample, true);
    EXPECT_TRUE(container->Create({0, 0, 1060, 700}, &main));
    ui.Show(main);
    container->ShowWindow(true);
    ui.Process();
    EXPECT_GT(sample->GetInteractiveEditorCount(), 0);
    EXPECT_TRUE(container->SelectView(2));
    for (int i = 0; i < 3; ++i) ui.Process();
    return container->GetPages().empty() ? nullptr : dynamic_cast<T*>(container->GetPages().front());
  }

  plat::testing::TempDir dir;
  plat::MainFrame main;
  UiHarness ui;
  CSampleZiri* sample = nullptr;
  std::unique_ptr<CDocumentContainer> container;
};

TEST_F(PycInteractiveEditorTest, TheTrendEditorWritesTheRecordsAndCancelPutsThemBack) {
  auto* e = OpenEditor<CTrendPlotInteractiveEditor>(Write("glass.SMP", 0));
  ASSERT_NE(e, nullptr);
  // Every trend plot of the list offers its editor, the user-defined
  // report one per script slot; the views name them.
  EXPECT_EQ(sample->GetInteractiveEditorCount(), 4 + 5);
  EXPECT_EQ(sample->GetInteractiveEditorName(0), e->GetEntry().GetDisplayName());
  EXPECT_FALSE(container->IsModified());
  NPyc::CCollectedDataZiri& c = *sample->GetPycCollectedData();
  NPyc::CSampleInfoZiri& info = *sample->GetPycSampleInfo();
  const std::string collectedBefore = RecordBytes(c), infoBefore = RecordBytes(info);
  // Two cells: the third button is hidden.
  EXPECT_TRUE(e->GetDlgItem(1001)->IsWindowVisible());
  EXPECT_FALSE(e->GetDlgItem(1002)->IsWindowVisible());
  // The run-volume graph marks the excluded third run.
  ASSERT_NE(e->GetRunWindow(), nullptr);
  EXPECT_EQ(e->GetRunWindow()->GetExcluded(), (CShortArray{0, 0, 1, 0, 0}));
  const std::string rowsBefore = CStr(BuildReportModelText(e->GetModel())).ToUtf8();

  // The first run excluded, the mass and the cell's volume changed.
  e->OnPointsToggled(0, CShortArray{1, 0, 1, 0, 0});
  EXPECT_EQ(c.GetExcludedFlags()[0], 1);
  EXPECT_TRUE(container->IsModified());
  EXPECT_NE(CStr(BuildReportModelText(e->GetModel())).ToUtf8(), rowsBefore);
  // The excluded run moved to the plot's excluded curve.
  ASSERT_NE(e->GetGraphItem(0), nullptr);
  ASSERT_GE(e->GetGraphItem(0)->GetCurves().size(), 2u);
  EXPECT_EQ(e->GetGraphItem(0)->GetCurve(1)->GetXData()->GetCount(), 2u);
  auto* mass = dynamic_cast<CQdNumericEditField<double>*>(e->FindField(CPycInteractiveEditor::IDC_MASS));
  ASSERT_NE(mass, nullptr);
  ui.ClearText(*e, CPycInteractiveEditor::IDC_MASS);
  ui.Type(*e, CPycInteractiveEditor::IDC_MASS, u"13.75");
  ui.Process();
  EXPECT_DOUBLE_EQ(info.GetMass().GetSampleMass(), 13.75);
  ui.ClearText(*e, CPycInteractiveEditor::IDC_CELL_VOLUME);
  ui.Type(*e, CPycInteractiveEditor::IDC_CELL_VOLUME, u"12.5");
  ui.Process();
  EXPECT_DOUBLE_EQ(c.GetInsert(1).cellVolume, 12.5);
  // Typed by hand: one log entry, however many keys it took.
  ASSERT_EQ(sample->GetSampleLog()->GetItems().size(), 1u);
  EXPECT_NE(sample->GetSampleLog()->GetItems().back().GetText().ToUtf8().find("12.5000"), std::string::npos);
  // A balance reading while another field has the focus is ignored.
  ui.Focus(*e, CPycInteractiveEditor::IDC_CELL_VOLUME);
  e->OnReading(99.0);
  EXPECT_DOUBLE_EQ(info.GetMass().GetSampleMass(), 13.75);
  // In the mass field it becomes the mass and the field shows it.
  ui.Focus(*e, CPycInteractiveEditor::IDC_MASS);
  e->OnReading(14.25);
  EXPECT_DOUBLE_EQ(info.GetMass().GetSampleMass(), 14.25);
  EXPECT_EQ(ui.Text(*e, CPycInteractiveEditor::IDC_MASS), u"14.2500");

  // Cancel: the collected data and the information as they were.
  e->Cancel();
  EXPECT_EQ(RecordBytes(c), collectedBefore);
  EXPECT_EQ(RecordBytes(info), infoBefore);
  EXPECT_EQ(e->GetRunWindow()->GetExcluded(), (CShortArray{0, 0, 1, 0, 0}));
  EXPECT_EQ(CStr(BuildReportModelText(e->GetModel())).ToUtf8(), rowsBefore);
  EXPECT_TRUE(sample->GetSampleLog()->GetItems().empty());
  // Everything put back: nothing is left to save.
  EXPECT_FALSE(container->IsModified());

  // Volumes typed again and kept with OK: the sample's log says so.
  const size_t entries = sample->GetSampleLog()->GetItems().size();
  ui.ClearText(*e, CPycInteractiveEditor::IDC_EXPANSION_VOLUME);
  ui.Type(*e, CPycInteractiveEditor::IDC_EXPANSION_VOLUME, u"8.25");
  ui.Process();
  e->Accept();
  EXPECT_TRUE(container->IsModified());
  ASSERT_EQ(sample->GetSampleLog()->GetItems().size(), entries + 1);
  const std::string logged = sample->GetSampleLog()->GetItems().back().GetText().ToUtf8();
  EXPECT_NE(logged.find("Medium"), std::string::npos) << logged;
  EXPECT_NE(logged.find("8.25"), std::string::npos) << logged;
  // A Cancel after OK goes back to what OK kept.
  e->Cancel();
  EXPECT_DOUBLE_EQ(c.GetInsert(1).expansionVolume, 8.25);
  container.reset();
}

// While an editor shows a report, the report knows it is being edited: the
// trend plot and the summary whose rows it shows, a user-defined report's
// slot; leaving the view clears it.
TEST_F(PycInteractiveEditorTest, TheReportsShownAreBeingEditedWhileTheViewIsOpen) {
  auto* e = OpenEditor<CTrendPlotInteractiveEditor>(Write("glass.SMP", 0));
  ASSERT_NE(e, nullptr);
  NPyc::CReportListStandard* list = NPyc::StandardListOf(*sample->GetReportOptions());
  ASSERT_NE(list, nullptr);
  CReport* summary = nullptr;
  CReport* udr = nullptr;
  for (uint16_t i = 0; i < list->GetCount(); ++i) {
    if (!summary) summary = dynamic_cast<NPyc::CSummaryReportDataEdit*>(list->GetAt(i));
    if (!udr) udr = dynamic_cast<NPyc::CUDRType*>(list->GetAt(i));
  }
  ASSERT_NE(summary, nullptr);
  ASSERT_NE(udr, nullptr);
  CReport& trend = e->GetEntry();
  EXPECT_TRUE(trend.IsBeingEdited());
  EXPECT_TRUE(summary->IsBeingEdited());
  EXPECT_FALSE(udr->IsBeingEdited());
  // The first slot of the user-defined report: the views after the four
  // trend plots.
  ASSERT_TRUE(container->SelectView(2 + 4));
  for (int i = 0; i < 3; ++i) ui.Process();
  ASSERT_FALSE(container->GetPages().empty());
  EXPECT_NE(dynamic_cast<NPyc::CUDRInteractiveEditor*>(container->GetPages().front()), nullptr);
  EXPECT_TRUE(udr->IsBeingEdited());
  EXPECT_FALSE(trend.IsBeingEdited());
  EXPECT_FALSE(summary->IsBeingEdited());
  ASSERT_TRUE(container->SelectView(0));
  for (int i = 0; i < 3; ++i) ui.Process();
  EXPECT_FALSE(udr->IsBeingEdited());
  container.reset();
}

TEST_F(PycInteractiveEditorTest, TheFoamEditorShowsTheRunSetsOfItsAnalysisType) {
  struct SCase {
    uint16_t type;
    bool runTypeShown;
  };
  for (const SCase k : {SCase{1, false}, SCase{2, true}, SCase{5, false}}) {
    SCOPED_TRACE(k.type);
    auto* e = OpenEditor<CVezavuInteractiveEditor>(Write(("foam" + std::to_string(k.type) + ".SMP").c_str(), k.type, 3));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(sample->GetInteractiveEditorCount(), 1);
    EXPECT_EQ(e->GetDlgItem(CVezavuInteractiveEditor::IDC_RUN_TYPE)->IsWindowVisible(), k.runTypeShown);
    EXPECT_TRUE(e->GetDlgItem(1002)->IsWindowVisible());
    EXPECT_TRUE(e->GetDlgItem(CPycInteractiveEditor::IDC_CELL_VOLUME)->IsWindowVisible());
    const std::string page = CStr(BuildReportModelText(e->GetModel())).ToUtf8();
    EXPECT_NE(page.find(CStr(static_cast<unsigned>(25061 + k.type - 1)).ToUtf8()), std::string::npos) << page;
    // Every run excluded through the graph: the bytes follow and the page
    // shows its all-excluded form, Cancel brings the runs back.
    NPyc::CCollectedDataZiri& c = *sample->GetPycCollectedData();
    const std::string before = RecordBytes(c);
    e->OnPointsToggled(0, CShortArray(5, 1));
    for (uint8_t x : c.GetExcludedFlags()) EXPECT_EQ(x, 1);
    EXPECT_NE(CStr(BuildReportModelText(e->GetModel())).ToUtf8(), page);
    EXPECT_TRUE(container->IsModified());
    e->Cancel();
    EXPECT_EQ(RecordBytes(c), before);
    EXPECT_FALSE(container->IsModified());
    container.reset();
  }
}

// The graph options over the trend editor: Cancel leaves the plot's lines
// and axes as they were, OK keeps the change and says so.
TEST_F(PycInteractiveEditorTest, TheGraphOptionsDialogKeepsItsChangeOnlyOnOk) {
  auto* e = OpenEditor<CTrendPlotInteractiveEditor>(Write("glass.SMP", 0));
  ASSERT_NE(e, nullptr);
  NPyc::CTrendPlotDataEdit& entry = e->GetEntry();
  ASSERT_EQ(entry.drawLines, 1);
  for (const bool accept : {false, true}) {
    SCOPED_TRACE(accept);
    bool ran = false;
    ui.OnNextModal([&](plat::Dialog& d) {
      ran = true;
      // Run numbers have no unit; a density has.
      EXPECT_FALSE(d.GetDlgItem(NPyc::CTrendPlotDlg::IDC_X_UNIT)->IsWindowVisible());
      EXPECT_TRUE(d.GetDlgItem(NPyc::CTrendPlotDlg::IDC_Y_UNIT)->IsWindowVisible());
      ui.Click(d, NPyc::CTrendPlotDlg::IDC_LINES);
      ui.Click(d, NPyc::CTrendPlotDlg::IDC_X_AXIS);
      ui.Click(d, accept ? plat::IDOK : plat::IDCANCEL);
    });
    // As the plot's context menu runs it: through the entry.
    e->SetModified(false);
    EXPECT_TRUE(e->OnContextCommand(CTrendPlotInteractiveEditor::ID_GRAPH_OPTIONS, 0));
    EXPECT_TRUE(ran);
    EXPECT_EQ(e->IsModified(), accept);
    EXPECT_EQ(entry.drawLines, accept ? 0 : 1);
    EXPECT_EQ(entry.xAxisOptions.IsAutomatic(), !accept);
  }
  container.reset();
}

// The run axis of the foam editor's run volumes: 1 to n, or 0 to 2 for a
// single run.
TEST_F(PycInteractiveEditorTest, TheFoamRunAxisSpansTheRuns) {
  for (const uint16_t runs : {uint16_t{1}, uint16_t{5}}) {
    SCOPED_TRACE(runs);
    auto* e = OpenEditor<CVezavuInteractiveEditor>(Write(("runs" + std::to_string(runs) + ".SMP").c_str(), 1, 2, runs));
    ASSERT_NE(e, nullptr);
    const CReportGraphAxis* x = e->GetRunGraph()->GetAxis(1);
    ASSERT_NE(x, nullptr);
    EXPECT_FALSE(x->IsAutoMin());
    EXPECT_FALSE(x->IsAutoMax());
    EXPECT_DOUBLE_EQ(x->GetFixedMin(), runs > 1 ? 1.0 : 0.0);
    EXPECT_DOUBLE_EQ(x->GetFixedMax(), runs > 1 ? 5.0 : 2.0);
    EXPECT_EQ(e->GetRunGraph()->GetCurve(0)->GetXData()->GetCount(), runs);
    container.reset();
  }
}

TEST_F(PycInteractiveEditorTest, ANetworkResultsMeasuredChambersAreNeitherChosenNorTyped) {
  const CFileSpec spec = Write("network.SMP", 0);
  {
    std::unique_ptr<CSampleZiri> s(static_cast<CSampleZiri*>(NPyc::CreatePycSample(spec, HRX_EDIT)));
    s->GetPycCollectedData()->SetNetworkResult();
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  auto* e = OpenEditor<CTrendPlotInteractiveEditor>(spec);
  ASSERT_NE(e, nullptr);
  for (int id : {1000, 1001, int(CPycInteractiveEditor::IDC_CELL_VOLUME), int(CPycInteractiveEditor::IDC_EXPANSION_VOLUME)})
    EXPECT_FALSE(e->GetDlgItem(id)->IsWindowVisible()) << id;
  EXPECT_TRUE(e->GetDlgItem(CPycInteractiveEditor::IDC_MASS)->IsWindowVisible());
  container.reset();
}

}  // namespace
