// A pseudo-terminal pair for tests of serial-port code: the code under test
// opens DevicePath() as its port, the test plays the device on the other side.
#pragma once
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

namespace plat::testing {

class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0) return;
    char name[128];
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0 || ::ptsname_r(master_, name, sizeof name) != 0) {
      CloseDevice();
      return;
    }
    path_ = name;
  }
  ~PseudoTerminal() { CloseDevice(); }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool IsOpen() const { return master_ >= 0; }
  // The terminal's path, as a port setting names it.
  const std::string& DevicePath() const { return path_; }

  // Sends the bytes to the port's side; true when all were taken.
  bool Send(std::string_view bytes) {
    while (!bytes.empty()) {
      ssize_t n = ::write(master_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
  }

  // The line settings the port's side has set (a master reports its terminal's).
  bool Settings(termios& t) const { return ::tcgetattr(master_, &t) == 0; }

  // The device goes away: the port's side sees the line hung up.
  void CloseDevice() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }

 private:
  int master_ = -1;
  std::string path_;
};

}  // namespace plat::testing
