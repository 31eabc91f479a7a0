#include "models/PacketRing.h"

#include <algorithm>
#include <cstring>

unsigned char* CPacketRing::AcquireSlot() {
  SSlot& slot = slots_[writeIndex_];
  if (slot.state != Free) return nullptr;
  slot.state = Filling;
  return slot.data;
}

void CPacketRing::CommitSlot(int32_t length) {
  SSlot& slot = slots_[writeIndex_];
  slot.state = Filled;
  slot.length = length;
  writeIndex_ = (writeIndex_ + 1) % kSlots;
  if (listener_) listener_->OnPacketCommitted();
}

void CPacketChannel::NotifyListener() {
  if (listener_) listener_->OnChannelMessage();
}

void CPacketChannel::HandleMessage(uint32_t messageId) {
  if (busy_ || messageId != messageId_) return;
  if (unsigned char* data = ring_.AcquireSlot()) {
    size_t used = 0;
    for (const std::string* part : {&prefix_, &body_, &suffix_}) {
      size_t n = std::min(part->size(), static_cast<size_t>(kMaxPacketBytes) - used);
      std::memcpy(data + used, part->data(), n);
      used += n;
    }
    ring_.CommitSlot(static_cast<int32_t>(used));
  }
  NotifyListener();
}
