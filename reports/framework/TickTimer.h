// CTickTimer: a one-shot countdown timer whose callback runs on the UI
// thread when its interval has passed. Every running timer shares one 100 ms
// UI-thread timer, installed through the host that the application sets
// (SetTickTimerHost); a periodic timer is one whose callback starts it again.
#pragma once
#include <cstdint>
#include <functional>

#include "reports/framework/Stopwatch.h"

class CTickTimer {
 public:
  CTickTimer();
  ~CTickTimer();
  CTickTimer(const CTickTimer&) = delete;
  CTickTimer& operator=(const CTickTimer&) = delete;

  void SetCallback(std::function<void()> callback) { callback_ = std::move(callback); }
  void Start(int intervalMs);
  void Stop();
  bool IsRunning() const { return running_; }
  uint32_t GetDueTick() const { return due_; }
  int GetInterval() const { return interval_; }
  const CStopwatch& GetStartTime() const { return startTime_; }

 private:
  friend void RunTickTimers(uint32_t now);
  void Unlink();
  std::function<void()> callback_;
  CTickTimer* prev_ = nullptr;
  CTickTimer* next_ = nullptr;
  uint32_t due_ = 0;
  bool running_ = false;
  bool pendingFire_ = false;  // taken off the list by the pass now firing
  int interval_ = 0;
  CStopwatch startTime_;
};

// The timer procedure: fires every timer due at now. The timers due when the
// pass starts are taken off the list first and then fired, so a callback that
// starts its own timer again (even with interval 0) fires at the next pass,
// not over and over in this one.
void RunTickTimers(uint32_t now);
// The application's installer of the shared 100 ms UI-thread timer: called
// once with the procedure to run, when the first timer exists.
void SetTickTimerHost(std::function<void(std::function<void()> procedure)> host);
bool IsTickTimerHostInstalled();
