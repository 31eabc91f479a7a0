#include "gasads/ui/BETEditor.h"

#include <gtest/gtest.h>

#include "gasads/reports/BETReportType.h"
#include "gasads/reports/BETTestSupport.h"
#include "gasads/GAD.h"
#include "gasads/reports/IsothermReport.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/output/AxisGraphView.h"
#include "reports/output/GraphRangeWin.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "services/IniSettings.h"

using plat::testing::UiHarness;

// The enable rules of the options dialog: a plot's sub-options follow its
// box, its manual axis range the automatic-scale boxes; a minimum above its
// maximum keeps OK from accepting.
TEST(BETDlg, EnableRulesAndRanges) {
  plat::EnsureGuiApplication();
  CBETReportType bet(static_cast<CCoordSubset*>(nullptr));
  bet.outputs[CBETReportType::kTransformPage] = 1;
  bet.flags[CBETReportType::kTransformAutoX] = 1;
  bet.flags[CBETReportType::kTransformAutoY] = 0;
  bet.outputs[CBETReportType::kIsothermPage] = 0;
  UiHarness ui;
  CBETDlg dlg(nullptr, bet);
  ui.OnNextModal([&](plat::Dialog& d) {
    EXPECT_FALSE(ui.IsEnabled(d, IDC_BET_PLOT_X_MIN));
    EXPECT_FALSE(ui.IsEnabled(d, IDC_BET_PLOT_X_MAX));
    EXPECT_TRUE(ui.IsEnabled(d, IDC_BET_PLOT_Y_MIN));
    for (int id : {IDC_BET_ISO_OVERLAY, IDC_BET_ISO_AUTO_X, IDC_BET_ISO_AUTO_Y, IDC_BET_ISO_X_MIN, IDC_BET_ISO_X_MAX,
                   IDC_BET_ISO_Y_MIN, IDC_BET_ISO_Y_MAX})
      EXPECT_FALSE(ui.IsEnabled(d, id)) << id;
    ui.Click(d, IDC_BET_PLOT_AUTO_X);
    EXPECT_TRUE(ui.IsEnabled(d, IDC_BET_PLOT_X_MIN));
    ui.Click(d, IDC_BET_PLOT);
    // A plot turned off greys its ranges with its boxes; turned on again, the
    // ranges follow their automatic boxes (x is manual by now).
    for (int id : {IDC_BET_PLOT_OVERLAY, IDC_BET_PLOT_AUTO_X, IDC_BET_PLOT_AUTO_Y, IDC_BET_PLOT_X_MIN, IDC_BET_PLOT_Y_MAX})
      EXPECT_FALSE(ui.IsEnabled(d, id)) << id;
    ui.Click(d, IDC_BET_PLOT);
    EXPECT_TRUE(ui.IsEnabled(d, IDC_BET_PLOT_X_MIN));
    EXPECT_TRUE(ui.IsEnabled(d, IDC_BET_PLOT_Y_MAX));
    ui.Click(d, IDC_BET_ISO);
    EXPECT_TRUE(ui.IsEnabled(d, IDC_BET_ISO_AUTO_X));
    EXPECT_TRUE(ui.Grab(d, UiHarness::OutputPath("bet-options.png")));
    ui.Click(d, 1);
  });
  EXPECT_TRUE(dlg.RunModal());
  EXPECT_EQ(bet.flags[CBETReportType::kTransformAutoX], 0);
  EXPECT_EQ(bet.outputs[CBETReportType::kIsothermPage], 1);
}

TEST(BETDlg, CancelRestoresTheOptions) {
  plat::EnsureGuiApplication();
  CBETReportType bet(static_cast<CCoordSubset*>(nullptr));
  const uint16_t before = bet.outputs[CBETReportType::kResultsPage];
  UiHarness ui;
  CBETDlg dlg(nullptr, bet);
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Click(d, IDC_BET_TABULAR);
    ui.Click(d, 2);
  });
  EXPECT_FALSE(dlg.RunModal());
  EXPECT_EQ(bet.outputs[CBETReportType::kResultsPage], before);
}

// The interactive BET editor on the MCM-41 isotherm: dragging the BET range
// on graph 2 moves graph 0 to it, recalculates once and gives the published
// area and C.
TEST(BETInteractive, RangeDragOnEitherGraphRecalculates) {
  plat::EnsureGuiApplication();
  UiHarness ui;
  plat::MainFrame frame;
  ASSERT_TRUE(frame.Create(u"bet", {0, 0, 1000, 700}));
  bettest::CTestSample sample("MCM41");
  CIsothermReportType isotherm(static_cast<CCoordSubset*>(nullptr));
  auto data = std::make_shared<GADList>(
      GADList{sample.MakeData(bettest::ReferenceIsotherm("MCM-41_N2_77.355.csv"))});
  CBETReportType& bet = sample.Bet();
  bet.SetBETRange(0.1, 0.2);
  int modified = 0;
  CInteractiveReport::SHooks hooks;
  hooks.markModified = [&] { ++modified; };
  {
    CBETInteractiveEditor editor(&frame, bet, &isotherm, data, nullptr, hooks);
    editor.Start();
    ASSERT_NE(editor.GetGraphWin(0), nullptr);
    ASSERT_NE(editor.GetGraphWin(2), nullptr);
    const int before = editor.GetRecalculations();
    editor.OnRangeChanged(2, true, 0.05, 0.30);
    EXPECT_EQ(editor.GetRecalculations(), before + 1);
    EXPECT_DOUBLE_EQ(bet.betFrom, 0.05);
    EXPECT_DOUBLE_EQ(bet.betTo, 0.30);
    auto* other = dynamic_cast<CReportGraphRangeWin*>(editor.GetGraphWin(0));
    ASSERT_NE(other, nullptr);
    EXPECT_DOUBLE_EQ(other->GetLow(), 0.05);
    EXPECT_DOUBLE_EQ(other->GetHigh(), 0.30);
    EXPECT_NEAR(bet.GetSurfaceArea(), 359, 1);
    EXPECT_NEAR(bet.GetCalculation(0).GetC(), 127, 1);
    EXPECT_GT(modified, 0);
    ui.Show(frame);
    editor.LayoutWindows(1000, 700);
    ui.Process();
    EXPECT_TRUE(ui.Grab(frame, UiHarness::OutputPath("bet-interactive.png")));

    // Ctrl+click on an isotherm point inside the range: its exclusion is
    // stored for the BET list id, the report recalculates and the editor is
    // marked modified.
    CReportGraphRangeWin& iso = *editor.GetIsothermWin();
    ASSERT_TRUE(iso.Exists());
    const std::vector<double>& xs = editor.GetIsothermGraph()->GetCurve(0)->GetXData()->GetNumbers();
    const std::vector<double>& ys = editor.GetIsothermGraph()->GetCurve(0)->GetYData()->GetNumbers();
    size_t inside = 0;
    while (inside < xs.size() && xs[inside] < 0.12) ++inside;
    ASSERT_LT(inside, xs.size());
    bool inX = false, inY = false;
    const plat::Point p{GraphValueToPixel(*iso.FindXAxis(), xs[inside], inX),
                        GraphValueToPixel(*iso.FindYAxis(), ys[inside], inY)};
    ASSERT_TRUE(inX && inY);
    const unsigned fitted = bet.GetCalculation(0).GetFitPressures().GetCount();
    const int recalcs = editor.GetRecalculations();
    const int marks = modified;
    iso.SimulateMouse(plat::MouseButton::Left, p, plat::MK_CONTROL, true);
    iso.SimulateMouse(plat::MouseButton::Left, p, plat::MK_CONTROL, false);
    std::vector<short> stored;
    dynamic_cast<GAD&>(*data->front()).GetPointExclusions(true, CBETReportType::kListId, stored);
    ASSERT_GT(stored.size(), inside);
    EXPECT_EQ(stored[inside], 1);
    EXPECT_GT(editor.GetRecalculations(), recalcs);
    EXPECT_GT(modified, marks);
    EXPECT_EQ(bet.GetCalculation(0).GetFitPressures().GetCount(), fitted - 1);
  }
  frame.DestroyWindow();
}
