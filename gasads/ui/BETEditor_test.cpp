#include "gasads/ui/BETEditor.h"

#include <gtest/gtest.h>

#include <string>

#include "core/PressureQuantities.h"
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

// The enable rules of the options dialog, for every state a report can be
// opened in: a plot's sub-option boxes follow the plot's own box; its manual
// axis range follows its automatic-scale box alone, whether the plot is on
// or off, from the first showing and after the plot is switched.
TEST(BETDlg, EnableRulesAndRanges) {
  plat::EnsureGuiApplication();
  using T = CBETReportType;
  struct SPlot {
    const char* name;
    size_t output, autoX, autoY;
    int box, overlay, boxX, boxY, x0, x1, y0, y1;
  };
  const SPlot plots[] = {
      {"BET plot", T::kTransformPage, T::kTransformAutoX, T::kTransformAutoY, IDC_BET_PLOT, IDC_BET_PLOT_OVERLAY,
       IDC_BET_PLOT_AUTO_X, IDC_BET_PLOT_AUTO_Y, IDC_BET_PLOT_X_MIN, IDC_BET_PLOT_X_MAX, IDC_BET_PLOT_Y_MIN,
       IDC_BET_PLOT_Y_MAX},
      {"second plot", T::kIsothermPage, T::kIsothermAutoX, T::kIsothermAutoY, IDC_BET_ISO, IDC_BET_ISO_OVERLAY,
       IDC_BET_ISO_AUTO_X, IDC_BET_ISO_AUTO_Y, IDC_BET_ISO_X_MIN, IDC_BET_ISO_X_MAX, IDC_BET_ISO_Y_MIN,
       IDC_BET_ISO_Y_MAX},
  };
  // plot on/off x automatic x scale set/clear; the y scale takes the other
  // state, so that each range is seen to follow its own box.
  const struct {
    bool plotOn, autoX;
  } states[] = {{true, true}, {true, false}, {false, true}, {false, false}};
  for (const SPlot& p : plots) {
    for (const auto& st : states) {
      SCOPED_TRACE(std::string(p.name) + (st.plotOn ? " on" : " off") + (st.autoX ? ", auto x" : ", manual x"));
      CBETReportType bet(static_cast<CCoordSubset*>(nullptr));
      for (const SPlot& q : plots) bet.outputs[q.output] = 0;
      bet.outputs[p.output] = st.plotOn;
      bet.flags[p.autoX] = st.autoX;
      bet.flags[p.autoY] = !st.autoX;
      UiHarness ui;
      CBETDlg dlg(nullptr, bet);
      bool ran = false;
      ui.OnNextModal([&](plat::Dialog& d) {
        ran = true;
        // The verdict on the dialog as it stands, the plot box being on or not.
        auto expect = [&](bool plotOn, bool autoX, const char* when) {
          SCOPED_TRACE(when);
          for (int id : {p.overlay, p.boxX, p.boxY}) EXPECT_EQ(ui.IsEnabled(d, id), plotOn) << id;
          for (int id : {p.x0, p.x1}) EXPECT_EQ(ui.IsEnabled(d, id), !autoX) << id;
          for (int id : {p.y0, p.y1}) EXPECT_EQ(ui.IsEnabled(d, id), autoX) << id;
        };
        expect(st.plotOn, st.autoX, "first showing");
        ui.Click(d, p.box);
        expect(!st.plotOn, st.autoX, "plot switched");
        ui.Click(d, p.box);
        expect(st.plotOn, st.autoX, "plot switched back");
        // A reload while the plot is off (a revert, the pressures dialog)
        // brings the ranges to the reloaded automatic flag.
        if (!st.plotOn) {
          bet.flags[p.autoX] = !st.autoX;
          bet.flags[p.autoY] = st.autoX;
          dlg.UpdateFields();
          expect(false, !st.autoX, "reloaded while off");
        } else {
          ui.Click(d, p.boxX);
          ui.Click(d, p.boxY);
          expect(true, !st.autoX, "automatic boxes clicked");
        }
        if (p.box == IDC_BET_PLOT && st.plotOn && st.autoX) {
          EXPECT_TRUE(ui.Grab(d, UiHarness::OutputPath("bet-options.png")));
        }
        ui.Click(d, plat::IDOK);
      });
      EXPECT_TRUE(dlg.RunModal());
      ASSERT_TRUE(ran);
      EXPECT_EQ(bet.flags[p.autoX], st.autoX ? 0 : 1);
      EXPECT_EQ(bet.outputs[p.output], st.plotOn ? 1 : 0);
    }
  }
}

// The BET range fields show and take relative pressures in the quantity's
// own format (11 wide, 9 decimals); a value outside 0 to 1 or a lower value
// above the upper one is refused: the field is in error, OK stays disabled
// and the stored range is kept until the entry is corrected.
TEST(BETDlg, RangeFieldsInTheRelativePressureFormat) {
  plat::EnsureGuiApplication();
  CBETReportType bet(static_cast<CCoordSubset*>(nullptr));
  bet.SetBETRange(0.05, 0.3);
  UiHarness ui;
  CBETDlg dlg(nullptr, bet);
  bool ran = false;
  ui.OnNextModal([&](plat::Dialog& d) {
    ran = true;
    ui.Show(d);
    EXPECT_EQ(ui.Text(d, IDC_BET_RANGE_LOW), u"0.050000000");
    EXPECT_EQ(ui.Text(d, IDC_BET_RANGE_HIGH), u"0.300000000");
    EXPECT_EQ(CStr(ui.Text(d, IDC_BET_RANGE_UNIT)), PressureRelFmt().units.GetLabel());
    // A field in error is painted in an error colour (out of range and a
    // minimum above its maximum have their own).
    const plat::Color normal = ui.Background(d, IDC_BET_RANGE_LOW);
    const struct {
      int id;
      const char16_t* text;
    } refused[] = {
        {IDC_BET_RANGE_HIGH, u"1.000000002"},
        {IDC_BET_RANGE_HIGH, u"1.5"},
        {IDC_BET_RANGE_LOW, u"-0.01"},
        {IDC_BET_RANGE_LOW, u"0.4"},   // above the upper 0.3
        {IDC_BET_RANGE_HIGH, u"0.04"},  // below the lower 0.05
    };
    for (const auto& r : refused) {
      SCOPED_TRACE(CStr(r.text).ToUtf8());
      const std::u16string before = ui.Text(d, r.id);
      ui.ClearText(d, r.id);
      ui.Type(d, r.id, r.text);
      EXPECT_NE(ui.Background(d, r.id), normal);
      EXPECT_FALSE(ui.IsEnabled(d, plat::IDOK));
      EXPECT_DOUBLE_EQ(bet.betFrom, 0.05);
      EXPECT_DOUBLE_EQ(bet.betTo, 0.3);
      ui.ClearText(d, r.id);
      ui.Type(d, r.id, before);
      EXPECT_EQ(ui.Background(d, r.id), normal);
      EXPECT_TRUE(ui.IsEnabled(d, plat::IDOK));
    }
    // Both bounds are allowed, and a typed value is taken as it stands.
    ui.ClearText(d, IDC_BET_RANGE_HIGH);
    ui.Type(d, IDC_BET_RANGE_HIGH, u"1");
    EXPECT_EQ(ui.Background(d, IDC_BET_RANGE_HIGH), normal);
    ui.ClearText(d, IDC_BET_RANGE_LOW);
    ui.Type(d, IDC_BET_RANGE_LOW, u"0");
    EXPECT_EQ(ui.Background(d, IDC_BET_RANGE_LOW), normal);
    ui.ClearText(d, IDC_BET_RANGE_LOW);
    ui.Type(d, IDC_BET_RANGE_LOW, u"0.123456789");
    ui.ClearText(d, IDC_BET_RANGE_HIGH);
    ui.Type(d, IDC_BET_RANGE_HIGH, u"0.35");
    EXPECT_TRUE(ui.IsEnabled(d, plat::IDOK));
    ui.Click(d, plat::IDOK);
  });
  EXPECT_TRUE(dlg.RunModal());
  ASSERT_TRUE(ran);
  EXPECT_DOUBLE_EQ(bet.betFrom, 0.123456789);
  EXPECT_DOUBLE_EQ(bet.betTo, 0.35);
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
