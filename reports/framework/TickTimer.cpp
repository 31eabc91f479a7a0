#include "reports/framework/TickTimer.h"

#include <vector>

namespace {

struct STimerState {
  CTickTimer* head = nullptr;
  bool installed = false;
  bool wanted = false;  // a timer exists, so the shared timer should run
  std::function<void(std::function<void()>)> host;
  std::vector<CTickTimer*>* firing = nullptr;
};

STimerState& State() {
  static STimerState s;
  return s;
}

void InstallIfReady() {
  STimerState& s = State();
  if (s.installed || !s.wanted || !s.host) return;
  s.installed = true;
  s.host([] { RunTickTimers(GetTickNow()); });
}

// a is earlier than b by the sign of their 32-bit difference.
bool Earlier(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0; }

}  // namespace

CTickTimer::CTickTimer() {
  startTime_.Start();
  State().wanted = true;
  InstallIfReady();
}

CTickTimer::~CTickTimer() {
  Stop();
  if (auto* f = State().firing)
    for (auto*& t : *f)
      if (t == this) t = nullptr;
}

void CTickTimer::Unlink() {
  STimerState& s = State();
  if (prev_) prev_->next_ = next_;
  else if (s.head == this) s.head = next_;
  if (next_) next_->prev_ = prev_;
  prev_ = next_ = nullptr;
}

void CTickTimer::Start(int intervalMs) {
  Unlink();
  pendingFire_ = false;
  running_ = true;
  interval_ = intervalMs;
  startTime_.Start();
  due_ = GetTickNow() + static_cast<uint32_t>(intervalMs);
  STimerState& s = State();
  CTickTimer* before = s.head;
  CTickTimer* after = nullptr;
  while (before && Earlier(before->due_, due_)) {
    after = before;
    before = before->next_;
  }
  prev_ = after;
  next_ = before;
  if (after) after->next_ = this;
  else s.head = this;
  if (before) before->prev_ = this;
}

void CTickTimer::Stop() {
  Unlink();
  running_ = false;
  pendingFire_ = false;
}

void RunTickTimers(uint32_t now) {
  STimerState& s = State();
  std::vector<CTickTimer*> due;
  while (s.head && !Earlier(now, s.head->due_)) {
    CTickTimer* t = s.head;
    t->Unlink();
    t->running_ = false;
    t->pendingFire_ = true;
    due.push_back(t);
  }
  std::vector<CTickTimer*>* outer = s.firing;
  s.firing = &due;
  for (size_t i = 0; i < due.size(); ++i) {
    CTickTimer* t = due[i];
    // Stopped, restarted or destroyed by an earlier callback of this pass.
    if (!t || !t->pendingFire_) continue;
    t->pendingFire_ = false;
    if (t->callback_) {
      auto callback = t->callback_;  // the callback may destroy its own timer
      callback();
    }
  }
  s.firing = outer;
}

void SetTickTimerHost(std::function<void(std::function<void()>)> host) {
  State().host = std::move(host);
  InstallIfReady();
}

bool IsTickTimerHostInstalled() { return State().installed; }
