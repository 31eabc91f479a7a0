#include "services/ServiceMode.h"

CServiceMode::CServiceMode(Hooks hooks, bool startFromSettings) : hooks_(std::move(hooks)) {
  if (!hooks_.now) hooks_.now = [] { return int64_t(0); };
  // Started by the installation: no timer, no expiry, and flag 6 stays clear
  // (it follows the menu switch only).
  on_ = startFromSettings;
}

void CServiceMode::SwitchOff() {
  on_ = false;
  if (hooks_.setServiceFlag) hooks_.setServiceFlag(false);
  if (timer_ != 0 && hooks_.killTimer) hooks_.killTimer(timer_);
  timer_ = 0;
}

int CServiceMode::OnServiceModeCommand() {
  if (on_) {
    SwitchOff();
    return 1;
  }
  const bool granted = (hooks_.startSetting && hooks_.startSetting()) || (hooks_.askAccessCode && hooks_.askAccessCode());
  on_ = granted;
  if (granted) {
    if (hooks_.startTimer) timer_ = hooks_.startTimer();
    if (hooks_.setServiceFlag) hooks_.setServiceFlag(true);
    start_ = hooks_.now();
  } else if (hooks_.setServiceFlag) {
    hooks_.setServiceFlag(false);
  }
  return 1;
}

void CServiceMode::OnServiceModeTimer() {
  // Only a mode switched on through the menu runs the timer and expires.
  if (!on_ || timer_ == 0) return;
  const int64_t elapsed = hooks_.now() - start_;
  if (elapsed < 0 || elapsed < kDurationSeconds) return;
  SwitchOff();
  if (hooks_.expired) hooks_.expired();
}
