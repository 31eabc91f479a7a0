#include "particle/ui/DescListSubEditor.h"

#include <gtest/gtest.h>

#include <vector>

#include "forms/ButtonField.h"
#include "forms/QdFormDialog.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

struct DescListTest : ::testing::Test {
  void Open() {
    names = new CDescListSubEditor(&dlg, 6600, [this](int v) { calls.push_back(v); });
    ASSERT_TRUE(dlg.Create());
    ui.Show(dlg);
  }
  bool FirstOn() { return names->GetFirstButton()->IsWindowEnabled(); }
  bool SecondOn() { return names->GetSecondButton()->IsWindowEnabled(); }
  UiHarness ui;
  CQdFormDialog dlg{nullptr, 24091};
  CDescListSubEditor* names = nullptr;
  std::vector<int> calls;
};

}  // namespace

TEST_F(DescListTest, TheButtonsFollowWhetherTheNameIsAnEntry) {
  Open();
  const std::vector<CStr> entries{CStr(u"Quartz"), CStr(u"Glass"), CStr(u"Quartz")};
  // Two entries of the same name: the last one is selected.
  names->SetList(entries, CStr(u"Quartz"));
  EXPECT_EQ(names->GetList()->GetCurSel(), 2);
  EXPECT_FALSE(names->IsNewName());
  EXPECT_FALSE(FirstOn());
  EXPECT_TRUE(SecondOn());
  EXPECT_TRUE(calls.empty()) << "opening and setting the list are no user's choice";

  // A name that is no entry: nothing selected, only the first button.
  names->SetList(entries, CStr(u"Alumina"));
  EXPECT_EQ(names->GetList()->GetCurSel(), -1);
  EXPECT_TRUE(names->IsNewName());
  EXPECT_TRUE(FirstOn());
  EXPECT_FALSE(SecondOn());

  // The user picks an entry.
  ASSERT_TRUE(plat::SimulateListClick(*names->GetList(), 1));
  EXPECT_FALSE(names->IsNewName());
  EXPECT_TRUE(SecondOn());
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], 1);

  // Contents changed: the first button stores the changes; the flag stays.
  names->MarkChanged(7);
  EXPECT_EQ(CStr(names->GetFirstButton()->GetWindowText()), CStr(15785u));
  EXPECT_TRUE(FirstOn());
  EXPECT_FALSE(SecondOn());
  EXPECT_FALSE(names->IsNewName());
  EXPECT_EQ(calls.back(), 7);

  // Marked new twice: the caption changes once, then the flag holds it.
  names->MarkNew();
  EXPECT_EQ(CStr(names->GetFirstButton()->GetWindowText()), CStr(15784u));
  EXPECT_TRUE(names->IsNewName());
  names->GetFirstButton()->SetWindowText(u"&Save");
  names->MarkNew();
  EXPECT_EQ(CStr(names->GetFirstButton()->GetWindowText()), CStr(u"&Save"));

  names->SelectName(CStr(u"Glass"));
  EXPECT_FALSE(names->IsNewName());
  EXPECT_EQ(names->GetList()->GetCurrentName(), CStr(u"Glass"));
  names->StartNewName();
  EXPECT_TRUE(names->IsNewName());
  EXPECT_TRUE(FirstOn());
}

TEST_F(DescListTest, ADisabledButtonWithTheFocusHandsItOn) {
  Open();
  names->SetList({CStr(u"Quartz")}, CStr(u"Other"));
  names->GetFirstButton()->TakeFocus();
  ui.Process();
  ASSERT_TRUE(names->GetFirstButton()->HasKeyboardFocus());
  names->SelectName(CStr(u"Quartz"));
  ui.Process();
  EXPECT_FALSE(names->GetFirstButton()->HasKeyboardFocus());
  EXPECT_FALSE(FirstOn());
}
