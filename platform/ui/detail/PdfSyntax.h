// How our PDF files write their operands: numbers of at most three decimals,
// integers, four-digit hex, colours as operators; and the hash that names
// their shared parts (pictures, font subsets). Internal to platform/ui's PDF
// output.
#pragma once
#include <QColor>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace plat::pdf {

// Numbers as page operators want them: at most three decimals, no exponent,
// no trailing zeros; the same text for the same value on every run.
inline void Num(std::string& out, double v) {
  if (!std::isfinite(v)) v = 0;
  long long m = std::llround(v * 1000.0);
  // Written backwards into a buffer of its own, then appended at once.
  char buf[32];
  char* end = buf + sizeof buf;
  char* at = end;
  const bool negative = m < 0;
  if (negative) m = -m;
  int frac = static_cast<int>(m % 1000);
  long long whole = m / 1000;
  if (frac) {
    int len = 3;
    while (frac % 10 == 0) {
      frac /= 10;
      --len;
    }
    for (int i = 0; i < len; ++i) {
      *--at = char('0' + frac % 10);
      frac /= 10;
    }
    *--at = '.';
  }
  do {
    *--at = char('0' + whole % 10);
    whole /= 10;
  } while (whole);
  // A value that rounds to zero is written without its sign.
  if (negative && m != 0) *--at = '-';
  out.append(at, size_t(end - at));
}

inline void Nums(std::string& out, std::initializer_list<double> vs) {
  for (double v : vs) {
    Num(out, v);
    out += ' ';
  }
}

inline void Int(std::string& out, long long v) { out += std::to_string(v); }

// The four hex digits of v written into at (no terminating zero).
inline void Hex4Into(char* at, uint16_t v) {
  static const char* d = "0123456789ABCDEF";
  at[0] = d[v >> 12];
  at[1] = d[(v >> 8) & 15];
  at[2] = d[(v >> 4) & 15];
  at[3] = d[v & 15];
}

// One append for the four digits: a text's every glyph goes through here.
inline void Hex4(std::string& out, uint16_t v) {
  char digits[4];
  Hex4Into(digits, v);
  out.append(digits, 4);
}

inline void Color(std::string& out, const QColor& c, const char* op) {
  const QColor rgb = c.toRgb();
  Nums(out, {rgb.red() / 255.0, rgb.green() / 255.0, rgb.blue() / 255.0});
  out += op;
  out += '\n';
}

// FNV-1a over the bytes, going on from h.
inline uint64_t Fnv(std::string_view s, uint64_t h = 1469598103934665603ull) {
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace plat::pdf
