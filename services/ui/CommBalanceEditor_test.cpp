#include "services/ui/CommBalanceEditor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/Log.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/Styles.h"
#include "platform/ui/testing/UiHarness.h"
#include "services/IniSettings.h"

namespace {

class CommBalanceEditorTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetLogFrontEndForTests(); }
  void TearDown() override { ResetLogFrontEndForTests(); }

  void Store(const char* text) { std::ofstream(dir.File("zadoravo.ini"), std::ios::binary) << text; }
  std::string FileText() const {
    std::ifstream in(dir.File("zadoravo.ini"), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  int Balances() {
    int v = -99;
    settings.ReadSectionInt(1, u"Balances", v, -99);
    return v;
  }
  CStr Text(const char16_t* key) {
    CStr v;
    settings.ReadSectionString(1, key, v, 256, u"<none>");
    return v;
  }
  // Runs the dialog with the script; answers whether it was accepted.
  bool Run(std::function<void(plat::Dialog&, plat::ComboBox&)> script, CIniSettings* over = nullptr) {
    ui.OnNextModal([&](plat::Dialog& dlg) {
      ui.Show(dlg);
      if (auto* combo = dynamic_cast<plat::ComboBox*>(dlg.GetDlgItem(IDC_BALANCE_PORT))) script(dlg, *combo);
      else ADD_FAILURE() << "no port combo";
      if (dlg.IsWindowVisible()) ui.Click(dlg, plat::IDCANCEL);  // a failed check must not hang the test
    });
    CCommBalanceEditor editor(nullptr, over ? over : &settings);
    EXPECT_TRUE(ui.Unscripted().empty());
    return editor.IsAccepted();
  }

  plat::testing::TempDir dir;
  CIniSettings settings{CFileSpec::FromNative(dir.File("zadoravo.ini"))};
  plat::testing::UiHarness ui;
};

}  // namespace

TEST_F(CommBalanceEditorTest, WithoutSettingsTheDefaultsShowAndOkStoresThem) {
  EXPECT_TRUE(Run([&](plat::Dialog& dlg, plat::ComboBox& combo) {
    EXPECT_EQ(dlg.GetTemplateId(), IDD_BALANCE_SETTINGS);
    EXPECT_EQ(ui.Check(dlg, IDC_BALANCE_NONE), plat::BST_CHECKED);
    EXPECT_EQ(ui.Check(dlg, IDC_BALANCE_CONNECTED), plat::BST_UNCHECKED);
    EXPECT_EQ(ui.Text(dlg, IDC_BALANCE_PARAM), u"9600,n,7,2");
    ASSERT_EQ(combo.GetCount(), 19);
    for (int i = 0; i < 19; ++i) {
      EXPECT_EQ(combo.GetLBText(i), CStr::FromUtf8("COM" + std::to_string(i + 1)).Std());
      EXPECT_EQ(combo.GetItemData(i), i + 1);
    }
    EXPECT_EQ(combo.GetCurSel(), 0);
    ui.Click(dlg, plat::IDOK);
  }));
  EXPECT_EQ(Balances(), 0);
  EXPECT_EQ(Text(u"BalancePort"), u"COM1");
  EXPECT_EQ(Text(u"BalanceParam"), u"9600,n,7,2");
}

TEST_F(CommBalanceEditorTest, TheUserConnectsABalanceOnAnotherPort) {
  Store("[private]\nBalances=0\nBalancePort=COM7\nBalanceParam=9600,n,7,2\n");
  EXPECT_TRUE(Run([&](plat::Dialog& dlg, plat::ComboBox& combo) {
    EXPECT_EQ(combo.GetCurSel(), 6);
    ui.Click(dlg, IDC_BALANCE_CONNECTED);
    ASSERT_TRUE(plat::SimulateComboSelect(combo, 2));
    ui.ClearText(dlg, IDC_BALANCE_PARAM);
    ui.Type(dlg, IDC_BALANCE_PARAM, u"19200,e,8,1");
    ui.Click(dlg, plat::IDOK);
  }));
  EXPECT_EQ(Balances(), 1);
  EXPECT_EQ(Text(u"BalancePort"), u"COM3");
  EXPECT_EQ(Text(u"BalanceParam"), u"19200,e,8,1");
}

TEST_F(CommBalanceEditorTest, TheConnectedChoiceIsHeldToNoOrYes) {
  // Plain members, not a structured binding: a lambda may not capture one
  // before C++20 compilers caught up (clang 14 refuses it).
  struct SCase {
    const char* stored;
    int radio;
    int written;
  };
  for (const SCase& c : {SCase{"5", IDC_BALANCE_CONNECTED, 1}, SCase{"-3", IDC_BALANCE_NONE, 0},
                         SCase{"1", IDC_BALANCE_CONNECTED, 1}}) {
    Store((std::string("[private]\nBalances=") + c.stored + "\n").c_str());
    EXPECT_TRUE(Run([&](plat::Dialog& dlg, plat::ComboBox&) {
      EXPECT_EQ(ui.Check(dlg, c.radio), plat::BST_CHECKED) << c.stored;
      ui.Click(dlg, plat::IDOK);
    }));
    EXPECT_EQ(Balances(), c.written) << c.stored;
  }
}

TEST_F(CommBalanceEditorTest, APortTheListDoesNotOfferIsAddedAndKept) {
  for (const char16_t* port : {u"COM21", u"com7", u"/dev/ttyUSB0"}) {
    settings.WriteSectionString(1, u"BalancePort", port);
    EXPECT_TRUE(Run([&](plat::Dialog& dlg, plat::ComboBox& combo) {
      ASSERT_EQ(combo.GetCount(), 20);
      EXPECT_EQ(combo.GetLBText(19), port);
      EXPECT_EQ(combo.GetItemData(19), 0);
      EXPECT_EQ(combo.GetCurSel(), 19);
      ui.Click(dlg, plat::IDOK);
    }));
    EXPECT_EQ(Text(u"BalancePort"), port);
  }
}

TEST_F(CommBalanceEditorTest, CancelKeepsTheFile) {
  Store("; balance\r\n[private]\r\nBalances=1\r\nBalancePort=COM2\r\nBalanceParam=4800,o,7,1\r\n");
  const std::string before = FileText();
  EXPECT_FALSE(Run([&](plat::Dialog& dlg, plat::ComboBox& combo) {
    EXPECT_EQ(ui.Check(dlg, IDC_BALANCE_CONNECTED), plat::BST_CHECKED);
    EXPECT_EQ(ui.Text(dlg, IDC_BALANCE_PARAM), u"4800,o,7,1");
    ui.Click(dlg, IDC_BALANCE_NONE);
    plat::SimulateComboSelect(combo, 9);
    ui.Type(dlg, IDC_BALANCE_PARAM, u",x");
    ui.Click(dlg, plat::IDCANCEL);
  }));
  EXPECT_EQ(FileText(), before);
}

TEST_F(CommBalanceEditorTest, TheParametersAreLimitedToWhatIsReadBack) {
  EXPECT_TRUE(Run([&](plat::Dialog& dlg, plat::ComboBox&) {
    ui.ClearText(dlg, IDC_BALANCE_PARAM);
    ui.Type(dlg, IDC_BALANCE_PARAM, u"115200,n,8,1,p,0123456789");
    EXPECT_EQ(ui.Text(dlg, IDC_BALANCE_PARAM).size(), 24u);
    ui.Click(dlg, plat::IDOK);
  }));
  EXPECT_EQ(Text(u"BalanceParam"), u"115200,n,8,1,p,012345678");
}

TEST_F(CommBalanceEditorTest, SettingsThatCannotBeWrittenKeepTheDialogOpen) {
  CIniSettings unwritable(CFileSpec::FromNative(dir.File("missing-folder/zadoravo.ini")));
  EXPECT_FALSE(Run(
      [&](plat::Dialog& dlg, plat::ComboBox&) {
        ui.Click(dlg, IDC_BALANCE_CONNECTED);
        ui.Click(dlg, plat::IDOK);
        EXPECT_TRUE(dlg.IsWindowVisible());
        ASSERT_FALSE(LogStartupQueue().empty());
        EXPECT_NE(LogStartupQueue().back().text.ToUtf8().find("missing-folder"), std::string::npos);
        ui.Click(dlg, plat::IDCANCEL);
      },
      &unwritable));
}
