// The real program ended from outside as a desktop log-out, kill or a
// service manager ends it (SIGTERM), or a closed terminal (SIGHUP): it closes
// as at the end of a desktop session, keeps its placement and unit choices,
// writes its closing entry, prints nothing of its crash hook, and the next
// start finds the last session closed properly. Started offscreen with its
// home, configuration, runtime and documents folders in a temporary folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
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

std::string Text(unsigned id) { return CStr(id).ToUtf8(); }

// An installation whose settings file the user chose before: the first-start
// question is not asked.
class CSessionSandbox {
 public:
  CSessionSandbox() {
    for (const char* d : {"home", "cfg/zadoravo", "run", "docs/Quorvane", "none"}) plat::MakeDirs(dir_.File(d));
    chmod(dir_.File("run").c_str(), 0700);
    docs_ = dir_.File("docs/Quorvane");
    plat::WriteFileAtomic(Ini(), "");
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

  std::string Ini() const { return docs_ + "/zadoravo.ini"; }
  std::string File(const std::string& name) const { return dir_.File(name); }

  // Starts the program with a script; standard output and error go to outFile(.err).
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
      // The program's own process group, as a desktop starts it: the signal
      // goes to it alone.
      setpgid(0, 0);
      if (!freopen(outFile.c_str(), "w", stdout)) _exit(126);
      if (!freopen((outFile + ".err").c_str(), "w", stderr)) _exit(126);
      execl(program.c_str(), program.c_str(), "--script", scriptFile.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    return pid;
  }

  // The exit code (128 + signal when a signal ended it), or -1 when the
  // program did not end within the time.
  static int Wait(pid_t pid, int seconds = 20) {
    for (int i = 0; i < seconds * 20; ++i) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
  }

  static bool WaitForText(const std::string& file, const std::string& text, int seconds = 20) {
    for (int i = 0; i < seconds * 20; ++i) {
      if (Slurp(file).find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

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

// The settings file without the lines of the keys given: what the close writes
// again shows it ran.
void DropKeys(const std::string& ini, const std::vector<std::string>& keys) {
  std::string text = Slurp(ini), kept;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
    bool drop = false;
    for (const auto& k : keys) drop = drop || line.rfind(k + "=", 0) == 0;
    if (!drop) kept += line;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  ASSERT_EQ(plat::WriteFileAtomic(ini, kept), 0);
}

std::string KeyValue(const std::string& ini, const std::string& key) {
  std::string text = Slurp(ini);
  size_t at = text.find("\n" + key + "=");
  if (at == std::string::npos) return std::string();
  at += key.size() + 2;
  return text.substr(at, text.find('\n', at) - at);
}

class SessionEnd : public ::testing::TestWithParam<int> {};

TEST_P(SessionEnd, TheSignalClosesTheProgramInOrderAndTheNextStartFindsItClosed) {
  const int sig = GetParam();
  CSessionSandbox box;
  const std::string out = box.File("first.out");
  pid_t pid = box.Start("wait " + box.File("never") + "\n", out);
  ASSERT_TRUE(CSessionSandbox::WaitForText(out, "step: wait")) << Slurp(out) << Slurp(out + ".err");

  // What the close keeps is taken away while the program runs (the unit
  // choices of a new installation are first written by the close).
  const std::string placement = KeyValue(box.Ini(), "MainWinPos");
  ASSERT_FALSE(placement.empty()) << Slurp(box.Ini());
  DropKeys(box.Ini(), {"MainWinPos", "GasAdsorbed"});
  ASSERT_TRUE(KeyValue(box.Ini(), "MainWinPos").empty());

  ASSERT_EQ(kill(pid, sig), 0);
  EXPECT_EQ(CSessionSandbox::Wait(pid), 0) << Slurp(out) << Slurp(out + ".err");

  // Nothing of the crash hook or its dump writer is printed, and no dump is written.
  const std::string printed = Slurp(out) + Slurp(out + ".err");
  EXPECT_EQ(printed.find("marker"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("Error"), std::string::npos) << printed;
  EXPECT_TRUE(box.Dumps().empty());

  // The close sequence ran: placement and unit choices written again.
  EXPECT_EQ(KeyValue(box.Ini(), "MainWinPos"), placement);
  EXPECT_FALSE(KeyValue(box.Ini(), "GasAdsorbed").empty()) << Slurp(box.Ini());

  // The log says why the program ended and holds its closing entry.
  std::vector<std::string> messages = box.LogMessages();
  ASSERT_GE(messages.size(), 3u);
  EXPECT_EQ(messages.front(), Text(10362));
  EXPECT_EQ(messages.back(), Text(10360));
  const std::string asked = messages[messages.size() - 2];
  EXPECT_NE(asked.find(sig == SIGHUP ? "SIGHUP" : "SIGTERM"), std::string::npos) << asked;

  // The next start finds the last session closed properly.
  const std::string next = box.File("second.out");
  EXPECT_EQ(CSessionSandbox::Wait(box.Start("close\n", next)), 0) << Slurp(next) << Slurp(next + ".err");
  messages = box.LogMessages();
  for (const auto& m : messages) EXPECT_NE(m, Text(10361));
  EXPECT_EQ(messages.back(), Text(10360));
  EXPECT_EQ(KeyValue(box.Ini(), "MainWinPos"), placement);
}

INSTANTIATE_TEST_SUITE_P(Signals, SessionEnd, ::testing::Values(SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGHUP ? "SIGHUP" : "SIGTERM");
                         });

// A document with unsaved changes is asked about them, as at a log-out; the
// safe answer (Cancel) keeps it, and with it the program, open: a signal
// never throws away what the user has not saved.
TEST(SessionEndWithChanges, AnUnsavedDocumentIsAskedAndTheSafeAnswerKeepsTheProgramOpen) {
  CSessionSandbox box;
  const std::string out = box.File("first.out");
  pid_t pid = box.Start("command 1293\nwait " + box.File("never") + "\n", out);
  ASSERT_TRUE(CSessionSandbox::WaitForText(out, "step: wait")) << Slurp(out) << Slurp(out + ".err");
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  ASSERT_TRUE(CSessionSandbox::WaitForText(out, "Save the changes?", 10)) << Slurp(out);
  // Still running a while later.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << Slurp(out);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  bool asked = false;
  for (const auto& m : box.LogMessages()) asked = asked || m.find("SIGTERM") != std::string::npos;
  EXPECT_TRUE(asked);
}

// A program killed outright leaves its session open: the next start says so.
// (The contrast that shows the check above can fail.)
TEST(SessionEndContrast, AKilledProgramIsFoundNotClosedProperly) {
  CSessionSandbox box;
  const std::string out = box.File("first.out");
  pid_t pid = box.Start("wait " + box.File("never") + "\n", out);
  ASSERT_TRUE(CSessionSandbox::WaitForText(out, "step: wait")) << Slurp(out) << Slurp(out + ".err");
  ASSERT_EQ(kill(pid, SIGKILL), 0);
  EXPECT_EQ(CSessionSandbox::Wait(pid), 128 + SIGKILL);
  const std::string next = box.File("second.out");
  EXPECT_EQ(CSessionSandbox::Wait(box.Start("close\n", next)), 0) << Slurp(next) << Slurp(next + ".err");
  int notClosed = 0;
  for (const auto& m : box.LogMessages()) notClosed += m == Text(10361);
  EXPECT_EQ(notClosed, 1);
}

}  // namespace
