#include "services/RegistryFile.h"

#include <gtest/gtest.h>

#include "core/Log.h"
#include "platform/FileSystem.h"
#include "platform/Resources.h"
#include "services/ProfileFile.h"
#include "platform/testing/TestSupport.h"

namespace {

const char16_t kKey[] = u"SOFTWARE\\Quorvane\\zadoravo\\documents\\";

TEST(RegistryFile, TextsAreStoredWithTheirLengthAndReadBackWhole) {
  plat::testing::TempDir dir;
  CRegistryFile reg(dir.File("sub/registry.ini"));  // the folder is made on the first write
  EXPECT_FALSE(reg.KeyExists(kKey));
  EXPECT_TRUE(reg.GetValues(kKey).empty());

  // Longer than the 260 characters (520 bytes) a fixed buffer would keep.
  CStr longFolder = u"Z:\\data\\";
  while (longFolder.GetLength() < 700) longFolder += u"Lab \"A\" = 1\\";
  CStr odd = u"tab\there, new\nline, µ, \U0001F600, \\end";
  ASSERT_TRUE(reg.SetString(kKey, u"Z:\\opt\\zadoravo\\bin\\", longFolder));
  ASSERT_TRUE(reg.SetString(kKey, u"name with = and \"quotes\"", odd));
  ASSERT_TRUE(reg.SetDword(kKey, u"Flags", 0xA5u));
  ASSERT_TRUE(reg.SetString(u"SOFTWARE\\Quorvane\\other\\documents", u"x", u""));
  // Replacing keeps one line per value; keys compare without case and trailing backslash.
  ASSERT_TRUE(reg.SetString(u"software\\quorvane\\ZADORAVO\\documents", u"z:\\OPT\\zadoravo\\bin\\", longFolder));

  CRegistryFile fresh(dir.File("sub/registry.ini"));
  EXPECT_TRUE(fresh.KeyExists(u"SOFTWARE\\Quorvane\\zadoravo\\documents"));
  auto values = fresh.GetValues(kKey);
  ASSERT_EQ(3u, values.size());
  EXPECT_EQ(kRegSz, values[0].type);
  EXPECT_EQ("z:\\OPT\\zadoravo\\bin\\", values[0].name.ToUtf8());
  EXPECT_EQ(longFolder.Std(), values[0].text.Std());
  EXPECT_EQ("name with = and \"quotes\"", values[1].name.ToUtf8());
  EXPECT_EQ(odd.Std(), values[1].text.Std());
  EXPECT_EQ(kRegDword, values[2].type);
  EXPECT_EQ(0xA5u, values[2].number);
  auto other = fresh.GetValues(u"SOFTWARE\\Quorvane\\other\\documents\\");
  ASSERT_EQ(1u, other.size());
  EXPECT_TRUE(other[0].text.IsEmpty());
}

TEST(RegistryFile, DamagedLinesAreSkippedAndReported) {
  plat::testing::TempDir dir;
  ASSERT_EQ(0, plat::WriteFileAtomic(dir.File("r.ini"),
                                     "[SOFTWARE\\Quorvane\\zadoravo\\documents\\]\n"
                                     "\"short\"=sz:10:\"abc\"\n"          // length does not match: cut or padded
                                     "\"unterminated\"=sz:3:\"abc\n"
                                     "\"badescape\"=sz:2:\"\\q1\"\n"
                                     "\"huge\"=sz:99999999:\"x\"\n"
                                     "\"bin\"=hex:01,02\n"               // another type: seen, never read as text
                                     "\"good\"=sz:3:\"abc\"\n"));
  ResetLogFrontEndForTests();
  CRegistryFile reg(dir.File("r.ini"));
  auto values = reg.GetValues(kKey);
  ASSERT_EQ(2u, values.size());
  EXPECT_EQ("bin", values[0].name.ToUtf8());
  EXPECT_EQ(kRegNone, values[0].type);
  EXPECT_EQ("good", values[1].name.ToUtf8());
  EXPECT_EQ("abc", values[1].text.ToUtf8());
  int errors = 0;
  for (const auto& e : LogStartupQueue()) errors += e.kind == 2;
  EXPECT_EQ(4, errors);
  ResetLogFrontEndForTests();
}

TEST(RegistryFile, RootsFollowTheXdgFolders) {
  plat::testing::TempDir dir;
  std::string sys1 = dir.File("sys1"), sys2 = dir.File("sys2");
  ASSERT_EQ(0, plat::MakeDirs(sys2 + "/zadoravo"));
  ASSERT_EQ(0, plat::WriteFileAtomic(sys2 + "/zadoravo/registry.ini", ""));
  const char* oldDirs = std::getenv("XDG_CONFIG_DIRS");
  const char* oldHome = std::getenv("XDG_CONFIG_HOME");
  std::string savedDirs = oldDirs ? oldDirs : "", savedHome = oldHome ? oldHome : "";
  setenv("XDG_CONFIG_DIRS", (sys1 + ":" + sys2).c_str(), 1);
  setenv("XDG_CONFIG_HOME", dir.File("home").c_str(), 1);
  EXPECT_EQ(sys2 + "/zadoravo/registry.ini", CRegistryFile::PathOf(ERegistryRoot::kLocalMachine));
  EXPECT_EQ(dir.File("home") + "/zadoravo/registry.ini", CRegistryFile::PathOf(ERegistryRoot::kCurrentUser));
  if (oldDirs) setenv("XDG_CONFIG_DIRS", savedDirs.c_str(), 1); else unsetenv("XDG_CONFIG_DIRS");
  if (oldHome) setenv("XDG_CONFIG_HOME", savedHome.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
}


// A message text of the table that lost its placeholders (or is missing)
// still gives a message: formatting must not throw.
TEST(RegistryFile, MessagesWithoutTheirPlaceholdersDoNotThrow) {
  plat::testing::TempDir dir;
  ASSERT_EQ(0, plat::WriteFileAtomic(dir.File("r.ini"), "[K]\n\"x\"=sz:3:\"abc\n"));
  const std::u16string damaged = plat::Resources().GetString(IDS_REGISTRY_DAMAGED);
  const std::u16string refused = plat::Resources().GetString(IDS_SETTINGS_REFUSED);
  for (const char16_t* text : {u"", u"damaged", u"%1% %2% %3% %4%"}) {
    plat::Resources().SetString(IDS_REGISTRY_DAMAGED, text);
    plat::Resources().SetString(IDS_SETTINGS_REFUSED, text);
    ResetLogFrontEndForTests();
    EXPECT_NO_THROW(CRegistryFile(dir.File("r.ini")).GetValues(u"K"));
    EXPECT_NO_THROW(EXPECT_FALSE(NProfile::WriteString(CFileSpec::FromNative(dir.File("p.ini")), u"S", u"a=b", u"v")));
    int errors = 0;
    for (const auto& e : LogStartupQueue()) errors += e.kind == 2;
    if (*text) {
      EXPECT_EQ(2, errors);  // an empty message is not logged
    }
  }
  plat::Resources().SetString(IDS_REGISTRY_DAMAGED, damaged);
  plat::Resources().SetString(IDS_SETTINGS_REFUSED, refused);
  ResetLogFrontEndForTests();
}

}  // namespace
