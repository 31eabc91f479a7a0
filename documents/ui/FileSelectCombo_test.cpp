#include "core/Log.h"
#include "documents/FileSubsystem.h"
#include <memory>
#include "platform/Text.h"
#include "documents/ui/FileSelectCombo.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <ctime>

#include "documents/FileManager.h"
#include "documents/FileSelectorInfo.h"
#include "documents/ui/FileLibraries.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Styles.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/testing/UiHarness.h"
#include "forms/QdComboField.h"
#include "forms/QdFormDialog.h"
#include "forms/testing/FormTestDialog.h"

namespace {

class FileSelectComboTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The program's file kinds: files of "Zadoravo" belong to it.
    files = std::make_unique<CFileSubsystem>(u"Zadoravo");
    files->RegisterFileKind(SFileKind(0, u"Zadoravo", 2));
    std::string sample;
    plat::ReadFile(plat::testing::SourceDir() + "/tests/data/plain-sample.SMP", sample);
    for (const char* f : {"a.MTH", "b.MTH", "c.SMP"}) plat::WriteFileAtomic(dir.File(f), sample);
    info.SetDirectory(CFileSpec::FromNative(dir.Path() + "/").GetFolder());
    // Method files are listed from the methods folder of the file subsystem.
    files->GetFileTypeDirectoryInfo(3).SetDirectory(info.GetPath().GetFolder());
  }
  void TearDown() override {
    ResetLibrariesForTests();
    files.reset();
  }
  std::unique_ptr<CFileSubsystem> files;
  std::vector<std::u16string> Texts(CFileSelectComboField& c) {
    std::vector<std::u16string> out;
    for (int i = 0; i < c.GetCount(); ++i) out.push_back(c.GetText(i).Std());
    return out;
  }
  plat::testing::TempDir dir;
  CFileSelectorInfo info{u"ComboTestDirectory", u"", u"*.MTH", 0, 1944};
  CStr bound;
  plat::testing::UiHarness ui;
  formstest::FormDialog dlg{formstest::Id("IDD_LISTS_TEST")};
  // The combo on the test form's unit combo, its window made.
  CFileSelectComboField& Make(bool keepCurrent, const CStr& model) {
    auto* c = new CFileSelectComboField(formstest::Id("IDC_LT_UNIT"), &info, &bound, u"*.MTH", keepCurrent, model, 0,
                                        false);
    dlg.AddField(c);
    EXPECT_TRUE(dlg.Create());
    ui.Show(dlg);
    return *c;
  }
};

TEST_F(FileSelectComboTest, KeepsTheBoundTextOnceAndListsOnlyItsPattern) {
  bound = u"b";
  CFileSelectComboField& combo = Make(true, CStr());
  combo.Load();
  EXPECT_EQ(Texts(combo), (std::vector<std::u16string>{u"a", u"b", u"Browse..."}));
  EXPECT_EQ(combo.GetCurSel(), 1);
  CFileSpec file;
  EXPECT_FALSE(combo.GetSelectedFile(file));  // nothing was chosen yet
  ASSERT_TRUE(combo.GetSelectedFileForced(file));
  EXPECT_EQ(file.GetFileName(), CStr(u"b.MTH"));

  bound = u"gone";
  combo.Load();
  EXPECT_EQ(Texts(combo), (std::vector<std::u16string>{u"gone", u"a", u"b", u"Browse..."}));
  EXPECT_EQ(combo.GetCurSel(), 0);
  EXPECT_FALSE(combo.GetSelectedFileForced(file));  // the placeholder has no file

  // Names compare with case: a bound "B" is not the listed file "b", so it
  // stays as its own placeholder in front of the listing.
  bound = u"B";
  combo.Load();
  EXPECT_EQ(Texts(combo), (std::vector<std::u16string>{u"B", u"a", u"b", u"Browse..."}));
  EXPECT_EQ(combo.GetCurSel(), 0);
  EXPECT_FALSE(combo.GetSelectedFileForced(file));
}

TEST_F(FileSelectComboTest, BrowsingAddsTheFileBeforeTheBrowseEntryAndCancelKeepsTheSelection) {
  CFileSelectComboField& combo = Make(false, CStr());
  combo.Load();
  ASSERT_EQ(combo.GetCurSel(), 0);  // select first: the first file of the listing
  // The program's file selector opens on the combo's folder; cancelled first.
  ui.AnswerNextFileDialog(u"");
  combo.SetCurSel(combo.GetCount() - 1, true);
  EXPECT_EQ(combo.OnSelect(4, 0), 0);  // cancelled
  EXPECT_EQ(combo.GetCurSel(), 0);

  std::string sample;
  plat::ReadFile(dir.File("a.MTH"), sample);
  plat::MakeDirs(dir.File("other"));
  plat::WriteFileAtomic(dir.File("other/x.MTH"), sample);
  ui.AnswerNextFileDialog(CFileSpec::FromNative(dir.File("other/x.MTH")).GetFullPath().Std());
  combo.SetCurSel(combo.GetCount() - 1, true);
  EXPECT_EQ(combo.OnSelect(4, 0), 2);
  auto texts = Texts(combo);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[3], u"Browse...");
  EXPECT_EQ(combo.GetCurSel(), 2);
  CFileSpec file;
  ASSERT_TRUE(combo.GetSelectedFileForced(file));
  EXPECT_EQ(file.GetFileName(), CStr(u"x.MTH"));
  EXPECT_TRUE(ui.TakeMessageBoxTexts().empty());
}

TEST_F(FileSelectComboTest, AttributeFiltersAndTheirReset) {
  CFileSelectComboField& combo = Make(false, u"Another model");
  combo.Load();
  EXPECT_EQ(Texts(combo), (std::vector<std::u16string>{u"Browse..."}));
  combo.AddAttributeFilter(0, CStr(u"Zadoravo"), false);
  EXPECT_FALSE(combo.PassesAttributeFilters(CFileSpec::FromNative(dir.File("a.MTH"))));
  combo.AddAttributeFilter(0x7fff, CStr(), true);
  EXPECT_TRUE(combo.PassesAttributeFilters(CFileSpec::FromNative(dir.File("a.MTH"))));
}

// A dialog hands an entry (here an attribute filter and its reset) to every
// browse combo among its fields, and passes over its other fields.
TEST_F(FileSelectComboTest, TheDialogHandsItsEntryToEachBrowseCombo) {
  // A combo of the test form lists the folder, so that its files'
  // attributes are known.
  Make(false, u"Another model").Load();
  CQdFormDialog form(nullptr, formstest::Id("IDD_LISTS_TEST"));
  std::vector<CFileSelectComboField*> combos;
  for (int id : {formstest::Id("IDC_LT_UNIT"), formstest::Id("IDC_LT_UNIT") + 1000}) {
    combos.push_back(new CFileSelectComboField(id, &info, &bound, u"*.MTH", false, u"Another model", 0, false));
    form.AddField(combos.back());
  }
  form.AddField(new CQdComboBoxField(formstest::Id("IDC_LT_UNIT") + 2000));
  const CFileSpec a = CFileSpec::FromNative(dir.File("a.MTH"));
  form.UpdateBrowseCombos(0, CStr(u"Zadoravo"), false);
  for (CFileSelectComboField* c : combos) EXPECT_FALSE(c->PassesAttributeFilters(a));
  form.UpdateBrowseCombos(0x7fff, CStr(), true);
  for (CFileSelectComboField* c : combos) EXPECT_TRUE(c->PassesAttributeFilters(a));
}

// With a methods library the combo lists and watches each of its folders,
// notices a file saved into any of them on its next update, and browses
// from the library's first folder.
TEST_F(FileSelectComboTest, LibraryFoldersAreListedWatchedAndBrowsedFrom) {
  std::string sample;
  plat::ReadFile(dir.File("a.MTH"), sample);
  for (const char* d : {"Libs", "One", "Two"}) plat::MakeDirs(dir.File(d));
  plat::WriteFileAtomic(dir.File("One/one.MTH"), sample);
  plat::WriteFileAtomic(dir.File("Two/two.MTH"), sample);
  CFileSpec libs = CFileSpec::FromNative(dir.File("Libs") + "/");
  libs.SetFileName(u"x.library-ms");
  files->GetDirectoryInfo(9).SetPath(libs);
  const CFileSpec one = CFileSpec::FromNative(dir.File("One") + "/"), two = CFileSpec::FromNative(dir.File("Two") + "/");
  ASSERT_TRUE(WriteLibraryFile(CFileSpec::FromNative(dir.File("Libs/Methods.library-ms")), {one, two}, 0));
  ResetLibrariesForTests();
  SetupLibraries({3}, true);

  CFileSelectComboField& combo = Make(false, CStr());
  combo.Load();
  // Not the combo's own folder (a.MTH, b.MTH): the library's two.
  EXPECT_EQ(Texts(combo), (std::vector<std::u16string>{u"one", u"two", u"Browse..."}));
  std::vector<CStr> watched;
  for (const auto& [folder, time] : combo.GetWatchedFolders()) watched.push_back(folder);
  EXPECT_EQ(watched, (std::vector<CStr>{one.GetFolder(), two.GetFolder()}));
  EXPECT_FALSE(combo.FoldersChanged());
  // The second folder's time set back, as if last written long ago: seen
  // once, so that a save later is seen whatever the clock's resolution.
  struct utimbuf old {};
  old.actime = old.modtime = std::time(nullptr) - 1000;
  ASSERT_EQ(utime(dir.File("Two").c_str(), &old), 0);
  EXPECT_TRUE(combo.FoldersChanged());
  EXPECT_FALSE(combo.FoldersChanged());

  // A file saved into the second folder shows at the next update: the
  // folder's time moves on from the one the combo saw.
  plat::WriteFileAtomic(dir.File("Two/three.MTH"), sample);
  ASSERT_NE(combo.GetWatchedFolders().at(two.GetFolder()), two.GetFolderWriteTime());
  combo.UpdateList();
  EXPECT_EQ(Texts(combo), (std::vector<std::u16string>{u"one", u"three", u"two", u"Browse..."}));

  std::u16string startedIn;
  ui.OnNextModal([&](plat::Dialog& d) {
    if (auto* fd = dynamic_cast<plat::FileDialog*>(&d)) startedIn = fd->GetFolder();
    d.EndDialog(plat::IDCANCEL);
  });
  combo.SetCurSel(combo.GetCount() - 1, true);
  EXPECT_EQ(combo.OnSelect(4, 0), 0);
  EXPECT_EQ(CStr(startedIn), one.GetFolder());
}

// Typed text becomes the bound text only where the combo has an edit part.
TEST_F(FileSelectComboTest, TypedTextIsTheBoundTextOfAnEditableCombo) {
  CFileSelectComboField& combo = Make(true, CStr());
  combo.Load();
  bound = u"kept";
  // The test form's combo is a drop-down list: there is no typed text.
  ASSERT_FALSE(combo.IsEditable());
  combo.OnEditTextChanged();
  EXPECT_TRUE(bound.IsEmpty());

  auto* edit = new CFileSelectComboField(formstest::Id("IDC_LT_UNIT") + 1000, &info, &bound, u"*.MTH", true, CStr(), 0,
                                         false);
  ASSERT_TRUE(edit->Create(dlg, formstest::Id("IDC_LT_UNIT") + 1000, plat::Rect{0, 0, 100, 100}, plat::CBS_DROPDOWN));
  edit->SetWindowText(u"typed name");
  edit->OnEditTextChanged();
  EXPECT_EQ(bound, CStr(u"typed name"));
  edit->DestroyWindow();
  delete edit;
}

}  // namespace
