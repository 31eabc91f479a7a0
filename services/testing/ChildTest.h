// Runs tests of the current test executable again in a child process with an
// environment of their own, for checks against the system's account and PAM
// libraries through their preloadable test wrappers (nss_wrapper,
// pam_wrapper), which must be in place before the process starts.
#pragma once
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace zadtest {

inline constexpr char kChildMarker[] = "ZAD_CHILD_TEST";

// True inside the child started by RunTestsInChild.
inline bool InChildTest() { return std::getenv(kChildMarker) != nullptr; }

// Runs the tests matching the filter in a child with the extra variables
// ("NAME=value") added; returns the child's exit status (-1 when it could not
// be started or did not exit normally).
inline int RunTestsInChild(const std::string& filter, const std::vector<std::string>& extraEnv) {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    std::string entry(*e);
    bool replaced = false;
    for (const std::string& x : extraEnv)
      if (entry.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0) replaced = true;
    if (!replaced) env.push_back(entry);
  }
  for (const std::string& x : extraEnv) env.push_back(x);
  env.push_back(std::string(kChildMarker) + "=1");
  std::vector<char*> envp;
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::string exe = "/proc/self/exe", filterArg = "--gtest_filter=" + filter;
  char* argv[] = {exe.data(), filterArg.data(), nullptr};
  pid_t pid = 0;
  if (::posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace zadtest
