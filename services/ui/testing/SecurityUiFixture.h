// The fixture of the password dialogs' tests: a profile file and an
// installation settings file in a temporary folder, the real event log with
// its message boxes (so that message 1980 is seen as the user sees it), and
// the security dialogs installed over both files.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "core/Log.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/testing/UiHarness.h"
#include "services/IniSettings.h"
#include "services/LogUI.h"
#include "services/ui/LogScreen.h"
#include "services/ui/SecurityDialogs.h"

namespace secuitest {

class SecurityUiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    profile = std::make_unique<CIniSettings>(CFileSpec::FromNative(dir.File("zadoravo.ini")));
    installation = std::make_unique<CIniSettings>(CFileSpec::FromNative(dir.File("installation.ini")));
    auto log = std::make_unique<CLogUI>(CFileSpec::FromNative(dir.File("zadoravo.DB3")), [] { return 0; });
    log->SetPresenter(std::make_unique<CLogScreen>(CStr(u"zadoravo")));
    ASSERT_EQ(InstallLogUI(std::move(log)), 3);
    NSecurityUi::SSecurityUiContext context;
    context.applicationName = u"zadoravo";
    context.installation = [this] { return installation.get(); };
    context.profile = [this] { return profile.get(); };
    context.skipAccessCode = [this] { return skip; };
    NSecurityUi::InstallSecurityDialogs(std::move(context));
  }
  void TearDown() override {
    NSecurityUi::UninstallSecurityDialogs();
    CloseLogUI();
  }

  // The texts of the message boxes shown since the last call.
  std::vector<std::u16string> TakeBoxes() { return ui.TakeMessageBoxTexts(); }

  plat::testing::TempDir dir;
  plat::testing::UiHarness ui;
  std::unique_ptr<CIniSettings> profile, installation;
  bool skip = false;
};

}  // namespace secuitest
