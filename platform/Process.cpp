#include "platform/Process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace plat {

int SpawnProcess(const std::vector<std::string>& argv, const std::vector<int>& inheritFds, int& pid) {
  pid = -1;
  if (argv.empty() || argv[0].empty()) return EINVAL;
  // Everything the child needs is built before the fork: between fork and exec
  // only async-signal-safe calls are allowed in a threaded program.
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<int> fds(inheritFds);

  // The exec's failure comes back through a close-on-exec pipe: when exec
  // succeeds the pipe closes empty.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return errno;
  pid_t child = fork();
  if (child < 0) {
    int e = errno;
    close(report[0]);
    close(report[1]);
    return e;
  }
  if (child == 0) {
    for (int fd : fds) {
      int flags = fcntl(fd, F_GETFD);
      if (flags >= 0) fcntl(fd, F_SETFD, flags & ~FD_CLOEXEC);
    }
    execv(args[0], args.data());
    int e = errno;
    ssize_t ignored = write(report[1], &e, sizeof e);
    (void)ignored;
    _exit(127);
  }
  close(report[1]);
  int childErr = 0;
  ssize_t n;
  do {
    n = read(report[0], &childErr, sizeof childErr);
  } while (n < 0 && errno == EINTR);
  close(report[0]);
  if (n == sizeof childErr) {
    int st;
    while (waitpid(child, &st, 0) < 0 && errno == EINTR) {
    }
    return childErr ? childErr : ENOEXEC;
  }
  pid = child;
  return 0;
}

void AllowTracingBy(int pid) {
#ifdef PR_SET_PTRACER
  prctl(PR_SET_PTRACER, static_cast<unsigned long>(pid), 0, 0, 0);
#else
  (void)pid;
#endif
}

unsigned CurrentThreadId() { return static_cast<unsigned>(syscall(SYS_gettid)); }

}  // namespace plat
