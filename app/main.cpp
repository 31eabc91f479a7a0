// zadoravo's entry: the user's locale, the resource module beside the
// program, then the application object's start-up, message loop and
// shut-down. "--script FILE" runs the program from a script (ScriptedRun.h).
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/AppFlags.h"
#include "app/DesktopChoosers.h"
#include "app/FlowChemFamily.h"
#include "app/GasAdsFamily.h"
#include "app/HgPoroFamily.h"
#include "app/ParticleFamily.h"
#include "app/PycnometryFamily.h"
#include "app/RizadevoApp.h"
#include "app/ScriptedRun.h"
#include "app/StatChemFamily.h"
#include "platform/Locale.h"
#include "platform/Resources.h"
#include "platform/Signals.h"
#include "services/AccountInfo.h"

int main(int argc, char** argv) {
  // Writes past a limit on file sizes fail as writes, not as the program's end.
  plat::IgnoreFileSizeSignal();
  plat::SetUserLocale();
  const auto& res = plat::Resources();
  if (res.Strings().empty()) {
    std::fprintf(stderr, "zadoravo: the resource module was not found in %s\n", res.Folder().c_str());
    return 1;
  }
  for (const auto& e : res.Errors()) std::fprintf(stderr, "zadoravo: resource module: %s\n", e.c_str());

  std::unique_ptr<CScriptedRun> script;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--script") == 0 && !(script = CScriptedRun::Load(argv[i + 1]))) return 2;
  if (script) script->Install();
  else InstallDesktopChoosers();

  SetAppFlagReader(&GetAppFlag);
  // The instrument families the program is built with.
  InstallGasAdsFamily();
  InstallFlowChemFamily();
  InstallStatChemFamily();
  InstallHgPoroFamily();
  InstallParticleFamily();
  InstallPycnometryFamily();
  CRizadevoApp app;
  if (!app.InitInstance()) {
    app.ExitInstance();
    return 1;
  }
  if (script) script->Start(app);
  int code = app.Run();
  if (!app.LoopFailed()) code = app.ExitInstance();
  return code;
}
