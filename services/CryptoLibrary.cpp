#include "services/CryptoLibrary.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "services/cryptolib/CryptoEntryPoints.h"

CCryptoLibrary::CCryptoLibrary(const CFileSpec& keyFile)
    : CCryptoLibrary(plat::JoinPath(plat::ProgramDir(), kCryptoLibraryName), keyFile) {}

CCryptoLibrary::CCryptoLibrary(const std::string& libraryPath, const CFileSpec& keyFile) {
  keyFile_ = plat::Utf8ToUtf16(keyFile.NativePath());
  // Only an absolute path: a bare name would send dlopen through the search path.
  if (libraryPath.empty() || libraryPath[0] != '/') {
    loadError_ = EINVAL;
    return;
  }
  errno = 0;
  handle_ = ::dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) loadError_ = errno != 0 ? errno : ELIBACC;
}

CCryptoLibrary::~CCryptoLibrary() {
  if (handle_) ::dlclose(handle_);
}

void* CCryptoLibrary::Resolve(const char* name, int32_t* error) {
  if (!handle_) {
    if (error) *error = loadError_;
    return nullptr;
  }
  void* fn = ::dlsym(handle_, name);
  if (!fn && error) *error = ENOSYS;
  return fn;
}

bool CCryptoLibrary::SelectKey(int32_t* error) {
  auto setKey = reinterpret_cast<SetKeyFile3Fn>(Resolve("setkeyfile3", error));
  if (!setKey) return false;
  int32_t e = 0;
  setKey(keyFile_.c_str(), &e);
  if (e != 0 && error) *error = e;
  return e == 0;
}

int32_t CCryptoLibrary::Encrypt(const char16_t* t0, const char16_t* t1, const char16_t* t2, const char16_t* t3,
                                const char16_t* t4, const char16_t* t5, const char16_t* path, int32_t* error) {
  auto fn = reinterpret_cast<Encrypt3Fn>(Resolve("encrypt3", error));
  if (!fn || !SelectKey(error)) return 0;
  return fn(t0, t1, t2, t3, t4, t5, path, error);
}

int32_t CCryptoLibrary::Decrypt(const char16_t* path, char16_t** b0, char16_t** b1, char16_t** b2, char16_t** b3,
                                char16_t** b4, char16_t** b5, int32_t* error) {
  auto fn = reinterpret_cast<Decrypt3Fn>(Resolve("decrypt3", error));
  if (!fn || !SelectKey(error)) return 0;
  return fn(path, b0, b1, b2, b3, b4, b5, error);
}

int32_t CCryptoLibrary::Encrypt(const std::array<CStr, 6>& t, const CFileSpec& file, int32_t& error) {
  std::u16string path = plat::Utf8ToUtf16(file.NativePath());
  return Encrypt(t[0].GetString(), t[1].GetString(), t[2].GetString(), t[3].GetString(), t[4].GetString(),
                 t[5].GetString(), path.c_str(), &error);
}

int32_t CCryptoLibrary::Decrypt(const CFileSpec& file, std::array<CStr, 6>& texts, int32_t& error) {
  std::u16string path = plat::Utf8ToUtf16(file.NativePath());
  std::vector<char16_t> store[6];
  char16_t* ptr[6];
  for (int i = 0; i < 6; ++i) {
    store[i].assign(NCryptoLib::kTextCapacity[i], u'\0');
    ptr[i] = store[i].data();
  }
  error = 0;
  int32_t r = Decrypt(path.c_str(), &ptr[0], &ptr[1], &ptr[2], &ptr[3], &ptr[4], &ptr[5], &error);
  for (int i = 0; i < 6; ++i) {
    // The terminator is forced so that a faulty library cannot make us read past the buffer.
    store[i].back() = u'\0';
    texts[i] = error == 0 ? CStr(store[i].data()) : CStr();
    std::fill(store[i].begin(), store[i].end(), u'\0');
  }
  return r;
}
