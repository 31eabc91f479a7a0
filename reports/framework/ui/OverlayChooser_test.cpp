#include "reports/framework/ui/OverlayChooser.h"

#include <gtest/gtest.h>

#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ui/ReportFrameworkUi.h"

using plat::testing::UiHarness;

TEST(OverlayChooser, ConfirmedChoiceFillsTheList) {
  InstallReportFrameworkUi();
  OverlayList list;
  list.SetFile(0, CStr(u"C:\\S\\a.smp"));
  list.SetFile(1, CStr(u"C:\\S\\b.smp"));
  list.SetLabel(1, CStr(u"old label"));
  list.SetChooserMode(2, 0);
  UiHarness ui;
  ui.OnNextModal([&](plat::Dialog& d) {
    EXPECT_TRUE(ui.Grab(d, UiHarness::OutputPath("overlay-chooser.png")));
    d.EndDialog(plat::IDOK);
  });
  EXPECT_TRUE(list.ChooseFiles());
  EXPECT_EQ(2, list.GetCount());
  EXPECT_EQ(CStr(u"C:\\S\\b.smp"), list.GetFile(1));
  EXPECT_EQ(CStr(), list.GetLabel(1));
  ui.OnNextModal([&](plat::Dialog& d) { d.EndDialog(plat::IDCANCEL); });
  list.SetLabel(0, CStr(u"kept"));
  EXPECT_FALSE(list.ChooseFiles());
  EXPECT_EQ(CStr(u"kept"), list.GetLabel(0));
  OverlayList::SetChooser(nullptr);
}
