// One addressed device on a degas byte channel: its ring of outgoing
// messages (framed ";" + address digit + text + ";"), the start-up
// handshake that identifies the unit (GSN, QRY, and EXE when the unit has no
// model yet), three tries per message, and the hand-over of replies and
// losses to the protocol above it.
//
// Device states: 0 not connected; 1 serial number requested; 2 identity
// requested; 3 start command "EXE" queued or sent; 4 identity requested
// again after "EXE"; 5 ready (status polling runs).
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/Str.h"

class CSimpleCom;

class CSimpleComChannel {
 public:
  enum : int { kRingSize = 72, kTries = 3, kQueryWaitMs = 10000, kExePauseMs = 3000 };
  enum : int { kNotConnected = 0, kSerialAsked = 1, kIdentityAsked = 2, kExeSent = 3, kIdentityAgain = 4, kReady = 5 };
  enum : unsigned { IDS_QUEUE_FULL = 8409 };

  CSimpleComChannel(CSimpleCom* channel, int deviceNumber);
  virtual ~CSimpleComChannel();
  CSimpleComChannel(const CSimpleComChannel&) = delete;
  CSimpleComChannel& operator=(const CSimpleComChannel&) = delete;

  // Frame and queue a message, then run the channel's service step. A full
  // ring refuses the message: false, and the loss is logged; the first loss
  // is also shown, and the next after the ring has emptied again.
  bool EnqueueCommand(const std::string& text, int pauseMs);
  bool EnqueueQuery(const std::string& text, int waitMs);

  // The channel's completions of the message at the head of the ring.
  void OnCommandDone();
  void OnNoAnswer();
  void OnReply(const std::string& text);

  virtual void OnIdle() {}
  virtual int OnIdentity(const CStr& model, const CStr& version, const CStr& serialNumber) { return 0; }
  virtual void OnStatus(const std::string& text) {}
  virtual void OnLost() {}

  int GetDeviceNumber() const { return device_; }
  int GetDeviceState() const { return state_; }
  const CStr& GetSerialNumber() const { return serial_; }
  int GetQueuedCount() const { return (tail_ + kRingSize - head_) % kRingSize; }
  bool HasQueued() const { return head_ != tail_; }
  // The head entry: kind (1 query) and framed text.
  bool HeadIsQuery() const { return ring_[static_cast<size_t>(head_)].query; }
  const std::string& HeadText() const { return ring_[static_cast<size_t>(head_)].text; }
  int HeadMs() const { return ring_[static_cast<size_t>(head_)].ms; }
  CSimpleCom* GetChannel() const { return channel_; }

 protected:
  void SetDeviceState(int state) { state_ = state; }
  bool Enqueue(bool query, const std::string& text, int ms);

 private:
  struct SEntry {
    bool query = false;
    std::string text;
    int ms = 0;
  };
  void DropHead();

  CSimpleCom* channel_;
  int device_;
  int state_ = kNotConnected;
  std::array<SEntry, kRingSize> ring_{};
  int head_ = 0;
  int tail_ = 0;
  CStr serial_;
  int failures_ = 0;
  bool fullShown_ = false;
};

// The serial number of a "GSN" reply: at most 9 characters forming a whole,
// non-negative decimal number that fits 32 bits (an optional sign); false
// otherwise.
bool IsValidSerialNumber(const std::string& text);
// The version and model fields of a "QRY" reply (after the address digit):
// each runs from after an '=' to the next ':' or the end.
void SplitIdentity(const std::string& text, std::string& version, std::string& model);
