#include "services/AccountInfo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <set>

#include "core/Log.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "services/IniSettings.h"
#include "services/PlatformAccounts.h"
#include "services/testing/ChildTest.h"

namespace {

bool g_flag7 = false;
bool ReadFlag(int index) { return index == 7 && g_flag7; }

// Group memberships of a small site: who is in which group.
struct Site {
  std::set<std::pair<std::u16string, std::u16string>> members;
  CAccountInfo::Environment Env(ISettingsAccess* installation, int64_t* clock) {
    CAccountInfo::Environment env;
    env.installation = installation;
    env.isGroupMember = [this](const CStr& a, const CStr& g) { return members.count({a.Std(), g.Std()}) > 0; };
    env.isSuperUser = [](const CStr& a) { return a == u"root"; };
    if (clock) env.nowMs = [clock] { return *clock; };
    return env;
  }
};

struct AccountFixture : ::testing::Test {
  void SetUp() override {
    CAccountInfo::Instance().Reset();
    CAccountInfo::Instance().SetEnvironment({});
    g_flag7 = false;
    SetAppFlagReader(&ReadFlag);
  }
  void TearDown() override {
    CAccountInfo::Instance().Reset();
    CAccountInfo::Instance().SetEnvironment({});
    SetAppFlagReader(nullptr);
    SetLogSource(CStr(), CStr());
  }
};

}  // namespace

TEST_F(AccountFixture, InitialStateAnswers) {
  EXPECT_FALSE(IsAnalystAccount());
  EXPECT_FALSE(IsAdministratorAccount());
  EXPECT_TRUE(IsAdministratorOrType300(300));
  EXPECT_FALSE(IsAdministratorOrType300(301));
  EXPECT_FALSE(CanAnalystEditReports());
  EXPECT_FALSE(CanAnalystPreviewPreAnalysisFiles());
  EXPECT_TRUE(MayUseAdministratorCommands());
  EXPECT_EQ(GetUserDisplayName().Std(), CStr(IDS_NO_USER_LOGGED_ON).Std());
  EXPECT_FALSE(CStr(IDS_NO_USER_LOGGED_ON).IsEmpty());
  EXPECT_TRUE(GetCustomRepositoryDir().IsEmpty());
  EXPECT_EQ(CAccountInfo::Instance().GetAccountTypeText().Std(), CStr(IDS_ACCOUNT_TYPE_UNKNOWN).Std());
  EXPECT_TRUE(CAccountInfo::Instance().GetStatusText().IsEmpty());
  g_flag7 = true;  // log-on mode on, type still undetermined
  EXPECT_FALSE(MayUseAdministratorCommands());
}

TEST_F(AccountFixture, DecisionOverGroupMembership) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::u16string, std::u16string>> members;
    const char16_t* loggedOn;
    int status;
    int type;
  } cases[] = {
      {"developer only", {{u"ann", u"dev"}}, u"ann", CAccountInfo::kNoRefusal, CAccountInfo::kAdministrator},
      {"analyst only", {{u"ann", u"ana"}}, u"ann", CAccountInfo::kNoRefusal, CAccountInfo::kAnalyst},
      {"admin and developer", {{u"ann", u"sudo"}, {u"ann", u"dev"}}, u"ann", CAccountInfo::kLoggedOnIsAdmin, 2},
      {"superuser", {{u"root", u"dev"}}, u"root", CAccountInfo::kLoggedOnIsAdmin, 2},
      {"application user admin", {{u"svc", u"sudo"}, {u"ann", u"dev"}}, u"ann", CAccountInfo::kApplicationIsAdmin, 2},
      {"both groups", {{u"ann", u"dev"}, {u"ann", u"ana"}}, u"ann", CAccountInfo::kBothGroups, 2},
      {"no group", {}, u"ann", CAccountInfo::kNoGroup, 2},
      {"application user in analysts", {{u"ann", u"dev"}, {u"svc", u"ana"}}, u"ann",
       CAccountInfo::kApplicationInGroup, 2},
  };
  for (const Case& c : cases) {
    Site site;
    for (auto& m : c.members) site.members.insert(m);
    CAccountInfo rec;
    rec.SetEnvironment(site.Env(nullptr, nullptr));
    rec.Assign(c.loggedOn, u"LAB", u"svc", u"LAB", u"dev", u"ana", u"");
    EXPECT_EQ(rec.GetStatus(), c.status) << c.what;
    EXPECT_EQ(rec.GetAccountType(), c.type) << c.what;
    EXPECT_EQ(rec.GetStatusText().IsEmpty(), c.status == CAccountInfo::kNoRefusal) << c.what;
  }

  // One record assigned again (the person's variables, then the credential
  // file) decides from the new texts alone, in both directions.
  Site site;
  site.members.insert({u"ann", u"ana"});
  CAccountInfo rec;
  rec.SetEnvironment(site.Env(nullptr, nullptr));
  rec.Assign(u"", u"", u"", u"", u"", u"", u"");
  ASSERT_EQ(rec.GetStatus(), CAccountInfo::kNoGroup);
  rec.Assign(u"ann", u"LAB", u"svc", u"LAB", u"dev", u"ana", u"");
  EXPECT_EQ(rec.GetStatus(), CAccountInfo::kNoRefusal);
  EXPECT_EQ(rec.GetAccountType(), CAccountInfo::kAnalyst);
  rec.Assign(u"bob", u"LAB", u"svc", u"LAB", u"dev", u"ana", u"");
  EXPECT_EQ(rec.GetStatus(), CAccountInfo::kNoGroup);
  EXPECT_EQ(rec.GetAccountType(), CAccountInfo::kUndetermined);
}

TEST_F(AccountFixture, RolesAndDisplayNameFromTheInstallationFile) {
  plat::testing::TempDir dir;
  CIniSettings ini(CFileSpec::FromNative(dir.File("zadoravo.INI")));
  ini.WriteSectionInt(1, u"CanAnalystsEditReports", 1);
  ini.WriteSectionString(1, u"AdministratorsGroup", u"labadmins");
  Site site;
  site.members = {{u"ann", u"ana"}, {u"bob", u"dev"}, {u"bob", u"sudo"}};
  int64_t clock = 1000;
  CAccountInfo& rec = CAccountInfo::Instance();
  rec.SetEnvironment(site.Env(&ini, &clock));
  rec.Assign(u"ann", u"LAB", u"svc", u"LAB", u"dev", u"ana", u"Z:\\srv\\repo");
  EXPECT_TRUE(IsAnalystAccount());
  EXPECT_TRUE(CanAnalystEditReports());
  EXPECT_FALSE(CanAnalystPreviewPreAnalysisFiles());
  g_flag7 = true;
  EXPECT_FALSE(MayUseAdministratorCommands());
  EXPECT_EQ(GetUserDisplayName().Std(), u"ann (" + CStr(IDS_ACCOUNT_TYPE_ANALYST).Std() + u")");
  EXPECT_EQ(GetCustomRepositoryDir().Std(), u"Z:\\srv\\repo");

  // "sudo" is not the administrators' group of this installation, so bob is a developer.
  rec.Assign(u"bob", u"LAB", u"svc", u"LAB", u"dev", u"ana", u"");
  EXPECT_TRUE(IsAdministratorAccount());
  EXPECT_TRUE(MayUseAdministratorCommands());
  site.members.insert({u"bob", u"labadmins"});
  rec.Assign(u"bob", u"LAB", u"svc", u"LAB", u"dev", u"ana", u"");
  EXPECT_EQ(rec.GetStatus(), CAccountInfo::kLoggedOnIsAdmin);
}

TEST_F(AccountFixture, RenewalFiresOnceAfterADay) {
  Site site;
  site.members = {{u"ann", u"ana"}};
  int64_t clock = 5000;
  int fired = 0;
  CAccountInfo rec;
  rec.SetEnvironment(site.Env(nullptr, &clock));
  rec.SetRenewalCallback([&](CAccountInfo&) { ++fired; });
  rec.PollRenewal();
  EXPECT_EQ(fired, 0);  // not started before Assign
  rec.Assign(u"ann", u"", u"svc", u"", u"dev", u"ana", u"");
  clock += CAccountInfo::kRenewalMs - 1;
  rec.PollRenewal();
  EXPECT_EQ(fired, 0);
  clock += 1;
  rec.PollRenewal();
  rec.PollRenewal();
  EXPECT_EQ(fired, 1);
}

// Against the system's account database, through nss_wrapper's files.
TEST(PlatformAccounts, GroupsThroughTheSystemDatabase) {
  plat::testing::TempDir dir;
  std::string uid = std::to_string(::getuid()), gid = std::to_string(::getgid());
  ASSERT_EQ(plat::WriteFileAtomic(dir.File("passwd"),
                                  "labuser:x:" + uid + ":" + gid + ":Lab User:/tmp:/bin/sh\n"
                                  "ann:x:2001:3001:Ann:/tmp:/bin/sh\n"
                                  "bob:x:2002:3002:Bob:/tmp:/bin/sh\n"
                                  "annabel:x:2003:3003:Annabel:/tmp:/bin/sh\n"),
            0);
  ASSERT_EQ(plat::WriteFileAtomic(dir.File("group"),
                                  "labusers:x:" + gid + ":\n"
                                  "anns:x:3001:\n"
                                  "labadmins:x:3100:bob\n"
                                  "zad-dev:x:3200:bob\n"
                                  "zad-ana:x:3300:ann,annabel\n"
                                  "legacy:x:3400:ANN\n"),
            0);
  int rc = zadtest::RunTestsInChild("PlatformAccountsChild.*",
                                    {"LD_PRELOAD=libnss_wrapper.so", "NSS_WRAPPER_PASSWD=" + dir.File("passwd"),
                                     "NSS_WRAPPER_GROUP=" + dir.File("group"), "NSS_WRAPPER_HOSTNAME=labpc.example"});
  EXPECT_EQ(rc, 0);
}

TEST(PlatformAccountsChild, Checks) {
  if (!zadtest::InChildTest()) GTEST_SKIP() << "runs in the child of GroupsThroughTheSystemDatabase";
  using namespace NAccounts;
  // The user comes from the real user id, whatever the environment says.
  ::setenv("USER", "bob", 1);
  ::setenv("USERNAME", "bob", 1);
  EXPECT_EQ(RealUserName().Std(), u"labuser");
  EXPECT_EQ(ComputerName().Std(), u"labpc");

  struct Case {
    const char16_t* account;
    const char16_t* group;
    bool member;
  } cases[] = {
      {u"ann", u"anns", true},         // primary group, through getgrouplist
      {u"ann", u"zad-ana", true},      // listed member
      {u"ANN", u"zad-ana", true},      // letter case ignored
      {u"an", u"zad-ana", false},      // beginning of a longer member name
      {u"annabel", u"anns", false},
      {u"ann", u"legacy", true},       // member listed in other case
      {u"bob", u"labadmins", true},
      {u"ann", u"labadmins", false},
      {u"ann", u"no-such-group", false},
      {u"nobody-here", u"zad-ana", false},
      {u"labuser", u"labusers", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsLocalGroupMember(c.account, c.group), c.member) << CStr(c.account) << " in " << CStr(c.group);

  // Roles for a user in and out of the administrators' group.
  plat::testing::TempDir dir;
  CIniSettings ini(CFileSpec::FromNative(dir.File("zadoravo.INI")));
  ini.WriteSectionString(1, u"AdministratorsGroup", u"labadmins");
  CAccountInfo rec;
  CAccountInfo::Environment env;
  env.installation = &ini;
  rec.SetEnvironment(env);
  rec.Assign(u"annabel", u"labpc", u"svc", u"labpc", u"zad-dev", u"zad-ana", u"");
  EXPECT_EQ(rec.GetStatus(), CAccountInfo::kNoRefusal);
  EXPECT_EQ(rec.GetAccountType(), CAccountInfo::kAnalyst);
  rec.Assign(u"bob", u"labpc", u"svc", u"labpc", u"zad-dev", u"zad-ana", u"");
  EXPECT_EQ(rec.GetStatus(), CAccountInfo::kLoggedOnIsAdmin);
  EXPECT_TRUE(rec.GetStatusText().Find(u"bob") >= 0);
}
