#include "services/ui/FileListSelector.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cstdio>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/FileSelectorInfo.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetFile.h"
#include "documents/testing/TestRecords.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/ColoredList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/testing/UiHarness.h"
#include "services/LogUI.h"
#include "services/ui/LogScreen.h"
#include "services/ui/SelectedFilesCtrl.h"

using plat::testing::UiHarness;

namespace {

class FileListSelectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    auto log = std::make_unique<CLogUI>(CFileSpec::FromNative(dir.File("zadoravo.DB3")), [] { return 0; });
    log->SetPresenter(std::make_unique<CLogScreen>(CStr(u"zadoravo")));
    ASSERT_EQ(InstallLogUI(std::move(log)), 3);
    plat::MakeDir(dir.File("Sub"));
    shell->dataDir.SetFolder(Stored(""));
    InstallDocumentShell(shell);
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    fs->RegisterFileKind(SFileKind(0, CStr(u"Zadoravo"), 1));
    CFileManager::Get()->SetAttributeDescs({CFAttrDesc(0, CStr(u"Zadoravo"))});
    for (const char* name : {"a.SMP", "b.SMP", "c.SMP", "d.SMP", "e.SMP", "Sub/deep.SMP"}) Sample(name);
    plat::WriteFileAtomic(dir.File("notes.TXT"), "text");
  }
  void TearDown() override {
    fs.reset();
    InstallDocumentShell(nullptr);
    CFileManager::Destroy();
    CloseLogUI();
    ResetLogFrontEndForTests();
  }
  // The stored (backslash) form of a folder of the temp folder.
  CStr Stored(const std::string& rel) {
    CFileSpec f;
    f.SetFolder(CFileSpec::FromNative(rel.empty() ? dir.Path() : dir.File(rel)).GetFullPath());
    return f.GetFolder();
  }
  CStr Path(const std::string& rel) { return Stored("") + CStr::FromUtf8(rel.c_str()); }
  void Sample(const std::string& name) {
    CFileSpec p = CFileSpec::FromNative(dir.File(name));
    CSubsetFile f(p, CHrxKey(0, p), CSubsetFile::kCreate);
    f.SetAttribute(FATTR_APP_NAME, CStr(u"Zadoravo"));
    f.SetAttribute(FATTR_SAMPLE_ID, CStr(u"Alumina"));
    f.SetAttribute(FATTR_STATUS, CStr(u"2"));
    doctest::CBlobRecord r(300, "x");
    f.WriteSubset(r);
    f.Flush();
  }
  static std::vector<std::u16string> Names(plat::ListView& l) {
    std::vector<std::u16string> out;
    for (int i = 0; i < l.GetItemCount(); ++i) out.push_back(l.GetItemText(i, 0));
    return out;
  }
  static int Row(plat::ListView& l, const std::u16string& name) {
    for (int i = 0; i < l.GetItemCount(); ++i)
      if (l.GetItemText(i, 0) == name) return i;
    return -1;
  }
  // Selects exactly the rows of the named files in the file list.
  static void SelectFiles(plat::ListView& l, const std::vector<std::u16string>& names) {
    for (int i = 0; i < l.GetItemCount(); ++i) l.SetItemSelected(i, false);
    for (const auto& n : names) l.SetItemSelected(Row(l, n), true);
  }
  static std::vector<CStr> Rows(CSelectedFilesCtrl& c) {
    std::vector<CStr> out;
    for (int i = 0; i < c.GetRowCount(); ++i) out.push_back(c.GetList()->GetText(i));
    return out;
  }
  // The texts of the message boxes shown since the last call.
  std::vector<std::u16string> TakeBoxes() { return ui.TakeMessageBoxTexts(); }

  plat::testing::TempDir dir;
  std::shared_ptr<seltest::CShell> shell = std::make_shared<seltest::CShell>();
  std::unique_ptr<CFileSubsystem> fs;
  UiHarness ui;
  SFileSelectParams params = GetFileListSelectParams();
  std::vector<CStr> chosen;
  short several = 1;
};

TEST_F(FileListSelectorTest, ButtonAndDoubleClickAddFilesWhereTheChosenSelectionIs) {
  CFileListSelector sel(params, chosen, several, 0, Path("*.SMP"), nullptr, -1);
  std::vector<std::u16string> listedFirst, listedAfterAdd, listedAtEnd;
  std::vector<CStr> afterAdd, afterDouble, afterThird;
  std::vector<int> selectedAfterAdd, selectedAfterThird;
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Show(d);
    plat::ListView& files = sel.GetList();
    CSelectedFilesCtrl& list = sel.GetChosenList();
    listedFirst = Names(files);
    EXPECT_FALSE(ui.IsEnabled(d, IDC_FLIST_REMOVE)) << "nothing chosen yet";
    EXPECT_TRUE(ui.IsEnabled(d, IDC_FLIST_ADD));
    EXPECT_TRUE(ui.IsEnabled(d, kAcceptButtonId));
    EXPECT_FALSE(ui.IsVisible(d, IDC_FSEL_NAME)) << "no file name field in this dialog";

    // The button adds the selected files, in list order; they leave the file list.
    SelectFiles(files, {u"d.SMP", u"b.SMP"});
    ui.Click(d, IDC_FLIST_ADD);
    afterAdd = chosen;
    selectedAfterAdd = list.GetSelectedRows();
    listedAfterAdd = Names(files);
    EXPECT_TRUE(ui.IsEnabled(d, IDC_FLIST_REMOVE));

    // A double-click adds its file after those added last: files added one
    // at a time keep the order they came in.
    files.ClickItem(Row(files, u"e.SMP"), true);
    afterDouble = chosen;

    // With the second row selected by the user, the new files come before
    // it and become the selection.
    plat::SimulateListClick(*list.GetList(), 1);
    SelectFiles(files, {u"a.SMP", u"c.SMP"});
    ui.Click(d, IDC_FLIST_ADD);
    afterThird = chosen;
    selectedAfterThird = list.GetSelectedRows();
    listedAtEnd = Names(files);
    EXPECT_TRUE(ui.Grab(d, UiHarness::OutputPath("file-list-selector.png")));
    ui.Click(d, kAcceptButtonId);
    if (sel.IsCancelled()) d.EndDialog(plat::IDCANCEL);  // the accept was refused
  });
  EXPECT_EQ(sel.DoModal(), plat::IDOK);
  EXPECT_FALSE(sel.IsCancelled());
  EXPECT_EQ(listedFirst, (std::vector<std::u16string>{u"a.SMP", u"b.SMP", u"c.SMP", u"d.SMP", u"e.SMP"}));
  EXPECT_EQ(afterAdd, (std::vector<CStr>{Path("b.SMP"), Path("d.SMP")}));
  EXPECT_EQ(selectedAfterAdd, (std::vector<int>{0, 1}));
  EXPECT_EQ(listedAfterAdd, (std::vector<std::u16string>{u"a.SMP", u"c.SMP", u"e.SMP"}));
  EXPECT_EQ(afterDouble, (std::vector<CStr>{Path("b.SMP"), Path("d.SMP"), Path("e.SMP")}));
  EXPECT_EQ(afterThird, (std::vector<CStr>{Path("b.SMP"), Path("a.SMP"), Path("c.SMP"), Path("d.SMP"), Path("e.SMP")}));
  EXPECT_EQ(selectedAfterThird, (std::vector<int>{1, 2}));
  EXPECT_TRUE(listedAtEnd.empty());
  // The result: the caller's list, in the order shown.
  EXPECT_EQ(chosen, afterThird);
  EXPECT_EQ(several, 1);
  EXPECT_TRUE(TakeBoxes().empty());
  EXPECT_TRUE(ui.Unscripted().empty());
}

TEST_F(FileListSelectorTest, TheMaximumStopsAddingWithItsMessage) {
  for (int i = 0; i < 24; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "s%02d.SMP", i);
    chosen.push_back(Stored("Sub") + CStr::FromUtf8(name));
  }
  CFileListSelector sel(params, chosen, several, 0, Path("*.SMP"), nullptr, 25);
  std::vector<std::u16string> listed;
  std::vector<std::u16string> boxes;
  bool checkVisible = true, addEnabled = true;
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Show(d);
    checkVisible = ui.IsVisible(d, IDC_FLIST_SEVERAL);
    EXPECT_TRUE(ui.IsVisible(d, IDC_FLIST_CHOSEN));
    EXPECT_TRUE(ui.IsVisible(d, IDC_FSEL_LIST));
    EXPECT_EQ(sel.GetChosenList().GetRowCount(), 24);
    SelectFiles(sel.GetList(), {u"a.SMP", u"b.SMP", u"c.SMP"});
    ui.AnswerNextMessageBox(plat::IDOK);
    ui.Click(d, IDC_FLIST_ADD);
    boxes = TakeBoxes();
    addEnabled = ui.IsEnabled(d, IDC_FLIST_ADD);
    listed = Names(sel.GetList());
    // The add button is off now; a double-click still asks, and adds nothing.
    ui.AnswerNextMessageBox(plat::IDOK);
    sel.GetList().ClickItem(Row(sel.GetList(), u"c.SMP"), true);
    EXPECT_EQ(TakeBoxes().size(), 1u);
    ui.Click(d, kAcceptButtonId);
    if (sel.IsCancelled()) d.EndDialog(plat::IDCANCEL);  // the accept was refused
  });
  EXPECT_EQ(sel.DoModal(), plat::IDOK);
  EXPECT_FALSE(checkVisible) << "with a maximum the check box is hidden";
  ASSERT_EQ(chosen.size(), 25u);
  EXPECT_EQ(chosen.back(), Path("a.SMP")) << "added after the files chosen before";
  EXPECT_EQ(chosen[0], Stored("Sub") + u"s00.SMP");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find(u"No more than 25 files"), std::u16string::npos) << CStr(boxes[0]);
  EXPECT_FALSE(addEnabled);
  EXPECT_EQ(listed, (std::vector<std::u16string>{u"b.SMP", u"c.SMP", u"d.SMP", u"e.SMP"}));
  EXPECT_TRUE(ui.Unscripted().empty());
}

// Names compare as the file system does: "B.smp" is not the listed b.SMP.
TEST_F(FileListSelectorTest, ChosenFilesAreNotListedAndComeBackWhenRemoved) {
  chosen = {Path("b.SMP"), Stored("Sub") + u"deep.SMP", Path("d.SMP")};
  CFileListSelector sel(params, chosen, several, 0, Path("*.SMP"), nullptr, -1);
  std::vector<std::u16string> first, afterRemove, afterSecond;
  std::vector<CStr> rowsFirst;
  bool removeEnabled = true;
  int unhandled = -1;
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Show(d);
    first = Names(sel.GetList());
    CSelectedFilesCtrl& list = sel.GetChosenList();
    rowsFirst = Rows(list);
    // Remove the first and the third entry at once.
    CQdFancyListField& box = *list.GetList();
    plat::SimulateListClick(box, 0);
    box.SetCurSel(2, true);
    ui.Click(d, IDC_FLIST_REMOVE);
    afterRemove = Names(sel.GetList());
    // The last one.
    plat::SimulateListClick(box, 0);
    ui.Click(d, IDC_FLIST_REMOVE);
    afterSecond = Names(sel.GetList());
    removeEnabled = ui.IsEnabled(d, IDC_FLIST_REMOVE);
    unhandled = sel.RemoveSelectedFiles(nullptr);
    ui.Click(d, plat::IDCANCEL);
  });
  EXPECT_EQ(sel.DoModal(), plat::IDCANCEL);
  EXPECT_EQ(first, (std::vector<std::u16string>{u"a.SMP", u"c.SMP", u"e.SMP"}));
  // The rows name the files as the system writes paths, not in their stored form.
  auto shown = [](const CStr& stored) { return CFileSpec(stored).GetDisplayPath(); };
  EXPECT_EQ(rowsFirst, (std::vector<CStr>{shown(Path("b.SMP")), shown(Stored("Sub") + u"deep.SMP"), shown(Path("d.SMP"))}));
  EXPECT_EQ(rowsFirst.front().Find(u'\\'), -1) << rowsFirst.front().ToUtf8();
  EXPECT_EQ(afterRemove, (std::vector<std::u16string>{u"a.SMP", u"b.SMP", u"c.SMP", u"d.SMP", u"e.SMP"}));
  EXPECT_EQ(afterSecond, afterRemove) << "deep.SMP lies in another folder";
  EXPECT_FALSE(removeEnabled);
  EXPECT_EQ(unhandled, 0) << "nothing selected: not handled";
  EXPECT_TRUE(chosen.empty());
}

TEST_F(FileListSelectorTest, CtrlArrowsReorderAndTheEndsConsumeTheKey) {
  for (const char* n : {"one.SMP", "two.SMP", "three.SMP"}) chosen.push_back(Stored("Sub") + CStr::FromUtf8(n));
  CFileListSelector sel(params, chosen, several, 0, Path("*.SMP"), nullptr, -1);
  std::vector<CStr> afterDown, afterUp, atEnds;
  std::vector<int> selectedAfterDown;
  bool modifiedAfter = false, upFirst = false, downLast = false, other = true, outside = true;
  int listAnswerAtTop = 0;
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Show(d);
    CSelectedFilesCtrl& list = sel.GetChosenList();
    CQdFancyListField& box = *list.GetList();
    // Ctrl+Down on the first entry, as the list posts it.
    plat::SimulateListClick(box, 0);
    sel.SetModified(false);
    box.HandleVirtualKey(plat::VK_DOWN, true);
    ui.Process();
    afterDown = chosen;
    selectedAfterDown = list.GetSelectedRows();
    modifiedAfter = sel.IsModified();
    // Ctrl+Up moves it back.
    box.HandleVirtualKey(plat::VK_UP, true);
    ui.Process();
    afterUp = chosen;
    // At the ends nothing moves, and the key is consumed.
    plat::SimulateListClick(box, 0);
    listAnswerAtTop = box.HandleVirtualKey(plat::VK_UP, true);
    ui.Process();
    upFirst = list.HandleMoveKey(plat::VK_UP, 0);
    downLast = list.HandleMoveKey(plat::VK_DOWN, 2);
    atEnds = chosen;
    other = list.HandleMoveKey(plat::VK_LEFT, 1);
    outside = list.HandleMoveKey(plat::VK_DOWN, 3);
    EXPECT_FALSE(list.MoveEntry(2, 3));
    ui.Click(d, kAcceptButtonId);
    if (sel.IsCancelled()) d.EndDialog(plat::IDCANCEL);  // the accept was refused
  });
  EXPECT_EQ(sel.DoModal(), plat::IDOK);
  const CStr one = Stored("Sub") + u"one.SMP", two = Stored("Sub") + u"two.SMP", three = Stored("Sub") + u"three.SMP";
  EXPECT_EQ(afterDown, (std::vector<CStr>{two, one, three}));
  EXPECT_EQ(selectedAfterDown, (std::vector<int>{1})) << "the moved entry is the selection";
  EXPECT_TRUE(modifiedAfter);
  EXPECT_EQ(afterUp, (std::vector<CStr>{one, two, three}));
  EXPECT_EQ(listAnswerAtTop, -2);
  EXPECT_TRUE(upFirst);
  EXPECT_TRUE(downLast);
  EXPECT_EQ(atEnds, (std::vector<CStr>{one, two, three}));
  EXPECT_FALSE(other);
  EXPECT_FALSE(outside);
  EXPECT_EQ(chosen, (std::vector<CStr>{one, two, three}));
}

TEST_F(FileListSelectorTest, AMovedEntryStaysInView) {
  for (int i = 0; i < 40; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "run%02d.SMP", i);
    chosen.push_back(Stored("Sub") + CStr::FromUtf8(name));
  }
  const CStr first = chosen.front();
  CFileListSelector sel(params, chosen, several, 0, Path("*.SMP"), nullptr, -1);
  std::vector<bool> inView;
  int topAtEnd = 0, topBack = -1;
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Show(d);
    CSelectedFilesCtrl& list = sel.GetChosenList();
    CQdFancyListField& box = *list.GetList();
    const int client = plat::GetListClientHeight(box);
    ASSERT_GT(client, 0);
    ASSERT_GT(plat::GetListItemHeight(box, 0), 0);
    ASSERT_GT(plat::GetListItemHeight(box, 0) * 40, client) << "the rows do not all fit";
    // The first entry walks down to the bottom, one row at a time.
    for (int row = 0; row < 39; ++row) {
      EXPECT_TRUE(list.HandleMoveKey(plat::VK_DOWN, row));
      ui.Process();
      int top = box.GetTopIndex();
      int rowsShown = client / plat::GetListItemHeight(box, 0);
      inView.push_back(row + 1 >= top && row + 1 < top + rowsShown);
    }
    topAtEnd = box.GetTopIndex();
    // And back up to the top.
    for (int row = 39; row > 0; --row) list.HandleMoveKey(plat::VK_UP, row);
    ui.Process();
    topBack = box.GetTopIndex();
    ui.Click(d, plat::IDCANCEL);
  });
  EXPECT_EQ(sel.DoModal(), plat::IDCANCEL);
  EXPECT_EQ(inView, std::vector<bool>(39, true));
  EXPECT_GT(topAtEnd, 0);
  EXPECT_EQ(topBack, 0);
  EXPECT_EQ(chosen.front(), first);
}

TEST_F(FileListSelectorTest, WithoutMaximumTheCheckBoxShowsTheLists) {
  several = 0;
  CFileListSelector sel(params, chosen, several, 0, Path("*.SMP"), nullptr, -1);
  struct SShown {
    bool chosen, remove, add, files, check;
  };
  SShown unchecked{}, checked{}, again{};
  bool acceptAfterClick = false;
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Show(d);
    auto shown = [&] {
      return SShown{ui.IsVisible(d, IDC_FLIST_CHOSEN), ui.IsVisible(d, IDC_FLIST_REMOVE), ui.IsVisible(d, IDC_FLIST_ADD),
                    ui.IsVisible(d, IDC_FSEL_LIST), ui.IsVisible(d, IDC_FLIST_SEVERAL)};
    };
    unchecked = shown();
    ui.Click(d, IDC_FLIST_SEVERAL);
    checked = shown();
    acceptAfterClick = ui.IsEnabled(d, kAcceptButtonId);
    EXPECT_EQ(several, 1);
    EXPECT_TRUE(ui.Grab(d, UiHarness::OutputPath("file-list-selector-checked.png")));
    ui.Click(d, IDC_FLIST_SEVERAL);
    again = shown();
    ui.Click(d, kAcceptButtonId);
    if (sel.IsCancelled()) d.EndDialog(plat::IDCANCEL);  // the accept was refused
  });
  EXPECT_EQ(sel.DoModal(), plat::IDOK);
  EXPECT_FALSE(unchecked.chosen || unchecked.remove || unchecked.add || unchecked.files);
  EXPECT_TRUE(unchecked.check);
  EXPECT_TRUE(checked.chosen && checked.remove && checked.add && checked.files && checked.check);
  EXPECT_TRUE(acceptAfterClick);
  EXPECT_FALSE(again.chosen || again.remove || again.add || again.files);
  EXPECT_EQ(several, 0) << "the flag is the caller's, as the box was left";
}

TEST_F(FileListSelectorTest, CancelReturnsNoResultButTheListWasEditedInPlace) {
  std::vector<CStr> before = {Path("c.SMP")};
  chosen = before;
  CFileListSelector sel(params, chosen, several, 0, Path("*.SMP"), nullptr, -1);
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Show(d);
    SelectFiles(sel.GetList(), {u"a.SMP"});
    ui.Click(d, IDC_FLIST_ADD);
    ui.Click(d, plat::IDCANCEL);
  });
  EXPECT_FALSE(sel.RunModal());
  EXPECT_TRUE(sel.IsCancelled());
  // The dialog edits the caller's list directly; a caller that cancels keeps its own copy.
  EXPECT_EQ(chosen, (std::vector<CStr>{Path("c.SMP"), Path("a.SMP")}));
  EXPECT_TRUE(sel.GetSelectedPath().IsEmpty()) << "the file selector's own accept did not run";
}

TEST_F(FileListSelectorTest, AcceptRemembersTheFolderAndFilesOfSeveralFoldersStay) {
  CFileSelectorInfo info(CStr(u"Samples"), CStr(), CStr(u"*.SMP"), 0, 0);
  info.SetDirectory(Stored(""));
  chosen = {Path("a.SMP")};
  CFileListSelector sel(params, chosen, several, 0, Path("*.SMP"), &info, -1);
  std::vector<std::u16string> inSub;
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Show(d);
    ui.ClearText(d, IDC_FSEL_FOLDER);
    ui.Type(d, IDC_FSEL_FOLDER, Stored("Sub").Std());
    ui.Tab();
    inSub = Names(sel.GetList());
    sel.GetList().ClickItem(0, true);
    ui.Click(d, kAcceptButtonId);
    if (sel.IsCancelled()) d.EndDialog(plat::IDCANCEL);  // the accept was refused
  });
  EXPECT_EQ(sel.DoModal(), plat::IDOK);
  EXPECT_EQ(inSub, (std::vector<std::u16string>{u"deep.SMP"}));
  EXPECT_EQ(chosen, (std::vector<CStr>{Path("a.SMP"), Stored("Sub") + u"deep.SMP"}));
  EXPECT_EQ(info.GetPath().GetFolder(), Stored("Sub"));
}

// Files already chosen: the list selects its first row when it is filled,
// and new files go after the others, as when no row is selected, one add
// after another in the order they came.
TEST_F(FileListSelectorTest, WithNoChosenRowPickedNewFilesGoToTheEndInTheirOrder) {
  chosen = {Path("c.SMP"), Path("d.SMP")};
  CFileListSelector sel(params, chosen, several, 0, Path("*.SMP"), nullptr, -1);
  std::vector<int> selectedBefore, selectedAfter;
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Show(d);
    selectedBefore = sel.GetChosenList().GetSelectedRows();
    SelectFiles(sel.GetList(), {u"e.SMP"});
    ui.Click(d, IDC_FLIST_ADD);
    SelectFiles(sel.GetList(), {u"a.SMP"});
    ui.Click(d, IDC_FLIST_ADD);
    selectedAfter = sel.GetChosenList().GetSelectedRows();
    // None selected at all: at the end too.
    sel.GetChosenList().GetList()->DeselectAll();
    SelectFiles(sel.GetList(), {u"b.SMP"});
    ui.Click(d, IDC_FLIST_ADD);
    ui.Click(d, kAcceptButtonId);
    if (sel.IsCancelled()) d.EndDialog(plat::IDCANCEL);  // the accept was refused
  });
  EXPECT_EQ(sel.DoModal(), plat::IDOK);
  EXPECT_EQ(selectedBefore, (std::vector<int>{0})) << "the first row is selected when the list is filled";
  EXPECT_EQ(chosen, (std::vector<CStr>{Path("c.SMP"), Path("d.SMP"), Path("e.SMP"), Path("a.SMP"), Path("b.SMP")}));
  EXPECT_EQ(selectedAfter, (std::vector<int>{3}));
}

// Files of a deep folder: each chosen row keeps its full path, and a row
// wider than the list gives way at its start, so the names that tell the
// rows apart stay in view and the list does not scroll sideways.
TEST_F(FileListSelectorTest, LongPathsKeepTheirNamesInView) {
  const std::string deep = "Sub/laboratory_samples_of_the_second_quarter_of_the_year/alumina_and_silica_batches";
  plat::MakeDirs(dir.File(deep));
  for (const char* name : {"first.SMP", "second.SMP"}) Sample(deep + "/" + name);
  CFileListSelector sel(params, chosen, several, 0, Stored(deep) + CStr(u"*.SMP"), nullptr, -1);
  std::vector<CStr> rows;
  int extent = -1, widest = 0;
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Show(d);
    SelectFiles(sel.GetList(), {u"first.SMP", u"second.SMP"});
    ui.Click(d, IDC_FLIST_ADD);
    CQdFancyListField& box = *sel.GetChosenList().GetList();
    rows = Rows(sel.GetChosenList());
    extent = box.GetHorizontalExtent();
    for (const CStr& r : rows) widest = std::max(widest, box.GetTextExtent(r.View()));
    EXPECT_TRUE(ui.Grab(d, UiHarness::OutputPath("file-list-selector-long.png")));
    ui.Click(d, kAcceptButtonId);
    if (sel.IsCancelled()) d.EndDialog(plat::IDCANCEL);
  });
  EXPECT_EQ(sel.DoModal(), plat::IDOK);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(chosen, (std::vector<CStr>{Stored(deep) + CStr(u"first.SMP"), Stored(deep) + CStr(u"second.SMP")}));
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], CFileSpec(chosen[i]).GetDisplayPath()) << i;
  EXPECT_GT(widest, 400) << "the rows are wider than the list";
  EXPECT_EQ(extent, 0) << "no sideways scrolling that would hide the names";
}

TEST_F(FileListSelectorTest, WithoutMultipleSelectionNothingIsAdded) {
  params.multiSelect = 0;
  CFileListSelector sel(params, chosen, several, 0, Path("*.SMP"), nullptr, -1);
  int none = -1, single = -1;
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Show(d);
    SelectFiles(sel.GetList(), {});
    none = sel.AddSelectedFiles(nullptr);
    sel.GetList().ClickItem(1);
    single = sel.AddSelectedFiles(nullptr);
    ui.Click(d, plat::IDCANCEL);
  });
  sel.DoModal();
  EXPECT_EQ(none, 0);
  EXPECT_EQ(single, 1);
  EXPECT_TRUE(chosen.empty());
}

}  // namespace
