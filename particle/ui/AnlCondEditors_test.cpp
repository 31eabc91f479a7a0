#include "particle/ui/AnlCondEditors.h"

#include <gtest/gtest.h>

#include "forms/CheckField.h"
#include "particle/ParticleAppData.h"
#include "particle/ParticleCollectedData.h"
#include "platform/ui/ControlAutomation.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

// Without a configured analyzer there is no baseline to take: the choice
// offers "[-]" only and is disabled, and the data keep no selected baseline.
TEST(SelectBaselineDlg, NoAnalyzerOffersNoBaseline) {
  UiHarness ui;
  NPartlib::SetAnalyzerAccessor([](int) -> const NPartlib::IParticleAnalyzer* { return nullptr; }, 0);
  NPartlib::CVedezeCollectedData data;
  NPartlib::CSelectBaselineDlg dialog(nullptr, data);
  ASSERT_TRUE(dialog.Create());
  ui.Show(dialog);
  plat::Window* combo = dialog.GetDlgItem(NPartlib::IDC_BASELINE_CHOICE);
  ASSERT_TRUE(combo);
  const auto entries = plat::GetControlEntries(*combo);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(CStr(entries[0]), CStr(u"[-]"));
  EXPECT_FALSE(combo->IsWindowEnabled());
  plat::Window* use = dialog.GetDlgItem(NPartlib::IDC_BASELINE_USE);
  ASSERT_TRUE(use);
  EXPECT_FALSE(use->IsWindowEnabled());
  EXPECT_EQ(CStr(dialog.GetDlgItem(NPartlib::IDC_BASELINE_DATE)->GetWindowText()), CStr());
  EXPECT_FALSE(data.UsesSelectedBaseline());
}
