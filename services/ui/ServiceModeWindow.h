// What the service mode needs of the main window: the access-code dialog
// over it, its 60-second timer (id 12) and the notice when the mode ran out.
// The start-up hands the result to the defaults (SetServiceModeHooks) before
// it creates them; the clock and application flag 6 are the defaults' own.
#pragma once
#include <functional>

#include "core/Str.h"
#include "services/ServiceMode.h"

namespace plat {
class Window;
}

namespace NSecurityUi {

struct SServiceModeWindow {
  // The owner of the dialog and the notice; null: the main window at the time.
  plat::Window* mainWindow = nullptr;
  // The dialog's title (the program's title).
  CStr title;
  // Every tick of the timer (the defaults' OnServiceModeTimer).
  std::function<void()> onTick;
};

CServiceMode::Hooks MakeServiceModeHooks(SServiceModeWindow window);

}  // namespace NSecurityUi
