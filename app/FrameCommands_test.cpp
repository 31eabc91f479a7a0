// The help commands of the main frame: a file that is not installed is said
// to be missing, with the folder it was looked for in, and the desktop is
// not asked to open it.
#include <gtest/gtest.h>

#include "app/MainFrameBase.h"
#include "core/Log.h"
#include "forms/EventServer.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/DesktopOpen.h"

namespace {

TEST(FrameHelp, AMissingFileIsSaidMissingWithTheFolderItWasLookedFor) {
  plat::EnsureGuiApplication();
  std::vector<std::string> opened;
  plat::SetDesktopOpenerForTests([&](const std::string& target) {
    opened.push_back(target);
    return true;
  });
  plat::testing::TempDir dir;
  plat::WriteFileAtomic(dir.File("menu.txt"), "Operating manual, manual.pdf\n");
  plat::WriteFileAtomic(dir.File("manual.pdf"), "%PDF");
  CMainFrameBase frame;
  frame.CreateFrame(CFileSpec(u"Z:\\nonexistent-folder\\"));
  frame.ReadMenuText(CFileSpec::FromNative(dir.File("menu.txt")));
  ASSERT_EQ(frame.GetExtraEntries().size(), 1u);
  // Taken away after the menu was read (an uninstalled help set).
  plat::RemoveFile(dir.File("manual.pdf"));

  zEvent e;
  e.id = ID_EXTRA_FIRST;
  frame.OnExtraEntry(&e);
  EXPECT_TRUE(opened.empty()) << "nothing to hand to the desktop";
  // Without a log the message box is only queued; the queue holds its text.
  ASSERT_FALSE(LogStartupQueue().empty());
  const std::string text = LogStartupQueue().back().text.ToUtf8();
  EXPECT_NE(text.find("manual.pdf was not found"), std::string::npos) << text;
  EXPECT_NE(text.find(dir.Path()), std::string::npos) << "the folder, as the system names it: " << text;
  EXPECT_EQ(text.find("Z:\\"), std::string::npos) << text;
  EXPECT_EQ(text.find("Check that a program"), std::string::npos) << text;
  plat::SetDesktopOpenerForTests(nullptr);
}

}  // namespace
