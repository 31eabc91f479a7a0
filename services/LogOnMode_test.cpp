#include "services/LogOnMode.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "core/Log.h"
#include "platform/FileSystem.h"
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

namespace {

CStr Upper(const CStr& s) {
  std::string t = s.ToUtf8();
  for (char& ch : t) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return CStr::FromUtf8(t);
}

// Sets the account variables for one test and removes them again.
struct AccountVariables {
  explicit AccountVariables(std::vector<std::pair<int, std::string>> values) {
    Clear();
    for (auto& [i, v] : values) ::setenv(GetAccountVariableName(i).ToUtf8().c_str(), v.c_str(), 1);
  }
  ~AccountVariables() { Clear(); }
  static void Clear() {
    for (int i = 0; i < 7; ++i) ::unsetenv(GetAccountVariableName(i).ToUtf8().c_str());
  }
};

}  // namespace

TEST_F(LogOnFixture, AccountVariablesAreReadBoundedAndCountOnlyForTheRunningAccount) {
  CStr running = NAccounts::EffectiveUserName();
  CStr host = NAccounts::ComputerName();
  {
    AccountVariables env({{0, "ann"}, {1, std::string(40, 'D')}, {2, running.ToUtf8()}, {4, std::string(150, 'a')},
                          {5, "dev"}, {6, std::string(300, 'f')}});
    SAccountVariables v = ReadAccountVariables();
    EXPECT_EQ(v.text[0].Std(), u"ann");
    EXPECT_EQ(v.text[1].GetLength(), 30) << "the domain buffer holds 30 characters";
    EXPECT_EQ(v.text[4].GetLength(), 99);
    EXPECT_EQ(v.text[6].GetLength(), 259);
    EXPECT_TRUE(v.text[3].IsEmpty());
  }
  SAccountVariables v;
  v.text = {u"ann", u"LAB", running, u"", u"ana", u"dev", u""};
  struct Case {
    const char* what;
    int index;
    CStr value;
    bool present;
  };
  const Case cases[] = {
      {"complete, no domain named", -1, CStr(), true},
      {"empty analyst group", 4, CStr(), false},
      {"empty developer group", 5, CStr(), false},
      {"no person", 0, CStr(), false},
      {"another application account", 2, CStr(u"svc-other"), false},
      {"the running account in other letter case", 2, Upper(running), true},
      {"this computer as the domain", 3, host, true},
      {"another domain", 3, CStr(u"ELSEWHERE-PC"), false},
      {"no folder (not needed)", 6, CStr(), true},
  };
  for (const Case& c : cases) {
    SAccountVariables w = v;
    if (c.index >= 0) w.text[c.index] = c.value;
    EXPECT_EQ(AccountVariablesPresent(w, running, host), c.present) << c.what;
  }
}

TEST_F(LogOnFixture, WithoutTheVariablesTheRestartIsNotSupported) {
  plat::testing::TempDir dir;
  // A person who names themselves but does not run under the application
  // account gets no role: the program would restart and ends here.
  AccountVariables env({{0, "mallory"}, {2, "svc-zadoravo"}, {4, "ana"}, {5, "dev"}});
  LogOnContext c;
  c.credentialFile = CFileSpec::FromNative(dir.File("auinfo.sec"));
  c.keyFile = CFileSpec::FromNative(dir.File("auinfo.key"));
  bool logOpened = false;
  c.openEventLog = [&] { return logOpened = true, 3; };
  EXPECT_FALSE(LogOnUser(c));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], CStr(IDS_LOGON_RESTART_NOT_SUPPORTED).Std());
  EXPECT_FALSE(logOpened) << "the event log is opened only by the started instance";
  EXPECT_EQ(CAccountInfo::Instance().GetText(CAccountInfo::LoggedOnUser).Std(), u"mallory")
      << "the record is assigned from the variables, present or not";
  EXPECT_FALSE(CFileSpec::FromNative(dir.File("auinfo.sec")).FileExists()) << "no credential file is written";
}

TEST_F(LogOnFixture, TheStartedInstanceTakesThePersonsRoleFromTheVariables) {
  // The person is in the lab's analyst group; the application account (the
  // one this test runs under) is in neither group and no administrator.
  CAccountInfo::Environment accounts;
  accounts.isGroupMember = [](const CStr& account, const CStr& group) {
    return account == u"ann" && group == u"lab-analysts";
  };
  accounts.isSuperUser = [](const CStr&) { return false; };
  CAccountInfo::Instance().SetEnvironment(accounts);
  ResetLogFrontEndForTests();
  plat::testing::TempDir dir;
  AccountVariables env({{0, "ann"}, {1, NAccounts::ComputerName().ToUtf8()},
                        {2, NAccounts::EffectiveUserName().ToUtf8()}, {4, "lab-analysts"}, {5, "lab-developers"}});
  LogOnContext c;
  c.credentialFile = CFileSpec::FromNative(dir.File("auinfo.sec"));
  c.keyFile = CFileSpec::FromNative(dir.File("auinfo.key"));
  int opened = 0;
  c.openEventLog = [&] { return ++opened, 2; };
  EXPECT_FALSE(LogOnUser(c)) << "an event log that is not ready ends the start-up";
  EXPECT_EQ(opened, 1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], CStr(IDS_LOGON_LOG_NOT_READY).Std());

  shown.clear();
  c.openEventLog = [] { return 3; };
  EXPECT_TRUE(LogOnUser(c));
  EXPECT_TRUE(shown.empty());
  const CAccountInfo& r = CAccountInfo::Instance();
  EXPECT_EQ(r.GetText(CAccountInfo::LoggedOnUser).Std(), u"ann");
  EXPECT_EQ(r.GetText(CAccountInfo::AnalystGroup).Std(), u"lab-analysts");
  EXPECT_EQ(r.GetText(CAccountInfo::DeveloperGroup).Std(), u"lab-developers");
  EXPECT_EQ(r.GetText(CAccountInfo::RepositoryFolder).Std(), CFileSpec::FromNative(plat::ProgramDir()).GetFullPath().Std())
      << "an empty folder becomes the program's folder";
  EXPECT_EQ(r.GetStatus(), CAccountInfo::kNoRefusal);
  EXPECT_EQ(r.GetAccountType(), CAccountInfo::kAnalyst);

  // The analyst group left out: a restart, not a log-on.
  ::unsetenv(GetAccountVariableName(4).ToUtf8().c_str());
  EXPECT_FALSE(LogOnUser(c));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], CStr(IDS_LOGON_RESTART_NOT_SUPPORTED).Std());
  CAccountInfo::Instance().SetEnvironment({});
  ResetLogFrontEndForTests();
}

TEST_F(LogOnFixture, TheRestartReadsTheCredentialFileAndRefusesADamagedOne) {
  plat::testing::TempDir dir;
  AccountVariables none({});
  LogOnContext c;
  c.credentialFile = CFileSpec::FromNative(dir.File("auinfo.sec"));
  c.keyFile = CFileSpec::FromNative(dir.File("auinfo.key"));
  c.openEventLog = [] { return 3; };
  c.prompt = [&](CStr& user, CStr& password, CStr& domain) {
    user = u"svc-zadoravo";
    password = u"pw-1";
    domain = u"LABPC";
    return true;
  };
  CAccountInfo::Instance().Assign(u"", u"", u"", u"", u"zad-dev", u"zad-ana", u"");
  CStr u, p, d;
  ASSERT_TRUE(PromptAndStoreCredentials(c, u, p, d));
  EXPECT_TRUE(shown.empty());
  CAccountInfo::Instance().Reset();

  EXPECT_FALSE(LogOnUser(c));
  const CAccountInfo& r = CAccountInfo::Instance();
  EXPECT_EQ(r.GetText(CAccountInfo::ApplicationUser).Std(), u"svc-zadoravo") << "read from the credential file";
  EXPECT_EQ(r.GetText(CAccountInfo::DeveloperGroup).Std(), u"zad-dev");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], CStr(IDS_LOGON_RESTART_NOT_SUPPORTED).Std());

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

// The start-up's log-on step of the instance the restart started: it logs the
// person on, and 24 hours later (not before, and only once) renews the
// application user's credentials from the credential file, which says when
// the file is gone.
TEST_F(LogOnFixture, TheStartUpLogsOnAndRenewsTheCredentialsOnceADayLater) {
  int64_t now = 1'000'000;
  CAccountInfo::Environment accounts;
  accounts.isGroupMember = [](const CStr& account, const CStr& group) {
    return account == u"ann" && group == u"lab-analysts";
  };
  accounts.isSuperUser = [](const CStr&) { return false; };
  accounts.nowMs = [&] { return now; };
  CAccountInfo::Instance().SetEnvironment(accounts);
  ResetLogFrontEndForTests();
  plat::testing::TempDir dir;
  AccountVariables env({{0, "ann"}, {1, NAccounts::ComputerName().ToUtf8()},
                        {2, NAccounts::EffectiveUserName().ToUtf8()}, {4, "lab-analysts"}, {5, "lab-developers"}});
  LogOnContext c;
  c.credentialFile = CFileSpec::FromNative(dir.File("auinfo.sec"));
  c.keyFile = CFileSpec::FromNative(dir.File("auinfo.key"));
  c.openEventLog = [] { return 3; };
  ASSERT_TRUE(StartLogOnMode(c));
  EXPECT_TRUE(shown.empty()) << "person and domain known: no message 3707";
  CAccountInfo& record = CAccountInfo::Instance();
  EXPECT_TRUE(record.IsRenewalPending());

  now += CAccountInfo::kRenewalMs - 1;
  record.PollRenewal();
  EXPECT_TRUE(shown.empty()) << "not yet a day";
  now += 1;
  record.PollRenewal();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0], CStr(IDS_LOGON_NO_USER).Std());
  EXPECT_NE(shown[0].find(NAccounts::EffectiveUserName().Std()), std::u16string::npos)
      << "message 3697 names the application user";
  EXPECT_FALSE(record.IsRenewalPending());
  now += 2 * CAccountInfo::kRenewalMs;
  record.PollRenewal();
  EXPECT_EQ(shown.size(), 1u) << "once per log-on";

  // A person not named: the start-up goes on after message 3707.
  shown.clear();
  ::unsetenv(GetAccountVariableName(1).ToUtf8().c_str());
  AccountVariables nobody({{2, NAccounts::EffectiveUserName().ToUtf8()}, {0, "ann"}, {4, "lab-analysts"},
                           {5, "lab-developers"}});
  ASSERT_TRUE(StartLogOnMode(c));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], CStr(IDS_LOGON_NO_USER).Std());

  // Started by a person (no variables): the start-up ends.
  shown.clear();
  AccountVariables none({});
  EXPECT_FALSE(StartLogOnMode(c));
  CAccountInfo::Instance().SetEnvironment({});
  ResetLogFrontEndForTests();
}
