#include "particle/ui/MergeFields.h"

#include <gtest/gtest.h>

#include "forms/QdFormDialog.h"
#include "particle/ParticleCollectedData.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

TEST(MergeFields, ButtonsOpenAndTheFractionShowsWhileMergingIsOn) {
  UiHarness ui;
  NPartlib::CVedezeCollectedData data;
  data.SetFraction(0.8);
  int pasted = 0, imported = 0, cleared = 0;
  CQdFormDialog dlg{nullptr, NPartlib::IDD_MERGE_DATA};
  ASSERT_NE(NPartlib::AddMergeFieldGroup(dlg, data, [&] { ++pasted; }, [&] { ++imported; }, [&] { ++cleared; }),
            nullptr);
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  for (int id : {NPartlib::IDC_MERGE_PASTE, NPartlib::IDC_MERGE_IMPORT, NPartlib::IDC_MERGE_CLEAR})
    EXPECT_FALSE(ui.IsEnabled(dlg, id)) << id;
  EXPECT_NE(ui.Text(dlg, NPartlib::IDC_MERGE_FRACTION).find(u"0.8"), std::u16string::npos);
  EXPECT_FALSE(ui.IsVisible(dlg, NPartlib::IDC_MERGE_FRACTION));

  ui.Click(dlg, NPartlib::IDC_MERGE_FLAG);
  ui.Process();
  EXPECT_TRUE(data.IsMergeEnabled());
  for (int id : {NPartlib::IDC_MERGE_PASTE, NPartlib::IDC_MERGE_IMPORT, NPartlib::IDC_MERGE_CLEAR})
    EXPECT_TRUE(ui.IsEnabled(dlg, id)) << id;
  EXPECT_TRUE(ui.IsVisible(dlg, NPartlib::IDC_MERGE_FRACTION));
  ui.Click(dlg, NPartlib::IDC_MERGE_PASTE);
  ui.Click(dlg, NPartlib::IDC_MERGE_IMPORT);
  ui.Click(dlg, NPartlib::IDC_MERGE_CLEAR);
  ui.Process();
  EXPECT_EQ(pasted + imported + cleared, 3);
  ui.Grab(dlg, UiHarness::OutputPath("particle-merge.png"));

  ui.Click(dlg, NPartlib::IDC_MERGE_FLAG);
  ui.Process();
  EXPECT_FALSE(data.IsMergeEnabled());
  EXPECT_FALSE(ui.IsVisible(dlg, NPartlib::IDC_MERGE_FRACTION));
  EXPECT_FALSE(ui.IsEnabled(dlg, NPartlib::IDC_MERGE_CLEAR));
}
