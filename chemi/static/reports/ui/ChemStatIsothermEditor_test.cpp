#include "chemi/static/reports/ui/ChemStatIsothermEditor.h"

#include <gtest/gtest.h>

#include "chemi/static/reports/ChemiIsothermReport.h"
#include "chemi/static/reports/ui/ChemStatAnalysisEditor.h"
#include "chemi/dynamic/ui/testing/PageDesktop.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using namespace NChemiIsothermFields;
using plat::testing::UiHarness;

namespace {

struct ChemiIsothermOptions : ::testing::Test {
  UiHarness ui;
  plat::MainFrame frame;
  CChemiIsothermReport report{static_cast<CCoordSubset*>(nullptr)};
  void SetUp() override {
    plat::EnsureGuiApplication();
    ASSERT_TRUE(frame.Create(u"editor"));
  }
  void TearDown() override { frame.DestroyWindow(); }
  bool Run(const std::function<void(plat::Dialog&)>& script) {
    CChemiIsothermDlg dlg(&frame, nullptr, report);
    ui.OnNextModal(script);
    return dlg.RunModal();
  }
};

}  // namespace

// A logarithmic axis moves a zero minimum to 1e-4 and a linear one brings
// exactly 1e-4 back to zero; other minima stay as they are.
TEST_F(ChemiIsothermOptions, PressureAxisMovesTheMinimumOffZero) {
  struct Case {
    uint16_t linearBefore;
    double minimum;
    int click;
    double want;
  } cases[] = {
      {1, 0, IDC_AXIS_LOG, kLogAxisMinimum},
      {0, kLogAxisMinimum, IDC_AXIS_LINEAR, 0},
      {1, 5, IDC_AXIS_LOG, 5},
      {0, 2e-4, IDC_AXIS_LINEAR, 2e-4},
  };
  for (const Case& c : cases) {
    report.pressureAxisLinear = c.linearBefore;
    report.plotOptions.xAutoScale = 0;
    report.plotOptions.xMin = TFormattedNumeric<double>(&report.plotOptions.xMin.GetFmt(), c.minimum);
    report.plotOptions.xMax = TFormattedNumeric<double>(&report.plotOptions.xMax.GetFmt(), 100);
    EXPECT_TRUE(Run([&](plat::Dialog& d) {
      ui.Click(d, c.click);
      ui.Click(d, 1);
    }));
    EXPECT_EQ(report.pressureAxisLinear, c.click == IDC_AXIS_LINEAR ? 1 : 0) << c.minimum;
    EXPECT_DOUBLE_EQ(report.plotOptions.xMin.GetValue(), c.want) << c.minimum;
  }
}

// The graph box governs the graph's options; an automatic scale its axis's
// range; Cancel leaves the report as it was.
TEST_F(ChemiIsothermOptions, GraphRulesAndCancel) {
  EXPECT_FALSE(Run([&](plat::Dialog& d) {
    EXPECT_FALSE(ui.IsEnabled(d, IDC_X_MIN));
    ui.Click(d, IDC_X_AUTO);
    EXPECT_TRUE(ui.IsEnabled(d, IDC_X_MIN));
    EXPECT_FALSE(ui.IsEnabled(d, IDC_Y_MIN));
    ui.Click(d, IDC_GRAPH);
    for (int id : {IDC_AXIS_LOG, IDC_SHOW_FIRST, IDC_SHOW_REPEAT, IDC_OVERLAY, IDC_LINES})
      EXPECT_FALSE(ui.IsEnabled(d, id)) << id;
    ui.Click(d, IDC_TABLE);
    ui.Click(d, 2);
  }));
  EXPECT_EQ(report.showGraph, 1);
  EXPECT_EQ(report.showTable, 1);
  EXPECT_EQ(report.plotOptions.xAutoScale, 1);
}

TEST_F(ChemiIsothermOptions, OptionsPageInADocumentFrame) {
  zadtest::PageDesktop desk;
  InstallChemStatAnalysisEditors();
  ASSERT_EQ(report.EditWithDialogs(&desk.frame), 1);
  desk.Show(ui);
  auto* page = dynamic_cast<CChemiIsothermEditor*>(desk.frame.GetActivePage());
  ASSERT_TRUE(page);
  EXPECT_EQ(&page->GetReportType(), &report);
}
