#include "services/Digest.h"

#include <sys/random.h>

#include <cerrno>
#include <cryptopp/base64.h>
#include <cryptopp/filters.h>
#include <cryptopp/sha3.h>

namespace NSecurity {

std::string Sha3_256(std::string_view bytes) {
  CryptoPP::SHA3_256 hash;
  std::string out(CryptoPP::SHA3_256::DIGESTSIZE, '\0');
  hash.Update(reinterpret_cast<const CryptoPP::byte*>(bytes.data()), bytes.size());
  hash.Final(reinterpret_cast<CryptoPP::byte*>(out.data()));
  return out;
}

std::string Base64Encode(std::string_view bytes, bool lineBreaks) {
  std::string out;
  CryptoPP::Base64Encoder enc(new CryptoPP::StringSink(out), lineBreaks, 72);
  enc.Put(reinterpret_cast<const CryptoPP::byte*>(bytes.data()), bytes.size());
  enc.MessageEnd();
  return out;
}

bool Base64Decode(std::string_view text, std::string& bytes) {
  bytes.clear();
  if (text.size() % 4 != 0) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' ||
              (c == '=' && i + 2 >= text.size());
    if (!ok) return false;
  }
  CryptoPP::Base64Decoder dec(new CryptoPP::StringSink(bytes));
  dec.Put(reinterpret_cast<const CryptoPP::byte*>(text.data()), text.size());
  dec.MessageEnd();
  return true;
}

std::string DigestText(std::string_view bytes) {
  // The encoder ends its output with a line feed; the digest line does not carry it.
  std::string b64 = Base64Encode(Sha3_256(bytes), true);
  if (!b64.empty()) b64.pop_back();
  return b64;
}

bool RandomBytes(void* buffer, size_t length) {
  auto* p = static_cast<unsigned char*>(buffer);
  while (length > 0) {
    ssize_t got = ::getrandom(p, length, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += got;
    length -= static_cast<size_t>(got);
  }
  return true;
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

CStr MakeSaltedDigest(const CStr& secret, std::string_view salt) {
  std::string text = std::string(kSaltedDigestMarker) + Base64Encode(salt) + "$" +
                     Base64Encode(Sha3_256(std::string(salt) + secret.ToUtf8()));
  return CStr::FromUtf8(text);
}

CStr MakeSaltedDigest(const CStr& secret) {
  unsigned char salt[16];
  if (!RandomBytes(salt, sizeof salt)) return CStr();
  return MakeSaltedDigest(secret, std::string_view(reinterpret_cast<const char*>(salt), sizeof salt));
}

bool IsSaltedDigest(const CStr& stored) {
  std::string s = stored.ToUtf8();
  return s.size() > kSaltedDigestMarker.size() && s.compare(0, kSaltedDigestMarker.size(), kSaltedDigestMarker) == 0 &&
         s.find('$', kSaltedDigestMarker.size()) != std::string::npos;
}

bool MatchesSaltedDigest(const CStr& stored, const CStr& secret) {
  if (!IsSaltedDigest(stored)) return false;
  std::string s = stored.ToUtf8().substr(kSaltedDigestMarker.size());
  size_t sep = s.find('$');
  std::string salt, digest;
  if (!Base64Decode(s.substr(0, sep), salt) || !Base64Decode(s.substr(sep + 1), digest)) return false;
  if (digest.size() != CryptoPP::SHA3_256::DIGESTSIZE) return false;
  return ConstantTimeEquals(Sha3_256(salt + secret.ToUtf8()), digest);
}

}  // namespace NSecurity
