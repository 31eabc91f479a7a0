// The benchmark program's main. Every benchmark writes its files below the
// temporary folder; this main gives the whole run one folder of its own
// there (TMPDIR set to it) and runs the benchmarks in a child process, so
// that the folder is removed when the run ends, whether the benchmarks end
// normally, fail or crash. The exit status is the child's (128 + signal
// when it was killed, as a shell reports it).
#include <benchmark/benchmark.h>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

int RunBenchmarks(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  std::string root = ((ec ? std::filesystem::path("/tmp") : base) / "zad-bench-XXXXXX").string();
  if (!::mkdtemp(root.data())) {
    std::fprintf(stderr, "zad_bench: no temporary folder in %s: %s\n", base.c_str(), std::strerror(errno));
    return 1;
  }
  ::setenv("TMPDIR", root.c_str(), 1);
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) {
    std::fprintf(stderr, "zad_bench: fork failed: %s\n", std::strerror(errno));
    std::filesystem::remove_all(root, ec);
    return 1;
  }
  if (child == 0) {
    // The child ends without running the parent's exit handlers twice.
    const int rc = RunBenchmarks(argc, argv);
    std::fflush(nullptr);
    std::exit(rc);
  }
  // An interrupt reaches the child through the terminal's process group;
  // the parent waits for it and cleans up.
  std::signal(SIGINT, SIG_IGN);
  std::signal(SIGTERM, SIG_IGN);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  std::filesystem::remove_all(root, ec);
  if (ec) std::fprintf(stderr, "zad_bench: %s was not removed: %s\n", root.c_str(), ec.message().c_str());
  if (WIFSIGNALED(status)) {
    std::fprintf(stderr, "zad_bench: the benchmarks ended by signal %d (%s)\n", WTERMSIG(status),
                 strsignal(WTERMSIG(status)));
    return 128 + WTERMSIG(status);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
