// A ring of eight byte-packet slots that a channel fills from posted window
// messages, and the channel end that assembles a packet (prefix, body,
// suffix) into the next free slot.
#pragma once
#include <cstdint>
#include <string>

// Told after every committed packet.
class IPacketRingListener {
 public:
  virtual ~IPacketRingListener() = default;
  virtual void OnPacketCommitted() = 0;
};

// Told after every message the channel handled.
class IPacketChannelListener {
 public:
  virtual ~IPacketChannelListener() = default;
  virtual void OnChannelMessage() = 0;
};

class CPacketRing {
 public:
  static constexpr int kSlots = 8;
  static constexpr int kSlotBytes = 1036;
  enum ESlotState : uint32_t { Free = 0, Filling = 1, Filled = 2 };

  struct SSlot {
    uint32_t state = Free;
    int32_t length = 0;
    unsigned char data[kSlotBytes] = {};
  };

  explicit CPacketRing(IPacketRingListener* listener = nullptr) : listener_(listener) {}

  // The data of the slot at the write index, now being filled; null when
  // that slot is still in use (the ring is full).
  unsigned char* AcquireSlot();
  // Marks the slot at the write index filled with `length` bytes, advances
  // the index and tells the listener.
  void CommitSlot(int32_t length);

  const SSlot& Slot(int i) const { return slots_[i]; }
  int WriteIndex() const { return writeIndex_; }

 private:
  IPacketRingListener* listener_;
  SSlot slots_[kSlots];
  int32_t writeIndex_ = 0;
};

class CPacketChannel {
 public:
  // Window-message ids a channel may own.
  static constexpr uint32_t kFirstMessageId = 1524;
  static constexpr uint32_t kLastMessageId = 1543;
  // Room for a packet inside one slot.
  static constexpr int kMaxPacketBytes = 1034;

  CPacketChannel(uint32_t messageId, IPacketChannelListener* listener = nullptr,
                 IPacketRingListener* ringListener = nullptr)
      : listener_(listener), ring_(ringListener), messageId_(messageId) {}

  void SetParts(std::string prefix, std::string body, std::string suffix) {
    prefix_ = std::move(prefix);
    body_ = std::move(body);
    suffix_ = std::move(suffix);
  }
  void SetBusy(bool busy) { busy_ = busy; }

  // Handles a posted message: ignored when busy or not ours; otherwise the
  // packet goes into the next free slot (if any) and the listener is told.
  void HandleMessage(uint32_t messageId);
  void NotifyListener();

  const CPacketRing& Ring() const { return ring_; }

 private:
  IPacketChannelListener* listener_;
  CPacketRing ring_;
  std::string prefix_, body_, suffix_;
  bool busy_ = false;
  uint32_t messageId_;
};
