#include "services/ui/ServiceModeWindow.h"

#include <memory>

#include "core/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/DeferredCall.h"
#include "services/Passwords.h"
#include "services/ui/TestPasswordDlg.h"

namespace NSecurityUi {

CServiceMode::Hooks MakeServiceModeHooks(SServiceModeWindow window) {
  auto shared = std::make_shared<SServiceModeWindow>(std::move(window));
  // Made when the mode is switched on and gone when it is switched off, so
  // that no timer outlives the mode.
  auto timer = std::make_shared<std::unique_ptr<plat::Timer>>();
  auto owner = [shared] { return shared->mainWindow ? shared->mainWindow : plat::GetMainWindow(); };
  CServiceMode::Hooks hooks;
  hooks.askAccessCode = [shared, owner] { return AskServicePassword(owner(), shared->title); };
  hooks.startTimer = [shared, timer] {
    if (!*timer) *timer = std::make_unique<plat::Timer>();
    (*timer)->Start(static_cast<int>(CServiceMode::kTimerIntervalMs), true, [shared] {
      if (shared->onTick) shared->onTick();
    });
    return CServiceMode::kTimerId;
  };
  hooks.killTimer = [timer](uint32_t id) {
    if (id != CServiceMode::kTimerId || !*timer) return;
    (*timer)->Stop();
    // The mode usually ends from the timer's own tick: the timer goes once
    // that tick is over, unless the mode was switched on again meanwhile.
    plat::CallLater([timer] {
      if (*timer && !(*timer)->IsActive()) timer->reset();
    });
  };
  hooks.expired = [owner] { LogMessageBoxId(IDS_SERVICE_MODE_EXPIRED, owner(), 2); };
  return hooks;
}

}  // namespace NSecurityUi
