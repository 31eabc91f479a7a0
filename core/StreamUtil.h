// Little-endian field transfer on byte streams, and bounded reads: a length
// that comes from a file is never trusted with an allocation of its own size.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

namespace zad {

namespace detail {
// A stream buffer's get area, as the buffer's own members see it (they are
// protected): a field the area holds whole is taken with one copy, the bytes
// and the position as sbumpc() takes them one at a time.
struct SGetArea : std::streambuf {
  static char* Next(std::streambuf* sb) { return (sb->*&SGetArea::gptr)(); }
  static char* End(std::streambuf* sb) { return (sb->*&SGetArea::egptr)(); }
  static void Bump(std::streambuf* sb, int n) { (sb->*&SGetArea::gbump)(n); }
};
}  // namespace detail

template <class T>
void WriteLE(std::ostream& os, T v) {
  static_assert(std::is_trivially_copyable_v<T>);
  char b[sizeof(T)];
  std::memcpy(b, &v, sizeof(T));  // this platform is little-endian, like the files
  // A good stream with no tied stream, no unit buffering and no exceptions:
  // the field goes to its buffer as write() puts it, without a sentry per
  // field (a record writes tens of thousands of them).
  std::streambuf* sb = os.rdbuf();
  if (sb && os.rdstate() == std::ios::goodbit && !os.tie() && !(os.flags() & std::ios::unitbuf) &&
      os.exceptions() == std::ios::goodbit) {
    try {
      if (sb->sputn(b, sizeof(T)) != static_cast<std::streamsize>(sizeof(T))) os.setstate(std::ios::badbit);
    } catch (...) {
      os.setstate(std::ios::badbit);
    }
    return;
  }
  os.write(b, sizeof(T));
}

template <class T>
bool ReadLE(std::istream& is, T& v) {
  static_assert(std::is_trivially_copyable_v<T>);
  char b[sizeof(T)];
  // A good stream with no tied stream, without exceptions, whose buffer holds
  // the field: taken from the buffer as read() takes it (a record of
  // thousands of fields asked read() for each, with its sentry). read()
  // would also count the bytes for gcount(); no field's reader asks that.
  std::streambuf* sb = is.rdbuf();
  if (sb && is.rdstate() == std::ios::goodbit && !is.tie() && is.exceptions() == std::ios::goodbit) {
    if (char* next = detail::SGetArea::Next(sb);
        next && detail::SGetArea::End(sb) - next >= static_cast<std::ptrdiff_t>(sizeof(T))) {
      std::memcpy(&v, next, sizeof(T));
      detail::SGetArea::Bump(sb, static_cast<int>(sizeof(T)));
      return true;
    }
    try {
      if (sb->in_avail() >= static_cast<std::streamsize>(sizeof(T))) {
        for (size_t i = 0; i < sizeof(T); ++i) {
          const auto c = sb->sbumpc();
          if (std::char_traits<char>::eq_int_type(c, std::char_traits<char>::eof())) {
            is.setstate(std::ios::eofbit | std::ios::failbit);
            return false;
          }
          b[i] = std::char_traits<char>::to_char_type(c);
        }
        std::memcpy(&v, b, sizeof(T));
        return true;
      }
    } catch (...) {
      // As read() answers a buffer that throws.
      is.setstate(std::ios::badbit);
      return false;
    }
  }
  if (!is.read(b, sizeof(T))) return false;
  std::memcpy(&v, b, sizeof(T));
  return true;
}

// The next n bytes of a good stream (no tied stream, no exceptions) whose
// buffer holds them whole, in place: the read position moves past them as
// read() would move it (gcount() aside). Null, with nothing taken,
// otherwise; the caller then reads them as it would have.
inline const char* TakeBuffered(std::istream& is, size_t n) {
  std::streambuf* sb = is.rdbuf();
  if (!sb || is.rdstate() != std::ios::goodbit || is.tie() || is.exceptions() != std::ios::goodbit) return nullptr;
  char* next = detail::SGetArea::Next(sb);
  if (!next || detail::SGetArea::End(sb) - next < static_cast<std::ptrdiff_t>(n)) return nullptr;
  // gbump takes an int: a larger count is read as before.
  if (n > static_cast<size_t>(0x7FFFFFFF)) return nullptr;
  detail::SGetArea::Bump(sb, static_cast<int>(n));
  return next;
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
