#include "forms/RadioField.h"

#include <gtest/gtest.h>

#include "forms/testing/FormTestDialog.h"

using namespace formstest;
using plat::testing::UiHarness;

namespace {
struct Events {
  std::vector<std::tuple<std::string, int, uint32_t>> log;  // server, code, id
  void Listen(CEventServer& s, const char* name, int code) {
    s.AddHandler(SEventRegistration{0, 0, [this, name, code](zEvent* e) { return log.emplace_back(name, code, e->id), 0; }, code, nullptr});
  }
};
}  // namespace

TEST(CheckFieldTest, EnableRuleWithCascadeFollowsTheBox) {
  UiHarness ui;
  SampleRecord rec;
  FormDialog dlg;
  Ids ids;
  CQdCheckField* degas = dlg.AddBoolCheckField(rec.degas, ids.degas);
  dlg.AddTextEditField(rec.degasTemp, 4, 0x4, ids.temp, ids.tempLabel, ids.tempUnit);
  CQdTextEditField* comment = dlg.AddTextEditField(rec.comment, 40, 0, ids.comment);
  dlg.EnableWhenChecked(&rec.degas, false, reinterpret_cast<uintptr_t>(&rec.degasTemp));
  degas->DisableWhenChecked(comment, false);  // no cascade
  Events ev;
  ev.Listen(degas->GetClickedServer(), "clicked", 1);
  ev.Listen(degas->GetChangedServer(), "changed", 3);
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  EXPECT_EQ(ui.Check(dlg, ids.degas), plat::BST_CHECKED);
  EXPECT_TRUE(ui.IsEnabled(dlg, ids.temp));
  EXPECT_FALSE(ui.IsEnabled(dlg, ids.comment));
  EXPECT_TRUE(ev.log.empty());

  ui.Click(dlg, ids.degas);
  EXPECT_FALSE(rec.degas) << "a click stores at once";
  EXPECT_FALSE(ui.IsEnabled(dlg, ids.temp));
  EXPECT_FALSE(ui.IsEnabled(dlg, ids.tempLabel));
  EXPECT_TRUE(ui.IsEnabled(dlg, ids.comment));
  ASSERT_EQ(ev.log.size(), 2u);
  EXPECT_EQ(ev.log[0], std::make_tuple(std::string("clicked"), 1, static_cast<uint32_t>(ids.degas)));
  EXPECT_EQ(ev.log[1], std::make_tuple(std::string("changed"), 3, static_cast<uint32_t>(ids.degas)));
  EXPECT_TRUE(dlg.IsModified());

  ui.Click(dlg, ids.degas);
  EXPECT_TRUE(ui.IsEnabled(dlg, ids.temp));
  degas->Disable();  // cascade: the temperature goes with it, the comment stays as it is
  EXPECT_FALSE(ui.IsEnabled(dlg, ids.temp));
  EXPECT_FALSE(ui.IsEnabled(dlg, ids.comment));
  comment->Enable(true);
  degas->Disable();
  EXPECT_TRUE(ui.IsEnabled(dlg, ids.comment)) << "no cascade";
  degas->Enable(true);  // back to the rules' verdict
  EXPECT_TRUE(ui.IsEnabled(dlg, ids.temp));
  EXPECT_FALSE(ui.IsEnabled(dlg, ids.comment));
  degas->SetCheck(0);
  EXPECT_FALSE(rec.degas);
  EXPECT_FALSE(ui.IsEnabled(dlg, ids.temp));
  EXPECT_EQ(ui.Check(dlg, ids.degas), plat::BST_UNCHECKED);
}

// A dependent that follows the box's stored state alone: set while the box
// is disabled from the first binding on, and kept in step by a reload of the
// box while it stays disabled; an ordinary rule of the same box waits.
TEST(CheckFieldTest, RuleOnTheStoredStateAloneHoldsWhileTheBoxIsDisabled) {
  UiHarness ui;
  SampleRecord rec;
  FormDialog dlg;
  Ids ids;
  CQdCheckField* degas = dlg.AddBoolCheckField(rec.degas, ids.degas);
  CQdTextEditField* temp = dlg.AddTextEditField(rec.degasTemp, 4, 0x4, ids.temp);
  CQdTextEditField* comment = dlg.AddTextEditField(rec.comment, 40, 0, ids.comment);
  degas->DisableWhenCheckedAlone(temp);
  degas->DisableWhenChecked(comment, false);
  degas->Disable();  // before the window: the box comes up greyed
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  EXPECT_FALSE(ui.IsEnabled(dlg, ids.degas));
  EXPECT_FALSE(ui.IsEnabled(dlg, ids.temp)) << "the box is set";
  EXPECT_TRUE(ui.IsEnabled(dlg, ids.comment)) << "an ordinary rule waits for the box";
  rec.degas = false;
  degas->Load();
  EXPECT_TRUE(ui.IsEnabled(dlg, ids.temp));
  EXPECT_TRUE(ui.IsEnabled(dlg, ids.comment));
  degas->SetCheck(1);
  EXPECT_FALSE(ui.IsEnabled(dlg, ids.temp));
  EXPECT_TRUE(ui.IsEnabled(dlg, ids.comment));
  degas->Enable(true);
  EXPECT_FALSE(ui.IsEnabled(dlg, ids.comment)) << "enabled, the box applies every rule";
}

TEST(CheckFieldTest, ShortMemberIsNormalised) {
  UiHarness ui;
  short flag = 7;
  FormDialog dlg;
  Ids ids;
  dlg.AddShortCheckField(flag, ids.degas);
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(ui.Check(dlg, ids.degas), plat::BST_CHECKED);
}

TEST(RadioFieldTest, GroupStoresTheIndexAndFiresOnBothServers) {
  UiHarness ui;
  SampleRecord rec;
  rec.freeSpace = 5;  // out of range: becomes 0
  FormDialog dlg;
  Ids ids;
  CQdRadioField* fs = dlg.AddRadioField(rec.freeSpace, ids.measured, ids.entered);
  EXPECT_EQ(rec.freeSpace, 0);
  CQdTextEditField* value = dlg.AddTextEditField(rec.fsValue, 8, 0x8, ids.fsValue);
  fs->EnableWhenSelected(value, ids.entered, true);
  fs->EnableChoice(ids.calculated, false);  // before the window
  Events ev;
  ev.Listen(fs->GetClickedServer(), "group", 1);
  ev.Listen(fs->GetChangedServer(), "group", 3);
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  EXPECT_EQ(ui.Check(dlg, ids.measured), plat::BST_CHECKED);
  EXPECT_FALSE(ui.IsEnabled(dlg, ids.calculated));
  EXPECT_FALSE(ui.IsEnabled(dlg, ids.fsValue));
  CQdRadioButton* third = fs->GetButton(ids.entered);
  ASSERT_TRUE(third);
  ev.Listen(third->GetClickedServer(), "button", 1);

  ui.Click(dlg, ids.entered);
  EXPECT_EQ(rec.freeSpace, 2);
  EXPECT_TRUE(ui.IsEnabled(dlg, ids.fsValue));
  using T = std::tuple<std::string, int, uint32_t>;
  auto u = [](int id) { return static_cast<uint32_t>(id); };
  EXPECT_EQ(ev.log, (std::vector<T>{{"group", 1, u(ids.measured)}, {"group", 3, u(ids.measured)}, {"button", 1, u(ids.entered)}}));

  // tabbing between the buttons of the group stores and validates nothing
  fs->SetFocus();
  EXPECT_EQ(dlg.GetCurrentField(), fs);
  ui.Focus(dlg, ids.measured);
  EXPECT_EQ(dlg.GetCurrentField(), fs) << "focus stayed in the group";
  ui.Focus(dlg, ids.name);
  EXPECT_EQ(dlg.GetCurrentField(), nullptr);

  // the checked button disabled: Save stores nothing
  fs->EnableChoice(ids.entered, false);
  rec.freeSpace = 1;
  EXPECT_FALSE(fs->Save());
  EXPECT_EQ(rec.freeSpace, 1);
}

TEST(RadioFieldTest, TwoRulesOnOneTarget) {
  UiHarness ui;
  for (int chosen : {0, 2}) {
    SampleRecord rec;
    rec.freeSpace = static_cast<short>(chosen);
    FormDialog dlg;
    Ids ids;
    CQdRadioField* fs = dlg.AddRadioField(rec.freeSpace, ids.measured, ids.entered);
    CQdTextEditField* value = dlg.AddTextEditField(rec.fsValue, 8, 0x8, ids.fsValue);
    if (chosen == 0) {
      fs->EnableWhenSelected(value, ids.measured, false);  // 0
      fs->EnableWhenSelected(value, ids.entered, false);   // 1
    } else {
      fs->EnableWhenSelected(value, ids.measured, false);   // 1
      fs->DisableWhenSelected(value, ids.measured, false);  // 3
    }
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(ui.IsEnabled(dlg, ids.fsValue), chosen == 0) << chosen;
  }
}

// Enter on a check box or a radio button runs what a click runs, without
// changing the choice; on a push button that the toolkit clicks on Enter
// itself the click comes once.
TEST(RadioFieldTest, EnterOnAButtonOfTheFormIsAClick) {
  UiHarness ui;
  SampleRecord rec;
  rec.freeSpace = 0;
  FormDialog dlg;
  Ids ids;
  CQdCheckField* degas = dlg.AddBoolCheckField(rec.degas, ids.degas);
  CQdRadioField* fs = dlg.AddRadioField(rec.freeSpace, ids.measured, ids.entered);
  CQdButtonField* refresh = dlg.AddButtonField(ids.refresh);
  Events ev;
  ev.Listen(degas->GetClickedServer(), "check", 1);
  ev.Listen(degas->GetChangedServer(), "check", 3);
  ev.Listen(fs->GetClickedServer(), "group", 1);
  ev.Listen(fs->GetChangedServer(), "group", 3);
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  ev.Listen(refresh->GetClickedServer(), "button", 1);
  ev.Listen(fs->GetButton(ids.calculated)->GetClickedServer(), "radio", 1);
  // The dialog's default button greyed, Enter on a check box or radio
  // button presses nothing else.
  dlg.GetDlgItem(plat::IDOK)->EnableWindow(false);
  using T = std::tuple<std::string, int, uint32_t>;
  auto u = [](int id) { return static_cast<uint32_t>(id); };

  ui.PressKey(dlg, ids.degas, plat::VK_RETURN);
  EXPECT_EQ(ev.log, (std::vector<T>{{"check", 1, u(ids.degas)}, {"check", 3, u(ids.degas)}}));
  EXPECT_TRUE(rec.degas) << "Enter does not toggle";
  EXPECT_EQ(ui.Check(dlg, ids.degas), plat::BST_CHECKED);

  ev.log.clear();
  ui.PressKey(dlg, ids.calculated, plat::VK_RETURN);
  EXPECT_EQ(ev.log, (std::vector<T>{{"group", 1, u(ids.measured)}, {"group", 3, u(ids.measured)}, {"radio", 1, u(ids.calculated)}}));
  EXPECT_EQ(rec.freeSpace, 0) << "the choice stays";

  ev.log.clear();
  ui.PressKey(dlg, ids.refresh, plat::VK_RETURN);
  EXPECT_EQ(ev.log, (std::vector<T>{{"button", 1, u(ids.refresh)}}));

  // With its default button on, Enter on a check box still accepts the
  // dialog, after the box's click.
  dlg.GetDlgItem(plat::IDOK)->EnableWindow(true);
  ev.log.clear();
  ui.PressKey(dlg, ids.degas, plat::VK_RETURN);
  ui.Process();
  EXPECT_EQ(ev.log, (std::vector<T>{{"check", 1, u(ids.degas)}, {"check", 3, u(ids.degas)}}));
  EXPECT_TRUE(dlg.IsEnded());
}
