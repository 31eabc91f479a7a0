// The crash hand-over's shared section of a program killed outright together
// with its dump writer (SIGKILL to the session's processes: no handler runs,
// nothing unlinks it) is removed by the next start, while the section of a
// program that still runs is kept.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "tests/ProgramSandbox.h"

namespace {

using zadtest::Slurp;

// The crash sections in /dev/shm that the process pid made.
std::vector<std::string> SectionsOf(pid_t pid) {
  std::vector<std::string> names, found;
  plat::ListDir("/dev/shm", names);
  const std::string tail = "-" + std::to_string(pid);
  for (const std::string& n : names) {
    if (n.rfind("vqx-faultgrab-", 0) != 0) continue;
    const size_t at = n.find(tail, 14);
    if (at != std::string::npos && (at + tail.size() == n.size() || n[at + tail.size()] == '-')) found.push_back(n);
  }
  return found;
}

TEST(CrashSectionSweep, AStartRemovesTheSectionOfAKilledProgram) {
  zadtest::CProgramSandbox box;
  const std::string out = box.File("killed.out");
  const pid_t killed = box.Start("wait " + box.File("never") + "\n", out);
  ASSERT_TRUE(zadtest::CProgramSandbox::WaitForText(out, "step: wait")) << Slurp(out) << Slurp(out + ".err");
  ASSERT_EQ(SectionsOf(killed).size(), 1u);
  // The program leads its process group: the dump writer goes with it.
  ASSERT_EQ(kill(-killed, SIGKILL), 0);
  EXPECT_EQ(zadtest::CProgramSandbox::Wait(killed), 128 + SIGKILL);
  // Nothing of the killed program removes it.
  EXPECT_EQ(SectionsOf(killed).size(), 1u);

  // A program that still runs keeps its own while another start sweeps.
  zadtest::CProgramSandbox other;
  const std::string running = other.File("running.out");
  const pid_t alive = other.Start("wait " + other.File("never") + "\nclose\n", running);
  ASSERT_TRUE(zadtest::CProgramSandbox::WaitForText(running, "step: wait")) << Slurp(running);

  const std::string next = box.File("next.out");
  EXPECT_EQ(zadtest::CProgramSandbox::Wait(box.Start("close\n", next)), 0) << Slurp(next) << Slurp(next + ".err");
  EXPECT_TRUE(SectionsOf(killed).empty());
  EXPECT_EQ(SectionsOf(alive).size(), 1u);

  plat::WriteFileAtomic(other.File("never"), "");
  EXPECT_EQ(zadtest::CProgramSandbox::Wait(alive), 0) << Slurp(running) << Slurp(running + ".err");
  EXPECT_TRUE(SectionsOf(alive).empty());
}

}  // namespace
