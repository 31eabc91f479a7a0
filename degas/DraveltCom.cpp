#include "degas/DraveltCom.h"

#include <algorithm>

#include "core/FormatText.h"
#include "core/Log.h"

namespace {

class CStatusReader {
 public:
  explicit CStatusReader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return at_ >= text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[at_]; }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++at_;
    return true;
  }
  char Next() { return AtEnd() ? '\0' : text_[at_++]; }

  // Spaces, then digits; no digit reads as 0. False for a number the unit
  // never sends: more than five digits, a leading zero, or above 65535.
  bool Number(uint16_t& out) {
    while (Peek() == ' ') ++at_;
    uint32_t value = 0;
    size_t digits = 0;
    const size_t first = at_;
    while (Peek() >= '0' && Peek() <= '9') {
      value = value * 10 + static_cast<uint32_t>(Next() - '0');
      if (++digits > 5) return false;
    }
    if (digits > 1 && text_[first] == '0') return false;
    if (value > 0xFFFF) return false;
    out = static_cast<uint16_t>(value);
    return true;
  }

 private:
  std::string_view text_;
  size_t at_ = 0;
};

bool ReadRecord(CStatusReader& r, SDraveltPortStatus& p) {
  if (!r.Number(p.temperature) || !r.Number(p.setpoint)) return false;
  const char valve = r.Next();
  if (valve != 'O' && valve != 'C') return false;
  p.valveOpen = valve == 'O';
  switch (r.Next()) {
    case 'I': p.runState = 0; break;
    case 'C': p.runState = 3; break;
    case 'D':
      if (!r.Number(p.step)) return false;
      if (r.Take('R')) {
        p.runState = 1;
      } else if (r.Take('S')) {
        p.runState = 2;
        if (!r.Number(p.soakValue)) return false;
      } else {
        return false;
      }
      break;
    default: return false;
  }
  // Every port record ends in its event part ("M0" when there is none): a
  // record without it is not one the unit sends.
  if (!r.Take('M')) return false;
  {
    const char kind = r.Next();
    int count = 0;
    switch (kind) {
      case '0': count = 0; break;
      case 'F':
      case 'E': count = 1; break;
      case 'S':
      case 'C':
      case 'K': count = 2; break;
      case 'T': count = 3; break;
      default: return false;
    }
    p.event = kind;
    for (int i = 0; i < count; ++i)
      if (!r.Number(p.values[static_cast<size_t>(i)])) return false;
    if (count > 0) p.minutes = p.values[static_cast<size_t>(count - 1)];
  }
  return r.Take(':');
}

}  // namespace

bool ParseDraveltStatus(std::string_view text, std::array<SDraveltPortStatus, 6>& out) {
  std::array<SDraveltPortStatus, 6> table{};
  CStatusReader r(text);
  for (auto& p : table)
    if (!ReadRecord(r, p)) return false;
  if (!r.AtEnd()) return false;
  out = table;
  return true;
}

void CDraveltCom::Connect() {
  SetDeviceState(kSerialAsked);
  EnqueueQuery("GSN", kQueryWaitMs);
}

bool CDraveltCom::Command(const char* code, int port, const std::string& tail) {
  if (port < 0 || port > 5) return false;
  return EnqueueCommand(std::string(code) + static_cast<char>('0' + port) + tail, kCommandPauseMs);
}

bool CDraveltCom::Cancel(int port) { return Command("CAN", port); }
bool CDraveltCom::Clear(int port) { return Command("CLR", port); }
bool CDraveltCom::Skip(int port) { return Command("SKP", port); }
bool CDraveltCom::OpenValve(int port) { return Command("VAL", port, "O"); }
bool CDraveltCom::CloseValve(int port) { return Command("VAL", port, "C"); }

bool CDraveltCom::SetTemperature(int port, int degrees) {
  // The unit reads at most three digits: 1250 would reach the heater as 250.
  if (degrees < 0 || degrees > kMaxSetpoint) {
    LogMessageBox(FormatTextWith(CStr(IDS_SETPOINT_RANGE), degrees, kMaxSetpoint), nullptr, 2);
    return false;
  }
  return Command("TMP", port, std::to_string(degrees));
}

bool CDraveltCom::Degas(int port, const std::vector<SStep>& steps) {
  // The unit holds five steps: a longer program goes out as its first five.
  const size_t count = std::min(steps.size(), static_cast<size_t>(kMaxSteps));
  if (steps.size() > count)
    LogWarning(FormatTextWith(CStr(IDS_TOO_MANY_STEPS), static_cast<int>(steps.size()), static_cast<int>(kMaxSteps)), 2);
  std::string tail(1, static_cast<char>('0' + count));
  for (size_t i = 0; i < count; ++i) {
    const SStep& s = steps[i];
    tail += std::to_string(s.soakTemperature) + " " + std::to_string(s.rampRate) + " " + std::to_string(s.soakTime) + " ";
  }
  return Command("DEG", port, tail);
}

void CDraveltCom::OnIdle() {
  if (GetDeviceState() == kReady && !HasQueued()) EnqueueQuery("STT", kQueryWaitMs);
}

int CDraveltCom::OnIdentity(const CStr& model, const CStr& version, const CStr& serialNumber) {
  return sink_ ? sink_->OnIdentity(model, version, serialNumber) : 0;
}

void CDraveltCom::OnLost() {
  if (sink_) sink_->OnLost();
}

void CDraveltCom::OnStatus(const std::string& text) {
  if (!sink_) return;
  std::array<SDraveltPortStatus, 6> ports;
  if (!ParseDraveltStatus(text, ports)) {
    // One reply may be damaged on the line; a unit that keeps sending what
    // cannot be read is reported, and its ports are no longer shown as if
    // their last state still held.
    if (++unreadable_ == kUnreadableReplies) sink_->OnGarbled(true);
    return;
  }
  if (unreadable_ >= kUnreadableReplies) {
    unreadable_ = 0;
    sink_->OnGarbled(false);
    if (!sink_) return;
  }
  unreadable_ = 0;
  // The sink may unbind itself while it is told (a reconnect): ask each time.
  for (uint16_t port = 0; port < 6 && sink_; ++port) {
    const SDraveltPortStatus& p = ports[port];
    sink_->OnPortReadings(port, p.temperature, p.setpoint, p.valveOpen ? 1 : 0);
    if (!sink_) break;
    switch (p.runState) {
      case 0: sink_->OnPortIdle(port, p.minutes); break;
      case 1: sink_->OnPortRamping(port, p.step); break;
      case 2: sink_->OnPortSoaking(port, p.step, p.soakValue); break;
      default: sink_->OnPortComplete(port); break;
    }
    if (!sink_) break;
    switch (p.event) {
      case '0': sink_->OnEventNone(port); break;
      case 'S': sink_->OnEventStep(port, p.values[0], p.minutes); break;
      case 'F': sink_->OnEventF(port, p.minutes); break;
      case 'T': sink_->OnEventT(port, p.minutes, p.values[0], p.values[1]); break;
      case 'E': sink_->OnEventE(port, p.minutes); break;
      case 'K': sink_->OnEventK(port, p.minutes); break;
      case 'C': sink_->OnEventC(port, p.minutes); break;
      default: break;
    }
    if (sink_) sink_->OnPortEnd(port);
  }
}
