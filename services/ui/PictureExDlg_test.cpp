#include "services/ui/PictureExDlg.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/Picture.h"
#include "platform/ui/testing/UiHarness.h"
#include "services/ui/testing/GifWriter.h"

namespace {

void WriteFile(const std::string& path, const std::vector<uint8_t>& data) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), static_cast<long>(data.size()));
}

class SplashTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::EnsureGuiApplication(); }
  CFileSpec Folder() { return CFileSpec::FromNative(dir.Path() + "/"); }
  void WriteSound() { WriteFile(dir.File("splash.wav"), {'R', 'I', 'F', 'F'}); }
  // Runs the dialog; the script only looks, the dialog must close by itself.
  bool Run(CPictureExDlg& dlg, std::function<void(plat::Dialog&)> look = {}) {
    ui.OnNextModal([look](plat::Dialog& d) {
      if (look) look(d);
    });
    return dlg.RunModal();
  }
  plat::testing::TempDir dir;
  plat::testing::UiHarness ui;
};

}  // namespace

TEST_F(SplashTest, MissingOrUnreadableFilesCloseTheDialogAtOnce) {
  {
    CPictureExDlg dlg(nullptr, Folder());  // neither file
    EXPECT_FALSE(Run(dlg));
  }
  WriteFile(dir.File("splash.gif"), testgif::Make(4, 4, {{0, 0, 4, 4, 1}}));
  {
    CPictureExDlg dlg(nullptr, Folder());  // no sound file
    EXPECT_FALSE(Run(dlg));
  }
  WriteSound();
  WriteFile(dir.File("splash.gif"), {'G', 'I', 'F', '8', '9', 'a', 0, 1});
  {
    CPictureExDlg dlg(nullptr, Folder());  // a picture that cannot be read
    EXPECT_FALSE(Run(dlg));
    EXPECT_FALSE(dlg.GetPicture().IsLoaded());
  }
  EXPECT_TRUE(ui.Unscripted().empty());
}

TEST_F(SplashTest, TheDialogTakesThePictureSizeAndClosesAfterTheAnimation) {
  WriteSound();
  WriteFile(dir.File("splash.gif"),
            testgif::Make(40, 30, {{0, 0, 40, 30, 1, true, 5}, {10, 10, 20, 10, 2, true, 5}, {0, 0, 5, 5, 3, true, 5}}));
  CPictureExDlg dlg(nullptr, Folder());
  plat::Size client;
  EXPECT_FALSE(Run(dlg, [&](plat::Dialog& d) {
    plat::Rect r = d.GetClientRect();
    client = {r.Width(), r.Height()};
  }));
  EXPECT_EQ(client, (plat::Size{40, 30}));
  EXPECT_EQ(dlg.GetPicture().GetCurrentFrame(), 3u);
  EXPECT_TRUE(ui.Unscripted().empty());
}

TEST_F(SplashTest, TheFirstClickClosesItAndASecondDoesNothing) {
  WriteSound();
  // The second frame would stay a minute: only the click ends the splash.
  WriteFile(dir.File("splash.gif"),
            testgif::Make(40, 30, {{0, 0, 40, 30, 1, true, 5}, {0, 0, 40, 30, 2, true, 6000}}));
  CPictureExDlg dlg(nullptr, Folder());
  EXPECT_FALSE(Run(dlg, [&](plat::Dialog& d) { plat::SendLeftButtonDown(d, {20, 15}); }));
  EXPECT_FALSE(dlg.GetPicture().IsAnimationRunning());
  dlg.GetPicture().NotifyTargets();  // the list is empty now
  ui.Process();
  EXPECT_TRUE(ui.Unscripted().empty());
}

TEST_F(SplashTest, NoSplashUnlessTheOptionIsOne) {
  WriteSound();
  WriteFile(dir.File("splash.gif"), testgif::Make(4, 4, {{0, 0, 4, 4, 1}}));
  EXPECT_FALSE(ShowSplashIfWanted(0, Folder()));
  EXPECT_FALSE(ShowSplashIfWanted(2, Folder()));
  EXPECT_TRUE(ui.Unscripted().empty());
}
