// The HTTP layer of the result import: the input is everything a peer on
// 127.0.0.1 answers to the import's GET (status line, headers, body), sent
// as it stands and the connection closed. Whatever the peer says, the GET
// returns within its limits, and a received document is a 200 answer's body
// within the cap. The first line of the input is also read as an
// instrument address, which never passes with a path, a query, credentials
// or white space in it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "fuzz/FuzzTarget.h"
#include "pycnometry/netimport/RestHttp.h"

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

// Takes one connection, reads the request head and answers with the bytes.
void AnswerOnce(int listener, const std::string& answer) {
  pollfd p{listener, POLLIN, 0};
  if (::poll(&p, 1, 3000) <= 0) return;
  const int c = ::accept(listener, nullptr, nullptr);
  if (c < 0) return;
  std::string request;
  char buffer[2048];
  pollfd q{c, POLLIN, 0};
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536 && ::poll(&q, 1, 1000) > 0) {
    const ssize_t got = ::recv(c, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    request.append(buffer, static_cast<size_t>(got));
  }
  for (size_t at = 0; at < answer.size();) {
    const ssize_t sent = ::send(c, answer.data() + at, answer.size() - at, MSG_NOSIGNAL);
    if (sent <= 0) break;
    at += static_cast<size_t>(sent);
  }
  ::shutdown(c, SHUT_RDWR);
  ::close(c);
}

}  // namespace

ZAD_FUZZ_TARGET(pycnometry_http) {
  const std::string answer(reinterpret_cast<const char*>(data), size);
  const std::string address = answer.substr(0, std::min(answer.find('\n'), size_t{256}));
  if (NRestImport::IsValidAddress(address))
    ZAD_FUZZ_CHECK(address.find_first_of("/?#@ \t\r\n") == std::string::npos);

  int port = 0;
  const int listener = Listener(port);
  if (listener < 0) return 0;
  std::thread peer(AnswerOnce, listener, answer);
  NRestImport::SHttpLimits limits;
  limits.connectSeconds = 2;
  limits.totalSeconds = 4;
  limits.silentSeconds = 2;
  limits.maxBodyBytes = 4096;
  std::string body;
  const NRestImport::EHttpResult r = NRestImport::HttpGet("http://127.0.0.1:" + std::to_string(port) +
                                                              "/api/results?since=0",
                                                          body, limits, [] { return false; });
  peer.join();
  if (r == NRestImport::EHttpResult::kOk) {
    ZAD_FUZZ_CHECK(body.size() <= limits.maxBodyBytes);
    ZAD_FUZZ_CHECK(answer.find(" 200") != std::string::npos);
  } else {
    ZAD_FUZZ_CHECK(body.empty());
  }
  return 0;
}
