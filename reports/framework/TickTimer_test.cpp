#include "reports/framework/TickTimer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The tests drive the timer procedure with a tick count of their own.
class TickTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetTickSourceForTest([this] { return now_; });
  }
  void TearDown() override { SetTickSourceForTest({}); }
  void Pass(uint32_t advance) {
    now_ += advance;
    RunTickTimers(now_);
  }
  uint32_t now_ = 1000;
  std::string log_;
};

TEST_F(TickTimerTest, FiresAtTheFirstTickAfterItsInterval) {
  CTickTimer zero, quarter;
  zero.SetCallback([this] { log_ += "0"; });
  quarter.SetCallback([this] { log_ += "q"; });
  zero.Start(0);
  quarter.Start(250);
  EXPECT_TRUE(quarter.IsRunning());
  Pass(100);
  EXPECT_EQ("0", log_);
  Pass(100);
  EXPECT_EQ("0", log_);
  Pass(100);  // 300 ms after the start
  EXPECT_EQ("0q", log_);
  EXPECT_FALSE(quarter.IsRunning());
  Pass(100);
  EXPECT_EQ("0q", log_);
}

TEST_F(TickTimerTest, EqualDueTicksFireTheLaterStartedFirst) {
  CTickTimer a, b;
  a.SetCallback([this] { log_ += "a"; });
  b.SetCallback([this] { log_ += "b"; });
  a.Start(100);
  b.Start(100);
  Pass(100);
  EXPECT_EQ("ba", log_);
}

TEST_F(TickTimerTest, ARestartWithIntervalZeroFiresOncePerPass) {
  CTickTimer t;
  int fired = 0;
  t.SetCallback([&] {
    ++fired;
    t.Start(0);
  });
  t.Start(0);
  Pass(100);
  EXPECT_EQ(1, fired);
  Pass(100);
  EXPECT_EQ(2, fired);
  // A periodic timer of 10 ms fires once at every 100 ms tick.
  CTickTimer periodic;
  int ticks = 0;
  periodic.SetCallback([&] {
    ++ticks;
    periodic.Start(10);
  });
  periodic.Start(10);
  for (int i = 0; i < 5; ++i) Pass(100);
  EXPECT_EQ(5, ticks);
}

TEST_F(TickTimerTest, RestartStopAndDestruction) {
  CTickTimer t;
  t.SetCallback([this] { log_ += "t"; });
  t.Start(100);
  t.Start(300);  // replaces the due tick
  Pass(100);
  EXPECT_EQ("", log_);
  Pass(200);
  EXPECT_EQ("t", log_);
  Pass(300);
  EXPECT_EQ("t", log_);
  t.Start(100);
  t.Stop();
  Pass(200);
  EXPECT_EQ("t", log_);
  {
    CTickTimer gone;
    gone.SetCallback([this] { log_ += "g"; });
    gone.Start(0);
  }
  Pass(100);
  EXPECT_EQ("t", log_);

  // A callback that stops or destroys another timer due in the same pass.
  auto victim = std::make_unique<CTickTimer>();
  victim->SetCallback([this] { log_ += "v"; });
  CTickTimer killer;
  killer.SetCallback([&] {
    log_ += "k";
    victim.reset();
  });
  victim->Start(50);
  killer.Start(10);
  Pass(100);
  EXPECT_EQ("tk", log_);
}

TEST_F(TickTimerTest, OrderHoldsAcrossTheTickWrap) {
  now_ = 0xFFFFFF00u;
  CTickTimer before, after;
  before.SetCallback([this] { log_ += "b"; });
  after.SetCallback([this] { log_ += "a"; });
  after.Start(0x200);   // due after the wrap
  before.Start(0x80);   // due before it
  EXPECT_LT(after.GetDueTick(), before.GetDueTick());  // numerically reversed
  Pass(0x100);
  EXPECT_EQ("b", log_);
  Pass(0x100);
  EXPECT_EQ("ba", log_);
}

TEST_F(TickTimerTest, StopwatchAcrossTheWrap) {
  now_ = 0xFFFFFFF0u;
  CStopwatch w;
  w.Start();
  now_ += 0x20;
  EXPECT_EQ(0x20u, w.GetElapsed());
  w.Stop();
  now_ += 1000;
  w.Stop();  // the second stop keeps the first time
  EXPECT_EQ(0x20u, w.GetElapsed());
}

TEST(TickTimerHost, InstalledOnceWhenTheFirstTimerExists) {
  int installs = 0;
  std::function<void()> procedure;
  SetTickTimerHost([&](std::function<void()> p) {
    ++installs;
    procedure = std::move(p);
  });
  CTickTimer a, b;
  EXPECT_EQ(1, installs);
  EXPECT_TRUE(IsTickTimerHostInstalled());
  ASSERT_TRUE(static_cast<bool>(procedure));
  SetTickTimerHost({});
}

TEST(Crc16, KnownValues) {
  CCrc16 crc;
  EXPECT_EQ(0x31C3, crc.Update("123456789", 9, 0));
  EXPECT_EQ(0x9DD6, crc.Update("abc", 3, 0));
  EXPECT_EQ(0x1234, crc.Update("", 0, 0x1234));
  // Values of Python's binascii.crc_hqx, a second implementation of the same CRC.
  const std::string fox = "The quick brown fox jumps over the lazy dog";
  EXPECT_EQ(0xF0C8, crc.Update(fox.data(), fox.size(), 0));
  unsigned char all[256];
  for (int i = 0; i < 256; ++i) all[i] = static_cast<unsigned char>(i);
  EXPECT_EQ(0x7E55, crc.Update(all, sizeof all, 0));
  EXPECT_EQ(0x7C93, crc.Update("\x00\xff\x10\x21", 4, 0xFFFF));
  EXPECT_EQ(0x790A, crc.Update("reportstyle.dta", 15, 0x1D0F));
  // Continued in two pieces gives the same as in one.
  EXPECT_EQ(crc.Update("123456789", 9, 0), crc.Update("6789", 4, crc.Update("12345", 5, 0)));
}

}  // namespace
