#include "platform/FileSystem.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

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

}  // namespace
