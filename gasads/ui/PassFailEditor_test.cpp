#include "gasads/ui/PassFailEditor.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "gasads/reports/GasAdsReportFormats.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;
using E = CSummaryPassFailEditor;

namespace {

CSummaryPassFail BetLowerTest() {
  CSummaryPassFail t;
  t.SetEnabled(true);
  t.SetItem(PF_BET_AREA);
  t.SetTestLower(true);
  t.LowerLimit().SetValue(100);
  t.SetLowerMessage(CStr(u"Too small"));
  return t;
}

}  // namespace

// Choosing the single-point adsorption volume: both limits take the pore
// volume's default in its units, its pressure field opens, the other stays
// closed; OK stores it all and the editor shows it again as stored.
TEST(PassFailEditor, ChangingTheResultRebindsTheLimitsAndOkStores) {
  plat::EnsureGuiApplication();
  UiHarness ui;
  CSummaryPassFail test = BetLowerTest();
  bool ran = false;
  ui.OnNextModal([&](plat::Dialog& dlg) {
    ui.Show(dlg);
    ran = true;
    EXPECT_EQ(ui.Check(dlg, E::IDC_ITEM_FIRST + static_cast<int>(PF_BET_AREA)), plat::BST_CHECKED);
    EXPECT_EQ(ui.Text(dlg, E::IDC_LOWER_LIMIT), SurfaceAreaFmt().FormatField(100).Trim().Std());
    EXPECT_EQ(ui.Text(dlg, E::IDC_LOWER_UNIT), SurfaceAreaFmt().units.GetLabel().Std());
    EXPECT_TRUE(ui.IsEnabled(dlg, E::IDC_LOWER_LIMIT));
    EXPECT_FALSE(ui.IsEnabled(dlg, E::IDC_UPPER_LIMIT));
    EXPECT_FALSE(ui.IsEnabled(dlg, E::IDC_UPPER_MESSAGE));
    EXPECT_FALSE(ui.IsEnabled(dlg, E::IDC_ITEM7_PRESSURE));
    ui.Click(dlg, E::IDC_ITEM_FIRST + static_cast<int>(PF_SINGLE_POINT_VOLUME_AD));
    EXPECT_EQ(ui.Text(dlg, E::IDC_LOWER_LIMIT), PoreVolumeFmt().FormatField(PoreVolumeFmt().defaultValue).Trim().Std());
    EXPECT_EQ(ui.Text(dlg, E::IDC_UPPER_LIMIT), PoreVolumeFmt().FormatField(PoreVolumeFmt().defaultValue).Trim().Std());
    EXPECT_EQ(ui.Text(dlg, E::IDC_LOWER_UNIT), PoreVolumeFmt().units.GetLabel().Std());
    EXPECT_TRUE(ui.IsEnabled(dlg, E::IDC_ITEM7_PRESSURE));
    EXPECT_FALSE(ui.IsEnabled(dlg, E::IDC_ITEM8_PRESSURE));
    ui.ClearText(dlg, E::IDC_ITEM7_PRESSURE);
    ui.Type(dlg, E::IDC_ITEM7_PRESSURE, u"0.5");
    ui.ClearText(dlg, E::IDC_LOWER_LIMIT);
    ui.Type(dlg, E::IDC_LOWER_LIMIT, u"0.25");
    ui.Click(dlg, E::IDC_UPPER_TEST);
    EXPECT_TRUE(ui.IsEnabled(dlg, E::IDC_UPPER_LIMIT));
    EXPECT_TRUE(ui.IsEnabled(dlg, E::IDC_UPPER_MESSAGE));
    if (const char* keep = std::getenv("ZAD_PASSFAIL_PICTURE")) ui.Grab(dlg, keep);
    ui.Click(dlg, plat::IDOK);
  });
  EXPECT_TRUE(EditPassFailTest(nullptr, test, 0));
  ASSERT_TRUE(ran);
  EXPECT_EQ(test.GetItem(), PF_SINGLE_POINT_VOLUME_AD);
  EXPECT_EQ(&test.LowerLimit().GetFmt(), &PoreVolumeFmt());
  EXPECT_DOUBLE_EQ(test.LowerLimit().GetValue(), 0.25);
  EXPECT_DOUBLE_EQ(test.UpperLimit().GetValue(), PoreVolumeFmt().defaultValue);
  EXPECT_DOUBLE_EQ(test.GetItem7Pressure(), 0.5);
  EXPECT_TRUE(test.TestsUpper());
  EXPECT_TRUE(test.TestsLower());
  EXPECT_EQ(test.GetLowerMessage(), CStr(u"Too small"));

  // Opened again: the limits as stored.
  ui.OnNextModal([&](plat::Dialog& dlg) {
    ui.Show(dlg);
    EXPECT_EQ(ui.Check(dlg, E::IDC_ITEM_FIRST + static_cast<int>(PF_SINGLE_POINT_VOLUME_AD)), plat::BST_CHECKED);
    EXPECT_EQ(ui.Text(dlg, E::IDC_LOWER_LIMIT), PoreVolumeFmt().FormatField(0.25).Trim().Std());
    ui.Click(dlg, plat::IDCANCEL);
  });
  EXPECT_FALSE(EditPassFailTest(nullptr, test, 0));
}

// Cancel leaves the test as it was, whatever was changed in the dialog.
TEST(PassFailEditor, CancelKeepsTheTest) {
  plat::EnsureGuiApplication();
  UiHarness ui;
  CSummaryPassFail test = BetLowerTest();
  const CSummaryPassFail before = test;
  ui.OnNextModal([&](plat::Dialog& dlg) {
    ui.Show(dlg);
    ui.Click(dlg, E::IDC_ITEM_FIRST + static_cast<int>(PF_AVERAGE_WIDTH_4VA));
    ui.Click(dlg, E::IDC_LOWER_TEST);
    ui.Type(dlg, E::IDC_UPPER_MESSAGE, u"x");
    ui.Click(dlg, plat::IDCANCEL);
  });
  EXPECT_FALSE(EditPassFailTest(nullptr, test, 1));
  EXPECT_TRUE(test == before);
}

// A stored result number past the list opens on the first result.
TEST(PassFailEditor, AnUnknownResultSelectsTheFirst) {
  plat::EnsureGuiApplication();
  UiHarness ui;
  CSummaryPassFail test;
  test.SetItem(40);
  ui.OnNextModal([&](plat::Dialog& dlg) {
    ui.Show(dlg);
    EXPECT_EQ(ui.Check(dlg, E::IDC_ITEM_FIRST), plat::BST_CHECKED);
    EXPECT_EQ(ui.Text(dlg, E::IDC_LOWER_UNIT), SurfaceAreaFmt().units.GetLabel().Std());
    ui.Click(dlg, plat::IDOK);
  });
  EXPECT_TRUE(EditPassFailTest(nullptr, test, 2));
  EXPECT_EQ(test.GetItem(), PF_SINGLE_POINT_AREA);
  EXPECT_EQ(&test.LowerLimit().GetFmt(), &SurfaceAreaFmt());
}
