// A degas unit for tests: it plays up to ten addressed units on the far side
// of a pseudo-terminal pair (the program opens DevicePath() as its line) or
// of a TCP connection on 127.0.0.1. Each message ";" digit text ";" that
// reaches it is kept; queries are answered as a unit answers them (GSN with
// the serial number, QRY with the version and model fields, STT with the six
// port records), commands get no answer. Pump() handles what has arrived and
// never waits longer than it is told; Run() pumps on a thread of its own
// until the simulator goes.
#pragma once
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zadtest {

class CDegasSimulator {
 public:
  struct SUnit {
    std::string serial = "4711";
    std::string identity = "V=1.05:M=Ixbrek 6:";
    bool silent = false;    // answers nothing at all
    bool noStatus = false;  // answers the handshake but not STT
    // The status reply after the digit; empty: six idle records.
    std::string status;
    int statusReplies = 0;  // STT answered so far
  };

  enum class EKind { Pty, Tcp };

  explicit CDegasSimulator(EKind kind = EKind::Pty) {
    if (kind == EKind::Pty) {
      fd_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
      char name[128];
      if (fd_ >= 0 && ::grantpt(fd_) == 0 && ::unlockpt(fd_) == 0 && ::ptsname_r(fd_, name, sizeof name) == 0)
        path_ = name;
      if (fd_ >= 0) ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    } else {
      listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      socklen_t len = sizeof a;
      if (listen_ >= 0 && ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
          ::listen(listen_, 4) == 0 && ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port_ = ntohs(a.sin_port);
      ::fcntl(listen_, F_SETFL, ::fcntl(listen_, F_GETFL) | O_NONBLOCK);
    }
  }
  ~CDegasSimulator() {
    Stop();
    if (fd_ >= 0) ::close(fd_);
    if (listen_ >= 0) ::close(listen_);
  }
  CDegasSimulator(const CDegasSimulator&) = delete;
  CDegasSimulator& operator=(const CDegasSimulator&) = delete;

  const std::string& DevicePath() const { return path_; }
  uint16_t TcpPort() const { return port_; }

  // Unit settings by address digit (0 to 9); change them only while no
  // thread runs, or under Lock().
  SUnit& Unit(int digit) { return units_[static_cast<size_t>(digit)]; }
  std::mutex& Lock() { return mutex_; }

  // Every message received, framing included, in order.
  std::vector<std::string> Received() {
    std::lock_guard<std::mutex> l(mutex_);
    return received_;
  }
  // The received messages whose text (after the digit) begins so.
  int Count(const std::string& start) {
    std::lock_guard<std::mutex> l(mutex_);
    int n = 0;
    for (const auto& m : received_)
      if (m.size() > 2 && m.compare(2, start.size(), start) == 0) ++n;
    return n;
  }
  void Forget() {
    std::lock_guard<std::mutex> l(mutex_);
    received_.clear();
  }
  // Over TCP, drops the connection; the next one the program makes is served.
  void HangUp() {
    if (listen_ < 0 || fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    pending_.clear();
  }
  // The device goes away (the unit's cable pulled, the terminal pair gone).
  void CloseDevice() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (listen_ >= 0) ::close(listen_);
    listen_ = -1;
    pending_.clear();
  }
  // Bytes sent to the program outside any answer.
  void SendRaw(const std::string& bytes) { Write(bytes); }

  // Handles what has arrived, waiting at most waitMs for the first byte.
  void Pump(int waitMs = 0) {
    if (listen_ >= 0 && fd_ < 0) {
      const int c = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (c >= 0) fd_ = c;
    }
    if (fd_ < 0) return;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, waitMs) <= 0) return;
    char buf[512];
    for (;;) {
      const ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n == 0 && listen_ >= 0) {  // the program hung up: wait for its next connection
        HangUp();
        break;
      }
      if (n <= 0) break;
      pending_.append(buf, static_cast<size_t>(n));
    }
    for (;;) {
      const size_t open = pending_.find(';');
      if (open == std::string::npos) {
        pending_.clear();
        break;
      }
      const size_t close = pending_.find(';', open + 1);
      if (close == std::string::npos) {
        pending_.erase(0, open);
        break;
      }
      const std::string message = pending_.substr(open, close - open + 1);
      pending_.erase(0, close + 1);
      Handle(message);
    }
  }

  // Pumps on a thread of its own until Stop().
  void Run() {
    running_ = true;
    thread_ = std::thread([this] {
      while (running_) Pump(20);
    });
  }
  void Stop() {
    running_ = false;
    if (thread_.joinable()) thread_.join();
  }

 private:
  void Handle(const std::string& message) {
    std::string answer;
    {
      std::lock_guard<std::mutex> l(mutex_);
      received_.push_back(message);
      if (message.size() < 6 || message[1] < '0' || message[1] > '9') return;
      const SUnit& u = units_[static_cast<size_t>(message[1] - '0')];
      if (u.silent) return;
      const std::string code = message.substr(2, 3);
      const std::string digit(1, message[1]);
      if (code == "GSN") answer = digit + u.serial + ";";
      else if (code == "QRY") answer = digit + u.identity + ";";
      else if (code == "STT" && !u.noStatus) {
        answer = digit + (u.status.empty() ? Idle6() : u.status) + ";";
        ++units_[static_cast<size_t>(message[1] - '0')].statusReplies;
      }
    }
    if (!answer.empty()) Write(answer);
  }

  static std::string Idle6() {
    std::string s;
    for (int i = 0; i < 6; ++i) s += "0 0CIM0:";
    return s;
  }

  void Write(const std::string& bytes) {
    size_t at = 0;
    while (at < bytes.size() && fd_ >= 0) {
      const ssize_t n = ::write(fd_, bytes.data() + at, bytes.size() - at);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) return;
      at += static_cast<size_t>(n);
    }
  }

  int fd_ = -1;
  int listen_ = -1;
  uint16_t port_ = 0;
  std::string path_;
  std::string pending_;
  std::array<SUnit, 10> units_{};
  std::vector<std::string> received_;
  std::mutex mutex_;
  std::atomic<bool> running_{false};
  std::thread thread_;
};

}  // namespace zadtest
