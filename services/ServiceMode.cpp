#include "services/ServiceMode.h"

CServiceMode::CServiceMode(Hooks hooks, bool startFromSettings) : hooks_(std::move(hooks)) {
  if (!hooks_.now) hooks_.now = [] { return int64_t(0); };
  on_ = startFromSettings;
  // Started by the installation: flag 6 stays clear (it follows the menu
  // switch only), but the mode runs out like one switched on by hand.
  if (on_) start_ = hooks_.now();
}

void CServiceMode::SwitchOff() {
  on_ = false;
  if (hooks_.setServiceFlag) hooks_.setServiceFlag(false);
  if (timer_ != 0 && hooks_.killTimer) hooks_.killTimer(timer_);
  timer_ = 0;
}

bool CServiceMode::ExpireIfDue() {
  if (!on_) return false;
  int64_t elapsed = hooks_.now() - start_;
  if (elapsed < 0) {
    // The clock was set back: count the 73 hours from now rather than never.
    start_ = hooks_.now();
    return false;
  }
  if (elapsed < kDurationSeconds) return false;
  SwitchOff();
  if (hooks_.expired) hooks_.expired();
  return true;
}

bool CServiceMode::IsServiceMode() {
  ExpireIfDue();
  return on_;
}

int CServiceMode::OnServiceModeCommand() {
  if (IsServiceMode()) {
    SwitchOff();
    return 1;
  }
  bool granted = hooks_.askAccessCode && hooks_.askAccessCode();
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

void CServiceMode::OnServiceModeTimer() { ExpireIfDue(); }
