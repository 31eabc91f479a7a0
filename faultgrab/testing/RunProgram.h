// Test support: runs a program with its standard output and error captured,
// waiting until every process holding them (its children too) has closed
// them, within a time limit.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace NFaultgrabTest {

struct RunResult {
  bool exited = false;
  int code = -1;      // exit code when exited
  int signal = 0;     // terminating signal otherwise
  std::string output;
  long long elapsedMs = 0;
  bool timedOut = false;
};

// env: variables set (a null second means removed) in the child only.
// keepFds: descriptors the child inherits at the same numbers.
RunResult RunProgram(const std::vector<std::string>& argv,
                     const std::vector<std::pair<std::string, const char*>>& env = {},
                     const std::vector<int>& keepFds = {}, int timeoutMs = 60000);

// Output of a shell command line (for readelf and gdb).
std::string CommandOutput(const std::string& commandLine);

// The exit code of a descendant that was handed to this process (see
// BecomeSubreaper); -1000 - signal when it was killed, -2000 on failure.
int WaitForOrphan(int pid);
// Makes this process adopt its descendants' orphans, so that a test can wait
// for faultgrab after zadoravo's stand-in has ended.
void BecomeSubreaper();

}  // namespace NFaultgrabTest
