// Little-endian field transfer on byte streams, and bounded reads: a length
// that comes from a file is never trusted with an allocation of its own size.
#pragma once
#include <cstdint>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

namespace zad {

template <class T>
void WriteLE(std::ostream& os, T v) {
  static_assert(std::is_trivially_copyable_v<T>);
  char b[sizeof(T)];
  std::memcpy(b, &v, sizeof(T));  // this platform is little-endian, like the files
  os.write(b, sizeof(T));
}

template <class T>
bool ReadLE(std::istream& is, T& v) {
  static_assert(std::is_trivially_copyable_v<T>);
  char b[sizeof(T)];
  if (!is.read(b, sizeof(T))) return false;
  std::memcpy(&v, b, sizeof(T));
  return true;
}

// Reads n bytes, growing the buffer only as data arrives. A stream that ends
// early fails (failbit) and the function returns false; the memory used is
// bounded by what the stream really holds.
bool ReadBytesBounded(std::istream& is, uint64_t n, std::string& out);

// Everything the stream holds from its read position on, taken from its
// buffer in blocks (as a character-by-character copy of the buffer would
// take it, and without touching the stream's state).
void ReadRest(std::istream& is, std::string& out);

// Bytes left between the read position and the end of a seekable stream;
// -1 when the stream cannot tell.
int64_t RemainingBytes(std::istream& is);

}  // namespace zad

// A vector of signed 16-bit numbers: a u32 count, then each element as 2
// little-endian bytes. Both answer whether the stream is still good. A count
// the stream cannot hold fails the read before anything is allocated and
// leaves the vector as it was.
bool ReadShortVector(std::istream& is, std::vector<int16_t>& v);
bool WriteShortVector(std::ostream& os, const std::vector<int16_t>& v);
