// One fuzz target per reader of outside input. A target is written once:
//
//   ZAD_FUZZ_TARGET(gas_table) { ... return 0; }
//
// and becomes libFuzzer's entry point in a fuzzer build (scripts/fuzz.sh,
// ZAD_LIBFUZZER defined, one executable per target), or a named entry of the
// replay test of the normal build, which runs every seed and every
// reproducer of a fixed fault through it without a fuzzer.
//
// Inside a target, ZAD_FUZZ_CHECK(cond) states what must hold for any
// input; a false one aborts, which the fuzzer reports as a crash.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

namespace zadfuzz {

using Entry = int (*)(const uint8_t* data, size_t size);
std::map<std::string, Entry>& Targets();
inline bool Register(const char* name, Entry e) {
  Targets()[name] = e;
  return true;
}

// A folder of this process for the files a target writes; made once.
const std::string& ScratchDir();
// Writes bytes to a file of the scratch folder and returns its path.
std::string PutScratchFile(const std::string& name, const uint8_t* data, size_t size);

}  // namespace zadfuzz

#define ZAD_FUZZ_CHECK(cond)                                                     \
  do {                                                                           \
    if (!(cond)) {                                                               \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                              \
    }                                                                            \
  } while (0)

#ifdef ZAD_LIBFUZZER
#define ZAD_FUZZ_TARGET(name)                                                     \
  static int ZadFuzz_##name(const uint8_t* data, size_t size);                    \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {       \
    return ZadFuzz_##name(data, size);                                            \
  }                                                                               \
  static int ZadFuzz_##name(const uint8_t* data, size_t size)
#else
#define ZAD_FUZZ_TARGET(name)                                                      \
  static int ZadFuzz_##name(const uint8_t* data, size_t size);                     \
  [[maybe_unused]] static const bool g_zadFuzz_##name = zadfuzz::Register(#name, ZadFuzz_##name); \
  static int ZadFuzz_##name(const uint8_t* data, size_t size)
#endif
