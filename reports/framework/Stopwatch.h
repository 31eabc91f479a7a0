// Elapsed milliseconds from a 32-bit tick count (the monotonic clock, taken
// modulo 2^32, so differences stay right across the wrap), and the CRC-16
// shown beside the Python report scripts.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

uint32_t GetTickNow();
// Tests only: a tick source of their own (an empty function restores the clock).
void SetTickSourceForTest(std::function<uint32_t()> source);

class CStopwatch {
 public:
  void Start() {
    start_ = GetTickNow();
    stopped_ = false;
  }
  void Stop() {
    if (stopped_) return;
    stop_ = GetTickNow();
    stopped_ = true;
  }
  uint32_t GetElapsed() const { return (stopped_ ? stop_ : GetTickNow()) - start_; }
  bool IsStopped() const { return stopped_; }

 private:
  uint32_t start_ = 0;
  uint32_t stop_ = 0;
  bool stopped_ = false;
};

// CRC-CCITT (polynomial 0x1021, most significant bit first, no reflection,
// no final xor); from 0 it is the XMODEM variant.
class CCrc16 {
 public:
  CCrc16();
  uint16_t Update(const void* bytes, size_t length, uint16_t initial) const;
};
