// The real program, started as a person would start it, on Qt's offscreen
// platform with its home, configuration, runtime and documents folders in a
// temporary folder, and driven by a script (--script).
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/FileSpec.h"
#include "core/Str.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

namespace {

using plat::testing::TempDir;

std::string Slurp(const std::string& path) {
  std::string s;
  plat::ReadFile(path, s);
  return s;
}

// A sandbox for one or more runs of the program.
class CProgramSandbox {
 public:
  CProgramSandbox() {
    for (const char* d : {"home", "cfg/zadoravo", "run", "docs/Quorvane", "none"})
      plat::MakeDirs(dir_.File(d));
    chmod(dir_.File("run").c_str(), 0700);
    docs_ = dir_.File("docs/Quorvane");
    // The settings file of an installation, and the user's key that names its folder.
    plat::WriteFileAtomic(docs_ + "/zadoravo.ini", "");
    const std::string program = CFileSpec::FromNative(plat::ProgramDir() + "/").GetFolder().ToUtf8();
    const std::string folder = CFileSpec::FromNative(docs_ + "/").GetFolder().ToUtf8();
    auto quote = [](const std::string& s) {
      std::string q = "\"";
      for (char c : s) q += (c == '\\' || c == '"') ? std::string("\\") + c : std::string(1, c);
      return q + "\"";
    };
    plat::WriteFileAtomic(dir_.File("cfg/zadoravo/registry.ini"),
                          "[SOFTWARE\\Quorvane\\zadoravo\\documents]\n" + quote(program) + "=sz:" +
                              std::to_string(CStr::FromUtf8(folder).GetLength()) + ":" + quote(folder) + "\n");
  }

  const std::string& Docs() const { return docs_; }
  std::string File(const std::string& name) const { return dir_.File(name); }

  // Starts the program with a script; its standard output goes to outFile.
  pid_t Start(const std::string& script, const std::string& outFile) {
    std::string scriptFile = dir_.File("script-" + std::to_string(++runs_) + ".txt");
    plat::WriteFileAtomic(scriptFile, script);
    const std::string program = plat::ProgramDir() + "/zadoravo";
    pid_t pid = fork();
    if (pid == 0) {
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
      setenv("HOME", dir_.File("home").c_str(), 1);
      setenv("XDG_CONFIG_HOME", dir_.File("cfg").c_str(), 1);
      setenv("XDG_CONFIG_DIRS", dir_.File("none").c_str(), 1);
      setenv("XDG_RUNTIME_DIR", dir_.File("run").c_str(), 1);
      setenv("XDG_DOCUMENTS_DIR", dir_.File("docs").c_str(), 1);
      setenv("XDG_PUBLICSHARE_DIR", dir_.File("none").c_str(), 1);
      setenv("XDG_DESKTOP_DIR", dir_.File("none").c_str(), 1);
      if (!freopen(outFile.c_str(), "w", stdout)) _exit(126);
      if (!freopen((outFile + ".err").c_str(), "w", stderr)) _exit(126);
      execl(program.c_str(), program.c_str(), "--script", scriptFile.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    return pid;
  }

  // The exit code, or -1 when the program did not end within the time.
  static int Wait(pid_t pid, int seconds = 60) {
    for (int i = 0; i < seconds * 20; ++i) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
  }

  static bool WaitForText(const std::string& file, const std::string& text, int seconds = 60) {
    for (int i = 0; i < seconds * 20; ++i) {
      if (Slurp(file).find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  // The messages of the event log, oldest first.
  std::vector<std::string> LogMessages() const {
    std::vector<std::string> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((docs_ + "/zadoravo.DB3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      sqlite3_close(db);
      return out;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT Message FROM VqxAppLog ORDER BY ID", -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        out.push_back(t ? reinterpret_cast<const char*>(t) : "");
      }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
  }

  // Files of the dump writer's folder.
  std::vector<std::string> Dumps() const {
    std::vector<std::string> names;
    plat::ListDir(docs_ + "/Log", names);
    return names;
  }

 private:
  TempDir dir_;
  std::string docs_;
  int runs_ = 0;
};

std::string Text(unsigned id) { return CStr(id).ToUtf8(); }

TEST(StartupEndToEnd, SingleInstanceOpenSaveAsAndClose) {
  CProgramSandbox box;
  const std::string source = box.Docs() + "/data/measured.SMP";
  const std::string copy = box.Docs() + "/data/measured-copy.SMP";
  const std::string go = box.File("go");
  const std::string out = box.File("first.out");

  pid_t first = box.Start("wait " + go + "\nopen " + source + "\nsaveas " + copy + "\nclose\n", out);
  ASSERT_TRUE(CProgramSandbox::WaitForText(out, "step: wait")) << Slurp(out) << Slurp(out + ".err");
  // The record file to open lies in the samples folder the start-up laid out.
  ASSERT_EQ(plat::WriteFileAtomic(source, Slurp(plat::testing::SourceDir() + "/tests/data/plain-sample.SMP")), 0);

  // A second start is refused with its message while the first one runs.
  const std::string secondOut = box.File("second.out");
  int second = CProgramSandbox::Wait(box.Start("close\n", secondOut));
  EXPECT_EQ(second, 1);
  EXPECT_NE(Slurp(secondOut).find("box: " + Text(1000)), std::string::npos) << Slurp(secondOut);
  EXPECT_EQ(Slurp(secondOut).find("step:"), std::string::npos);

  plat::WriteFileAtomic(go, "");
  EXPECT_EQ(CProgramSandbox::Wait(first), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string log = Slurp(out);
  EXPECT_NE(log.find("step: open"), std::string::npos);
  EXPECT_NE(log.find("step: saveas"), std::string::npos);
  EXPECT_NE(log.find("step: close"), std::string::npos);

  // The copy is a complete record file of the same kind, and the source is unchanged.
  std::string saved = Slurp(copy);
  EXPECT_GT(saved.size(), 1000u);
  EXPECT_EQ(saved.substr(0, 8), Slurp(source).substr(0, 8));
  EXPECT_EQ(Slurp(source), Slurp(plat::testing::SourceDir() + "/tests/data/plain-sample.SMP"));

  // The event log holds this session's start and close; the refused start left no entry.
  std::vector<std::string> messages = box.LogMessages();
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(messages.front(), Text(10362));
  EXPECT_EQ(messages.back(), Text(10360));
  int starts = 0;
  for (const auto& m : messages) starts += m == Text(10362);
  EXPECT_EQ(starts, 1);
  for (const auto& m : messages) EXPECT_NE(m, Text(10361));
  EXPECT_TRUE(box.Dumps().empty());

  // The next start finds everything in place and its own log session follows.
  EXPECT_EQ(CProgramSandbox::Wait(box.Start("close\n", box.File("third.out"))), 0) << Slurp(box.File("third.out"));
  messages = box.LogMessages();
  EXPECT_EQ(messages.back(), Text(10360));
  for (const auto& m : messages) EXPECT_NE(m, Text(10361));
}

TEST(StartupEndToEnd, ExceptionInTheLoopReleasesTheGuardLogsShowsAndClosesTheLog) {
  CProgramSandbox box;
  const std::string out = box.File("fail.out");
  int code = CProgramSandbox::Wait(box.Start("fail\n", out));
  EXPECT_EQ(code, 0) << Slurp(out) << Slurp(out + ".err");
  const std::string text = Slurp(out);
  // The guard is free by the time the message shows.
  const auto boxAt = text.find("box: " + Text(3034));
  ASSERT_NE(boxAt, std::string::npos) << text;
  EXPECT_NE(text.rfind("guard: free", boxAt), std::string::npos);
  std::vector<std::string> messages = box.LogMessages();
  ASSERT_GE(messages.size(), 3u);
  EXPECT_NE(messages[messages.size() - 2].find("scripted failure"), std::string::npos);
  EXPECT_EQ(messages.back(), Text(10360));
  EXPECT_TRUE(box.Dumps().empty());
  // And the program starts again at once.
  EXPECT_EQ(CProgramSandbox::Wait(box.Start("close\n", box.File("again.out"))), 0);
}

}  // namespace
