// A builder of hand-made record bytes for the framework's reader tests.
#pragma once
#include <sstream>
#include <string>

#include "core/StreamUtil.h"
#include "core/Str.h"

namespace reporttest {

struct SBytes {
  std::string s;
  SBytes& U8(uint8_t v) {
    s.push_back(static_cast<char>(v));
    return *this;
  }
  SBytes& U16(uint16_t v) {
    std::ostringstream os;
    zad::WriteLE(os, v);
    s += os.str();
    return *this;
  }
  SBytes& U32(uint32_t v) {
    std::ostringstream os;
    zad::WriteLE(os, v);
    s += os.str();
    return *this;
  }
  SBytes& F64(double v) {
    std::ostringstream os;
    zad::WriteLE(os, v);
    s += os.str();
    return *this;
  }
  SBytes& Str(const CStr& text) {
    std::ostringstream os;
    text.Write(os);
    s += os.str();
    return *this;
  }
  // A fixed ANSI field, zero-padded.
  SBytes& Ansi(const std::string& text, size_t n) {
    std::string f = text.substr(0, n);
    f.resize(n, '\0');
    s += f;
    return *this;
  }
  SBytes& Raw(const std::string& more) {
    s += more;
    return *this;
  }
  std::istringstream In() const { return std::istringstream(s, std::ios::binary); }
};

}  // namespace reporttest
