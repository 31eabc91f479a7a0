// A small HTTP/1.1 server on 127.0.0.1 for the tests of the result import:
// a thread that answers each request from a table of routes (the request
// target, path and query, matched exactly or by prefix) with a status, a
// body and a behaviour: answer at once, stay silent for a while, close the
// connection half-way through the body, or send a body of any size. Every
// request target is recorded. Unknown targets get a 404 HTML page.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zadtest {

class CLoopbackHttpServer {
 public:
  enum class EMode { kNormal, kSilent, kCloseMidBody };
  struct SRoute {
    int status = 200;
    std::string body;
    EMode mode = EMode::kNormal;
    int silentMs = 0;
    std::string contentType = "application/json";
  };

  CLoopbackHttpServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 16);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Loop(); });
  }
  ~CLoopbackHttpServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
  }
  CLoopbackHttpServer(const CLoopbackHttpServer&) = delete;
  CLoopbackHttpServer& operator=(const CLoopbackHttpServer&) = delete;

  int Port() const { return port_; }
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

  // An exact target, or a prefix when it ends with '*'.
  void Route(const std::string& target, SRoute route) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[target] = std::move(route);
  }
  void Json(const std::string& target, const std::string& body) { Route(target, SRoute{200, body}); }

  std::vector<std::string> Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  size_t CountRequests(const std::string& prefix) const {
    size_t n = 0;
    for (const std::string& r : Requests())
      if (r.rfind(prefix, 0) == 0) ++n;
    return n;
  }

 private:
  bool Find(const std::string& target, SRoute& out) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = routes_.find(target);
    if (it != routes_.end()) {
      out = it->second;
      return true;
    }
    for (const auto& [key, route] : routes_)
      if (!key.empty() && key.back() == '*' && target.rfind(key.substr(0, key.size() - 1), 0) == 0) {
        out = route;
        return true;
      }
    return false;
  }

  void Loop() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      Serve(c);
      ::close(c);
    }
  }

  void SendAll(int c, const std::string& data) {
    size_t at = 0;
    while (at < data.size()) {
      const ssize_t n = ::send(c, data.data() + at, data.size() - at, MSG_NOSIGNAL);
      if (n <= 0) return;
      at += static_cast<size_t>(n);
    }
  }

  void Serve(int c) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
      pollfd p{c, POLLIN, 0};
      if (::poll(&p, 1, 2000) <= 0) return;
      const ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      request.append(buffer, static_cast<size_t>(n));
    }
    const size_t sp1 = request.find(' ');
    const size_t sp2 = request.find(' ', sp1 + 1);
    const std::string target = sp1 == std::string::npos ? std::string() : request.substr(sp1 + 1, sp2 - sp1 - 1);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(target);
    }
    SRoute route;
    if (!Find(target, route))
      route = SRoute{404, "<html><body><h1>Not Found</h1></body></html>", EMode::kNormal, 0, "text/html"};
    if (route.mode == EMode::kSilent) {
      // Accepts the connection and says nothing; ends early when the
      // client goes away or the server stops.
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(route.silentMs);
      while (!stop_ && std::chrono::steady_clock::now() < until) {
        pollfd p{c, POLLIN, 0};
        if (::poll(&p, 1, 20) > 0 && ::recv(c, buffer, sizeof buffer, MSG_DONTWAIT) == 0) return;
      }
      if (stop_) return;
    }
    std::string head = "HTTP/1.1 " + std::to_string(route.status) + " X\r\nContent-Type: " + route.contentType +
                       "\r\nContent-Length: " + std::to_string(route.body.size()) + "\r\nConnection: close\r\n\r\n";
    SendAll(c, head);
    if (route.mode == EMode::kCloseMidBody) {
      SendAll(c, route.body.substr(0, route.body.size() / 2));
      return;
    }
    SendAll(c, route.body);
  }

  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::map<std::string, SRoute> routes_;
  std::vector<std::string> requests_;
};

}  // namespace zadtest
