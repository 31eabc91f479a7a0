#include "platform/Resources.h"

#include <gtest/gtest.h>

#include "platform/Text.h"

TEST(Resources, ParsesStringTablesWithDefinesAndEscapes) {
  plat::ResourceModule m;
  ASSERT_TRUE(m.LoadText(R"(
    // comment
    #define IDS_A 100
    #define IDS_B (IDS_A + 1)
    /* block
       comment */
    STRINGTABLE DISCARDABLE
    BEGIN
        IDS_A,  "Say ""hi"""
        IDS_B   "Line\nTab\tx\x00B5"
        0x66    "hex id"
    END
    1 DIALOGEX 0, 0, 10, 10
    BEGIN
        CONTROL "x", 1, "Button", 0, 0, 0, 1, 1
        BEGIN END
    END
    STRINGTABLE { 300 "after a skipped block" }
  )"));
  EXPECT_EQ(plat::Utf16ToUtf8(m.GetString(100)), "Say \"hi\"");
  EXPECT_EQ(m.GetString(101), u"Line\nTab\tx\u00B5");
  EXPECT_EQ(plat::Utf16ToUtf8(m.GetString(102)), "hex id");
  EXPECT_EQ(plat::Utf16ToUtf8(m.GetString(300)), "after a skipped block");
  EXPECT_TRUE(m.GetString(999).empty());
  EXPECT_EQ(m.Define("IDS_B"), 101);
}

TEST(Resources, ReportsErrors) {
  plat::ResourceModule m;
  EXPECT_FALSE(m.LoadText("STRINGTABLE BEGIN 1 \"a\" 1 \"b\" END"));  // duplicate id
  EXPECT_FALSE(m.LoadText("STRINGTABLE BEGIN UNDEFINED \"a\" END"));
  EXPECT_FALSE(m.LoadText("STRINGTABLE BEGIN 5 \"open"));
}

TEST(Resources, TheProgramModuleLoadsCleanly) {
  const auto& r = plat::Resources();
  EXPECT_FALSE(r.Strings().empty()) << r.Folder();
  for (const auto& e : r.Errors()) ADD_FAILURE() << e;
}

TEST(Text, Conversions) {
  std::u16string s = u"a\u00E4\u20AC\U0001D11E";
  EXPECT_EQ(plat::Utf8ToUtf16(plat::Utf16ToUtf8(s)), s);
  EXPECT_EQ(plat::WideToUtf16(plat::Utf16ToWide(s)), s);
  EXPECT_EQ(plat::Utf16ToWide(s).size(), 4u);
  EXPECT_EQ(plat::AnsiToUtf16("\x80\xE4"), u"\u20AC\u00E4");
  EXPECT_EQ(plat::Utf16ToAnsi(u"\u20AC\u00E4\u4E00"), "\x80\xE4?");
  EXPECT_EQ(plat::Utf8ToUtf16("\xFF" "a"), u"\uFFFD" u"a");
}
