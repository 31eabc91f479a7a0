// CScriptedRun: the program driven by a script file instead of a person, for
// the end-to-end tests (option --script FILE). Every message box is answered
// with its safe answer (OK, No, Cancel) and written to the standard output
// as "box: <text>"; the file dialogs take the paths the script names. The
// script's lines run one after the other once the main window is up:
//     open PATH       the open command, its dialog answered with PATH
//     saveas PATH     the save-as command, its dialog answered with PATH
//     command ID      any menu command
//     fail            an exception escapes a handler of the message loop
//     close           the main window's close
//     wait PATH       the next lines wait until the file exists
// A line that cannot be run ends the program with "script: ..." on stderr.
#pragma once
#include <deque>
#include <memory>
#include <string>

#include "core/FileSpec.h"

namespace plat {
class Timer;
}
class CBaseApp;

class CScriptedRun {
 public:
  // Reads the script; null (with the reason on stderr) when it cannot be read.
  static std::unique_ptr<CScriptedRun> Load(const std::string& path);
  ~CScriptedRun();

  // Installs the answers of the message boxes and file dialogs.
  void Install();
  // Starts running the lines from the message loop.
  void Start(CBaseApp& app);

 private:
  CScriptedRun() = default;
  void Step();

  std::deque<std::string> lines_;
  std::deque<CFileSpec> files_;
  CBaseApp* app_ = nullptr;
  std::unique_ptr<plat::Timer> timer_;
  bool waitAnnounced_ = false;
};
