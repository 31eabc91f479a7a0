#include "reports/framework/Stopwatch.h"

#include <mutex>

#include "platform/Clock.h"

namespace {

std::function<uint32_t()>& TickSource() {
  static std::function<uint32_t()> source;
  return source;
}

const uint16_t* CrcTable() {
  static uint16_t table[256];
  static std::once_flag once;
  std::call_once(once, [] {
    for (unsigned i = 0; i < 256; ++i) {
      uint16_t c = 0, a = static_cast<uint16_t>(i << 8);
      for (int k = 0; k < 8; ++k) {
        c = ((c ^ a) & 0x8000) ? static_cast<uint16_t>((c << 1) ^ 0x1021) : static_cast<uint16_t>(c << 1);
        a = static_cast<uint16_t>(a << 1);
      }
      table[i] = c;
    }
  });
  return table;
}

}  // namespace

uint32_t GetTickNow() {
  if (TickSource()) return TickSource()();
  return static_cast<uint32_t>(static_cast<uint64_t>(plat::MonotonicMs()));
}

void SetTickSourceForTest(std::function<uint32_t()> source) { TickSource() = std::move(source); }

CCrc16::CCrc16() { CrcTable(); }

uint16_t CCrc16::Update(const void* bytes, size_t length, uint16_t c) const {
  const uint16_t* table = CrcTable();
  const auto* p = static_cast<const uint8_t*>(bytes);
  for (size_t i = 0; i < length; ++i)
    c = static_cast<uint16_t>((c << 8) ^ table[((c >> 8) ^ p[i]) & 0xFF]);
  return c;
}
