#include "gasads/ui/LangmuirEditor.h"

#include <gtest/gtest.h>

#include "core/AdsorptionQuantities.h"
#include "gasads/reports/IsothermReport.h"
#include "gasads/reports/LangmuirTestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/output/GraphRangeWin.h"

using plat::testing::UiHarness;
using L = CLangmuirReportType;

namespace {

std::vector<modeltest::SAbsPoint> LangmuirIsotherm(double vm, double b, double from, double to, int n) {
  std::vector<modeltest::SAbsPoint> out;
  for (int i = 0; i < n; ++i) {
    const double p = from + (to - from) * i / (n - 1);
    out.push_back({p, vm * b * p / (1 + b * p)});
  }
  return out;
}

}  // namespace

// With the first plot off its sub-options are closed while its range fields
// keep what their automatic-scale boxes give them; every range pair warns
// while its minimum lies above its maximum.
TEST(LangmuirDlg, EnableRulesAndMinMaxPairs) {
  plat::EnsureGuiApplication();
  L report(static_cast<CCoordSubset*>(nullptr));
  report.Reset();
  report.outputs[L::kTransformPage] = 1;
  report.flags[L::kTransformAutoX] = 0;
  report.flags[L::kTransformAutoY] = 1;
  report.outputs[L::kIsothermPage] = 0;
  report.flags[L::kIsothermAutoX] = 0;
  report.flags[L::kIsothermAutoY] = 0;
  UiHarness ui;
  CLangmuirDlg dlg(nullptr, report);
  bool ran = false;
  ui.OnNextModal([&](plat::Dialog& d) {
    ran = true;
    ui.Show(d);
    EXPECT_TRUE(ui.IsEnabled(d, IDC_LANG_PLOT_X_MIN));
    EXPECT_FALSE(ui.IsEnabled(d, IDC_LANG_PLOT_Y_MIN));
    for (int id : {IDC_LANG_ISO_OVERLAY, IDC_LANG_ISO_AUTO_X, IDC_LANG_ISO_AUTO_Y})
      EXPECT_FALSE(ui.IsEnabled(d, id)) << id;
    ui.Click(d, IDC_LANG_PLOT);
    for (int id : {IDC_LANG_PLOT_OVERLAY, IDC_LANG_PLOT_AUTO_X, IDC_LANG_PLOT_AUTO_Y})
      EXPECT_FALSE(ui.IsEnabled(d, id)) << id;
    EXPECT_TRUE(ui.IsEnabled(d, IDC_LANG_PLOT_X_MIN)) << "the range keeps its automatic flag's state";
    EXPECT_FALSE(ui.IsEnabled(d, IDC_LANG_PLOT_Y_MIN));
    ui.Click(d, IDC_LANG_PLOT);
    ui.Click(d, IDC_LANG_ISO);
    EXPECT_TRUE(ui.IsEnabled(d, IDC_LANG_ISO_AUTO_X));
    ui.Click(d, IDC_LANG_ISO_AUTO_X);
    EXPECT_FALSE(ui.IsEnabled(d, IDC_LANG_ISO_X_MIN));
    EXPECT_FALSE(ui.IsEnabled(d, IDC_LANG_ISO_X_MAX));
    ui.Click(d, IDC_LANG_ISO_AUTO_X);
    ui.Click(d, IDC_LANG_PLOT_AUTO_Y);

    const struct {
      int lo, hi;
    } pairs[] = {{IDC_LANG_PLOT_X_MIN, IDC_LANG_PLOT_X_MAX}, {IDC_LANG_PLOT_Y_MIN, IDC_LANG_PLOT_Y_MAX},
                 {IDC_LANG_ISO_X_MIN, IDC_LANG_ISO_X_MAX},   {IDC_LANG_ISO_Y_MIN, IDC_LANG_ISO_Y_MAX},
                 {IDC_LANG_FIT_LOW, IDC_LANG_FIT_HIGH}};
    for (const auto& p : pairs) {
      SCOPED_TRACE(p.lo);
      ui.ClearText(d, p.hi);
      ui.Type(d, p.hi, u"2");
      ui.ClearText(d, p.lo);
      ui.Type(d, p.lo, u"5");
      EXPECT_EQ(ui.Background(d, p.lo), plat::Rgb(255, 255, 0));
      ui.ClearText(d, p.lo);
      ui.Type(d, p.lo, u"1");
      EXPECT_NE(ui.Background(d, p.lo), plat::Rgb(255, 255, 0));
    }
    EXPECT_TRUE(ui.Grab(d, UiHarness::OutputPath("langmuir-options.png")));
    ui.Click(d, plat::IDOK);
  });
  EXPECT_TRUE(dlg.RunModal());
  ASSERT_TRUE(ran);
  EXPECT_EQ(report.outputs[L::kIsothermPage], 1);
  EXPECT_EQ(report.flags[L::kTransformAutoY], 0);
  EXPECT_DOUBLE_EQ(PressureAbsFmt().units.ToDisplay(report.fitMin), 1);
  EXPECT_DOUBLE_EQ(PressureAbsFmt().units.ToDisplay(report.fitMax), 2);
}

// The report pressures button opens the pressures dialog over the report's
// interpolation table and its use-table flag; accepted, the dialog marks
// the editor modified.
TEST(LangmuirDlg, PressuresButtonPassesTheInterpolationTable) {
  plat::EnsureGuiApplication();
  L report(static_cast<CCoordSubset*>(nullptr));
  report.Reset();
  const SGasAdsReportHooks saved = CReportType::GetFamilyHooks();
  SGasAdsReportHooks hooks;
  int calls = 0;
  hooks.pressuresDialog = [&](CReportType& r, plat::Window* parent, const std::shared_ptr<CReportDataSet>&,
                              CPressureRange& range, void* table, uint16_t* value) {
    ++calls;
    EXPECT_EQ(&r, &report);
    EXPECT_NE(parent, nullptr);
    EXPECT_EQ(&range, &report.GetPressureRange());
    EXPECT_EQ(table, &report.reportPressures);
    EXPECT_EQ(value, &report.useReportPressures);
    return true;
  };
  CReportType::SetFamilyHooks(hooks);
  UiHarness ui;
  CLangmuirDlg dlg(nullptr, report);
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Click(d, IDC_LANG_PRESSURES);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(dlg.IsModified());
    ui.Click(d, plat::IDOK);
  });
  EXPECT_TRUE(dlg.RunModal());
  CReportType::SetFamilyHooks(saved);
}

TEST(LangmuirDlg, CancelRestoresTheOptions) {
  plat::EnsureGuiApplication();
  L report(static_cast<CCoordSubset*>(nullptr));
  report.Reset();
  const double fitMax = report.fitMax;
  const uint16_t tabular = report.outputs[L::kResultsPage];
  UiHarness ui;
  CLangmuirDlg dlg(nullptr, report);
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Click(d, IDC_LANG_TABULAR);
    ui.ClearText(d, IDC_LANG_FIT_HIGH);
    ui.Type(d, IDC_LANG_FIT_HIGH, u"500");
    ui.Click(d, plat::IDCANCEL);
  });
  EXPECT_FALSE(dlg.RunModal());
  EXPECT_EQ(report.outputs[L::kResultsPage], tabular);
  EXPECT_DOUBLE_EQ(report.fitMax, fitMax);
}

// Dragging the pressure range on the transform plot stores the fit range in
// stored units, recalculates once and marks the editor modified; the fit
// over the dragged range gives the isotherm's monolayer capacity.
TEST(LangmuirInteractive, RangeDragSetsTheFitRange) {
  plat::EnsureGuiApplication();
  UiHarness ui;
  plat::MainFrame frame;
  ASSERT_TRUE(frame.Create(u"langmuir", {0, 0, 1000, 700}));
  modeltest::CModelSample sample;
  L& report = sample.Langmuir();
  report.Reset();
  report.SetFitRange(0, 760);
  auto data = std::make_shared<GADList>(GADList{sample.MakeData(LangmuirIsotherm(100, 0.01, 10, 700, 20))});
  CIsothermReportType isotherm(static_cast<CCoordSubset*>(nullptr));
  int modified = 0;
  CInteractiveReport::SHooks hooks;
  hooks.markModified = [&] { ++modified; };
  {
    CLangmuirInteractive editor(&frame, report, &isotherm, data, nullptr, hooks);
    editor.Start();
    auto* win = dynamic_cast<CReportGraphRangeWin*>(editor.GetGraphWin(0));
    ASSERT_NE(win, nullptr);
    // The window keeps its ends in the stored unit (it draws them in the
    // display unit): the drawn fit range is the one the report uses.
    EXPECT_NEAR(win->GetHigh(), 760, 1e-9);
    const int before = editor.GetRecalculations();
    editor.OnRangeChanged(0, true, 400, 100);
    EXPECT_EQ(editor.GetRecalculations(), before + 1);
    EXPECT_NEAR(report.fitMin, 100, 1e-9);
    EXPECT_NEAR(report.fitMax, 400, 1e-9);
    EXPECT_GT(modified, 0);
    EXPECT_NEAR(report.GetMonolayerCapacity(), 100, 0.5);
    ui.Show(frame);
    editor.LayoutWindows(1000, 700);
    ui.Process();
    EXPECT_TRUE(ui.Grab(frame, UiHarness::OutputPath("langmuir-interactive.png")));
  }
  frame.DestroyWindow();
}
