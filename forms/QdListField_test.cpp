#include "forms/QdListField.h"

#include <gtest/gtest.h>

#include "forms/QdComboField.h"
#include "forms/testing/FormTestDialog.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/FileDrop.h"

using formstest::FormDialog;
using formstest::Id;
using plat::testing::UiHarness;

namespace {

struct ListIds {
  int dlg = Id("IDD_LISTS_TEST");
  int gases = Id("IDC_LT_GASES");
  int files = Id("IDC_LT_FILES");
  int reports = Id("IDC_LT_REPORTS");
  int unit = Id("IDC_LT_UNIT");
  int mode = Id("IDC_LT_MODE");
};

// Every event of a field's servers as (code, id, parameter).
struct EventLog {
  std::vector<std::tuple<int, uint32_t, int>> events;
  void Listen(CEventServer& s) {
    for (int code : {1, 2, 3, 4, 5, 11})
      s.AddHandler(SEventRegistration{0, 0, [this](zEvent* e) { return events.emplace_back(e->code, e->id, e->parameter), 0; }, code, nullptr});
  }
  void ListenAll(CQdListBoxBase& f) {
    for (CEventServer* s : {&f.GetChangedServer(), &f.GetSelChangedServer(), &f.GetClickedServer(), &f.GetDropServer(), &f.GetCheckedServer()}) Listen(*s);
  }
  std::vector<int> Codes() const {
    std::vector<int> out;
    for (auto& e : events) out.push_back(std::get<0>(e));
    return out;
  }
};

}  // namespace

TEST(ListBoxFieldTest, ItemsAddedBeforeTheDialogShowInOrderWithTheirSelection) {
  UiHarness ui;
  ListIds ids;
  FormDialog dlg(ids.dlg);
  auto* gases = static_cast<CQdListBoxField*>(dlg.AddField(new CQdListBoxField(ids.gases)));
  EXPECT_EQ(gases->AddItem(u"Nitrogen", 28, false), 0);
  EXPECT_EQ(gases->AddItem(u"Argon", 40, true), 1);
  EXPECT_EQ(gases->AddItem(u"Krypton", 84, false), 2);
  EXPECT_EQ(gases->GetCurSel(), -1) << "no control yet";
  EXPECT_EQ(gases->FindStringExact(u"Krypton"), 2) << "found among the waiting items";
  EventLog log;
  log.ListenAll(*gases);
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  ASSERT_EQ(gases->GetCount(), 3);
  EXPECT_EQ(gases->GetText(0), CStr(u"Nitrogen"));
  EXPECT_EQ(gases->GetText(2), CStr(u"Krypton"));
  EXPECT_EQ(gases->GetItemData(2), 84);
  EXPECT_EQ(gases->GetCurSel(), 1);
  EXPECT_TRUE(gases->IsSelected(1));
  EXPECT_EQ(gases->GetPendingCount(), 0u);

  // Added afterwards with select: selected at once.
  EXPECT_EQ(gases->AddItem(u"Carbon dioxide", 44, true), 3);
  EXPECT_EQ(gases->GetCurSel(), 3);
  EXPECT_TRUE(gases->IsSelected(3));

  // The user's click: the current index follows, code 2 with the index.
  log.events.clear();
  ASSERT_TRUE(plat::SimulateListClick(*gases, 0));
  EXPECT_EQ(gases->GetCurSel(), 0);
  ASSERT_EQ(log.events.size(), 1u);
  EXPECT_EQ(log.events[0], std::make_tuple(2, static_cast<uint32_t>(ids.gases), 0));
  EXPECT_TRUE(dlg.IsModified());

  log.events.clear();
  ASSERT_TRUE(plat::SimulateListDoubleClick(*gases, 2));
  EXPECT_EQ(log.Codes(), (std::vector<int>{2, 4}));
  EXPECT_EQ(std::get<2>(log.events[1]), 2) << "double-click carries the caret index";

  // The program's selection fires code 2 as well; a text not in the list gives -1.
  log.events.clear();
  EXPECT_EQ(gases->SelectString(u"argon", true), 1);
  EXPECT_EQ(log.Codes(), (std::vector<int>{2}));
  EXPECT_EQ(gases->FindStringExact(u"Helium"), -1);
  EXPECT_EQ(gases->GetSelectedIndexes(), (std::vector<int>{1}));

  gases->ResetContent();
  EXPECT_EQ(gases->GetCount(), 0);
  EXPECT_EQ(gases->GetCurSel(), -1);
  EXPECT_EQ(gases->GetItemDataKind(), CQdListBoxBase::kDataInteger) << "the data kind stays";
}

TEST(ListBoxFieldTest, ObjectItemsKeepTheirPointers) {
  UiHarness ui;
  ListIds ids;
  struct Gas {
    const char* name;
  } n2{"N2"}, ar{"Ar"};
  FormDialog dlg(ids.dlg);
  auto* files = static_cast<CQdListBoxField*>(dlg.AddField(new CQdListBoxField(ids.files)));
  files->AddItemObject(u"Nitrogen", &n2, true);
  files->InsertItemObject(0, u"Argon", &ar, true);  // before the first waiting item
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ(files->GetText(0), CStr(u"Argon"));
  EXPECT_EQ(files->GetItemObject(0), &ar);
  EXPECT_EQ(files->GetItemObject(1), &n2);
  EXPECT_EQ(files->GetSelectedIndexes(), (std::vector<int>{0, 1})) << "multiple selection keeps both";
  EXPECT_EQ(files->GetItemDataKind(), CQdListBoxBase::kDataObject);

  files->SetCurSel(-1, false);  // clears every item: none is current
  EXPECT_EQ(files->GetCurSel(), -1);
  EXPECT_TRUE(files->GetSelectedIndexes().empty());
  files->Load();
  EXPECT_TRUE(files->GetSelectedIndexes().empty()) << "reloading with nothing chosen selects nothing";
}

TEST(ListBoxFieldTest, DisabledListIgnoresTheUserAndTheProgramButStaysScrollable) {
  UiHarness ui;
  ListIds ids;
  FormDialog dlg(ids.dlg);
  auto* gases = static_cast<CQdListBoxField*>(dlg.AddField(new CQdListBoxField(ids.gases)));
  for (int i = 0; i < 20; ++i) gases->AddItem(CStr(u"Gas ") + CStr(std::u16string(1, u'A' + i)), i, i == 2);
  gases->Disable();
  EventLog log;
  log.ListenAll(*gases);
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  EXPECT_FALSE(gases->IsFieldEnabled());
  EXPECT_TRUE(gases->IsWindowEnabled()) << "the window stays enabled";
  EXPECT_TRUE(ui.IsEnabled(dlg, ids.gases));
  EXPECT_EQ(gases->GetCurSel(), -1) << "the waiting selection was refused";
  plat::SimulateListClick(*gases, 5);
  EXPECT_EQ(gases->GetCurSel(), -1);
  EXPECT_EQ(gases->SelectRaw(4, true), -1);
  EXPECT_TRUE(plat::SimulateFileDrop(*gases, {"/tmp/a.smp"}) || true);
  EXPECT_TRUE(log.events.empty());
  gases->SetTopIndex(15);
  EXPECT_GT(gases->GetTopIndex(), 0) << "still scrolls";

  gases->Enable(true);
  plat::SimulateListClick(*gases, 6);
  EXPECT_EQ(gases->GetCurSel(), 6);
  EXPECT_EQ(log.Codes(), (std::vector<int>{2}));
}

TEST(ListBoxFieldTest, DroppedFilesArriveInOneEventInDropOrder) {
  UiHarness ui;
  ListIds ids;
  FormDialog dlg(ids.dlg);
  auto* files = static_cast<CQdListBoxField*>(dlg.AddField(new CQdListBoxField(ids.files)));
  std::vector<std::vector<CFileSpec>> drops;
  std::vector<size_t> otherEvents;
  files->GetDropServer().AddHandler(SEventRegistration{0, 0, [&](zEvent* e) {
    drops.push_back(CQdListBoxField::GetDroppedFiles(e));
    return 0;
  }, kEventFilesDropped, nullptr});
  files->GetSelChangedServer().AddHandler(SEventRegistration{0, 0, [&](zEvent* e) {
    otherEvents.push_back(CQdListBoxField::GetDroppedFiles(e).size());
    return 0;
  }, kEventSelChanged, nullptr});
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  ASSERT_TRUE(plat::SimulateFileDrop(*files, {"/tmp/b.smp", "/tmp/a.smp", "/tmp/c.qps"}));
  ASSERT_EQ(drops.size(), 1u);
  ASSERT_EQ(drops[0].size(), 3u);
  EXPECT_EQ(drops[0][0].NativePath(), "/tmp/b.smp");
  EXPECT_EQ(drops[0][1].NativePath(), "/tmp/a.smp");
  EXPECT_EQ(drops[0][2].NativePath(), "/tmp/c.qps");
  files->AddString(u"x");
  files->SetCurSel(0, true);
  EXPECT_EQ(otherEvents, (std::vector<size_t>{0u})) << "no files on other events";
  zEvent foreign{nullptr, 1, 0, reinterpret_cast<void*>(&otherEvents), kEventSelChanged};
  EXPECT_TRUE(CQdListBoxField::GetDroppedFiles(&foreign).empty());
}

TEST(ListBoxFieldTest, AddedItemsWidenTheHorizontalExtentWhichNeverNarrows) {
  UiHarness ui;
  FormDialog dlg(Id("IDD_LISTS_TABS"));
  auto* plain = static_cast<CQdListBoxField*>(dlg.AddField(new CQdListBoxField(Id("IDC_LTT_PLAIN"))));
  auto* tabbed = static_cast<CQdListBoxField*>(dlg.AddField(new CQdListBoxField(Id("IDC_LTT_TABBED"))));
  auto* checks = static_cast<CQdCheckListBoxField*>(dlg.AddField(new CQdCheckListBoxField(Id("IDC_LTT_CHECKS"))));
  const CStr longItem = u"Nitrogen, 77.35 K, saturation pressure measured";
  plain->AddString(u"Argon");
  plain->AddString(longItem);  // waits for the control
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  // Plain lists: the text extent + 3, and 3 more.
  EXPECT_EQ(plain->GetHorizontalExtent(), plain->GetTextExtent(longItem.View()) + 6) << "waiting items widen it when they move in";
  plain->AddString(u"N2");
  EXPECT_EQ(plain->GetHorizontalExtent(), plain->GetTextExtent(longItem.View()) + 6) << "a shorter item keeps it";
  const CStr longer = longItem + CStr(u", second run");
  plain->InsertString(0, longer);
  EXPECT_EQ(plain->GetHorizontalExtent(), plain->GetTextExtent(longer.View()) + 6) << "inserting widens too";
  plain->ResetContent();
  plain->AddString(u"He");
  EXPECT_EQ(plain->GetHorizontalExtent(), plain->GetTextExtent(longer.View()) + 6);

  // Lists with tab stops: the tabbed extent at the list's stops + 2, and 3 more.
  ASSERT_TRUE(tabbed->SetTabStops({0, 60, 120}));
  const CStr row = u"N2\t77.35 K\t101.3 kPa";
  const int tabbedWidth = tabbed->GetTabbedTextExtent(row.View());
  ASSERT_NE(tabbedWidth + 5, tabbed->GetTextExtent(row.View()) + 6);
  tabbed->AddItem(row, 1, false);
  EXPECT_EQ(tabbed->GetHorizontalExtent(), tabbedWidth + 5);
  EXPECT_EQ(tabbedWidth, dlg.MapDialogRect({0, 0, 120, 0}).right + tabbed->GetTextExtent(u"101.3 kPa"));

  // A check list keeps its extent.
  checks->AddString(longer);
  checks->InsertString(0, longer);
  EXPECT_EQ(checks->GetHorizontalExtent(), 0);
}

TEST(CheckListBoxFieldTest, SelectStringChecksAndTheUserToggleFiresCodeFive) {
  UiHarness ui;
  ListIds ids;
  FormDialog dlg(ids.dlg);
  auto* reports = static_cast<CQdCheckListBoxField*>(dlg.AddField(new CQdCheckListBoxField(ids.reports)));
  reports->AddItem(u"Isotherm", 1, true);
  reports->AddItem(u"BET", 2, false);
  reports->AddItem(u"Pore size", 3, true);
  EventLog log;
  log.ListenAll(*reports);
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  EXPECT_TRUE(plat::IsCheckList(*reports));
  EXPECT_TRUE(reports->IsItemChecked(0));
  EXPECT_FALSE(reports->IsItemChecked(1));
  EXPECT_TRUE(reports->IsItemChecked(2));
  EXPECT_TRUE(log.events.empty()) << "binding selects item 0 without notice";
  EXPECT_TRUE(reports->IsSelected(0));

  EXPECT_EQ(reports->SelectString(u"BET", true), 1);
  EXPECT_TRUE(reports->IsItemChecked(1));
  EXPECT_FALSE(reports->IsSelected(1)) << "checked, not selected";
  EXPECT_TRUE(log.events.empty());

  ASSERT_TRUE(plat::SimulateListCheckToggle(*reports, 2));
  EXPECT_FALSE(reports->IsItemChecked(2));
  ASSERT_EQ(log.events.size(), 1u);
  EXPECT_EQ(log.events[0], std::make_tuple(5, static_cast<uint32_t>(ids.reports), 2));

  log.events.clear();
  reports->SetCheckNotify(0, false);
  EXPECT_FALSE(reports->IsItemChecked(0));
  EXPECT_EQ(log.events, (std::vector<std::tuple<int, uint32_t, int>>{{5, static_cast<uint32_t>(ids.reports), 0}}));

  // Items the program adds later (as a page refreshes its list) get a box
  // too; filling them in is no tick of the user's and changes nothing.
  log.events.clear();
  dlg.SetModified(false);
  reports->AddItem(u"t-plot", 4, false);
  reports->AddItem(u"Langmuir", 5, true);
  EXPECT_EQ(plat::GetListCheck(*reports, 3), 0);
  EXPECT_EQ(plat::GetListCheck(*reports, 4), 1);
  EXPECT_TRUE(log.events.empty());
  EXPECT_FALSE(dlg.IsModified());
  // The user's first tick of such an item is one.
  ASSERT_TRUE(plat::SimulateListCheckToggle(*reports, 3));
  EXPECT_EQ(log.events, (std::vector<std::tuple<int, uint32_t, int>>{{5, static_cast<uint32_t>(ids.reports), 3}}));
  EXPECT_TRUE(dlg.IsModified());
  EXPECT_TRUE(ui.Grab(dlg, UiHarness::OutputPath("check-list.png")));
}

TEST(ComboBoxFieldTest, TypedComboOpensOnTheMemberAndStoresTheChoice) {
  UiHarness ui;
  ListIds ids;
  enum class EUnit : short { kPa = 1, kTorr = 7, kMbar = 9, kAtm = 12 };
  EUnit unit = EUnit::kMbar;
  FormDialog dlg(ids.dlg);
  auto* combo = static_cast<CQdComboBoxTypedField<EUnit>*>(dlg.AddField(new CQdComboBoxTypedField<EUnit>(ids.unit, &unit)));
  combo->AddItem(u"kPa", 1, false);
  combo->AddItem(u"Torr", 7, false);
  combo->AddItem(u"mbar", 9, false);
  combo->AddItem(u"atm", 12, false);
  EventLog log;
  log.ListenAll(*combo);
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  EXPECT_EQ(combo->GetCurSel(), 2);
  EXPECT_EQ(ui.Text(dlg, ids.unit), u"mbar");
  EXPECT_TRUE(log.events.empty());

  ASSERT_TRUE(plat::SimulateComboSelect(*combo, 1));
  EXPECT_EQ(unit, EUnit::kTorr);
  EXPECT_EQ(log.Codes(), (std::vector<int>{3, 2}));
  EXPECT_EQ(std::get<2>(log.events[0]), 1);
  EXPECT_EQ(std::get<2>(log.events[1]), 1);

  // Without store on selection the member stays.
  combo->SetStoreOnSelection(false);
  log.events.clear();
  plat::SimulateComboSelect(*combo, 3);
  EXPECT_EQ(unit, EUnit::kTorr);
  EXPECT_EQ(log.Codes(), (std::vector<int>{2}));
  EXPECT_EQ(combo->SelectString(u"Pa", true), -1);
  EXPECT_EQ(combo->SelectString(u"KPA", false), 0);
}

// A combo whose change handler reads its selection, as the gas combos do
// when they load the chosen file.
class CSeenSelectionCombo : public CQdComboBoxField {
 public:
  using CQdComboBoxField::CQdComboBoxField;
  std::vector<int> seen;

 protected:
  bool OnSelectionChange() override {
    seen.push_back(GetCurSel());
    return true;
  }
};

// Selecting by text tells a change once the entry is selected, and tells
// nothing when the entry was already the selection.
TEST(ComboBoxFieldTest, SelectStringTellsTheChangeAfterSelecting) {
  UiHarness ui;
  ListIds ids;
  FormDialog dlg(ids.dlg);
  auto* combo = static_cast<CSeenSelectionCombo*>(dlg.AddField(new CSeenSelectionCombo(ids.unit)));
  combo->AddItem(u"Argon", 0, true);
  combo->AddItem(u"Helium", 1, false);
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  ASSERT_EQ(combo->GetCurSel(), 0);
  EXPECT_EQ(combo->SelectString(u"Helium", true), 1);
  EXPECT_EQ(combo->seen, (std::vector<int>{1}));
  EXPECT_EQ(combo->SelectString(u"Helium", true), 1);
  EXPECT_EQ(combo->seen, (std::vector<int>{1}));
  EXPECT_EQ(combo->SelectString(u"Neon", true), -1);
  EXPECT_EQ(combo->GetCurSel(), 1);
}

TEST(ComboBoxFieldTest, ItemAddedWithSelectOverridesTheMember) {
  UiHarness ui;
  ListIds ids;
  unsigned mode = 5;
  FormDialog dlg(ids.dlg);
  auto* combo = static_cast<CQdComboBoxTypedField<unsigned>*>(dlg.AddField(new CQdComboBoxTypedField<unsigned>(ids.mode, &mode)));
  combo->AddItem(u"Fast", 5, false);
  combo->AddItem(u"Precise", 6, true);
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ(mode, 6u);
  EXPECT_EQ(combo->GetCurSel(), 1);
}

TEST(ComboBoxFieldTest, ComboWithoutIntegerDataStoresTheIndex) {
  UiHarness ui;
  ListIds ids;
  int choice = -1;
  static int a, b, c;
  FormDialog dlg(ids.dlg);
  auto* combo = static_cast<CQdComboBoxTypedField<int>*>(dlg.AddField(new CQdComboBoxTypedField<int>(ids.mode, &choice)));
  combo->AddItemObject(u"Adsorption", &a, false);
  combo->AddItemObject(u"Desorption", &b, false);
  combo->AddItemObject(u"Both", &c, false);
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ(combo->GetCurSel(), -1);
  EXPECT_FALSE(combo->Save()) << "nothing selected: nothing stored";
  EXPECT_EQ(choice, -1);
  plat::SimulateComboSelect(*combo, 2);
  EXPECT_EQ(choice, 2);
  EXPECT_EQ(combo->GetItemObject(2), &c);
}

TEST(ComboBoxFieldTest, ClickOnDropDownFiresCodeOneEachTimeTheListOpens) {
  UiHarness ui;
  ListIds ids;
  FormDialog dlg(ids.dlg);
  auto* combo = static_cast<CQdComboBoxField*>(dlg.AddField(new CQdComboBoxField(ids.mode, true)));
  combo->AddString(u"One");
  combo->AddString(u"Two");
  EventLog log;
  log.ListenAll(*combo);
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  for (int i = 0; i < 2; ++i) {
    combo->ShowDropDown(true);
    ui.Process();
    combo->ShowDropDown(false);
    ui.Process();
  }
  EXPECT_EQ(log.Codes(), (std::vector<int>{1, 1}));
}

TEST(ComboBoxFieldTest, ComboCreatedByTheFieldGetsItsWaitingItems) {
  UiHarness ui;
  ListIds ids;
  FormDialog dlg(ids.dlg);
  ASSERT_TRUE(dlg.Create());
  auto* combo = new CQdComboBoxField(&dlg, plat::Rect{10, 10, 120, 30}, 0, 31499);
  combo->AddItem(u"Low", 1, false);
  combo->AddItem(u"High", 2, true);
  ASSERT_TRUE(combo->Exists());
  EXPECT_EQ(combo->GetCount(), 2);
  EXPECT_EQ(combo->GetCurSel(), 1);
  EXPECT_FALSE(combo->IsEditable());
  ASSERT_EQ(dlg.AddField(combo), combo);
}

TEST(ComboBoxFieldTest, WaitingItemsWhoseTextsDifferOnlyInCaseKeepTheirOwnDataAndSelection) {
  UiHarness ui;
  ListIds ids;
  FormDialog dlg(ids.dlg);
  auto* combo = static_cast<CQdComboBoxField*>(dlg.AddField(new CQdComboBoxField(ids.mode)));
  combo->AddItem(u"COM7", 7, false);
  combo->AddItem(u"com7", 70, true);
  combo->AddItem(u"COM7", 17, false);  // a true duplicate takes the next free one
  ASSERT_TRUE(dlg.Create());
  ASSERT_EQ(combo->GetText(0), CStr(u"COM7"));
  EXPECT_EQ(combo->GetItemData(0), 7);
  EXPECT_EQ(combo->GetItemData(1), 70) << "the control's own search ignores case and found COM7 first";
  EXPECT_EQ(combo->GetItemData(2), 17);
  EXPECT_EQ(combo->GetCurSel(), 1);
}
