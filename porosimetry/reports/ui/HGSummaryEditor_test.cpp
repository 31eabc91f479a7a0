// The summary's options editors offscreen: the density pressure fields
// follow their check boxes, the pass/fail check boxes name their tests'
// variables, a test's editor keeps the typed limits on opening and starts a
// newly chosen variable from its widest range, and the row switches.
#include "porosimetry/reports/ui/HGSummaryEditor.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "documents/HrxHub.h"
#include "forms/Container.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "porosimetry/reports/PorosimetrySummary.h"

using plat::testing::UiHarness;

namespace {

struct SSummaryDesktop {
  CHrxHub hub;
  plat::MainFrame main;
  CContainer frame;
  SSummaryDesktop() {
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 700});
    plat::SetMainWindow(&main);
    frame.CreateFrame({0, 0, 700, 600}, &main);
  }
  ~SSummaryDesktop() { plat::SetMainWindow(nullptr); }
  void Show(UiHarness& ui) {
    ui.Show(main);
    frame.ShowWindow(true);
    frame.ShowPage(0);
    for (int i = 0; i < 3; ++i) ui.Process();
  }
};

const CFileSpec kSummaryFile = CFileSpec::FromNative("/tmp/summary-editor.SMP");

}  // namespace

TEST(HGSummaryEditor, DensityPressuresFollowTheirChecksAndTestsNameTheirVariables) {
  SSummaryDesktop d;
  UiHarness ui;
  CPorosimetrySummary s;
  s.m_PassFail[1].variable = 11;
  s.m_PassFail[1].enabled = true;
  auto* page = new CHGSummaryEditor(&d.frame, &s, kSummaryFile);
  ASSERT_TRUE(page->Exists());
  d.Show(ui);
  EXPECT_TRUE(ui.IsEnabled(*page, CHGSummaryEditor::IDC_BULK_PRESSURE));
  ui.Click(*page, CHGSummaryEditor::IDC_BULK);
  ui.Process();
  EXPECT_FALSE(s.m_ShowBulkDensity);
  EXPECT_FALSE(ui.IsEnabled(*page, CHGSummaryEditor::IDC_BULK_PRESSURE));
  EXPECT_EQ(s.m_BulkDensityPressure.GetValue(), 0.1) << "the stored pressure stays";
  EXPECT_EQ(ui.Text(*page, CHGSummaryEditor::IDC_TEST_FIRST + 1), CStr(19971u).Std());
  EXPECT_EQ(ui.Text(*page, CHGSummaryEditor::IDC_TEST_FIRST), CStr(19960u).Std());
  EXPECT_TRUE(ui.IsEnabled(*page, CHGSummaryEditor::IDC_TEST_BUTTON_FIRST + 1));
  EXPECT_FALSE(ui.IsEnabled(*page, CHGSummaryEditor::IDC_TEST_BUTTON_FIRST));
  ui.Click(*page, CHGSummaryEditor::IDC_PEAKS);
  ui.Process();
  EXPECT_TRUE(s.m_ShowPeakTable);
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS")) ui.Grab(d.main, std::string(keep) + "/hgporo-summary-editor.png");
}

TEST(HGSummaryEditor, PassFailEditorKeepsTypedLimitsAndResetsThemForANewVariable) {
  SSummaryDesktop d;
  UiHarness ui;
  CPorosimetrySummary s;
  CHGSummaryPassFail& t = s.m_PassFail[0];
  t.enabled = true;
  t.variable = 3;
  t.ApplyVariableFormat();
  t.upperOn = true;
  t.upper.SetValue(45);
  t.lower.SetValue(20);
  auto* summaryPage = new CHGSummaryEditor(&d.frame, &s, kSummaryFile);
  auto* page = new CHGSummaryPassFailEditor(&d.frame, summaryPage, &t, 0, kSummaryFile);
  ASSERT_TRUE(page->Exists());
  d.frame.ShowPage(1);
  d.Show(ui);
  d.frame.ShowPage(1);
  ui.Process();
  EXPECT_EQ(t.upper.GetValue(), 45) << "opening the editor keeps the limits";
  EXPECT_EQ(t.lower.GetValue(), 20);
  EXPECT_TRUE(ui.IsEnabled(*page, CHGSummaryPassFailEditor::IDC_UPPER));
  EXPECT_FALSE(ui.IsEnabled(*page, CHGSummaryPassFailEditor::IDC_LOWER));
  EXPECT_EQ(ui.Check(*page, CHGSummaryPassFailEditor::IDC_VARIABLE_FIRST + 3), 1);
  // Choosing the permeability: its format and widest range, and the
  // summary page's check box renamed.
  ui.Click(*page, CHGSummaryPassFailEditor::IDC_VARIABLE_FIRST + 11);
  ui.Process();
  EXPECT_EQ(t.variable, 11u);
  EXPECT_EQ(&t.upper.GetFmt(), &CHGSummaryPassFail::VariableFormat(11));
  EXPECT_EQ(t.upper.GetValue(), CHGSummaryPassFail::VariableFormat(11).maximum);
  EXPECT_EQ(t.lower.GetValue(), CHGSummaryPassFail::VariableFormat(11).minimum);
  EXPECT_EQ(ui.Text(*summaryPage, CHGSummaryEditor::IDC_TEST_FIRST), CStr(19971u).Std());
  ui.Click(*page, CHGSummaryPassFailEditor::IDC_LOWER_ON);
  ui.Process();
  EXPECT_TRUE(t.lowerOn);
  EXPECT_TRUE(ui.IsEnabled(*page, CHGSummaryPassFailEditor::IDC_TEXT_BELOW));
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS")) ui.Grab(d.main, std::string(keep) + "/hgporo-passfail-editor.png");
}

TEST(HGSummaryEditor, RowSwitchesSetTheirWords) {
  SSummaryDesktop d;
  UiHarness ui;
  CPorosimetrySummary s;
  auto* page = new CHGSummaryRowsEditor(&d.frame, CHGSummaryRowsEditor::IDD_PORE_STRUCTURE,
                                        s.m_PoreStructRows.switches.data(), CPoreStructSummary::kCount,
                                        CHGSummaryRowsEditor::IDC_PORE_FIRST, kSummaryFile);
  ASSERT_TRUE(page->Exists());
  d.Show(ui);
  ui.Click(*page, CHGSummaryRowsEditor::IDC_PORE_FIRST + static_cast<int>(CPoreStructSummary::kTortuosity));
  ui.Process();
  EXPECT_TRUE(s.m_PoreStructRows.IsOn(CPoreStructSummary::kTortuosity));
  EXPECT_FALSE(s.m_PoreStructRows.IsOn(CPoreStructSummary::kPermeability));
  EXPECT_TRUE(s.NeedsPoreStructure());
}

// A test's editor left open after the summary page that opened it was
// closed: choosing a variable changes the test and tells no page that is
// gone.
TEST(HGSummaryEditor, APassFailEditorOutlivingItsSummaryPageTellsItNothing) {
  SSummaryDesktop d;
  UiHarness ui;
  CPorosimetrySummary s;
  CHGSummaryPassFail& t = s.m_PassFail[0];
  t.enabled = true;
  t.variable = 3;
  t.ApplyVariableFormat();
  auto* summaryPage = new CHGSummaryEditor(&d.frame, &s, kSummaryFile);
  auto* page = new CHGSummaryPassFailEditor(&d.frame, summaryPage, &t, 0, kSummaryFile);
  ASSERT_TRUE(page->Exists());
  d.Show(ui);
  delete summaryPage;
  d.frame.ShowPage(0);
  ui.Process();
  ui.Click(*page, CHGSummaryPassFailEditor::IDC_VARIABLE_FIRST + 11);
  ui.Process();
  EXPECT_EQ(t.variable, 11u);
}
