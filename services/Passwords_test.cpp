#include "services/Passwords.h"

#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "services/Digest.h"
#include "services/IniSettings.h"

namespace {

struct ProfileFixture : ::testing::Test {
  plat::testing::TempDir dir;
  std::string path = dir.File("zadoravo.INI");
  CIniSettings ini{CFileSpec::FromNative(path)};
  CStr Stored() {
    CStr s;
    ini.ReadSectionString(1, NSecurity::kKeyOptionsPassword, s, 200, u"");
    return s;
  }
  std::string FileText() {
    std::string s;
    plat::ReadFile(path, s);
    return s;
  }
};

}  // namespace

TEST_F(ProfileFixture, ClearPasswordOpensOnceThenIsStoredAsDigest) {
  ini.WriteSectionString(1, NSecurity::kKeyOptionsPassword, u"Lab-Opt1");
  EXPECT_FALSE(NSecurity::CheckOptionsPassword(ini, u"lab-opt1"));  // case counts
  EXPECT_EQ(Stored().Std(), u"Lab-Opt1");                           // a refusal changes nothing
  EXPECT_TRUE(NSecurity::CheckOptionsPassword(ini, u"Lab-Opt1"));
  EXPECT_TRUE(NSecurity::IsSaltedDigest(Stored()));
  EXPECT_EQ(FileText().find("Lab-Opt1"), std::string::npos);
  // The digest form still opens with the same password, and only with it.
  EXPECT_TRUE(NSecurity::CheckOptionsPassword(ini, u"Lab-Opt1"));
  EXPECT_FALSE(NSecurity::CheckOptionsPassword(ini, u"Lab-Opt2"));
  EXPECT_FALSE(NSecurity::CheckOptionsPassword(ini, u""));
}

TEST_F(ProfileFixture, SetStoresASaltedDigestWithANewSalt) {
  ASSERT_TRUE(NSecurity::SetOptionsPassword(ini, u"Secret 9"));
  CStr first = Stored();
  EXPECT_TRUE(NSecurity::IsSaltedDigest(first));
  EXPECT_EQ(FileText().find("Secret 9"), std::string::npos);
  ASSERT_TRUE(NSecurity::SetOptionsPassword(ini, u"Secret 9"));
  EXPECT_NE(Stored().Std(), first.Std());  // new salt each time
  EXPECT_TRUE(NSecurity::CheckOptionsPassword(ini, u"Secret 9"));
  // An empty password set on purpose is a digest too, and opens with the empty entry.
  ASSERT_TRUE(NSecurity::SetOptionsPassword(ini, u""));
  EXPECT_TRUE(NSecurity::CheckOptionsPassword(ini, u""));
  EXPECT_FALSE(NSecurity::CheckOptionsPassword(ini, u"x"));
}

TEST_F(ProfileFixture, EmptySettingAcceptsOnlyTheEmptyEntry) {
  EXPECT_TRUE(NSecurity::CheckOptionsPassword(ini, u""));  // never set
  EXPECT_FALSE(NSecurity::CheckOptionsPassword(ini, u"anything"));
  ini.WriteSectionString(1, NSecurity::kKeyOptionsPassword, u"");  // value emptied in the file
  EXPECT_TRUE(NSecurity::CheckOptionsPassword(ini, u""));
  EXPECT_FALSE(NSecurity::CheckOptionsPassword(ini, u"anything"));
  // A damaged digest opens nothing.
  ini.WriteSectionString(1, NSecurity::kKeyOptionsPassword, u"$s3$@@$@@");
  EXPECT_FALSE(NSecurity::CheckOptionsPassword(ini, u""));
}

TEST_F(ProfileFixture, ServiceAccessCode) {
  // The built-in code is the default of the installation's setting.
  EXPECT_TRUE(NSecurity::CheckServiceAccessCode(nullptr, u"SVC4273"));
  EXPECT_TRUE(NSecurity::CheckServiceAccessCode(&ini, u"SVC4273"));
  EXPECT_FALSE(NSecurity::CheckServiceAccessCode(&ini, u"svc4273"));
  EXPECT_FALSE(NSecurity::CheckServiceAccessCode(&ini, u""));
  ini.WriteSectionString(1, NSecurity::kKeyServiceAccessCode, NSecurity::MakeSaltedDigest(u"NEW0001"));
  EXPECT_TRUE(NSecurity::CheckServiceAccessCode(&ini, u"NEW0001"));
  EXPECT_FALSE(NSecurity::CheckServiceAccessCode(&ini, u"SVC4273"));
  // A clear or empty value is no access code at all.
  ini.WriteSectionString(1, NSecurity::kKeyServiceAccessCode, u"NEW0001");
  EXPECT_FALSE(NSecurity::HasServiceAccessCode(&ini));
  EXPECT_FALSE(NSecurity::CheckServiceAccessCode(&ini, u"NEW0001"));
}
