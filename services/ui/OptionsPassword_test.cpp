#include "services/ui/OptionsPassword.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Styles.h"
#include "services/Digest.h"
#include "services/Passwords.h"
#include "services/SettingsAccess.h"
#include "services/ui/testing/SecurityUiFixture.h"

namespace {

using secuitest::SecurityUiFixture;

class OptionsPassword : public SecurityUiFixture {
 protected:
  CStr Stored() {
    return profile->ReadSectionString(NSecurity::kPrivateSection, NSecurity::kKeyOptionsPassword, 200, u"<none>");
  }
  // Runs the dialog; the script types and ends it.
  bool Run(int mode, std::function<void(plat::Dialog&)> script, bool& accepted) {
    COptionsPassword dialog(nullptr, mode);
    ui.OnNextModal(std::move(script));
    bool ok = dialog.RunModal();
    accepted = dialog.IsAccepted();
    return ok;
  }
};

}  // namespace

TEST_F(OptionsPassword, SetThenCheck) {
  bool accepted = false;
  EXPECT_TRUE(Run(COptionsPassword::kSet, [&](plat::Dialog& dlg) {
    ui.Show(dlg);  // activated, as the window manager does
    EXPECT_EQ(dlg.GetTemplateId(), IDD_OPTIONS_PASSWORD_SET);
    auto* edit = dynamic_cast<plat::Edit*>(dlg.GetDlgItem(IDC_OPTIONS_PASSWORD));
    ASSERT_TRUE(edit);
    EXPECT_TRUE(edit->GetStyle() & plat::ES_PASSWORD);
    EXPECT_TRUE(ui.HasFocus(dlg, IDC_OPTIONS_PASSWORD));
    auto* confirm = dynamic_cast<plat::Edit*>(dlg.GetDlgItem(IDC_OPTIONS_PASSWORD_CONFIRM));
    ASSERT_TRUE(confirm);
    EXPECT_TRUE(confirm->GetStyle() & plat::ES_PASSWORD);
    // Typed twice, the second time wrong: said, nothing set, the dialog stays.
    ui.Type(dlg, IDC_OPTIONS_PASSWORD, u"Opt-Pass 1");
    ui.Type(dlg, IDC_OPTIONS_PASSWORD_CONFIRM, u"Opt-Pass 7");
    ui.AnswerNextMessageBox(plat::IDOK);
    ui.Click(dlg, plat::IDOK);
    EXPECT_EQ(TakeBoxes(), std::vector<std::u16string>{CStr(IDS_PASSWORDS_DIFFER).Std()});
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(Stored(), u"<none>");
    ui.Type(dlg, IDC_OPTIONS_PASSWORD_CONFIRM, u"\b1");
    ui.Click(dlg, plat::IDOK);
  }, accepted));
  EXPECT_TRUE(accepted);
  // Only a salted digest is stored.
  CStr stored = Stored();
  EXPECT_TRUE(NSecurity::IsSaltedDigest(stored)) << stored;
  EXPECT_EQ(stored.Std().find(u"Opt-Pass"), std::u16string::npos);

  // A wrong entry: message 1980, the entry stays for correcting; then Cancel.
  EXPECT_FALSE(Run(COptionsPassword::kCheck, [&](plat::Dialog& dlg) {
    EXPECT_EQ(dlg.GetTemplateId(), IDD_OPTIONS_PASSWORD_CHECK);
    ui.Type(dlg, IDC_OPTIONS_PASSWORD, u"Opt-Pass 2");
    ui.AnswerNextMessageBox(plat::IDOK);
    ui.Click(dlg, plat::IDOK);
    EXPECT_EQ(TakeBoxes(), std::vector<std::u16string>{CStr(IDS_PASSWORD_WRONG).Std()});
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(ui.Text(dlg, IDC_OPTIONS_PASSWORD), u"Opt-Pass 2");
    ui.Click(dlg, plat::IDCANCEL);
  }, accepted));
  EXPECT_FALSE(accepted);

  // Corrected in the same dialog.
  EXPECT_TRUE(Run(COptionsPassword::kCheck, [&](plat::Dialog& dlg) {
    ui.Type(dlg, IDC_OPTIONS_PASSWORD, u"Opt-Pass 2");
    ui.AnswerNextMessageBox(plat::IDOK);
    ui.Click(dlg, plat::IDOK);
    EXPECT_EQ(TakeBoxes().size(), 1u);
    ui.Type(dlg, IDC_OPTIONS_PASSWORD, u"\b1");
    ui.Click(dlg, plat::IDOK);
  }, accepted));
  EXPECT_TRUE(accepted);
  EXPECT_EQ(Stored(), stored);  // checking does not touch a digest
  EXPECT_TRUE(ui.Unscripted().empty());
}

TEST_F(OptionsPassword, AnOlderClearPasswordOpensAndIsThenStoredAsDigest) {
  profile->WriteSectionString(NSecurity::kPrivateSection, NSecurity::kKeyOptionsPassword, u"legacy7");
  bool accepted = false;
  EXPECT_TRUE(Run(COptionsPassword::kCheck, [&](plat::Dialog& dlg) {
    ui.Type(dlg, IDC_OPTIONS_PASSWORD, u"legacy7");
    ui.Click(dlg, plat::IDOK);
  }, accepted));
  EXPECT_TRUE(accepted);
  EXPECT_TRUE(NSecurity::IsSaltedDigest(Stored())) << Stored();
  EXPECT_TRUE(NSecurity::CheckOptionsPassword(*profile, u"legacy7"));
}

TEST_F(OptionsPassword, LimitsAndCancelInSetMode) {
  bool accepted = true;
  EXPECT_FALSE(Run(COptionsPassword::kSet, [&](plat::Dialog& dlg) {
    ui.Type(dlg, IDC_OPTIONS_PASSWORD, std::u16string(40, u'p'));
    EXPECT_EQ(ui.Text(dlg, IDC_OPTIONS_PASSWORD).size(), 32u);
    ui.Click(dlg, plat::IDCANCEL);
  }, accepted));
  EXPECT_FALSE(accepted);
  EXPECT_EQ(Stored(), u"<none>");  // cancelled: nothing stored
  // Never set: only the empty entry opens.
  EXPECT_TRUE(Run(COptionsPassword::kCheck, [&](plat::Dialog& dlg) { ui.Click(dlg, plat::IDOK); }, accepted));
  EXPECT_TRUE(accepted);
  EXPECT_TRUE(ui.Unscripted().empty());
}
