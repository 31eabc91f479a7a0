// Starting another program, the stand-in for CreateProcess with inherited
// handles: the child gets the caller's environment and current folder, and of
// the caller's descriptors only those named (at the same numbers) besides
// standard input, output and error.
#pragma once
#include <string>
#include <vector>

namespace plat {

// argv[0] is the program path (no search of PATH). On success sets pid and
// answers 0; otherwise the errno of the failed fork or exec (e.g. ENOENT for
// a missing program). The caller reaps the child or lets it outlive itself.
int SpawnProcess(const std::vector<std::string>& argv, const std::vector<int>& inheritFds, int& pid);

// Allows process `pid` to trace this one (needed where the kernel restricts
// tracing to ancestors). Quietly does nothing where no such restriction exists.
void AllowTracingBy(int pid);

// The kernel id of the calling thread (gettid); async-signal-safe.
unsigned CurrentThreadId();

}  // namespace plat
