#include "platform/FileSystem.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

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
