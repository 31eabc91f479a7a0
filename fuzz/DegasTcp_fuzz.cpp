// The degas line over TCP: a peer on 127.0.0.1 that sends the input as it
// stands to the program's TCP transport and then closes its side, while the
// unit's protocol runs its handshake and status polls on a virtual clock.
// Whatever the peer sends, a reply never grows past the channel's 2048 bytes,
// every port reported is one of the six, and the line's timers end the run
// (no poll keeps the clock's steps from returning).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "degas/DraveltCom.h"
#include "degas/SimpleCom.h"
#include "fuzz/FuzzTarget.h"
#include "reports/framework/Stopwatch.h"
#include "reports/framework/TickTimer.h"

namespace {

// The listening socket, made once.
int Listener(int& port) {
  static int fd = -1;
  static int bound = 0;
  if (fd < 0) {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t n = sizeof a;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 4) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) != 0) {
      ::close(fd);
      fd = -1;
      return -1;
    }
    bound = ntohs(a.sin_port);
  }
  port = bound;
  return fd;
}

// Takes one connection, sends the bytes, closes its sending side and reads
// what the program sends until the program closes (or a second passes).
void Serve(int listener, const std::string& bytes, std::atomic<bool>& sent) {
  pollfd p{listener, POLLIN, 0};
  if (::poll(&p, 1, 3000) <= 0) {
    sent = true;
    return;
  }
  const int c = ::accept(listener, nullptr, nullptr);
  if (c < 0) {
    sent = true;
    return;
  }
  for (size_t at = 0; at < bytes.size();) {
    const ssize_t n = ::send(c, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
    if (n <= 0) break;
    at += static_cast<size_t>(n);
  }
  ::shutdown(c, SHUT_WR);
  sent = true;
  char buffer[512];
  pollfd q{c, POLLIN, 0};
  while (::poll(&q, 1, 1000) > 0 && ::recv(c, buffer, sizeof buffer, 0) > 0) {
  }
  ::close(c);
}

class CCheckingSink : public CDraveltSnk {
 public:
  int OnIdentity(const CStr&, const CStr&, const CStr&) override { return 1; }
  void OnPortReadings(uint16_t port, uint16_t, uint16_t, uint16_t) override { ZAD_FUZZ_CHECK(port < 6); }
  void OnPortIdle(uint16_t port, uint16_t) override { ZAD_FUZZ_CHECK(port < 6); }
  void OnPortRamping(uint16_t port, uint16_t) override { ZAD_FUZZ_CHECK(port < 6); }
  void OnPortSoaking(uint16_t port, uint16_t, uint16_t) override { ZAD_FUZZ_CHECK(port < 6); }
  void OnPortComplete(uint16_t port) override { ZAD_FUZZ_CHECK(port < 6); }
  void OnPortEnd(uint16_t port) override { ZAD_FUZZ_CHECK(port < 6); }
};

}  // namespace

ZAD_FUZZ_TARGET(degas_tcp) {
  int port = 0;
  const int listener = Listener(port);
  if (listener < 0) return 0;
  uint32_t now = 100000;
  SetTickSourceForTest([&now] { return now; });
  std::atomic<bool> sent{false};
  std::thread peer(Serve, listener, std::string(reinterpret_cast<const char*>(data), size), std::ref(sent));
  {
    CSimpleComTCP line(0, CStr(u"127.0.0.1"), static_cast<uint16_t>(port));
    CDraveltCom device(&line, 0);
    CCheckingSink sink;
    device.SetSink(&sink);
    device.Connect();
    // Everything the peer has to say is on its way before the clock runs.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!sent && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Twenty seconds of the line's time: the handshake, its retries and the
    // status polls of the bytes that came.
    for (int step = 0; step < 400; ++step) {
      now += 50;
      RunTickTimers(now);
      ZAD_FUZZ_CHECK(line.GetReceived().size() <= static_cast<size_t>(CSimpleCom::kReplyCapacity));
    }
    device.ClearSink();
  }
  peer.join();
  SetTickSourceForTest({});
  return 0;
}
