// UTF-16 text as the bytes of a file, for the fixtures of the text readers.
#pragma once
#include <string>
#include <string_view>

namespace zadtest {

inline std::string Utf16Bytes(std::u16string_view s, bool bigEndian = false) {
  std::string out;
  out.reserve(s.size() * 2);
  for (char16_t c : s) {
    const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    out.push_back(bigEndian ? hi : lo);
    out.push_back(bigEndian ? lo : hi);
  }
  return out;
}

}  // namespace zadtest
