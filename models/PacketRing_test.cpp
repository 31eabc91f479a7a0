#include "models/PacketRing.h"

#include <gtest/gtest.h>

namespace {

struct SCounter : IPacketChannelListener, IPacketRingListener {
  int messages = 0;
  int commits = 0;
  void OnChannelMessage() override { ++messages; }
  void OnPacketCommitted() override { ++commits; }
};

TEST(PacketChannel, FillsSlotsInOrderAndStillNotifiesWhenFull) {
  SCounter counter;
  CPacketChannel channel(1530, &counter, &counter);
  channel.SetParts("<", "body", ">");
  for (int i = 0; i < CPacketRing::kSlots + 1; ++i) channel.HandleMessage(1530);
  EXPECT_EQ(counter.commits, CPacketRing::kSlots);
  EXPECT_EQ(counter.messages, CPacketRing::kSlots + 1);
  const auto& slot = channel.Ring().Slot(0);
  EXPECT_EQ(slot.state, CPacketRing::Filled);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(slot.data), slot.length), "<body>");
  EXPECT_EQ(channel.Ring().WriteIndex(), 0);
}

TEST(PacketChannel, IgnoresOtherIdsAndBusyState) {
  SCounter counter;
  CPacketChannel channel(1530, &counter, &counter);
  channel.HandleMessage(1531);
  channel.SetBusy(true);
  channel.HandleMessage(1530);
  EXPECT_EQ(counter.messages, 0);
  EXPECT_EQ(counter.commits, 0);
}

TEST(PacketChannel, CutsLongPacketsAtTheSlotLimit) {
  CPacketChannel channel(1524);
  channel.SetParts(std::string(1000, 'a'), std::string(100, 'b'), "zz");
  channel.HandleMessage(1524);
  const auto& slot = channel.Ring().Slot(0);
  ASSERT_EQ(slot.length, CPacketChannel::kMaxPacketBytes);
  EXPECT_EQ(slot.data[999], 'a');
  EXPECT_EQ(slot.data[1000], 'b');
  EXPECT_EQ(slot.data[1033], 'b');
}

}  // namespace
