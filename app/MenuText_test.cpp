// "menu.txt" read into the last menu of the real main menu (resource 128) on
// a frame offscreen, with the entry files in a temporary folder.
#include <gtest/gtest.h>

#include "app/BaseApp.h"
#include "app/MainFrameBase.h"
#include "forms/EventServer.h"
#include "forms/QdMenu.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/DesktopOpen.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::TempDir;
using plat::testing::UiHarness;

namespace {

// The items of a popup in one line: "-" a separator, "label#id" an item,
// "title{...}" a submenu with its items.
std::string Render(const std::vector<plat::MenuItemInfo>& items, size_t from, size_t to) {
  std::string out;
  for (size_t i = from; i < to && i < items.size(); ++i) {
    const plat::MenuItemInfo& it = items[i];
    if (!out.empty()) out += ",";
    if (it.isSeparator) out += "-";
    else if (it.isPopup) out += CStr(it.text).ToUtf8() + "{" + Render(it.children, 0, it.children.size()) + "}";
    else out += CStr(it.text).ToUtf8() + "#" + std::to_string(it.id);
  }
  return out;
}

// A main frame with the program's menu; the additions are made once per frame.
struct SMenuFrame {
  CMainFrameBase frame;
  CQdMenu menu;
  plat::PopupPath last;
  std::vector<plat::MenuItemInfo> before;  // the last menu as loaded
  SMenuFrame() {
    plat::EnsureGuiApplication();
    frame.CreateFrame(CFileSpec(u"Z:\\nonexistent-folder\\"));
    menu.LoadMenu(IDR_MAINFRAME);
    menu.AttachToFrame(&frame, [] { return false; });
    frame.SetMenu(&menu);
    last = {menu.GetPopupCount() - 1};
    before = menu.GetItems(last);
  }
  // What now stands between the menu's own items and its last item, which
  // must still be last.
  std::string Additions() const {
    const std::vector<plat::MenuItemInfo> now = menu.GetItems(last);
    if (before.empty() || now.size() < before.size() || now.back().text != before.back().text) return "<last item moved>";
    if (Render(now, 0, before.size() - 1) != Render(before, 0, before.size() - 1)) return "<own items changed>";
    return Render(now, before.size() - 1, now.size() - 1);
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> out;
    for (const CFileSpec& f : frame.GetExtraEntries()) out.push_back(f.NativePath());
    return out;
  }
};

class MenuTextTest : public ::testing::Test {
 protected:
  MenuTextTest() {
    plat::MakeDirs(dir.File("guides/lab"));
    for (const char* name : {"a.pdf", "b.pdf", "c.pdf", "guides/lab/deep.pdf"}) plat::WriteFileAtomic(dir.File(name), "x");
    // An older owner of the whole range sees the ids the frame leaves to it.
    f.menu.AddCommand(
        [this](zEvent* e) {
          older.push_back(e->id);
          return 1;
        },
        &older, ID_EXTRA_FIRST, ID_EXTRA_FIRST + 99);
    plat::SetDesktopOpenerForTests([this](const std::string& target) {
      opened.push_back(target);
      return true;
    });
  }
  ~MenuTextTest() override {
    plat::SetDesktopOpenerForTests(nullptr);
    plat::SetMainWindow(nullptr);
  }

  void Read(SMenuFrame& into, const std::string& text) {
    plat::WriteFileAtomic(dir.File("menu.txt"), text);
    into.frame.ReadMenuText(CFileSpec::FromNative(dir.File("menu.txt")));
  }
  void Read(const std::string& text) { Read(f, text); }
  void Fire(uint32_t id) { f.menu.FireCommand(&f.frame, id); }

  UiHarness ui;
  TempDir dir;
  SMenuFrame f;
  std::vector<uint32_t> older;
  std::vector<std::string> opened;
};

TEST_F(MenuTextTest, LinesBecomeEntriesAndSubmenusBetweenTwoSeparatorsBeforeTheLastItem) {
  const std::string longEntry = "Long, a.pdf" + std::string(4094 - 11, ' ');
  const std::string tooLong = "Never, b.pdf" + std::string(4095 - 12, ' ');
  struct SCase {
    const char* name;
    std::string text;
    const char* layout;
    std::vector<std::string> files;
  } cases[] = {
      {"comments only", "# one\n#two\n", "-,-", {}},
      {"file order; a missing file uses no id", "First, a.pdf\nMissing, nothere.pdf\n  Second ,  b.pdf  \n",
       "-,First#1400,Second#1401,-", {"a.pdf", "b.pdf"}},
      {"two-level sub-folder; a leading backslash is part of the name",
       "Deep, guides\\lab\\deep.pdf\nRoot, \\b.pdf\n", "-,Deep#1400,Root#1401,-", {"guides/lab/deep.pdf", "b.pdf"}},
      {"an empty line is skipped; a blank one ends the submenu",
       "Guides\nA, a.pdf\n\nDeep, guides\\lab\\deep.pdf\n   \nAfter, c.pdf\n",
       "-,Guides{A#1400,Deep#1401},After#1402,-", {"a.pdf", "guides/lab/deep.pdf", "c.pdf"}},
      {"a comment needs its # in the first column", "  # not a comment\nFirst, a.pdf\n",
       "-,# not a comment{First#1400},-", {"a.pdf"}},
      {"a submenu of missing files stays, empty", "Empty\nGone, gone.pdf\n \nNext\nB, b.pdf\n",
       "-,Empty{},Next{B#1400},-", {"b.pdf"}},
      {"a new title ends the submenu before it; CR LF lines", "Guides\r\nA,a.pdf\r\n\r\nMore\r\nB, b.pdf\r\n",
       "-,Guides{A#1400},More{B#1401},-", {"a.pdf", "b.pdf"}},
      {"labels from the ANSI code page", "Caf\xe9 notes, a.pdf\n", "-,Caf\xc3\xa9 notes#1400,-", {"a.pdf"}},
      {"4094 characters are read, a longer line ends the reading",
       longEntry + "\n" + tooLong + "\nLater, c.pdf\n", "-,Long#1400,-", {"a.pdf"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    SMenuFrame fresh;
    Read(fresh, c.text);
    EXPECT_EQ(fresh.Additions(), c.layout);
    std::vector<std::string> expected;
    for (const std::string& file : c.files) expected.push_back(dir.File(file));
    EXPECT_EQ(fresh.Entries(), expected);
  }
}

TEST_F(MenuTextTest, CommentsOnlySubscribeJust1400WhichDoesNothing) {
  // Comments only: id 1400 is the frame's and does nothing.
  Read("# nothing here\n");
  EXPECT_EQ(f.Additions(), "-,-");
  Fire(ID_EXTRA_FIRST);
  Fire(ID_EXTRA_FIRST + 1);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(older, (std::vector<uint32_t>{ID_EXTRA_FIRST + 1}));
}

TEST_F(MenuTextTest, TwoEntriesTakeTheRangeUpTo1402AndLaterIdsStayWithOlderOwners) {
  Read("A, a.pdf\nB, b.pdf\n");
  for (uint32_t id = ID_EXTRA_FIRST; id <= ID_EXTRA_FIRST + 3; ++id) Fire(id);
  EXPECT_EQ(opened, (std::vector<std::string>{dir.File("a.pdf"), dir.File("b.pdf")}));
  EXPECT_EQ(older, (std::vector<uint32_t>{ID_EXTRA_FIRST + 3}));
}

TEST_F(MenuTextTest, WithoutTheFileNothingIsAddedOrSubscribed) {
  f.frame.ReadMenuText(CFileSpec::FromNative(dir.File("menu.txt")));
  EXPECT_EQ(f.Additions(), "");
  EXPECT_TRUE(f.Entries().empty());
  Fire(ID_EXTRA_FIRST);
  EXPECT_EQ(older, (std::vector<uint32_t>{ID_EXTRA_FIRST}));
}

TEST_F(MenuTextTest, ChoosingAnEntryOfASubmenuOpensItsFileWithTheDesktop) {
  Read("Manuals\nDeep, guides\\lab\\deep.pdf\n \nTop, a.pdf\n");
  ASSERT_EQ(f.Additions(), "-,Manuals{Deep#1400},Top#1401,-");
  EXPECT_EQ(f.menu.GetItemText(ID_EXTRA_FIRST), u"Deep");
  EXPECT_TRUE(f.menu.Choose(ID_EXTRA_FIRST));
  EXPECT_TRUE(f.menu.Choose(ID_EXTRA_FIRST + 1));
  EXPECT_EQ(opened, (std::vector<std::string>{dir.File("guides/lab/deep.pdf"), dir.File("a.pdf")}));
  EXPECT_TRUE(older.empty());
  // A greyed entry of the submenu is not chosen.
  f.menu.EnableItem(ID_EXTRA_FIRST, false);
  EXPECT_FALSE(f.menu.Choose(ID_EXTRA_FIRST));
  EXPECT_EQ(opened.size(), 2u);
}

}  // namespace
