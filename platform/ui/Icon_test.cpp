#include "platform/ui/Icon.h"

#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "platform/Resources.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/Styles.h"
#include "platform/ui/testing/UiHarness.h"

using namespace plat;
using plat::testing::UiHarness;

namespace {

int Id(const char* name) { return static_cast<int>(Resources().Define(name, -9999)); }

struct Ids {
  int icon = Id("IDI_PLAT_SAMPLE");
  int dlg = Id("IDD_PLAT_ICONS");
  int picture = Id("IDC_PLAT_ICON");
  int noPicture = Id("IDC_PLAT_ICON_NONE");
  int unknownPicture = Id("IDC_PLAT_ICON_UNKNOWN");
  int edit = Id("IDC_PLAT_ICON_EDIT");
  int second = Id("IDC_PLAT_ICON_SECOND");
  int third = Id("IDC_PLAT_ICON_THIRD");
};

std::string SourceIcon(const char* name) {
  return JoinPath(plat::testing::SourceDir(), std::string("resources/icons/") + name);
}

// The window as it is drawn now, read back as a picture.
Icon Picture(UiHarness& ui, Window& w, const std::string& name) {
  const std::string png = UiHarness::OutputPath(name);
  EXPECT_TRUE(ui.Grab(w, png, false));
  return Icon::FromFile(png);
}

// Where the icon's opaque pixels appear unchanged in the picture; {-1, -1}
// when nowhere.
Point Find(const Icon& picture, const Icon& icon) {
  const Size ps = picture.GetSize(), is = icon.GetSize();
  for (int oy = 0; oy + is.cy <= ps.cy; ++oy) {
    for (int ox = 0; ox + is.cx <= ps.cx; ++ox) {
      bool match = true;
      for (int y = 0; match && y < is.cy; ++y) {
        for (int x = 0; match && x < is.cx; ++x) {
          int alpha = 0;
          const Color c = icon.GetPixel(x, y, &alpha);
          if (alpha == 255 && picture.GetPixel(ox + x, oy + y) != c) match = false;
        }
      }
      if (match) return {ox, oy};
    }
  }
  return {-1, -1};
}

}  // namespace

TEST(Icon, LoadedByIdOrFromAFileAndEqualWhenThePictureIs) {
  const Ids ids;
  const Icon icon = Icon::Load(ids.icon);
  ASSERT_FALSE(icon.IsNull());
  EXPECT_EQ(icon.GetResourceId(), ids.icon);
  EXPECT_EQ(icon.GetSize(), (Size{32, 32}));
  int alpha = -1;
  icon.GetPixel(0, 0, &alpha);
  EXPECT_EQ(alpha, 0) << "the rounded corner is transparent";
  icon.GetPixel(16, 2, &alpha);
  EXPECT_EQ(alpha, 255);
  icon.GetPixel(32, 0, &alpha);
  EXPECT_EQ(alpha, 0) << "outside";

  // The same picture however it was loaded; another picture differs.
  const Icon same = Icon::FromFile(SourceIcon("other.png"));
  EXPECT_EQ(same.GetResourceId(), 0);
  EXPECT_TRUE(icon == same);
  EXPECT_TRUE(icon == Icon::Load(ids.icon));
  EXPECT_FALSE(icon == Icon::FromFile(SourceIcon("pycnometry.png")));
  EXPECT_FALSE(icon == Icon());
  EXPECT_TRUE(Icon() == Icon());

  // No icon: an id without one, a file that is not there or not a picture.
  EXPECT_TRUE(Icon::Load(ids.icon - 1).IsNull());
  EXPECT_TRUE(Icon::FromFile(SourceIcon("none.png")).IsNull());
  EXPECT_TRUE(Icon::FromFile(JoinPath(plat::testing::SourceDir(), "resources/platform.rc")).IsNull());
  EXPECT_EQ(Icon().GetSize(), (Size{}));
}

TEST(Icon, TopLevelWindowsKeepABigAndASmallIcon) {
  UiHarness ui;
  const Ids ids;
  const Icon big = Icon::Load(ids.icon);
  const Icon small = Icon::FromFile(SourceIcon("pycnometry.png"));

  Dialog dlg(ids.dlg);
  ASSERT_TRUE(dlg.Create());
  EXPECT_TRUE(dlg.GetIcon(true).IsNull());
  EXPECT_TRUE(dlg.SetIcon(big, true).IsNull()) << "nothing replaced";
  EXPECT_TRUE(dlg.GetIcon(true) == big);
  EXPECT_TRUE(dlg.GetIcon(false).IsNull()) << "the sizes are kept apart";
  EXPECT_TRUE(dlg.SetIcon(small, false).IsNull());
  EXPECT_TRUE(dlg.GetIcon(false) == small);
  EXPECT_TRUE(dlg.GetIcon(true) == big);
  ui.Show(dlg);
  EXPECT_TRUE(ui.Grab(dlg, UiHarness::OutputPath("icon-dialog-caption.png")));
  EXPECT_TRUE(dlg.SetIcon(Icon(), true) == big) << "the replaced icon comes back";
  EXPECT_TRUE(dlg.GetIcon(true).IsNull());

  MainFrame frame;
  ASSERT_TRUE(frame.Create(u"Main"));
  frame.SetIcon(big);
  EXPECT_TRUE(frame.GetIcon() == big);
  EXPECT_EQ(frame.GetIcon().GetResourceId(), ids.icon);
  frame.DestroyWindow();
  EXPECT_TRUE(frame.GetIcon().IsNull()) << "no window, no icon";
}

TEST(Icon, PictureControlsShowTheTemplatesIconOrTheOneGiven) {
  UiHarness ui;
  const Ids ids;
  Dialog dlg(ids.dlg);
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  auto* picture = dynamic_cast<Static*>(dlg.GetDlgItem(ids.picture));
  ASSERT_NE(picture, nullptr);
  const Icon fromTemplate = Icon::Load(ids.icon);
  EXPECT_TRUE(picture->GetImage() == fromTemplate) << "the template names the icon by its defined name";
  EXPECT_EQ(Find(Picture(ui, *picture, "icon-static.png"), fromTemplate).x, 0) << "drawn at the top left";
  for (int id : {ids.noPicture, ids.unknownPicture}) {
    auto* none = dynamic_cast<Static*>(dlg.GetDlgItem(id));
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->GetImage().IsNull()) << id;
  }

  const Icon other = Icon::FromFile(SourceIcon("particle-sizing.png"));
  EXPECT_TRUE(picture->SetImage(other) == fromTemplate);
  EXPECT_TRUE(picture->GetImage() == other);
  const Icon shown = Picture(ui, *picture, "icon-static-replaced.png");
  EXPECT_EQ(Find(shown, other).y, 0);
  EXPECT_EQ(Find(shown, fromTemplate).x, -1);
  picture->SetImage(Icon());
  EXPECT_EQ(Find(Picture(ui, *picture, "icon-static-cleared.png"), other).x, -1) << "a null icon clears";
}

TEST(Icon, ButtonsPlaceTheirPictureAsTheirStyleSays) {
  UiHarness ui;
  const Ids ids;
  const Icon icon = Icon::Load(ids.icon);
  Dialog dlg(ids.dlg);
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  const int width = 240, height = 44;
  struct Case {
    uint32_t style;
    const char* name;
    int minX, maxX;  // where the icon's left edge may be
  } cases[] = {
      {0, "centre", 12, width / 2 - 32},
      {BS_LEFT, "left", 0, 12},
      {BS_RIGHT, "right", width / 3, width - 32},
      {BS_ICON, "icon-only", (width - 32) / 2 - 2, (width - 32) / 2 + 2},
  };
  int id = 100;
  for (const Case& c : cases) {
    Button b;
    ASSERT_TRUE(b.Create(dlg, ++id, u"&Gas adsorption", Rect{6, 150, 6 + width, 150 + height},
                         WS_CHILD | WS_VISIBLE | WS_TABSTOP | c.style));
    EXPECT_TRUE(b.SetImage(icon).IsNull());
    EXPECT_TRUE(b.GetImage() == icon);
    const Point at = Find(Picture(ui, b, std::string("icon-button-") + c.name + ".png"), icon);
    EXPECT_GE(at.x, c.minX) << c.name;
    EXPECT_LE(at.x, c.maxX) << c.name;
    EXPECT_NEAR(at.y, (height - 32) / 2, 2) << c.name;
    if (c.style == BS_ICON) {
      // The text stays the window's text but is not drawn.
      EXPECT_EQ(b.GetWindowText(), u"&Gas adsorption");
      const Icon withText = Picture(ui, b, "icon-button-with-text.png");
      b.SetWindowText(u"");
      EXPECT_TRUE(Picture(ui, b, "icon-button-without-text.png") == withText);
    }
    EXPECT_TRUE(b.SetImage(Icon()) == icon);
    EXPECT_EQ(Find(Picture(ui, b, "icon-button-none.png"), icon).x, -1) << c.name;
  }

  // The tooltip is shown as it is: no mnemonics, no markup.
  Button b;
  ASSERT_TRUE(b.Create(dlg, 200, u"", Rect{6, 150, 46, 190}, WS_CHILD | WS_VISIBLE | BS_ICON));
  EXPECT_TRUE(b.GetToolTip().empty());
  for (const char16_t* tip : {u"Print", u"Save & close", u"<b>bold</b> &Bold"}) {
    b.SetToolTip(tip);
    EXPECT_EQ(b.GetToolTip(), tip);
  }
}

TEST(Icon, AControlGivesWayToAnotherInItsPlaceInTheTabOrder) {
  UiHarness ui;
  const Ids ids;
  Dialog dlg(ids.dlg);
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  Button attached;
  ASSERT_TRUE(attached.SubclassDlgItem(ids.second, dlg));
  const Rect place = attached.GetWindowRect();
  Window* edit = dlg.GetDlgItem(ids.edit);

  EXPECT_FALSE(dlg.DestroyDlgItem(4711));
  EXPECT_TRUE(dlg.DestroyDlgItem(ids.second));
  EXPECT_EQ(dlg.GetDlgItem(ids.second), nullptr);
  EXPECT_FALSE(attached.Exists()) << "the object attached to it has no window now";

  Button replacement;
  ASSERT_TRUE(replacement.Create(dlg, ids.second, u"&Second", place, WS_CHILD | WS_VISIBLE | WS_TABSTOP));
  EXPECT_TRUE(dlg.GetChildren().back()->IsSameWindow(&replacement)) << "a new control comes last";
  replacement.SetZOrderAfter(edit);
  std::vector<int> order;
  for (Window* c : dlg.GetChildren()) order.push_back(c->GetDlgCtrlID());
  EXPECT_EQ(order, (std::vector<int>{ids.picture, ids.noPicture, ids.unknownPicture, ids.edit, ids.second, ids.third}));
  EXPECT_TRUE(dlg.GetNextTabItem(edit)->IsSameWindow(&replacement));

  // The Tab key follows the same order.
  ui.Focus(dlg, ids.edit);
  ui.Tab();
  EXPECT_TRUE(ui.HasFocus(dlg, ids.second));
  ui.Tab();
  EXPECT_TRUE(ui.HasFocus(dlg, ids.third));
  ui.Tab(true);
  ui.Tab(true);
  EXPECT_TRUE(ui.HasFocus(dlg, ids.edit));

  replacement.SetZOrderAfter(nullptr);
  EXPECT_TRUE(dlg.GetChildren().front()->IsSameWindow(&replacement));
}
