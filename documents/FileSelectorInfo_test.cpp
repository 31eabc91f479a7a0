#include "documents/FileSelectorInfo.h"

#include <gtest/gtest.h>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

namespace {

class CShell : public CDocumentShell {
 public:
  CFileSpec GetDataDir() override { return dataDir; }
  CStr GetCustomRepositoryDir() override { return repository; }
  CFileSpec dataDir;
  CStr repository;
};

class SelectorInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    plat::MakeDirs(dir.File("Data"));
    plat::MakeDirs(dir.File("Data/Samples"));
    plat::MakeDirs(dir.File("Repo"));
    plat::MakeDirs(dir.File("Elsewhere"));
    shell->dataDir.SetFolder(Folder("Data"));
    InstallDocumentShell(shell);
  }
  void TearDown() override {
    InstallDocumentShell(nullptr);
    ResetLogFrontEndForTests();
  }
  CStr Folder(const char* name) {
    CFileSpec f;
    f.SetFolder(CFileSpec::FromNative(dir.File(name)).GetFullPath());
    return f.GetFolder();
  }
  std::shared_ptr<CShell> shell = std::make_shared<CShell>();
  plat::testing::TempDir dir;
};

TEST_F(SelectorInfoTest, LoadWithoutStoredValues) {
  CFileSelectorInfo info(CStr(u"SampleDirectoryInfo"), CStr(u"Samples"), CStr(u"*.SMP"), 0, 1944);
  info.Load();
  EXPECT_EQ(info.GetPath().GetFolder(), Folder("Data/Samples"));
  EXPECT_EQ(info.GetPath().GetFileName().Std(), u"*.SMP");
  EXPECT_EQ(info.GetSortColumn(), 0u);
  // Loading saved it.
  EXPECT_EQ(shell->ReadProfileString(CStr(u"SampleDirectoryInfo"), CStr(u"Directory"), CStr()), Folder("Data/Samples"));
}

TEST_F(SelectorInfoTest, StoredValuesAndAMissingFolder) {
  CStr s(u"MethodDirectoryInfo");
  shell->WriteProfileString(s, CStr(u"Status"), CStr(u"8"));
  shell->WriteProfileString(s, CStr(u"SortColumn"), CStr(u"2"));
  shell->WriteProfileString(s, CStr(u"SortAscending"), CStr(u"1"));
  shell->WriteProfileString(s, CStr(u"Directory"), Folder("Gone"));
  CFileSelectorInfo info(s, CStr(u"Samples"), CStr(u"*.MTH"), 0, 0);
  info.Load();
  EXPECT_EQ(info.GetStatusFilter(), 8u);
  EXPECT_EQ(info.GetSortColumn(), 2u);
  EXPECT_EQ(info.GetSortFlag(), 1u);
  EXPECT_EQ(info.GetPath().GetFolder(), Folder("Data/Samples"));

  info.SetDirectory(Folder("Elsewhere"));
  EXPECT_EQ(shell->ReadProfileString(s, CStr(u"Directory"), CStr()), Folder("Elsewhere"));
  EXPECT_EQ(info.GetPath().GetFileName().Std(), u"*.MTH");
}

TEST_F(SelectorInfoTest, LogOnModeKeepsToTheAllowedFolders) {
  shell->SetAppFlag(7);
  shell->repository = Folder("Repo");
  EXPECT_TRUE(IsAllowedFolder(Folder("Data/Samples")));
  EXPECT_TRUE(IsAllowedFolder(Folder("Repo")));
  EXPECT_FALSE(IsAllowedFolder(Folder("Elsewhere")));
  // A forbidden folder falls back to the documents folder with the sub-folder.
  EXPECT_EQ(EnsureValidFolder(Folder("Elsewhere"), 0, CStr(u"Samples")), Folder("Data/Samples"));
  EXPECT_EQ(GetDirectoryBase(), Folder("Repo"));
  shell->ClearAppFlag(7);
  EXPECT_TRUE(IsAllowedFolder(Folder("Elsewhere")));
}

TEST_F(SelectorInfoTest, TheFallbackIsNeverChanged) {
  CFileSelectorInfo& f = CFileSelectorInfo::Fallback();
  CStr before = f.GetPath().GetFullPath();
  f.SetDirectory(Folder("Elsewhere"));
  EXPECT_EQ(f.GetPath().GetFullPath(), before);
}

}  // namespace
