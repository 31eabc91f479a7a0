#include "platform/Event.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace plat {
namespace {

int64_t NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

ManualEvent::~ManualEvent() { Close(); }

int ManualEvent::Create() {
  Close();
  int fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (fd < 0) return errno;
  fd_ = fd;
  return 0;
}

bool ManualEvent::Adopt(int fd) {
  Close();
  if (fd < 0 || fcntl(fd, F_GETFD) < 0) return false;
  fd_ = fd;
  return true;
}

int ManualEvent::Set() {
  if (fd_ < 0) return EBADF;
  uint64_t one = 1;
  // The counter only grows, so it stays readable (set) until Reset drains it;
  // EAGAIN means it is at its maximum, which is set as well.
  for (;;) {
    ssize_t n = ::write(fd_, &one, sizeof one);
    if (n == sizeof one) return 0;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return 0;
    return n < 0 ? errno : EIO;
  }
}

int ManualEvent::Reset() {
  if (fd_ < 0) return EBADF;
  uint64_t v;
  for (;;) {
    ssize_t n = ::read(fd_, &v, sizeof v);
    if (n == sizeof v) return 0;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return 0;  // was not set
    return n < 0 ? errno : EIO;
  }
}

bool ManualEvent::IsSet() const { return Wait(0) == 1; }

int ManualEvent::Wait(int timeoutMs) const {
  if (fd_ < 0) {
    errno = EBADF;
    return -1;
  }
  int64_t deadline = timeoutMs < 0 ? 0 : NowMs() + timeoutMs;
  for (;;) {
    int left = -1;
    if (timeoutMs >= 0) {
      int64_t d = deadline - NowMs();
      left = d < 0 ? 0 : static_cast<int>(d);
    }
    pollfd p{fd_, POLLIN, 0};
    int r = ::poll(&p, 1, left);
    if (r > 0) {
      if (p.revents & POLLIN) return 1;
      errno = EBADF;
      return -1;
    }
    if (r == 0) return 0;
    if (errno != EINTR) return -1;
  }
}

void ManualEvent::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace plat
