#include "platform/ui/DialogTemplate.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Resources.h"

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
