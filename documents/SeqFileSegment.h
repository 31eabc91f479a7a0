// Cursors over the sequential data segments of a record file (ids 2000 to
// 3409): byte streams that an analysis appends to while it runs and that
// readers consume from the start. A segment open for appending stays the last
// block of the file, so it grows without moving other blocks. Cursors are
// handed out as shared pointers; a failure comes back as a closed cursor,
// whose state word says why (never a null pointer).
#pragma once
#include <cstdint>

class CBaseHrx;
class CSubsetFile;

enum : uint16_t {
  SEG_OPEN = 4,
  SEG_CLOSED_WITH_FILE = 1,
  SEG_OWNER_GONE = 17,
  SEG_OTHER_OPEN = 33,
  SEG_NO_ID = 49,
  SEG_SHORT_READ = 65,
  SEG_STREAM_ERROR = 81,
  SEG_NO_FREE_ID = 97,
  SEG_TOO_LONG = 129,
  SEG_READ_ONLY = 145,
};

inline constexpr uint32_t kMaxSegmentData = 40100000;

class CSeqFileSegment {
 public:
  CSeqFileSegment(CSubsetFile* file, CBaseHrx* owner, uint16_t id, bool checkHub);
  virtual ~CSeqFileSegment();
  CSeqFileSegment(const CSeqFileSegment&) = delete;
  CSeqFileSegment& operator=(const CSeqFileSegment&) = delete;

  bool IsOpen() const { return (state_ & 0x0F) >= 3; }
  uint16_t GetState() const { return state_; }
  uint16_t GetId() const { return id_; }
  uint32_t GetLength() const { return length_; }
  uint32_t GetPosition() const { return position_; }
  int32_t GetLastCount() const { return lastCount_; }
  uint32_t GetDataStart() const { return dataStart_; }
  // Closes with a reason state (detaches from the file).
  void Close(uint16_t state);

 protected:
  friend class CSubsetFile;
  CBaseHrx* owner_ = nullptr;
  CSubsetFile* file_ = nullptr;
  uint32_t dataStart_ = 0;
  uint32_t length_ = 0;
  uint32_t position_ = 0;
  int32_t lastCount_ = 0;
  uint16_t state_ = SEG_OPEN;
  uint16_t id_ = 0;
  uint16_t writable_ = 0;
};

class CReadSegment : public CSeqFileSegment {
 public:
  CReadSegment(CSubsetFile* file, CBaseHrx* owner, uint16_t id, bool checkHub);
  // Reads up to n bytes. With countOut, a short read at the end is answered
  // with the open state once; the next read then closes with 65.
  uint16_t Read(void* buffer, uint32_t n, uint32_t* countOut = nullptr);
};

class CWriteSegment : public CSeqFileSegment {
 public:
  CWriteSegment(CSubsetFile* file, CBaseHrx* owner, uint16_t id);
  uint16_t Write(const void* data, uint32_t n);
  uint16_t WriteItem(const void* data, uint32_t n) { return Write(data, n); }
};
