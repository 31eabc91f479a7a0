// Digests and random bytes shared by the security code: the SHA3-256 digest
// in the Base64 form that protected data files carry, the salted digest form
// in which passwords and access codes are stored, and the platform's random
// source.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "core/Str.h"

namespace NSecurity {

// SHA3-256 (FIPS 202) of the bytes, as the 32 raw digest bytes.
std::string Sha3_256(std::string_view bytes);
// Standard Base64 with "=" padding. With line breaks on, a line feed follows
// every 72 characters and the end of the text, as Crypto++'s encoder writes it.
std::string Base64Encode(std::string_view bytes, bool lineBreaks = false);
// Decodes standard Base64; false on any character outside the alphabet or a
// length that is not a whole number of groups.
bool Base64Decode(std::string_view text, std::string& bytes);

// The digest line of a protected data file: SHA3-256 of the bytes in Base64,
// 44 characters, no line break.
std::string DigestText(std::string_view bytes);

// Fills the buffer from the platform's random source (getrandom). False only
// when the kernel refuses, which callers treat as fatal for what they build.
bool RandomBytes(void* buffer, size_t length);

// Salted digest form of a secret: "$s3$" + Base64(salt) + "$" + Base64(SHA3-256(salt + UTF-8 text)).
// The marker tells it from an older value kept as clear text.
inline constexpr std::string_view kSaltedDigestMarker = "$s3$";
// A new random salt of 16 bytes each time; empty when no random bytes could be had.
CStr MakeSaltedDigest(const CStr& secret);
// The same with a given salt (for fixed defaults and tests).
CStr MakeSaltedDigest(const CStr& secret, std::string_view salt);
bool IsSaltedDigest(const CStr& stored);
// True when the secret gives the stored salted digest; a stored text that is
// not in the salted form never matches. Compared in constant time.
bool MatchesSaltedDigest(const CStr& stored, const CStr& secret);
// Byte comparison that takes the same time wherever the first difference lies.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace NSecurity
