#include "services/ui/CommBalance.h"

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include "core/FormatText.h"
#include "core/Log.h"
#include "platform/testing/PseudoTerminal.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "services/IniSettings.h"

namespace {

using plat::testing::PseudoTerminal;

class CRecorder : public CCommBalanceEvH {
 public:
  void OnReading(double value) override {
    values.push_back(value);
    if (then) then(value);
  }
  std::vector<double> values;
  std::function<void(double)> then;
};

class CommBalanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    ASSERT_TRUE(pty.IsOpen());
    Connect(1, pty.DevicePath(), u"9600,n,7,2");
  }
  void TearDown() override { ResetLogFrontEndForTests(); }

  void Connect(int balances, const std::string& port, const CStr& param) {
    settings.WriteSectionInt(1, u"Balances", balances);
    settings.WriteSectionString(1, u"BalancePort", CStr::FromUtf8(port));
    settings.WriteSectionString(1, u"BalanceParam", param);
  }

  // Polls as the timer would until done() holds; the terminal hands bytes
  // on asynchronously, so the wait is bounded, not timed.
  bool PollUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 30000 && !done(); ++i) {  // a minute at most
      balance.Receive();
      if (done()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }

  // Sends the pieces one after the other, each only once the one before
  // has been read (so each comes in a read of its own), then a line with
  // the reading 9999 that shows that everything before it was looked at.
  // Answers the readings before that line.
  std::vector<double> Feed(const std::vector<std::string>& pieces, const std::vector<std::string>& partial = {}) {
    CRecorder r;
    r.Attach(balance);
    for (size_t i = 0; i < pieces.size(); ++i) {
      EXPECT_TRUE(pty.Send(pieces[i]));
      if (i < partial.size()) {
        EXPECT_TRUE(PollUntil([&] { return balance.GetReceiveText() == partial[i]; })) << i;
      }
    }
    EXPECT_TRUE(pty.Send("\n9999\r\n"));
    EXPECT_TRUE(PollUntil([&] { return !r.values.empty() && r.values.back() == 9999; }));
    if (!r.values.empty()) r.values.pop_back();
    return r.values;
  }

  std::vector<std::string> Warnings() const {
    std::vector<std::string> out;
    for (const SLogEntry& e : LogStartupQueue())
      if (e.kind == 1) out.push_back(e.text.ToUtf8());
    return out;
  }

  plat::testing::TempDir dir;
  CIniSettings settings{CFileSpec::FromNative(dir.File("zadoravo.ini"))};
  PseudoTerminal pty;
  CCommBalance balance{[this] { return &settings; }};
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST_F(CommBalanceTest, ReadingsFromTheLines) {
  balance.Open();
  ASSERT_TRUE(balance.IsOpen());
  const std::string digits(255, '1');
  const struct {
    const char* what;
    std::vector<std::string> pieces;
    std::vector<std::string> partial;  // the receive text after each piece but the last
    std::vector<double> readings;
  } cases[] = {
      {"a unit and the line end after the number", {"  12.345 g\r\n"}, {}, {12.345}},
      {"a number split over two reads", {"-0.5", "\r"}, {"-0.5"}, {-0.5}},
      {"split in three, blanks inside", {"- ", "  0.", "125 g\r\n"}, {"-", "-0."}, {-0.125}},
      {"only line ends", {"\r\n\r\n\n\r"}, {}, {}},
      {"several lines in one read", {"12.1 g\r\n12.2 g\r\n-0.3 g\r\n"}, {}, {12.1, 12.2, -0.3}},
      {"the second line split between reads", {"12.1 g\r\n12.", "2 g\r\n"}, {"12."}, {12.1, 12.2}},
      {"digits after the unit on the same line", {"5.5g tare 99\r\n7 g\n"}, {}, {5.5, 7}},
      {"a line that starts with a mark", {"Err 4\r\nST 3\r\n"}, {}, {}},
      {"bytes outside ASCII and control bytes", {"\xB1" "2.0\r\n7.5\x01\x80\r\n"}, {}, {7.5}},
      {"255 digits without a line end", {digits}, {}, {std::strtod(digits.c_str(), nullptr)}},
      {"a longer number: the rest of its line is not a second reading", {digits + "2345\r\n8\r\n"}, {},
       {std::strtod(digits.c_str(), nullptr), 8}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Feed(c.pieces, c.partial), c.readings) << c.what;
    EXPECT_EQ(balance.GetReceiveText(), "") << c.what;
  }
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(CommBalanceTest, TextsThatAreNotOneNumberGiveNoReadingAndOneWarning) {
  balance.Open();
  EXPECT_EQ(Feed({"-\r\n", ".\r\n", "1.2.3 g\r\n", "--5\r\n", "4-2\r\n"}), std::vector<double>{});
  auto warnings = Warnings();
  ASSERT_EQ(warnings.size(), 1u) << "one warning per run of bad readings";
  EXPECT_TRUE(Contains(warnings[0], "\"-\"")) << warnings[0];
  // A good reading ends the run; the next bad one is reported again.
  EXPECT_EQ(Feed({"2.5\r\n", "..\r\n"}), std::vector<double>{2.5});
  EXPECT_EQ(Warnings().size(), 2u);
}

TEST_F(CommBalanceTest, TheDecimalPointHoldsInAnyLocale) {
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE.utf8"))
    GTEST_SKIP() << "no German locale here";
  balance.Open();
  const auto readings = Feed({"12.345 g\r\n", "-0.5\r\n"});
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(readings, (std::vector<double>{12.345, -0.5}));
}

TEST_F(CommBalanceTest, APortThatCannotBeUsedIsReportedOncePerRunOfFailures) {
  const std::string missing = dir.File("no-such-port");
  Connect(1, missing, u"9600,n,7,2");
  balance.Open();
  EXPECT_FALSE(balance.IsOpen());
  balance.Open();
  auto warnings = Warnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(Contains(warnings[0], missing)) << warnings[0];
  EXPECT_EQ(warnings[0], CStr(FormatFromStringId(IDS_BALANCE_NOT_OPENED) % CStr::FromUtf8(missing).ToWide() %
                              CStr::FromUtf8(missing).ToWide() % ErrorCodeText(ENOENT).ToWide())
                             .ToUtf8());

  // After a success a new failure is reported again, here the line parameters.
  Connect(1, pty.DevicePath(), u"9600,n,7,2");
  balance.Open();
  EXPECT_TRUE(balance.IsOpen());
  Connect(1, pty.DevicePath(), u"9600,n,9,2");
  balance.Open();
  EXPECT_FALSE(balance.IsOpen());
  warnings = Warnings();
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_TRUE(Contains(warnings[1], "9600,n,9,2")) << warnings[1];

  // A port held by someone else.
  Connect(1, pty.DevicePath(), u"9600,n,7,2");
  plat::SerialPort holder;
  ASSERT_EQ(holder.Open(pty.DevicePath()), 0);
  balance.Open();
  EXPECT_FALSE(balance.IsOpen());
  holder.Close();
  balance.Open();
  EXPECT_TRUE(balance.IsOpen());
}

TEST_F(CommBalanceTest, NoBalanceOrAShortPortNameIsNoConnectionAndNoMessage) {
  for (auto [balances, port] : {std::pair{0, pty.DevicePath()}, std::pair{-2, pty.DevicePath()},
                                std::pair{1, std::string("COM")}, std::pair{1, std::string("")}}) {
    Connect(balances, port, u"9600,n,7,2");
    balance.Open();
    EXPECT_FALSE(balance.IsOpen()) << balances << " " << port;
  }
  CCommBalance unset([] { return nullptr; });
  unset.Open();
  EXPECT_FALSE(unset.IsOpen());
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(CommBalanceTest, OpeningAgainDropsAPartialNumber) {
  balance.Open();
  ASSERT_TRUE(pty.Send("12."));
  ASSERT_TRUE(PollUntil([&] { return balance.GetReceiveText() == "12."; }));
  balance.Open();
  EXPECT_EQ(balance.GetReceiveText(), "");
  EXPECT_EQ(Feed({"4\r\n"}), std::vector<double>{4});
}

TEST_F(CommBalanceTest, ReceiversInOrderAtMostThirtyAndOnceEach) {
  balance.Open();
  std::vector<std::unique_ptr<CRecorder>> receivers;
  std::vector<int> order;
  for (int i = 0; i < 31; ++i) {
    receivers.push_back(std::make_unique<CRecorder>());
    receivers.back()->then = [&order, i](double) { order.push_back(i); };
    receivers.back()->Attach(balance);
  }
  receivers[3]->Attach(balance);  // again: still one entry
  EXPECT_EQ(balance.GetReceiverCount(), 30);
  EXPECT_EQ(receivers[30]->GetBalance(), &balance);

  ASSERT_TRUE(pty.Send("1.5\r\n"));
  ASSERT_TRUE(PollUntil([&] { return !receivers[29]->values.empty(); }));
  ASSERT_EQ(order.size(), 30u);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(order[i], i);
  EXPECT_TRUE(receivers[30]->values.empty());
  EXPECT_EQ(receivers[3]->values, std::vector<double>{1.5});

  receivers.erase(receivers.begin() + 5);
  EXPECT_EQ(balance.GetReceiverCount(), 29);
}

TEST_F(CommBalanceTest, ReceiversMayDetachAndAttachWhileTold) {
  balance.Open();
  auto first = std::make_unique<CRecorder>();
  auto second = std::make_unique<CRecorder>();
  auto third = std::make_unique<CRecorder>();
  auto late = std::make_unique<CRecorder>();
  // The first one goes away on its first reading and takes the third
  // along; the second one brings in a new receiver.
  first->then = [&](double) {
    third.reset();
    first.reset();
  };
  second->then = [&](double) {
    if (!late->GetBalance()) late->Attach(balance);
  };
  first->Attach(balance);
  second->Attach(balance);
  third->Attach(balance);
  EXPECT_EQ(Feed({"3\r\n", "4\r\n"}), (std::vector<double>{3, 4}));
  EXPECT_FALSE(first);
  EXPECT_FALSE(third);
  EXPECT_EQ(second->values, (std::vector<double>{3, 4, 9999}));
  EXPECT_EQ(late->values, (std::vector<double>{4, 9999})) << "a receiver attached while told gets the next reading";
  EXPECT_EQ(balance.GetReceiverCount(), 2);
}

TEST_F(CommBalanceTest, AttachingElsewhereOrOutlivingTheBalanceIsSafe) {
  CRecorder r;
  {
    CCommBalance other([this] { return &settings; });
    r.Attach(other);
    r.Attach(balance);  // leaves the other balance
    EXPECT_EQ(other.GetReceiverCount(), 0);
    EXPECT_EQ(balance.GetReceiverCount(), 1);
    CRecorder outlives;
    {
      CCommBalance shortLived([this] { return &settings; });
      outlives.Attach(shortLived);
    }
    EXPECT_EQ(outlives.GetBalance(), nullptr);
  }
  r.Detach();
  EXPECT_EQ(balance.GetReceiverCount(), 0);
}

TEST_F(CommBalanceTest, AReceiverThatReopensTheConnectionWhileTold) {
  balance.Open();
  CRecorder r;
  r.then = [&](double) { balance.Open(); };
  r.Attach(balance);
  ASSERT_TRUE(pty.Send("1\r\n2\r\n"));
  ASSERT_TRUE(PollUntil([&] { return !r.values.empty(); }));
  EXPECT_EQ(r.values.front(), 1);
  EXPECT_TRUE(balance.IsOpen());
}

TEST_F(CommBalanceTest, AHungUpLineEndsPollsQuietly) {
  balance.Open();
  pty.CloseDevice();
  for (int i = 0; i < 3; ++i) balance.Receive();
  EXPECT_TRUE(balance.IsOpen());
  EXPECT_TRUE(LogStartupQueue().empty());
}

TEST_F(CommBalanceTest, TheProcessConnectionPollsOnItsTimer) {
  CCommBalance::SetSettingsSource([this] { return &settings; });
  struct SForget {
    ~SForget() { CCommBalance::SetSettingsSource(nullptr); }
  } forget;
  CCommBalance& shared = CCommBalance::Instance();
  EXPECT_EQ(&shared, &CCommBalance::Instance());
  ASSERT_TRUE(shared.IsOpen());
  CRecorder r;
  r.Attach(shared);
  ASSERT_TRUE(pty.Send("  0.250 g\r\n"));
  for (int i = 0; i < 12000 && r.values.empty(); ++i) {  // a minute at most
    plat::ProcessPendingEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(r.values, std::vector<double>{0.25});
  r.Detach();
  // Closed again for the tests after this one.
  Connect(0, pty.DevicePath(), u"9600,n,7,2");
  shared.Open();
  EXPECT_FALSE(shared.IsOpen());
}
