#include "app/ScriptedRun.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "app/MainFrameBase.h"
#include "app/BaseApp.h"
#include "forms/QdMenu.h"
#include "platform/FileSystem.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"

std::unique_ptr<CScriptedRun> CScriptedRun::Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "script: %s cannot be read\n", path.c_str());
    return nullptr;
  }
  std::unique_ptr<CScriptedRun> run(new CScriptedRun());
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty() && line[0] != '#') run->lines_.push_back(line);
  }
  return run;
}

CScriptedRun::~CScriptedRun() {
  CBaseApp::SetMessageAnswerer(nullptr);
  SetFileChooser(nullptr);
}

void CScriptedRun::Install() {
  CBaseApp::SetMessageAnswerer([](const CStr& text, unsigned type) {
    CBaseApp* app = CBaseApp::Instance();
    std::printf("guard: %s\n", app && app->HoldsSingleInstance() ? "held" : "free");
    std::printf("box: %s\n", text.ToUtf8().c_str());
    std::fflush(stdout);
    switch (type & plat::MB_TYPEMASK) {
      case plat::MB_YESNO: return static_cast<int>(plat::IDNO);
      case plat::MB_OKCANCEL:
      case plat::MB_YESNOCANCEL:
      case plat::MB_RETRYCANCEL: return static_cast<int>(plat::IDCANCEL);
      default: return static_cast<int>(plat::IDOK);
    }
  });
  SetFileChooser([this](const SFileChoice&) {
    std::vector<CFileSpec> chosen;
    if (!files_.empty()) {
      chosen.push_back(files_.front());
      files_.pop_front();
    }
    return chosen;
  });
}

void CScriptedRun::Start(CBaseApp& app) {
  app_ = &app;
  timer_ = std::make_unique<plat::Timer>();
  timer_->Start(50, true, [this] { Step(); });
}

void CScriptedRun::Step() {
  if (lines_.empty()) {
    timer_->Stop();
    return;
  }
  const std::string line = lines_.front();
  if (line.rfind("wait ", 0) == 0) {
    // Holds the remaining lines until the file exists.
    if (!waitAnnounced_) {
      std::printf("step: %s\n", line.c_str());
      std::fflush(stdout);
      waitAnnounced_ = true;
    }
    plat::FileStat st;
    if (plat::Stat(line.substr(5), st) != 0 || !st.exists) return;
    waitAnnounced_ = false;
    lines_.pop_front();
    return;
  }
  lines_.pop_front();
  const auto space = line.find(' ');
  const std::string verb = line.substr(0, space);
  const std::string arg = space == std::string::npos ? std::string() : line.substr(space + 1);
  CMainFrameBase* frame = app_ ? app_->GetMainFrame() : nullptr;
  CQdMenu* menu = app_ ? app_->GetMenu() : nullptr;
  std::printf("step: %s\n", line.c_str());
  std::fflush(stdout);
  // A command is chosen as a person chooses it: the menu opens first (its
  // enabling rules run), and a greyed item cannot be chosen.
  auto choose = [menu](int id) {
    if (!menu) return;
    menu->AnnounceOpening(-1);
    menu->AnnounceOpening(0);
    if (!menu->Choose(id)) std::printf("greyed: %d\n", id);
  };
  if (verb == "open" || verb == "saveas") {
    files_.push_back(CFileSpec::FromNative(arg));
    choose(verb == "open" ? ID_FILE_OPEN : ID_FILE_SAVE_AS);
  } else if (verb == "command") {
    choose(std::stoi(arg));
  } else if (verb == "fail") {
    throw std::runtime_error("scripted failure");
  } else if (verb == "close") {
    if (frame) frame->SendClose();
  } else {
    std::fprintf(stderr, "script: cannot run \"%s\"\n", line.c_str());
    plat::QuitMessageLoop(1);
  }
}
