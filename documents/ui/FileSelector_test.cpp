#include "documents/ui/FileSelector.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/Log.h"
#include "documents/DocText.h"
#include "documents/FileKinds.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetFile.h"
#include "documents/testing/TestRecords.h"
#include "documents/StableFilesScope.h"
#include "documents/ui/FileLibraries.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "forms/DirSelectEditField.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/ControlAutomation.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

class FileSelectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    log = seltest::InstallRecordingLog();
    plat::MakeDir(dir.File("Sub"));
    shell->dataDir.SetFolder(Stored(""));
    InstallDocumentShell(shell);
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    fs->RegisterFileKind(SFileKind(0, CStr(u"Zadoravo"), 1));
    fm = CFileManager::Get();
    fm->SetAttributeDescs({CFAttrDesc(0, CStr(u"Zadoravo"))});
    Sample("a.SMP", "Alumina", "2", 300);
    Sample("b.SMP", "Silica", "3", 100);
    Sample("c.SMP", "Carbon", "4", 200);
    Sample("h.SMP", "Hidden", "128", 400);
    Sample("f.SMP", "Foreign", "2", 500, "OtherApp");
    Sample("Sub/deep.SMP", "Deep", "2", 100);
    plat::WriteFileAtomic(dir.File("notes.TXT"), "text");
    InstallFileSelector();
  }
  void TearDown() override {
    fs.reset();
    InstallDocumentShell(nullptr);
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  CStr Stored(const std::string& rel) {
    CFileSpec f;
    f.SetFolder(CFileSpec::FromNative(rel.empty() ? dir.Path() : dir.File(rel)).GetFullPath());
    return f.GetFolder();
  }
  void Sample(const std::string& name, const char* id, const char* status, int64_t mtime, const char* app = "Zadoravo") {
    CFileSpec p = CFileSpec::FromNative(dir.File(name));
    {
      CSubsetFile f(p, CHrxKey(0, p), CSubsetFile::kCreate);
      f.SetAttribute(FATTR_APP_NAME, CStr::FromUtf8(app));
      f.SetAttribute(FATTR_SAMPLE_ID, CStr::FromUtf8(id));
      f.SetAttribute(FATTR_STATUS, CStr::FromUtf8(status));
      doctest::CBlobRecord r(300, "x");
      f.WriteSubset(r);
      f.Flush();
    }
    plat::SetFileTime(dir.File(name), 1700000000 + mtime);
  }
  std::vector<std::u16string> Names(plat::ListView& l) {
    std::vector<std::u16string> out;
    for (int i = 0; i < l.GetItemCount(); ++i) out.push_back(l.GetItemText(i, 0));
    return out;
  }
  int Row(plat::ListView& l, const std::u16string& name) {
    for (int i = 0; i < l.GetItemCount(); ++i)
      if (l.GetItemText(i, 0) == name) return i;
    return -1;
  }

  plat::testing::TempDir dir;
  std::shared_ptr<seltest::CShell> shell = std::make_shared<seltest::CShell>();
  seltest::SLogHandles log;
  std::unique_ptr<CFileSubsystem> fs;
  CFileManager* fm = nullptr;
  UiHarness ui;
};

TEST_F(FileSelectorTest, OwnListFiltersByStatusSortsAndAccepts) {
  SFileSelectParams p = GetFileSelectParams(11);
  p.nameField = 1;
  CFileSelector sel(p, Stored("") + u"*.SMP", nullptr, 0);
  std::vector<std::u16string> first, byStatus2, byDate;
  ui.OnNextModal([&](plat::Dialog& d) {
    plat::ListView& l = sel.GetList();
    first = Names(l);
    // Status filter 2: statuses 2 and 3 stay, 4 goes.
    auto* combo = dynamic_cast<plat::ComboBox*>(d.GetDlgItem(IDC_FSEL_STATUS));
    ASSERT_NE(combo, nullptr);
    for (int i = 0; i < combo->GetCount(); ++i)
      if (combo->GetItemData(i) == 2) combo->SetCurSel(i);
    sel.OnStatusFilterChanged(nullptr);
    byStatus2 = Names(l);
    // Back to any status, sorted by the date column.
    combo->SetCurSel(0);
    sel.OnStatusFilterChanged(nullptr);
    l.ClickColumn(2);
    byDate = Names(l);
    EXPECT_TRUE(ui.Grab(d, UiHarness::OutputPath("file-selector-own.png")));
    l.ClickItem(Row(l, u"c.SMP"));
    EXPECT_EQ(ui.Text(d, IDC_FSEL_NAME), u"c.SMP");
    ui.Click(d, 2124);
    if (sel.GetSelectedPath().IsEmpty()) d.EndDialog(plat::IDCANCEL);
  });
  EXPECT_EQ(sel.DoModal(), plat::IDOK);
  // Initially sorted by file name; status 128 hidden; other programs' files are not listed.
  EXPECT_EQ(first, (std::vector<std::u16string>{u"a.SMP", u"b.SMP", u"c.SMP"}));
  EXPECT_EQ(byStatus2, (std::vector<std::u16string>{u"a.SMP", u"b.SMP"}));
  EXPECT_EQ(byDate, (std::vector<std::u16string>{u"b.SMP", u"c.SMP", u"a.SMP"}));
  EXPECT_EQ(sel.GetSelectedPath(), Stored("") + u"c.SMP");
  EXPECT_FALSE(sel.IsCancelled());
}

TEST_F(FileSelectorTest, TypedNamesMoveTheFolderAndBecomeTheFilter) {
  SFileSelectParams p = GetFileSelectParams(11);
  p.nameField = 1;
  p.statusFilter = 0;
  CFileSelector sel(p, Stored("") + u"*.SMP", nullptr, 0);
  std::vector<std::u16string> inSub;
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.ClearText(d, IDC_FSEL_NAME);
    ui.Type(d, IDC_FSEL_NAME, (Stored("Sub") + u"*.SMP").Std());
    ui.Tab();
    EXPECT_EQ(sel.GetCurrentFolder(), Stored("Sub"));
    EXPECT_EQ(ui.Text(d, IDC_FSEL_FOLDER), CStr::FromUtf8(dir.File("Sub") + "/").Std());
    inSub = Names(sel.GetList());
    // A typed name that does not exist in kind 11 needs no question; accept it.
    ui.Focus(d, IDC_FSEL_NAME);
    ui.ClearText(d, IDC_FSEL_NAME);
    ui.Type(d, IDC_FSEL_NAME, u"new.SMP");
    ui.Click(d, 2124);
    if (sel.GetSelectedPath().IsEmpty()) d.EndDialog(plat::IDCANCEL);
  });
  EXPECT_EQ(sel.DoModal(), plat::IDOK);
  EXPECT_EQ(inSub, (std::vector<std::u16string>{u"deep.SMP"}));
  EXPECT_EQ(sel.GetSelectedPath(), Stored("Sub") + u"new.SMP");
}

// A sample whose name is typed, in a list with a status filter, is looked
// at (its first bytes, its status) and taken when its status is allowed;
// a file larger than the look is no reason to refuse it.
TEST_F(FileSelectorTest, ATypedExistingSampleIsTakenOrRefusedByItsStatus) {
  struct SCase {
    int32_t allowed;
    bool taken;
  } const cases[] = {{0, true}, {2, true}, {4, false}};
  for (const SCase& k : cases) {
    SCOPED_TRACE(k.allowed);
    log.shown->clear();
    SFileSelectParams p = GetFileSelectParams(11);
    p.nameField = 1;
    CFileSelector sel(p, Stored("") + u"*.SMP", nullptr, k.allowed);
    ui.OnNextModal([&](plat::Dialog& d) {
      ui.ClearText(d, IDC_FSEL_NAME);
      ui.Type(d, IDC_FSEL_NAME, u"b.SMP");
      ui.Click(d, 2124);
      if (sel.GetSelectedPath().IsEmpty()) d.EndDialog(plat::IDCANCEL);
    });
    EXPECT_EQ(sel.DoModal(), k.taken ? plat::IDOK : plat::IDCANCEL);
    EXPECT_EQ(sel.GetSelectedPath(), k.taken ? Stored("") + u"b.SMP" : CStr());
    EXPECT_FALSE(seltest::Contains(*log.shown, CStr(FormatStringId(1404, {CStr(u"b.SMP")})).ToUtf8()));
    EXPECT_EQ(seltest::Contains(*log.shown, CStr(FormatStringId(1518, {CStr(u"b.SMP")})).ToUtf8()), !k.taken);
  }
}

TEST_F(FileSelectorTest, OpenDialogHidesStatus128AndCompletesTheExtension) {
  SFileSelectParams p = GetFileSelectParams(3);
  CFileSelector sel(p, Stored("") + u"*.SMP", nullptr, 0);
  std::vector<std::u16string> listed;
  log.answers->push_back(0);  // question 1501: OK
  ui.OnNextModal([&](plat::Dialog& d) {
    auto& fd = dynamic_cast<plat::FileDialog&>(d);
    listed = fd.GetListedNames();
    EXPECT_TRUE(ui.Grab(d, UiHarness::OutputPath("file-selector-shell.png")));
    ui.ClearText(d, plat::IDC_FD_NAME);
    ui.Type(d, plat::IDC_FD_NAME, u"fresh");
    ui.Click(d, plat::IDOK);  // completed to fresh.SMP and accepted again
    ui.Process();
    if (fd.GetResults().empty()) d.EndDialog(plat::IDCANCEL);
  });
  EXPECT_EQ(sel.DoModal(), 1);
  // The program is a product: the filter lets every application's files
  // through (accepting them is checked on OK).
  EXPECT_EQ(listed, (std::vector<std::u16string>{u"Sub", u"a.SMP", u"b.SMP", u"c.SMP", u"f.SMP"}));
  EXPECT_EQ(sel.GetSelectedPath(), Stored("") + u"fresh.SMP");
  EXPECT_TRUE(seltest::Contains(*log.shown, "fresh.SMP does not exist"));
}

// With no status asked for, a file without a status reads as 255 and is
// hidden like one of status 128: a sample written without one, and under
// "All files" the files that are no record of the program. A method file,
// which the program writes without a status, stays listed.
TEST_F(FileSelectorTest, OpenDialogHidesFilesWithoutAStatusButComponentFiles) {
  Sample("nostatus.SMP", "Plain", "", 600);
  {
    CFileSpec m = CFileSpec::FromNative(dir.File("m.MTH"));
    CSubsetFile f(m, CHrxKey(0, m), CSubsetFile::kCreate);
    f.SetAttribute(FATTR_APP_NAME, CStr(u"Zadoravo"));
    doctest::CBlobRecord r(300, "x");
    f.WriteSubset(r);
    f.Flush();
  }
  SFileSelectParams p = GetFileSelectParams(3);
  CFileSelector sel(p, Stored("") + u"*.SMP", nullptr, 0);
  sel.AddAllFilesFilter();
  std::vector<std::u16string> onSamples, onAll;
  ui.OnNextModal([&](plat::Dialog& d) {
    auto& fd = dynamic_cast<plat::FileDialog&>(d);
    onSamples = fd.GetListedNames();
    fd.SetFileTypeIndex(static_cast<int>(fd.GetFileTypes().size()));
    onAll = fd.GetListedNames();
    d.EndDialog(plat::IDCANCEL);
  });
  sel.DoModal();
  EXPECT_EQ(onSamples, (std::vector<std::u16string>{u"Sub", u"a.SMP", u"b.SMP", u"c.SMP", u"f.SMP"}));
  EXPECT_EQ(onAll, (std::vector<std::u16string>{u"Sub", u"a.SMP", u"b.SMP", u"c.SMP", u"f.SMP", u"m.MTH"}));
}

// Choosing "All files" in a save dialog keeps the name's extension and the
// filter all files: a report proposed as "report.pdf" is not renamed
// "report.SMP", and a name typed without an extension gets the dialog's
// default extension only.
TEST_F(FileSelectorTest, AllFilesInASaveDialogKeepsTheNameAndAddsNoExtension) {
  SFileSelectParams p = GetFileSelectParams(2);
  CFileSelector sel(p, Stored("") + u"report.pdf", nullptr, 0);
  sel.AddAllFilesFilter();
  std::u16string nameAfter;
  CStr filterAfter;
  ui.OnNextModal([&](plat::Dialog& d) {
    auto& fd = dynamic_cast<plat::FileDialog&>(d);
    auto* types = d.GetDlgItem(plat::IDC_FD_TYPE);
    ASSERT_NE(types, nullptr);
    ASSERT_TRUE(plat::ChooseEntryAsUser(*types, static_cast<int>(fd.GetFileTypes().size()) - 1));
    ui.Process();
    nameAfter = ui.Text(d, plat::IDC_FD_NAME);
    filterAfter = sel.GetCurrentFilter();
    ui.ClearText(d, plat::IDC_FD_NAME);
    ui.Type(d, plat::IDC_FD_NAME, u"plain");
    ui.Click(d, plat::IDOK);
    ui.Process();
    if (fd.GetResults().empty()) d.EndDialog(plat::IDCANCEL);
  });
  EXPECT_EQ(sel.DoModal(), 1);
  EXPECT_EQ(nameAfter, u"report.pdf");
  EXPECT_EQ(filterAfter.Std(), u"*.*");
  EXPECT_EQ(sel.GetSelectedPath(), Stored("") + u"plain.pdf") << "the dialog's default extension, not .SMP";
}

TEST_F(FileSelectorTest, ForeignFileIsRefusedWithItsApplicationName) {
  SFileSelectParams p = GetFileSelectParams(1);
  CFileSelector sel(p, Stored("") + u"*.SMP", nullptr, 0);
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.ClearText(d, plat::IDC_FD_NAME);
    ui.Type(d, plat::IDC_FD_NAME, u"f.SMP");
    ui.Click(d, plat::IDOK);
    EXPECT_TRUE(d.Exists());
    d.EndDialog(plat::IDCANCEL);
  });
  EXPECT_EQ(sel.DoModal(), 0);
  EXPECT_TRUE(sel.IsCancelled());
  EXPECT_TRUE(seltest::Contains(*log.shown, "OtherApp"));
}

TEST_F(FileSelectorTest, BrowseButtonOfTheFolderFieldUsesTheFolderSelection) {
  SFileSelectParams p = GetFileSelectParams(11);
  CFileSelector sel(p, Stored("") + u"*.SMP", nullptr, 0);
  std::vector<std::u16string> afterBrowse;
  ui.OnNextModal([&](plat::Dialog& d) {
    // The folder selection (kind 12) picks Sub.
    ui.OnNextModal([&](plat::Dialog& folders) {
      auto& fd = dynamic_cast<plat::FileDialog&>(folders);
      EXPECT_EQ(fd.GetListedNames(), (std::vector<std::u16string>{u"Sub"}));
      EXPECT_FALSE(ui.IsVisible(folders, plat::IDC_FD_NAME));
      auto* l = dynamic_cast<plat::ListView*>(folders.GetDlgItem(plat::IDC_FD_LIST));
      l->ClickItem(0);
      ui.Click(folders, plat::IDOK);
      if (fd.GetResults().empty()) folders.EndDialog(plat::IDCANCEL);
    });
    dynamic_cast<plat::Edit*>(d.GetDlgItem(IDC_FSEL_FOLDER))->Browse();
    afterBrowse = Names(sel.GetList());
    d.EndDialog(plat::IDCANCEL);
  });
  EXPECT_EQ(sel.DoModal(), plat::IDCANCEL);
  EXPECT_EQ(afterBrowse, (std::vector<std::u16string>{u"deep.SMP"}));
  EXPECT_EQ(sel.GetCurrentFolder(), Stored("Sub"));
}

TEST_F(FileSelectorTest, FiltersOfTheSelector) {
  SFileSelectParams p = GetFileSelectParams(1);
  CFileSelector sel(p, Stored("") + u"x.SMP", nullptr, 0);
  // The initial path's extension decides the first filter.
  ASSERT_EQ(sel.GetFilters().GetCount(), 1u);
  EXPECT_EQ(sel.GetFilters().GetPattern(0).Std(), u"*.SMP");
  EXPECT_EQ(sel.GetFilterPattern().Std(), u"*.SMP");
  sel.SetFileType(2);  // the first call replaces the initial filter
  sel.SetFileType(1);
  sel.AddCombinedFilter(CStr(u"Both"));
  EXPECT_EQ(sel.GetFilters().GetPattern(0).Std(), u"*.MTH; *.SMP");

  SFileSelectParams p3 = GetFileSelectParams(3);
  CFileSelector pattern(p3, Stored("") + u"*.SMP", nullptr, 2);
  EXPECT_EQ(pattern.GetFileName().Std(), u"*.SMP");
  EXPECT_EQ(pattern.GetExclusions().size(), 6u);  // statuses other than 2
}

TEST_F(FileSelectorTest, MissingInitialFolderFallsBackWithAMessage) {
  SFileSelectParams p = GetFileSelectParams(1);
  CFileSelector sel(p, Stored("Gone") + u"a.SMP", nullptr, 0);
  EXPECT_EQ(sel.GetCurrentFolder(), Stored(""));
  EXPECT_TRUE(seltest::Contains(*log.shown, "Gone"));
}

TEST_F(FileSelectorTest, LibrariesListTheirFoldersAndDropVanishedOnes) {
  plat::MakeDir(dir.File("Gone"));
  CFileSpec lib = CFileSpec::FromNative(dir.File("Methods.library-ms"));
  CFileSpec sub, gone;
  sub.SetFolder(Stored("Sub"));
  gone.SetFolder(Stored("Gone"));
  ASSERT_TRUE(WriteLibraryFile(lib, {gone, sub}, 1));
  ::rmdir(dir.File("Gone").c_str());
  std::vector<CFileSpec> folders;
  EXPECT_EQ(GetLibraryFolders(lib, folders), 0);
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_EQ(folders[0].GetFolder(), Stored("Sub"));
  std::vector<CFileSpec> again;
  GetLibraryFolders(lib, again);  // the file was rewritten without it
  EXPECT_EQ(again.size(), 1u);
  EXPECT_EQ(GetLibraryFolders(CFileSpec::FromNative(dir.File("a.SMP")), again), 1);
  // The own list shows the library's folders as one.
  std::vector<SFileListEntry> rows;
  fm->ListFiles(lib, rows, {}, {});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].fileName.Std(), u"deep.SMP");
  EXPECT_EQ(GetLibraryFileName(3).Std(), u"Methods.library-ms");
  EXPECT_TRUE(GetLibraryFileName(13).IsEmpty());
}

// Entering a library through its place: the filter follows the library's
// file type and the view shows that type's files only, the name typed before
// kept with the new extension; a replaced file and a status the caller does
// not allow are refused with their messages.
TEST_F(FileSelectorTest, EnteringALibrarySelectsItsFileTypeAndFiltersTheView) {
  ResetLibrariesForTests();
  plat::MakeDir(dir.File("Libs"));
  plat::MakeDir(dir.File("Methods"));
  Sample("Methods/m1.MTH", "Method 1", "2", 100);
  Sample("Methods/s1.SMP", "Sample 1", "2", 100);
  fs->GetDirectoryInfo(9).SetPath(CFileSpec(Stored("Libs") + u"x.library-ms"));
  CFileSpec methods;
  methods.SetFolder(Stored("Methods"));
  ASSERT_TRUE(WriteLibraryFile(CFileSpec::FromNative(dir.File("Libs/Methods.library-ms")), {methods}, 0));
  SetupLibraries({3}, true);
  ASSERT_FALSE(GetLibraryPath(3).IsEmpty());

  SFileSelectParams p = GetFileSelectParams(3);
  CFileSelector sel(p, Stored("") + u"run.SMP", nullptr, 0);
  sel.SetFileType(1);  // samples
  sel.SetFileType(2);  // methods
  std::vector<std::u16string> listed;
  int typeIndex = 0;
  bool inLibrary = false;
  std::u16string name;
  ui.OnNextModal([&](plat::Dialog& d) {
    auto& fd = dynamic_cast<plat::FileDialog&>(d);
    ASSERT_EQ(fd.GetFileTypeIndex(), 1);
    auto* places = dynamic_cast<plat::ListBox*>(d.GetDlgItem(plat::IDC_FD_PLACES));
    ASSERT_NE(places, nullptr);
    int at = -1;
    for (int i = 0; i < places->GetCount(); ++i)
      if (places->GetText(i) == u"Methods") at = i;
    ASSERT_GE(at, 0);
    ui.SelectListItem(d, plat::IDC_FD_PLACES, at);
    listed = fd.GetListedNames();
    typeIndex = fd.GetFileTypeIndex();
    inLibrary = sel.IsInLibrary();
    name = fd.GetFileName();
    d.EndDialog(plat::IDCANCEL);
  });
  sel.DoModal();
  EXPECT_TRUE(inLibrary);
  EXPECT_EQ(typeIndex, 2);
  EXPECT_EQ(listed, (std::vector<std::u16string>{u"m1.MTH"}));
  EXPECT_EQ(name, u"run.MTH");
  ResetLibrariesForTests();
}

// A file type with a library answers the library as its place, and its
// default save folder to callers that need one folder; files of the type are
// found in every folder of the library.
TEST_F(FileSelectorTest, AFileTypeWithALibraryAnswersTheLibraryAndItsSaveFolder) {
  ResetLibrariesForTests();
  const CStr before = fs->GetFileTypeFolder(3);
  EXPECT_FALSE(fs->GetFileTypeDirectoryInfo(3).IsLibrary());
  EXPECT_EQ(fs->GetFileTypeDirectory(3), before);
  plat::MakeDir(dir.File("Libs"));
  plat::MakeDir(dir.File("Methods"));
  plat::MakeDir(dir.File("Saved"));
  Sample("Methods/m1.MTH", "Method 1", "2", 100);
  fs->GetDirectoryInfo(9).SetPath(CFileSpec(Stored("Libs") + u"x.library-ms"));
  CFileSpec methods, saved;
  methods.SetFolder(Stored("Methods"));
  saved.SetFolder(Stored("Saved"));
  const CFileSpec library = CFileSpec::FromNative(dir.File("Libs/Methods.library-ms"));
  ASSERT_TRUE(WriteLibraryFile(library, {methods, saved}, 1));
  SetupLibraries({3}, true);

  CFileSelectorInfo& info = fs->GetFileTypeDirectoryInfo(3);
  EXPECT_TRUE(info.IsLibrary());
  EXPECT_EQ(info.GetPath(), library);
  EXPECT_EQ(fs->GetFileTypeDirectory(3), library.GetFullPath());
  EXPECT_EQ(fs->GetFileTypeFolder(3), Stored("Saved"));
  EXPECT_EQ(fs->GetFolderForLookupKey(3), Stored("Saved"));
  EXPECT_EQ(FindFileByAttribute(3, FATTR_SAMPLE_ID, CStr(u"Method 1")),
            CFileSpec::FromNative(dir.File("Methods/m1.MTH")));
  // A type without a library keeps its directory kind.
  EXPECT_FALSE(fs->GetFileTypeDirectoryInfo(5).IsLibrary());

  // The save folder gone: the type's own folder.
  ::rmdir(dir.File("Saved").c_str());
  EXPECT_EQ(fs->GetFileTypeFolder(3), before);
  ResetLibrariesForTests();
}

TEST_F(FileSelectorTest, TheFirstLibraryFolderSkipsVanishedFoldersAndIsEmptyWithoutALibrary) {
  ResetLibrariesForTests();
  EXPECT_TRUE(GetFirstLibraryFolder(5).GetFolder().IsEmpty());
  plat::MakeDir(dir.File("Libs"));
  plat::MakeDir(dir.File("Lab"));
  plat::MakeDir(dir.File("Old"));
  fs->GetDirectoryInfo(9).SetPath(CFileSpec(Stored("Libs") + u"x.library-ms"));
  CFileSpec gone, lab, old;
  gone.SetFolder(Stored("Gone"));
  lab.SetFolder(Stored("Lab"));
  old.SetFolder(Stored("Old"));
  const CFileSpec library = CFileSpec::FromNative(dir.File("Libs/Sample Information.library-ms"));
  ASSERT_TRUE(WriteLibraryFile(library, {gone, lab, old}, 2));
  SetupLibraries({5}, true);
  // The listed order counts, not the save folder; a folder gone is passed over.
  EXPECT_EQ(GetFirstLibraryFolder(5).GetFolder(), Stored("Lab"));
  // Another type has no library of its own.
  EXPECT_TRUE(GetFirstLibraryFolder(3).GetFolder().IsEmpty());
  ResetLibrariesForTests();
  ASSERT_TRUE(WriteLibraryFile(library, {}, -1));
  SetupLibraries({5}, true);
  EXPECT_TRUE(GetFirstLibraryFolder(5).GetFolder().IsEmpty());
  ResetLibrariesForTests();
}

// Within one run over many samples the folder of a file type is the run's
// first answer, unless the program writes a library meanwhile; the next run
// asks the disk again, so a library removed between two runs is seen then.
TEST_F(FileSelectorTest, AFileTypesFolderIsAskedOncePerRunAndAgainAfterALibraryChange) {
  ResetLibrariesForTests();
  const CStr own = fs->GetFileTypeFolder(3);
  plat::MakeDir(dir.File("Libs"));
  plat::MakeDir(dir.File("Methods"));
  plat::MakeDir(dir.File("Saved"));
  fs->GetDirectoryInfo(9).SetPath(CFileSpec(Stored("Libs") + u"x.library-ms"));
  CFileSpec methods, saved;
  methods.SetFolder(Stored("Methods"));
  saved.SetFolder(Stored("Saved"));
  const CFileSpec library = CFileSpec::FromNative(dir.File("Libs/Methods.library-ms"));
  ASSERT_TRUE(WriteLibraryFile(library, {methods, saved}, 1));
  SetupLibraries({3}, true);
  {
    const CStableFilesScope run;
    EXPECT_EQ(fs->GetFileTypeFolder(3), Stored("Saved"));
    // Removed behind the program's back: the run keeps its answer.
    ASSERT_EQ(plat::RemoveFile(library.NativePath()), 0);
    EXPECT_EQ(fs->GetFileTypeFolder(3), Stored("Saved"));
    // Written by the program: asked again at once.
    ASSERT_TRUE(WriteLibraryFile(library, {methods, saved}, 0));
    EXPECT_EQ(fs->GetFileTypeFolder(3), Stored("Methods"));
    ASSERT_EQ(plat::RemoveFile(library.NativePath()), 0);
  }
  // The next run, and a question outside any run, see the library gone.
  {
    const CStableFilesScope run;
    EXPECT_EQ(fs->GetFileTypeFolder(3), own);
  }
  EXPECT_EQ(fs->GetFileTypeFolder(3), own);
  ResetLibrariesForTests();
}

// A selector that starts at a library takes the file type the library's
// stem names, not the one of the pattern's extension.
TEST_F(FileSelectorTest, StartingAtALibraryFiltersByTheLibrarysFileType) {
  ResetLibrariesForTests();
  plat::MakeDir(dir.File("Libs"));
  plat::MakeDir(dir.File("Methods"));
  fs->GetDirectoryInfo(9).SetPath(CFileSpec(Stored("Libs") + u"x.library-ms"));
  CFileSpec methods;
  methods.SetFolder(Stored("Methods"));
  const CFileSpec library = CFileSpec::FromNative(dir.File("Libs/Methods.library-ms"));
  ASSERT_TRUE(WriteLibraryFile(library, {methods}, 0));
  SetupLibraries({3}, true);
  ASSERT_FALSE(GetLibraryPath(3).IsEmpty());

  SFileSelectParams p = GetFileSelectParams(3);
  p.SetFilter(CStr(u"*.SMP"));
  CFileSelector sel(p, GetLibraryPath(3), nullptr, 0);
  ASSERT_EQ(sel.GetFilters().GetCount(), 1u);
  EXPECT_EQ(sel.GetFilters().Entries()[0].pattern, CStr(u"*.MTH"));
  ResetLibrariesForTests();
}

TEST_F(FileSelectorTest, SaveRefusesAFileItMayNotReplaceAndOpenAStatusNotAllowed) {
  SFileSelectParams save = GetFileSelectParams(14);
  save.SetOverwriteAllowed(false);
  CFileSelector saver(save, Stored("") + u"a.SMP", nullptr, 0);
  ui.AnswerNextFileDialog((Stored("") + u"a.SMP").Std());
  EXPECT_EQ(saver.DoModal(), 0);
  EXPECT_TRUE(seltest::Contains(*log.shown, CStr(FormatStringId(1503, {CStr(u"a.SMP")})).ToUtf8()));

  // Only status 4 allowed: b.SMP holds status 3.
  SFileSelectParams open = GetFileSelectParams(1);
  CFileSelector opener(open, Stored("") + u"*.SMP", nullptr, 4);
  ui.AnswerNextFileDialog((Stored("") + u"b.SMP").Std());
  EXPECT_EQ(opener.DoModal(), 0);
  EXPECT_TRUE(seltest::Contains(*log.shown, CStr(1523u).ToUtf8()));
}

// The first file of a file type's folder whose cached attribute has the
// value, in listing order; other extensions and other values do not count.
TEST_F(FileSelectorTest, FindFileByAttributeTakesTheFirstMatchOfTheTypesFolder) {
  fs->GetDirectoryInfo(1).SetPath(CFileSpec(Stored("") + u"*.SMP"));
  Sample("z.MTH", "Silica", "3", 100);  // same identifier, other file type
  EXPECT_EQ(FindFileByAttribute(FILETYPE_SAMPLE, FATTR_SAMPLE_ID, CStr(u"Silica")).GetFileName().Std(), u"b.SMP");
  EXPECT_EQ(FindFileByAttribute(FILETYPE_SAMPLE, FATTR_SAMPLE_ID, CStr(u"Carbon")).GetFileName().Std(), u"c.SMP");
  EXPECT_TRUE(FindFileByAttribute(FILETYPE_SAMPLE, FATTR_SAMPLE_ID, CStr(u"silica")).IsEmpty());  // case counts
  EXPECT_TRUE(FindFileByAttribute(FILETYPE_SAMPLE, FATTR_SAMPLE_ID, CStr(u"Nothing")).IsEmpty());
}

// The picture export asks for an existing picture below the documents
// folder; cancelled, it answers the empty path.
TEST_F(FileSelectorTest, SelectEmfExportPathOffersPicturesOfTheDataFolder) {
  plat::WriteFileAtomic(dir.File("logo.EMF"), "x");
  std::vector<std::pair<std::u16string, std::u16string>> types;
  std::u16string folder;
  ui.OnNextModal([&](plat::Dialog& d) {
    auto& fd = dynamic_cast<plat::FileDialog&>(d);
    types = fd.GetFileTypes();
    folder = fd.GetFolder();
    d.EndDialog(plat::IDCANCEL);
  });
  EXPECT_TRUE(SelectEmfExportPath().IsEmpty());
  ASSERT_FALSE(types.empty());
  EXPECT_NE(types[0].second.find(u"*.EMF"), std::u16string::npos);
  EXPECT_EQ(CFileSpec(CStr(folder)).GetFolder(), Stored(""));
  ui.AnswerNextFileDialog((Stored("") + u"logo.EMF").Std());
  EXPECT_EQ(SelectEmfExportPath().GetFileName().Std(), u"logo.EMF");
}

// In the log-on mode the dialog stays inside the data folder and the
// repository: going up out of it is refused with message 3689.
TEST_F(FileSelectorTest, LogOnModeKeepsTheDialogInsideTheDataFolder) {
  shell->SetAppFlag(7);
  SFileSelectParams p = GetFileSelectParams(3);
  CFileSelector sel(p, Stored("") + u"*.SMP", nullptr, 0);
  std::u16string before, after;
  ui.OnNextModal([&](plat::Dialog& d) {
    auto& fd = dynamic_cast<plat::FileDialog&>(d);
    before = fd.GetFolder();
    ui.Click(d, plat::IDC_FD_UP);
    after = fd.GetFolder();
    d.EndDialog(plat::IDCANCEL);
  });
  sel.DoModal();
  shell->ClearAppFlag(7);
  EXPECT_EQ(after, before);
  EXPECT_EQ(CStr(before), Stored(""));
  EXPECT_TRUE(seltest::Contains(*log.shown, CStr(3689u).ToUtf8()));
}

}  // namespace
