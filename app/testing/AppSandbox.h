// A person's folders below a temporary one for tests of the program object:
// home, configuration, runtime and documents, a settings file for this
// program found through the user's key, its own single-instance lock, and
// message boxes answered as a person who agrees answers them (OK, and Yes
// to a question such as "replace it?"), their texts kept in order.
#pragma once
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/BaseApp.h"
#include "app/DocumentsFile.h"
#include "app/MainFrameBase.h"
#include "core/Log.h"
#include "core/FileSpec.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Types.h"
#include "services/RegistryFile.h"

namespace apptest {

class CAppSandbox {
 public:
  CAppSandbox() {
    for (const char* d : {"home", "cfg", "run", "docs", "none"}) plat::MakeDirs(dir.File(d));
    chmod(dir.File("run").c_str(), 0700);
    setenv("HOME", dir.File("home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", dir.File("cfg").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", dir.File("none").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", dir.File("run").c_str(), 1);
    CFileSpec program = CFileSpec::FromNative(plat::ProgramPath());
    plat::WriteFileAtomic(dir.File("docs/" + SettingsFileName(program).ToUtf8()), "");
    CRegistryFile::Open(ERegistryRoot::kCurrentUser)
        .SetString(DocumentsRegistryKey(program), program.GetFolder(),
                   CFileSpec::FromNative(dir.File("docs") + "/").GetFolder());
    CBaseApp::SetInstanceLockFolder(dir.File("run"));
    CBaseApp::SetMessageAnswerer([this](const CStr& text, unsigned type) {
      boxes.push_back(text.ToUtf8());
      return (type & plat::MB_TYPEMASK) == plat::MB_YESNO ? int(plat::IDYES) : int(plat::IDOK);
    });
  }
  ~CAppSandbox() {
    CBaseApp::SetMessageAnswerer(nullptr);
    CBaseApp::SetInstanceLockFolder("");
  }
  CAppSandbox(const CAppSandbox&) = delete;
  CAppSandbox& operator=(const CAppSandbox&) = delete;

  plat::testing::TempDir dir;
  std::vector<std::string> boxes;
};

// The program's exit at the end of a test, however the test ends (an
// assertion that returns early included): a main frame left behind would go
// on taking the notices of the tests after it in the same process. Declared
// after the application object, so that it runs first.
class CAppExit {
 public:
  explicit CAppExit(CBaseApp& app) : app_(app) {}
  ~CAppExit() {
    app_.ExitInstance();
    ResetLogFrontEndForTests();
    CMainFrameBase::ResetProgramClosingForTests();
  }
  CAppExit(const CAppExit&) = delete;
  CAppExit& operator=(const CAppExit&) = delete;

 private:
  CBaseApp& app_;
};

}  // namespace apptest
