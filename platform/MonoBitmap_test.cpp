#include "platform/MonoBitmap.h"

#include <gtest/gtest.h>

#include "platform/Resources.h"

namespace {

TEST(MonoBitmap, RowsOfCharactersBecomePixels) {
  plat::EnsureMonoBitmapKind();
  plat::ResourceModule m;
  EXPECT_FALSE(m.LoadText("7 MONOBITMAP\nBEGIN\n  \"#..\"\n  \".#.\"\nEND\n"
                         "8 MONOBITMAP\nBEGIN\n  \"##\"\n  \"#\"\nEND\n"
                         "STRINGTABLE\nBEGIN\n  9 \"after\"\nEND\n"));
  auto b = plat::FindMonoBitmap(m, 7);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->width, 3);
  EXPECT_EQ(b->height, 2);
  EXPECT_TRUE(b->IsBlack(0, 0));
  EXPECT_FALSE(b->IsBlack(1, 0));
  EXPECT_TRUE(b->IsBlack(1, 1));
  EXPECT_FALSE(b->IsBlack(3, 0));  // outside
  // Rows of unequal length are refused with an error, and the rest of the
  // script still reads.
  EXPECT_FALSE(plat::FindMonoBitmap(m, 8));
  EXPECT_FALSE(m.Errors().empty());
  EXPECT_EQ(m.GetString(9), u"after");
  EXPECT_FALSE(plat::FindMonoBitmap(m, 10));
}

}  // namespace
