#include "core/FilesSeenScope.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

#include "core/FileSpec.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

// Within a scope its file and folder are taken as there, even once gone
// behind its back; other paths, and its own after the scope or after a
// removal through its CFileSpec, are asked of the disk.
TEST(FilesSeenScope, TakesItsOwnFileAndFolderAsThereAndNothingElse) {
  plat::testing::TempDir tmp;
  ASSERT_EQ(plat::MakeDirs(tmp.File("spc")), 0);
  for (const char* name : {"spc/a.smp", "spc/b.smp", "spc/c.smp"}) std::ofstream(tmp.File(name)) << "x";
  const CFileSpec a = CFileSpec::FromNative(tmp.File("spc/a.smp"));
  const CFileSpec b = CFileSpec::FromNative(tmp.File("spc/b.smp"));
  const CFileSpec c = CFileSpec::FromNative(tmp.File("spc/c.smp"));
  const CFileSpec elsewhere = CFileSpec::FromNative(tmp.File("other/d.smp"));
  ASSERT_TRUE(a.FileExists());
  {
    const CFilesSeenScope seen(a);
    ASSERT_EQ(plat::RemoveFile(tmp.File("spc/a.smp")), 0);
    ASSERT_EQ(plat::RemoveFile(tmp.File("spc/b.smp")), 0);
    EXPECT_TRUE(a.FileExists());
    EXPECT_TRUE(CFileSpec(a.GetFullPath()).FileExists());
    EXPECT_FALSE(b.FileExists());
    EXPECT_TRUE(c.FileExists());
    EXPECT_TRUE(b.FolderExists());
    EXPECT_TRUE(b.IsWritable());
    EXPECT_FALSE(elsewhere.FolderExists());
    {
      // An inner scope of another file keeps the outer one's.
      const CFilesSeenScope inner(c);
      EXPECT_TRUE(a.FileExists());
      ASSERT_TRUE(c.RemoveFile());
      EXPECT_FALSE(c.FileExists());
    }
    EXPECT_FALSE(c.FileExists());
  }
  EXPECT_FALSE(a.FileExists());
  // A file removed through its CFileSpec within the scope is gone there too.
  std::ofstream(tmp.File("spc/a.smp")) << "x";
  {
    const CFilesSeenScope seen(a);
    EXPECT_TRUE(a.RemoveFile());
    EXPECT_FALSE(a.FileExists());
  }
  // A folder gone behind the scope's back is taken as there until it ends.
  std::ofstream(tmp.File("spc/a.smp")) << "x";
  {
    const CFilesSeenScope seen(a);
    ASSERT_EQ(plat::RemoveFile(tmp.File("spc/a.smp")), 0);
    ASSERT_EQ(::rmdir(tmp.File("spc").c_str()), 0);
    EXPECT_TRUE(b.FolderExists());
  }
  EXPECT_FALSE(b.FolderExists());
}
