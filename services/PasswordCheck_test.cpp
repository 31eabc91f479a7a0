#include "services/PasswordCheck.h"

#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <security/pam_appl.h>

#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "services/AccountMessage.h"
#include "services/CredentialPrompt.h"
#include "services/SettingsAccess.h"
#include "services/PlatformAccounts.h"
#include "services/testing/ChildTest.h"

namespace {

const char kService[] = "zadoravo-test";
const char kPassword[] = "Right-Pass-7";

std::string FindPamWrapperDir() {
  for (const char* lib : {"/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu", "/usr/lib64", "/usr/lib"}) {
    plat::FileStat st;
    std::string dir = std::string(lib) + "/pam_wrapper";
    if (plat::Stat(dir + "/pam_matrix.so", st) == 0 && st.exists) return dir;
  }
  return {};
}

std::string ReadAll(const std::string& path) {
  std::string s;
  plat::ReadFile(path, s);
  return s;
}

struct AuthLogFixture : ::testing::Test {
  plat::testing::TempDir dir;
  void SetUp() override { NSecurity::SetAuthLogFolder(dir.Path()); }
  void TearDown() override { NSecurity::SetAuthLogFolder(""); }
};

}  // namespace

TEST_F(AuthLogFixture, EntriesAndTheSizeLimit) {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  AppendAuthLogAt(u"first", 0);
  AppendAuthLogAt(u"second \u00e9", 86400);
  // ctime's form, two blanks, the text in the ANSI code page, nothing after it.
  EXPECT_EQ(ReadAll(dir.File("auth.log")), "Thu Jan  1 00:00:00 1970\n  firstFri Jan  2 00:00:00 1970\n  second \xe9");

  std::string path = dir.File("auth.log");
  ASSERT_EQ(plat::WriteFileAtomic(path, std::string(NSecurity::kAuthLogLimit, 'x')), 0);
  AppendAuthLogAt(u"kept", 0);
  EXPECT_EQ(ReadAll(path).size(), static_cast<size_t>(NSecurity::kAuthLogLimit) + 24 + 1 + 2 + 4);
  ASSERT_EQ(plat::WriteFileAtomic(path, std::string(NSecurity::kAuthLogLimit + 1, 'x')), 0);
  AppendAuthLogAt(u"over", 0);
  EXPECT_EQ(ReadAll(path), "Thu Jan  1 00:00:00 1970\n  over");
  ::unsetenv("TZ");
  ::tzset();
}

TEST(PasswordCheck, SplitQualifiedUserName) {
  CStr user = u"kept", domain;
  SplitQualifiedUserName(u"LAB\\ann", user, domain);
  EXPECT_EQ(user.Std(), u"ann");
  EXPECT_EQ(domain.Std(), u"LAB");
  user = u"kept";
  SplitQualifiedUserName(u"ann", user, domain);
  EXPECT_EQ(user.Std(), u"kept");
  EXPECT_EQ(domain.Std(), NAccounts::ComputerName().Std());
  SplitQualifiedUserName(u"", user, domain);
  EXPECT_EQ(user.Std(), u"kept");
}

// Against a PAM service of the test's own, through pam_wrapper and its
// pam_matrix module: no system service file is read or written.
TEST(PasswordCheck, AgainstATestService) {
  if (plat::testing::UnderSanitizer())
    GTEST_SKIP() << "pam_wrapper loads the PAM modules with RTLD_DEEPBIND, which AddressSanitizer does not allow";
  std::string moduleDir = FindPamWrapperDir();
  ASSERT_FALSE(moduleDir.empty()) << "pam_wrapper is not installed (scripts/setup.sh installs libpam-wrapper)";
  plat::testing::TempDir dir;
  std::string passdb = dir.File("passdb");
  ASSERT_EQ(plat::WriteFileAtomic(passdb, std::string("labsvc:") + kPassword + ":" + kService +
                                              "\nlabother:Other-Pass-9:another-service\n"),
            0);
  ASSERT_EQ(plat::MakeDir(dir.File("pam.d")), 0);
  std::string module = moduleDir + "/pam_matrix.so passdb=" + passdb + "\n";
  ASSERT_EQ(plat::WriteFileAtomic(dir.File(std::string("pam.d/") + kService),
                                  "auth required " + module + "account required " + module),
            0);
  ASSERT_EQ(plat::MakeDir(dir.File("log")), 0);
  int rc = zadtest::RunTestsInChild("PasswordCheckChild.*",
                                    {"LD_PRELOAD=libpam_wrapper.so", "PAM_WRAPPER=1",
                                     "PAM_WRAPPER_SERVICE_DIR=" + dir.File("pam.d"), "ZAD_AUTH_LOG_DIR=" + dir.File("log")});
  EXPECT_EQ(rc, 0);
}

TEST(PasswordCheckChild, Checks) {
  if (!zadtest::InChildTest()) GTEST_SKIP() << "runs in the child of AgainstATestService";
  std::string logDir = std::getenv("ZAD_AUTH_LOG_DIR");
  NSecurity::SetAuthLogFolder(logDir);
  std::string log = logDir + "/auth.log";

  EXPECT_TRUE(CheckUserPassword(u"", u"labsvc", CStr::FromUtf8(kPassword), CStr::FromUtf8(kService)));
  EXPECT_EQ(ReadAll(log), "") << "a passed check writes nothing";

  EXPECT_FALSE(CheckUserPassword(u"", u"labsvc", u"wrong-pass", CStr::FromUtf8(kService)));
  std::string text = ReadAll(log);
  EXPECT_NE(text.find(CStr(IDS_AUTH_AUTHENTICATE_FAILED).ToUtf8().substr(0, 20)), std::string::npos) << text;
  EXPECT_FALSE(CheckUserPassword(u"", u"labsvc", u"", CStr::FromUtf8(kService)));

  // Known password, but the account may not use this service.
  EXPECT_FALSE(CheckUserPassword(u"", u"labother", u"Other-Pass-9", CStr::FromUtf8(kService)));
  text = ReadAll(log);
  EXPECT_NE(text.find(CStr(IDS_AUTH_ACCOUNT_FAILED).ToUtf8().substr(0, 20)), std::string::npos) << text;

  // Another domain is passed on qualified; the check with the empty domain comes first.
  EXPECT_FALSE(CheckUserPassword(u"OTHERDOM", u"labsvc", CStr::FromUtf8(kPassword), CStr::FromUtf8(kService)));
  EXPECT_TRUE(CheckUserPasswordEitherDomain(u"OTHERDOM", u"labsvc", CStr::FromUtf8(kPassword),
                                            CStr::FromUtf8(kService)));

  // The log holds fixed texts and codes only.
  text = ReadAll(log);
  for (const char* secret : {"labsvc", "labother", "wrong-pass", "Other-Pass-9", kPassword, "OTHERDOM"})
    EXPECT_EQ(text.find(secret), std::string::npos) << secret;

  // The prompt: two wrong passwords, then the right one.
  std::vector<std::u16string> shown;
  SetAccountMessageBoxHandler([&](const CStr& t, int) {
    shown.push_back(t.Std());
    return kIdOk;
  });
  std::vector<const char*> answers = {"bad-1", "bad-2", kPassword};
  std::vector<int> errors;
  size_t next = 0;
  CredentialDialog dialog = [&](CStr& userText, CStr& pw, int lastError) {
    errors.push_back(lastError);
    if (next >= answers.size()) return kPromptCancelled;
    pw = CStr::FromUtf8(answers[next++]);
    return 0;
  };
  CStr user = u"labsvc", pw, domain = NAccounts::ComputerName();
  EXPECT_TRUE(PromptForCredentials(user, pw, domain, dialog, CStr::FromUtf8(kService)));
  EXPECT_EQ(user.Std(), u"labsvc");
  // The refusal's reason goes to the next prompt; a wrong password is not a locked account.
  EXPECT_EQ(errors, (std::vector<int>{0, PAM_AUTH_ERR, PAM_AUTH_ERR}));
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].find(CStr(IDS_AUTH_WRONG_PASSWORD).Std().substr(0, 12)), 0u);

  // An account that may not be used here: the password is right, the account
  // refused; the user is told the account is locked, and the next prompt gets
  // the account step's status.
  answers = {"Other-Pass-9"};
  next = 0;
  errors.clear();
  shown.clear();
  CStr other = u"labother", otherPw, otherDomain = NAccounts::ComputerName();
  int status = 0;
  EXPECT_FALSE(CheckUserPasswordEitherDomain(otherDomain, other, u"Other-Pass-9", CStr::FromUtf8(kService), &status));
  EXPECT_TRUE(IsAccountLockedStatus(status)) << status;
  EXPECT_FALSE(PromptForCredentials(other, otherPw, otherDomain, dialog, CStr::FromUtf8(kService)));
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[1], status);
  ASSERT_GE(shown.size(), 2u);
  CStr locked(IDS_AUTH_LOCKED);
  locked.ReplaceAll(CStr(u"%s"), CStr(u"labother"));
  EXPECT_EQ(shown[1], locked.Std());
  EXPECT_FALSE(IsAccountLockedStatus(PAM_AUTH_ERR));

  // Five refusals end the prompting with message 3700; a cancel ends it silently.
  answers.assign(5, "bad");
  next = 0;
  shown.clear();
  EXPECT_FALSE(PromptForCredentials(user, pw, domain, dialog, CStr::FromUtf8(kService)));
  ASSERT_EQ(shown.size(), 6u);
  EXPECT_EQ(shown.back(), CStr(IDS_AUTH_FIVE_FAILURES).Std());
  answers.clear();
  next = 0;
  shown.clear();
  EXPECT_FALSE(PromptForCredentials(user, pw, domain, dialog, CStr::FromUtf8(kService)));
  EXPECT_TRUE(shown.empty());
  SetAccountMessageBoxHandler(nullptr);
  text = ReadAll(log);
  for (const char* secret : {"labsvc", "bad-1", "bad-2", kPassword})
    EXPECT_EQ(text.find(secret), std::string::npos) << secret;
}

// The renewal decision: a known expiry two days and one second ahead or
// later is left alone, a sooner one renewed; an unknown one only when the
// account check says the password must be changed.
TEST(PasswordRenewal, Decision) {
  const int64_t now = 1'800'000'000;
  struct Case {
    NSecurity::SPasswordExpiry expiry;
    int status;
    bool renew;
  } cases[] = {
      {{true, false, now + 172'801}, 0, false},
      {{true, false, now + 172'800}, 0, true},
      {{true, false, now - 5}, 0, true},
      {{true, true, 0}, PAM_NEW_AUTHTOK_REQD, false},  // never expires
      {{false, false, 0}, 0, false},
      {{false, false, 0}, PAM_NEW_AUTHTOK_REQD, true},
      {{false, false, 0}, PAM_AUTHTOK_EXPIRED, true},
      {{false, false, 0}, PAM_AUTH_ERR, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NSecurity::PasswordNeedsRenewal(c.expiry, now, c.status), c.renew)
        << c.expiry.known << " " << c.expiry.never << " " << c.expiry.expires - now << " " << c.status;
}
