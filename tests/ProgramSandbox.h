// A sandbox for runs of the real program, started as a person would start
// it: on Qt's offscreen platform with its home, configuration, runtime and
// documents folders in a temporary folder, driven by a script (--script).
// The program's standard output (what the script saw: message boxes,
// dialogs, steps) goes to a file the test reads.
#pragma once
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <locale.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "core/FileSpec.h"
#include "core/Str.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

namespace zadtest {

inline std::string Slurp(const std::string& path) {
  std::string s;
  plat::ReadFile(path, s);
  return s;
}

inline std::string Text(unsigned id) { return CStr(id).ToUtf8(); }

class CProgramSandbox {
 public:
  // chosenBefore: the settings file and the key that names its folder exist,
  // as after an earlier first start; otherwise the home is empty and the
  // first start asks.
  explicit CProgramSandbox(bool chosenBefore = true) {
    for (const char* d : {"home", "cfg/zadoravo", "run", "docs", "none"}) plat::MakeDirs(dir_.File(d));
    chmod(dir_.File("run").c_str(), 0700);
    docs_ = dir_.File("docs/Quorvane");
    if (!chosenBefore) return;
    plat::MakeDirs(docs_);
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

  // The documents folder (the settings file's folder) and its samples folder.
  const std::string& Docs() const { return docs_; }
  std::string Data() const { return docs_ + "/data"; }
  std::string Ini() const { return docs_ + "/zadoravo.ini"; }
  std::string File(const std::string& name) const { return dir_.File(name); }

  // The locale the program's later runs start in (LC_ALL of their
  // environment, as a desktop session sets it); empty: the test's own.
  void SetLocale(const std::string& name) { locale_ = name; }
  // Whether the system has the locale, so that a run in it means something.
  static bool HasLocale(const char* name) {
    locale_t l = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
    if (l) freelocale(l);
    return l != nullptr;
  }

  // Starts the program with a script; its standard output goes to outFile,
  // its standard error to outFile + ".err". With fileLimit the program runs
  // under that limit on the size of the files it writes (RLIMIT_FSIZE), with
  // SIGXFSZ's default action, which ends a process that does not ignore it.
  pid_t Start(const std::string& script, const std::string& outFile, uint64_t fileLimit = 0) {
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
      if (!locale_.empty()) setenv("LC_ALL", locale_.c_str(), 1);
      // The program's own process group, as a desktop starts it: a signal
      // sent to it reaches it alone.
      setpgid(0, 0);
      if (!freopen(outFile.c_str(), "w", stdout)) _exit(126);
      if (!freopen((outFile + ".err").c_str(), "w", stderr)) _exit(126);
      if (fileLimit) {
        signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = static_cast<rlim_t>(fileLimit);
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
      }
      execl(program.c_str(), program.c_str(), "--script", scriptFile.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    return pid;
  }

  // The exit code (128 + signal when killed), or -1 when the program did not
  // end within the time (it is killed then).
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

  // The rows of the event log, oldest first: who, under which account type,
  // the category and the text.
  struct SLogRow {
    std::string user, accountType;
    int severity = -1;
    std::string message;
  };
  std::vector<SLogRow> LogRows() const {
    std::vector<SLogRow> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((docs_ + "/zadoravo.DB3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT UserName, AccountType, Severity, Message FROM VqxAppLog ORDER BY ID", -1, &st,
                             nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) {
          auto text = [&](int c) {
            const unsigned char* t = sqlite3_column_text(st, c);
            return std::string(t ? reinterpret_cast<const char*>(t) : "");
          };
          out.push_back({text(0), text(1), sqlite3_column_int(st, 2), text(3)});
        }
      sqlite3_finalize(st);
    }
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
  plat::testing::TempDir dir_;
  std::string docs_;
  int runs_ = 0;
  std::string locale_;
};

// The lines of a program's output that begin with the prefix.
inline std::vector<std::string> LinesStarting(const std::string& text, const std::string& prefix) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
    at = end + 1;
  }
  return out;
}

// Whether shown is how the program may show the path native in a title or a
// message: whole (a title may go on with a label after a space), or, when it
// is long, the start of its folder, "..." and the file name (a window too
// narrow even for that shows the file name alone). How long the path is
// depends on where the temporary folder lies, so a test compares with this,
// never with the path alone.
inline bool ShowsPath(const std::string& shown, const std::string& native) {
  if (shown == native || shown.rfind(native + " ", 0) == 0) return true;
  const std::string name = native.substr(native.rfind('/') + 1);
  auto shortened = [&](const std::string& path) {
    if (path == name) return true;
    const std::string tail = ".../" + name;
    if (path.size() < tail.size() || path.compare(path.size() - tail.size(), tail.size(), tail) != 0) return false;
    const std::string head = path.substr(0, path.size() - tail.size());
    return head.size() < native.size() - name.size() && native.compare(0, head.size(), head) == 0;
  };
  // The shortened path, alone or followed by a label after a space.
  for (size_t end = shown.find(name); end != std::string::npos; end = shown.find(name, end + 1)) {
    const size_t after = end + name.size();
    if ((after == shown.size() || shown[after] == ' ') && shortened(shown.substr(0, after))) return true;
  }
  return false;
}

// The text of the first line that starts with prefix, from after the prefix
// up to the first end (or the line's end); empty when no line starts so.
inline std::string ShownAfter(const std::string& text, const std::string& prefix, const std::string& end = "") {
  for (const std::string& line : LinesStarting(text, prefix)) {
    const std::string rest = line.substr(prefix.size());
    return end.empty() ? rest : rest.substr(0, rest.find(end));
  }
  return std::string();
}

// The number after the first label at or after from in a report's text
// (blanks and TABs skipped; NaN when the label is missing).
inline double NumberAfter(const std::string& text, const std::string& label, size_t from = 0) {
  const size_t at = text.find(label, from);
  if (at == std::string::npos) return std::nan("");
  size_t p = at + label.size();
  while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
  return std::strtod(text.c_str() + p, nullptr);
}

// Whether a line that starts with prefix shows the path (ShowsPath) in the
// text after the prefix, up to " | " when the line goes on.
inline bool SomeLineShowsPath(const std::string& text, const std::string& prefix, const std::string& native) {
  for (const std::string& line : LinesStarting(text, prefix)) {
    const std::string rest = line.substr(prefix.size());
    if (ShowsPath(rest.substr(0, rest.find(" | ")), native)) return true;
  }
  return false;
}

// Whether a "reportshown:" line names the report window of native (its
// title "Report: <path>") with a page count that starts with pages (empty:
// any count).
inline bool ReportShown(const std::string& text, const std::string& native, const std::string& pages) {
  const std::string prefix = "reportshown: Report: ", count = " | pages: ";
  for (const std::string& line : LinesStarting(text, prefix)) {
    const std::string rest = line.substr(prefix.size());
    const size_t at = rest.find(count);
    if (at != std::string::npos && ShowsPath(rest.substr(0, at), native) &&
        rest.compare(at + count.size(), pages.size(), pages) == 0)
      return true;
  }
  return false;
}

// The question on closing a changed document, "box: <title> has been
// changed.", as the output has it; empty when it was not asked. The title
// is the window's: the path and its label, or, when that is too wide for
// the window, the path alone or cut in the middle.
inline std::string ChangedQuestion(const std::string& text, const std::string& native, const std::string& label) {
  const std::string end = " has been changed.";
  for (const std::string& line : LinesStarting(text, "box: ")) {
    const size_t at = line.find(end);
    if (at == std::string::npos) continue;
    const std::string title = line.substr(5, at - 5);
    if (title == native + " " + label || (title.rfind(native + " ", 0) != 0 && ShowsPath(title, native)))
      return line.substr(0, at + end.size());
  }
  return std::string();
}

// A value of the settings file ("MainWinPos=..."), empty when absent.
inline std::string IniValue(const std::string& ini, const std::string& key) {
  for (const std::string& line : LinesStarting(Slurp(ini), key + "=")) return line.substr(key.size() + 1);
  return std::string();
}

}  // namespace zadtest
