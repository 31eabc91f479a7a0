#include "gasads/ui/IsothermEditor.h"

#include <gtest/gtest.h>

#include "documents/HrxHub.h"
#include "documents/ui/DocumentContainer.h"
#include "gasads/reports/IsothermReport.h"
#include "gasads/ui/IsothermPlotEditor.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;
using T = CIsothermReportType;

namespace {

constexpr int kPlotIds[] = {IDC_ISO_LINEAR, IDC_ISO_LOG, IDC_ISO_ABS_LINEAR, IDC_ISO_ABS_LOG, IDC_ISO_COMPOSITION};

void ClearPlots(CIsothermReportType& r) {
  for (int i = 0; i < 5; ++i) r.pages[T::kLinearRelative + i] = 0;
}

}  // namespace

// No plot on: the branch and overlay boxes and every plot's options button
// are off. The log plot alone enables them and its own button only. The
// entered area follows the quantity basis.
TEST(IsothermDlg, PlotControlsFollowThePlotBoxes) {
  plat::EnsureGuiApplication();
  CIsothermReportType report(static_cast<CCoordSubset*>(nullptr));
  ClearPlots(report);
  report.basis = T::kPerGram;
  UiHarness ui;
  CIsothermDlg dlg(nullptr, report);
  ui.OnNextModal([&](plat::Dialog& d) {
    for (int id : {IDC_ISO_ADSORPTION, IDC_ISO_DESORPTION, IDC_ISO_OVERLAY}) EXPECT_FALSE(ui.IsEnabled(d, id)) << id;
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(ui.IsEnabled(d, IDC_ISO_PLOT_OPTIONS_FIRST + i)) << i;
    ui.Click(d, IDC_ISO_LOG);
    for (int id : {IDC_ISO_ADSORPTION, IDC_ISO_DESORPTION, IDC_ISO_OVERLAY}) EXPECT_TRUE(ui.IsEnabled(d, id)) << id;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ui.IsEnabled(d, IDC_ISO_PLOT_OPTIONS_FIRST + i), i == 1) << i;
    ui.Click(d, IDC_ISO_LOG);
    EXPECT_FALSE(ui.IsEnabled(d, IDC_ISO_OVERLAY));

    EXPECT_FALSE(ui.IsEnabled(d, IDC_ISO_AREA));
    ui.Click(d, IDC_ISO_BASIS_ENTERED);
    EXPECT_TRUE(ui.IsEnabled(d, IDC_ISO_AREA));
    ui.Click(d, IDC_ISO_BASIS_BET);
    EXPECT_FALSE(ui.IsEnabled(d, IDC_ISO_AREA));
    ui.Click(d, 1);
  });
  EXPECT_TRUE(dlg.RunModal());
  EXPECT_EQ(report.basis, T::kPerAreaBET);
}

// The one overlay box sets and clears the overlay flag of all five plots;
// Cancel of the options dialog restores the options, plots included, and
// Cancel of a plot's own dialog restores that plot.
TEST(IsothermDlg, OverlayBoxSpeaksForAllPlotsAndCancelRestores) {
  plat::EnsureGuiApplication();
  CIsothermReportType report(static_cast<CCoordSubset*>(nullptr));
  ClearPlots(report);
  report.pages[T::kLinearRelative] = 1;
  for (CPlotData& p : report.plots) p.SetFlag(kPlotAllDataSets, 0);
  UiHarness ui;
  {
    CIsothermDlg dlg(nullptr, report);
    ui.OnNextModal([&](plat::Dialog& d) {
      ui.Click(d, IDC_ISO_OVERLAY);
      for (const CPlotData& p : report.plots) EXPECT_EQ(p.GetFlag(kPlotAllDataSets), 1);
      ui.Click(d, 1);
    });
    EXPECT_TRUE(dlg.RunModal());
    for (const CPlotData& p : report.plots) EXPECT_EQ(p.GetFlag(kPlotAllDataSets), 1);
  }
  {
    report.plots[0].SetFlag(kPlotAutoX, 1);
    CIsothermDlg dlg(nullptr, report);
    ui.OnNextModal([&](plat::Dialog& d) {
      ui.Click(d, IDC_ISO_OVERLAY);
      for (const CPlotData& p : report.plots) EXPECT_EQ(p.GetFlag(kPlotAllDataSets), 0);
      // The linear plot's own dialog: a change there, then Cancel.
      ui.OnNextModal([&](plat::Dialog& inner) {
        EXPECT_EQ(std::u16string(inner.GetWindowText()), CStr(5080u).Std());
        ui.Click(inner, IDC_ISOPLOT_AUTO_X);
        EXPECT_EQ(report.plots[0].GetFlag(kPlotAutoX), 0);
        ui.Click(inner, 2);
      });
      ui.Click(d, IDC_ISO_PLOT_OPTIONS_FIRST);
      EXPECT_EQ(report.plots[0].GetFlag(kPlotAutoX), 1);
      ui.Click(d, IDC_ISO_TABULAR);
      ui.Click(d, 2);
    });
    const uint16_t tabular = report.pages[T::kTabularPage];
    EXPECT_FALSE(dlg.RunModal());
    EXPECT_EQ(report.pages[T::kTabularPage], tabular);
    for (const CPlotData& p : report.plots) EXPECT_EQ(p.GetFlag(kPlotAllDataSets), 1);
  }
}

// The form view: the same rules on the page, and each plot's options button
// opens that plot's form in a child window of the document frame.
TEST(IsothermEditor, FormViewRulesAndPlotOptionsWindow) {
  plat::EnsureGuiApplication();
  UiHarness ui;
  CHrxHub hub;
  plat::MainFrame main;
  main.Create(u"zadoravo", {0, 0, 900, 640});
  plat::SetMainWindow(&main);
  CIsothermReportType report(static_cast<CCoordSubset*>(nullptr));
  ClearPlots(report);
  report.pages[T::kLogAbsolute] = 1;
  {
    CContainer frame;
    frame.CreateFrame({0, 0, 700, 500}, &main);
    auto* page = new IsothermEditor(report, &frame);
    ui.Show(main);
    frame.ShowWindow(true);
    page->ShowWindow(true);
    ui.Process();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ui.IsEnabled(*page, IDC_ISO_PLOT_OPTIONS_FIRST + i), i == 3) << i;
    EXPECT_TRUE(ui.IsEnabled(*page, IDC_ISO_DESORPTION));
    ui.Click(*page, IDC_ISO_OVERLAY);
    for (const CPlotData& p : report.plots) EXPECT_EQ(p.GetFlag(kPlotAllDataSets), 1);
    ui.Click(*page, kPlotIds[3]);
    EXPECT_FALSE(ui.IsEnabled(*page, IDC_ISO_DESORPTION));
    ui.Click(*page, kPlotIds[3]);
    EXPECT_TRUE(ui.Grab(*page, UiHarness::OutputPath("isotherm-options.png")));
    frame.DestroyWindow();
  }
  {
    CDocumentContainer frame(nullptr, false);
    ASSERT_TRUE(frame.Create({0, 0, 700, 500}, &main));
    auto* page = new IsothermEditor(report, &frame);
    ASSERT_EQ(frame.GetChildCount(), 0);
    page->OpenPlotOptions(3);
    ASSERT_EQ(frame.GetChildCount(), 1);
    CContainer* child = frame.GetChild(0);
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(child->GetPages().size(), 1u);
    auto* plot = dynamic_cast<CAbsLogPlotOptionsEditor*>(child->GetPages().front());
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(&plot->GetPlotData(), &report.plots[3]);
    page->OpenPlotOptions(0);
    EXPECT_EQ(frame.GetChildCount(), 2) << "one window per click";
    frame.DestroyWindow();
  }
  plat::SetMainWindow(nullptr);
}
