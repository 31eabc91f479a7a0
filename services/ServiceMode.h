// CServiceMode: the switch that unlocks the service functions (application
// flag 6 while it was switched on through the menu). The defaults object
// owns one and forwards menu command 1097, the menu-opened notice and the
// main window's timer 12 to it. The installation's "StartServiceMode"
// setting starts it with the program (without timer, flag 6 or expiry) and
// lets the menu switch it on again without the access code; switched on
// through the menu it ends at the first timer tick 73 hours later.
#pragma once
#include <cstdint>
#include <functional>

class CServiceMode {
 public:
  // What the mode needs of the program around it.
  struct Hooks {
    std::function<int64_t()> now;                // seconds since 1970
    std::function<bool()> askAccessCode;         // the access-code dialog; true when granted
    std::function<bool()> startSetting;          // "StartServiceMode" read again: true when not 0
    std::function<void(bool on)> setServiceFlag; // application flag 6
    std::function<uint32_t()> startTimer;        // main window timer 12, 60,000 ms; its id (0 none)
    std::function<void(uint32_t id)> killTimer;
    std::function<void()> expired;               // tells the user that the mode ended
  };

  // startFromSettings: the "StartServiceMode" setting was non-zero.
  CServiceMode(Hooks hooks, bool startFromSettings);

  bool IsServiceMode() const { return on_; }
  // Menu command 1097: switches off; or switches on, granted by the setting
  // or else by the access code. Answers 1.
  int OnServiceModeCommand();
  // Whether the menu shows a check mark on command 1097.
  bool MenuChecked() const { return on_; }
  // A tick of the service timer: ends the mode once 73 hours have passed
  // since it was switched on (a clock set back leaves it on).
  void OnServiceModeTimer();

  int64_t StartTime() const { return start_; }
  uint32_t TimerId() const { return timer_; }

  static constexpr int64_t kDurationSeconds = 262'800;  // 73 hours
  static constexpr uint32_t kTimerId = 12;
  static constexpr uint32_t kTimerIntervalMs = 60'000;

 private:
  void SwitchOff();

  Hooks hooks_;
  bool on_ = false;
  uint32_t timer_ = 0;
  int64_t start_ = 0;
};
