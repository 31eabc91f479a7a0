#include "chemi/static/reports/ui/ChemiLangmuirEditor.h"

#include <gtest/gtest.h>

#include "chemi/static/reports/ChemiLangmuirReport.h"
#include "chemi/static/reports/ui/ChemStatAnalysisEditor.h"
#include "chemi/dynamic/ui/testing/PageDesktop.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using namespace NChemiLangmuirFields;
using plat::testing::UiHarness;

namespace {

struct ChemiLangmuirOptions : ::testing::Test {
  UiHarness ui;
  plat::MainFrame frame;
  CChemiLangmuirReportType report{static_cast<CCoordSubset*>(nullptr)};
  void SetUp() override {
    plat::EnsureGuiApplication();
    ASSERT_TRUE(frame.Create(u"editor"));
  }
  void TearDown() override { frame.DestroyWindow(); }
};

}  // namespace

// The axis fields of the form in use are shown; the dissociative plot
// follows the Langmuir plot's automatic scales; a plot's box governs its
// block; Cancel leaves the report as it was.
TEST_F(ChemiLangmuirOptions, FormInUseAndFollowedFlags) {
  ui.OnNextModal([&](plat::Dialog& d) {
    EXPECT_TRUE(ui.IsVisible(d, IDC_LP_X_MIN));
    EXPECT_FALSE(ui.IsVisible(d, IDC_DP_X_MIN));
    ui.Click(d, IDC_DISSOCIATIVE);
    EXPECT_FALSE(ui.IsVisible(d, IDC_LP_X_MIN));
    EXPECT_TRUE(ui.IsVisible(d, IDC_DP_Y_MAX));
    EXPECT_FALSE(ui.IsEnabled(d, IDC_DP_X_MIN)) << "automatic x scale";
    ui.Click(d, IDC_LP_X_AUTO);
    EXPECT_TRUE(ui.IsEnabled(d, IDC_DP_X_MIN));
    EXPECT_FALSE(ui.IsEnabled(d, IDC_IP_OVERLAY)) << "the isotherm plot is off";
    ui.Click(d, 1);
  });
  {
    CChemiLangmuirReportDlg dlg(&frame, nullptr, report);
    EXPECT_TRUE(dlg.RunModal());
  }
  EXPECT_EQ(report.dissociative, 1);
  EXPECT_EQ(report.langmuirOptions.xAutoScale, 0);
  EXPECT_EQ(report.dissociativeOptions.xAutoScale, 0);

  ui.OnNextModal([&](plat::Dialog& d) {
    EXPECT_TRUE(ui.IsVisible(d, IDC_DP_X_MIN)) << "opened on the dissociative form";
    ui.Click(d, IDC_DISSOCIATIVE);
    ui.Click(d, IDC_ISOTHERM_PLOT);
    ui.Click(d, 2);
  });
  EXPECT_FALSE(RunChemStatReportOptionsDialog(report, &frame, nullptr));
  EXPECT_EQ(report.dissociative, 1);
  EXPECT_EQ(report.showIsothermPlot, 0);
}

TEST_F(ChemiLangmuirOptions, OptionsPageInADocumentFrame) {
  zadtest::PageDesktop desk;
  InstallChemStatAnalysisEditors();
  ASSERT_EQ(report.EditWithDialogs(&desk.frame), 1);
  desk.Show(ui);
  auto* page = dynamic_cast<CChemiLangmuirEditor*>(desk.frame.GetActivePage());
  ASSERT_TRUE(page);
  EXPECT_EQ(&page->GetReportType(), &report);
}
