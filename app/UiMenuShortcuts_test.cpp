// The shortcuts the main menu shows beside its commands, pressed in the
// started program: each one shown is an accelerator of its own command, and
// Ctrl+O, Ctrl+S and F1 do what their menu items do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BaseApp.h"
#include "app/MainFrameBase.h"
#include "app/RizadevoApp.h"
#include "app/testing/AppSandbox.h"
#include "core/Log.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/QdMenu.h"
#include "platform/FileSystem.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DesktopOpen.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Styles.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

struct SShortcut {
  int key = 0;
  bool control = false, shift = false, alt = false;
};

// "Ctrl+O", "Shift+F9", "F1", "Del" as the menu text writes them.
bool ParseShortcut(std::u16string text, SShortcut& out) {
  out = {};
  for (;;) {
    const size_t plus = text.find(u'+');
    if (plus == std::u16string::npos || plus + 1 >= text.size()) break;
    const std::u16string mod = text.substr(0, plus);
    if (mod == u"Ctrl") out.control = true;
    else if (mod == u"Shift") out.shift = true;
    else if (mod == u"Alt") out.alt = true;
    else return false;
    text = text.substr(plus + 1);
  }
  if (text.size() == 1 && ((text[0] >= u'A' && text[0] <= u'Z') || (text[0] >= u'0' && text[0] <= u'9'))) {
    out.key = text[0];
    return true;
  }
  if (text.size() >= 2 && text[0] == u'F') {
    const int n = std::stoi(std::string(text.begin() + 1, text.end()));
    if (n < 1 || n > 24) return false;
    out.key = plat::VK_F1 + n - 1;
    return true;
  }
  if (text == u"Del") {
    out.key = plat::VK_DELETE;
    return true;
  }
  return false;
}

void Walk(const std::vector<plat::MenuItemTemplate>& items, std::vector<std::pair<int, std::u16string>>& shown) {
  for (const auto& it : items) {
    if (!it.items.empty()) Walk(it.items, shown);
    const size_t tab = it.text.find(u'\t');
    if (it.id != 0 && tab != std::u16string::npos) shown.emplace_back(it.id, it.text.substr(tab + 1));
  }
}

TEST(MenuShortcuts, EveryShortcutTheMainMenuShowsIsAnAcceleratorOfItsCommand) {
  plat::EnsureUiResourceKinds();
  auto menu = plat::FindMenuTemplate(IDR_MAINFRAME);
  auto table = plat::FindAcceleratorTable(IDR_MAINFRAME);
  ASSERT_TRUE(menu);
  ASSERT_TRUE(table) << "the main menu's accelerators";
  std::vector<std::pair<int, std::u16string>> shown;
  Walk(menu->items, shown);
  ASSERT_GE(shown.size(), 3u);
  for (const auto& [id, text] : shown) {
    SShortcut want;
    ASSERT_TRUE(ParseShortcut(text, want)) << id;
    bool found = false;
    for (const plat::AcceleratorEntry& e : table->entries)
      found = found || (e.id == id && e.virtKey && e.key == want.key && e.control == want.control &&
                        e.shift == want.shift && e.alt == want.alt);
    EXPECT_TRUE(found) << "command " << id << " shows a shortcut no accelerator gives";
  }
}

TEST(MenuShortcuts, CtrlOCtrlSAndF1DoWhatTheirMenuItemsDo) {
  apptest::CAppSandbox box;
  UiHarness ui;
  std::vector<std::string> opened;
  plat::SetDesktopOpenerForTests([&](const std::string& target) {
    opened.push_back(target);
    return true;
  });
  CRizadevoApp app;
  ASSERT_EQ(app.InitInstance(), 1) << (box.boxes.empty() ? "" : box.boxes.back());
  CMainFrameBase* frame = app.GetMainFrame();
  ASSERT_NE(frame, nullptr);
  ui.Show(*frame);

  // Ctrl+O: the open dialog, as File > Open shows it.
  std::u16string title;
  ui.OnNextModal([&](plat::Dialog& d) {
    title = d.GetWindowText();
    d.EndDialog(plat::IDCANCEL);
  });
  ui.SendKeys('O', true);
  EXPECT_EQ(title, CStr(unsigned(IDS_OPEN_TITLE)).Std());

  // F1: the help file goes to the desktop. The offscreen platform leaves no
  // window active once a modal dialog closes; the frame is brought back.
  ui.Show(*frame);
  ASSERT_EQ(plat::WriteFileAtomic(app.GetHelpFile().NativePath(), "<html></html>"), 0);
  ui.SendKeys(plat::VK_F1);
  ASSERT_EQ(opened.size(), 1u) << (box.boxes.empty() ? "" : box.boxes.back());
  EXPECT_EQ(opened[0], app.GetHelpFile().NativePath());

  // Ctrl+S: nothing while no document is open; a new sample is saved under
  // a name the save dialog asks for.
  title.clear();
  ui.SendKeys('S', true);
  EXPECT_TRUE(title.empty());
  ASSERT_NE(frame->OpenNewDocument(frame->NewSampleFromDefault(300)), nullptr);
  ui.Process();
  ui.OnNextModal([&](plat::Dialog& d) {
    title = d.GetWindowText();
    d.EndDialog(plat::IDCANCEL);
  });
  ui.SendKeys('S', true);
  EXPECT_FALSE(title.empty()) << "the save dialog of the new sample";

  // Ctrl+O with the keys in a window of the workspace that is no document
  // window (a report window's view): still the open dialog.
  plat::ChildFrame report;
  ASSERT_TRUE(report.Create(*frame, u"Report", {20, 20, 420, 320}));
  plat::Edit view;
  ASSERT_TRUE(view.Create(report, 100, {4, 4, 200, 28}, plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_TABSTOP));
  report.ShowFrame(true);
  ui.Show(*frame);
  ui.Focus(report, 100);
  ASSERT_TRUE(ui.HasFocus(report, 100));
  title.clear();
  ui.OnNextModal([&](plat::Dialog& d) {
    title = d.GetWindowText();
    d.EndDialog(plat::IDCANCEL);
  });
  ui.SendKeys('O', true);
  EXPECT_EQ(title, CStr(unsigned(IDS_OPEN_TITLE)).Std());
  report.DestroyWindow();

  for (CContainer* c : std::vector<CContainer*>(frame->GetContainers())) c->SetModified(false);
  frame->SendClose();
  app.ExitInstance();
  plat::SetDesktopOpenerForTests(nullptr);
  ResetLogFrontEndForTests();
  CMainFrameBase::ResetProgramClosingForTests();
}

}  // namespace
