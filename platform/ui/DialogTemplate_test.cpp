#include "platform/ui/DialogTemplate.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Resources.h"
#include "platform/ui/Styles.h"

namespace {

bool HasError(const plat::ResourceModule& m, const std::string& part) {
  for (const auto& e : m.Errors())
    if (e.find(part) != std::string::npos) return true;
  return false;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

}  // namespace

TEST(DialogTemplateScript, NumbersOutOfRangeAreErrorsNotOverflows) {
  plat::EnsureUiResourceKinds();
  plat::ResourceModule m;
  EXPECT_FALSE(m.LoadText("7 DIALOGEX 9223372036854775807, -9223372036854775807, 9223372036854775807, 40\n"
                          "FONT 99999999999, \"Sans\"\nBEGIN\n"
                          "  LTEXT \"a\", 1, 2147483647, 0, 2147483647, 10\nEND\n"
                          "8 DIALOG 0, 0, 10 + 9223372036854775807 + 9223372036854775807, 10 BEGIN END\n"));
  EXPECT_TRUE(HasError(m, "x out of range"));
  EXPECT_TRUE(HasError(m, "width out of range"));
  EXPECT_TRUE(HasError(m, "font size out of range"));
  auto d = plat::FindDialogTemplate(m, 7);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->rect.left, INT16_MAX);
  EXPECT_EQ(d->rect.top, INT16_MIN);
  EXPECT_EQ(d->rect.Width(), INT16_MAX);
  ASSERT_EQ(d->controls.size(), 1u);
  EXPECT_EQ(d->controls[0].rect.Width(), INT16_MAX);
  ASSERT_NE(plat::FindDialogTemplate(m, 8), nullptr);
}

TEST(DialogTemplateScript, DeepNestingIsAnErrorNotAStackOverflow) {
  plat::EnsureUiResourceKinds();
  plat::ResourceModule m;
  // 100,000 popups inside each other, then a menu that must still be read.
  const int n = 100000;
  std::string deep = "5 MENU BEGIN " + Repeat("POPUP \"p\" BEGIN ", n) + "MENUITEM \"x\", 1 " + Repeat("END ", n) +
                     "END\n6 MENU BEGIN MENUITEM \"after\", 2 END\n";
  EXPECT_FALSE(m.LoadText(deep));
  EXPECT_TRUE(HasError(m, "popups nested too deeply"));
  auto menu = plat::FindMenuTemplate(m, 5);
  ASSERT_NE(menu, nullptr);
  int depth = 0;
  for (const auto* items = &menu->items; !items->empty(); items = &items->front().items) ++depth;
  EXPECT_EQ(depth, 32);
  auto after = plat::FindMenuTemplate(m, 6);
  ASSERT_NE(after, nullptr);
  ASSERT_EQ(after->items.size(), 1u);
  EXPECT_EQ(after->items[0].id, 2);

  plat::ResourceModule v;
  EXPECT_FALSE(v.LoadText("9 DIALOG 0, 0, " + std::string(n, '(') + "1" + std::string(n, ')') + ", 10 BEGIN END\n"
                          "#define DEEP " + std::string(n, '(') + "2" + std::string(n, ')') + "\n"));
  EXPECT_TRUE(HasError(v, "parentheses nested too deeply"));
}

// A combo box is simple unless its style names a kind; a named kind is kept
// as written, so a drop-down can be typed into.
TEST(DialogTemplateScript, AComboBoxKeepsTheKindItsStyleNames) {
  plat::EnsureUiResourceKinds();
  plat::ResourceModule m;
  // The style names as a script's header defines them.
  ASSERT_TRUE(m.LoadText("#define CBS_SIMPLE 1\n#define CBS_DROPDOWN 2\n#define CBS_DROPDOWNLIST 3\n"
                         "#define WS_VSCROLL 0x00200000\n9 DIALOG 0, 0, 100, 100\nBEGIN\n"
                         "  COMBOBOX 1, 0, 0, 50, 40\n"
                         "  COMBOBOX 2, 0, 0, 50, 40, CBS_DROPDOWN | WS_VSCROLL\n"
                         "  COMBOBOX 3, 0, 0, 50, 40, CBS_DROPDOWNLIST | WS_VSCROLL\n"
                         "  COMBOBOX 4, 0, 0, 50, 40, NOT CBS_SIMPLE | CBS_DROPDOWN\n"
                         "  COMBOBOX 5, 0, 0, 50, 40, WS_VSCROLL\n"
                         "END\n"));
  auto d = plat::FindDialogTemplate(m, 9);
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->controls.size(), 5u);
  const uint32_t expected[] = {plat::CBS_SIMPLE, plat::CBS_DROPDOWN, plat::CBS_DROPDOWNLIST, plat::CBS_DROPDOWN,
                               plat::CBS_SIMPLE};
  for (size_t i = 0; i < 5; ++i)
    EXPECT_EQ(d->controls[i].style & plat::CBS_DROPDOWNLIST, expected[i]) << "combo " << i + 1;
  EXPECT_NE(d->controls[1].style & plat::WS_VSCROLL, 0u);
}
