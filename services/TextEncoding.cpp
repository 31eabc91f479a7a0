#include "services/TextEncoding.h"

#include <string>
#include <string_view>

#include "core/StreamUtil.h"

namespace NDataImport {
namespace {

constexpr size_t kExaminedBytes = 4000;  // 2,000 pairs

bool IsControlByte(unsigned char b) { return b < 0x20 && b != 0x09 && b != 0x0A && b != 0x0D; }

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF). A sequence cut off by the end of the bytes is
// accepted: the examined bytes end wherever the limit falls.
bool IsUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    int extra;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b >= 0xC2 && b <= 0xDF) extra = 1;
    else if (b == 0xE0) { extra = 2; lo = 0xA0; }
    else if (b == 0xED) { extra = 2; hi = 0x9F; }
    else if (b >= 0xE1 && b <= 0xEF) extra = 2;
    else if (b == 0xF0) { extra = 3; lo = 0x90; }
    else if (b == 0xF4) { extra = 3; hi = 0x8F; }
    else if (b >= 0xF1 && b <= 0xF3) extra = 3;
    else return false;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= s.size()) return true;
      unsigned char c = static_cast<unsigned char>(s[i + k]);
      if (k == 1 ? (c < lo || c > hi) : (c & 0xC0) != 0x80) return false;
    }
    i += 1 + extra;
  }
  return true;
}

// The verdict on the examined bytes of a stream without a byte-order mark.
int32_t ClassifyUnmarked(std::string_view bytes) {
  bool control = false, littleSpace = false, bigSpace = false;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (IsControlByte(static_cast<unsigned char>(bytes[i]))) control = true;
    if (i % 2 == 1) {
      if (bytes[i - 1] == 0x20 && bytes[i] == 0x00) littleSpace = true;
      if (bytes[i - 1] == 0x00 && bytes[i] == 0x20) bigSpace = true;
    }
  }
  // Bytes from 0x80 count as text, so Windows-1252 text passes the control
  // test as well; decoded as UTF-8 its degree and micro signs would become
  // replacement characters, so bytes that are not UTF-8 are taken for the
  // ANSI code page.
  if (!control) return IsUtf8(bytes) ? kEncodingUtf8 : kEncodingAnsi;
  if (littleSpace != bigSpace) return littleSpace ? kEncodingUtf16Le : kEncodingUtf16Be;
  return kEncodingNotText;
}

}  // namespace

CTextEncoding::CTextEncoding(std::istream& is) {
  if (!is.good()) return;
  const std::streampos start = is.tellg();
  const int64_t size = zad::RemainingBytes(is);
  if (start == std::streampos(-1) || size < 0) return;
  size_ = size;

  char head[4];
  if (!is.read(head, 4)) {
    is.clear();
    is.seekg(start);
    return;
  }
  const auto b = [&](int k) { return static_cast<unsigned char>(head[k]); };
  if (b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF) {
    encoding_ = kEncodingUtf8;
    markLength_ = 3;
  } else if (b(0) == 0xFF && b(1) == 0xFE) {
    // FF FE 00 00 would be a UTF-32 little-endian mark; such text is read as UTF-16.
    encoding_ = kEncodingUtf16Le;
    markLength_ = 2;
  } else if (b(0) == 0xFE && b(1) == 0xFF) {
    encoding_ = kEncodingUtf16Be;
    markLength_ = 2;
  } else if (b(0) == 0x00 && b(1) == 0x00 && b(2) == 0xFE && b(3) == 0xFF) {
    encoding_ = kEncodingUtf32Be;
    markLength_ = 4;
  }
  if (markLength_ > 0) return;

  is.seekg(start);
  std::string bytes(kExaminedBytes, '\0');
  is.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(is.gcount()));
  encoding_ = ClassifyUnmarked(bytes);
  is.clear();
  is.seekg(start);
}

}  // namespace NDataImport
