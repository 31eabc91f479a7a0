// Editing menus by position: submenus inserted into the popups of a loaded
// menu, their items found, updated and chosen like every other item.
#include "platform/ui/Menu.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>

#include "platform/Resources.h"
#include "platform/ui/testing/UiHarness.h"

using namespace plat;
using plat::testing::UiHarness;

namespace {

int Id(const char* name) { return static_cast<int>(Resources().Define(name, -9999)); }

// "-" a separator, "text#id" an item (with "*" when checked, "~" when
// greyed), "title{...}" a submenu.
std::string Render(const std::vector<MenuItemInfo>& items) {
  std::string out;
  for (const MenuItemInfo& it : items) {
    if (!out.empty()) out += ",";
    const std::string text = QString::fromStdU16String(it.text).toStdString();
    if (it.isSeparator) out += "-";
    else if (it.isPopup) out += text + "{" + Render(it.children) + "}";
    else out += text + "#" + std::to_string(it.id) + (it.checked ? "*" : "") + (it.enabled ? "" : "~");
  }
  return out;
}

QMenu* FindPopup(const QString& title) {
  for (QWidget* w : QApplication::allWidgets())
    if (auto* m = qobject_cast<QMenu*>(w); m && m->title() == title) return m;
  return nullptr;
}

struct LoadedMenu {
  UiHarness ui;
  Menu menu;
  std::vector<int> commands, openings;
  const std::vector<std::pair<std::string, int>> ids{{"OPEN", Id("ID_PLAT_FILE_OPEN")},
                                                     {"SAVE", Id("ID_PLAT_FILE_SAVE")},
                                                     {"EXIT", Id("ID_PLAT_FILE_EXIT")},
                                                     {"LOG", Id("ID_PLAT_VIEW_LOG")},
                                                     {"UNITS", Id("ID_PLAT_VIEW_UNITS")}};
  LoadedMenu() {
    EXPECT_TRUE(menu.LoadMenu(Id("IDR_PLAT_MENU")));
    menu.SetCommandHandler([this](int id, CommandSource) { commands.push_back(id); });
    menu.SetOpenHandler([this](int popup) { openings.push_back(popup); });
  }
  std::string File() const { return Render(menu.GetItems({0})); }
  // The layout with the resource's ids put in for their names.
  std::string Named(std::string layout) const {
    for (const auto& [name, id] : ids)
      for (size_t at; (at = layout.find(name)) != std::string::npos;) layout.replace(at, name.size(), std::to_string(id));
    return layout;
  }
};

TEST(MenuByPosition, SubmenusHoldItemsThatAreFoundUpdatedAndChosenLikeAnyOther) {
  LoadedMenu m;
  Menu& menu = m.menu;
  ASSERT_EQ(menu.GetItemCount({0}), 4);
  ASSERT_TRUE(menu.InsertPopup({0}, 3, u"&Recent"));
  EXPECT_EQ(menu.GetItemCount({0, 3}), 0);
  EXPECT_TRUE(menu.AppendItem({0, 3}, 801, u"&1 a.smp"));
  EXPECT_TRUE(menu.AppendItem({0, 3}, 0, u""));
  EXPECT_TRUE(menu.AppendItem({0, 3}, 803, u"&3 c.smp"));
  EXPECT_TRUE(menu.InsertItem({0, 3}, 1, 802, u"&2 b.smp"));
  ASSERT_TRUE(menu.InsertPopup({0, 3}, 3, u"&Older"));
  EXPECT_TRUE(menu.AppendItem({0, 3, 3}, 804, u"&4 d.smp"));
  EXPECT_TRUE(menu.InsertItem({0}, 0, 800, u"&Start"));
  EXPECT_EQ(m.File(), m.Named("&Start#800,&Open...\tCtrl+O#OPEN,&Save\tCtrl+S#SAVE~,-,"
                              "&Recent{&1 a.smp#801,&2 b.smp#802,-,&Older{&4 d.smp#804},&3 c.smp#803},E&xit#EXIT"));

  // Update-UI by id reaches every level.
  EXPECT_TRUE(menu.HasItem(804));
  EXPECT_TRUE(menu.SetItemText(804, u"&4 e.smp"));
  EXPECT_EQ(menu.GetItemText(804), u"&4 e.smp");
  EXPECT_TRUE(menu.CheckItem(802, true));
  EXPECT_TRUE(menu.IsItemChecked(802));
  EXPECT_TRUE(menu.EnableItem(803, false));
  EXPECT_FALSE(menu.Choose(803));
  EXPECT_TRUE(menu.CheckItemAt({0}, 0, true));
  EXPECT_TRUE(menu.IsItemChecked(800));
  EXPECT_TRUE(menu.Choose(804));
  EXPECT_TRUE(menu.Choose(801));
  EXPECT_EQ(m.commands, (std::vector<int>{804, 801}));
  // An inserted submenu announces its opening as a popup of its top popup.
  QMenu* older = FindPopup("&Older");
  ASSERT_NE(older, nullptr);
  emit older->aboutToShow();
  EXPECT_EQ(m.openings, (std::vector<int>{0}));
  EXPECT_TRUE(menu.RemoveItem(801));
  EXPECT_EQ(menu.GetItemCount({0, 4}), 4);

  // A submenu deleted by position takes its items with it.
  EXPECT_TRUE(menu.DeleteItemAt({0}, 4));
  for (int id : {802, 803, 804}) EXPECT_FALSE(menu.HasItem(id)) << id;
  EXPECT_EQ(m.File(), m.Named("&Start#800*,&Open...\tCtrl+O#OPEN,&Save\tCtrl+S#SAVE~,-,E&xit#EXIT"));
  EXPECT_TRUE(menu.DeleteItemAt({0}, 0));
  EXPECT_FALSE(menu.HasItem(800));

  // Submenus of the template are edited in the same way.
  EXPECT_EQ(menu.GetItemCount({1, 1}), 1);
  EXPECT_TRUE(menu.InsertItem({1, 1}, 0, 805, u"&Gases..."));
  EXPECT_TRUE(menu.Choose(805));
  EXPECT_EQ(m.commands.back(), 805);
  EXPECT_EQ(Render(menu.GetItems({1})), m.Named("&Event Log#LOG*,&Options{&Gases...#805,&Units...#UNITS}"));
}

TEST(MenuByPosition, PathsAndPositionsThatAreNotThereChangeNothing) {
  LoadedMenu m;
  Menu& menu = m.menu;
  const std::string file = m.File();
  for (const PopupPath& p : {PopupPath{}, PopupPath{2}, PopupPath{-1}, PopupPath{0, 0}, PopupPath{1, 5}, PopupPath{1, 1, 0}})
    EXPECT_EQ(menu.GetItemCount(p), -1) << p.size();
  EXPECT_FALSE(menu.InsertItem({0}, 5, 900, u"x"));
  EXPECT_FALSE(menu.InsertItem({0}, -1, 900, u"x"));
  EXPECT_FALSE(menu.InsertItem({0, 0}, 0, 900, u"x"));  // an item holds no items
  EXPECT_FALSE(menu.InsertPopup({0, 2}, 0, u"x"));       // nor does a separator
  EXPECT_FALSE(menu.InsertPopup({3}, 0, u"x"));
  EXPECT_FALSE(menu.AppendItem({0, 9}, 900, u"x"));
  EXPECT_FALSE(menu.DeleteItemAt({0}, 4));
  EXPECT_FALSE(menu.CheckItemAt({0}, 2, true));  // a separator
  EXPECT_FALSE(menu.CheckItemAt({1}, 1, true));  // a submenu
  EXPECT_TRUE(menu.GetItems({5}).empty());
  EXPECT_EQ(m.File(), file);
  EXPECT_FALSE(menu.HasItem(900));
  // The count itself appends.
  EXPECT_TRUE(menu.InsertItem({0}, 4, 900, u"&Last"));
  EXPECT_EQ(m.File(), file + ",&Last#900");
}

TEST(MenuByPosition, PopupInsertedIntoTheBarMovesTheOnesAfterIt) {
  LoadedMenu m;
  Menu& menu = m.menu;
  ASSERT_EQ(menu.GetPopupCount(), 2);
  EXPECT_FALSE(menu.InsertBarPopup(3, u"x"));
  EXPECT_FALSE(menu.InsertBarPopup(-1, u"x"));
  ASSERT_TRUE(menu.InsertBarPopup(1, u"&Units"));
  ASSERT_EQ(menu.GetPopupCount(), 3);
  EXPECT_EQ(menu.GetPopupText(1), u"&Units");
  ASSERT_TRUE(menu.InsertPopup({1}, 0, u"Unit 1"));
  EXPECT_TRUE(menu.AppendItem({1, 0}, 1500, u"&Status..."));
  EXPECT_EQ(menu.FindPopupOf(1500), 1);
  EXPECT_EQ(menu.FindPopupOf(m.ids[3].second), 2);  // the view popup moved on
  EXPECT_EQ(menu.FindPopupOf(4711), -1);
  EXPECT_TRUE(menu.Choose(1500));
  EXPECT_EQ(m.commands, std::vector<int>{1500});
  // Openings name the popups by their places now.
  emit FindPopup("Unit 1")->aboutToShow();
  menu.AnnounceOpening(2);
  EXPECT_EQ(m.openings, (std::vector<int>{1, -1, 2}));
}

}  // namespace
