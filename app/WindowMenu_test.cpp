// The window menu of the main frame by position, with real child windows
// offscreen.
#include <gtest/gtest.h>

#include <memory>

#include "app/BaseApp.h"
#include "app/MainFrameBase.h"
#include "forms/QdMenu.h"
#include "platform/ui/Application.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/testing/UiHarness.h"

namespace {

std::vector<std::string> Texts(const std::vector<plat::MenuItemInfo>& items) {
  std::vector<std::string> out;
  for (const plat::MenuItemInfo& it : items) out.push_back(it.isSeparator ? "-" : CStr(it.text).ToUtf8());
  return out;
}

std::vector<size_t> Checked(const std::vector<plat::MenuItemInfo>& items) {
  std::vector<size_t> out;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].checked) out.push_back(i);
  return out;
}

TEST(WindowMenuByPosition, ThreeItemsStayThenASeparatorNineWindowsAndMoreWithTheActiveOneChecked) {
  plat::testing::UiHarness ui;
  plat::EnsureGuiApplication();
  CMainFrameBase frame;
  CQdMenu menu;
  frame.CreateFrame(CFileSpec(u"Z:\\nonexistent-folder\\"));
  menu.LoadMenu(IDR_MAINFRAME);
  menu.AttachToFrame(&frame, [] { return false; });
  frame.SetMenu(&menu);
  frame.ShowWindow(true);
  const plat::PopupPath window{3};
  const std::vector<std::string> kept{"&Cascade", "&Tile", "&Next Window"};

  // No window open: only the three own items, the template's separator too goes.
  frame.RebuildWindowMenu();
  EXPECT_EQ(Texts(menu.GetItems(window)), kept);

  std::vector<std::unique_ptr<plat::ChildFrame>> windows;
  for (int i = 0; i < 12; ++i) {
    windows.push_back(std::make_unique<plat::ChildFrame>());
    windows.back()->Create(frame, CStr::FromUtf8("Sample " + std::to_string(i + 1)).Std());
    windows.back()->ShowFrame(true);
  }
  windows[2]->ActivateFrame();
  frame.RebuildWindowMenu();
  frame.RebuildWindowMenu();  // each build starts again from the kept items
  std::vector<std::string> expected = kept;
  expected.push_back("-");
  for (int i = 1; i <= 9; ++i) expected.push_back("&" + std::to_string(i) + " Sample " + std::to_string(i));
  expected.push_back("&More Windows...");
  std::vector<plat::MenuItemInfo> items = menu.GetItems(window);
  EXPECT_EQ(Texts(items), expected);
  ASSERT_EQ(items.size(), 14u);
  EXPECT_EQ(items[4].id, static_cast<int>(ID_WINDOW_FIRST));
  EXPECT_EQ(items[12].id, static_cast<int>(ID_WINDOW_FIRST + 8));
  EXPECT_EQ(items[13].id, static_cast<int>(ID_WINDOW_MORE));
  EXPECT_EQ(Checked(items), (std::vector<size_t>{6}));

  // The eleventh active: the first window moves to the end and "More
  // Windows..." (position 13) is checked.
  windows[10]->ActivateFrame();
  frame.RebuildWindowMenu();
  items = menu.GetItems(window);
  EXPECT_EQ(frame.GetWindowOrder().back(), windows[0].get());
  EXPECT_EQ(CStr(items[4].text).ToUtf8(), "&1 Sample 2");
  EXPECT_EQ(Checked(items), (std::vector<size_t>{13}));
  // The next opening brings it into the nine: its own item carries the check.
  frame.RebuildWindowMenu();
  items = menu.GetItems(window);
  EXPECT_EQ(CStr(items[12].text).ToUtf8(), "&9 Sample 11");
  EXPECT_EQ(Checked(items), (std::vector<size_t>{12}));

  // Nine windows left: no "More Windows...".
  windows[0]->DestroyWindow();
  windows[1]->DestroyWindow();
  windows[3]->DestroyWindow();
  windows[10]->ActivateFrame();
  frame.RebuildWindowMenu();
  items = menu.GetItems(window);
  ASSERT_EQ(frame.GetWindowOrder().size(), 9u);
  ASSERT_EQ(items.size(), 13u);
  EXPECT_EQ(items.back().id, static_cast<int>(ID_WINDOW_FIRST + 8));
  ASSERT_EQ(Checked(items).size(), 1u);
  EXPECT_EQ(CStr(items[Checked(items)[0]].text).ToUtf8().substr(3), "Sample 11");
  windows.clear();
  plat::SetMainWindow(nullptr);
}

}  // namespace
