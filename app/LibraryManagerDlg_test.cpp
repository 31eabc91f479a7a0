#include "app/LibraryManagerDlg.h"

#include <gtest/gtest.h>

#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/FileSubsystem.h"
#include "documents/ui/FileLibraries.h"
#include "documents/ui/LibraryFoldersDlg.h"
#include "forms/DirSelectEditField.h"
#include "forms/QdComboField.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::TempDir;
using plat::testing::UiHarness;

namespace {

CFileSpec Folder(const std::string& native) { return CFileSpec::FromNative(native + "/"); }

// The library folder of the file subsystem in a temporary folder, with the
// libraries of the methods (kind 3) and the sample tubes (kind 8).
struct SLibraries {
  TempDir dir;
  CFileSubsystem files{u"Zadoravo"};
  CFileSpec methods, tubes;
  SLibraries() {
    for (const char* d : {"libs", "m1", "m2", "t1", "extra"}) plat::MakeDirs(dir.File(d));
    files.GetDirectoryInfo(9).SetDirectory(Folder(dir.File("libs")).GetFolder());
    methods = CFileSpec::FromNative(dir.File("libs/Methods.library-ms"));
    tubes = CFileSpec::FromNative(dir.File("libs/Sample Tube.library-ms"));
    EXPECT_TRUE(WriteLibraryFile(methods, {Folder(dir.File("m1")), Folder(dir.File("m2"))}, 1));
    EXPECT_TRUE(WriteLibraryFile(tubes, {Folder(dir.File("t1"))}, 0));
    ResetLibrariesForTests();
    SetupLibraries({3, 8}, true);
  }
  ~SLibraries() {
    ResetLibrariesForTests();
    SetFolderBrowser(nullptr);
    g_pFileSubsystem = nullptr;
  }
};

}  // namespace

TEST(LibraryManagerDlg, ListsTheLibrariesInKindOrderAndManagesTheChosenOnesFolders) {
  UiHarness ui;
  SLibraries libs;
  ASSERT_TRUE(AnyLibraryExists());
  SetFolderBrowser([&](const CStr&, plat::Window*, CStr& chosen) {
    chosen = Folder(libs.dir.File("extra")).GetFolder();
    return true;
  });

  std::vector<std::u16string> shown;
  ui.OnNextModal([&](plat::Dialog& d) {
    auto& dlg = static_cast<CLibraryManagerDlg&>(d);
    CQdComboBoxField* choice = dlg.GetLibraryChoice();
    ASSERT_NE(choice, nullptr);
    for (int i = 0; i < 2; ++i) shown.push_back(choice->GetText(i).Std());
    EXPECT_EQ(choice->GetCurSel(), 0) << "the first library in kind order is chosen";
    // Manage the methods' library: the second folder goes, a new one comes
    // and becomes the save location.
    ui.OnNextModal([&](plat::Dialog& f) {
      EXPECT_EQ(f.GetWindowText(), u"Quorvane Library");
      EXPECT_EQ(ui.Text(f, CLibraryFoldersDlg::IDC_SAVE), Folder(libs.dir.File("m2")).GetDisplayPath().Std());
      auto& folders = static_cast<CLibraryFoldersDlg&>(f);
      ASSERT_EQ(folders.GetFolders().size(), 2u);
      ui.Click(f, CLibraryFoldersDlg::IDC_ADD);
      ui.Click(f, CLibraryFoldersDlg::IDC_SAVE_HERE);  // the added folder is selected
      EXPECT_EQ(folders.GetDefaultSave(), 2);
      ui.Click(f, CLibraryFoldersDlg::IDC_ADD);  // the same folder again adds nothing
      EXPECT_EQ(folders.GetFolders().size(), 3u);
      ui.Click(f, plat::IDOK);
    });
    ui.Click(d, CLibraryManagerDlg::IDC_MANAGE);
    ui.Click(d, plat::IDOK);
  });
  CLibraryManagerDlg dlg;
  dlg.RunModal();
  EXPECT_EQ(shown, (std::vector<std::u16string>{u"Methods", u"Sample Tube"}));

  std::vector<CFileSpec> folders;
  int save = -1;
  ASSERT_TRUE(ReadLibraryFolders(libs.methods, folders, save));
  ASSERT_EQ(folders.size(), 3u);
  EXPECT_EQ(folders[2], Folder(libs.dir.File("extra")));
  EXPECT_EQ(save, 2);
  EXPECT_EQ(GetLibraryDefaultSaveFolder(3), Folder(libs.dir.File("extra")));

  // Cancel leaves the library file as it was.
  std::string before;
  plat::ReadFile(libs.tubes.NativePath(), before);
  ui.OnNextModal([&](plat::Dialog& f) {
    ui.Click(f, CLibraryFoldersDlg::IDC_REMOVE);
    ui.Click(f, plat::IDCANCEL);
  });
  EXPECT_FALSE(ManageLibrary(nullptr, libs.tubes, CStr(u"Tubes"), CStr()));
  std::string after;
  plat::ReadFile(libs.tubes.NativePath(), after);
  EXPECT_EQ(after, before);
  // A path that is no library opens nothing.
  EXPECT_FALSE(ManageLibrary(nullptr, CFileSpec::FromNative(libs.dir.File("libs/none.txt")), CStr(), CStr()));
  EXPECT_TRUE(ui.Unscripted().empty());
}

// A folder of the library that is gone is dropped before the library is
// shown: the management lists only folders that exist, and the library file
// loses the vanished one even when the management is cancelled.
TEST(LibraryManagerDlg, ManagingALibraryDropsItsVanishedFoldersFirst) {
  UiHarness ui;
  SLibraries libs;
  ::rmdir(libs.dir.File("m1").c_str());
  std::vector<CFileSpec> listed;
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.OnNextModal([&](plat::Dialog& f) {
      listed = static_cast<CLibraryFoldersDlg&>(f).GetFolders();
      ui.Click(f, plat::IDCANCEL);
    });
    ui.Click(d, CLibraryManagerDlg::IDC_MANAGE);
    ui.Click(d, plat::IDOK);
  });
  CLibraryManagerDlg dlg;
  dlg.RunModal();
  EXPECT_EQ(listed, (std::vector<CFileSpec>{Folder(libs.dir.File("m2"))}));
  std::vector<CFileSpec> folders;
  int save = -1;
  ASSERT_TRUE(ReadLibraryFolders(libs.methods, folders, save));
  EXPECT_EQ(folders, (std::vector<CFileSpec>{Folder(libs.dir.File("m2"))}));
  EXPECT_EQ(save, 0) << "the save folder is still the one it was";
  EXPECT_TRUE(ui.Unscripted().empty());
}

TEST(CreateDirectoryDlg, MakesTheNamedFolderBelowTheChosenOneAndSaysSo) {
  UiHarness ui;
  TempDir dir;
  plat::MakeDirs(dir.File("lab/existing"));
  const std::string lab = dir.File("lab");
  auto run = [&](const std::u16string& name) {
    ui.OnNextModal([&](plat::Dialog& d) {
      ui.Type(d, CreateDirectoryDlg::IDC_PARENT, Folder(lab).GetFolder().Std());
      ui.Type(d, CreateDirectoryDlg::IDC_NAME, name);
      ui.Click(d, plat::IDOK);
    });
    CreateDirectoryDlg dlg;
    EXPECT_TRUE(dlg.RunModal());
    return dlg.GetNewFolderPath();
  };
  ResetLogFrontEndForTests();
  // At most 20 characters can be typed.
  CStr made = run(u"Batch 2026-12 alumina");
  EXPECT_EQ(made, Folder(lab + "/Batch 2026-12 alumin").GetFullPath());
  EXPECT_TRUE(CFileSpec(made).FolderExists());
  ASSERT_FALSE(LogStartupQueue().empty());
  EXPECT_NE(LogStartupQueue().back().text.Find(CFileSpec(made).GetDisplayPath()), -1);
  // An existing folder is reported as ready and stays as it was.
  run(u"existing");
  EXPECT_TRUE(Folder(lab + "/existing").FolderExists());
  EXPECT_EQ(LogStartupQueue().back().text, CStr(FormatFromStringId(3660) % Folder(lab + "/existing").GetDisplayPath().ToWide()));
  ResetLogFrontEndForTests();
}
