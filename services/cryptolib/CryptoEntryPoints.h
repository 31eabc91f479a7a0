// The interface of the credential cipher library (vqx-crypto.so beside the
// program): the library and its binding (services/CryptoLibrary.h) both build
// against this header. Texts are zero-terminated UTF-16.
#pragma once
#include <cstdint>

namespace NCryptoLib {

// Capacities, in UTF-16 code units with the terminator, of the six buffers
// that decrypt3's caller provides, in the order of the six texts.
inline constexpr int kTextCapacity[6] = {513, 256, 31, 100, 100, 260};

// Error codes; 0 is success.
enum : int32_t {
  kOk = 0,
  kBadArgument = 1,       // a null text, path or buffer
  kNoKeyFile = 2,         // no key file was named (setkeyfile3)
  kKeyUnreadable = 3,     // the key file exists but cannot be read
  kKeyDamaged = 4,        // the key file does not hold one key
  kKeyNotWritten = 5,     // a new key file could not be written
  kFileUnreadable = 6,    // the credential file cannot be read
  kFileNotWritten = 7,    // the credential file could not be written
  kFileDamaged = 8,       // altered, truncated, or enciphered under another key
  kNoRandom = 9,          // the platform's random source failed
  kKeyMissing = 10,       // decrypt3 without a key file: nothing was ever stored
};

}  // namespace NCryptoLib

extern "C" {
// encrypt3(six texts, credential file, error): stores the texts enciphered.
using Encrypt3Fn = int32_t (*)(const char16_t*, const char16_t*, const char16_t*, const char16_t*, const char16_t*,
                               const char16_t*, const char16_t* file, int32_t* error);
// decrypt3(credential file, six pointers to the caller's buffers, error):
// fills each buffer with its text, cut to the buffer's capacity.
using Decrypt3Fn = int32_t (*)(const char16_t* file, char16_t**, char16_t**, char16_t**, char16_t**, char16_t**,
                               char16_t**, int32_t* error);
// setkeyfile3(key file, error): names the key file of the following calls of
// this load of the library. A key file that does not exist yet is created
// with a new random key by the first encrypt3.
using SetKeyFile3Fn = int32_t (*)(const char16_t* keyFile, int32_t* error);
}
