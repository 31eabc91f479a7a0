// The program's icons: the main frame's own, the About box showing it, and
// the families' report-window icons, on Qt's offscreen platform.
#include "app/AboutDlg.h"

#include <gtest/gtest.h>

#include <set>

#include "app/MainFrameBase.h"
#include "core/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Icon.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

// The picture control 106 of the About box over the frame, as it opens.
plat::Icon AboutIcon(UiHarness& ui, plat::Window& owner, const char* png = nullptr) {
  plat::Icon shown;
  ui.OnNextModal([&](plat::Dialog& d) {
    if (auto* picture = dynamic_cast<plat::Static*>(d.GetDlgItem(CAboutDlg::IDC_ICON))) shown = picture->GetImage();
    if (png) ui.Grab(d, UiHarness::OutputPath(png));
    ui.Click(d, plat::IDOK);
  });
  CAboutDlg about(&owner);
  about.DoModal();
  return shown;
}

}  // namespace

TEST(ProgramIcon, TheFrameShowsItsIconAndTheAboutBoxTheMainWindowsWhateverTheTemplateHolds) {
  UiHarness ui;
  plat::EnsureGuiApplication();
  CMainFrameBase::ResetProgramClosingForTests();
  const plat::Icon program = plat::Icon::Load(201);
  ASSERT_FALSE(program.IsNull());
  {
    CMainFrameBase frame;
    ASSERT_TRUE(frame.CreateFrame(CFileSpec(u"Z:\\nonexistent-folder\\")));
    plat::SetMainWindow(&frame);
    EXPECT_TRUE(frame.GetIcon().IsNull());
    ASSERT_EQ(frame.FinishCreate(), 1);
    EXPECT_TRUE(frame.GetIcon() == program);
    EXPECT_EQ(frame.GetIcon().GetResourceId(), 201);
    ui.Show(frame);
    EXPECT_TRUE(ui.Grab(frame, UiHarness::OutputPath("main-frame-icon.png")));
    EXPECT_TRUE(AboutIcon(ui, frame, "about-icon.png") == program);

    // The icon is asked from the main window: another one there shows instead
    // of the one the template names.
    const plat::Icon other = plat::Icon::Load(210);
    frame.SetIcon(other);
    EXPECT_TRUE(AboutIcon(ui, frame) == other);
    // A main window without an icon leaves the template's picture.
    frame.SetIcon(plat::Icon());
    EXPECT_TRUE(AboutIcon(ui, frame) == program);
    plat::SetMainWindow(nullptr);
    CMainFrameBase::SetTypeChoice(nullptr);
  }
  ResetLogFrontEndForTests();
  EXPECT_TRUE(ui.Unscripted().empty());
}

TEST(ProgramIcon, EveryFamilysReportWindowIdHasAnIconOfItsOwn) {
  std::set<int> ids;
  for (int family = 0; family <= 10; ++family) ids.insert(GetReportFrameResourceId(family));
  EXPECT_EQ(ids, (std::set<int>{200, 201, 202, 210, 219, 220, 221, 222}));
  std::vector<plat::Icon> seen;
  for (int id : ids) {
    const plat::Icon icon = plat::Icon::Load(id);
    ASSERT_FALSE(icon.IsNull()) << id;
    EXPECT_EQ(icon.GetSize(), (plat::Size{32, 32})) << id;
    for (const plat::Icon& earlier : seen) EXPECT_FALSE(icon == earlier) << id << " looks like another family's";
    seen.push_back(icon);
  }
}
