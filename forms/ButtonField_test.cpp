#include "forms/ButtonField.h"

#include <gtest/gtest.h>

#include "forms/DialogFont.h"
#include "forms/testing/FormTestDialog.h"
#include "platform/ui/Styles.h"

using namespace formstest;
using plat::testing::UiHarness;

namespace {

int IconId() { return Id("IDI_PLAT_SAMPLE"); }

}  // namespace

TEST(ButtonFieldTest, AnIconButtonTakesTheDialogItemsTextIdPlaceAndTurn) {
  UiHarness ui;
  const Ids ids;
  FormDialog dlg;
  const uint32_t style = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_TABSTOP | plat::BS_LEFT;
  CQdButtonField* button = nullptr;
  plat::Rect placeholder;
  dlg.setUp = [&](FormDialog& d) {
    placeholder = d.GetDlgItem(ids.refresh)->GetWindowRect();
    button = CQdButtonField::CreateIconButton(&d, ids.refresh, IconId(), style);
    d.AddField(button);
  };
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->Exists());
  EXPECT_EQ(button->GetContainer(), &dlg) << "made with its container";
  EXPECT_EQ(dlg.FindField(ids.refresh), button);
  EXPECT_TRUE(dlg.GetDlgItem(ids.refresh)->IsSameWindow(button)) << "the item it replaced is gone";
  EXPECT_EQ(button->GetWindowText(), u"&Refresh");
  EXPECT_EQ(button->GetWindowRect(), placeholder);
  EXPECT_EQ(button->GetStyle() & ~plat::WS_VISIBLE, style & ~plat::WS_VISIBLE);
  EXPECT_TRUE(button->IsWindowVisible());
  EXPECT_TRUE(button->GetImage() == plat::Icon::Load(IconId()));
  EXPECT_EQ(button->GetImage().GetResourceId(), IconId());
  ui.Grab(dlg, UiHarness::OutputPath("forms-icon-button.png"));

  // It keeps the placeholder's turn: after the status line, before OK.
  std::vector<int> order;
  for (plat::Window* c : dlg.GetChildren()) order.push_back(c->GetDlgCtrlID());
  const auto at = std::find(order.begin(), order.end(), ids.refresh);
  ASSERT_NE(at, order.end());
  ASSERT_NE(at, order.begin());
  EXPECT_EQ(*(at - 1), ids.status);
  EXPECT_EQ(*(at + 1), plat::IDOK);
  ui.Focus(dlg, ids.folder);
  ui.Tab();
  EXPECT_TRUE(ui.HasFocus(dlg, ids.refresh));

  // A click fires the field's clicked event with the id.
  std::vector<uint32_t> clicked;
  button->GetClickedServer().AddHandler(SEventRegistration{0, 0, [&](zEvent* e) {
                                                             clicked.push_back(e->id);
                                                             return 0;
                                                           },
                                                           kEventClicked, nullptr});
  ui.Click(dlg, ids.refresh);
  EXPECT_EQ(clicked, std::vector<uint32_t>{static_cast<uint32_t>(ids.refresh)});
}

TEST(ButtonFieldTest, WithoutTheItemOrAWindowTheFieldHasNoButton) {
  UiHarness ui;
  FormDialog dlg;
  // No window yet.
  std::unique_ptr<CQdButtonField> early(CQdButtonField::CreateIconButton(&dlg, Ids().refresh, IconId(), 0));
  EXPECT_FALSE(early->Exists());
  std::unique_ptr<CQdButtonField> none(CQdButtonField::CreateButton(nullptr, {0, 0, 40, 20}, 0, u"&Print", 7, IconId()));
  EXPECT_FALSE(none->Exists());
  // No such item.
  std::unique_ptr<CQdButtonField> missing;
  dlg.setUp = [&](FormDialog& d) { missing.reset(CQdButtonField::CreateIconButton(&d, 4711, IconId(), 0)); };
  ASSERT_TRUE(dlg.Create());
  ASSERT_NE(missing, nullptr);
  EXPECT_FALSE(missing->Exists());
  EXPECT_EQ(missing->GetContainer(), &dlg);
}

TEST(ButtonFieldTest, ANewButtonWithAnIconShowsItsCaptionAsTooltip) {
  UiHarness ui;
  FormDialog dlg;
  ASSERT_TRUE(dlg.Create());
  // A font of the dialog's own that new buttons must not take.
  plat::Font large;
  large.height = 200;
  dlg.SetFont(large);
  plat::Static reference;
  ASSERT_TRUE(reference.Create(dlg, 499, u"", {0, 0, 10, 10}));
  reference.SetFont(GetDialogFont());
  ASSERT_FALSE(reference.GetFont() == dlg.GetFont());
  const uint32_t plain = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_TABSTOP;
  struct Case {
    const char16_t* caption;
    uint32_t style;
    int icon;
    uint32_t expectedStyle;
    const char16_t* tooltip;
  } cases[] = {
      {u"&Print", 0, 0, plain, u""},
      {u"&Print", 0, IconId(), plain | plat::BS_ICON, u"Print"},
      {u"Save && close", 0, IconId(), plain | plat::BS_ICON, u"Save & close"},
      {u"A&&B &C", 0, IconId(), plain | plat::BS_ICON, u"A&B &C"},
      {u"No mnemonic", plat::WS_CHILD | plat::WS_VISIBLE, IconId(), plat::WS_CHILD | plat::WS_VISIBLE | plat::BS_ICON,
       u"No mnemonic"},
      {u"&Hidden", plat::WS_CHILD | plat::BS_LEFT, 0, plat::WS_CHILD | plat::BS_LEFT, u""},
  };
  int id = 500;
  for (const Case& c : cases) {
    std::unique_ptr<CQdButtonField> b(
        CQdButtonField::CreateButton(&dlg, {10, 10, 110, 40}, c.style, CStr(c.caption), ++id, c.icon));
    ASSERT_TRUE(b->Exists()) << CStr(c.caption).ToUtf8();
    EXPECT_EQ(b->GetContainer(), &dlg);
    EXPECT_EQ(b->GetDlgCtrlID(), id);
    EXPECT_EQ(b->GetWindowText(), c.caption) << "the caption stays the window text";
    EXPECT_EQ(b->GetStyle(), c.expectedStyle) << CStr(c.caption).ToUtf8();
    EXPECT_EQ(b->GetToolTip(), c.tooltip);
    EXPECT_EQ(b->GetImage().IsNull(), c.icon == 0);
    EXPECT_TRUE(b->GetFont() == reference.GetFont()) << "the dialog font";
    EXPECT_EQ(b->GetWindowRect(), (plat::Rect{10, 10, 110, 40}));
  }
}
