#include "gasads/ui/ValidationEditor.h"

#include <gtest/gtest.h>

#include "documents/HrxHub.h"
#include "forms/Container.h"
#include "gasads/reports/ValidationReportType.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;
using V = CValidationReportType;

static int Box(int entry) { return CValidationEditor::IDC_FIRST + entry; }

// Each box edits its own entry; the form has no box for the spare entry
// 15, which keeps its value through the edit.
TEST(ValidationEditor, BoxesBindTheirEntriesOnly) {
  plat::EnsureGuiApplication();
  UiHarness ui;
  CHrxHub hub;
  plat::MainFrame main;
  main.Create(u"zadoravo", {0, 0, 900, 640});
  plat::SetMainWindow(&main);
  {
    CContainer frame;
    frame.CreateFrame({0, 0, 600, 400}, &main);
    V report(static_cast<CCoordSubset*>(nullptr));
    report.selection.fill(0);
    report.selection[V::SelSpare15] = 7;
    report.selection[V::SelBET] = 1;
    auto* page = new CValidationEditor(report, &frame);
    ui.Show(main);
    frame.ShowWindow(true);
    page->ShowWindow(true);
    ui.Process();
    EXPECT_EQ(page->GetBoundCount(), V::SelCount - 1);
    EXPECT_FALSE(ui.Has(*page, Box(V::SelSpare15)));
    EXPECT_EQ(ui.Check(*page, Box(V::SelBET)), 1);
    ui.Click(*page, Box(V::SelBET));
    ui.Click(*page, Box(V::SelDHDes));
    EXPECT_EQ(report.selection[V::SelBET], 0);
    EXPECT_EQ(report.selection[V::SelDHDes], 1);
    EXPECT_EQ(report.selection[V::SelSpare15], 7);
    EXPECT_TRUE(page->IsModified());
    frame.DestroyWindow();
  }
  plat::SetMainWindow(nullptr);
}

// A template without the validation boxes binds nothing (and crashes on
// nothing).
TEST(ValidationEditor, FormWithoutBoxesBindsNothing) {
  plat::EnsureGuiApplication();
  CHrxHub hub;
  plat::MainFrame main;
  main.Create(u"zadoravo", {0, 0, 900, 640});
  plat::SetMainWindow(&main);
  {
    CContainer frame;
    frame.CreateFrame({0, 0, 600, 400}, &main);
    V report(static_cast<CCoordSubset*>(nullptr));
    const auto before = report.selection;
    auto* page = new CValidationEditor(report, &frame, 5160);  // a form of other controls
    EXPECT_EQ(page->GetBoundCount(), 0);
    EXPECT_EQ(report.selection, before);
    frame.DestroyWindow();
  }
  plat::SetMainWindow(nullptr);
}
