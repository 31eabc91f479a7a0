// The file's little-endian bytes of a number (an integer or an IEEE float),
// put and taken one field at a time whatever the byte order of the machine.
#pragma once
#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <type_traits>

namespace zad {

template <class T>
void StoreLE(char* out, T v) {
  static_assert(std::is_arithmetic_v<T>);
  std::memcpy(out, &v, sizeof(T));
  if constexpr (std::endian::native == std::endian::big) std::reverse(out, out + sizeof(T));
}

template <class T>
T LoadLE(const char* in) {
  static_assert(std::is_arithmetic_v<T>);
  char b[sizeof(T)];
  std::memcpy(b, in, sizeof(T));
  if constexpr (std::endian::native == std::endian::big) std::reverse(b, b + sizeof(T));
  T v;
  std::memcpy(&v, b, sizeof(T));
  return v;
}

// Appends the little-endian bytes of v.
template <class T>
void AppendLE(std::string& out, T v) {
  char b[sizeof(T)];
  StoreLE(b, v);
  out.append(b, sizeof(T));
}

}  // namespace zad
