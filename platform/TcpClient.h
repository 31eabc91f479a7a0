// plat::TcpClient: one IPv4 stream connection that never waits. Connecting
// is only started; sends and receives return at once with what the socket
// took or held. A connection that breaks is not reported as such: sends
// fail and receives return nothing, and the caller's time-outs notice.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

class TcpClient {
 public:
  TcpClient() = default;
  ~TcpClient() { Close(); }
  TcpClient(const TcpClient&) = delete;
  TcpClient& operator=(const TcpClient&) = delete;

  // Creates the socket: 0, or the errno.
  int Create();
  // Switches the socket to non-blocking mode: 0, or the errno.
  int SetNonBlocking();
  // Starts connecting to the dotted address and port; the outcome is left to
  // the first sends and receives. EINVAL for an address that is no IPv4 text.
  int StartConnect(const std::string& address, uint16_t port);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  // The count sent (never raising SIGPIPE), or -1 (also when nothing could
  // be sent now).
  int64_t Send(const void* bytes, size_t n);
  // The count received; 0 when the peer closed; -1 when nothing is there or
  // the connection failed.
  int64_t Receive(void* buffer, size_t n);

 private:
  int fd_ = -1;
};

}  // namespace plat
