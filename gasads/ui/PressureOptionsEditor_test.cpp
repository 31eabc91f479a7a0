#include "gasads/ui/PressureOptionsEditor.h"

#include <gtest/gtest.h>

#include "documents/HrxHub.h"
#include "forms/Container.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;
using Ed = CGasAdsPressureOptEditor;

namespace {

struct CRecord : CCoordSubset {
  explicit CRecord(std::vector<std::pair<int, bool>> flags = {}) { SetSubsetOptions(flags); }
  EFMDataID GetTypeId() const override { return 302; }
  void Reset() override {}
};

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
  ~Desktop() { plat::SetMainWindow(nullptr); }
  template <class P>
  P* Shown(UiHarness& ui, P* page) {
    ui.Show(main);
    frame.ShowWindow(true);
    page->ShowWindow(true);
    ui.Process();
    return page;
  }
};

TEST(PressureOptionsEditor, TheLowPressureSwitchesExcludeEachOther) {
  UiHarness ui;
  Desktop d;
  CRecord rec;
  CGasAdsPressureOpt p(&rec);
  auto* page = d.Shown(ui, new Ed(Ed::IDD_PRESSURE_8208, &p, &d.frame, CFileSpec(), false));
  ui.Click(*page, Ed::IDC_LOW_DOSE_ON);
  EXPECT_EQ(1, p.LowPressureDoseOn);
  EXPECT_TRUE(ui.IsEnabled(*page, Ed::IDC_LOW_DOSE));
  ui.Click(*page, Ed::IDC_RANGE_ON);
  EXPECT_EQ(1, p.LowPressureRangeOn);
  EXPECT_EQ(0, p.LowPressureDoseOn);
  EXPECT_EQ(plat::BST_UNCHECKED, ui.Check(*page, Ed::IDC_LOW_DOSE_ON));
  EXPECT_FALSE(ui.IsEnabled(*page, Ed::IDC_LOW_DOSE));
  ui.Click(*page, Ed::IDC_LOW_DOSE_ON);
  EXPECT_EQ(1, p.LowPressureDoseOn);
  EXPECT_EQ(0, p.LowPressureRangeOn);
  EXPECT_EQ(plat::BST_UNCHECKED, ui.Check(*page, Ed::IDC_RANGE_ON));
  // The dose list of the shared form is not part of this page.
  EXPECT_FALSE(page->GetDlgItem(11651)->IsWindowVisible());
}

// In absolute mode the high-pressure delay is not offered: its caption goes
// with its field, and comes back with it.
TEST(PressureOptionsEditor, TheDelayCaptionGoesWithItsField) {
  UiHarness ui;
  Desktop d;
  CRecord rec;
  CGasAdsPressureOpt p(&rec);
  auto* page = d.Shown(ui, new Ed(Ed::IDD_PRESSURE_1046, &p, &d.frame, CFileSpec(), true));
  ASSERT_NE(page->GetDlgItem(Ed::IDC_DELAY_LABEL), nullptr);
  EXPECT_EQ(ui.Text(*page, Ed::IDC_DELAY_LABEL), u"High-pressure delay:");
  EXPECT_FALSE(ui.IsVisible(*page, Ed::IDC_DELAY));
  EXPECT_FALSE(ui.IsVisible(*page, Ed::IDC_DELAY_LABEL));
  page->ShowHighPressureDelay(false);
  EXPECT_TRUE(ui.IsVisible(*page, Ed::IDC_DELAY));
  EXPECT_TRUE(ui.IsVisible(*page, Ed::IDC_DELAY_LABEL));
}

}  // namespace
