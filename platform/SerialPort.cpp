#include "platform/SerialPort.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <vector>

namespace plat {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool ParseUnsigned(std::string_view s, int& out) {
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && out >= 0;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (Lower(s[i]) != Lower(prefix[i])) return false;
  return true;
}

struct SBaud {
  int rate;
  speed_t speed;
};
constexpr SBaud kBauds[] = {
    {50, B50},         {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},       {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},     {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},   {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000}, {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

bool SpeedOf(int rate, speed_t& speed) {
  for (const SBaud& b : kBauds)
    if (b.rate == rate) {
      speed = b.speed;
      return true;
    }
  return false;
}

// The two-digit rates of the old mode command.
int ExpandShortBaud(int rate) {
  switch (rate) {
    case 11: return 110;
    case 15: return 150;
    case 30: return 300;
    case 60: return 600;
    case 12: return 1200;
    case 24: return 2400;
    case 48: return 4800;
    case 96: return 9600;
    case 19: return 19200;
    default: return rate;
  }
}

constexpr tcflag_t kLineBits = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS;

// The slave side of a Unix 98 pseudo-terminal (majors 136 to 143).
bool IsPseudoTerminal(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
  const unsigned m = major(st.st_rdev);
  return m >= 136 && m <= 143;
}

}  // namespace

std::string SerialDevicePath(std::string_view name) {
  if (!name.empty() && name.front() == '/') return std::string(name);
  std::string_view n = name;
  if (n.starts_with("\\\\.\\")) n.remove_prefix(4);
  if (!n.empty() && n.back() == ':') n.remove_suffix(1);
  int number = 0;
  if (StartsWithNoCase(n, "COM") && ParseUnsigned(n.substr(3), number) && number >= 1)
    return "/dev/ttyS" + std::to_string(number - 1);
  if (!n.empty() && n.find('/') == std::string_view::npos) return "/dev/" + std::string(n);
  return std::string(name);
}

int ParseSerialMode(std::string_view text, SerialMode& out) {
  std::vector<std::string_view> fields;
  for (size_t start = 0;;) {
    size_t comma = text.find(',', start);
    fields.push_back(Trim(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (fields.size() > 5) return EINVAL;
  SerialMode m;
  int rate = 0;
  if (!ParseUnsigned(fields[0], rate)) return EINVAL;
  m.baud = ExpandShortBaud(rate);
  speed_t unused;
  if (!SpeedOf(m.baud, unused)) return EINVAL;
  if (fields.size() > 1 && !fields[1].empty()) {
    if (fields[1].size() != 1) return EINVAL;
    char p = Lower(fields[1][0]);
    if (p != 'n' && p != 'e' && p != 'o' && p != 'm' && p != 's') return EINVAL;
    m.parity = p;
  }
  if (fields.size() > 2 && !fields[2].empty()) {
    if (!ParseUnsigned(fields[2], m.dataBits) || m.dataBits < 5 || m.dataBits > 8) return EINVAL;
  }
  if (fields.size() > 3 && !fields[3].empty()) {
    if (fields[3] == "1") m.stopBits = SerialMode::kStopOne;
    else if (fields[3] == "1.5") m.stopBits = SerialMode::kStopOneAndHalf;
    else if (fields[3] == "2") m.stopBits = SerialMode::kStopTwo;
    else return EINVAL;
    if (m.stopBits == SerialMode::kStopOneAndHalf && m.dataBits != 0 && m.dataBits != 5) return EINVAL;
  }
  if (fields.size() > 4 && !fields[4].empty()) {
    if (fields[4].size() != 1) return EINVAL;
    char f = Lower(fields[4][0]);
    if (f == 'x') m.flow = SerialMode::kFlowXonXoff;
    else if (f == 'p') m.flow = SerialMode::kFlowRtsCts;
    else return EINVAL;
  }
  out = m;
  return 0;
}

int SerialPort::Open(const std::string& devicePath) {
  Close();
  int fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return lastError_ = errno;
  int error = 0;
  if (!::isatty(fd)) {
    error = ENOTTY;
  } else if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // The exclusive flag below does not hold back a process with
    // administrator rights; the lock does, for every instance of the program.
    error = errno == EWOULDBLOCK ? EBUSY : errno;
  } else if (::ioctl(fd, TIOCEXCL) != 0) {
    error = errno;
  }
  if (error != 0) {
    ::close(fd);
    return lastError_ = error;
  }
  fd_ = fd;
  lastError_ = 0;
  return 0;
}

int SerialPort::Configure(std::string_view modeText) {
  SerialMode mode;
  if (int e = ParseSerialMode(modeText, mode)) return lastError_ = e;
  return Configure(mode);
}

int ApplySerialMode(const SerialMode& mode, termios& t) {
  speed_t speed;
  if (!SpeedOf(mode.baud, speed)) return EINVAL;
  // Raw mode would set 8 data bits without parity; fields left out keep the terminal's.
  const tcflag_t kept = t.c_cflag & (CSIZE | PARENB);
  ::cfmakeraw(&t);
  t.c_cflag = (t.c_cflag & ~(CSIZE | PARENB)) | kept | CREAD | CLOCAL;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  ::cfsetispeed(&t, speed);
  ::cfsetospeed(&t, speed);
  if (mode.dataBits != 0) {
    if (mode.dataBits < 5 || mode.dataBits > 8) return EINVAL;
    static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    t.c_cflag = (t.c_cflag & ~CSIZE) | kSizes[mode.dataBits - 5];
  }
  switch (mode.parity) {
    case 0: break;
    case 'n': t.c_cflag &= ~(PARENB | PARODD | CMSPAR); break;
    case 'e': t.c_cflag = (t.c_cflag & ~(PARODD | CMSPAR)) | PARENB; break;
    case 'o': t.c_cflag = (t.c_cflag & ~CMSPAR) | PARENB | PARODD; break;
    case 'm': t.c_cflag |= PARENB | PARODD | CMSPAR; break;
    case 's': t.c_cflag = (t.c_cflag & ~PARODD) | PARENB | CMSPAR; break;
    default: return EINVAL;
  }
  // Bytes that arrive with a parity or framing error are dropped rather than
  // passed on as characters that were never sent.
  if (t.c_cflag & PARENB) t.c_iflag |= INPCK | IGNPAR;
  else t.c_iflag &= ~(INPCK | IGNPAR);
  switch (mode.stopBits) {
    case SerialMode::kStopOne: t.c_cflag &= ~CSTOPB; break;
    // The line drivers give 1.5 stop bits for two with 5 data bits.
    case SerialMode::kStopOneAndHalf:
      if ((t.c_cflag & CSIZE) != CS5) return EINVAL;
      t.c_cflag |= CSTOPB;
      break;
    case SerialMode::kStopTwo: t.c_cflag |= CSTOPB; break;
    default: break;
  }
  t.c_cflag &= ~CRTSCTS;
  t.c_iflag &= ~(IXON | IXOFF | IXANY);
  if (mode.flow == SerialMode::kFlowRtsCts) t.c_cflag |= CRTSCTS;
  else if (mode.flow == SerialMode::kFlowXonXoff) t.c_iflag |= IXON | IXOFF;
  return 0;
}

int SerialPort::Configure(const SerialMode& mode) {
  if (fd_ < 0) return lastError_ = EBADF;
  termios t{};
  if (::tcgetattr(fd_, &t) != 0) return lastError_ = errno;
  if (int e = ApplySerialMode(mode, t)) return lastError_ = e;
  // A pseudo-terminal has no line: it always carries 8 bits without parity
  // and refuses to be set otherwise.
  if (IsPseudoTerminal(fd_)) t.c_cflag = (t.c_cflag & ~(CSIZE | PARENB)) | CS8;
  if (::tcsetattr(fd_, TCSANOW, &t) != 0) return lastError_ = errno;
  // tcsetattr succeeds when any of the settings was taken: read them back.
  termios now{};
  if (::tcgetattr(fd_, &now) != 0) return lastError_ = errno;
  if ((now.c_cflag & kLineBits) != (t.c_cflag & kLineBits) || ::cfgetispeed(&now) != ::cfgetispeed(&t) ||
      ::cfgetospeed(&now) != ::cfgetospeed(&t))
    return lastError_ = EINVAL;
  return lastError_ = 0;
}

void SerialPort::Purge() {
  if (fd_ >= 0) ::tcflush(fd_, TCIOFLUSH);
}

void SerialPort::Close() {
  if (fd_ < 0) return;
  ::ioctl(fd_, TIOCNXCL);
  ::close(fd_);  // also releases the lock
  fd_ = -1;
}

int64_t SerialPort::Read(void* buffer, size_t n) {
  if (fd_ < 0) {
    lastError_ = EBADF;
    return -1;
  }
  for (;;) {
    ssize_t got = ::read(fd_, buffer, n);
    if (got >= 0) return got;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
    lastError_ = errno;
    return -1;
  }
}

int64_t SerialPort::Waiting() {
  int count = 0;
  if (fd_ < 0 || ::ioctl(fd_, FIONREAD, &count) != 0) {
    lastError_ = fd_ < 0 ? EBADF : errno;
    return -1;
  }
  return count;
}

int64_t SerialPort::Write(const void* bytes, size_t n) {
  if (fd_ < 0) {
    lastError_ = EBADF;
    return -1;
  }
  for (;;) {
    ssize_t put = ::write(fd_, bytes, n);
    if (put >= 0) return put;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
    lastError_ = errno;
    return -1;
  }
}

int64_t SerialPort::OutputPending() {
  int count = 0;
  if (fd_ < 0 || ::ioctl(fd_, TIOCOUTQ, &count) != 0) {
    lastError_ = fd_ < 0 ? EBADF : errno;
    return -1;
  }
  return count;
}

}  // namespace plat
