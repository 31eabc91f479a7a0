#include "platform/File.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

uint64_t File::NewStamp() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

File& File::operator=(File&& o) noexcept {
  if (this != &o) {
    Close();
    fd_ = o.fd_;
    o.fd_ = -1;
    stamp_ = NewStamp();
    o.stamp_ = NewStamp();
  }
  return *this;
}

int File::Open(const std::string& path, Mode mode) {
  Close();
  stamp_ = NewStamp();
  int flags = O_CLOEXEC;
  switch (mode) {
    case ReadOnly: flags |= O_RDONLY; break;
    case ReadWrite: flags |= O_RDWR; break;
    case CreateTruncate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
  }
  if (path.empty()) return lastError_ = ENOENT;
  int fd;
  do fd = ::open(path.c_str(), flags, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return lastError_ = errno;
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return lastError_ = EISDIR;
  }
  fd_ = fd;
  lastError_ = 0;
  return 0;
}

void File::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  stamp_ = NewStamp();
}

int64_t File::ReadAt(uint64_t offset, void* buffer, uint64_t n) {
  if (fd_ < 0) {
    lastError_ = EBADF;
    return -1;
  }
  uint64_t done = 0;
  auto* p = static_cast<char*>(buffer);
  while (done < n) {
    ssize_t r = ::pread(fd_, p + done, n - done, static_cast<off_t>(offset + done));
    if (r < 0) {
      if (errno == EINTR) continue;
      lastError_ = errno;
      return -1;
    }
    if (r == 0) break;
    done += static_cast<uint64_t>(r);
  }
  return static_cast<int64_t>(done);
}

namespace {
thread_local int t_lastWriteError = 0;
}  // namespace

int NoteWriteError(int err) {
  if (err) t_lastWriteError = err;
  return err;
}

int LastWriteError() { return t_lastWriteError; }

void ClearLastWriteError() { t_lastWriteError = 0; }

bool IsNoRoomError(int err) { return err == ENOSPC || err == EDQUOT || err == EFBIG; }

int64_t File::WriteAt(uint64_t offset, const void* data, uint64_t n) {
  stamp_ = NewStamp();
  if (fd_ < 0) {
    lastError_ = EBADF;
    return -1;
  }
  uint64_t done = 0;
  auto* p = static_cast<const char*>(data);
  while (done < n) {
    ssize_t r = ::pwrite(fd_, p + done, n - done, static_cast<off_t>(offset + done));
    if (r < 0) {
      if (errno == EINTR) continue;
      lastError_ = errno;
      NoteWriteError(lastError_);
      return done ? static_cast<int64_t>(done) : -1;
    }
    if (r == 0) break;
    done += static_cast<uint64_t>(r);
  }
  return static_cast<int64_t>(done);
}

int64_t File::Size() {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
    lastError_ = fd_ < 0 ? EBADF : errno;
    return -1;
  }
  return static_cast<int64_t>(st.st_size);
}

int File::Truncate(uint64_t size) {
  stamp_ = NewStamp();
  if (fd_ < 0) return lastError_ = EBADF;
  if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) return NoteWriteError(lastError_ = errno);
  return 0;
}

int File::Sync() {
  if (fd_ < 0) return lastError_ = EBADF;
  if (::fdatasync(fd_) != 0) return NoteWriteError(lastError_ = errno);
  return 0;
}

}  // namespace plat
