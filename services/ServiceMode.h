// CServiceMode: the switch that unlocks the service functions (application
// flag 6 while it is on). The defaults object owns one and forwards menu
// command 1097, the menu-opened notice and the main window's timer 12 to it.
// Switching it on through the menu always takes the access code, and the mode
// always ends 73 hours after it was switched on, also when the installation's
// "StartServiceMode" setting started it with the program.
#pragma once
#include <cstdint>
#include <functional>

class CServiceMode {
 public:
  // What the mode needs of the program around it.
  struct Hooks {
    std::function<int64_t()> now;                // seconds since 1970
    std::function<bool()> askAccessCode;         // the access-code dialog; true when granted
    std::function<void(bool on)> setServiceFlag; // application flag 6
    std::function<uint32_t()> startTimer;        // main window timer 12, 60,000 ms; its id (0 none)
    std::function<void(uint32_t id)> killTimer;
    std::function<void()> expired;               // tells the user that the mode ended
  };

  // startFromSettings: the "StartServiceMode" setting was non-zero.
  CServiceMode(Hooks hooks, bool startFromSettings);

  // On while switched on and not yet expired (an expired mode is switched off here).
  bool IsServiceMode();
  // Menu command 1097: switches off, or asks for the access code and switches on. Answers 1.
  int OnServiceModeCommand();
  // Whether the menu shows a check mark on command 1097.
  bool MenuChecked() { return IsServiceMode(); }
  // A tick of the service timer: ends the mode once 73 hours have passed.
  void OnServiceModeTimer();

  int64_t StartTime() const { return start_; }
  uint32_t TimerId() const { return timer_; }

  static constexpr int64_t kDurationSeconds = 262'800;  // 73 hours
  static constexpr uint32_t kTimerId = 12;
  static constexpr uint32_t kTimerIntervalMs = 60'000;

 private:
  bool ExpireIfDue();
  void SwitchOff();

  Hooks hooks_;
  bool on_ = false;
  uint32_t timer_ = 0;
  int64_t start_ = 0;
};
