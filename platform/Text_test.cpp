#include "platform/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// UTF-16 texts as UTF-8, appended after what the string holds: runs of ASCII
// and the characters between them, pairs and lone surrogates alike.
TEST(TextTest, Utf16AsUtf8) {
  struct SCase {
    std::u16string text;
    std::string utf8;
  } cases[] = {
      {u"", ""},
      {u"Z:\\data\\S01.SMP", "Z:\\data\\S01.SMP"},
      {u"\u00e9", "\xc3\xa9"},
      {u"M\u00fcller 25 \u00b0C", "M\xc3\xbcller 25 \xc2\xb0" "C"},
      {u"\u4e2d\u6587abc\u00e9", "\xe4\xb8\xad\xe6\x96\x87" "abc\xc3\xa9"},
      {u"a\U0001F600b", "a\xf0\x9f\x98\x80" "b"},
      {std::u16string(u"a") + char16_t(0xD800) + u"b", "a\xed\xa0\x80" "b"},
      {std::u16string(1, char16_t(0xDC00)), "\xed\xb0\x80"},
      {std::u16string(1, char16_t(0x7F)) + char16_t(0x80), "\x7f\xc2\x80"},
      {std::u16string(u"nul") + char16_t(0) + u"x", std::string("nul\0x", 5)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plat::Utf16ToUtf8(c.text), c.utf8);
    std::string out = "kept:";
    plat::AppendUtf8(out, c.text);
    EXPECT_EQ(out, "kept:" + c.utf8);
  }
}

}  // namespace
