#include "services/LogOnMode.h"

#include <gtest/gtest.h>

#include <set>

#include "core/Log.h"
#include "platform/testing/TestSupport.h"
#include "services/AccountInfo.h"
#include "services/AccountMessage.h"
#include "services/CryptoLibrary.h"
#include "services/PlatformAccounts.h"

using namespace NLogOn;

namespace {

struct LogOnFixture : ::testing::Test {
  std::vector<std::u16string> shown;
  void SetUp() override {
    CAccountInfo::Instance().Reset();
    SetAccountMessageBoxHandler([this](const CStr& text, int) {
      shown.push_back(text.Std());
      return kIdOk;
    });
  }
  void TearDown() override {
    SetAccountMessageBoxHandler(nullptr);
    CAccountInfo::Instance().Reset();
    SetLogSource(CStr(), CStr());
  }
};

}  // namespace

TEST_F(LogOnFixture, AccountEnvironmentOrder) {
  CAccountInfo& r = CAccountInfo::Instance();
  r.Assign(u"ann", u"LABPC", u"svc", u"LABPC", u"dev", u"ana", u"Z:\\repo");
  EXPECT_EQ(GetAccountVariableName(4).Std(), u"VQX_CONFIRM_ANALYST_GROUP");
  EXPECT_TRUE(GetAccountVariableName(7).IsEmpty());
  EnvironmentList env = BuildAccountEnvironment(r, {u"PATH=/usr/bin"});
  std::vector<std::u16string> expected = {u"VQX_CUSTOM_REPO_DIR=Z:\\repo",   u"VQX_CONFIRM_ANALYST_GROUP=ana",
                                          u"VQX_CONFIRM_DEVELOPER_GROUP=dev", u"VQX_APPLICATION_USERDOMAIN=LABPC",
                                          u"VQX_APPLICATION_USER=svc",        u"VQX_LOGGEDIN_USERDOMAIN=LABPC",
                                          u"VQX_LOGGEDIN_USER=ann",           u"PATH=/usr/bin"};
  EXPECT_EQ(env, expected);
}

TEST_F(LogOnFixture, EnvironmentBlockLimits) {
  std::u16string keep(2046, u'k'), drop(2047, u'd');
  std::u16string block = u"=C:=x" + std::u16string(1, u'\0') + keep + u'\0' + drop + u'\0' + u"LAST=1" + u'\0' + u'\0';
  EnvironmentList list = ParseEnvironmentBlock(block);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], keep);    // 2,047 units with its zero
  EXPECT_EQ(list[1], u"LAST=1");  // the last entry stays

  EnvironmentBlock b = BuildEnvironmentBlock({u"A=1", u"B=2"});
  EXPECT_EQ(b.block, std::u16string(u"A=1\0B=2\0\0", 9));
  EXPECT_FALSE(b.entryTooLong || b.blockTooLong);
  EXPECT_TRUE(BuildEnvironmentBlock({std::u16string(2048, u'x')}).entryTooLong);
  EXPECT_FALSE(BuildEnvironmentBlock({std::u16string(2047, u'x')}).entryTooLong);
  EXPECT_TRUE(BuildEnvironmentBlock({std::u16string(2000, u'x'), std::u16string(2000, u'y'),
                                     std::u16string(2000, u'z')})
                  .blockTooLong);
}

TEST_F(LogOnFixture, RandomPasswordsArePrintableOverTheFullLength) {
  std::set<char16_t> seen;
  CStr first = MakeRandomPassword(20);
  ASSERT_EQ(first.GetLength(), 20);
  EXPECT_NE(MakeRandomPassword(20).Std(), first.Std());
  CStr many = MakeRandomPassword(5000);
  ASSERT_EQ(many.GetLength(), 5000);
  for (char16_t c : many.Std()) {
    EXPECT_TRUE(c >= u'!' && c <= u'~') << static_cast<int>(c);
    seen.insert(c);
  }
  EXPECT_EQ(seen.size(), 94u);  // every printable character turns up in 5,000 draws
  EXPECT_TRUE(MakeRandomPassword(0).IsEmpty());
}

TEST_F(LogOnFixture, WithoutCredentialsTheRestartIsNotSupported) {
  plat::testing::TempDir dir;
  ::setenv("USERNAME", "mallory", 1);
  ::setenv("VQX_LOGGEDIN_USER", "mallory", 1);
  LogOnContext c;
  c.credentialFile = CFileSpec::FromNative(dir.File("auinfo.sec"));
  c.keyFile = CFileSpec::FromNative(dir.File("auinfo.key"));
  EXPECT_FALSE(LogOnUser(c));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], CStr(IDS_LOGON_RESTART_NOT_SUPPORTED).Std());
  // The person comes from the process's user id, not from the environment.
  EXPECT_EQ(CAccountInfo::Instance().GetText(CAccountInfo::LoggedOnUser).Std(), NAccounts::RealUserName().Std());
  ::unsetenv("USERNAME");
  ::unsetenv("VQX_LOGGEDIN_USER");
  CStr pw;
  EXPECT_FALSE(RenewApplicationUserPassword(u"svc", pw, u""));
}

TEST_F(LogOnFixture, CredentialFileFillsTheRecordAndRefusalsAreShown) {
  plat::testing::TempDir dir;
  LogOnContext c;
  c.credentialFile = CFileSpec::FromNative(dir.File("auinfo.sec"));
  c.keyFile = CFileSpec::FromNative(dir.File("auinfo.key"));
  c.openEventLog = [] { return 3; };
  // The program runs under the application account named in the file.
  CStr running = NAccounts::EffectiveUserName();
  ASSERT_FALSE(running.IsEmpty());
  c.prompt = [&](CStr& user, CStr& password, CStr& domain) {
    user = running;
    password = u"pw-1";
    domain = u"LABPC";
    return true;
  };
  CAccountInfo::Instance().Assign(u"", u"", u"", u"", u"zad-dev", u"zad-ana", u"");
  CStr u, p, d;
  ASSERT_TRUE(PromptAndStoreCredentials(c, u, p, d));
  EXPECT_TRUE(shown.empty());
  CAccountInfo::Instance().Reset();

  EXPECT_FALSE(LogOnUser(c));  // the person is the application account itself: a refusal
  const CAccountInfo& r = CAccountInfo::Instance();
  EXPECT_EQ(r.GetText(CAccountInfo::ApplicationUser).Std(), running.Std());
  EXPECT_EQ(r.GetText(CAccountInfo::DeveloperGroup).Std(), u"zad-dev");
  EXPECT_NE(r.GetStatus(), CAccountInfo::kNoRefusal);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], r.GetStatusText().Std());

  // A damaged credential file ends the log-on with its error code.
  shown.clear();
  c.keyFile = CFileSpec::FromNative(dir.File("other.key"));
  EXPECT_FALSE(LogOnUser(c));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find(u"10"), std::u16string::npos);  // kKeyMissing
}

TEST_F(LogOnFixture, KeyFileSetting) {
  EXPECT_EQ(GetCredentialKeyFile(nullptr).GetFileName().Std(), u"auinfo.key");
  EXPECT_EQ(GetCredentialKeyFile(nullptr).GetFolder().Std(), GetCredentialFilePath().GetFolder().Std());
}
