// The BET and Langmuir options pages: the BET output boxes show in the
// multi-experiment modes (where they decide the pages) and hide in the
// single-experiment mode; the boxes and the mode go into the report.
#include "chemi/dynamic/ui/BETRptEditor.h"

#include <gtest/gtest.h>

#include "chemi/dynamic/BETRpt.h"
#include "chemi/dynamic/LangmuirRpt.h"
#include "documents/HrxHub.h"
#include "forms/Container.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

struct Desktop {
  CHrxHub hub;
  plat::MainFrame main;
  CContainer frame;
  Desktop() {
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 640});
    plat::SetMainWindow(&main);
    frame.CreateFrame({0, 0, 700, 500}, &main);
  }
  // The page as the report-options page opens it: the frame's first page, shown.
  template <class Page>
  Page* Open(Page* page, UiHarness& ui) {
    frame.ShowPage(0);
    frame.ShowFrame(true);
    ui.Show(main);
    frame.ActivateFrame();
    ui.Process();
    ui.Process();
    return page;
  }
  ~Desktop() { plat::SetMainWindow(nullptr); }
};

TEST(BETRptEditor, OutputBoxesShowInTheMultiExperimentModes) {
  using Ed = CBETRptEditor;
  UiHarness ui;
  struct Case {
    uint16_t mode;
    bool shown;
  } cases[] = {{CBETRpt::kSingle, false}, {CBETRpt::kMultiple, true}, {CBETRpt::kMultipleAndBest, true}, {7, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Desktop d;
    CBETRpt report(static_cast<CCoordSubset*>(nullptr));
    report.mode = c.mode;
    auto* page = d.Open(new Ed(&report, &d.frame), ui);
    // A stored mode outside the three starts at the first.
    EXPECT_EQ(ui.Check(*page, Ed::IDC_MODE_FIRST + (c.mode <= 2 ? c.mode : 0)), 1);
    for (int id : {Ed::IDC_SUMMARY, Ed::IDC_PLOT, Ed::IDC_ISOTHERM}) EXPECT_EQ(ui.IsVisible(*page, id), c.shown) << id;
    // Without a sample the note shows in the list's place.
    EXPECT_TRUE(ui.IsVisible(*page, CNexilExperimentRows::IDC_NONE));
    EXPECT_FALSE(ui.IsVisible(*page, CNexilExperimentRows::IDC_LIST));
  }
  // Choosing a multi-experiment mode shows the boxes at once; a box ticked
  // and the mode are the report's.
  Desktop d;
  CBETRpt report(static_cast<CCoordSubset*>(nullptr));
  auto* page = d.Open(new Ed(&report, &d.frame), ui);
  ui.Click(*page, Ed::IDC_MODE_FIRST + 1);
  ui.Process();
  ASSERT_TRUE(ui.IsVisible(*page, Ed::IDC_PLOT));
  ui.Click(*page, Ed::IDC_PLOT);
  ui.Process();
  page->SaveFields();
  EXPECT_EQ(report.mode, CBETRpt::kMultiple);
  EXPECT_EQ(report.switches, (std::array<uint16_t, 3>{0, 1, 0}));
  ui.Click(*page, Ed::IDC_MODE_FIRST);
  ui.Process();
  EXPECT_FALSE(ui.IsVisible(*page, Ed::IDC_PLOT));
}

TEST(LangmuirRptEditor, BoxesAreTheReportsSwitches) {
  using Ed = CLangmuirRptEditor;
  UiHarness ui;
  Desktop d;
  CLangmuirRpt report(static_cast<CCoordSubset*>(nullptr));
  auto* page = d.Open(new Ed(&report, &d.frame), ui);
  EXPECT_EQ(ui.Check(*page, Ed::IDC_RESULTS), 1);
  EXPECT_EQ(ui.Check(*page, Ed::IDC_PLOT), 1);
  EXPECT_EQ(ui.Check(*page, Ed::IDC_ISOTHERM), 0);
  ui.Click(*page, Ed::IDC_ISOTHERM);
  ui.Process();
  page->SaveFields();
  EXPECT_EQ(report.switches, (std::array<uint16_t, 3>{1, 1, 1}));
}

}  // namespace
