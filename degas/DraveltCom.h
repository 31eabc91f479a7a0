// The degas unit's text protocol on one addressed device of the byte
// channel: the unit commands (DEG, TMP, CLR, SKP, CAN, VAL), the
// identification handshake, status polling while the unit is ready, and
// the status reply of the six ports parsed and reported to a sink.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "degas/SimpleComChannel.h"

// Where the protocol reports. Ports are 0 to 5; values are 16-bit.
class CDraveltSnk {
 public:
  virtual ~CDraveltSnk() = default;
  virtual int OnIdentity(const CStr& model, const CStr& version, const CStr& serialNumber) { return 0; }
  virtual void OnLost() {}
  virtual void OnPortReadings(uint16_t port, uint16_t temperature, uint16_t setpoint, uint16_t valveOpen) {}
  virtual void OnPortIdle(uint16_t port, uint16_t eventMinutes) {}
  virtual void OnPortRamping(uint16_t port, uint16_t step) {}
  virtual void OnPortSoaking(uint16_t port, uint16_t step, uint16_t soakValue) {}
  virtual void OnPortComplete(uint16_t port) {}
  virtual void OnEventNone(uint16_t port) {}
  virtual void OnEventStep(uint16_t port, uint16_t step, uint16_t minutes) {}
  virtual void OnEventF(uint16_t port, uint16_t minutes) {}
  virtual void OnEventT(uint16_t port, uint16_t minutes, uint16_t firstTemperature, uint16_t secondTemperature) {}
  virtual void OnEventE(uint16_t port, uint16_t minutes) {}
  virtual void OnEventK(uint16_t port, uint16_t minutes) {}
  virtual void OnEventC(uint16_t port, uint16_t minutes) {}
  virtual void OnPortEnd(uint16_t port) {}
  // The unit answers with status replies that cannot be read (true after
  // the third in a row), or reads again (false).
  virtual void OnGarbled(bool garbled) {}
};

// One port's record of a status reply.
struct SDraveltPortStatus {
  uint16_t temperature = 0;
  uint16_t setpoint = 0;
  bool valveOpen = false;
  int runState = 0;  // 0 idle, 1 ramping, 2 soaking, 3 complete
  uint16_t step = 0;
  uint16_t soakValue = 0;
  char event = 0;  // 0 no event part, else '0', 'S', 'F', 'T', 'E', 'C', 'K'
  std::array<uint16_t, 4> values{};
  uint16_t minutes = 0;
};

// The status reply after the address digit: six port records, each ended
// by ':', and nothing after the sixth. Numbers have at most five digits, no
// leading zero unless they are "0", and at most 65535. False (out untouched
// or partly filled) for any other text.
bool ParseDraveltStatus(std::string_view text, std::array<SDraveltPortStatus, 6>& out);

class CDraveltCom : public CSimpleComChannel {
 public:
  enum : int { kCommandPauseMs = 10, kDegasPauseMs = 10, kMaxSetpoint = 999, kMaxSteps = 5, kUnreadableReplies = 3 };
  enum : unsigned { IDS_SETPOINT_RANGE = 8410, IDS_TOO_MANY_STEPS = 8411 };

  struct SStep {
    int32_t soakTemperature = 0;  // degrees Celsius
    int32_t rampRate = 0;         // degrees Celsius per minute
    int32_t soakTime = 0;         // minutes
  };

  CDraveltCom(CSimpleCom* channel, int index) : CSimpleComChannel(channel, index) {}

  void SetSink(CDraveltSnk* sink) { sink_ = sink; }
  void ClearSink() { sink_ = nullptr; }

  // Starts the handshake with "GSN".
  void Connect();

  // Each queues one command; false when it was not queued. The setpoint is
  // sent as at most three digits: a value above 999 is refused with a
  // message rather than cut to its last digits. A program of more than five
  // steps is refused with a message.
  bool Cancel(int port);
  bool Clear(int port);
  bool Skip(int port);
  bool OpenValve(int port);
  bool CloseValve(int port);
  bool SetTemperature(int port, int degrees);
  bool Degas(int port, const std::vector<SStep>& steps);

  void OnIdle() override;
  int OnIdentity(const CStr& model, const CStr& version, const CStr& serialNumber) override;
  void OnStatus(const std::string& text) override;
  void OnLost() override;

 private:
  bool Command(const char* code, int port, const std::string& tail = std::string());
  CDraveltSnk* sink_ = nullptr;
  // Status replies in a row that could not be read.
  int unreadable_ = 0;
};
