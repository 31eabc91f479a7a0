// The crash-dump hook and faultgrab together: a stand-in for zadoravo arms
// the real hook, then ends or fails; the dump is read back with readelf and gdb.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <regex>
#include <set>

#include "faultgrab/testing/RunProgram.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

using NFaultgrabTest::CommandOutput;
using NFaultgrabTest::RunProgram;
using NFaultgrabTest::RunResult;
using NFaultgrabTest::WaitForOrphan;

namespace {

std::string Bin(const char* name) { return plat::JoinPath(plat::ProgramDir(), name); }

int NumberAfter(const std::string& text, const std::string& label) {
  std::smatch m;
  if (!std::regex_search(text, m, std::regex(label + " (-?[0-9]+)"))) return -1;
  return std::stoi(m[1].str());
}

std::set<int> AllNumbersAfter(const std::string& text, const std::string& label) {
  std::set<int> out;
  std::regex re(label + " ([0-9]+)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
    out.insert(std::stoi((*it)[1].str()));
  return out;
}

std::vector<std::string> Dumps(const std::string& folder) {
  std::vector<std::string> names, dumps;
  plat::ListDir(folder, names);
  for (const auto& n : names)
    if (n.size() > 4 && n.compare(n.size() - 4, 4, ".dmp") == 0) dumps.push_back(folder + "/" + n);
  return dumps;
}

class CrashEndToEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { NFaultgrabTest::BecomeSubreaper(); }
  void SetUp() override {
    if (plat::testing::UnderSanitizer())
      GTEST_SKIP() << "the stand-in crashes on purpose; under a sanitizer its handler, not ours, takes the fault";
  }

  // Runs the stand-in; answers its result and faultgrab's exit code.
  RunResult Demo(const std::string& mode, const char* dumpType = nullptr, const std::string& writer = "") {
    std::vector<std::string> args = {Bin("faultgrab_crashdemo"), mode, dir.Path()};
    if (!writer.empty()) args.push_back(writer);
    RunResult r = RunProgram(args, {{"VQX_MINI_DUMP_TYPE", dumpType}});
    EXPECT_FALSE(r.timedOut) << r.output;
    faultgrabPid = NumberAfter(r.output, "faultgrab");
    faultgrabExit = faultgrabPid > 0 ? WaitForOrphan(faultgrabPid) : -3000;
    return r;
  }

  plat::testing::TempDir dir;
  int faultgrabPid = -1;
  int faultgrabExit = -1;
};

}  // namespace

TEST_F(CrashEndToEnd, AWorkerThreadCrashLeavesADumpThatGdbOpens) {
  RunResult r = Demo("segv-worker");
  EXPECT_TRUE(r.exited) << r.output;
  EXPECT_EQ(r.code, 1);
  // faultgrab answered: the report did not run into its 10-second limit.
  EXPECT_LT(r.elapsedMs, 10000);
  EXPECT_EQ(faultgrabExit, 0) << r.output;
  int tid = NumberAfter(r.output, "crash-thread");
  ASSERT_GT(tid, 0);

  auto dumps = Dumps(dir.Path() + "/Log");
  ASSERT_EQ(dumps.size(), 1u) << r.output;
  struct stat st {};
  ASSERT_EQ(stat(dumps[0].c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_NE(dumps[0].find("/Log/log_"), std::string::npos);

  std::string notes = CommandOutput("readelf -n '" + dumps[0] + "'");
  size_t threads = 0;
  for (size_t p = notes.find("NT_PRSTATUS"); p != std::string::npos; p = notes.find("NT_PRSTATUS", p + 1)) ++threads;
  EXPECT_EQ(threads, 2u) << notes;  // the main thread and the worker
  EXPECT_NE(notes.find("NT_SIGINFO"), std::string::npos);

  std::string gdb = CommandOutput("gdb -nx -batch -c '" + dumps[0] + "'");
  EXPECT_NE(gdb.find("SIGSEGV"), std::string::npos) << gdb;
  EXPECT_NE(gdb.find("Current thread is 1 (LWP " + std::to_string(tid) + ")"), std::string::npos) << gdb;

  // With the program beside it gdb shows where the worker failed.
  std::string bt = CommandOutput("gdb -nx -batch -ex bt '" + Bin("faultgrab_crashdemo") + "' '" + dumps[0] + "'");
  EXPECT_NE(bt.find("CrashOnWorker"), std::string::npos) << bt;
}

TEST_F(CrashEndToEnd, ANormalEndLeavesNoDumpAndNoFaultgrab) {
  for (const char* mode : {"normal", "sigterm", "sigint"}) {
    SCOPED_TRACE(mode);
    RunResult r = Demo(mode);
    if (std::string(mode) == "normal") {
      EXPECT_TRUE(r.exited);
      EXPECT_EQ(r.code, 0) << r.output;
      EXPECT_NE(r.output.find("section after exit: removed"), std::string::npos) << r.output;
    } else {
      // Terminate and interrupt are a normal end asked for from outside, not a crash.
      EXPECT_EQ(r.signal, std::string(mode) == "sigterm" ? SIGTERM : SIGINT) << r.output;
    }
    EXPECT_EQ(faultgrabExit, 255) << r.output;  // ended quietly on the zeroed section
    EXPECT_TRUE(Dumps(dir.Path() + "/Log").empty());
  }
}

TEST_F(CrashEndToEnd, FaultgrabDoesNotOutliveAKilledProgram) {
  RunResult r = Demo("kill");
  EXPECT_EQ(r.signal, SIGKILL) << r.output;
  EXPECT_EQ(faultgrabExit, 255) << r.output;
  EXPECT_NE(r.output.find("ended without a crash report"), std::string::npos) << r.output;
  EXPECT_TRUE(Dumps(dir.Path() + "/Log").empty());
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.output, m, std::regex("section (vqx-faultgrab-[0-9-]+)")));
  plat::FileStat st;
  EXPECT_FALSE(plat::Stat("/dev/shm/" + m[1].str(), st) == 0 && st.exists);  // faultgrab removed it
}

TEST_F(CrashEndToEnd, TwoThreadsFailingTogetherGiveOneReport) {
  RunResult r = Demo("two-workers");
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_EQ(faultgrabExit, 0) << r.output;
  std::set<int> tids = AllNumbersAfter(r.output, "crash-thread");
  ASSERT_EQ(tids.size(), 2u) << r.output;
  auto dumps = Dumps(dir.Path() + "/Log");
  ASSERT_EQ(dumps.size(), 1u);
  std::string gdb = CommandOutput("gdb -nx -batch -c '" + dumps[0] + "'");
  int current = NumberAfter(gdb, "Current thread is 1 \\(LWP");
  EXPECT_TRUE(tids.count(current)) << gdb;
}

TEST_F(CrashEndToEnd, AnExceptionEscapingAThreadIsReported) {
  RunResult r = Demo("terminate");
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_EQ(faultgrabExit, 0) << r.output;
  int tid = NumberAfter(r.output, "crash-thread");
  auto dumps = Dumps(dir.Path() + "/Log");
  ASSERT_EQ(dumps.size(), 1u);
  std::string bt = CommandOutput("gdb -nx -batch -ex bt '" + Bin("faultgrab_crashdemo") + "' '" + dumps[0] + "'");
  EXPECT_NE(bt.find("LWP " + std::to_string(tid)), std::string::npos) << bt;
  EXPECT_NE(bt.find("ThrowOnWorker"), std::string::npos) << bt;
}

TEST_F(CrashEndToEnd, TheDumpTypeSelectsWhatTheDumpHolds) {
  struct Case {
    const char* type;
    long long size = 0;
  } cases[] = {{"MiniDumpNormal"}, {"MiniDumpWithDataSegs"}, {nullptr}};  // unset: full memory
  for (auto& c : cases) {
    SCOPED_TRACE(c.type ? c.type : "unset");
    plat::testing::TempDir own;
    RunResult r = RunProgram({Bin("faultgrab_crashdemo"), "segv-worker", own.Path()}, {{"VQX_MINI_DUMP_TYPE", c.type}});
    EXPECT_EQ(r.code, 1) << r.output;
    WaitForOrphan(NumberAfter(r.output, "faultgrab"));
    auto dumps = Dumps(own.Path() + "/Log");
    ASSERT_EQ(dumps.size(), 1u) << r.output;
    plat::FileStat st;
    plat::Stat(dumps[0], st);
    c.size = st.size;
    int tid = NumberAfter(r.output, "crash-thread");
    std::string gdb = CommandOutput("gdb -nx -batch -ex bt '" + Bin("faultgrab_crashdemo") + "' '" + dumps[0] + "'");
    EXPECT_NE(gdb.find("LWP " + std::to_string(tid)), std::string::npos) << gdb;
    EXPECT_NE(gdb.find("CrashOnWorker"), std::string::npos) << gdb;  // registers and stack in every kind
  }
  EXPECT_LT(cases[0].size, cases[1].size);
  EXPECT_LT(cases[1].size, cases[2].size);
}

TEST_F(CrashEndToEnd, ASecondCrashKeepsTheFirstDump) {
  Demo("segv-worker");
  Demo("segv-worker");
  // Both runs usually start in the same minute and so get the same name; the
  // second dump takes a suffix instead of replacing the first.
  EXPECT_EQ(Dumps(dir.Path() + "/Log").size(), 2u);
}

TEST_F(CrashEndToEnd, WithoutFaultgrabTheHookStaysInert) {
  RunResult r = Demo("segv-worker", nullptr, dir.Path() + "/no-such-faultgrab");
  EXPECT_EQ(NumberAfter(r.output, "faultgrab"), -1);
  EXPECT_EQ(r.signal, SIGSEGV) << r.output;  // the platform's default path
  EXPECT_TRUE(Dumps(dir.Path() + "/Log").empty());
}
