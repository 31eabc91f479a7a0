#include "app/AppFlags.h"

#include <gtest/gtest.h>

#include "core/FormatText.h"

namespace {

TEST(AppFlags, SetClearAndOutOfRange) {
  ResetAppFlagsForTests();
  for (int i = -1; i <= kAppFlagCount; ++i) EXPECT_FALSE(GetAppFlag(i));
  SetAppFlag(kAppFlagServiceMode);
  SetAppFlag(16);
  SetAppFlag(17);   // ignored
  SetAppFlag(-1);   // ignored: notebook report types keep -1 and are never offered through a flag
  EXPECT_TRUE(GetAppFlag(6));
  EXPECT_TRUE(GetAppFlag(16));
  EXPECT_FALSE(GetAppFlag(17));
  EXPECT_FALSE(GetAppFlag(-1));
  EXPECT_FALSE(GetAppFlag(5));
  ClearAppFlag(6);
  EXPECT_FALSE(GetAppFlag(6));
  ResetAppFlagsForTests();
}

TEST(FormatText, FromStringIdAndText) {
  // 2719: "The file or folder %s could not be accessed."
  CStr text(FormatFromStringId(2719) % CStr(u"Z:\\data\\a.smp"));
  EXPECT_EQ("The file or folder Z:\\data\\a.smp could not be accessed.", text.ToUtf8());
  EXPECT_EQ("7 of 9 µm", CStr(FormatFromText(CStr(u"%d of %d µm")) % 7 % 9).ToUtf8());
  EXPECT_EQ("", CStr(FormatFromText(static_cast<const char16_t*>(nullptr))).ToUtf8());
  EXPECT_EQ("b a", CStr(FormatFromText(u"%2% %1%") % L"a" % L"b").ToUtf8());
}

TEST(FormatText, MismatchedArgumentsNeverThrow) {
  EXPECT_NO_THROW(CStr(FormatFromText(u"%s and %s") % 1));
  EXPECT_NO_THROW(CStr(FormatFromText(u"no placeholder") % 1 % 2));
  EXPECT_EQ("no placeholder", CStr(FormatFromText(u"no placeholder") % 1).ToUtf8());
  // An id the module lacks gives an empty format, which takes arguments too.
  EXPECT_EQ("", CStr(FormatFromStringId(4000000000u) % 3).ToUtf8());
  EXPECT_NO_THROW(CStr(FormatFromText(u"100% sure %") % 1));
}

}  // namespace
