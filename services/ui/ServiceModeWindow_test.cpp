#include "services/ui/ServiceModeWindow.h"

#include "services/Digest.h"
#include "services/Passwords.h"
#include "services/SettingsAccess.h"
#include "services/ui/TestPasswordDlg.h"
#include "services/ui/testing/SecurityUiFixture.h"

namespace {

using secuitest::SecurityUiFixture;

}  // namespace

// Menu command 1097 through the access-code dialog: refused, then granted,
// then switched off again; the timer follows the mode.
TEST_F(SecurityUiFixture, ServiceModeCommandAsksForTheAccessCode) {
  installation->WriteSectionString(NSecurity::kPrivateSection, NSecurity::kKeyServiceAccessCode,
                                   NSecurity::MakeSaltedDigest(u"SVC-901"));
  NSecurityUi::SServiceModeWindow window;
  window.title = u"zadoravo";
  CServiceMode::Hooks hooks = NSecurityUi::MakeServiceModeHooks(window);
  std::vector<bool> flag;
  hooks.setServiceFlag = [&](bool on) { flag.push_back(on); };
  auto startTimer = hooks.startTimer;
  auto killTimer = hooks.killTimer;
  std::vector<uint32_t> started, killed;
  hooks.startTimer = [&] {
    started.push_back(startTimer());
    return started.back();
  };
  hooks.killTimer = [&](uint32_t id) {
    killed.push_back(id);
    killTimer(id);
  };
  int64_t now = 1'700'000'000;
  hooks.now = [&] { return now; };
  CServiceMode mode(hooks, false);

  ui.OnNextModal([&](plat::Dialog& dlg) {
    EXPECT_EQ(dlg.GetWindowText(), u"zadoravo");
    ui.Type(dlg, IDC_SERVICE_ACCESS_CODE, u"SVC-900");
    ui.AnswerNextMessageBox(plat::IDOK);
    ui.Click(dlg, plat::IDOK);
    ui.Click(dlg, plat::IDCANCEL);
  });
  EXPECT_EQ(mode.OnServiceModeCommand(), 1);
  EXPECT_FALSE(mode.IsServiceMode());
  EXPECT_TRUE(started.empty());
  EXPECT_EQ(TakeBoxes().size(), 1u);

  ui.OnNextModal([&](plat::Dialog& dlg) {
    ui.Type(dlg, IDC_SERVICE_ACCESS_CODE, u"SVC-901");
    ui.Click(dlg, plat::IDOK);
  });
  mode.OnServiceModeCommand();
  EXPECT_TRUE(mode.IsServiceMode());
  EXPECT_EQ(started, std::vector<uint32_t>{CServiceMode::kTimerId});
  EXPECT_EQ(mode.TimerId(), CServiceMode::kTimerId);

  // 73 hours later the tick ends it, with a notice.
  now += CServiceMode::kDurationSeconds;
  ui.AnswerNextMessageBox(plat::IDOK);
  mode.OnServiceModeTimer();
  EXPECT_FALSE(mode.IsServiceMode());
  EXPECT_EQ(killed, std::vector<uint32_t>{CServiceMode::kTimerId});
  EXPECT_EQ(TakeBoxes(), std::vector<std::u16string>{CStr(IDS_SERVICE_MODE_EXPIRED).Std()});
  EXPECT_EQ(flag, (std::vector<bool>{false, true, false}));
  ui.Process();  // the stopped timer goes
  EXPECT_TRUE(ui.Unscripted().empty());
}
