#include "degas/ui/DraveltUnitsMenu.h"

#include <gtest/gtest.h>

#include "degas/Dravelt.h"
#include "degas/DraveltChainControl.h"
#include "degas/testing/DegasTestSupport.h"
#include "forms/QdMenu.h"
#include "platform/Resources.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"

namespace {

using zadtest::CDegasSimulator;

std::string Layout(const std::vector<plat::MenuItemInfo>& items) {
  std::string out;
  for (const auto& it : items) {
    if (!out.empty()) out += ",";
    out += CStr(it.text.c_str()).ToUtf8();
    if (it.isPopup) out += "{" + Layout(it.children) + "}";
    else out += "#" + std::to_string(it.id) + (it.enabled ? "" : "~");
  }
  return out;
}

class DraveltMenuTest : public degastest::CDegasFamilyTest {
 protected:
  void SetUp() override {
    CDegasFamilyTest::SetUp();
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 600});
    plat::SetMainWindow(&main);
    ASSERT_TRUE(menu.LoadMenu(plat::Resources().Define("IDR_PLAT_MENU", -1)));
    ASSERT_TRUE(menu.AttachToFrame(&main, [] { return false; }));
  }
  void TearDown() override {
    ShutdownDegasUnits();
    plat::SetMainWindow(nullptr);
    CDegasFamilyTest::TearDown();
  }
  plat::MainFrame main;
  CQdMenu menu;
};

TEST_F(DraveltMenuTest, PopupAtPositionOneWithThreeCommandsPerUnitEnabledOnceIdentified) {
  CDegasSimulator sim;
  sim.Unit(1).silent = true;  // the second unit never answers
  shell->WriteProfileString(u"Dravelt", u"Port", CStr::FromUtf8(sim.DevicePath()));
  shell->WriteProfileString(u"Dravelt", u"Devices", u"2");
  InstallDegasUnits(menu);
  CDraveltChainControl* units = GetDegasUnits();
  ASSERT_TRUE(units);
  ASSERT_EQ(units->GetUnits().size(), 2u);
  ASSERT_EQ(menu.GetPopupCount(), 3);
  EXPECT_EQ(CStr(menu.GetPopupText(1).c_str()), CStr(IDS_DRAVELT_MENU));
  // The silent unit's handshake holds the line for its 10 s time-out.
  Run(15000, sim);
  menu.AnnounceOpening(1);
  EXPECT_EQ(Layout(menu.GetItems({1})),
            "Unit 1{&Status...#1500,Start &Degas...#1501,Unit &Information...#1502},"
            "Unit 2{&Status...#1505~,Start &Degas...#1506~,Unit &Information...#1507~}");
  // The first unit's status command opens its window.
  EXPECT_TRUE(menu.Choose(1500));
  EXPECT_TRUE(units->GetUnits()[0]->GetStatusWindow());
  EXPECT_FALSE(menu.Choose(1505));
}

TEST_F(DraveltMenuTest, NoLineNoPopup) {
  for (const char* devices : {"0", "11"}) {
    shell->WriteProfileString(u"Dravelt", u"Port", u"/dev/zad-no-degas-line");
    shell->WriteProfileString(u"Dravelt", u"Devices", CStr::FromUtf8(devices));
    InstallDegasUnits(menu);
    EXPECT_EQ(menu.GetPopupCount(), devices[0] == '0' ? 2 : 3) << devices;
    ShutdownDegasUnits();
    if (menu.GetPopupCount() == 3) menu.LoadMenu(plat::Resources().Define("IDR_PLAT_MENU", -1));
  }
}

}  // namespace
