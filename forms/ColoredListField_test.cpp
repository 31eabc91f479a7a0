#include "forms/ColoredListField.h"

#include <gtest/gtest.h>

#include "forms/testing/FormTestDialog.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/ColoredList.h"

using formstest::FormDialog;
using formstest::Id;
using plat::testing::UiHarness;

namespace {

// A control that records the move requests it gets and carries them out.
class CMovingList : public CQdFancyListCtrl {
 public:
  using CQdFancyListCtrl::CQdFancyListCtrl;
  void OnVKey(int virtualKey, int index) override {
    requests.emplace_back(virtualKey, index);
    int to = virtualKey == plat::VK_UP ? index - 1 : index + 1;
    plat::MoveListItem(*GetList(), index, to);
  }
  std::vector<std::pair<int, int>> requests;
};

constexpr plat::Color kRed = 0x0000FF, kGreen = 0x008000, kBlue = 0xFF0000;

struct OrderForm {
  UiHarness ui;
  int orderId = Id("IDC_LT_ORDER");
  FormDialog dlg{Id("IDD_LISTS_TEST")};
  CMovingList* ctrl = new CMovingList(&dlg, orderId);
  std::vector<int> selections;
  OrderForm() {
    dlg.AddSubEditor(ctrl);
    ctrl->InsertEntry(0, u"Sample 3.smp", 3, false, kBlue);
    ctrl->InsertEntry(0, u"Sample 1.smp", 1, false, kRed);   // before the others
    ctrl->InsertEntry(1, u"Sample 2.smp", 2, true, kGreen);
    ctrl->GetList()->GetSelChangedServer().AddHandler(
        SEventRegistration{0, 0, [this](zEvent* e) { return selections.push_back(e->parameter), 0; }, kEventSelChanged, nullptr});
    EXPECT_TRUE(dlg.Create());
    ui.Show(dlg);
  }
  CQdFancyListField& List() { return *ctrl->GetList(); }
};

}  // namespace

TEST(ColoredListFieldTest, ItemsKeepTheirColoursThroughInsertDeleteAndReset) {
  OrderForm f;
  CQdFancyListField& list = f.List();
  ASSERT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetText(0), CStr(u"Sample 1.smp"));
  EXPECT_EQ(list.GetText(1), CStr(u"Sample 2.smp"));
  EXPECT_EQ(list.GetCurSel(), 1);
  EXPECT_EQ(plat::GetListItemColor(list, 0), kRed);
  EXPECT_EQ(plat::GetListItemColor(list, 1), kGreen);
  EXPECT_EQ(plat::GetListItemColor(list, 2), kBlue);

  f.ctrl->InsertEntry(1, u"Blank.smp", 9, false, 0x00A0A0);
  EXPECT_EQ(plat::GetListItemColor(list, 1), 0x00A0A0u);
  EXPECT_EQ(list.GetItemColor(2), kGreen);
  f.ctrl->DeleteEntry(1);
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetItemColor(1), kGreen);
  EXPECT_EQ(plat::GetListItemColor(list, 1), kGreen);

  list.AddString(u"Plain.smp");  // the list's own operation: no colour, black
  EXPECT_EQ(list.GetItemColor(3), 0u);
  EXPECT_EQ(plat::GetListItemColor(list, 3), 0u);

  f.ctrl->ResetContent();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetColorCount(), 0u);
}

TEST(ColoredListFieldTest, ArrowsMoveTheSelectionAndStopAtTheEnds) {
  OrderForm f;
  CQdFancyListField& list = f.List();
  list.SetCurSel(0, true);
  f.selections.clear();
  EXPECT_EQ(list.HandleVirtualKey(plat::VK_UP, false), -2);
  EXPECT_EQ(list.GetCurSel(), 0) << "nothing above the first item";
  EXPECT_TRUE(f.selections.empty());
  EXPECT_EQ(list.HandleVirtualKey(plat::VK_DOWN, false), -2);
  EXPECT_EQ(list.GetCurSel(), 1);
  EXPECT_EQ(f.selections, (std::vector<int>{1})) << "each move reaches the owner";
  list.HandleVirtualKey(plat::VK_DOWN, false);
  list.HandleVirtualKey(plat::VK_DOWN, false);
  EXPECT_EQ(list.GetCurSel(), 2) << "nothing below the last item";
  EXPECT_EQ(list.HandleVirtualKey('A', false), -1) << "other keys are the list box's";

  // The platform's own arrow handling moves the selection as well.
  f.selections.clear();
  f.ui.PressKey(f.dlg, f.orderId, plat::VK_UP);
  EXPECT_EQ(list.GetCurSel(), 1);
  EXPECT_EQ(f.selections, (std::vector<int>{1}));
}

TEST(ColoredListFieldTest, CtrlArrowPostsOneMoveRequestWithTheIndex) {
  OrderForm f;
  CQdFancyListField& list = f.List();
  EXPECT_EQ(GetMoveListBoxEntryMessage(), RegisterMessageName(u"WM_MOVELISTBOXENTRY"));
  EXPECT_NE(GetMoveListBoxEntryMessage(), RegisterMessageName(u"WM_OTHER"));
  ASSERT_EQ(list.GetCurSel(), 1);
  EXPECT_EQ(list.HandleVirtualKey(plat::VK_UP, true), -2);
  EXPECT_TRUE(f.ctrl->requests.empty()) << "posted: handled after the key";
  f.ui.Process();
  ASSERT_EQ(f.ctrl->requests.size(), 1u);
  EXPECT_EQ(f.ctrl->requests[0], std::make_pair(int(plat::VK_UP), 1));
  EXPECT_EQ(list.GetText(0), CStr(u"Sample 2.smp"));
  EXPECT_EQ(plat::GetListItemColor(list, 0), kGreen) << "the colour moved with the item";

  list.SetCurSel(2, true);
  list.HandleVirtualKey(plat::VK_DOWN, true);  // the last item: nothing
  f.ui.Process();
  EXPECT_EQ(f.ctrl->requests.size(), 1u);
  list.SetCurSel(0, true);
  list.HandleVirtualKey(plat::VK_DOWN, true);
  f.ui.Process();
  ASSERT_EQ(f.ctrl->requests.size(), 2u);
  EXPECT_EQ(f.ctrl->requests[1], std::make_pair(int(plat::VK_DOWN), 0));
}

TEST(ColoredListFieldTest, RequestsForAGoneTargetAreDropped) {
  CStr name;
  {
    OrderForm f;
    name = f.ctrl->GetClassName();
    EXPECT_EQ(name.View().substr(0, 16), u"CQdFancyListCtrl");
    EXPECT_TRUE(CQdFancyListCtrl::PostMoveRequest(name, plat::VK_UP, 1));
    f.dlg.DestroyWindow();
  }
  UiHarness ui;
  ui.Process();  // the request posted above finds no target: nothing happens
  EXPECT_FALSE(CQdFancyListCtrl::PostMoveRequest(name, plat::VK_UP, 1));
  EXPECT_FALSE(CQdFancyListCtrl::PostMoveRequest(u"CQdFancyListCtrlNone", plat::VK_DOWN, 0));
}
