#include "platform/Resources.h"

#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "platform/testing/TestSupport.h"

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
  // Lines are counted inside strings, so a fault after a text of several
  // lines is told at its own line.
  plat::ResourceModule lines;
  EXPECT_FALSE(lines.LoadText("STRINGTABLE\fBEGIN\v1 \"one\ntwo\nthree\" \"x\" END", "t.rc"));
  ASSERT_FALSE(lines.Errors().empty());
  EXPECT_EQ(lines.Errors().front(), "t.rc:3: string id expected, found x");
  EXPECT_EQ(plat::Utf16ToUtf8(lines.GetString(1)), "one\ntwo\nthree");
}

TEST(Resources, IconsAreReadAndCheckedWhenTheModuleLoads) {
  plat::testing::TempDir dir;
  std::string png;
  ASSERT_EQ(plat::ReadFile(plat::JoinPath(plat::testing::SourceDir(), "resources/icons/other.png"), png), 0);
  std::string damaged = png;
  damaged[png.size() / 2] ^= 0x55;
  plat::MakeDirs(dir.File("sub"));
  for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
           {"good.png", png}, {"sub/good.png", png}, {"text.png", "hello"}, {"cut.png", png.substr(0, png.size() / 2)},
           {"damaged.png", damaged}})
    ASSERT_EQ(plat::WriteFileAtomic(dir.File(name), bytes), 0);
  ASSERT_EQ(plat::WriteFileAtomic(dir.File("icons.rc"), R"(
    #define IDI_GOOD 10
    IDI_GOOD ICON "good.png"
    11 ICON DISCARDABLE "sub\good.png"
    12 ICON "missing.png"
    13 ICON "text.png"
    14 ICON "cut.png"
    15 ICON "damaged.png"
    16 ICON "../good.png"
    18 ICON "/good.png"
    10 ICON "good.png"
    17 ICON 42
    STRINGTABLE BEGIN 1 "after the icons" END
  )"), 0);
  plat::ResourceModule m;
  ASSERT_TRUE(m.LoadFolder(dir.Path()));

  ASSERT_TRUE(m.HasIcon(10));
  EXPECT_EQ(m.FindIcon(10)->width, 32);
  EXPECT_EQ(m.FindIcon(10)->height, 32);
  EXPECT_EQ(m.FindIcon(10)->data, png);
  ASSERT_TRUE(m.HasIcon(11)) << "either separator";
  EXPECT_EQ(m.FindIcon(11)->path, dir.File("sub/good.png"));
  EXPECT_EQ(m.Icons().size(), 2u) << "a faulty file leaves no icon";
  EXPECT_EQ(plat::Utf16ToUtf8(m.GetString(1)), "after the icons");

  const std::pair<const char*, const char*> faults[] = {
      {"icon 12: missing.png: cannot be read", "missing"},
      {"icon 13: text.png: not a PNG image", "not a PNG at all"},
      {"icon 14: cut.png: not a PNG image (cut short)", "truncated"},
      {"icon 15: damaged.png: not a PNG image (damaged)", "a changed byte"},
      {"icon 16: ../good.png: not a file name inside the resources folder", "leaves the folder"},
      {"icon 18: /good.png: not a file name inside the resources folder", "absolute"},
      {"icon id 10 defined twice", "duplicate"},
      {"icon file name expected", "no file name"},
  };
  for (const auto& [text, what] : faults) {
    bool found = false;
    for (const auto& e : m.Errors()) found = found || e.find(text) != std::string::npos;
    EXPECT_TRUE(found) << what << ": " << text;
  }
  EXPECT_EQ(m.Errors().size(), std::size(faults));
  EXPECT_NE(m.Errors().front().find("icons.rc:"), std::string::npos) << "errors name the script and line";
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
  // Byte sequences that are no characters never decode to one.
  const std::pair<std::string, std::u16string> bad[] = {
      {std::string("\xC0\x80", 2), u"\uFFFD"},           // overlong NUL
      {"\xE0\x80\xAF", u"\uFFFD"},                       // overlong "/"
      {"\xF0\x82\x82\xAC", u"\uFFFD"},                   // overlong euro sign
      {"\xED\xA0\x80", u"\uFFFD"},                       // a lone surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD"},                   // past U+10FFFF
      {"\xC2\xB0" "C", u"\u00B0" u"C"},                 // still fine: degree sign
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},               // the last character
  };
  for (const auto& [bytes, text] : bad) EXPECT_EQ(plat::Utf8ToUtf16(bytes), text) << bytes.size();
}
