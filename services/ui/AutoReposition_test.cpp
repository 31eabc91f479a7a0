#include "services/ui/AutoReposition.h"

#include <gtest/gtest.h>

#include "platform/testing/TestSupport.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "services/ProfileFile.h"

namespace {

CStr Stored(const CFileSpec& ini) {
  CStr text;
  NProfile::GetString(ini, u"private", u"MainWinPos", u"", text, 512);
  return text;
}

// One start and end of a program: the window placed from the settings file,
// shown, and its placement saved again when it closes.
void OneStart(plat::testing::UiHarness& ui, const CFileSpec& ini, const plat::Rect* movedTo = nullptr) {
  plat::MainFrame frame;
  ASSERT_TRUE(frame.Create(u"Placement"));
  CAutoReposition keeper;
  keeper.Load(ini, u"private", u"MainWinPos", 0);
  keeper.Attach(&frame, true);
  ui.Process();
  if (movedTo) {
    frame.MoveWindow(*movedTo);
    ui.Process();
  }
  keeper.Detach(true);
  frame.DestroyWindow();
}

// What is saved is what comes back: a window does not creep by the size of
// its frame from one start to the next.
TEST(AutoReposition, SavedRestoredAndSavedAgainGivesTheSameValues) {
  plat::testing::UiHarness ui;
  plat::testing::TempDir dir;
  const CFileSpec ini = CFileSpec::FromNative(dir.File("zadoravo.ini"));
  for (const char16_t* text : {u"1 0 1 -1 -1 -1 -1 30 40 830 640", u"1 0 3 -1 -1 -1 -1 10 20 810 620"}) {
    ASSERT_TRUE(NProfile::WriteString(ini, u"private", u"MainWinPos", text));
    for (int start = 0; start < 3; ++start) {
      OneStart(ui, ini);
      EXPECT_EQ(Stored(ini), CStr(text)) << "start " << start;
    }
  }
  // A place the window system does not allow (the frame would stick out of
  // the screen) is corrected once, and then stays.
  ASSERT_TRUE(NProfile::WriteString(ini, u"private", u"MainWinPos", u"1 0 1 -1 -1 -1 -1 0 0 640 480"));
  OneStart(ui, ini);
  const CStr settled = Stored(ini);
  for (int start = 0; start < 2; ++start) {
    OneStart(ui, ini);
    EXPECT_EQ(Stored(ini), settled) << "start " << start;
  }
  // The window's own rectangle is stored, the one a program moves it to.
  const plat::Rect moved{50, 60, 750, 560};
  OneStart(ui, ini, &moved);
  EXPECT_EQ(Stored(ini), CStr(u"1 0 1 -1 -1 -1 -1 50 60 750 560"));
  OneStart(ui, ini);
  EXPECT_EQ(Stored(ini), CStr(u"1 0 1 -1 -1 -1 -1 50 60 750 560"));
}

}  // namespace
