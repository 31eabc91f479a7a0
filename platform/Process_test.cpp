#include "platform/Process.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/Event.h"
#include "platform/SharedMemory.h"
#include "platform/UserAccount.h"

namespace {

std::string ReadAll(int fd) {
  std::string s;
  char buf[256];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) s.append(buf, n);
  return s;
}

int WaitExit(int pid) {
  int st = 0;
  while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

}  // namespace

TEST(SpawnProcess, ChildGetsOnlyTheNamedDescriptors) {
  int named[2], other[2];
  ASSERT_EQ(pipe2(named, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(other, O_CLOEXEC), 0);
  std::string script = "echo named >&" + std::to_string(named[1]) + "; echo other >&" + std::to_string(other[1]) +
                       " 2>/dev/null; exit 7";
  int pid = -1;
  ASSERT_EQ(plat::SpawnProcess({"/bin/sh", "-c", script}, {named[1]}, pid), 0);
  close(named[1]);
  close(other[1]);
  EXPECT_EQ(ReadAll(named[0]), "named\n");
  EXPECT_EQ(ReadAll(other[0]), "");
  EXPECT_EQ(WaitExit(pid), 7);
  close(named[0]);
  close(other[0]);
  // The parent's descriptor keeps its close-on-exec flag.
  int p[2];
  ASSERT_EQ(pipe2(p, O_CLOEXEC), 0);
  ASSERT_EQ(plat::SpawnProcess({"/bin/true"}, {p[1]}, pid), 0);
  EXPECT_TRUE(fcntl(p[1], F_GETFD) & FD_CLOEXEC);
  WaitExit(pid);
  close(p[0]);
  close(p[1]);
}

TEST(SpawnProcess, MissingProgramIsReported) {
  int pid = 123;
  EXPECT_EQ(plat::SpawnProcess({"/nonexistent/faultgrab"}, {}, pid), ENOENT);
  EXPECT_EQ(pid, -1);
  EXPECT_EQ(plat::SpawnProcess({}, {}, pid), EINVAL);
}

TEST(ManualEvent, StaysSetUntilReset) {
  plat::ManualEvent ev;
  ASSERT_EQ(ev.Create(), 0);
  EXPECT_FALSE(ev.IsSet());
  EXPECT_EQ(ev.Wait(20), 0);
  EXPECT_EQ(ev.Set(), 0);
  EXPECT_EQ(ev.Set(), 0);
  EXPECT_EQ(ev.Wait(-1), 1);
  EXPECT_EQ(ev.Wait(0), 1);  // manual reset: a wait does not consume it
  EXPECT_EQ(ev.Reset(), 0);
  EXPECT_FALSE(ev.IsSet());
  EXPECT_EQ(ev.Reset(), 0);

  plat::ManualEvent child;
  EXPECT_FALSE(child.Adopt(-1));
  int dupFd = dup(ev.Fd());
  ASSERT_TRUE(child.Adopt(dupFd));
  EXPECT_EQ(child.Set(), 0);
  EXPECT_TRUE(ev.IsSet());  // the same event through another descriptor
}

TEST(SharedMemory, CreatedZeroedPrivateAndOpenedReadOnly) {
  std::string name = "zadtest-shm-" + std::to_string(getpid());
  plat::SharedMemory owner;
  ASSERT_EQ(owner.Create(name, 1024), 0);
  const unsigned char* bytes = static_cast<const unsigned char*>(owner.Data());
  for (int i = 0; i < 1024; ++i) ASSERT_EQ(bytes[i], 0);
  struct stat st {};
  ASSERT_EQ(stat(("/dev/shm/" + name).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  plat::SharedMemory second;
  EXPECT_EQ(second.Create(name, 1024), EEXIST);

  static_cast<unsigned char*>(owner.Data())[5] = 42;
  plat::SharedMemory reader;
  ASSERT_EQ(reader.OpenReadOnly(name, 1024), 0);
  EXPECT_EQ(static_cast<const unsigned char*>(reader.Data())[5], 42);
  plat::SharedMemory tooBig;
  EXPECT_EQ(tooBig.OpenReadOnly(name, 4096), EINVAL);

  owner.Unlink();
  EXPECT_NE(stat(("/dev/shm/" + name).c_str(), &st), 0);
  EXPECT_EQ(static_cast<const unsigned char*>(reader.Data())[5], 42);  // views outlive the name
  plat::SharedMemory gone;
  EXPECT_EQ(gone.OpenReadOnly(name, 1024), ENOENT);
  EXPECT_EQ(owner.Create("a/b", 16), EINVAL);
}

// A block whose creator was killed without notice is removed at the next
// start; a block of a process that still runs, or a name of another shape,
// is left alone.
TEST(SharedMemory, BlocksOfEndedCreatorsAreRemovedAndTheOthersKept) {
  const std::string prefix = "zadtest-ended-" + std::to_string(getpid()) + "-";
  const pid_t ended = fork();
  ASSERT_GE(ended, 0);
  if (ended == 0) _exit(0);
  ASSERT_EQ(WaitExit(ended), 0);
  const std::string dead = prefix + "1700000000-" + std::to_string(ended);
  const std::string deadRetry = dead + "-2";
  const std::string alive = prefix + "1700000000-" + std::to_string(getpid());
  const std::string other = prefix + "notes-" + std::to_string(ended);
  plat::SharedMemory a, b, c, d;
  ASSERT_EQ(a.Create(dead, 64), 0);
  ASSERT_EQ(b.Create(deadRetry, 64), 0);
  ASSERT_EQ(c.Create(alive, 64), 0);
  ASSERT_EQ(d.Create(other, 64), 0);
  EXPECT_EQ(plat::SharedMemory::RemoveNamesOfEndedCreators(prefix), 2);
  struct stat st {};
  EXPECT_NE(stat(("/dev/shm/" + dead).c_str(), &st), 0);
  EXPECT_NE(stat(("/dev/shm/" + deadRetry).c_str(), &st), 0);
  EXPECT_EQ(stat(("/dev/shm/" + alive).c_str(), &st), 0);
  EXPECT_EQ(stat(("/dev/shm/" + other).c_str(), &st), 0);
  c.Unlink();
  d.Unlink();
  EXPECT_EQ(plat::SharedMemory::RemoveNamesOfEndedCreators(""), 0);
}

TEST(PlatformAccount, RealUidAndNotTheEnvironment) {
  setenv("USER", "someone-else", 1);
  setenv("LOGNAME", "someone-else", 1);
  plat::PlatformAccount a = plat::CurrentAccount();
  EXPECT_EQ(a.uid, static_cast<unsigned>(getuid()));
  EXPECT_NE(a.name, "someone-else");
  EXPECT_FALSE(a.name.empty());
  plat::PlatformAccount root = plat::AccountOfUid(0);
  EXPECT_TRUE(root.known);
  EXPECT_EQ(root.name, "root");
  EXPECT_TRUE(root.isAdministrator);
  plat::PlatformAccount none = plat::AccountOfUid(4000000000u);
  EXPECT_FALSE(none.known);
  EXPECT_EQ(none.name, "4000000000");
  EXPECT_FALSE(none.isAdministrator);
}
