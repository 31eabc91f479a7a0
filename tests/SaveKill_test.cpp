// Saves killed at random moments: a child process saves a growing sample in
// a loop (in place, or under another name onto an existing file) and is
// killed with SIGKILL after a random delay. Every file must open, and every
// sample must be the one of some whole save, never a mix of two: save n
// stores the description "save n", the origin "origin n" and a log of n
// entries. The kills are bounded in number and in time.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/testing/SampleTestSupport.h"
#include "documents/testing/TestSample.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

using samptest::CTestSample;

namespace {

constexpr int kKills = 40;
constexpr auto kTimeBudget = std::chrono::seconds(8);

class SaveKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    InstallDocumentShell(shell);
  }
  void TearDown() override {
    InstallDocumentShell(nullptr);
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  CFileSpec Spec(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }

  // Gives the sample the content of save n.
  static void MakeSave(CTestSample& s, int n) {
    s.GetSampleInfo()->SetUserText(1, CStr::FromUtf8("save " + std::to_string(n)));
    s.GetCollectedData()->SetOrigin(CStr::FromUtf8("origin " + std::to_string(n)));
    CTimeDate t;
    t.FromTime(1600000000 + n);
    s.AddLogEntry(t, CStr::FromUtf8("entry " + std::to_string(n) + std::string(200, '.')));
  }

  // The save the file holds, or -1 with a message when it holds no whole one.
  int SaveNumberOf(const std::string& name, std::string& why) {
    CFileManager::Destroy();
    CFileManager::Create(CStr(u"Zadoravo"));
    CTestSample s(Spec(name), HRX_READER);
    if (!s.IsValid() || !s.GetSubsetFile()) {
      why = name + " does not open";
      return -1;
    }
    const int n = static_cast<int>(s.GetSampleLog()->GetItems().size());
    const std::string desc = s.GetDescription().ToUtf8();
    const std::string origin = s.GetDataOrigin().ToUtf8();
    if (desc != "save " + std::to_string(n) || origin != "origin " + std::to_string(n)) {
      why = name + ": log of " + std::to_string(n) + " entries with \"" + desc + "\" and \"" + origin + "\"";
      return -1;
    }
    return n;
  }

  // Kills children that run body after a random delay, checking the files
  // after each kill; returns the number of kills.
  int KillRepeatedly(const std::function<void()>& body, const std::function<void()>& check) {
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> delayUs(2000, 40000);
    const auto start = std::chrono::steady_clock::now();
    int kills = 0;
    while (kills < kKills && std::chrono::steady_clock::now() - start < kTimeBudget) {
      CFileManager::Destroy();
      pid_t pid = fork();
      if (pid < 0) break;
      if (pid == 0) {
        CFileManager::Create(CStr(u"Zadoravo"));
        body();
        _exit(0);
      }
      usleep(static_cast<useconds_t>(delayUs(rng)));
      kill(pid, SIGKILL);
      int status = 0;
      waitpid(pid, &status, 0);
      ++kills;
      CFileManager::Create(CStr(u"Zadoravo"));
      check();
      if (::testing::Test::HasFailure()) break;
    }
    return kills;
  }

  std::shared_ptr<samptest::CTestShell> shell = std::make_shared<samptest::CTestShell>();
  plat::testing::TempDir dir;
};

}  // namespace

TEST_F(SaveKillTest, SaveInPlaceKilledAtRandomLeavesTheOldOrTheNewSample) {
  {
    CTestSample s(Spec("grow.smp"), HRX_EDIT);
    MakeSave(s, 1);
    ASSERT_TRUE(s.SaveAs(CFileSpec()));
  }
  int last = 1;
  int advanced = 0;
  const int kills = KillRepeatedly(
      [&] {
        CTestSample s(Spec("grow.smp"), HRX_EDIT);
        int n = static_cast<int>(s.GetSampleLog()->GetItems().size());
        for (;;) {
          MakeSave(s, ++n);
          if (!s.SaveAs(CFileSpec())) _exit(3);
        }
      },
      [&] {
        std::string why;
        int n = SaveNumberOf("grow.smp", why);
        ASSERT_GE(n, 0) << why;
        EXPECT_GE(n, last);  // a committed save is never lost
        if (n > last) ++advanced;
        last = n;
      });
  EXPECT_GE(kills, 10);
  EXPECT_GT(advanced, 0) << "no save completed before a kill";
}

TEST_F(SaveKillTest, SaveAsOntoAnExistingFileKilledAtRandomLeavesAWholeTargetAndNoTemporaries) {
  {
    CTestSample s(Spec("target.smp"), HRX_EDIT);
    MakeSave(s, 1);
    ASSERT_TRUE(s.SaveAs(CFileSpec()));
  }
  int round = 0;
  const int kills = KillRepeatedly(
      [&] {
        CTestSample s(Spec("src.smp"), HRX_EDIT);
        for (int n = static_cast<int>(s.GetSampleLog()->GetItems().size()) + 1;; ++n) {
          MakeSave(s, n);
          if (!s.SaveAs(Spec("target.smp"))) _exit(3);
          if (!s.SaveAs(Spec("src.smp"))) _exit(3);
        }
      },
      [&] {
        ++round;
        std::string why;
        ASSERT_GE(SaveNumberOf("target.smp", why), 0) << why;
      });
  EXPECT_GE(kills, 10);
  // The next save in the folder removes what the killed ones left behind.
  {
    CTestSample s(Spec("last.smp"), HRX_EDIT);
    MakeSave(s, 1);
    ASSERT_TRUE(s.SaveAs(Spec("target.smp")));
  }
  std::vector<std::string> names;
  plat::ListDir(dir.Path(), names);
  for (const std::string& n : names) EXPECT_EQ(n.find(".zadnew-"), std::string::npos) << n;
}
