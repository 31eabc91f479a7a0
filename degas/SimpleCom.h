// The byte channel to a chain of degas units: one serial line or one TCP
// connection shared by up to ten addressed devices (CSimpleComChannel). It
// sends one message at a time, collects the reply and paces everything with
// tick timers on the UI thread, so that no call ever waits for a unit.
//
// States: 0 idle; 1 command sent, not yet drained; 2 pause after a command;
// 3 query sent, not yet drained; 4 awaiting the reply; 5 reply complete,
// waiting 200 ms before it is handled; 6 the port or socket could not be
// opened; 8 it could not be configured.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/Str.h"
#include "reports/framework/TickTimer.h"

namespace plat {
class SerialPort;
class TcpClient;
}  // namespace plat

class CSimpleComChannel;

class CSimpleCom {
 public:
  enum : int {
    kIdle = 0,
    kCommandSent = 1,
    kPause = 2,
    kQuerySent = 3,
    kAwaitingReply = 4,
    kReplyComplete = 5,
    kOpenFailed = 6,
    kConfigFailed = 8,
  };
  enum : int { kPollMs = 500, kReplyDelayMs = 200, kReplyCapacity = 2048, kDevices = 10 };
  enum : unsigned { IDS_PORT_NOT_OPENED = 8357, IDS_PORT_NOT_CONFIGURED = 8359, IDS_SERIAL_DESCRIPTION = 8406 };

  CSimpleCom();
  virtual ~CSimpleCom();
  CSimpleCom(const CSimpleCom&) = delete;
  CSimpleCom& operator=(const CSimpleCom&) = delete;

  virtual CStr GetDescription() const = 0;
  // Write the text and start the poll; the text is sent as it stands.
  virtual void SendCommand(int device, const std::string& text, int pauseMs);
  virtual void SendQuery(int device, const std::string& text, int waitMs);

  int GetState() const { return state_; }
  // The message of an error state (6 or 8), with no parent window.
  void ReportOpenError() const;

  // The service step: which device sends next. Messages waiting in any ring
  // go first, devices taking turns; then the devices are polled in turn.
  void ServiceNext();

  // A device enters and leaves the table itself (numbers 0 to 9 only).
  void EnterDevice(int device, CSimpleComChannel* channel);
  void LeaveDevice(int device, CSimpleComChannel* channel);
  CSimpleComChannel* GetDevice(int device) const;

  // The reply text collected so far (for a complete reply: the text between
  // the first ';' and the next one).
  std::string GetReceived() const { return std::string(receive_.data(), length_); }

  // Whether one of the channel's completions is running (it may show a
  // message and wait for the user): the channel and its devices must stay.
  bool IsInCallback() const { return callbackDepth_ > 0; }

 protected:
  // Bytes written and not yet on the line (0 for a transport that cannot tell).
  virtual int64_t OutputPending() = 0;
  // Up to n received bytes: the count, 0 or less when nothing more is there.
  virtual int64_t ReadChunk(char* buffer, size_t n) = 0;
  virtual size_t ChunkSize() const = 0;
  virtual void Write(const std::string& text) = 0;

  // The poll (the tick timer's callback).
  void Poll();
  void SetState(int state) { state_ = state; }

 private:
  // The pass's state step; true when it moved the state on.
  bool StateStep();
  void Frame(const char* bytes, size_t n);
  // The channel's own timer: the pause, the answer time-out and the reply delay.
  void OnTimer();

  int state_ = kIdle;
  bool serviceFree_ = true;
  std::array<CSimpleComChannel*, kDevices> devices_{};
  int queueCursor_ = 0;
  int pollCursor_ = 0;
  int current_ = 0;
  int pause_ = 0;
  std::array<char, kReplyCapacity + 1> receive_{};
  size_t write_ = 0;   // the write position
  size_t length_ = 0;  // the text of a complete reply
  bool pollBusy_ = false;
  int callbackDepth_ = 0;
  CTickTimer poll_;
  CTickTimer timer_;
};

// The serial transport: the device path from the settings, 19200 baud, 8
// data bits, no parity, one stop bit, no flow control, held exclusively.
class CSimpleComRS232 : public CSimpleCom {
 public:
  // portNumber names the line in texts; devicePath is what is opened.
  CSimpleComRS232(int portNumber, const std::string& devicePath);
  ~CSimpleComRS232() override;
  CStr GetDescription() const override;

 protected:
  int64_t OutputPending() override;
  int64_t ReadChunk(char* buffer, size_t n) override;
  size_t ChunkSize() const override { return 256; }
  void Write(const std::string& text) override;

 private:
  int portNumber_;
  std::string devicePath_;
  std::unique_ptr<plat::SerialPort> port_;
};

// The TCP transport: a non-blocking IPv4 connection.
class CSimpleComTCP : public CSimpleCom {
 public:
  CSimpleComTCP(uint16_t key, const CStr& address, uint16_t tcpPort);
  ~CSimpleComTCP() override;
  CStr GetDescription() const override { return address_; }
  uint16_t GetKey() const { return key_; }

 protected:
  int64_t OutputPending() override { return 0; }
  int64_t ReadChunk(char* buffer, size_t n) override;
  size_t ChunkSize() const override { return 255; }
  void Write(const std::string& text) override;

 private:
  CStr address_;
  uint16_t key_;
  std::unique_ptr<plat::TcpClient> socket_;
};
