// CCryptoLibrary: the binding of the credential cipher library vqx-crypto.so,
// loaded by absolute path from the program's folder for one operation and
// freed again when the object goes. Its entry points are looked up by name on
// every call; when the library or an entry point is missing, the call sets a
// non-zero error code and returns 0 without calling anything.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/FileSpec.h"

inline constexpr char kCryptoLibraryName[] = "vqx-crypto.so";

class CCryptoLibrary {
 public:
  // The library beside the running program; keyFile names the key of the
  // credential cipher (see GetCredentialKeyFile).
  explicit CCryptoLibrary(const CFileSpec& keyFile);
  // A library at the given absolute path (tests, other installations).
  CCryptoLibrary(const std::string& libraryPath, const CFileSpec& keyFile);
  ~CCryptoLibrary();
  CCryptoLibrary(const CCryptoLibrary&) = delete;
  CCryptoLibrary& operator=(const CCryptoLibrary&) = delete;

  bool IsLoaded() const { return handle_ != nullptr; }

  // The entry points, arguments passed through unchanged. Success is judged
  // by the error code alone.
  int32_t Encrypt(const char16_t* t0, const char16_t* t1, const char16_t* t2, const char16_t* t3,
                  const char16_t* t4, const char16_t* t5, const char16_t* path, int32_t* error);
  // Each buffer must have the capacity listed in NCryptoLib::kTextCapacity.
  int32_t Decrypt(const char16_t* path, char16_t** b0, char16_t** b1, char16_t** b2, char16_t** b3, char16_t** b4,
                  char16_t** b5, int32_t* error);

  // The same over texts: the buffers of the listed capacities are allocated
  // and cleared here, so a caller cannot pass one that is too small.
  int32_t Encrypt(const std::array<CStr, 6>& texts, const CFileSpec& file, int32_t& error);
  int32_t Decrypt(const CFileSpec& file, std::array<CStr, 6>& texts, int32_t& error);

 private:
  void* Resolve(const char* name, int32_t* error);
  bool SelectKey(int32_t* error);

  void* handle_ = nullptr;
  int loadError_ = 0;
  std::u16string keyFile_;
};
