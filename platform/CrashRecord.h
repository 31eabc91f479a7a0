// The crash protocol shared by zadoravo and faultgrab: the layout of the
// shared section, the 24-byte crash record at its start, and the block in
// the crashed process that tells the dump writer where the failure's signal
// information and register context lie (our counterpart of the exception
// pointers). Everything here is plain byte handling, safe in a signal handler.
#pragma once
#include <cstddef>
#include <cstdint>

namespace plat {

inline constexpr uint32_t kCrashStartMarker = 0xFEDCCDEF;
inline constexpr uint32_t kCrashEndMarker = 0x01233210;
inline constexpr size_t kCrashSectionSize = 1024;
inline constexpr size_t kCrashRecordSize = 24;
// Addresses are 64 bits here while the record's field has 32: the upper half
// of the crash-pointers address follows the record at this offset (zero on a
// 32-bit build and in a zeroed section).
inline constexpr size_t kCrashAddressHighOffset = 24;
inline constexpr char kCrashSectionPrefix[] = "vqx-faultgrab-";
// zadoravo's process id, written at arming so that faultgrab can watch for an
// end without notice (a kill) even when that end comes before faultgrab looks;
// a normal end zeroes it with the rest of the section.
inline constexpr size_t kCrashOwnerPidOffset = 1020;

inline void EncodeOwnerPid(uint32_t pid, volatile unsigned char* section) {
  for (int b = 0; b < 4; ++b) section[kCrashOwnerPidOffset + b] = static_cast<unsigned char>(pid >> (8 * b));
}
inline uint32_t DecodeOwnerPid(const unsigned char* section) {
  const unsigned char* p = section + kCrashOwnerPidOffset;
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

struct CrashRecord {
  uint32_t startMarker = kCrashStartMarker;
  uint32_t dumpType = 0;
  uint32_t threadId = 0;
  uint32_t processId = 0;
  uint32_t exceptionInfo = 0;  // low 32 bits of the CrashPointers address
  uint32_t endMarker = kCrashEndMarker;
  uint32_t exceptionInfoHigh = 0;  // stored at kCrashAddressHighOffset

  uint64_t PointersAddress() const { return (static_cast<uint64_t>(exceptionInfoHigh) << 32) | exceptionInfo; }
  void SetPointersAddress(uint64_t a) {
    exceptionInfo = static_cast<uint32_t>(a);
    exceptionInfoHigh = static_cast<uint32_t>(a >> 32);
  }
};

// The record as little-endian bytes: 24 bytes, then the 4-byte high half at
// kCrashAddressHighOffset. `out` must hold 28 bytes.
inline void EncodeCrashRecord(const CrashRecord& r, volatile unsigned char* out) {
  const uint32_t v[7] = {r.startMarker, r.dumpType, r.threadId, r.processId, r.exceptionInfo, r.endMarker,
                         r.exceptionInfoHigh};
  for (int i = 0; i < 7; ++i)
    for (int b = 0; b < 4; ++b) out[i * 4 + b] = static_cast<unsigned char>(v[i] >> (8 * b));
}

inline CrashRecord DecodeCrashRecord(const unsigned char* in) {
  uint32_t v[7];
  for (int i = 0; i < 7; ++i)
    v[i] = static_cast<uint32_t>(in[i * 4]) | static_cast<uint32_t>(in[i * 4 + 1]) << 8 |
           static_cast<uint32_t>(in[i * 4 + 2]) << 16 | static_cast<uint32_t>(in[i * 4 + 3]) << 24;
  CrashRecord r;
  r.startMarker = v[0];
  r.dumpType = v[1];
  r.threadId = v[2];
  r.processId = v[3];
  r.exceptionInfo = v[4];
  r.endMarker = v[5];
  r.exceptionInfoHigh = v[6];
  return r;
}

// Lies in the crashed process's memory; the dump writer reads it there.
struct CrashPointers {
  static constexpr uint32_t kMagic = 0x43505452;  // "CPTR"
  uint32_t magic = kMagic;
  int32_t signal = 0;            // the signal of the failure (SIGABRT for handler-reported failures)
  uint64_t siginfoAddress = 0;   // siginfo_t of the signal, 0 when there was none
  uint64_t contextAddress = 0;   // ucontext_t with the registers at the failure
};

}  // namespace plat
