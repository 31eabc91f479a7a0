#include "chemi/static/reports/ui/ChemStatAnalysisEditor.h"

#include <gtest/gtest.h>

#include "chemi/static/reports/ChemStatAnalysisReportType.h"
#include "chemi/static/reports/ChemStatLogReport.h"
#include "chemi/static/reports/ChemiIsothermReport.h"
#include "chemi/dynamic/ui/testing/PageDesktop.h"
#include "core/AdsorptionQuantities.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using namespace NChemStatAnalysisFields;
using plat::testing::UiHarness;

namespace {

struct ChemStatAnalysisOptions : ::testing::Test {
  UiHarness ui;
  plat::MainFrame frame;
  CChemStatDifferenceReportType difference{static_cast<CCoordSubset*>(nullptr)};
  CChemStatSinfeltReportType sinfelt{static_cast<CCoordSubset*>(nullptr)};
  void SetUp() override {
    plat::EnsureGuiApplication();
    ASSERT_TRUE(frame.Create(u"editor"));
  }
  void TearDown() override { frame.DestroyWindow(); }
};

}  // namespace

// Only the difference method's dialog has the difference-plot box; the
// summary box disables the three results boxes without changing them, and
// OK writes every box; Cancel puts the record back.
TEST_F(ChemStatAnalysisOptions, DialogFieldsAndTheirRules) {
  {
    CChemiAnalysisDlg dlg(&frame, nullptr, sinfelt);
    ui.OnNextModal([&](plat::Dialog& d) {
      EXPECT_FALSE(ui.Has(d, IDC_PLOT_DIFFERENCE));
      EXPECT_TRUE(ui.IsEnabled(d, IDC_FIRST_RESULTS));
      ui.Click(d, IDC_SUMMARY);
      for (int id : {IDC_DIFFERENCE_RESULTS, IDC_REPEAT_RESULTS, IDC_FIRST_RESULTS}) {
        EXPECT_FALSE(ui.IsEnabled(d, id)) << id;
        EXPECT_EQ(ui.Check(d, id), 1) << id;
      }
      ui.Click(d, IDC_GRAPH);
      EXPECT_FALSE(ui.IsEnabled(d, IDC_OVERLAY));
      ui.Click(d, 1);
    });
    EXPECT_TRUE(dlg.RunModal());
  }
  EXPECT_EQ(sinfelt.showSummary, 0);
  EXPECT_EQ(sinfelt.showGraph, 0);
  EXPECT_EQ(sinfelt.showFirstResults, 1);
  EXPECT_EQ(sinfelt.showDifferenceResults, 1);

  {
    CChemiAnalysisDlg dlg(&frame, nullptr, difference);
    ui.OnNextModal([&](plat::Dialog& d) {
      EXPECT_TRUE(ui.Has(d, IDC_PLOT_DIFFERENCE));
      ui.Click(d, IDC_PLOT_DIFFERENCE);
      ui.Click(d, IDC_TABULAR);
      ui.Click(d, 2);
    });
    EXPECT_FALSE(dlg.RunModal());
  }
  EXPECT_EQ(difference.plotDifference, 1);
  EXPECT_EQ(difference.showTabular, 1);
}

// An axis range is typed only with its automatic scale off, in the user's
// unit, and stored in the stored unit.
TEST_F(ChemStatAnalysisOptions, AxisRangeInTheUsersUnit) {
  CChemiAnalysisDlg dlg(&frame, nullptr, difference);
  ui.OnNextModal([&](plat::Dialog& d) {
    EXPECT_FALSE(ui.IsEnabled(d, IDC_X_MIN));
    ui.Click(d, IDC_X_AUTO);
    EXPECT_TRUE(ui.IsEnabled(d, IDC_X_MIN));
    EXPECT_FALSE(ui.IsEnabled(d, IDC_Y_MIN)) << "each axis follows its own box";
    EXPECT_FALSE(ui.Text(d, IDC_X_MIN_UNIT).empty()) << "the unit is shown beside the field";
    ui.ClearText(d, IDC_X_MAX);
    ui.Type(d, IDC_X_MAX, u"20");
    ui.Click(d, 1);
  });
  EXPECT_TRUE(dlg.RunModal());
  EXPECT_EQ(difference.plotOptions.xAutoScale, 0);
  EXPECT_NEAR(difference.plotOptions.xMax.GetValue(), PressureAbsFmt().units.FromDisplay(20), 1e-9);
}

// The report's options page opens in a document frame once the family's
// editors are installed.
TEST_F(ChemStatAnalysisOptions, OptionsPageInADocumentFrame) {
  zadtest::PageDesktop desk;
  CChemStatReportType::SetOptionsEditor(CChemStatSinfeltReportType::kListId, {});
  EXPECT_EQ(sinfelt.EditWithDialogs(&desk.frame), 0);
  InstallChemStatAnalysisEditors();
  EXPECT_EQ(sinfelt.EditWithDialogs(nullptr), 0);
  ASSERT_EQ(sinfelt.EditWithDialogs(&desk.frame), 1);
  desk.Show(ui);
  auto* page = dynamic_cast<CChemiAnalysisEditor*>(desk.frame.GetActivePage());
  ASSERT_TRUE(page);
  EXPECT_EQ(&page->GetReportType(), &sinfelt);
  EXPECT_EQ(page->GetTemplateId(), IDD_SINFELT);
}

// The options dialog a report asks for from its interactive editor: the
// dispersion reports' and the isotherm's; a report without options none.
TEST_F(ChemStatAnalysisOptions, OptionsDialogOfEachReport) {
  CChemiIsothermReport isotherm{static_cast<CCoordSubset*>(nullptr)};
  CChemStatLogReport log{static_cast<CCoordSubset*>(nullptr)};
  struct Case {
    CChemStatReportType* report;
    int dialogId;
  } cases[] = {{&difference, IDD_DIFFERENCE}, {&sinfelt, IDD_SINFELT}, {&isotherm, 13031}};
  for (const Case& c : cases) {
    int shown = 0;
    ui.OnNextModal([&](plat::Dialog& d) {
      shown = ui.Has(d, IDC_OVERLAY) ? c.dialogId : -1;
      ui.Click(d, 1);
    });
    EXPECT_TRUE(RunChemStatReportOptionsDialog(*c.report, &frame, nullptr)) << c.dialogId;
    EXPECT_EQ(shown, c.dialogId);
  }
  EXPECT_FALSE(RunChemStatReportOptionsDialog(log, &frame, nullptr));
}
