#include "platform/SerialPort.h"

#include <gtest/gtest.h>
#include <termios.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>

#include "platform/testing/PseudoTerminal.h"
#include "platform/testing/TestSupport.h"

namespace {

using plat::SerialMode;
using plat::SerialPort;
using plat::testing::PseudoTerminal;

// Waits (boundedly) until the port reports the count of bytes waiting: the
// terminal passes bytes on asynchronously.
bool WaitForBytes(SerialPort& port, int64_t count) {
  for (int i = 0; i < 500; ++i) {
    if (port.Waiting() >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

}  // namespace

TEST(SerialDevicePath, StoredNamesMapToDevices) {
  const struct {
    const char* name;
    const char* device;
  } cases[] = {
      {"COM1", "/dev/ttyS0"},        {"com3", "/dev/ttyS2"},         {"COM10:", "/dev/ttyS9"},
      {"\\\\.\\COM12", "/dev/ttyS11"}, {"/dev/ttyUSB0", "/dev/ttyUSB0"}, {"/dev/serial/by-id/usb-x", "/dev/serial/by-id/usb-x"},
      {"ttyACM0", "/dev/ttyACM0"},    {"COM0", "/dev/COM0"},          {"COM-1", "/dev/COM-1"},
      {"COMX", "/dev/COMX"},          {"dev/ttyS0", "dev/ttyS0"},     {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::SerialDevicePath(c.name), c.device) << c.name;
}

TEST(SerialMode, TextsInTheModeSyntax) {
  const struct {
    const char* text;
    int baud;
    char parity;
    int data;
    SerialMode::StopBits stop;
    SerialMode::Flow flow;
  } cases[] = {
      {"9600,n,7,2", 9600, 'n', 7, SerialMode::kStopTwo, SerialMode::kFlowNone},
      {" 19200 , E , 8 , 1 ", 19200, 'e', 8, SerialMode::kStopOne, SerialMode::kFlowNone},
      {"96,o,7,1", 9600, 'o', 7, SerialMode::kStopOne, SerialMode::kFlowNone},
      {"19,s,8,1", 19200, 's', 8, SerialMode::kStopOne, SerialMode::kFlowNone},
      {"1200,M,5,1.5", 1200, 'm', 5, SerialMode::kStopOneAndHalf, SerialMode::kFlowNone},
      {"115200", 115200, 0, 0, SerialMode::kStopKeep, SerialMode::kFlowNone},
      {"4800,,8", 4800, 0, 8, SerialMode::kStopKeep, SerialMode::kFlowNone},
      {"9600,n,8,1,x", 9600, 'n', 8, SerialMode::kStopOne, SerialMode::kFlowXonXoff},
      {"9600,n,8,1,P", 9600, 'n', 8, SerialMode::kStopOne, SerialMode::kFlowRtsCts},
  };
  for (const auto& c : cases) {
    SerialMode m;
    ASSERT_EQ(plat::ParseSerialMode(c.text, m), 0) << c.text;
    EXPECT_EQ(m.baud, c.baud) << c.text;
    EXPECT_EQ(m.parity, c.parity) << c.text;
    EXPECT_EQ(m.dataBits, c.data) << c.text;
    EXPECT_EQ(m.stopBits, c.stop) << c.text;
    EXPECT_EQ(m.flow, c.flow) << c.text;
  }
}

TEST(SerialMode, TextsOutsideTheSyntaxAreRefused) {
  for (const char* text : {"", " ", ",n,7,2", "9601,n,8,1", "9600.0,n,8,1", "-9600", "9600,q,8,1", "9600,ne,8,1",
                           "9600,n,9,1", "9600,n,4,1", "9600,n,8,3", "9600,n,8,1.5", "9600,n,8,1,z",
                           "9600,n,8,1,x,1", "9600;n;8;1", "baud=9600 parity=N data=8 stop=1"}) {
    SerialMode m;
    m.baud = 1;
    EXPECT_EQ(plat::ParseSerialMode(text, m), EINVAL) << text;
    EXPECT_EQ(m.baud, 1) << "nothing kept from " << text;
  }
}

TEST(SerialMode, AppliedToTerminalSettingsInRawMode) {
  const struct {
    const char* mode;
    speed_t speed;
    tcflag_t size;
    tcflag_t parity;  // PARENB | PARODD | CMSPAR as set
    bool twoStops;
  } cases[] = {
      {"9600,n,7,2", B9600, CS7, 0, true},
      {"19200,e,8,1", B19200, CS8, PARENB, false},
      {"2400,o,7,1", B2400, CS7, PARENB | PARODD, false},
      {"4800,m,7,1", B4800, CS7, PARENB | PARODD | CMSPAR, false},
      {"1200,s,6,2", B1200, CS6, PARENB | CMSPAR, true},
      {"300,n,5,1.5", B300, CS5, 0, true},
  };
  // Start from a cooked terminal that has everything the modes must undo.
  termios cooked{};
  cooked.c_iflag = ICRNL | IXON | INPCK;
  cooked.c_oflag = OPOST | ONLCR;
  cooked.c_lflag = ICANON | ECHO | ISIG | IEXTEN;
  cooked.c_cflag = CS8 | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS;
  cooked.c_cc[VMIN] = 1;
  for (const auto& c : cases) {
    SerialMode m;
    ASSERT_EQ(plat::ParseSerialMode(c.mode, m), 0) << c.mode;
    termios t = cooked;
    ASSERT_EQ(plat::ApplySerialMode(m, t), 0) << c.mode;
    EXPECT_EQ(cfgetispeed(&t), c.speed) << c.mode;
    EXPECT_EQ(cfgetospeed(&t), c.speed) << c.mode;
    EXPECT_EQ(t.c_cflag & CSIZE, c.size) << c.mode;
    EXPECT_EQ(t.c_cflag & (PARENB | PARODD | CMSPAR), c.parity) << c.mode;
    EXPECT_EQ((t.c_iflag & INPCK) != 0, c.parity != 0) << c.mode;
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStops) << c.mode;
    EXPECT_EQ(t.c_cflag & CRTSCTS, 0u) << c.mode;
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u) << c.mode;
    EXPECT_EQ(t.c_iflag & (ICRNL | IXON), 0u) << c.mode;
    EXPECT_EQ(t.c_oflag & OPOST, 0u) << c.mode;
    EXPECT_EQ(t.c_cc[VMIN], 0) << c.mode;
    EXPECT_EQ(t.c_cc[VTIME], 0) << c.mode;
    EXPECT_TRUE(t.c_cflag & CLOCAL) << c.mode;
  }
  // A field left out keeps what the terminal has; flow control is asked for.
  SerialMode m;
  ASSERT_EQ(plat::ParseSerialMode("38400,,,,p", m), 0);
  termios t = cooked;
  t.c_cflag = CS7 | CSTOPB;
  ASSERT_EQ(plat::ApplySerialMode(m, t), 0);
  EXPECT_EQ(cfgetispeed(&t), static_cast<speed_t>(B38400));
  EXPECT_EQ(t.c_cflag & (CSIZE | CSTOPB | PARENB), static_cast<tcflag_t>(CS7 | CSTOPB));
  EXPECT_TRUE(t.c_cflag & CRTSCTS);
  // 1.5 stop bits need 5 data bits, also when these are the terminal's own.
  ASSERT_EQ(plat::ParseSerialMode("9600,,,1.5", m), 0);
  EXPECT_EQ(plat::ApplySerialMode(m, t), EINVAL);
}

TEST(SerialPortTest, ConfiguresTheTerminal) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.IsOpen());
  SerialPort port;
  ASSERT_EQ(port.Open(pty.DevicePath()), 0);
  // A pseudo-terminal keeps 8 data bits without parity; the rest it holds.
  for (const char* mode : {"9600,n,7,2", "19200,o,7,1", "1200,s,8,1"}) {
    ASSERT_EQ(port.Configure(mode), 0) << mode;
    SerialMode m;
    ASSERT_EQ(plat::ParseSerialMode(mode, m), 0);
    termios expected{};
    ASSERT_TRUE(pty.Settings(expected));
    ASSERT_EQ(plat::ApplySerialMode(m, expected), 0);
    termios t{};
    ASSERT_TRUE(pty.Settings(t));
    EXPECT_EQ(cfgetispeed(&t), cfgetispeed(&expected)) << mode;
    EXPECT_EQ(t.c_cflag & (CSTOPB | PARODD | CMSPAR), expected.c_cflag & (CSTOPB | PARODD | CMSPAR)) << mode;
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u) << mode;
    EXPECT_EQ(t.c_cc[VMIN], 0) << mode;
  }
  EXPECT_EQ(port.Configure("9600,x,7,2"), EINVAL);
  EXPECT_EQ(port.Configure("14400,n,8,1"), EINVAL);
}

TEST(SerialPortTest, ReadsWhatHasArrivedWithoutWaiting) {
  PseudoTerminal pty;
  SerialPort port;
  ASSERT_EQ(port.Open(pty.DevicePath()), 0);
  ASSERT_EQ(port.Configure("9600,n,8,1"), 0);
  char buffer[8];
  EXPECT_EQ(port.Read(buffer, sizeof buffer), 0);
  ASSERT_TRUE(pty.Send("12.5 g\r\n\x80\x01"));
  ASSERT_TRUE(WaitForBytes(port, 10));
  ASSERT_EQ(port.Read(buffer, sizeof buffer), 8);
  EXPECT_EQ(std::string(buffer, 8), "12.5 g\r\n");  // no line-end translation
  ASSERT_EQ(port.Read(buffer, sizeof buffer), 2);
  EXPECT_EQ(std::string(buffer, 2), "\x80\x01");
  EXPECT_EQ(port.Read(buffer, sizeof buffer), 0);

  ASSERT_TRUE(pty.Send("stale"));
  ASSERT_TRUE(WaitForBytes(port, 5));
  port.Purge();
  EXPECT_EQ(port.Waiting(), 0);
  EXPECT_EQ(port.Read(buffer, sizeof buffer), 0);
}

TEST(SerialPortTest, TheLineIsHeldExclusively) {
  PseudoTerminal pty;
  SerialPort first, second;
  ASSERT_EQ(first.Open(pty.DevicePath()), 0);
  EXPECT_EQ(second.Open(pty.DevicePath()), EBUSY);
  EXPECT_FALSE(second.IsOpen());
  first.Close();
  EXPECT_EQ(second.Open(pty.DevicePath()), 0);
}

TEST(SerialPortTest, FailuresAreErrorCodes) {
  plat::testing::TempDir dir;
  std::ofstream(dir.File("plain.txt")) << "not a port";
  SerialPort port;
  EXPECT_EQ(port.Open(dir.File("plain.txt")), ENOTTY);
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(port.Open(dir.File("missing")), ENOENT);
  EXPECT_EQ(port.Configure("9600,n,7,2"), EBADF);
  char b;
  EXPECT_EQ(port.Read(&b, 1), -1);
  EXPECT_EQ(port.LastError(), EBADF);
  EXPECT_EQ(port.Waiting(), -1);
}
