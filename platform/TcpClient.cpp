#include "platform/TcpClient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace plat {

int TcpClient::Create() {
  Close();
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  return fd_ < 0 ? errno : 0;
}

int TcpClient::SetNonBlocking() {
  if (fd_ < 0) return EBADF;
  const int flags = ::fcntl(fd_, F_GETFL, 0);
  if (flags < 0 || ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK) != 0) return errno;
  return 0;
}

int TcpClient::StartConnect(const std::string& address, uint16_t port) {
  if (fd_ < 0) return EBADF;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  if (::inet_pton(AF_INET, address.c_str(), &to.sin_addr) != 1) return EINVAL;
  if (::connect(fd_, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) return 0;
  return errno == EINPROGRESS ? 0 : errno;
}

void TcpClient::Close() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}

int64_t TcpClient::Send(const void* bytes, size_t n) {
  if (fd_ < 0) return -1;
  for (;;) {
    const ssize_t put = ::send(fd_, bytes, n, MSG_NOSIGNAL);
    if (put >= 0) return put;
    if (errno != EINTR) return -1;
  }
}

int64_t TcpClient::Receive(void* buffer, size_t n) {
  if (fd_ < 0) return -1;
  for (;;) {
    const ssize_t got = ::recv(fd_, buffer, n, 0);
    if (got >= 0) return got;
    if (errno != EINTR) return -1;
  }
}

}  // namespace plat
