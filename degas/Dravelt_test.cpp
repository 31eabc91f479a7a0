#include "degas/Dravelt.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/FormatText.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "degas/DraveltChainControl.h"
#include "degas/DraveltSampleArray.h"
#include "degas/SimpleCom.h"
#include "degas/testing/DegasTestSupport.h"

namespace {

using zadtest::CDegasSimulator;

std::string Idle5() {
  std::string s;
  for (int i = 0; i < 5; ++i) s += "0 0CIM0:";
  return s;
}

class DraveltUnitTest : public degastest::CDegasFamilyTest {
 protected:
  std::unique_ptr<CDraveltChainControl> MakeChain(CDegasSimulator& sim, int devices = 1) {
    SDraveltLineConfig c;
    c.comPort = 2;
    c.devices = devices;
    c.devicePath = sim.DevicePath();
    auto chain = std::make_unique<CDraveltChainControl>(family, c, CFileSpec::FromNative(dir.File("hardware") + "/"));
    chain->BuildUnits();
    return chain;
  }
  // A port sample linked to the sample file, as a started run leaves it.
  std::shared_ptr<CDraveltSample> Linked(const std::string& name) {
    auto s = std::shared_ptr<CDraveltSample>(family.CreateSample());
    EXPECT_TRUE(s->AttachSampleFile(Spec(name)));
    static_cast<CDraveltSampleGas&>(*s).SetStartTime(1700000000);
    return s;
  }
  CGasAdsDraveltChain family{1500, CStr()};
};

TEST_F(DraveltUnitTest, IdentityAcceptedOrRefusedWithItsMessage) {
  struct Case {
    const char* name;
    std::string identity, serial;
    int state;
    std::string message;  // empty: none
  };
  const Case cases[] = {
      {"model of ours", "V=1.05:M=Ixbrek 6:", "4711", CDravelt::kIdentified, ""},
      {"another model", "V=1.05:M=Other 2:", "4711", CDravelt::kRefused,
       FormatTextWith(CStr(CDravelt::IDS_WRONG_MODEL_SERIAL), 2, std::wstring(L"4711")).ToUtf8()},
      {"another model, no serial number", "V=1.05:M=Other 2:", "x1", CDravelt::kRefused,
       FormatTextWith(CStr(CDravelt::IDS_WRONG_MODEL), 2).ToUtf8()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shown_->clear();
    CDegasSimulator sim;
    sim.Unit(0).identity = c.identity;
    sim.Unit(0).serial = c.serial;
    auto chain = MakeChain(sim);
    ASSERT_EQ(chain->GetUnits().size(), 1u);
    CDravelt& unit = *chain->GetUnits()[0];
    EXPECT_EQ(unit.GetMenuBase(), 1500);
    Run(2000, sim);
    EXPECT_EQ(unit.GetIdentityState(), c.state);
    if (!c.message.empty()) {
      ASSERT_EQ(Shown().size(), 1u);
      EXPECT_EQ(Shown()[0], c.message);
      EXPECT_EQ(unit.GetProtocol()->GetDeviceState(), CSimpleComChannel::kNotConnected);
      EXPECT_FALSE(chain->IsWatchdogRunning());
    } else {
      EXPECT_TRUE(Shown().empty());
      EXPECT_TRUE(chain->IsWatchdogRunning());
      EXPECT_TRUE(unit.IsStatusCommandEnabled());
      EXPECT_TRUE(unit.IsStartCommandEnabled());
    }
  }
}

TEST_F(DraveltUnitTest, TEventLoggedOnceShownOnceAndClearedTenTimes) {
  MakeSample("port1.SMP", {{150, 10, 60}});
  CDegasSimulator sim;
  auto chain = MakeChain(sim);
  CDravelt& unit = *chain->GetUnits()[0];
  unit.GetSettings().SetPortSample(0, Linked("port1.SMP"));
  sim.Unit(0).status = "150 150OD0S20MT260 300 17:" + Idle5();
  Run(1500, sim, 50);
  ASSERT_EQ(unit.GetIdentityState(), CDravelt::kIdentified);
  // Ten replies carry the same event, then it is gone.
  while (sim.Count("STT") < 10) Run(50, sim, 50);
  sim.Unit(0).status = "150 150OD0S21M0:" + Idle5();
  Run(2000, sim, 50);
  EXPECT_EQ(sim.Count("CLR0"), 10);
  EXPECT_EQ(ShownCount("port 1: temperature alarm"), 1) << ::testing::PrintToString(Shown());
  // The entry was written into the sample file, at start + 17 minutes.
  auto back = Reopen("port1.SMP");
  ASSERT_TRUE(back && back->GetSampleLog());
  int alarms = 0;
  for (const auto& item : back->GetSampleLog()->GetItems())
    if (item.GetText().ToUtf8().find("Port 1: temperature alarm") != std::string::npos) {
      ++alarms;
      EXPECT_EQ(item.GetTime().ToTime(), 1700000000 + 17 * 60);
    }
  EXPECT_EQ(alarms, 1);
  // The soaking status shows the step from the sample's conditions.
  EXPECT_NE(unit.GetPort(0).statusText.ToUtf8().find("Step 1 of 1"), std::string::npos)
      << unit.GetPort(0).statusText.ToUtf8();
}

TEST_F(DraveltUnitTest, RunningPortWithoutSampleIsCancelledAndIdleAfterRunFinishes) {
  MakeSample("done.SMP", {{120, 10, 30}});
  CDegasSimulator sim;
  // Port 2 runs without a sample the program knows; port 3 reports idle
  // while its sample is still there, never having reported the run
  // complete (a unit restarted or swapped): its run is over, interrupted.
  sim.Unit(0).status = "0 0CIM0:0 0CIM0:90 120CD0RM0:0 0CIM0:0 0CIM0:0 0CIM0:";
  auto chain = MakeChain(sim);
  CDravelt& unit = *chain->GetUnits()[0];
  unit.GetSettings().SetPortSample(3, Linked("done.SMP"));
  Run(2500, sim);
  EXPECT_GE(sim.Count("CAN2"), 1);
  EXPECT_EQ(sim.Count("CAN3"), 0);
  EXPECT_FALSE(unit.GetPortSample(3));
  EXPECT_EQ(Reopen("done.SMP")->GetStatus(), CDraveltSampleGas::kStatusNew);
}

TEST_F(DraveltUnitTest, DegasProgramsAsATable) {
  struct Case {
    const char* name;
    std::vector<degastest::SStepSpec> steps;
    bool otherUnit;  // the temperatures shown in the other unit of the selection
    std::string sent;  // empty: nothing sent
    int warnings;
    int rounded = 0;  // warnings that a rate went out rounded
  };
  const Case cases[] = {
      {"three steps", {{100, 10, 30}, {200, 5, 60}, {300, 20, 120}}, false, ";0DEG03100 10 30 200 5 60 300 20 120 ;", 0},
      {"ramp 30 limited once", {{100, 30, 30}, {150, 25, 10}}, false, ";0DEG02100 20 30 150 20 10 ;", 1},
      {"ramp 2 raised", {{100, 2, 30}}, false, ";0DEG01100 5 30 ;", 1},
      // The unit takes whole rates: the nearest goes out, and the user is told.
      {"ramp 10.6 rounded", {{100, 10.6, 30}}, false, ";0DEG01100 11 30 ;", 0, 1},
      {"ramp 7.5 rounded", {{100, 7.5, 30}, {200, 12, 60}}, false, ";0DEG02100 8 30 200 12 60 ;", 0, 1},
      // Entered as 523.85 K: the unit is sent the nearest whole degree.
      {"temperatures shown in kelvin", {{250.7, 12, 45}}, true, ";0DEG01251 12 45 ;", 0},
      {"363 K heats to 90 degrees", {{363 - 273.15, 12, 45}}, true, ";0DEG0190 12 45 ;", 0},
  };
  CDegasSimulator sim;
  sim.Unit(0).silent = true;
  auto chain = MakeChain(sim);
  CDravelt& unit = *chain->GetUnits()[0];
  auto temp = UnitSelection_AbsTemp();
  const int32_t celsius = temp->GetCurrent();
  int32_t other = celsius;
  for (const auto& c : temp->GetChoices())
    if (c.id != celsius) other = c.id;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "prog" + std::to_string(++n) + ".SMP";
    MakeSample(name, c.steps);
    unit.GetSettings().SetPortSample(0, Linked(name));
    temp->Select(c.otherUnit ? other : celsius);
    logged_->clear();
    while (unit.GetProtocol()->HasQueued()) unit.GetProtocol()->OnNoAnswer();
    ASSERT_TRUE(unit.SendDegasProgram(0));
    // The handshake's GSN is on the line; the program waits behind it.
    std::string text;
    for (int i = 0; i < unit.GetProtocol()->GetQueuedCount(); ++i) {
      text = unit.GetProtocol()->HeadText();
      if (text.find("DEG") != std::string::npos) break;
      unit.GetProtocol()->OnCommandDone();
    }
    EXPECT_EQ(text, c.sent);
    int warnings = 0, rounded = 0;
    for (const auto& l : *logged_) {
      if (l.find("outside the unit's range") != std::string::npos) ++warnings;
      if (l.find("takes whole degrees per minute") != std::string::npos) ++rounded;
    }
    EXPECT_EQ(warnings, c.warnings);
    EXPECT_EQ(rounded, c.rounded) << ::testing::PrintToString(*logged_);
  }
  temp->Select(celsius);
  EXPECT_NE(other, celsius) << "the temperature selection has one unit only";
  // More than five steps: the first five go out, with a warning.
  MakeSample("seven.SMP", {{100, 10, 30}, {110, 10, 30}, {120, 10, 30}, {130, 10, 30}, {140, 10, 30}});
  auto seven = Linked("seven.SMP");
  seven->GetDegasConditions()->Steps->Count = 7;
  unit.GetSettings().SetPortSample(1, seven);
  logged_->clear();
  while (unit.GetProtocol()->HasQueued()) unit.GetProtocol()->OnNoAnswer();
  EXPECT_TRUE(unit.SendDegasProgram(1));
  EXPECT_EQ(unit.GetProtocol()->HeadText(), ";0DEG15100 10 30 110 10 30 120 10 30 130 10 30 140 10 30 ;");
  int sevenWarnings = 0;
  for (const auto& l : *logged_)
    if (l.find("has 7 steps") != std::string::npos) ++sevenWarnings;
  EXPECT_EQ(sevenWarnings, 1);
  seven->GetDegasConditions()->Steps->Count = 5;
}

// A full table of five steps reaches the unit on its line as one program:
// the step count '5', each rate held to 5-20 and rounded to whole units of
// the rate shown (said apart), one warning for the program (its values with that unit),
// whichever temperature unit the user chose.
TEST_F(DraveltUnitTest, AFiveStepProgramReachesTheUnitWithItsRatesHeldAndOneWarning) {
  MakeSample("five.SMP", {{100, 30, 30}, {150, 2, 20}, {200, 10.6, 15}, {250, 12, 10}, {300, 25, 5}});
  CDegasSimulator sim;
  auto chain = MakeChain(sim);
  CDravelt& unit = *chain->GetUnits()[0];
  Run(2000, sim);
  ASSERT_EQ(unit.GetIdentityState(), CDravelt::kIdentified);
  auto temp = UnitSelection_AbsTemp();
  const int32_t celsius = temp->GetCurrent();
  for (const auto& choice : temp->GetChoices()) {
    temp->Select(choice.id);
    const std::string rateUnit = UT_AbsTempRate().GetLabel().ToUtf8();
    SCOPED_TRACE(rateUnit);
    sim.Forget();
    logged_->clear();
    // The unit reports the port idle, so the program goes out at once.
    unit.GetSettings().SetPortSample(2, Linked("five.SMP"));
    ASSERT_TRUE(unit.SendDegasProgram(2));
    Run(1500, sim);
    std::vector<std::string> programs;
    for (const auto& m : sim.Received())
      if (m.find("DEG") != std::string::npos) programs.push_back(m);
    ASSERT_EQ(programs.size(), 1u);
    EXPECT_EQ(programs[0], ";0DEG25100 20 30 150 5 20 200 11 15 250 12 10 300 20 5 ;");
    std::vector<std::string> warnings;
    for (const auto& l : *logged_)
      if (l.find("Ramp rate") != std::string::npos && l.find("whole degrees") == std::string::npos) warnings.push_back(l);
    ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(*logged_);
    EXPECT_NE(warnings[0].find("Ramp rate 30"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(" " + rateUnit + " is outside the unit's range: 20"), std::string::npos)
        << warnings[0];
    EXPECT_EQ(warnings[0].find("/min/min"), std::string::npos) << warnings[0];
  }
  temp->Select(celsius);
  EXPECT_GE(temp->GetChoices().size(), 2u);
}

TEST_F(DraveltUnitTest, FourSilentPeriodsGiveThreeReconnectsThenTheMessage) {
  CDegasSimulator sim;
  auto chain = MakeChain(sim);
  Run(3000, sim);
  ASSERT_TRUE(chain->IsWatchdogRunning());
  // A line that keeps answering: the watchdog never fires.
  Run(45000, sim, 200);
  EXPECT_EQ(sim.Count("GSN"), 1);
  EXPECT_EQ(chain->GetTimeoutCount(), 0);
  sim.Unit(0).silent = true;
  int gsn = sim.Count("GSN");
  // Each silent period lasts 40 s from the last time the unit was heard.
  auto period_ends = [&](int count) {
    for (int ms = 0; ms <= 41000 && chain->GetTimeoutCount() < count && !chain->IsGivenUp(); ms += 200) Run(200, sim, 200);
  };
  for (int period = 1; period <= 3; ++period) {
    period_ends(period);
    EXPECT_EQ(chain->GetTimeoutCount(), period);
    EXPECT_FALSE(chain->IsGivenUp());
    EXPECT_GT(sim.Count("GSN"), gsn) << period;  // reconnected: the handshake again
    gsn = sim.Count("GSN");
    EXPECT_EQ(ShownCount("no longer answer"), 0);
  }
  period_ends(4);
  EXPECT_TRUE(chain->IsGivenUp());
  EXPECT_FALSE(chain->IsWatchdogRunning());
  EXPECT_EQ(ShownCount("The degas units on line 2 no longer answer."), 1) << ::testing::PrintToString(Shown());
  // No further attempts (the last handshake's own tries end within 30 s).
  Run(40000, sim, 500);
  gsn = sim.Count("GSN");
  Run(90000, sim, 500);
  EXPECT_EQ(sim.Count("GSN"), gsn);
  EXPECT_EQ(ShownCount("no longer answer"), 1);
}

TEST_F(DraveltUnitTest, NoConfigurationNoChannelNoUnits) {
  {
    SDraveltLineConfig c;
    c.comPort = 3;
    c.devices = 0;
    c.devicePath = "/dev/null-degas";
    CDraveltChainControl chain(family, c, CFileSpec::FromNative(dir.File("hardware") + "/"));
    EXPECT_EQ(chain.GetChannel(), nullptr);
  }
  EXPECT_TRUE(Shown().empty());
  // A device count past what a line serves is said once, naming the
  // setting, and gives the first ten units (each would have its own
  // settings file); the line itself is then opened as for ten.
  for (int devices : {11, 500}) {
    SCOPED_TRACE(devices);
    const size_t before = Shown().size();
    SDraveltLineConfig c;
    c.comPort = 3;
    c.devices = devices;
    c.devicePath = "/dev/null-degas";
    CDraveltChainControl chain(family, c, CFileSpec::FromNative(dir.File("hardware") + "/"));
    chain.BuildUnits();
    EXPECT_EQ(chain.GetConfig().devices, int{CDraveltChainControl::kMaxDevices});
    EXPECT_EQ(chain.GetUnits().size(), size_t{CDraveltChainControl::kMaxDevices});
    const std::vector<std::string> shown = Shown();
    ASSERT_GE(shown.size(), before + 1);
    EXPECT_NE(shown[before].find("names " + std::to_string(devices) + " degas units on line 3 (Dravelt, Devices)"),
              std::string::npos)
        << shown[before];
    // The path does not exist: its open error follows, and nothing else.
    EXPECT_EQ(shown.size(), before + 2) << ::testing::PrintToString(shown);
  }
  EXPECT_EQ(ShownCount("degas units on line 3 (Dravelt, Devices)"), 2);
  const size_t shownBefore = Shown().size();
  SDraveltLineConfig missing;
  missing.comPort = 1;
  missing.devices = 1;
  missing.devicePath = "/dev/zad-no-such-degas-line";
  CDraveltChainControl chain(family, missing, CFileSpec::FromNative(dir.File("hardware") + "/"));
  EXPECT_EQ(chain.GetChannel(), nullptr);
  ASSERT_EQ(Shown().size(), shownBefore + 1);
  EXPECT_NE(Shown()[shownBefore].find("/dev/zad-no-such-degas-line"), std::string::npos) << Shown()[shownBefore];
  chain.BuildUnits();
  ASSERT_EQ(chain.GetUnits().size(), 1u);
  EXPECT_FALSE(chain.GetUnits()[0]->GetProtocol());
  EXPECT_FALSE(chain.GetUnits()[0]->Cancel(0));
}

TEST_F(DraveltUnitTest, StartSendsTheProgramAgainWhenTheUnitDoesNotTakeItUp) {
  MakeSample("start.SMP", {{120, 10, 30}, {250, 15, 90}});
  for (const bool accept : {false, true}) {
    SCOPED_TRACE(accept ? "accepted" : "cancelled");
    CDegasSimulator sim;
    auto chain = MakeChain(sim);
    CDravelt& unit = *chain->GetUnits()[0];
    Run(2000, sim);
    ASSERT_EQ(unit.GetIdentityState(), CDravelt::kIdentified);
    // The dialog's part: the sample file chosen for port 1.
    SDraveltWindows w;
    w.runStartDialog = [&](CDravelt&, std::array<SDraveltStartEntry, 6>& entries, const CStr& title,
                           std::array<bool, 6>& chosen) {
      EXPECT_EQ(title.ToUtf8(), "Start Degas - Line 2, Serial Number 4711");
      // Each port's conditions are the file N.DEG beside the unit's settings.
      EXPECT_EQ(entries[0].conditions->GetFileSpec().GetFileName().ToUtf8(), "1.DEG");
      EXPECT_EQ(entries[5].conditions->GetFileSpec().GetFileName().ToUtf8(), "6.DEG");
      EXPECT_TRUE(entries[0].sample->AttachSampleFile(Spec("start.SMP")));
      entries[0].conditions->Load(Spec("start.SMP"), HRX_READER);
      // Whatever the sample's conditions allow, the start dialog's steps
      // offer the ramp rates the unit takes.
      for (const SDraveltStartEntry& e : entries) {
        EXPECT_TRUE(e.conditions->Steps->HasRampLimits());
        EXPECT_DOUBLE_EQ(5.0, e.conditions->Steps->GetRampLow());
        EXPECT_DOUBLE_EQ(20.0, e.conditions->Steps->GetRampHigh());
      }
      chosen[0] = true;
      return accept;
    };
    SetDraveltWindows(w);
    sim.Forget();
    unit.StartDegas();
    SetDraveltWindows({});
    if (!accept) {
      Run(3000, sim);
      EXPECT_EQ(sim.Count("DEG"), 0);
      EXPECT_FALSE(unit.GetPortSample(0));
      EXPECT_EQ(unit.GetStartFlag(0), CDravelt::kStartNone);
      continue;
    }
    EXPECT_EQ(unit.GetStartFlag(0), CDravelt::kStartSent);
    // Sent is not started: the sample keeps its status until the unit runs it.
    EXPECT_EQ(Reopen("start.SMP")->GetStatus(), CDraveltSampleGas::kStatusNew);
    // The unit keeps reporting the port idle: nothing ends, and after more
    // than 20 replies the program goes again.
    Run(3000, sim);
    ASSERT_EQ(sim.Count("DEG0"), 1);
    const std::string program = sim.Received()[0];
    EXPECT_EQ(program, ";0DEG02120 10 30 250 15 90 ;");
    while (sim.Count("STT") < 20) Run(100, sim);
    EXPECT_EQ(sim.Count("DEG0"), 1);
    EXPECT_FALSE(unit.GetPortSample(0));
    EXPECT_EQ(unit.GetStartFlag(0), CDravelt::kStartSent);
    while (sim.Count("STT") < 23) Run(100, sim);
    Run(1000, sim);
    EXPECT_EQ(sim.Count("DEG0"), 2);
    // Now the unit runs it: the start is over; complete, then back to idle,
    // the run ends.
    sim.Unit(0).status = "60 120CD0RM0:" + Idle5();
    Run(2000, sim);
    EXPECT_EQ(unit.GetStartFlag(0), CDravelt::kStartNone);
    EXPECT_TRUE(unit.GetPortSample(0));
    EXPECT_EQ(Reopen("start.SMP")->GetStatus(), CDraveltSampleGas::kStatusDegassing);
    sim.Unit(0).status = "25 0CCM0:" + Idle5();
    Run(1500, sim);
    sim.Unit(0).status = "";
    Run(2000, sim);
    EXPECT_FALSE(unit.GetPortSample(0));
    EXPECT_EQ(Reopen("start.SMP")->GetStatus(), CDraveltSampleGas::kStatusDegassed);
  }
}

TEST_F(DraveltUnitTest, LineSettingsFromTheSettingsFile) {
  struct Case {
    const char* port;
    const char* devices;
    int line, count;
    std::string path;
  };
  const Case cases[] = {
      {"COM7", "2", 7, 2, "/dev/ttyS6"},
      {"/dev/ttyUSB0", "1", 1, 1, "/dev/ttyUSB0"},
      {"", "3", 0, 3, ""},
      {"COM", "1", 0, 1, "COM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port);
    shell->WriteProfileString(u"Dravelt", u"Port", CStr::FromUtf8(c.port));
    shell->WriteProfileString(u"Dravelt", u"Devices", CStr::FromUtf8(c.devices));
    const SDraveltLineConfig got = CDraveltChainControl::ReadConfig();
    EXPECT_EQ(got.comPort, c.line);
    EXPECT_EQ(got.devices, c.count);
    if (c.line != 0) {
      EXPECT_EQ(got.devicePath, c.path);
    }
    EXPECT_FALSE(got.tcp);
  }
}

TEST_F(DraveltUnitTest, TcpChainHasOneUnitAndKeepsQuietAboutAFirstRefusal) {
  for (const char* identity : {"V=2:M=Ixbrek 6:", "V=2:M=Other:"}) {
    SCOPED_TRACE(identity);
    shown_->clear();
    CDegasSimulator sim(CDegasSimulator::EKind::Tcp);
    sim.Unit(0).identity = identity;
    SDraveltLineConfig c;
    c.tcp = true;
    c.comPort = 5;
    c.tcpAddress = CStr(u"127.0.0.1");
    c.tcpPort = sim.TcpPort();
    CDraveltChainControl chain(family, c, CFileSpec::FromNative(dir.File("hardware") + "/"));
    chain.BuildUnits();
    ASSERT_EQ(chain.GetUnits().size(), 1u);
    Run(3000, sim);
    const bool ours = std::string(identity).find("Ixbrek") != std::string::npos;
    EXPECT_EQ(chain.GetUnits()[0]->GetIdentityState(), ours ? CDravelt::kIdentified : CDravelt::kRefused);
    EXPECT_TRUE(Shown().empty()) << ::testing::PrintToString(Shown());
    EXPECT_EQ(chain.IsWatchdogRunning(), ours);
  }
}

TEST_F(DraveltUnitTest, AnAlarmLeftOpenDoesNotReplaceTheLineUnderIt) {
  CDegasSimulator sim;
  auto chain = MakeChain(sim);
  CDravelt& unit = *chain->GetUnits()[0];
  Run(2000, sim);
  ASSERT_EQ(unit.GetIdentityState(), CDravelt::kIdentified);
  // The message stays up for a minute and a half: the unit is polled and
  // its next event acknowledged meanwhile.
  int pollsWhileShown = 0, clearsWhileShown = 0;
  bool once = false;
  log_->whileShown = [this, &sim, &pollsWhileShown, &clearsWhileShown, &once] {
    if (once) return;
    once = true;
    const int polls = sim.Count("STT"), clears = sim.Count("CLR0");
    sim.Unit(0).status = "150 150OD0S21MS1 5:" + Idle5();
    Run(90000, sim, 500);
    pollsWhileShown = sim.Count("STT") - polls;
    clearsWhileShown = sim.Count("CLR0") - clears;
  };
  sim.Unit(0).status = "150 150OD0S20ME9:" + Idle5();
  Run(2000, sim);
  log_->whileShown = nullptr;
  EXPECT_EQ(ShownCount("reported an error (E)"), 1);
  EXPECT_GT(pollsWhileShown, 10);
  EXPECT_GT(clearsWhileShown, 0);
  EXPECT_EQ(sim.Count("GSN"), 1);  // no reconnect: the unit kept answering
  EXPECT_EQ(chain->GetTimeoutCount(), 0);
  // Answered, the unit is acknowledged and polled as before.
  sim.Unit(0).status = "";
  Run(3000, sim);
  EXPECT_GE(sim.Count("CLR0"), 1);
  EXPECT_TRUE(chain->IsWatchdogRunning());
  EXPECT_FALSE(chain->IsGivenUp());
}

TEST_F(DraveltUnitTest, TcpPeerThatHangsUpIsConnectedAgain) {
  CDegasSimulator sim(CDegasSimulator::EKind::Tcp);
  SDraveltLineConfig c;
  c.tcp = true;
  c.tcpAddress = CStr(u"127.0.0.1");
  c.tcpPort = sim.TcpPort();
  CDraveltChainControl chain(family, c, CFileSpec::FromNative(dir.File("hardware") + "/"));
  chain.BuildUnits();
  ASSERT_EQ(chain.GetUnits().size(), 1u);
  Run(3000, sim);
  ASSERT_EQ(chain.GetUnits()[0]->GetIdentityState(), CDravelt::kIdentified);
  ASSERT_EQ(sim.Count("GSN"), 1);
  // The unit's end closes the connection: nothing more comes from it.
  sim.HangUp();
  for (int ms = 0; ms < 60000 && sim.Count("GSN") < 2; ms += 200) Run(200, sim, 200);
  EXPECT_EQ(sim.Count("GSN"), 2);  // the watchdog's new connection, with its handshake
  EXPECT_EQ(chain.GetTimeoutCount(), 1);
  const int polls = sim.Count("STT");
  Run(5000, sim);
  EXPECT_GT(sim.Count("STT"), polls);  // polled again on the new connection
  EXPECT_EQ(chain.GetUnits()[0]->GetIdentityState(), CDravelt::kIdentified);
  EXPECT_FALSE(chain.IsGivenUp());
  EXPECT_TRUE(Shown().empty()) << ::testing::PrintToString(Shown());
}

TEST_F(DraveltUnitTest, ALineWhoseDeviceGoesAwayIsGivenUpWithOneMessage) {
  CDegasSimulator sim;
  auto chain = MakeChain(sim);
  Run(3000, sim);
  ASSERT_EQ(chain->GetUnits()[0]->GetIdentityState(), CDravelt::kIdentified);
  sim.CloseDevice();
  for (int ms = 0; ms < 400000 && !chain->IsGivenUp(); ms += 500) Run(500, sim, 500);
  EXPECT_TRUE(chain->IsGivenUp());
  EXPECT_FALSE(chain->IsWatchdogRunning());
  // The line may come back: each silent period tries to open it again,
  // quietly; after the last the user is told once which line is lost.
  EXPECT_EQ(chain->GetTimeoutCount(), 4);
  Run(120000, sim, 500);
  ASSERT_EQ(Shown().size(), 1u) << ::testing::PrintToString(Shown());
  EXPECT_EQ(ShownCount("The degas units on line 2 no longer answer."), 1) << Shown()[0];
}

// A cable pulled and plugged back within the retries: the line is opened
// again at the next silent period and the unit taken up, with no message.
TEST_F(DraveltUnitTest, ALinePluggedBackWithinTheRetriesIsTakenUpAgain) {
  auto sim = std::make_unique<CDegasSimulator>();
  const std::string link = dir.File("ttyDEGAS");
  ASSERT_EQ(::symlink(sim->DevicePath().c_str(), link.c_str()), 0);
  SDraveltLineConfig c;
  c.comPort = 2;
  c.devices = 1;
  c.devicePath = link;
  CDraveltChainControl chain(family, c, CFileSpec::FromNative(dir.File("hardware") + "/"));
  chain.BuildUnits();
  ASSERT_EQ(chain.GetUnits().size(), 1u);
  Run(3000, *sim);
  ASSERT_EQ(chain.GetUnits()[0]->GetIdentityState(), CDravelt::kIdentified);
  // Pulled: the device and its name go.
  sim->CloseDevice();
  ::unlink(link.c_str());
  for (int ms = 0; ms < 90000 && chain.GetTimeoutCount() < 2; ms += 500) Run(500, *sim, 500);
  EXPECT_EQ(chain.GetTimeoutCount(), 2);
  EXPECT_FALSE(chain.IsGivenUp());
  EXPECT_EQ(chain.GetChannel(), nullptr);
  // Plugged back under the same name.
  auto back = std::make_unique<CDegasSimulator>();
  ASSERT_EQ(::symlink(back->DevicePath().c_str(), link.c_str()), 0);
  for (int ms = 0; ms < 90000 && back->Count("STT") < 2; ms += 200) Run(200, *back, 200);
  EXPECT_EQ(back->Count("GSN"), 1);
  EXPECT_GE(back->Count("STT"), 2);
  EXPECT_EQ(chain.GetUnits()[0]->GetIdentityState(), CDravelt::kIdentified);
  EXPECT_FALSE(chain.IsGivenUp());
  Run(5000, *back);
  EXPECT_EQ(chain.GetTimeoutCount(), 0) << "heard again";
  EXPECT_TRUE(Shown().empty()) << ::testing::PrintToString(Shown());
}

}  // namespace

// A unit that stopped answering cannot start a run: the sample is not
// marked degassing and the user is told which unit and port.
TEST_F(DraveltUnitTest, AStartOnASilentUnitLeavesTheSampleAsItWas) {
  MakeSample("quiet.SMP", {{120, 10, 30}});
  CDegasSimulator sim;
  auto chain = MakeChain(sim);
  CDravelt& unit = *chain->GetUnits()[0];
  Run(2000, sim);
  ASSERT_EQ(unit.GetIdentityState(), CDravelt::kIdentified);
  sim.Unit(0).silent = true;
  Run(32000, sim, 200);
  ASSERT_NE(unit.GetProtocol()->GetDeviceState(), CSimpleComChannel::kReady);
  SDraveltWindows w;
  w.runStartDialog = [&](CDravelt&, std::array<SDraveltStartEntry, 6>& entries, const CStr&, std::array<bool, 6>& chosen) {
    EXPECT_TRUE(entries[2].sample->AttachSampleFile(Spec("quiet.SMP")));
    entries[2].conditions->Load(Spec("quiet.SMP"), HRX_READER);
    chosen[2] = true;
    return true;
  };
  SetDraveltWindows(w);
  sim.Forget();
  shown_->clear();
  unit.StartDegas();
  SetDraveltWindows({});
  EXPECT_EQ(ShownCount("run on port 3 was not started"), 1) << ::testing::PrintToString(Shown());
  EXPECT_EQ(unit.GetStartFlag(2), CDravelt::kStartNone);
  EXPECT_FALSE(unit.GetPortSample(2));
  EXPECT_EQ(sim.Count("DEG"), 0);
  EXPECT_EQ(Reopen("quiet.SMP")->GetStatus(), CDraveltSampleGas::kStatusNew);
}

// A unit refused at every handshake is named once, not at every reconnect;
// once it was accepted, a new refusal is news again.
TEST_F(DraveltUnitTest, TheSameRefusalIsShownOnce) {
  CDegasSimulator sim;
  sim.Unit(0).silent = true;
  auto chain = MakeChain(sim);
  CDravelt& unit = *chain->GetUnits()[0];
  shown_->clear();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(unit.OnIdentity(CStr(), CStr(), CStr()), 0);
  Run(200, sim);
  EXPECT_EQ(ShownCount("did not report its model"), 1) << ::testing::PrintToString(Shown());
  EXPECT_EQ(unit.OnIdentity(CStr(u"Ixbrek 6"), CStr(u"1.05"), CStr(u"4711")), 1);
  EXPECT_EQ(unit.OnIdentity(CStr(), CStr(), CStr()), 0);
  Run(200, sim);
  EXPECT_EQ(ShownCount("did not report its model"), 2) << ::testing::PrintToString(Shown());
}

// A unit whose status replies cannot be read is named once for each spell
// of them; one damaged reply alone says nothing.
TEST_F(DraveltUnitTest, UnreadableStatusRepliesAreReportedOncePerSpell) {
  CDegasSimulator sim;
  auto chain = MakeChain(sim);
  CDravelt& unit = *chain->GetUnits()[0];
  Run(2000, sim);
  ASSERT_EQ(unit.GetIdentityState(), CDravelt::kIdentified);
  shown_->clear();
  sim.Unit(0).status = "12 0CIM0:garbled";
  Run(3000, sim);
  EXPECT_EQ(ShownCount("cannot be read"), 1) << ::testing::PrintToString(Shown());
  sim.Unit(0).status = "";
  Run(2000, sim);
  sim.Unit(0).status = "12 0CIM0:garbled";
  Run(3000, sim);
  EXPECT_EQ(ShownCount("cannot be read"), 2) << ::testing::PrintToString(Shown());
  EXPECT_FALSE(chain->IsGivenUp());
}

// A spell of unreadable replies long enough for the watchdog to connect
// again: the new connection counts its own unreadable replies, but the
// unit was named already and is not named again until it was heard.
TEST_F(DraveltUnitTest, AnUnreadableSpellOverAReconnectIsSaidOnce) {
  CDegasSimulator sim;
  auto chain = MakeChain(sim);
  CDravelt& unit = *chain->GetUnits()[0];
  Run(2000, sim);
  ASSERT_EQ(unit.GetIdentityState(), CDravelt::kIdentified);
  shown_->clear();
  sim.Unit(0).status = "12 0CIM0:garbled";
  const int handshakes = sim.Count("GSN");
  Run(50000, sim);
  ASSERT_GT(sim.Count("GSN"), handshakes) << "the line was connected again";
  EXPECT_EQ(ShownCount("cannot be read"), 1) << ::testing::PrintToString(Shown());
  sim.Unit(0).status = "";
  Run(2000, sim);
  sim.Unit(0).status = "12 0CIM0:garbled";
  Run(3000, sim);
  EXPECT_EQ(ShownCount("cannot be read"), 2) << ::testing::PrintToString(Shown());
}

// Once the unit's line is gone the status window's commands reach nothing:
// each says so by its result, the user is told once which unit is not
// connected, and again only after a new connection was lost.
TEST_F(DraveltUnitTest, CommandsWithoutALineAreRefusedWithOneMessage) {
  CDegasSimulator sim;
  auto chain = MakeChain(sim);
  CDravelt& unit = *chain->GetUnits()[0];
  Run(2000, sim);
  ASSERT_EQ(unit.GetIdentityState(), CDravelt::kIdentified);
  unit.DetachProtocol();
  shown_->clear();
  EXPECT_FALSE(unit.SetValve(1, false));
  EXPECT_FALSE(unit.SetValve(1, true));
  EXPECT_FALSE(unit.SetTemperature(1, 120));
  EXPECT_FALSE(unit.Skip(1));
  EXPECT_FALSE(unit.Cancel(1));
  Run(200, sim);
  EXPECT_EQ(ShownCount("Degas unit 1 on line 2 is not connected"), 1) << ::testing::PrintToString(Shown());
  EXPECT_EQ(Shown().size(), 1u) << ::testing::PrintToString(Shown());
  unit.AttachProtocol(chain->GetChannel(), false);
  unit.DetachProtocol();
  EXPECT_FALSE(unit.Cancel(1));
  Run(200, sim);
  EXPECT_EQ(ShownCount("is not connected"), 2) << ::testing::PrintToString(Shown());
}
