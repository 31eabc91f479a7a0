#include "platform/InstanceLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/testing/TestSupport.h"

namespace {

const char kName[] = "Global\\QuorvaneCorporationzadtestApplicationRunning";

TEST(InstanceLock, SecondHolderIsRefusedUntilTheFirstReleases) {
  plat::testing::TempDir dir;
  plat::InstanceLock first, second;
  EXPECT_EQ(first.Acquire(kName, dir.Path()), plat::InstanceLock::kOk);
  EXPECT_TRUE(first.IsHeld());
  EXPECT_EQ(first.Path(), dir.File("QuorvaneCorporationzadtestApplicationRunning.lock"));
  EXPECT_EQ(second.Acquire(kName, dir.Path()), plat::InstanceLock::kAlreadyExists);
  EXPECT_FALSE(second.IsHeld());
  first.Release();
  EXPECT_EQ(second.Acquire(kName, dir.Path()), plat::InstanceLock::kOk);
}

TEST(InstanceLock, KilledHolderReleasesTheLock) {
  plat::testing::TempDir dir;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    plat::InstanceLock held;
    char c = held.Acquire(kName, dir.Path()) == plat::InstanceLock::kOk ? '1' : '0';
    (void)!write(ready[1], &c, 1);
    pause();
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, '1');
  plat::InstanceLock mine;
  EXPECT_EQ(mine.Acquire(kName, dir.Path()), plat::InstanceLock::kAlreadyExists);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(mine.Acquire(kName, dir.Path()), plat::InstanceLock::kOk);
  close(ready[0]);
  close(ready[1]);
}

TEST(InstanceLock, UnopenableFolderAnswersTheErrorAndHoldsNothing) {
  plat::InstanceLock lock;
  uint32_t r = lock.Acquire(kName, "/nonexistent-folder-of-zadoravo");
  EXPECT_NE(r, plat::InstanceLock::kOk);
  EXPECT_NE(r, plat::InstanceLock::kAlreadyExists);
  EXPECT_FALSE(lock.IsHeld());
}

}  // namespace
