#include "services/LogOnMode.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <ctime>
#include <memory>
#include <set>

#include "core/Log.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "services/AccountInfo.h"
#include "services/AccountMessage.h"
#include "services/CryptoLibrary.h"
#include "services/IniSettings.h"
#include "services/PlatformAccounts.h"

using namespace NLogOn;

namespace {

// A message's text up to its first argument.
std::u16string TextBefore(unsigned id) {
  const std::u16string t = CStr(id).Std();
  return t.substr(0, t.find(u'%'));
}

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

  // What the person set for the account variables or the start's descriptor
  // is not inherited: the shell would keep the last of two entries.
  env = BuildAccountEnvironment(r, {u"VQX_LOGGEDIN_USER=someone-else", u"PATH=/usr/bin", u"VQX_APPLICATION_USER=root",
                                    u"ZAD_STARTED_FD=3", u"VQX_CUSTOM_REPO_DIRX=kept"});
  expected.push_back(u"VQX_CUSTOM_REPO_DIRX=kept");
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

// A log-on whose credential and key files lie in the folder and whose
// switch-user program is the test's peer, which logs to peer.log there.
// The installation's settings file of the test, naming the peer.
ISettingsAccess* PeerInstallation(plat::testing::TempDir& dir) {
  static std::unique_ptr<CIniSettings> installation;
  const std::string file = dir.File("zadoravo.ini");
  plat::WriteFileAtomic(file, std::string("[private]\nSwitchUserProgram=") + ZAD_SWITCH_USER_PEER +
                                  "\nPasswordChangeProgram=" + ZAD_PASSWORD_CHANGE_PEER + "\n");
  installation = std::make_unique<CIniSettings>(CFileSpec::FromNative(file));
  return installation.get();
}

LogOnContext PeerContext(plat::testing::TempDir& dir) {
  LogOnContext c;
  c.credentialFile = CFileSpec::FromNative(dir.File("auinfo.sec"));
  c.keyFile = CFileSpec::FromNative(dir.File("auinfo.key"));
  c.installation = PeerInstallation(dir);
  ::setenv("ZAD_PEER_LOG", dir.File("peer.log").c_str(), 1);
  ::setenv("ZAD_PEER_ACCOUNTS", dir.File("accounts").c_str(), 1);
  return c;
}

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
      {"a workgroup or another domain stored (the log-on takes none)", 3, CStr(u"ELSEWHERE-PC"), true},
      {"no folder (not needed)", 6, CStr(), true},
  };
  for (const Case& c : cases) {
    SAccountVariables w = v;
    if (c.index >= 0) w.text[c.index] = c.value;
    EXPECT_EQ(AccountVariablesPresent(w, running), c.present) << c.what;
  }
}

TEST_F(LogOnFixture, WithoutTheVariablesThePersonsStartRestartsAndEndsWithoutAnAccount) {
  plat::testing::TempDir dir;
  // A person who names themselves but does not run under the application
  // account gets no role: the program restarts; with no credential file the
  // account cannot log on, and the person declines to type its password.
  AccountVariables env({{0, "mallory"}, {2, "svc-zadoravo"}, {4, "ana"}, {5, "dev"}});
  LogOnContext c = PeerContext(dir);
  bool logOpened = false;
  c.openEventLog = [&] { return logOpened = true, 3; };
  std::vector<int> ended;
  c.endProgram = [&](int code) { ended.push_back(code); };
  EXPECT_FALSE(LogOnUser(c));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind(TextBefore(IDS_LOGON_LOGON_FAILED), 0), 0u) << CStr(shown[0]).ToUtf8();
  EXPECT_EQ(ended, std::vector<int>{1});
  EXPECT_FALSE(logOpened) << "the event log is opened only by the started instance";
  EXPECT_EQ(CAccountInfo::Instance().GetText(CAccountInfo::LoggedOnUser).Std(), u"mallory")
      << "the record is assigned from the variables, present or not";
  EXPECT_FALSE(CFileSpec::FromNative(dir.File("auinfo.sec")).FileExists()) << "no credential file is written";
  EXPECT_FALSE(CFileSpec::FromNative(dir.File("peer.log")).FileExists()) << "no account to log on: the switch-user program is not run";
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
  // The restart that started this instance waits on descriptor 3 for its word.
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const int readEnd = ::fcntl(ends[0], F_DUPFD, 50), writeEnd = ::fcntl(ends[1], F_DUPFD, 50);
  ::close(ends[0]);
  ::close(ends[1]);
  const int saved3 = ::dup(3);  // -1 when nothing is open there
  ASSERT_EQ(::dup2(writeEnd, 3), 3);
  ::close(writeEnd);
  ::setenv(kStartedFdVariable, "3", 1);
  EXPECT_TRUE(LogOnUser(c));
  EXPECT_EQ(std::getenv(kStartedFdVariable), nullptr);
  EXPECT_EQ(::fcntl(3, F_GETFD), -1) << "the descriptor is let go";
  if (saved3 >= 0) {
    ::dup2(saved3, 3);
    ::close(saved3);
  } else {
    ::close(3);  // so that the read below ends even when it was kept
  }
  std::string word;
  char chunk[64];
  for (ssize_t n; (n = ::read(readEnd, chunk, sizeof chunk)) > 0;) word.append(chunk, static_cast<size_t>(n));
  ::close(readEnd);
  EXPECT_EQ(word, kStartedMarker);
  EXPECT_TRUE(shown.empty());
  const CAccountInfo& r = CAccountInfo::Instance();
  EXPECT_EQ(r.GetText(CAccountInfo::LoggedOnUser).Std(), u"ann");
  EXPECT_EQ(r.GetText(CAccountInfo::AnalystGroup).Std(), u"lab-analysts");
  EXPECT_EQ(r.GetText(CAccountInfo::DeveloperGroup).Std(), u"lab-developers");
  EXPECT_EQ(r.GetText(CAccountInfo::RepositoryFolder).Std(), CFileSpec::FromNative(plat::ProgramDir()).GetFullPath().Std())
      << "an empty folder becomes the program's folder";
  EXPECT_EQ(r.GetStatus(), CAccountInfo::kNoRefusal);
  EXPECT_EQ(r.GetAccountType(), CAccountInfo::kAnalyst);

  // The analyst group left out in an instance that already runs under the
  // application account: a restart would start one that finds the same
  // record, again and again. It says so and ends, and nothing is run.
  ::unsetenv(GetAccountVariableName(4).ToUtf8().c_str());
  int ended = 0;
  c.installation = PeerInstallation(dir);
  c.endProgram = [&](int code) { ended = code; };
  EXPECT_FALSE(LogOnUser(c));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind(TextBefore(IDS_LOGON_RESTART_INCOMPLETE), 0), 0u) << CStr(shown[0]).ToUtf8();
  EXPECT_EQ(ended, 0) << "the start-up ends by its own answer";
  EXPECT_FALSE(CFileSpec::FromNative(dir.File("peer.log")).FileExists()) << "no restart: the switch-user program is not run";
  // Under another account the same record restarts, as a person's start does.
  shown.clear();
  ::setenv(GetAccountVariableName(2).ToUtf8().c_str(), "svc-zadoravo", 1);
  EXPECT_FALSE(LogOnUser(c));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind(TextBefore(IDS_LOGON_LOGON_FAILED), 0), 0u);
  EXPECT_EQ(ended, 1);
  CAccountInfo::Instance().SetEnvironment({});
  ResetLogFrontEndForTests();
}

TEST_F(LogOnFixture, TheRestartReadsTheCredentialFileAndADamagedOneEndsTheProgram) {
  plat::testing::TempDir dir;
  AccountVariables none({});
  LogOnContext c = PeerContext(dir);
  c.openEventLog = [] { return 3; };
  c.prompt = [&](CStr& user, CStr& password, CStr& domain) {
    user = u"svc-zadoravo";
    password = u"pw-1";
    domain = u"LABPC";
    return true;
  };
  std::vector<int> ended;
  c.endProgram = [&](int code) { ended.push_back(code); };
  CAccountInfo::Instance().Assign(u"", u"", u"", u"", u"zad-dev", u"zad-ana", u"");
  CStr u, p, d;
  ASSERT_TRUE(PromptAndStoreCredentials(c, u, p, d));
  EXPECT_TRUE(shown.empty());
  CAccountInfo::Instance().Reset();

  // The peer knows no such account: the log-on is refused and the person
  // does not try again.
  EXPECT_FALSE(LogOnUser(c));
  const CAccountInfo& r = CAccountInfo::Instance();
  EXPECT_EQ(r.GetText(CAccountInfo::ApplicationUser).Std(), u"svc-zadoravo") << "read from the credential file";
  EXPECT_EQ(r.GetText(CAccountInfo::DeveloperGroup).Std(), u"zad-dev");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find(u"1326"), std::u16string::npos) << CStr(shown[0]).ToUtf8();
  EXPECT_NE(shown[0].find(u"LABPC\\svc-zadoravo"), std::u16string::npos) << CStr(shown[0]).ToUtf8();
  EXPECT_EQ(ended, std::vector<int>{1});

  // A damaged credential file ends the program with its error code.
  shown.clear();
  ended.clear();
  c.keyFile = CFileSpec::FromNative(dir.File("other.key"));
  EXPECT_FALSE(LogOnUser(c));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find(u"10"), std::u16string::npos);  // kKeyMissing
  EXPECT_EQ(ended, std::vector<int>{1});
}

// Without a hook the program really ends, with exit code 1.
TEST_F(LogOnFixture, ADamagedCredentialFileEndsTheProcessWithExitCode1) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  plat::testing::TempDir dir;
  ASSERT_EQ(plat::WriteFileAtomic(dir.File("auinfo.sec"), "not a credential file"), 0);
  LogOnContext c = PeerContext(dir);
  plat::testing::ChildTempFolder childTemp;  // what the child leaves goes with it
  EXPECT_EXIT(RestartAsApplicationUser(c, CFileSpec::FromNative("/bin/true"), c.credentialFile),
              ::testing::ExitedWithCode(1), "");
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
  c.installation = PeerInstallation(dir);
  int ended = 0;
  c.endProgram = [&](int code) { ended = code; };
  EXPECT_FALSE(StartLogOnMode(c));
  EXPECT_EQ(ended, 1);
  CAccountInfo::Instance().SetEnvironment({});
  ResetLogFrontEndForTests();
}

namespace {

std::string Slurp(const std::string& path) {
  std::string data;
  plat::ReadFile(path, data);
  return data;
}

// The entries of one logged run's environment, in their order.
std::vector<std::string> LoggedEnvironment(const std::string& log, int run) {
  std::vector<std::string> out;
  size_t at = 0;
  for (int i = 0; i <= run; ++i) {
    at = log.find("\nenv: ", at);
    if (at == std::string::npos) return out;
    at += 6;
  }
  const std::string line = log.substr(at, log.find('\n', at) - at);
  for (size_t a = 0; a < line.size();) {
    size_t b = line.find(' ', a);
    if (b == std::string::npos) b = line.size();
    out.push_back(line.substr(a, b - a));
    a = b + 1;
  }
  return out;
}

}  // namespace

// A person's start: the stored password is refused, the person types the
// right one, which is stored; the account then logs on and the program is
// started under it with the account variables in front of the environment.
// The password only ever reaches the switch-user program's prompt.
TEST_F(LogOnFixture, TheRestartLogsTheAccountOnThroughItsPromptAndStartsTheProgram) {
  plat::testing::TempDir dir;
  AccountVariables none({});
  const std::string me = NAccounts::EffectiveUserName().ToUtf8();
  ASSERT_EQ(plat::WriteFileAtomic(dir.File("accounts"), me + ":Right pw-7\n"), 0);
  // The "program": writes what it was started with and says it ran.
  const std::string program = dir.File("started program.sh");
  ASSERT_EQ(plat::WriteFileAtomic(program,
                                  "#!/bin/sh\nenv > \"$ZAD_STARTED_OUT.tmp\"\nmv \"$ZAD_STARTED_OUT.tmp\" "
                                  "\"$ZAD_STARTED_OUT\"\nprintf '[zad-instance-started]' >&3\nexec 3>&-\n",
                                  0755),
            0);
  ::setenv("ZAD_STARTED_OUT", dir.File("started.env").c_str(), 1);
  // The person is the real user whatever USERNAME says; a shell start-up
  // file named in the environment does not reach the account's shell; the
  // conversation runs in the C locale and the program in the person's.
  ::setenv("USERNAME", "ann", 1);
  ::setenv("BASH_ENV", "/tmp/zad-not-run", 1);
  // Neither do paths the program would load code from, nor the person's own
  // values for the account variables or the start's descriptor.
  ::setenv("QT_PLUGIN_PATH", "/tmp/zad-plugins", 1);
  ::setenv("PYTHONPATH", "/tmp/zad-python", 1);
  ::setenv("VQX_LOGGEDIN_USER", "someone-else", 1);
  ::setenv("VQX_APPLICATION_USERDOMAIN", "OTHER", 1);
  ::setenv(kStartedFdVariable, "7", 1);
  const char* oldLocale = std::getenv("LC_ALL");
  const std::string savedLocale = oldLocale ? oldLocale : "";
  ::setenv("LC_ALL", "C.UTF-8", 1);
  LogOnContext c = PeerContext(dir);
  int prompts = 0;
  c.prompt = [&](CStr& user, CStr& password, CStr& domain) {
    ++prompts;
    EXPECT_EQ(user.ToUtf8(), me) << "the prompt is for the application account";
    password = u"Right pw-7";
    domain = u"LABGROUP";  // a workgroup name: the log-on takes no domain
    return true;
  };
  c.readPasswordExpiry = [](const CStr&) {
    NSecurity::SPasswordExpiry e;
    e.known = true;
    e.never = true;
    return e;
  };
  std::vector<int> ended;
  c.endProgram = [&](int code) { ended.push_back(code); };
  CAccountInfo::Instance().Assign(u"", u"", CStr::FromUtf8(me), u"", u"lab-dev", u"lab-ana", u"/srv/repo");
  {
    CStr u = CStr::FromUtf8(me), p, d;
    auto first = c.prompt;
    c.prompt = [](CStr&, CStr& password, CStr&) { return password = u"Wrong pw", true; };
    ASSERT_TRUE(PromptAndStoreCredentials(c, u, p, d));
    c.prompt = first;
  }
  CAccountInfo::Instance().Reset();
  std::vector<int> answers;
  SetAccountMessageBoxHandler([&](const CStr& text, int type) {
    shown.push_back(text.Std());
    answers.push_back(type);
    return kIdYes;
  });

  ASSERT_TRUE(RestartAsApplicationUser(c, CFileSpec::FromNative(program), c.credentialFile));
  EXPECT_TRUE(ended.empty());
  EXPECT_EQ(prompts, 1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find(u"1326"), std::u16string::npos) << "the refused log-on, asked as a question";
  EXPECT_EQ(answers[0] & 0x0F, 4) << "Yes/No";

  // Three runs of the peer: the refused log-on, the log-on, the start.
  const std::string log = Slurp(dir.File("peer.log"));
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 6) << log;
  EXPECT_EQ(log.find("Right pw-7"), std::string::npos) << "no password on a command line or in an environment";
  EXPECT_EQ(log.find("Wrong pw"), std::string::npos);
  EXPECT_NE(log.find("run: [-m] [-s] [/bin/sh] [-c] [LC_ALL='C.UTF-8' ZAD_STARTED_FD=3 /usr/bin/setsid -w '" + program +
                     "'"),
            std::string::npos)
      << log;
  for (const char* name : {"BASH_ENV", "QT_PLUGIN_PATH", "PYTHONPATH", "ZAD_STARTED_FD=7"})
    EXPECT_EQ(log.find(name), std::string::npos) << name << "\n" << log;
  EXPECT_EQ(log.find("LC_ALL=C.UTF-8"), std::string::npos) << "the switch-user program talks in the C locale";
  EXPECT_NE(log.find(" LC_ALL=C\n"), std::string::npos) << log;
  const std::vector<std::string> env = LoggedEnvironment(log, 2);
  ASSERT_GE(env.size(), 8u) << log;
  for (const std::string& e : env) {
    EXPECT_EQ(e.find("someone-else"), std::string::npos) << "the person's own value is not inherited";
    EXPECT_NE(e, "VQX_APPLICATION_USERDOMAIN=OTHER");
  }
  const std::vector<std::string> front(env.begin(), env.begin() + 7);
  const std::vector<std::string> expected = {"VQX_CUSTOM_REPO_DIR=/srv/repo",
                                             "VQX_CONFIRM_ANALYST_GROUP=lab-ana",
                                             "VQX_CONFIRM_DEVELOPER_GROUP=lab-dev",
                                             "VQX_APPLICATION_USERDOMAIN=LABGROUP",
                                             "VQX_APPLICATION_USER=" + me,
                                             "VQX_LOGGEDIN_USERDOMAIN=" + NAccounts::ComputerName().ToUtf8(),
                                             "VQX_LOGGEDIN_USER=" + NAccounts::RealUserName().ToUtf8()};
  EXPECT_EQ(front, expected);
  EXPECT_NE(std::find(env.begin(), env.end(), "USER=" + me), env.end()) << "the account's own values follow";

  // The start counted only once the program said it came up, which it did
  // after writing what it got.
  const std::string started = Slurp(dir.File("started.env"));
  EXPECT_NE(started.find("VQX_LOGGEDIN_USER=" + NAccounts::RealUserName().ToUtf8() + "\n"), std::string::npos)
      << started;
  EXPECT_NE(started.find("VQX_CONFIRM_ANALYST_GROUP=lab-ana\n"), std::string::npos) << started;
  EXPECT_NE(started.find("LC_ALL=C.UTF-8\n"), std::string::npos) << started;
  EXPECT_EQ(started.find("QT_PLUGIN_PATH"), std::string::npos) << started;
  // Exactly one entry per account variable reached the program.
  std::vector<std::pair<int, std::string>> values;
  for (int i = 0; i < 7; ++i) {
    const std::string key = GetAccountVariableName(i).ToUtf8() + "=";
    size_t count = 0, at = 0;
    std::string value;
    for (size_t line = 0; line < started.size(); line = started.find('\n', line) + 1) {
      if (started.compare(line, key.size(), key) == 0) {
        ++count;
        at = line + key.size();
        value = started.substr(at, started.find('\n', at) - at);
      }
      if (started.find('\n', line) == std::string::npos) break;
    }
    EXPECT_EQ(count, 1u) << key;
    values.emplace_back(i, value);
  }
  EXPECT_EQ(values[0].second, NAccounts::RealUserName().ToUtf8());
  // The instance started with them counts them, whatever domain was stored:
  // it does not restart once more.
  ::unsetenv(kStartedFdVariable);
  ::unsetenv("VQX_APPLICATION_USERDOMAIN");
  ::unsetenv("VQX_LOGGEDIN_USER");
  {
    AccountVariables asStarted(values);
    EXPECT_TRUE(AccountVariablesPresent(ReadAccountVariables(), NAccounts::EffectiveUserName()));
  }
  ::unsetenv("QT_PLUGIN_PATH");
  ::unsetenv("PYTHONPATH");
  ::unsetenv("USERNAME");
  ::unsetenv("BASH_ENV");
  if (oldLocale) ::setenv("LC_ALL", savedLocale.c_str(), 1);
  else ::unsetenv("LC_ALL");
  ::unsetenv("ZAD_STARTED_OUT");
}

// The start refused (the account's password changed meanwhile): asked again,
// No lets the person type it, a failed prompt ends the program; any other
// failure says 3688 and ends it; an environment too large says 3701.
TEST_F(LogOnFixture, TheRestartsFailuresEndTheProgramWithExitCode1) {
  plat::testing::TempDir dir;
  AccountVariables none({});
  const std::string me = NAccounts::EffectiveUserName().ToUtf8();
  LogOnContext c = PeerContext(dir);
  c.readPasswordExpiry = [](const CStr&) {
    NSecurity::SPasswordExpiry e;
    e.known = e.never = true;
    return e;
  };
  std::vector<int> ended;
  c.endProgram = [&](int code) { ended.push_back(code); };
  c.prompt = [&](CStr&, CStr& password, CStr&) { return password = u"pw", true; };
  CStr u = CStr::FromUtf8(me), p, d;
  ASSERT_TRUE(PromptAndStoreCredentials(c, u, p, d));
  int prompts = 0;
  std::string promptedUser;
  c.prompt = [&](CStr& user, CStr&, CStr&) {
    promptedUser = user.ToUtf8();
    return ++prompts, false;
  };
  std::vector<int> types;
  int answer = kIdNo;
  SetAccountMessageBoxHandler([&](const CStr& text, int type) {
    shown.push_back(text.Std());
    types.push_back(type);
    return answer;
  });
  struct Case {
    const char* mode;
    unsigned message;
    int code;
  } cases[] = {{"start-refused", IDS_LOGON_START_RETRY, 1326}, {"start-fails", IDS_LOGON_START_FAILED, 126}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.mode);
    shown.clear();
    ended.clear();
    prompts = 0;
    ASSERT_EQ(plat::WriteFileAtomic(dir.File("accounts"), me + ":pw:" + k.mode + "\n"), 0);
    EXPECT_FALSE(RestartAsApplicationUser(c, CFileSpec::FromNative("/bin/true"), c.credentialFile));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind(TextBefore(k.message), 0), 0u) << CStr(shown[0]).ToUtf8();
    EXPECT_NE(shown[0].find(CStr::FromUtf8(std::to_string(k.code)).Std()), std::u16string::npos);
    EXPECT_EQ(ended, std::vector<int>{1});
    EXPECT_EQ(prompts, k.message == IDS_LOGON_START_RETRY ? 1 : 0) << "No lets the person type the password";
    if (prompts) {
      EXPECT_EQ(promptedUser, me) << "the prompt names the account, which cannot be typed there";
    }
  }
  // Yes tries again: the second try is refused too, No then ends it.
  shown.clear();
  ended.clear();
  ASSERT_EQ(plat::WriteFileAtomic(dir.File("accounts"), me + ":pw:start-refused\n"), 0);
  int asked = 0;
  SetAccountMessageBoxHandler([&](const CStr& text, int) {
    shown.push_back(text.Std());
    return ++asked == 1 ? kIdYes : kIdNo;
  });
  EXPECT_FALSE(RestartAsApplicationUser(c, CFileSpec::FromNative("/bin/true"), c.credentialFile));
  EXPECT_EQ(shown.size(), 2u);
  EXPECT_EQ(ended, std::vector<int>{1});

  // The system asks for a new password at the log-on: the renewal gives it
  // one, and when the system refuses that change the program ends with
  // 3696 (not the log-on's question, which typing the same password again
  // could never pass), the stored password kept.
  shown.clear();
  ended.clear();
  ASSERT_EQ(plat::WriteFileAtomic(dir.File("accounts"), me + ":pw:must-change\n"), 0);
  SetAccountMessageBoxHandler([&](const CStr& text, int) {
    shown.push_back(text.Std());
    return kIdNo;
  });
  const std::string storedBefore = Slurp(c.credentialFile.NativePath());
  const int promptsBefore = prompts;
  EXPECT_FALSE(RestartAsApplicationUser(c, CFileSpec::FromNative("/bin/true"), c.credentialFile));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind(TextBefore(IDS_LOGON_CHANGE_FAILED), 0), 0u) << CStr(shown[0]).ToUtf8();
  EXPECT_EQ(ended, std::vector<int>{1});
  EXPECT_EQ(prompts, promptsBefore) << "nobody is asked to type the password again";
  EXPECT_EQ(Slurp(c.credentialFile.NativePath()), storedBefore);

  // An inherited environment that fills the block leaves no room for the
  // account variables.
  shown.clear();
  ended.clear();
  ASSERT_EQ(plat::WriteFileAtomic(dir.File("accounts"), me + ":pw\n"), 0);
  // Entries of 60 characters: the inherited part ends less than 60 short of
  // the limit, and the account variables are longer than that.
  std::vector<std::string> fill;
  for (int i = 0; i < 90; ++i) fill.push_back("ZAD_FILL_" + std::to_string(100 + i));
  for (const std::string& name : fill) ::setenv(name.c_str(), std::string(47, 'f').c_str(), 1);
  EXPECT_FALSE(RestartAsApplicationUser(c, CFileSpec::FromNative("/bin/true"), c.credentialFile));
  for (const std::string& name : fill) ::unsetenv(name.c_str());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], CStr(IDS_LOGON_ENVIRONMENT_TOO_LARGE).Std());
  EXPECT_EQ(ended, std::vector<int>{1});
}

// The command that starts the program quotes its path for the shell.
TEST(LogOnRestart, TheStartCommandQuotesThePathAndTheSystemsProgramIsTheDefault) {
  EXPECT_EQ(GetSwitchUserProgram(nullptr), kDefaultSwitchUserProgram);
  plat::testing::TempDir dir;
  EXPECT_EQ(GetSwitchUserProgram(PeerInstallation(dir)), ZAD_SWITCH_USER_PEER);
  EXPECT_EQ(DetachedStartCommand("/opt/lab's tools/zadoravo"),
            "unset LC_ALL; ZAD_STARTED_FD=3 /usr/bin/setsid -w '/opt/lab'\\''s tools/zadoravo' 3>&1 </dev/null "
            ">/dev/null 2>&1 & wait $!; echo \"[zad-instance-ended $?]\"");
  EXPECT_EQ(DetachedStartCommand("/p", std::string("de_DE.UTF-8")).rfind("LC_ALL='de_DE.UTF-8' ZAD_STARTED_FD=3 ", 0),
            0u);
  int error = 0;
  EXPECT_TRUE(InheritedEnvironmentFor(u"no-such-account-zad", error).empty());
  EXPECT_NE(error, 0);
}

// The roads on which typing the password again cannot help end with the
// start failure, once: an account that may not log on, a second question
// nobody can answer, a switch-user program that is missing or named
// relatively, an instance that ends before it says it came up.
TEST_F(LogOnFixture, FailuresThatNoPasswordMendsEndTheRestartAtOnce) {
  plat::testing::TempDir dir;
  AccountVariables none({});
  const std::string me = NAccounts::EffectiveUserName().ToUtf8();
  LogOnContext c = PeerContext(dir);
  c.readPasswordExpiry = [](const CStr&) {
    NSecurity::SPasswordExpiry e;
    e.known = e.never = true;
    return e;
  };
  std::vector<int> ended;
  c.endProgram = [&](int code) { ended.push_back(code); };
  c.prompt = [&](CStr&, CStr& password, CStr&) { return password = u"pw", true; };
  CStr u = CStr::FromUtf8(me), p, d;
  ASSERT_TRUE(PromptAndStoreCredentials(c, u, p, d));
  int prompts = 0;
  c.prompt = [&](CStr&, CStr&, CStr&) { return ++prompts, false; };
  SetAccountMessageBoxHandler([&](const CStr& text, int) {
    shown.push_back(text.Std());
    return kIdNo;
  });
  const std::string endsAtOnce = dir.File("ends at once.sh");
  ASSERT_EQ(plat::WriteFileAtomic(endsAtOnce, "#!/bin/sh\nexit 3\n", 0755), 0);
  struct Case {
    const char* name;
    std::string mode, program, switchUser;
    unsigned message;
    int code;
  } cases[] = {
      {"the account's shell refuses", "nologin", "/bin/true", ZAD_SWITCH_USER_PEER, IDS_LOGON_START_FAILED, 1},
      {"a verification code is asked", "code-prompt", "/bin/true", ZAD_SWITCH_USER_PEER, IDS_LOGON_START_FAILED,
       kPromptNotAnswered},
      {"no switch-user program", "", "/bin/true", dir.File("no such program"), IDS_LOGON_START_FAILED, 127},
      {"the instance ends with a status", "", endsAtOnce, ZAD_SWITCH_USER_PEER, IDS_LOGON_START_ENDED, 3},
      {"the instance ends without a word", "", "/bin/true", ZAD_SWITCH_USER_PEER, IDS_LOGON_START_ENDED,
       kStartNotConfirmed},
      {"an expiry warning is no question", "expiry-warning", "/bin/true", ZAD_SWITCH_USER_PEER,
       IDS_LOGON_START_ENDED, kStartNotConfirmed},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    shown.clear();
    ended.clear();
    prompts = 0;
    ASSERT_EQ(plat::WriteFileAtomic(dir.File("accounts"), me + ":pw" + (k.mode.empty() ? "" : ":" + k.mode) + "\n"),
              0);
    ASSERT_EQ(plat::WriteFileAtomic(dir.File("zadoravo.ini"), "[private]\nSwitchUserProgram=" + k.switchUser + "\n"),
              0);
    CIniSettings installation(CFileSpec::FromNative(dir.File("zadoravo.ini")));
    c.installation = &installation;
    EXPECT_FALSE(RestartAsApplicationUser(c, CFileSpec::FromNative(k.program), c.credentialFile));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind(TextBefore(k.message), 0), 0u) << CStr(shown[0]).ToUtf8();
    const std::u16string code = CStr::FromUtf8(std::to_string(k.code)).Std();
    EXPECT_TRUE(shown[0].find(u"(status " + code + u")") != std::u16string::npos ||
                shown[0].find(u"(error " + code + u")") != std::u16string::npos)
        << CStr(shown[0]).ToUtf8();
    EXPECT_EQ(ended, std::vector<int>{1});
    EXPECT_EQ(prompts, 0);
  }

  // A switch-user program named relatively is not looked for at all.
  shown.clear();
  ended.clear();
  ::unlink(dir.File("peer.log").c_str());
  ASSERT_EQ(plat::WriteFileAtomic(dir.File("zadoravo.ini"), "[private]\nSwitchUserProgram=su\n"), 0);
  CIniSettings relative(CFileSpec::FromNative(dir.File("zadoravo.ini")));
  c.installation = &relative;
  EXPECT_FALSE(RestartAsApplicationUser(c, CFileSpec::FromNative("/bin/true"), c.credentialFile));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind(TextBefore(IDS_LOGON_SWITCH_USER_NOT_ABSOLUTE), 0), 0u) << CStr(shown[0]).ToUtf8();
  EXPECT_EQ(ended, std::vector<int>{1});
  EXPECT_EQ(RunAsUser("su", CStr::FromUtf8(me), u"pw", "exit 0", {}).error, kSwitchUserNotAbsolute);
  EXPECT_FALSE(CFileSpec::FromNative(dir.File("peer.log")).FileExists());
}

// A descriptor this process holds open does not reach the account's
// programs, and an expiry warning after the answer lets the run go on.
TEST_F(LogOnFixture, TheSwitchUserProgramGetsNoOpenDescriptorAndAWarningIsNoQuestion) {
  plat::testing::TempDir dir;
  const std::string me = NAccounts::EffectiveUserName().ToUtf8();
  PeerContext(dir);
  ASSERT_EQ(plat::WriteFileAtomic(dir.File("accounts"), me + ":pw:expiry-warning\n"), 0);
  const int file = ::open(dir.File("accounts").c_str(), O_RDONLY);
  ASSERT_GE(file, 0);
  const int open = ::fcntl(file, F_DUPFD, 40);  // without close-on-exec
  ::close(file);
  ASSERT_GE(open, 40);
  const std::string fds = dir.File("fds");
  const SSwitchUserResult r = RunAsUser(ZAD_SWITCH_USER_PEER, CStr::FromUtf8(me), u"pw",
                                        "ls /proc/self/fd > '" + fds + "'; exit 0",
                                        {"PATH=/usr/bin:/bin", "ZAD_PEER_ACCOUNTS=" + dir.File("accounts")});
  ::close(open);
  EXPECT_EQ(r.error, 0);
  EXPECT_TRUE(r.passwordAsked);
  std::string listed = Slurp(fds);
  std::vector<std::string> names;
  for (size_t at = 0; at < listed.size();) {
    const size_t end = listed.find('\n', at);
    names.push_back(listed.substr(at, end - at));
    at = end == std::string::npos ? listed.size() : end + 1;
  }
  // 0 to 2, and the one ls opens to list them.
  EXPECT_LE(names.size(), 4u) << listed;
  EXPECT_EQ(std::find(names.begin(), names.end(), std::to_string(open)), names.end()) << listed;
}

// Where the switch-user program asks no password (the super-user calls it,
// or the system trusts the caller), the log-on and the start still count:
// the start's word comes without a question before it.
TEST_F(LogOnFixture, TheRestartStartsTheProgramWhenNoPasswordIsAsked) {
  plat::testing::TempDir dir;
  AccountVariables none({});
  const std::string me = NAccounts::EffectiveUserName().ToUtf8();
  ASSERT_EQ(plat::WriteFileAtomic(dir.File("accounts"), me + ":unused:no-password\n"), 0);
  const std::string program = dir.File("started.sh");
  ASSERT_EQ(plat::WriteFileAtomic(program,
                                  "#!/bin/sh\necho ran > \"$ZAD_STARTED_OUT\"\nprintf '[zad-instance-started]' >&3\n"
                                  "exec 3>&-\n",
                                  0755),
            0);
  ::setenv("ZAD_STARTED_OUT", dir.File("ran").c_str(), 1);
  LogOnContext c = PeerContext(dir);
  c.readPasswordExpiry = [](const CStr&) {
    NSecurity::SPasswordExpiry e;
    e.known = e.never = true;
    return e;
  };
  std::vector<int> ended;
  c.endProgram = [&](int code) { ended.push_back(code); };
  c.prompt = [&](CStr&, CStr& password, CStr&) { return password = u"pw", true; };
  CStr u = CStr::FromUtf8(me), p, d;
  ASSERT_TRUE(PromptAndStoreCredentials(c, u, p, d));

  const SSwitchUserResult logon = RunAsUser(ZAD_SWITCH_USER_PEER, CStr::FromUtf8(me), u"pw", "exit 0",
                                            {"ZAD_PEER_ACCOUNTS=" + dir.File("accounts")});
  EXPECT_EQ(logon.error, 0);
  EXPECT_FALSE(logon.passwordAsked);

  EXPECT_TRUE(RestartAsApplicationUser(c, CFileSpec::FromNative(program), c.credentialFile));
  EXPECT_TRUE(shown.empty()) << (shown.empty() ? "" : CStr(shown[0]).ToUtf8());
  EXPECT_TRUE(ended.empty());
  EXPECT_EQ(Slurp(dir.File("ran")), "ran\n") << "the program ran before it said so";
  ::unsetenv("ZAD_STARTED_OUT");
}

// The credential prompt of the restart checks each typed password through
// the switch-user program, as the account's log-on is made: the person's
// process cannot check another account's password itself. A wrong try is
// said and asked again with the refusal's code; the right one is stored and
// the account then logs on with it.
TEST_F(LogOnFixture, TheRestartsPromptChecksThePasswordThroughTheSwitchUserProgram) {
  plat::testing::TempDir dir;
  AccountVariables none({});
  const std::string me = NAccounts::EffectiveUserName().ToUtf8();
  ASSERT_EQ(plat::WriteFileAtomic(dir.File("accounts"), me + ":Right pw\n"), 0);
  LogOnContext c = PeerContext(dir);
  c.readPasswordExpiry = [](const CStr&) {
    NSecurity::SPasswordExpiry e;
    e.known = e.never = true;
    return e;
  };
  std::vector<int> ended;
  c.endProgram = [&](int code) { ended.push_back(code); };
  // The stored password is wrong; the dialog's tries: wrong, then right.
  c.prompt = [&](CStr&, CStr& password, CStr&) { return password = u"Stale pw", true; };
  CStr u = CStr::FromUtf8(me), p, d;
  ASSERT_TRUE(PromptAndStoreCredentials(c, u, p, d));
  std::vector<int> lastErrors;
  std::vector<std::string> typed = {"Wrong pw", "Right pw"};
  CredentialDialog dialog = [&](CStr&, CStr& password, int lastError) {
    lastErrors.push_back(lastError);
    if (lastErrors.size() > typed.size()) return kPromptCancelled;
    password = CStr::FromUtf8(typed[lastErrors.size() - 1]);
    return 0;
  };
  c.prompt = [&](CStr& user, CStr& password, CStr& domain) {
    return PromptForCredentials(user, password, domain, dialog, CStr(), SwitchUserPasswordCheck(c.installation));
  };
  SetAccountMessageBoxHandler([&](const CStr& text, int) {
    shown.push_back(text.Std());
    return kIdYes;
  });
  const std::string program = dir.File("started.sh");
  ASSERT_EQ(plat::WriteFileAtomic(program, "#!/bin/sh\nprintf '[zad-instance-started]' >&3\n", 0755), 0);
  EXPECT_TRUE(RestartAsApplicationUser(c, CFileSpec::FromNative(program), c.credentialFile));
  EXPECT_TRUE(ended.empty());
  EXPECT_EQ(lastErrors, (std::vector<int>{0, kLogonFailure})) << "the second try is told why the first failed";
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].rfind(TextBefore(IDS_LOGON_LOGON_FAILED), 0), 0u) << "the stored password, refused";
  EXPECT_EQ(shown[1].rfind(TextBefore(IDS_AUTH_WRONG_PASSWORD), 0), 0u) << CStr(shown[1]).ToUtf8();
  // The refused log-on, two checks, the log-on, the start.
  const std::string log = Slurp(dir.File("peer.log"));
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 10) << log;
  EXPECT_EQ(log.find("Right pw"), std::string::npos);

  // Checked directly: right, wrong, no account named.
  int status = -1;
  EXPECT_TRUE(CheckPasswordBySwitchUser(c.installation, CStr::FromUtf8(me), u"Right pw", &status));
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(CheckPasswordBySwitchUser(c.installation, CStr::FromUtf8(me), u"Right pw ", &status));
  EXPECT_EQ(status, kLogonFailure);
  EXPECT_FALSE(CheckPasswordBySwitchUser(c.installation, CStr(), u"Right pw", &status));
  EXPECT_EQ(status, kLogonFailure);
  // A right password the system wants changed now passes; the check itself
  // changes nothing.
  ASSERT_EQ(plat::WriteFileAtomic(dir.File("accounts"), me + ":Right pw:forced-change\n"), 0);
  EXPECT_TRUE(CheckPasswordBySwitchUser(c.installation, CStr::FromUtf8(me), u"Right pw", &status));
  EXPECT_EQ(status, kPasswordMustChange);
  EXPECT_FALSE(CheckPasswordBySwitchUser(c.installation, CStr::FromUtf8(me), u"Wrong pw", &status));
  EXPECT_EQ(status, kLogonFailure);
  EXPECT_EQ(Slurp(dir.File("accounts")), me + ":Right pw:forced-change\n");
  // Asked for the password once more by a further check, not for a new one
  // (a question that only holds "new" inside a word, "renewal"):
  // refused, not taken for a password that must change.
  ASSERT_EQ(plat::WriteFileAtomic(dir.File("accounts"), me + ":Right pw:asks-again\n"), 0);
  EXPECT_FALSE(CheckPasswordBySwitchUser(c.installation, CStr::FromUtf8(me), u"Right pw", &status));
  EXPECT_EQ(status, kLogonFailure);
}

namespace {

// What the credential file holds, read back with the test's key.
std::array<CStr, 6> StoredCredentials(const LogOnContext& c) {
  std::array<CStr, 6> values;
  int32_t error = 0;
  CCryptoLibrary(c.keyFile).Decrypt(c.credentialFile, values, error);
  EXPECT_EQ(error, 0);
  return values;
}

NSecurity::SPasswordExpiry ExpiresIn(int64_t seconds) {
  NSecurity::SPasswordExpiry e;
  e.known = true;
  e.expires = static_cast<int64_t>(::time(nullptr)) + seconds;
  return e;
}

// A restart whose account's password falls due: the account, its stored
// password and the groups in the credential file, the program a script that
// says it came up.
struct RenewalRestart {
  plat::testing::TempDir dir;
  std::string me = NAccounts::EffectiveUserName().ToUtf8();
  LogOnContext c;
  std::vector<int> ended;
  std::string program;
  explicit RenewalRestart(const std::string& accountLine) {
    c = PeerContext(dir);
    c.endProgram = [this](int code) { ended.push_back(code); };
    EXPECT_EQ(plat::WriteFileAtomic(dir.File("accounts"), me + ":" + accountLine + "\n"), 0);
    c.prompt = [](CStr&, CStr& password, CStr&) { return password = u"Old pw-1", true; };
    CAccountInfo::Instance().Assign(u"", u"", CStr::FromUtf8(me), u"", u"lab-dev", u"lab-ana", u"/srv/repo");
    CStr u = CStr::FromUtf8(me), p, d;
    EXPECT_TRUE(PromptAndStoreCredentials(c, u, p, d));
    CAccountInfo::Instance().Reset();
    c.prompt = nullptr;
    program = dir.File("started.sh");
    EXPECT_EQ(plat::WriteFileAtomic(program, "#!/bin/sh\nprintf '[zad-instance-started]' >&3\n", 0755), 0);
  }
  bool Restart() { return RestartAsApplicationUser(c, CFileSpec::FromNative(program), c.credentialFile); }
  std::string Log() { return Slurp(dir.File("peer.log")); }
};

}  // namespace

// The person's process cannot change the application account's password
// itself: the renewal logs the account on with its old password and runs
// the system's password-change program as the account, answering its
// questions on the terminal. The new password (20 random characters) is
// stored, and the program then starts under the account with it.
TEST_F(LogOnFixture, TheRestartRenewsAPasswordThatFallsDueAsTheAccountAndStartsWithTheNewOne) {
  RenewalRestart t("Old pw-1");
  t.c.readPasswordExpiry = [](const CStr&) { return ExpiresIn(172'800); };
  ASSERT_TRUE(t.Restart());
  EXPECT_TRUE(t.ended.empty());
  ASSERT_EQ(shown.size(), 1u);
  CStr renewed(IDS_LOGON_PASSWORD_RENEWED);
  renewed.ReplaceAll(CStr(u"%s"), CStr::FromUtf8(t.me));
  EXPECT_EQ(shown[0], renewed.Std());

  const std::array<CStr, 6> stored = StoredCredentials(t.c);
  EXPECT_EQ(stored[0].ToUtf8(), t.me);
  const std::string fresh = stored[1].ToUtf8();
  EXPECT_EQ(fresh.size(), 20u);
  EXPECT_NE(fresh, "Old pw-1");
  EXPECT_EQ(stored[3].Std(), u"lab-dev");
  EXPECT_EQ(stored[4].Std(), u"lab-ana");
  EXPECT_EQ(stored[5].Std(), u"/srv/repo");
  // The stand-in took the old password, got the new one twice alike and
  // made it the account's.
  EXPECT_EQ(Slurp(t.dir.File("accounts")), t.me + ":" + fresh + "\n");

  // The log-on, the change (the program run as the account, by its absolute
  // path), the start; the start was let through with the new password only.
  const std::string log = t.Log();
  EXPECT_NE(log.find("[-c] [exec '" + std::string(ZAD_PASSWORD_CHANGE_PEER) + "'] [--] [" + t.me + "]"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("\npasswd:\n"), std::string::npos) << log;
  EXPECT_NE(log.find("[-c] [unset LC_ALL; ZAD_STARTED_FD=3 /usr/bin/setsid -w '" + t.program + "'"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("Old pw-1"), std::string::npos) << "no password on a command line or in an environment";
  EXPECT_EQ(log.find(fresh), std::string::npos);
}

// An expired password: the system's switch-user program makes the account
// change it at the switch, before it runs anything. That change is the
// renewal: the new password is stored and 3670 said, and the password-change
// program is not run after it (it would ask for the old password again and
// fail, leaving the account with a password nobody knows). On the restart
// the switch of the log-on itself meets the demand and the renewal follows,
// whatever the dates say; the renewal timer meets it at its own switch.
TEST_F(LogOnFixture, AChangeForcedAtTheSwitchIsTheRenewalAndItsPasswordIsStored) {
  for (const bool atRestart : {true, false}) {
    SCOPED_TRACE(atRestart ? "restart" : "renewal timer");
    shown.clear();
    RenewalRestart t("Old pw-1:forced-change");
    t.c.readPasswordExpiry = [atRestart](const CStr&) { return ExpiresIn(atRestart ? 30 * 86'400 : -3'600); };
    if (atRestart) {
      ASSERT_TRUE(t.Restart());
    } else {
      CAccountInfo::Instance().Assign(u"ann", u"LABPC", CStr::FromUtf8(t.me), u"", u"lab-dev", u"lab-ana",
                                      u"/srv/repo");
      LoadCredentials(t.c, CAccountInfo::Instance());
    }
    EXPECT_TRUE(t.ended.empty());
    ASSERT_EQ(shown.size(), 1u);
    CStr renewed(IDS_LOGON_PASSWORD_RENEWED);
    renewed.ReplaceAll(CStr(u"%s"), CStr::FromUtf8(t.me));
    EXPECT_EQ(shown[0], renewed.Std());
    const std::array<CStr, 6> stored = StoredCredentials(t.c);
    const std::string fresh = stored[1].ToUtf8();
    EXPECT_EQ(fresh.size(), 20u);
    EXPECT_EQ(stored[3].Std(), u"lab-dev");
    EXPECT_EQ(stored[5].Std(), u"/srv/repo");
    // The account's password now is the stored one.
    EXPECT_EQ(Slurp(t.dir.File("accounts")), t.me + ":" + fresh + "\n");
    const std::string log = t.Log();
    EXPECT_EQ(log.find("\npasswd:"), std::string::npos) << "the change program is not run again\n" << log;
    EXPECT_EQ(log.find("setsid") != std::string::npos, atRestart) << log;
    EXPECT_EQ(log.find(fresh), std::string::npos);
  }

  // A stored password that is no longer the account's, and the account's
  // own one expired: the person types it at the restart's prompt, the check
  // lets it through, and the restart renews it and starts with the new one.
  {
    shown.clear();
    RenewalRestart t("Typed pw:forced-change");
    t.c.readPasswordExpiry = [](const CStr&) { return ExpiresIn(30 * 86'400); };
    int tries = 0;
    CredentialDialog dialog = [&](CStr&, CStr& password, int) {
      if (++tries > 1) return kPromptCancelled;
      password = u"Typed pw";
      return 0;
    };
    t.c.prompt = [&](CStr& user, CStr& password, CStr& domain) {
      return PromptForCredentials(user, password, domain, dialog, CStr(), SwitchUserPasswordCheck(t.c.installation));
    };
    SetAccountMessageBoxHandler([&](const CStr& text, int) {
      shown.push_back(text.Std());
      return kIdYes;
    });
    ASSERT_TRUE(t.Restart());
    EXPECT_TRUE(t.ended.empty());
    EXPECT_EQ(tries, 1);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].rfind(TextBefore(IDS_LOGON_LOGON_FAILED), 0), 0u) << "the stale stored password";
    EXPECT_EQ(shown[1].rfind(TextBefore(IDS_LOGON_PASSWORD_RENEWED), 0), 0u) << CStr(shown[1]).ToUtf8();
    const std::string fresh = StoredCredentials(t.c)[1].ToUtf8();
    EXPECT_EQ(fresh.size(), 20u);
    EXPECT_EQ(Slurp(t.dir.File("accounts")), t.me + ":" + fresh + "\n");
    SetAccountMessageBoxHandler([this](const CStr& text, int) {
      shown.push_back(text.Std());
      return kIdOk;
    });
  }

  // A change program that made the change but ended badly all the same:
  // the account logs on with the new password, so the change counts and
  // the new password is stored (counted as refused, it would be lost).
  {
    shown.clear();
    RenewalRestart t("Old pw-1:change-kept-fails");
    t.c.readPasswordExpiry = [](const CStr&) { return ExpiresIn(-3'600); };
    CStr password(u"Old pw-1");
    EXPECT_TRUE(RenewApplicationUserPassword(t.c, CStr::FromUtf8(t.me), password, u"", u"lab-dev", u"lab-ana"));
    EXPECT_TRUE(t.ended.empty());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind(TextBefore(IDS_LOGON_PASSWORD_RENEWED), 0), 0u) << CStr(shown[0]).ToUtf8();
    EXPECT_EQ(password.GetLength(), 20);
    EXPECT_EQ(StoredCredentials(t.c)[1].Std(), password.Std());
    EXPECT_EQ(Slurp(t.dir.File("accounts")), t.me + ":" + password.ToUtf8() + "\n");
  }

  // Where the system refuses the change it forces, nothing is stored and
  // the program ends with 3696.
  shown.clear();
  RenewalRestart t("Old pw-1:must-change");
  t.c.readPasswordExpiry = [](const CStr&) { return ExpiresIn(-3'600); };
  const std::string credentials = Slurp(t.dir.File("auinfo.sec"));
  CStr password(u"Old pw-1");
  EXPECT_FALSE(RenewApplicationUserPassword(t.c, CStr::FromUtf8(t.me), password, u"", u"lab-dev", u"lab-ana"));
  EXPECT_EQ(t.ended, std::vector<int>{1});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind(TextBefore(IDS_LOGON_CHANGE_FAILED), 0), 0u) << CStr(shown[0]).ToUtf8();
  EXPECT_EQ(Slurp(t.dir.File("auinfo.sec")), credentials);
  EXPECT_EQ(password.Std(), u"Old pw-1");
}

// A date "days" from today as the password-change program's status line
// gives it, ISO or American.
std::string StatusDate(int days, bool american = false) {
  const time_t when = ::time(nullptr) + static_cast<time_t>(days) * 86'400;
  struct tm t {};
  ::gmtime_r(&when, &t);
  char text[16];
  std::strftime(text, sizeof text, american ? "%m/%d/%Y" : "%Y-%m-%d", &t);
  return text;
}

// When the restart renews: an expiry in the past or less than two days and
// one second ahead; a later one, or a password that never expires, is left
// alone (the change program is not run, nothing is written). Where this
// process cannot read the system's password file, the account's own
// password-change program tells the dates (last change and maximum age).
TEST_F(LogOnFixture, TheRestartRenewsOnlyWhatFallsDue) {
  struct Case {
    const char* what;
    NSecurity::SPasswordExpiry expiry;
    std::string status;  // the account's status line after its name and state; empty: not asked
    bool renewed;
  };
  NSecurity::SPasswordExpiry never, unknown;
  never.known = never.never = true;
  const Case cases[] = {
      {"expired an hour ago", ExpiresIn(-3'600), "", true},
      {"172,800 s ahead", ExpiresIn(172'800), "", true},
      {"a minute more than 172,801 s ahead", ExpiresIn(172'801 + 60), "", false},
      {"a month ahead", ExpiresIn(30 * 86'400), "", false},
      {"never expires", never, "", false},
      {"the account says: changed yesterday, kept two days", unknown, StatusDate(-1) + " 0 2 7 -1", true},
      {"the same in the American form", unknown, StatusDate(-1, true) + " 0 2 7 -1", true},
      {"the account says: changed today, kept 90 days", unknown, StatusDate(0) + " 0 90 7 -1", false},
      {"the account says: no maximum age", unknown, StatusDate(-400) + " 0 99999 7 -1", false},
      {"the account says: no maximum age (-1)", unknown, StatusDate(-400) + " 0 -1 7 -1", false},
      {"the account says: to be changed at the next log-on", unknown, "1970-01-01 0 90 7 -1", true},
      {"to be changed at the next log-on, with no maximum age", unknown, "1970-01-01 0 99999 7 -1", true},
      {"the account says nothing readable", unknown, "sometime 0 2 7 -1", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    shown.clear();
    RenewalRestart t("Old pw-1");
    const std::string before = Slurp(t.dir.File("auinfo.sec"));
    t.c.readPasswordExpiry = [&](const CStr&) { return k.expiry; };
    if (!k.status.empty()) ::setenv("ZAD_PEER_STATUS", k.status.c_str(), 1);
    EXPECT_TRUE(t.Restart());
    ::unsetenv("ZAD_PEER_STATUS");
    EXPECT_TRUE(t.ended.empty());
    const std::string log = t.Log();
    EXPECT_EQ(log.find("\npasswd:\n") != std::string::npos, k.renewed) << log;
    EXPECT_EQ(log.find("\npasswd: [-S]\n") != std::string::npos, !k.status.empty()) << log;
    EXPECT_EQ(Slurp(t.dir.File("auinfo.sec")) != before, k.renewed);
    EXPECT_EQ(shown.size(), k.renewed ? 1u : 0u) << "message 3670 after a renewal only";
  }
}

// Every way the change can fail ends the program with 3696 and code 1, and
// leaves the credential file and the account's password as they were: the
// old password refused by the change program, the new one refused by the
// system's rules, the two said not to agree, an
// end other than 0, an end without the new password asked, a question that
// is not about a password, a program that never ends (the time limit).
TEST_F(LogOnFixture, AFailedChangeAtTheRestartEndsTheProgramAndKeepsTheCredentials) {
  struct Case {
    const char* mode;
    int timeoutMs;
  } cases[] = {
      {"change-current-refused", 0}, {"change-rejected", 0}, {"change-mismatch", 0}, {"change-fails", 0},
      {"change-silent", 0},   {"change-odd-prompt", 0}, {"change-hangs", 3'000},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.mode);
    shown.clear();
    RenewalRestart t(std::string("Old pw-1:") + k.mode);
    t.c.readPasswordExpiry = [](const CStr&) { return ExpiresIn(-1); };
    t.c.switchUserTimeoutMs = k.timeoutMs;
    const std::string credentials = Slurp(t.dir.File("auinfo.sec"));
    const std::string accounts = Slurp(t.dir.File("accounts"));
    EXPECT_FALSE(t.Restart());
    EXPECT_EQ(t.ended, std::vector<int>{1});
    ASSERT_EQ(shown.size(), 1u);
    CStr refused(IDS_LOGON_CHANGE_FAILED);
    refused.ReplaceAll(CStr(u"%s"), CStr::FromUtf8(t.me));
    EXPECT_EQ(shown[0], refused.Std());
    EXPECT_EQ(Slurp(t.dir.File("auinfo.sec")), credentials);
    EXPECT_EQ(StoredCredentials(t.c)[1].Std(), u"Old pw-1");
    EXPECT_EQ(Slurp(t.dir.File("accounts")), accounts);
    const std::string log = t.Log();
    EXPECT_NE(log.find("\npasswd:"), std::string::npos) << log;
    EXPECT_EQ(log.find("setsid"), std::string::npos) << "the program is not started";
  }
}

// The renewal timer of the started instance takes the same road: a stored
// password that is no longer the account's is refused at the switch, says
// 3696 and ends the program; the right one is renewed and stored. A
// password-change program named relatively is not looked for.
TEST_F(LogOnFixture, TheRenewalTimerChangesThePasswordAsTheAccountToo) {
  RenewalRestart t("Old pw-1");
  CAccountInfo& record = CAccountInfo::Instance();
  record.Assign(u"ann", u"LABPC", CStr::FromUtf8(t.me), u"", u"lab-dev", u"lab-ana", u"/srv/repo");
  t.c.readPasswordExpiry = [](const CStr&) { return ExpiresIn(3'600); };
  ASSERT_EQ(plat::WriteFileAtomic(t.dir.File("accounts"), t.me + ":Changed elsewhere\n"), 0);
  const std::string credentials = Slurp(t.dir.File("auinfo.sec"));
  LoadCredentials(t.c, record);
  EXPECT_EQ(t.ended, std::vector<int>{1});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind(TextBefore(IDS_LOGON_CHANGE_FAILED), 0), 0u) << CStr(shown[0]).ToUtf8();
  EXPECT_EQ(Slurp(t.dir.File("auinfo.sec")), credentials);
  EXPECT_EQ(t.Log().find("\npasswd:"), std::string::npos) << "the switch refused the old password";

  shown.clear();
  t.ended.clear();
  ASSERT_EQ(plat::WriteFileAtomic(t.dir.File("accounts"), t.me + ":Old pw-1\n"), 0);
  LoadCredentials(t.c, record);
  EXPECT_TRUE(t.ended.empty());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind(TextBefore(IDS_LOGON_PASSWORD_RENEWED), 0), 0u) << CStr(shown[0]).ToUtf8();
  const CStr fresh = StoredCredentials(t.c)[1];
  EXPECT_EQ(fresh.GetLength(), 20);
  EXPECT_EQ(Slurp(t.dir.File("accounts")), t.me + ":" + fresh.ToUtf8() + "\n");
  EXPECT_EQ(StoredCredentials(t.c)[5].Std(), u"/srv/repo");

  shown.clear();
  ASSERT_EQ(plat::WriteFileAtomic(t.dir.File("zadoravo.ini"),
                                  std::string("[private]\nSwitchUserProgram=") + ZAD_SWITCH_USER_PEER +
                                      "\nPasswordChangeProgram=passwd\n"),
            0);
  CIniSettings relative(CFileSpec::FromNative(t.dir.File("zadoravo.ini")));
  t.c.installation = &relative;
  const std::string before = Slurp(t.dir.File("peer.log"));
  LoadCredentials(t.c, record);
  EXPECT_EQ(t.ended, std::vector<int>{1});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind(TextBefore(IDS_LOGON_CHANGE_PROGRAM_NOT_ABSOLUTE), 0), 0u) << CStr(shown[0]).ToUtf8();
  EXPECT_EQ(Slurp(t.dir.File("peer.log")), before) << "nothing is run";
  EXPECT_EQ(GetPasswordChangeProgram(nullptr), kDefaultPasswordChangeProgram);
}
