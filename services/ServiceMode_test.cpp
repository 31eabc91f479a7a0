#include "services/ServiceMode.h"

#include <gtest/gtest.h>

namespace {

struct Harness {
  int64_t now = 1'700'000'000;
  bool grant = true;
  int asked = 0, expired = 0;
  bool flag6 = false;
  uint32_t running = 0;
  CServiceMode::Hooks Hooks() {
    CServiceMode::Hooks h;
    h.now = [this] { return now; };
    h.askAccessCode = [this] {
      ++asked;
      return grant;
    };
    h.setServiceFlag = [this](bool on) { flag6 = on; };
    h.startTimer = [this] { return running = CServiceMode::kTimerId; };
    h.killTimer = [this](uint32_t id) {
      if (id == running) running = 0;
    };
    h.expired = [this] { ++expired; };
    return h;
  }
};

}  // namespace

TEST(ServiceMode, MenuSwitchAsksAndExpiresAfter73Hours) {
  Harness h;
  CServiceMode mode(h.Hooks(), false);
  EXPECT_FALSE(mode.IsServiceMode());
  h.grant = false;
  EXPECT_EQ(mode.OnServiceModeCommand(), 1);
  EXPECT_FALSE(mode.IsServiceMode());
  EXPECT_FALSE(h.flag6);
  h.grant = true;
  mode.OnServiceModeCommand();
  EXPECT_EQ(h.asked, 2);
  EXPECT_TRUE(mode.IsServiceMode());
  EXPECT_TRUE(h.flag6);
  EXPECT_EQ(h.running, CServiceMode::kTimerId);

  h.now += CServiceMode::kDurationSeconds - 1;  // 262,799 s
  mode.OnServiceModeTimer();
  EXPECT_TRUE(mode.IsServiceMode());
  h.now += 1;  // 262,800 s
  mode.OnServiceModeTimer();
  EXPECT_FALSE(mode.IsServiceMode());
  EXPECT_FALSE(h.flag6);
  EXPECT_EQ(h.running, 0u);
  EXPECT_EQ(h.expired, 1);
}

TEST(ServiceMode, StartedBySettingNeverExpiresAndTheSettingGrantsTheMenuSwitch) {
  Harness h;
  bool setting = true;
  CServiceMode::Hooks hooks = h.Hooks();
  hooks.startSetting = [&setting] { return setting; };
  CServiceMode mode(hooks, true);
  EXPECT_TRUE(mode.IsServiceMode());
  EXPECT_FALSE(h.flag6);  // flag 6 follows the menu switch only
  EXPECT_EQ(h.running, 0u) << "no timer for a mode the settings started";
  h.now += 10 * CServiceMode::kDurationSeconds;
  mode.OnServiceModeTimer();
  EXPECT_TRUE(mode.IsServiceMode()) << "started by the settings, it never expires";

  mode.OnServiceModeCommand();  // switches off
  EXPECT_FALSE(mode.IsServiceMode());
  mode.OnServiceModeCommand();  // on again without asking, now with the expiry
  EXPECT_EQ(h.asked, 0);
  EXPECT_TRUE(mode.IsServiceMode());
  EXPECT_TRUE(h.flag6);
  EXPECT_EQ(h.running, CServiceMode::kTimerId);
  h.now += CServiceMode::kDurationSeconds;
  mode.OnServiceModeTimer();
  EXPECT_FALSE(mode.IsServiceMode());

  // The setting cleared meanwhile: the switch asks for the code.
  setting = false;
  h.grant = false;
  mode.OnServiceModeCommand();
  EXPECT_EQ(h.asked, 1);
  EXPECT_FALSE(mode.IsServiceMode());
}

TEST(ServiceMode, AClockSetBackLeavesTheModeOn) {
  Harness h;
  CServiceMode mode(h.Hooks(), false);
  mode.OnServiceModeCommand();
  h.now -= 1000;  // clock set back: the time since the switch is negative
  mode.OnServiceModeTimer();
  EXPECT_TRUE(mode.IsServiceMode());
  h.now += 1000 + CServiceMode::kDurationSeconds;
  mode.OnServiceModeTimer();
  EXPECT_FALSE(mode.IsServiceMode());
}
