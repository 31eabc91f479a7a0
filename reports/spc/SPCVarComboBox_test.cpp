#include "reports/spc/SPCVarComboBox.h"

#include <gtest/gtest.h>

#include "forms/testing/FormTestDialog.h"
#include "platform/ui/CheckList.h"
#include "reports/spc/testing/SPCTestFamily.h"

using formstest::FormDialog;
using formstest::Id;
using plat::testing::UiHarness;

namespace {

struct SPCVarComboBoxTest : ::testing::Test {
  void Open(uint16_t bound) {
    id = bound;
    list.AddVariable(spctest::CTestVariable(101));
    list.AddVariable(spctest::CTestVariable(120, 4.0));
    list.AddVariable(spctest::CTestVariable(150));
    combo = static_cast<CSPCVarComboBox*>(dlg.AddField(new CSPCVarComboBox(list, Id("IDC_LT_UNIT"), &id)));
    combo->GetSelChangedServer().AddHandler(SEventRegistration{0, 0, [this](zEvent*) { return ++selChanged, 0; }, 2, nullptr});
    ASSERT_TRUE(dlg.Create());
    ui.Show(dlg);
  }
  UiHarness ui;
  FormDialog dlg{Id("IDD_LISTS_TEST")};
  spctest::CTestVarList list;
  uint16_t id = 0;
  CSPCVarComboBox* combo = nullptr;
  int selChanged = 0;
};

}  // namespace

TEST_F(SPCVarComboBoxTest, ItemsFollowTheTableAndTheBoundIdIsSelected) {
  Open(120);
  ASSERT_EQ(combo->GetCount(), 4);
  EXPECT_EQ(combo->GetText(0), CStr(u"None"));
  EXPECT_EQ(combo->GetText(2), CStr(u"Var 1204")) << "form 1 shows the parameter";
  EXPECT_EQ(combo->GetItemData(3), 3);
  EXPECT_EQ(combo->GetCurSel(), 2);

  ASSERT_TRUE(plat::SimulateComboSelect(*combo, 3));
  EXPECT_EQ(id, 150);
  EXPECT_EQ(selChanged, 1) << "the user's change fires code 2";

  combo->SetCurSel(1, true);
  EXPECT_EQ(id, 101) << "a selection the program makes is stored too";
}

TEST_F(SPCVarComboBoxTest, UnknownBoundIdShowsNoSelectionAndNoneStoresTheFirstEntry) {
  Open(133);
  EXPECT_EQ(combo->GetCurSel(), -1);
  EXPECT_EQ(id, 133) << "opening does not change the bound value";
  combo->SetCurSel(2, true);
  EXPECT_EQ(id, 120);
  combo->SetCurSel(-1, true);
  EXPECT_EQ(id, 0) << "no selection counts as the none entry";
}
