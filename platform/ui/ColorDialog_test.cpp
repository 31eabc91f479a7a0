#include "platform/ui/ColorDialog.h"

#include <gtest/gtest.h>

TEST(ColorDialog, ScriptAnswersAndCancelKeepsTheColour) {
  plat::Color seen = 0;
  plat::SetColorDialogScript([&](plat::Color& c) {
    seen = c;
    c = plat::Rgb(1, 2, 3);
    return true;
  });
  plat::Color c = plat::Rgb(200, 100, 50);
  EXPECT_TRUE(plat::RunColorDialog(nullptr, c));
  EXPECT_EQ(plat::Rgb(200, 100, 50), seen);
  EXPECT_EQ(plat::Rgb(1, 2, 3), c);
  plat::SetColorDialogScript([](plat::Color&) { return false; });
  plat::Color d = plat::Rgb(9, 9, 9);
  EXPECT_FALSE(plat::RunColorDialog(nullptr, d));
  EXPECT_EQ(plat::Rgb(9, 9, 9), d);
  plat::SetColorDialogScript(nullptr);
}
