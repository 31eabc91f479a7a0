#include "platform/FileSystem.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/File.h"
#include "platform/Signals.h"
#include "platform/Text.h"
#include "platform/testing/TestSupport.h"

namespace {

// Restores $HOME as it was when the test began.
class CHomeVariable {
 public:
  CHomeVariable() {
    if (const char* h = std::getenv("HOME")) saved_ = h;
  }
  ~CHomeVariable() {
    if (saved_) setenv("HOME", saved_->c_str(), 1);
    else unsetenv("HOME");
  }

 private:
  std::optional<std::string> saved_;
};

std::string AccountHome() {
  const passwd* pw = getpwuid(getuid());
  return pw && pw->pw_dir ? pw->pw_dir : "/tmp";
}

// The home folder is $HOME as the session set it; the account's folder
// stands in only when $HOME is missing or not an absolute path.
TEST(FileSystem, HomeFolderIsTheSessionsHomeVariable) {
  CHomeVariable keep;
  plat::testing::TempDir dir;
  setenv("HOME", dir.Path().c_str(), 1);
  EXPECT_EQ(plat::HomeDir(), dir.Path());
  setenv("HOME", "relative/home", 1);
  EXPECT_EQ(plat::HomeDir(), AccountHome());
  setenv("HOME", "", 1);
  EXPECT_EQ(plat::HomeDir(), AccountHome());
  unsetenv("HOME");
  EXPECT_EQ(plat::HomeDir(), AccountHome());
}

// The look without the write question tells of the object what the full one
// tells: a missing name, a name under a file, a folder, files of every mode.
TEST(FileSystem, StatWithoutAccessTellsWhatStatTellsButTheWriteQuestion) {
  plat::testing::TempDir dir;
  const std::string file = dir.File("a.smp");
  {
    FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("twelve bytes", f);
    std::fclose(f);
  }
  struct SCase {
    std::string path;
    mode_t mode;  // 0: left as it is
  } cases[] = {{dir.File("missing.smp"), 0}, {file + "/under", 0}, {dir.Path(), 0}, {dir.Path() + "/", 0},
               {file, 0644},  {file, 0444},  {file, 0000},        {file, 0200},      {"", 0}};
  for (const auto& c : cases) {
    if (c.mode) {
      ASSERT_EQ(chmod(c.path.c_str(), c.mode), 0);
    }
    plat::FileStat full, bare;
    const int a = plat::Stat(c.path, full), b = plat::StatWithoutAccess(c.path, bare);
    EXPECT_EQ(a, b) << c.path;
    EXPECT_EQ(full.exists, bare.exists) << c.path;
    EXPECT_EQ(full.isDir, bare.isDir) << c.path;
    EXPECT_EQ(full.isRegular, bare.isRegular) << c.path;
    EXPECT_EQ(full.noWriteBits, bare.noWriteBits) << c.path << " " << std::oct << c.mode;
    EXPECT_EQ(full.mtime, bare.mtime) << c.path;
    EXPECT_EQ(full.size, bare.size) << c.path;
    EXPECT_EQ(bare.readOnly, plat::FileStat{}.readOnly) << c.path;
  }
  chmod(file.c_str(), 0644);
}

}  // namespace

// Under a limit on file sizes, with the signal ignored as the program
// ignores it at start-up, a write past the limit is a failed write: the
// record file's write comes back short and says EFBIG, an atomic write
// leaves the old file byte for byte and no temporary beside it, and the
// cause stays readable for the message of the save.
TEST(FileSystem, AWritePastTheSizeLimitFailsAsAWriteAndTellsWhy) {
  plat::testing::TempDir dir;
  const std::string kept = dir.File("kept.txt"), record = dir.File("record.bin");
  ASSERT_EQ(plat::WriteFileAtomic(kept, "old content"), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    plat::IgnoreFileSizeSignal();
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 4096;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(100);
    int failed = 0;
    plat::ClearLastWriteError();
    if (plat::WriteFileAtomic(kept, std::string(8192, 'n')) != EFBIG) failed |= 1;
    if (plat::LastWriteError() != EFBIG) failed |= 2;
    plat::ClearLastWriteError();
    plat::File f;
    if (f.Open(record, plat::File::CreateTruncate) != 0) _exit(101);
    const std::string block(8192, 'r');
    if (f.WriteAt(0, block.data(), block.size()) != 4096) failed |= 4;
    if (f.WriteAt(4096, block.data(), 10) != -1 || f.LastError() != EFBIG) failed |= 8;
    if (plat::LastWriteError() != EFBIG || !plat::IsNoRoomError(plat::LastWriteError())) failed |= 16;
    _exit(failed);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::string text;
  ASSERT_EQ(plat::ReadFile(kept, text), 0);
  EXPECT_EQ(text, "old content");
  std::vector<std::string> names;
  plat::ListDir(dir.Path(), names);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"kept.txt", "record.bin"}));
  for (int err : {ENOSPC, EDQUOT, EFBIG}) EXPECT_TRUE(plat::IsNoRoomError(err)) << err;
  for (int err : {0, EACCES, EIO, EROFS}) EXPECT_FALSE(plat::IsNoRoomError(err)) << err;
}

namespace {

// Stored paths (the records' form, drive letters and backslashes) as the
// native paths the files are opened by.
TEST(NativePathTest, StoredPathsAsNativePaths) {
  plat::ClearDriveRoots();
  plat::SetDriveRoot(u"C", "/mnt/c");
  plat::SetDriveRoot(u"d:", "/");
  plat::SetDriveRoot(u"\\\\lab", "/srv/lab/");
  struct SCase {
    std::u16string stored;
    std::string native;
  } cases[] = {
      {u"Z:\\data\\S01.SMP", "/data/S01.SMP"},
      {u"z:/data/S01.SMP", "/data/S01.SMP"},
      {u"Z:", "/"},
      {u"Z:\\", "/"},
      {u"Z:rel\\a", "/rel/a"},
      {u"Z:\\M\u00fcller\\\u00e9t\u00e9 \u4e2d.SMP", "/M\xc3\xbcller/\xc3\xa9t\xc3\xa9 \xe4\xb8\xad.SMP"},
      {u"C:\\x\\y.SMP", "/mnt/c/x/y.SMP"},
      {u"c:x", "/mnt/c/x"},
      {u"D:\\top", "/top"},
      {u"E:\\unmapped", ""},
      {u"\\\\lab\\share\\f\\g.SMP", "/srv/lab/share/f/g.SMP"},
      {u"//LAB/Share/f", "/srv/lab/Share/f"},
      {u"\\\\lab", "/srv/lab/"},
      {u"\\\\other\\share\\f", ""},
      {u"\\\\", "//"},
      {u"a\\b\\c.SMP", "a/b/c.SMP"},
      {u"\\rooted\\f", "/rooted/f"},
      {u"/rooted/f", "/rooted/f"},
      {u"", ""},
      {u"1:\\x", "1:/x"},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::NativePath(c.stored), c.native) << plat::Utf16ToUtf8(c.stored);
  plat::ClearDriveRoots();
}

}  // namespace
