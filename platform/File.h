// plat::File: an open file descriptor with positioned reads and writes, for
// containers that address their content by offset. Opened without locks, so
// other holders (this process or another program) can read and write the same
// file at the same time, as record files require.
#pragma once
#include <cstdint>
#include <string>

namespace plat {

class File {
 public:
  enum Mode {
    ReadOnly,       // must exist
    ReadWrite,      // must exist
    CreateTruncate  // read-write, created or emptied
  };

  File() = default;
  ~File() { Close(); }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& o) noexcept : fd_(o.fd_), stamp_(NewStamp()) {
    o.fd_ = -1;
    o.stamp_ = NewStamp();
  }
  File& operator=(File&& o) noexcept;

  // 0 or an errno value.
  int Open(const std::string& path, Mode mode);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }

  // Reads up to n bytes at offset; returns the count read (short at the end
  // of the file), or -1 with errno kept in LastError().
  int64_t ReadAt(uint64_t offset, void* buffer, uint64_t n);
  // Writes n bytes at offset; returns the count written, -1 on error.
  int64_t WriteAt(uint64_t offset, const void* data, uint64_t n);
  // Size of the file, -1 on error.
  int64_t Size();
  int Truncate(uint64_t size);
  int Sync();
  int LastError() const { return lastError_; }
  // A number that changes whenever this object may have changed what it
  // reads: at every open, close, write, cut or move, never given twice in a
  // process. Two equal stamps of one object mean nothing was written through
  // it in between.
  uint64_t Stamp() const { return stamp_; }

 private:
  static uint64_t NewStamp();

  int fd_ = -1;
  int lastError_ = 0;
  uint64_t stamp_ = NewStamp();
};

// The errno of the last write, cut or sync through a File, or of
// WriteFileAtomic, that failed on this thread; 0 when none failed since the
// last ClearLastWriteError. A save that failed asks it why (a full disk, a
// limit on file sizes, a refused access) to say so.
int LastWriteError();
void ClearLastWriteError();
// Records a failed write's errno (0 is ignored) for LastWriteError; returns it.
int NoteWriteError(int err);
// Whether err says the disk had no room for the write: no space left, a
// quota, or a file larger than the program may write.
bool IsNoRoomError(int err);

}  // namespace plat
