#include "services/ui/TestPasswordDlg.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Styles.h"
#include "services/Digest.h"
#include "services/Passwords.h"
#include "services/SettingsAccess.h"
#include "services/ui/testing/SecurityUiFixture.h"

namespace {

using secuitest::SecurityUiFixture;

class ServicePassword : public SecurityUiFixture {
 protected:
  void SetUp() override {
    SecurityUiFixture::SetUp();
    installation->WriteSectionString(NSecurity::kPrivateSection, NSecurity::kKeyServiceAccessCode,
                                     NSecurity::MakeSaltedDigest(u"SVC-901"));
  }
};

}  // namespace

TEST_F(ServicePassword, AWrongCodeEmptiesTheFieldAndTheRightOneGrantsAccess) {
  bool checked = false;
  ui.OnNextModal([&](plat::Dialog& dlg) {
    ui.Show(dlg);  // activated, as the window manager does
    EXPECT_EQ(dlg.GetTemplateId(), IDD_SERVICE_PASSWORD);
    EXPECT_EQ(dlg.GetWindowText(), u"zadoravo 3.1");
    auto* edit = dynamic_cast<plat::Edit*>(dlg.GetDlgItem(IDC_SERVICE_ACCESS_CODE));
    ASSERT_TRUE(edit);
    EXPECT_TRUE(edit->GetStyle() & plat::ES_PASSWORD);
    EXPECT_TRUE(ui.HasFocus(dlg, IDC_SERVICE_ACCESS_CODE));

    // Wrong codes, one of them the right code in the wrong case.
    for (const char16_t* wrong : {u"SVC-900", u"svc-901", u""}) {
      ui.ClearText(dlg, IDC_SERVICE_ACCESS_CODE);
      ui.Type(dlg, IDC_SERVICE_ACCESS_CODE, wrong);
      ui.AnswerNextMessageBox(plat::IDOK);
      ui.Click(dlg, plat::IDOK);
      EXPECT_EQ(TakeBoxes(), std::vector<std::u16string>{CStr(IDS_PASSWORD_WRONG).Std()}) << CStr(wrong);
      EXPECT_TRUE(dlg.IsWindowVisible());
      ui.Show(dlg);  // the box has closed: the dialog is active again
      EXPECT_EQ(ui.Text(dlg, IDC_SERVICE_ACCESS_CODE), u"");
      EXPECT_TRUE(ui.HasFocus(dlg, IDC_SERVICE_ACCESS_CODE));
    }
    // No more than 32 characters go in.
    ui.Type(dlg, IDC_SERVICE_ACCESS_CODE, std::u16string(40, u'x'));
    EXPECT_EQ(ui.Text(dlg, IDC_SERVICE_ACCESS_CODE).size(), 32u);
    ui.ClearText(dlg, IDC_SERVICE_ACCESS_CODE);
    ui.Type(dlg, IDC_SERVICE_ACCESS_CODE, u"SVC-901");
    ASSERT_TRUE(ui.Grab(dlg, plat::testing::UiHarness::OutputPath("service-access-code.png")));
    ui.Click(dlg, plat::IDOK);
    checked = true;
  });
  EXPECT_TRUE(AskServicePassword(nullptr, u"zadoravo 3.1"));
  EXPECT_TRUE(checked);
  EXPECT_TRUE(TakeBoxes().empty());
  EXPECT_TRUE(ui.Unscripted().empty());
}

TEST_F(ServicePassword, CancelRefusesAccess) {
  ui.OnNextModal([&](plat::Dialog& dlg) {
    ui.Type(dlg, IDC_SERVICE_ACCESS_CODE, u"SVC-901");
    ui.Click(dlg, plat::IDCANCEL);
  });
  EXPECT_FALSE(AskServicePassword(nullptr, u"zadoravo"));
  EXPECT_TRUE(TakeBoxes().empty());
  EXPECT_TRUE(ui.Unscripted().empty());
}

TEST_F(ServicePassword, WaivedOrUnsetCodesAskNothing) {
  skip = true;
  EXPECT_TRUE(AskServicePassword(nullptr, u"zadoravo"));
  skip = false;
  // A value that is not a salted digest (e.g. a clear code typed into the file) opens nothing.
  installation->WriteSectionString(NSecurity::kPrivateSection, NSecurity::kKeyServiceAccessCode, u"SVC-901");
  ui.AnswerNextMessageBox(plat::IDOK);
  EXPECT_FALSE(AskServicePassword(nullptr, u"zadoravo"));
  EXPECT_EQ(TakeBoxes(), std::vector<std::u16string>{CStr(IDS_SERVICE_MODE_NO_CODE).Std()});
  EXPECT_TRUE(ui.Unscripted().empty());
}
