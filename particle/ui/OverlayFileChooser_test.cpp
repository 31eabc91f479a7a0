#include "particle/ui/OverlayFileChooser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "particle/PartReportOptions.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/OverlayList.h"

using plat::testing::UiHarness;

namespace {

std::vector<CStr> Paths(int n) {
  std::vector<CStr> out;
  for (int i = 0; i < n; ++i) out.push_back(CStr::FromUtf8("/data/s" + std::to_string(i) + ".SMP"));
  return out;
}

CStr Full(const char16_t* path) { return CFileSpec(CStr(path)).GetFullPath(); }

struct OverlayChooserTest : ::testing::Test {
  void SetUp() override {
    OverlayList::SetChooser([this](const OverlayList::SChooserRequest& r, std::vector<CStr>& chosen) {
      request = r;
      chosen = answer;
      return confirm;
    });
    options.OverlayFile(0).File = CFileSpec(CStr(u"/data/old0.SMP"));
    options.OverlayFile(2).File = CFileSpec(CStr(u"/data/old2.SMP"));
  }
  void TearDown() override { OverlayList::SetChooser(nullptr); }
  UiHarness ui;
  NPartlib::CPartReportOpt options;
  OverlayList::SChooserRequest request;
  std::vector<CStr> answer;
  bool confirm = true;
};

TEST_F(OverlayChooserTest, MoreThanEightChosenKeepsTheFirstEightAndSaysSo) {
  answer = Paths(11);
  ASSERT_TRUE(NPartlib::COverlayFileChooser::Choose(options.GetOverlayList(), nullptr));
  EXPECT_EQ(request.mode, 6);
  EXPECT_EQ(request.flags, 5 | 8);
  EXPECT_EQ(request.initial, (std::vector<CStr>{Full(u"/data/old0.SMP"), Full(u"/data/old2.SMP")}));
  ASSERT_EQ(request.patterns.size(), 1u);
  EXPECT_EQ(request.patterns[0], CStr(u"*.SMP"));
  ASSERT_EQ(options.GetOverlayCount(), 8u);
  for (unsigned i = 0; i < 8; ++i) EXPECT_EQ(options.GetOverlayFile(i).File.GetFullPath(), CFileSpec(answer[i]).GetFullPath());
  const std::vector<std::u16string> boxes = ui.TakeMessageBoxTexts();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find(u"8"), std::u16string::npos);
  EXPECT_NE(boxes[0].find(u"3"), std::u16string::npos);
}

TEST_F(OverlayChooserTest, EightOrFewerAreTakenSilentlyAndCancelKeepsTheList) {
  answer = Paths(3);
  ASSERT_TRUE(NPartlib::COverlayFileChooser::Choose(options.GetOverlayList(), nullptr));
  EXPECT_EQ(options.GetOverlayFile(2).File.GetFullPath(), CFileSpec(answer[2]).GetFullPath());
  EXPECT_TRUE(options.GetOverlayFile(3).File.IsEmpty());
  EXPECT_TRUE(ui.TakeMessageBoxTexts().empty());

  confirm = false;
  answer = Paths(9);
  EXPECT_FALSE(NPartlib::COverlayFileChooser::Choose(options.GetOverlayList(), nullptr));
  EXPECT_EQ(options.GetOverlayFile(0).File.GetFullPath(), Full(u"/data/s0.SMP"));
  EXPECT_TRUE(options.GetOverlayFile(3).File.IsEmpty());
  EXPECT_TRUE(ui.TakeMessageBoxTexts().empty());
}

}  // namespace
