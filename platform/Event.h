// A manual-reset event over eventfd: once set it stays set until Reset, and
// any number of waiters see it. The descriptor can be handed to a child
// process (see Process.h), which adopts it by number. Set and Wait use only
// system calls, so a signal handler may call them.
#pragma once

namespace plat {

class ManualEvent {
 public:
  ManualEvent() = default;
  ~ManualEvent();
  ManualEvent(const ManualEvent&) = delete;
  ManualEvent& operator=(const ManualEvent&) = delete;

  // A new, not signalled event; close-on-exec (a child gets it only when
  // named in the spawn). 0 or errno.
  int Create();
  // Takes over a descriptor received from the parent. false when fd is not
  // an open descriptor.
  bool Adopt(int fd);

  int Fd() const { return fd_; }
  bool IsValid() const { return fd_ >= 0; }

  int Set();    // 0 or errno
  int Reset();  // 0 or errno
  bool IsSet() const;
  // 1 signalled, 0 timed out, -1 failed (errno set). timeoutMs < 0 waits for ever.
  // An interrupted wait goes on with the time that is left.
  int Wait(int timeoutMs) const;
  void Close();

 private:
  int fd_ = -1;
};

}  // namespace plat
