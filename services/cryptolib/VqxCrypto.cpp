// The credential cipher library: six texts kept in one file, enciphered and
// authenticated with AES-256-GCM under a key kept in a key file of its own.
//
// Credential file: "ZCRED1" 0 0 | 12-byte nonce | ciphertext | 16-byte tag.
// The eight header bytes are authenticated too. Plaintext: for each text a
// 32-bit little-endian count of UTF-16 units, then the units little-endian.
// Key file: the 32 key bytes. Both are written mode 0600 through a temporary
// file and a rename, so a reader never sees a half-written file.
#include <cryptopp/aes.h>
#include <cryptopp/filters.h>
#include <cryptopp/gcm.h>
#include <cryptopp/secblock.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "services/cryptolib/CryptoEntryPoints.h"

#include <sys/random.h>

#define ZAD_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using namespace NCryptoLib;

constexpr char kMagic[8] = {'Z', 'C', 'R', 'E', 'D', '1', 0, 0};
constexpr size_t kKeyBytes = 32;
constexpr size_t kNonceBytes = 12;
constexpr size_t kTagBytes = 16;
constexpr int64_t kMaxFileBytes = 1 << 20;

std::mutex g_lock;
std::string g_keyFile;  // native path; empty until setkeyfile3

int32_t Fail(int32_t* error, int32_t code) {
  if (error) *error = code;
  return 0;
}

bool Random(void* p, size_t n) {
  auto* b = static_cast<unsigned char*>(p);
  while (n > 0) {
    ssize_t got = ::getrandom(b, n, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    b += got;
    n -= static_cast<size_t>(got);
  }
  return true;
}

std::string NativeOf(const char16_t* path) { return plat::Utf16ToUtf8(path); }

// Reads the key; with create set, a missing key file gets a new key.
int32_t LoadKey(CryptoPP::SecByteBlock& key, bool create) {
  if (g_keyFile.empty()) return kNoKeyFile;
  std::string bytes;
  int err = plat::ReadFile(g_keyFile, bytes, 4096);
  if (err == ENOENT) {
    if (!create) return kKeyMissing;
    key.CleanNew(kKeyBytes);
    if (!Random(key.data(), key.size())) return kNoRandom;
    std::string data(reinterpret_cast<const char*>(key.data()), key.size());
    int w = plat::WriteFileAtomic(g_keyFile, data, 0600);
    std::memset(data.data(), 0, data.size());
    return w == 0 ? kOk : kKeyNotWritten;
  }
  if (err != 0) return kKeyUnreadable;
  if (bytes.size() != kKeyBytes) {
    std::memset(bytes.data(), 0, bytes.size());
    return kKeyDamaged;
  }
  key.Assign(reinterpret_cast<const CryptoPP::byte*>(bytes.data()), bytes.size());
  std::memset(bytes.data(), 0, bytes.size());
  return kOk;
}

void PutText(std::string& out, const char16_t* s) {
  size_t n = std::char_traits<char16_t>::length(s);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
  for (size_t i = 0; i < n; ++i) {
    out.push_back(static_cast<char>(s[i] & 0xFF));
    out.push_back(static_cast<char>(s[i] >> 8));
  }
}

// Copies a text into a caller buffer of the given capacity: at most
// capacity - 1 units, never ending on the first half of a surrogate pair.
void CopyCut(char16_t* dst, int capacity, const std::u16string& text) {
  size_t n = std::min(text.size(), static_cast<size_t>(capacity - 1));
  if (n > 0 && n < text.size() && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
  std::memcpy(dst, text.data(), n * sizeof(char16_t));
  std::memset(dst + n, 0, (capacity - n) * sizeof(char16_t));
}

}  // namespace

ZAD_EXPORT int32_t setkeyfile3(const char16_t* keyFile, int32_t* error) {
  if (!keyFile || !*keyFile) return Fail(error, kBadArgument);
  std::lock_guard<std::mutex> guard(g_lock);
  g_keyFile = NativeOf(keyFile);
  if (error) *error = kOk;
  return 1;
}

ZAD_EXPORT int32_t encrypt3(const char16_t* t0, const char16_t* t1, const char16_t* t2, const char16_t* t3,
                            const char16_t* t4, const char16_t* t5, const char16_t* file, int32_t* error) {
  const char16_t* texts[6] = {t0, t1, t2, t3, t4, t5};
  for (const char16_t* t : texts)
    if (!t) return Fail(error, kBadArgument);
  if (!file || !*file) return Fail(error, kBadArgument);
  std::lock_guard<std::mutex> guard(g_lock);
  CryptoPP::SecByteBlock key;
  if (int32_t e = LoadKey(key, true); e != kOk) return Fail(error, e);

  std::string plain;
  for (const char16_t* t : texts) PutText(plain, t);
  unsigned char nonce[kNonceBytes];
  if (!Random(nonce, sizeof nonce)) {
    std::memset(plain.data(), 0, plain.size());
    return Fail(error, kNoRandom);
  }
  std::string out(kMagic, sizeof kMagic);
  out.append(reinterpret_cast<const char*>(nonce), sizeof nonce);
  std::string sealed;
  try {
    CryptoPP::GCM<CryptoPP::AES>::Encryption enc;
    enc.SetKeyWithIV(key, key.size(), nonce, sizeof nonce);
    CryptoPP::AuthenticatedEncryptionFilter f(enc, new CryptoPP::StringSink(sealed), false, kTagBytes);
    f.ChannelPut(CryptoPP::AAD_CHANNEL, reinterpret_cast<const CryptoPP::byte*>(kMagic), sizeof kMagic);
    f.ChannelMessageEnd(CryptoPP::AAD_CHANNEL);
    f.ChannelPut(CryptoPP::DEFAULT_CHANNEL, reinterpret_cast<const CryptoPP::byte*>(plain.data()), plain.size());
    f.ChannelMessageEnd(CryptoPP::DEFAULT_CHANNEL);
  } catch (const CryptoPP::Exception&) {
    std::memset(plain.data(), 0, plain.size());
    return Fail(error, kFileNotWritten);
  }
  std::memset(plain.data(), 0, plain.size());
  out += sealed;
  if (plat::WriteFileAtomic(NativeOf(file), out, 0600) != 0) return Fail(error, kFileNotWritten);
  if (error) *error = kOk;
  return 1;
}

ZAD_EXPORT int32_t decrypt3(const char16_t* file, char16_t** b0, char16_t** b1, char16_t** b2, char16_t** b3,
                            char16_t** b4, char16_t** b5, int32_t* error) {
  char16_t** bufs[6] = {b0, b1, b2, b3, b4, b5};
  for (char16_t** b : bufs)
    if (!b || !*b) return Fail(error, kBadArgument);
  if (!file || !*file) return Fail(error, kBadArgument);
  std::lock_guard<std::mutex> guard(g_lock);
  CryptoPP::SecByteBlock key;
  if (int32_t e = LoadKey(key, false); e != kOk) return Fail(error, e);

  std::string bytes;
  if (plat::ReadFile(NativeOf(file), bytes, kMaxFileBytes) != 0) return Fail(error, kFileUnreadable);
  if (bytes.size() < sizeof kMagic + kNonceBytes + kTagBytes || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return Fail(error, kFileDamaged);
  std::string plain;
  try {
    CryptoPP::GCM<CryptoPP::AES>::Decryption dec;
    dec.SetKeyWithIV(key, key.size(), reinterpret_cast<const CryptoPP::byte*>(bytes.data() + sizeof kMagic),
                     kNonceBytes);
    CryptoPP::AuthenticatedDecryptionFilter f(dec, new CryptoPP::StringSink(plain),
                                              CryptoPP::AuthenticatedDecryptionFilter::DEFAULT_FLAGS, kTagBytes);
    f.ChannelPut(CryptoPP::AAD_CHANNEL, reinterpret_cast<const CryptoPP::byte*>(kMagic), sizeof kMagic);
    f.ChannelMessageEnd(CryptoPP::AAD_CHANNEL);
    size_t body = sizeof kMagic + kNonceBytes;
    f.ChannelPut(CryptoPP::DEFAULT_CHANNEL, reinterpret_cast<const CryptoPP::byte*>(bytes.data() + body),
                 bytes.size() - body);
    f.ChannelMessageEnd(CryptoPP::DEFAULT_CHANNEL);
  } catch (const CryptoPP::Exception&) {
    std::memset(plain.data(), 0, plain.size());
    return Fail(error, kFileDamaged);
  }

  std::u16string texts[6];
  size_t pos = 0;
  bool ok = true;
  for (auto& t : texts) {
    if (plain.size() - pos < 4) {
      ok = false;
      break;
    }
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n |= static_cast<uint32_t>(static_cast<unsigned char>(plain[pos + i])) << (8 * i);
    pos += 4;
    if (n > (plain.size() - pos) / 2) {
      ok = false;
      break;
    }
    t.resize(n);
    for (uint32_t i = 0; i < n; ++i)
      t[i] = static_cast<char16_t>(static_cast<unsigned char>(plain[pos + 2 * i]) |
                                   (static_cast<unsigned char>(plain[pos + 2 * i + 1]) << 8));
    pos += 2 * static_cast<size_t>(n);
  }
  std::memset(plain.data(), 0, plain.size());
  if (ok && pos != plain.size()) ok = false;
  if (ok)
    for (int i = 0; i < 6; ++i) CopyCut(*bufs[i], kTextCapacity[i], texts[i]);
  for (auto& t : texts) std::fill(t.begin(), t.end(), u'\0');
  if (!ok) return Fail(error, kFileDamaged);
  if (error) *error = kOk;
  return 1;
}
