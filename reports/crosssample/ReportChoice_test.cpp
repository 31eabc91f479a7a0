#include "reports/crosssample/ReportChoice.h"

#include <gtest/gtest.h>

#include "core/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

std::vector<SReportChoiceEntry> Kinds(size_t n) {
  std::vector<SReportChoiceEntry> r;
  for (size_t i = 0; i < n; ++i)
    r.push_back({static_cast<uint16_t>(1010 + i), CStr::FromUtf8("Kind " + std::to_string(i + 1))});
  return r;
}

}  // namespace

class ReportChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    plat::EnsureGuiApplication();
  }
  void TearDown() override { ResetLogFrontEndForTests(); }
  UiHarness ui;
};

TEST_F(ReportChoiceTest, ButtonsListTheKindsInOrderAndTheClickedOneIsChosen) {
  const auto kinds = Kinds(3);
  CReportChoice dlg(nullptr, kinds);
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Process();
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(ui.IsVisible(d, 100 + i)) << i;
      EXPECT_EQ(ui.Text(d, 100 + i), u" " + kinds[static_cast<size_t>(i)].name.Std());
      plat::Window* button = d.GetDlgItem(100 + i);
      ASSERT_NE(button, nullptr);
      plat::Font twelve;
      twelve.height = 120;
      EXPECT_EQ(button->GetFont().PixelHeight(), twelve.PixelHeight()) << "the kinds' buttons show 12 points";
    }
    for (int i = 3; i < 6; ++i) EXPECT_FALSE(ui.IsVisible(d, 100 + i)) << i;
    EXPECT_TRUE(ui.Grab(d, UiHarness::OutputPath("report-choice-3.png")));
    ui.Click(d, 101);
  });
  ASSERT_TRUE(dlg.RunModal());
  EXPECT_EQ(dlg.GetChosenId(), 1011);
}

// Cancel beside the kinds closes the choice with none chosen.
TEST_F(ReportChoiceTest, CancelChoosesNothing) {
  const auto kinds = Kinds(2);
  CReportChoice dlg(nullptr, kinds);
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Process();
    ASSERT_TRUE(ui.IsVisible(d, 2));
    ui.Click(d, 2);
  });
  EXPECT_FALSE(dlg.RunModal());
  EXPECT_EQ(dlg.GetChosenId(), 0);
}

TEST_F(ReportChoiceTest, HeightFollowsTheNumberOfKinds) {
  // The template's own size, read from a dialog of six kinds.
  int templateWindow = 0, templateClient = 0;
  for (size_t n : {6u, 3u, 1u, 8u}) {
    const auto kinds = Kinds(n);
    CReportChoice dlg(nullptr, kinds);
    int window = 0, client = 0;
    ui.OnNextModal([&](plat::Dialog& d) {
      ui.Process();
      window = d.GetWindowRect().Height();
      client = d.GetClientRect().Height();
      if (n == 8) {
        EXPECT_TRUE(ui.IsVisible(d, 107));
        EXPECT_TRUE(ui.Grab(d, UiHarness::OutputPath("report-choice-8.png")));
      }
      ui.Click(d, 100);
    });
    ASSERT_TRUE(dlg.RunModal());
    if (n == 6) {
      templateWindow = window;
      templateClient = client;
      continue;
    }
    const int row = (templateClient - 4) / 6;
    EXPECT_EQ(window, templateWindow - templateClient + 4 + static_cast<int>(n) * row) << n;
    EXPECT_EQ(client, 4 + static_cast<int>(n) * row) << n;
  }
  // The rule itself.
  EXPECT_EQ(CReportChoice::FittedHeight(230, 200, 6), 230);
  EXPECT_EQ(CReportChoice::FittedHeight(230, 200, 3), 30 + 4 + 3 * 32);
}

TEST(NotebookKind, DetectedFromRecordTypesLastRegisteredWins) {
  const std::vector<SNotebookKind> kinds{{1010, 520}, {1011, 521}, {127, 344}};
  struct Case {
    std::set<uint16_t> types;
    uint16_t expected;
  };
  const Case cases[] = {
      {{252, 521}, 1011},
      {{252, 520, 344}, 127},
      {{252}, 0},
      {{}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(DetectNotebookKind(kinds, c.types), c.expected);
}
