#include "degas/DraveltCom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <sstream>

#include "core/Log.h"
#include "degas/SimpleCom.h"
#include "reports/framework/Stopwatch.h"
#include "reports/framework/TickTimer.h"
#include "tests/DegasSimulator.h"

namespace {

using zadtest::CDegasSimulator;

// Messages shown while a test runs.
class CShownLog : public CLogUIInterface {
 public:
  bool Open() override { return true; }
  bool OpenDatabase() override { return true; }
  void Query(std::vector<SLogEntry>&, const CStr*, int64_t, int64_t, const std::vector<int32_t>&) override {}
  bool LastSessionNotClosed() override { return false; }
  void AddEntry(const SLogEntry& e) override { logged->push_back(e.text.ToUtf8()); }
  int32_t ShowMessage(const SLogEntry& e, plat::Window*) override {
    shown->push_back(e.text.ToUtf8());
    return 0;
  }
  std::shared_ptr<std::vector<std::string>> shown = std::make_shared<std::vector<std::string>>();
  std::shared_ptr<std::vector<std::string>> logged = std::make_shared<std::vector<std::string>>();
};

// Every call of the sink as text, in order.
class CRecordingSink : public CDraveltSnk {
 public:
  int OnIdentity(const CStr& model, const CStr& version, const CStr& serial) override {
    calls.push_back("identity " + model.ToUtf8() + "|" + version.ToUtf8() + "|" + serial.ToUtf8());
    return accept;
  }
  void OnLost() override { calls.push_back("lost"); }
  void OnPortReadings(uint16_t p, uint16_t t, uint16_t s, uint16_t v) override {
    Add("read", p, {t, s, v});
  }
  void OnPortIdle(uint16_t p, uint16_t m) override { Add("idle", p, {m}); }
  void OnPortRamping(uint16_t p, uint16_t s) override { Add("ramp", p, {s}); }
  void OnPortSoaking(uint16_t p, uint16_t s, uint16_t v) override { Add("soak", p, {s, v}); }
  void OnPortComplete(uint16_t p) override { Add("complete", p, {}); }
  void OnEventNone(uint16_t p) override { Add("none", p, {}); }
  void OnEventStep(uint16_t p, uint16_t s, uint16_t m) override { Add("S", p, {s, m}); }
  void OnEventF(uint16_t p, uint16_t m) override { Add("F", p, {m}); }
  void OnEventT(uint16_t p, uint16_t m, uint16_t a, uint16_t b) override { Add("T", p, {m, a, b}); }
  void OnEventE(uint16_t p, uint16_t m) override { Add("E", p, {m}); }
  void OnEventK(uint16_t p, uint16_t m) override { Add("K", p, {m}); }
  void OnEventC(uint16_t p, uint16_t m) override { Add("C", p, {m}); }
  void OnPortEnd(uint16_t p) override { Add("end", p, {}); }

  void Add(const char* what, uint16_t port, std::initializer_list<int> values) {
    std::ostringstream s;
    s << what << " " << port;
    for (int v : values) s << " " << v;
    calls.push_back(s.str());
  }
  std::vector<std::string> calls;
  int accept = 1;
};

std::string Idle6() {
  std::string s;
  for (int i = 0; i < 6; ++i) s += "0 0CIM0:";
  return s;
}

// The line on a virtual clock: the tick timers run as the test moves the
// clock, and the simulated unit answers between the steps.
class DegasLine : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    auto log = std::make_unique<CShownLog>();
    shown_ = log->shown;
    SetLogUI(std::move(log));
    SetTickSourceForTest([this] { return now_; });
  }
  void TearDown() override {
    SetTickSourceForTest({});
    ResetLogFrontEndForTests();
  }
  void Run(int ms, CDegasSimulator& sim, int step = 50) {
    for (int t = 0; t < ms; t += step) {
      now_ += static_cast<uint32_t>(step);
      RunTickTimers(now_);
      sim.Pump(1);
    }
  }
  std::vector<std::string> Shown() const { return *shown_; }

  uint32_t now_ = 100000;
  std::shared_ptr<std::vector<std::string>> shown_;
};

TEST_F(DegasLine, StatusRepliesAsATable) {
  struct Case {
    const char* name;
    std::string reply;
    std::vector<std::string> calls;  // empty: the reply is refused, nothing called
  };
  std::vector<std::string> idle;
  for (int p = 0; p < 6; ++p)
    for (const std::string c : {"read ", "idle ", "none ", "end "})
      idle.push_back(c + std::to_string(p) + (c == "read " ? " 0 0 0" : c == "idle " ? " 0" : ""));
  auto five = [](const std::string& first) {
    std::string s = first;
    for (int i = 0; i < 5; ++i) s += "0 0CIM0:";
    return s;
  };
  std::vector<std::string> busy = {"read 0 250 300 1", "soak 0 2 45", "T 0 17 260 300", "end 0"};
  std::vector<std::string> ramping = {"read 0 120 300 0", "ramp 0 1", "S 0 1 33", "end 0"};
  std::vector<std::string> rest;
  for (int p = 1; p < 6; ++p)
    for (const std::string c : {"read ", "idle ", "none ", "end "})
      rest.push_back(c + std::to_string(p) + (c == "read " ? " 0 0 0" : c == "idle " ? " 0" : ""));
  auto with = [&rest](std::vector<std::string> head) {
    head.insert(head.end(), rest.begin(), rest.end());
    return head;
  };
  const Case cases[] = {
      {"six idle records", Idle6(), idle},
      {"without the sixth ':'", Idle6().substr(0, Idle6().size() - 1), {}},
      {"text after the sixth ':'", Idle6() + "X", {}},
      {"six-digit number", five("100000 0CIM0:"), {}},
      {"leading zero in three digits", five("012 0CIM0:"), {}},
      {"above 16 bits", five("65536 0CIM0:"), {}},
      {"largest 16-bit number", five("65535 0CIM0:"), with({"read 0 65535 0 0", "idle 0 0", "none 0", "end 0"})},
      {"unknown valve letter", five("0 0XIM0:"), {}},
      {"unknown event letter", five("0 0CIMZ:"), {}},
      {"a record without its event part", five("0 0CI:"), {}},
      {"the last record without its event part", Idle6().substr(0, Idle6().size() - 3) + ":", {}},
      {"soaking with a T event", five("250 300OD2S45MT260 300 17:"), with(busy)},
      {"ramping with a step event", five("120 300CD1RMS1 33:"), with(ramping)},
      {"complete, K and C events",
       five("5 0CCMK3 9:").replace(0, 0, ""),
       with({"read 0 5 0 0", "complete 0", "K 0 9", "end 0"})},
      {"idle with F minutes", five("7 0CIMF12:"), with({"read 0 7 0 0", "idle 0 12", "F 0 12", "end 0"})},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDraveltCom com(nullptr, 0);
    CRecordingSink sink;
    com.SetSink(&sink);
    com.OnStatus(c.reply);
    EXPECT_EQ(sink.calls, c.calls);
  }
  // Without a sink nothing is parsed into calls.
  CDraveltCom com(nullptr, 0);
  com.OnStatus(Idle6());
}

TEST_F(DegasLine, HandshakeThenPollingOverThePseudoTerminal) {
  CDegasSimulator sim;
  ASSERT_FALSE(sim.DevicePath().empty());
  CSimpleComRS232 line(3, sim.DevicePath());
  ASSERT_EQ(line.GetState(), CSimpleCom::kIdle);
  CDraveltCom com(&line, 0);
  CRecordingSink sink;
  com.SetSink(&sink);
  com.Connect();
  Run(3000, sim);
  ASSERT_GE(sink.calls.size(), 1u);
  EXPECT_EQ(sink.calls[0], "identity Ixbrek 6|1.05|4711");
  EXPECT_EQ(com.GetDeviceState(), CSimpleComChannel::kReady);
  const auto got = sim.Received();
  ASSERT_GE(got.size(), 3u);
  EXPECT_EQ(got[0], ";0GSN;");
  EXPECT_EQ(got[1], ";0QRY;");
  EXPECT_EQ(got[2], ";0STT;");
  // Status replies reach the sink: every port's readings.
  EXPECT_NE(std::find(sink.calls.begin(), sink.calls.end(), "read 5 0 0 0"), sink.calls.end());
  // Commands go before the next poll, framed with the address digit.
  sim.Forget();
  EXPECT_TRUE(com.OpenValve(2));
  EXPECT_TRUE(com.SetTemperature(1, 5));
  EXPECT_TRUE(com.SetTemperature(1, 45));
  EXPECT_TRUE(com.SetTemperature(1, 250));
  Run(3000, sim);
  const auto after = sim.Received();
  ASSERT_GE(after.size(), 4u);
  std::vector<std::string> commands;
  for (const auto& m : after)
    if (m != ";0STT;") commands.push_back(m);
  EXPECT_EQ(commands, (std::vector<std::string>{";0VAL2O;", ";0TMP15;", ";0TMP145;", ";0TMP1250;"}));
}

TEST_F(DegasLine, IdentityWithoutModelGetsExeThenQryAgain) {
  CDegasSimulator sim;
  sim.Unit(1).identity = "V=2.00:";
  CSimpleComRS232 line(1, sim.DevicePath());
  CDraveltCom com(&line, 1);
  CRecordingSink sink;
  com.SetSink(&sink);
  com.Connect();
  Run(1500, sim);
  EXPECT_EQ(sim.Count("EXE"), 1);
  EXPECT_EQ(sim.Count("QRY"), 1);
  // Then the unit has a model; the next QRY follows the EXE's 3000 ms pause.
  sim.Unit(1).identity = "V=2.00:M=Ixbrek 6:";
  Run(2000, sim);
  EXPECT_EQ(sim.Count("QRY"), 1);
  Run(2500, sim);
  EXPECT_EQ(sim.Count("QRY"), 2);
  ASSERT_FALSE(sink.calls.empty());
  EXPECT_EQ(sink.calls[0], "identity Ixbrek 6|2.00|4711");
}

TEST_F(DegasLine, RefusalsAndLosses) {
  struct Case {
    const char* name;
    std::string serial, identity;
    int accept;
    bool silent;
    std::string firstCall;
    int state;
  };
  const Case cases[] = {
      {"model refused by the sink", "17", "V=1:M=Other:", 0, false, "identity Other|1|17", CSimpleComChannel::kNotConnected},
      {"serial of letters", "12a", "V=1:M=Ixbrek:", 1, false, "identity Ixbrek|1|---", CSimpleComChannel::kReady},
      {"negative serial", "-5", "V=1:M=Ixbrek:", 1, false, "identity Ixbrek|1|---", CSimpleComChannel::kReady},
      {"no answer three times", "1", "", 1, true, "identity ||", CSimpleComChannel::kNotConnected},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDegasSimulator sim;
    sim.Unit(0).serial = c.serial;
    sim.Unit(0).identity = c.identity;
    sim.Unit(0).silent = c.silent;
    CSimpleComRS232 line(1, sim.DevicePath());
    CDraveltCom com(&line, 0);
    CRecordingSink sink;
    sink.accept = c.accept;
    com.SetSink(&sink);
    com.Connect();
    Run(c.silent ? 31000 : 3000, sim, 100);
    ASSERT_FALSE(sink.calls.empty());
    EXPECT_EQ(sink.calls[0], c.firstCall);
    EXPECT_EQ(com.GetDeviceState(), c.state);
    if (c.silent) {
      EXPECT_EQ(sim.Count("GSN"), 3);
    }
  }
  // A ready unit that stops answering its status queries is lost after three.
  CDegasSimulator sim;
  CSimpleComRS232 line(1, sim.DevicePath());
  CDraveltCom com(&line, 0);
  CRecordingSink sink;
  com.SetSink(&sink);
  com.Connect();
  Run(2000, sim);
  ASSERT_EQ(com.GetDeviceState(), CSimpleComChannel::kReady);
  {
    std::lock_guard<std::mutex> l(sim.Lock());
    sim.Unit(0).noStatus = true;
  }
  sim.Forget();
  sink.calls.clear();
  Run(29000, sim, 100);
  EXPECT_EQ(std::count(sink.calls.begin(), sink.calls.end(), "lost"), 0);
  Run(2000, sim, 100);
  EXPECT_EQ(std::count(sink.calls.begin(), sink.calls.end(), "lost"), 1);
  EXPECT_EQ(sink.calls.back(), "lost");
  EXPECT_LE(sim.Count("STT"), 4);
  EXPECT_EQ(com.GetDeviceState(), CSimpleComChannel::kNotConnected);
}

TEST_F(DegasLine, FullRingRefusesAndReportsTheMessage) {
  CDegasSimulator sim;
  sim.Unit(0).silent = true;
  CSimpleComRS232 line(1, sim.DevicePath());
  CDraveltCom com(&line, 0);
  // The first message goes on the line at once; the ring keeps 71.
  for (int i = 0; i < 71; ++i) ASSERT_TRUE(com.Clear(i % 6)) << i;
  EXPECT_EQ(com.GetQueuedCount(), 71);
  EXPECT_TRUE(Shown().empty());
  EXPECT_FALSE(com.Cancel(4));
  EXPECT_EQ(com.GetQueuedCount(), 71);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_NE(Shown()[0].find("CAN4"), std::string::npos) << Shown()[0];
}

TEST_F(DegasLine, CommandsOutsideTheUnitsRangeAreRefused) {
  CDraveltCom com(nullptr, 0);
  EXPECT_FALSE(com.SetTemperature(0, 1250));
  EXPECT_FALSE(com.SetTemperature(0, -1));
  EXPECT_EQ(com.GetQueuedCount(), 0);
  ASSERT_EQ(Shown().size(), 2u);
  EXPECT_NE(Shown()[0].find("1250"), std::string::npos);
  std::vector<CDraveltCom::SStep> three = {{100, 10, 30}, {200, 5, 60}, {300, 20, 120}};
  EXPECT_TRUE(com.Degas(2, three));
  EXPECT_EQ(com.HeadText(), ";0DEG23100 10 30 200 5 60 300 20 120 ;");
  // The unit holds five steps: a longer program goes out as its first five.
  CDraveltCom other(nullptr, 1);
  std::vector<CDraveltCom::SStep> seven;
  for (int i = 1; i <= 7; ++i) seven.push_back({100 * i, 10, 30});
  EXPECT_TRUE(other.Degas(0, seven));
  EXPECT_EQ(other.HeadText(), ";1DEG05100 10 30 200 10 30 300 10 30 400 10 30 500 10 30 ;");
}

TEST_F(DegasLine, FramingOfRepliesAndStrayBytes) {
  CDegasSimulator sim;
  sim.Unit(0).silent = true;
  CSimpleComRS232 line(1, sim.DevicePath());
  CDraveltCom com(&line, 0);
  // Bytes while nothing is awaited are dropped.
  sim.SendRaw("0junk;");
  Run(600, sim);
  EXPECT_EQ(line.GetState(), CSimpleCom::kIdle);
  com.Connect();
  Run(600, sim);
  ASSERT_EQ(line.GetState(), CSimpleCom::kAwaitingReply);
  sim.SendRaw("0AB");
  Run(600, sim);
  EXPECT_EQ(line.GetState(), CSimpleCom::kAwaitingReply);
  // A reply split over two reads is one reply: a serial of letters is "---"
  // (the stray "0junk" was not taken for it).
  sim.SendRaw("C;");
  Run(800, sim);
  EXPECT_EQ(com.GetSerialNumber(), CStr(u"---"));
  EXPECT_EQ(com.GetDeviceState(), CSimpleComChannel::kIdentityAsked);
}

TEST_F(DegasLine, MissingPortIsStateSix) {
  CSimpleComRS232 line(9, "/dev/zad-no-such-degas-line");
  EXPECT_EQ(line.GetState(), CSimpleCom::kOpenFailed);
  line.ReportOpenError();
  ASSERT_EQ(Shown().size(), 1u);
  // The message names the line and its device.
  EXPECT_NE(Shown()[0].find("COM9 (/dev/zad-no-such-degas-line)"), std::string::npos) << Shown()[0];
}

TEST_F(DegasLine, HandshakeAndPollOverTcp) {
  CDegasSimulator sim(CDegasSimulator::EKind::Tcp);
  ASSERT_NE(sim.TcpPort(), 0);
  sim.Unit(0).status = "21 0CIM0:" + Idle6().substr(8);
  CSimpleComTCP line(1, CStr(u"127.0.0.1"), sim.TcpPort());
  ASSERT_EQ(line.GetState(), CSimpleCom::kIdle);
  EXPECT_EQ(line.GetDescription(), CStr(u"127.0.0.1"));
  CDraveltCom com(&line, 0);
  CRecordingSink sink;
  com.SetSink(&sink);
  com.Connect();
  Run(3000, sim);
  ASSERT_FALSE(sink.calls.empty());
  EXPECT_EQ(sink.calls[0], "identity Ixbrek 6|1.05|4711");
  EXPECT_NE(std::find(sink.calls.begin(), sink.calls.end(), "read 0 21 0 0"), sink.calls.end());
  const auto got = sim.Received();
  ASSERT_GE(got.size(), 3u);
  EXPECT_EQ(got[0], ";0GSN;");
  EXPECT_EQ(got[2], ";0STT;");
}

TEST_F(DegasLine, TwoDevicesAlternateAndTenIsNeverServed) {
  CDegasSimulator sim;
  sim.Unit(0).silent = true;
  sim.Unit(1).silent = true;
  CSimpleComRS232 line(1, sim.DevicePath());
  CDraveltCom a(&line, 0);
  CDraveltCom b(&line, 1);
  CDraveltCom c(&line, 10);
  for (int i = 0; i < 3; ++i) {
    a.Clear(i);
    b.Clear(i);
    c.Clear(i);
  }
  Run(3000, sim);
  const auto got = sim.Received();
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(got, (std::vector<std::string>{";0CLR0;", ";1CLR0;", ";0CLR1;", ";1CLR1;", ";0CLR2;", ";1CLR2;"}));
}

}  // namespace

// Replies are matched by the unit's digit, not by their order: another
// unit's answer (or a garbled one) does not become ours, and the query is
// asked again.
TEST_F(DegasLine, AReplyOfAnotherUnitIsNotTakenForOurs) {
  CDraveltCom com(nullptr, 2);
  CRecordingSink sink;
  com.SetSink(&sink);
  com.Connect();
  ASSERT_EQ(com.GetDeviceState(), CSimpleComChannel::kSerialAsked);
  com.OnReply("14711");  // unit 1's serial
  com.OnReply("");       // an empty frame
  EXPECT_EQ(com.GetDeviceState(), CSimpleComChannel::kSerialAsked);
  EXPECT_EQ(com.HeadText(), ";2GSN;");
  com.OnReply("20815");
  EXPECT_EQ(com.GetSerialNumber(), CStr(u"0815"));
  EXPECT_EQ(com.GetDeviceState(), CSimpleComChannel::kIdentityAsked);
  com.OnReply("1V=1:M=Ixbrek:");
  com.OnReply("2V=1:M=Ixbrek:");
  ASSERT_FALSE(sink.calls.empty());
  EXPECT_EQ(sink.calls[0], "identity Ixbrek|1|0815");
  EXPECT_EQ(com.GetDeviceState(), CSimpleComChannel::kReady);
}
