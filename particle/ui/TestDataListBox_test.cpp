#include "particle/ui/TestDataListBox.h"

#include <gtest/gtest.h>

#include <memory>

#include "forms/testing/FormTestDialog.h"
#include "particle/TestData.h"
#include "platform/ui/testing/UiHarness.h"

using formstest::FormDialog;
using formstest::Id;
using plat::testing::UiHarness;

TEST(TestDataListBox, ListsThePresentTestsAndSavesByText) {
  UiHarness ui;
  FormDialog dlg{Id("IDD_LISTS_TEST")};
  CTestDataList tests;
  for (unsigned i = 0; i < 6; ++i) tests.SetTest(i, i == 0 || i == 5 ? std::make_shared<CBaseTestData>() : nullptr);
  uint16_t selector = 5;  // the sixth test, but only two tests are present
  auto* box = static_cast<CTestDataListBox*>(dlg.AddField(new CTestDataListBox(Id("IDC_LT_UNIT"), &selector, false, &tests)));
  int changed = 0;
  box->GetChangedServer().AddHandler(SEventRegistration{0, 0, [&](zEvent*) { return ++changed, 0; }, 3, nullptr});
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  box->Load();
  ASSERT_EQ(box->GetCount(), 4);
  EXPECT_EQ(box->GetText(0), CStr(u"Test 1"));
  EXPECT_EQ(box->GetText(1), CStr(u"Test 6"));
  EXPECT_EQ(box->GetText(2), CStr(u"First test"));
  EXPECT_EQ(box->GetText(3), CStr(u"Last test"));
  EXPECT_EQ(selector, 9);
  EXPECT_EQ(box->GetCurSel(), 3);

  box->SetCurSel(1, true);
  EXPECT_EQ(selector, 9) << "taken only on saving";
  EXPECT_TRUE(box->Save());
  EXPECT_EQ(selector, 5);
  EXPECT_EQ(changed, 1);
}

// Opening the list (the box's click) lists the tests present at that moment,
// keeping the chosen one.
TEST(TestDataListBox, OpeningTheListReloadsItWithTheTestsNowPresent) {
  UiHarness ui;
  FormDialog dlg{Id("IDD_LISTS_TEST")};
  CTestDataList tests;
  for (unsigned i = 0; i < 3; ++i) tests.SetTest(i, i == 0 ? std::make_shared<CBaseTestData>() : nullptr);
  uint16_t selector = 0;
  auto* box = static_cast<CTestDataListBox*>(dlg.AddField(new CTestDataListBox(Id("IDC_LT_UNIT"), &selector, true, &tests)));
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  box->Load();
  const int before = box->GetCount();
  tests.SetTest(2, std::make_shared<CBaseTestData>());
  EXPECT_EQ(box->GetCount(), before) << "nothing reloads before the list opens";
  box->ShowDropDown(true);
  ui.Process();
  box->ShowDropDown(false);
  ui.Process();
  ASSERT_EQ(box->GetCount(), before + 1);
  EXPECT_EQ(box->GetText(1), CStr(u"Test 3"));
  EXPECT_EQ(box->GetText(box->GetCurSel()), CStr(u"Test 1"));
  EXPECT_EQ(selector, 0);
}
