#include "gasads/ui/ManuIsothermEditor.h"

#include <gtest/gtest.h>

#include "documents/HrxHub.h"
#include "forms/Container.h"
#include "forms/Field.h"
#include "gasads/reports/ManuIsothermReport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

struct ManuDesktop {
  CHrxHub hub;
  plat::MainFrame main;
  CContainer frame;
  ManuDesktop() {
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 640});
    plat::SetMainWindow(&main);
    frame.CreateFrame({0, 0, 600, 400}, &main);
  }
  ~ManuDesktop() { plat::SetMainWindow(nullptr); }
};

// The page value belongs to page 2: unchecking it disables the value and
// keeps what was stored; the value is refused outside 10 to 2000.
TEST(ManuIsothermEditor, PageValueFollowsItsPageAndItsLimits) {
  UiHarness ui;
  ManuDesktop d;
  CManuIsothermReport report(static_cast<CCoordSubset*>(nullptr));
  report.selection = {1, 1, 0, 0};
  report.referenceValue = 400;
  auto* page = new CManuIsothermEditor(report, &d.frame);
  ui.Show(d.main);
  d.frame.ShowWindow(true);
  page->ShowWindow(true);
  ui.Process();
  EXPECT_TRUE(ui.IsEnabled(*page, IDC_MANU_VALUE));
  struct SCase {
    const char16_t* text;
    bool accepted;
  } cases[] = {{u"9.9", false}, {u"10", true}, {u"2000", true}, {u"2000.1", false}, {u"650", true}};
  for (const SCase& c : cases) {
    ui.ClearText(*page, IDC_MANU_VALUE);
    ui.Type(*page, IDC_MANU_VALUE, c.text);
    EXPECT_EQ(page->FindField(IDC_MANU_VALUE)->GetErrorCode() == 0, c.accepted) << CStr(c.text).ToUtf8();
  }
  ui.Focus(*page, IDC_MANU_PAGE_3);
  ui.Process();
  EXPECT_DOUBLE_EQ(report.referenceValue, 650);
  ui.Click(*page, IDC_MANU_PAGE_2);
  EXPECT_EQ(report.selection[1], 0);
  EXPECT_FALSE(ui.IsEnabled(*page, IDC_MANU_VALUE));
  EXPECT_DOUBLE_EQ(report.referenceValue, 650);
  ui.Click(*page, IDC_MANU_PAGE_2);
  EXPECT_TRUE(ui.IsEnabled(*page, IDC_MANU_VALUE));
  ui.Click(*page, IDC_MANU_OVERLAYS);
  EXPECT_EQ(report.overlays, 0);
  EXPECT_TRUE(page->IsModified());
}
