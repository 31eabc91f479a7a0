#include "services/ui/CredentialDlg.h"

#include "platform/FileSystem.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Styles.h"
#include "services/AccountMessage.h"
#include "services/PasswordCheck.h"
#include "services/PlatformAccounts.h"
#include "platform/testing/TestSupport.h"
#include "services/testing/ChildTest.h"
#include "services/ui/testing/SecurityUiFixture.h"

namespace {

using secuitest::SecurityUiFixture;

const char kService[] = "zadoravo-test";
const char16_t kPassword[] = u"Right-Pass-7";

std::string FindPamWrapperDir() {
  for (const char* lib : {"/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu", "/usr/lib64", "/usr/lib"}) {
    plat::FileStat st;
    std::string dir = std::string(lib) + "/pam_wrapper";
    if (plat::Stat(dir + "/pam_matrix.so", st) == 0 && st.exists) return dir;
  }
  return {};
}

}  // namespace

TEST_F(SecurityUiFixture, CredentialDialogShowsTheUserAndGivesBackThePassword) {
  CStr userText = u"LAB\\ann", password = u"stale";
  ui.OnNextModal([&](plat::Dialog& dlg) {
    ui.Show(dlg);  // activated, as the window manager does
    EXPECT_EQ(dlg.GetTemplateId(), IDD_CREDENTIAL_PROMPT);
    EXPECT_EQ(dlg.GetWindowText(), u"zadoravo");
    EXPECT_EQ(ui.Text(dlg, IDC_CRED_USER), u"LAB\\ann");
    EXPECT_EQ(ui.Text(dlg, IDC_CRED_MESSAGE), CStr(IDS_AUTH_PROMPT).Std());
    EXPECT_EQ(ui.Text(dlg, IDC_CRED_FAILURE), u"");
    // Not the earlier try's text, and shown as password characters.
    EXPECT_EQ(ui.Text(dlg, IDC_CRED_PASSWORD), u"");
    auto* edit = dynamic_cast<plat::Edit*>(dlg.GetDlgItem(IDC_CRED_PASSWORD));
    ASSERT_TRUE(edit);
    EXPECT_TRUE(edit->GetStyle() & plat::ES_PASSWORD);
    EXPECT_TRUE(ui.HasFocus(dlg, IDC_CRED_PASSWORD));
    ui.Type(dlg, IDC_CRED_PASSWORD, u"s3cret pass");
    ui.Click(dlg, plat::IDOK);
  });
  EXPECT_EQ(NSecurityUi::RunCredentialDialog(nullptr, userText, password, 0), 0);
  EXPECT_EQ(password.Std(), u"s3cret pass");
  EXPECT_EQ(userText.Std(), u"LAB\\ann");

  // After a refused try the dialog says so; Cancel gives the cancel code and no password.
  ui.OnNextModal([&](plat::Dialog& dlg) {
    EXPECT_EQ(ui.Text(dlg, IDC_CRED_FAILURE), CStr(IDS_CRED_NOT_ACCEPTED).Std());
    ASSERT_TRUE(ui.Grab(dlg, plat::testing::UiHarness::OutputPath("credential-prompt.png")));
    ui.Type(dlg, IDC_CRED_PASSWORD, u"typed");
    ui.Click(dlg, plat::IDCANCEL);
  });
  EXPECT_EQ(NSecurityUi::RunCredentialDialog(nullptr, userText, password, 1326), kPromptCancelled);
  EXPECT_TRUE(password.IsEmpty());
  EXPECT_TRUE(ui.Unscripted().empty());
}

TEST(CredentialPrompt, AccountMessagesBeforeTheLogAreBoxesOnTheDesktop) {
  plat::testing::UiHarness ui;
  NSecurityUi::SSecurityUiContext context;
  context.applicationName = u"zadoravo 3.1";
  NSecurityUi::InstallSecurityDialogs(context);
  ui.AnswerNextMessageBox(plat::IDNO);
  EXPECT_EQ(ShowAccountMessage(u"Renew now?", 0x24), kIdNo);
  ui.AnswerNextMessageBox(plat::IDOK);
  EXPECT_EQ(ShowAccountMessage(u"Locked.", kAccountWarningStyle), kIdOk);
  ASSERT_EQ(ui.MessageBoxesShown().size(), 2u);
  EXPECT_EQ(ui.MessageBoxesShown()[0].caption, u"zadoravo 3.1");
  EXPECT_EQ(ui.MessageBoxesShown()[0].type, 0x24u);
  EXPECT_EQ(ui.MessageBoxesShown()[1].text, u"Locked.");
  EXPECT_EQ(ui.MessageBoxesShown()[1].type, 0x30u);
  NSecurityUi::UninstallSecurityDialogs();
}

// The whole prompt against a PAM service of the test's own (pam_wrapper with
// pam_matrix), in a child process that has the wrapper preloaded.
TEST(CredentialPrompt, TypedPasswordsGoThroughTheCheck) {
  if (plat::testing::UnderSanitizer())
    GTEST_SKIP() << "pam_wrapper loads the PAM modules with RTLD_DEEPBIND, which AddressSanitizer does not allow";
  std::string moduleDir = FindPamWrapperDir();
  ASSERT_FALSE(moduleDir.empty()) << "pam_wrapper is not installed (scripts/setup.sh installs libpam-wrapper)";
  plat::testing::TempDir dir;
  std::string passdb = dir.File("passdb");
  ASSERT_EQ(plat::WriteFileAtomic(passdb, "labsvc:" + CStr(kPassword).ToUtf8() + ":" + kService + "\n"), 0);
  ASSERT_EQ(plat::MakeDir(dir.File("pam.d")), 0);
  std::string module = moduleDir + "/pam_matrix.so passdb=" + passdb + "\n";
  ASSERT_EQ(plat::WriteFileAtomic(dir.File(std::string("pam.d/") + kService),
                                  "auth required " + module + "account required " + module),
            0);
  ASSERT_EQ(plat::MakeDir(dir.File("log")), 0);
  int rc = zadtest::RunTestsInChild("CredentialPromptChild.*",
                                    {"LD_PRELOAD=libpam_wrapper.so", "PAM_WRAPPER=1",
                                     "PAM_WRAPPER_SERVICE_DIR=" + dir.File("pam.d"), "ZAD_AUTH_LOG_DIR=" + dir.File("log")});
  EXPECT_EQ(rc, 0);
}

TEST(CredentialPromptChild, WrongThenRight) {
  if (!zadtest::InChildTest()) GTEST_SKIP() << "runs in the child of TypedPasswordsGoThroughTheCheck";
  std::string logDir = std::getenv("ZAD_AUTH_LOG_DIR");
  NSecurity::SetAuthLogFolder(logDir);
  plat::testing::UiHarness ui;
  NSecurityUi::SSecurityUiContext context;
  NSecurityUi::InstallSecurityDialogs(context);

  CStr computer = NAccounts::ComputerName();
  std::vector<std::u16string> failureLines;
  auto tryPassword = [&](std::u16string typed) {
    return [&, typed](plat::Dialog& dlg) {
      EXPECT_EQ(ui.Text(dlg, IDC_CRED_USER), (computer + u"\\labsvc").Std());
      failureLines.push_back(ui.Text(dlg, IDC_CRED_FAILURE));
      ui.Type(dlg, IDC_CRED_PASSWORD, typed);
      ui.Click(dlg, plat::IDOK);
    };
  };
  // Try 1 wrong (message 3708 follows as a box), try 2 right.
  ui.OnNextModal(tryPassword(u"bad-1"));
  ui.AnswerNextMessageBox([&](const plat::MessageBoxInfo& box) {
    ui.OnNextModal(tryPassword(kPassword));
    return static_cast<int>(plat::IDOK);
  });
  CStr user = u"labsvc", password, domain = computer;
  EXPECT_TRUE(NSecurityUi::PromptForCredentials(user, password, domain, nullptr, CStr::FromUtf8(kService)));
  EXPECT_EQ(user.Std(), u"labsvc");
  EXPECT_EQ(domain.Std(), computer.Std());
  EXPECT_EQ(password.Std(), kPassword);
  ASSERT_EQ(ui.MessageBoxesShown().size(), 1u);
  EXPECT_NE(ui.MessageBoxesShown()[0].text.find(u"labsvc"), std::u16string::npos);
  EXPECT_EQ(ui.MessageBoxesShown()[0].type, 0x30u);
  EXPECT_EQ(failureLines, (std::vector<std::u16string>{u"", CStr(IDS_CRED_NOT_ACCEPTED).Std()}));

  // Cancelled on the first try: false, nothing shown, no password kept.
  ui.OnNextModal([&](plat::Dialog& dlg) { ui.Click(dlg, plat::IDCANCEL); });
  EXPECT_FALSE(NSecurityUi::PromptForCredentials(user, password, domain, nullptr, CStr::FromUtf8(kService)));
  EXPECT_TRUE(password.IsEmpty());
  EXPECT_EQ(ui.MessageBoxesShown().size(), 1u);
  EXPECT_TRUE(ui.Unscripted().empty());
  NSecurityUi::UninstallSecurityDialogs();

  // The authentication log never holds the typed texts.
  std::string text;
  plat::ReadFile(logDir + "/auth.log", text);
  for (const char* secret : {"bad-1", "Right-Pass-7", "labsvc"}) EXPECT_EQ(text.find(secret), std::string::npos) << secret;
}
