// NDataImport::CTextEncoding: how the text of a byte stream is encoded, told
// from its first bytes, for the readers of files written by people or by other
// programs (report scripts, instrument and isotherm data, number tables).
//
// A byte-order mark decides at once; the stream is then left after the four
// bytes examined, and the caller seeks past GetMarkLength() bytes itself.
// Without a mark the first 4,000 bytes are examined: no control byte means
// 8-bit text (UTF-8, or the ANSI code page when those bytes are not valid
// UTF-8); otherwise the spaces of UTF-16 text (20 00 or 00 20 at an even
// offset) tell its byte order. The stream is then back where it was.
#pragma once
#include <cstdint>
#include <istream>

namespace NDataImport {

enum ETextEncoding : int32_t {
  kEncodingAnsi = 0,     // 8-bit text in the ANSI code page (Windows-1252)
  kEncodingUtf8 = 1,     // 8-bit text decoded as UTF-8
  kEncodingUtf16Le = 2,  // UTF-16 little-endian
  kEncodingUtf16Be = 3,  // UTF-16 big-endian
  kEncodingUtf32Be = 5,  // UTF-32 big-endian (recognised by its mark only)
  kEncodingNotText = 6,  // control bytes without a clear UTF-16 byte order
  kEncodingNone = 7,     // unreadable stream, or fewer than 4 bytes
};

class CTextEncoding {
 public:
  // Detects from the stream's current position. A stream that is not good, or
  // cannot tell its size, is left alone (code 7); with fewer than 4 bytes its
  // error state is cleared and it is back at its position.
  explicit CTextEncoding(std::istream& is);
  virtual ~CTextEncoding() = default;

  int32_t GetEncoding() const { return encoding_; }
  // Bytes from the position at construction to the end of the stream.
  int64_t GetSize() const { return size_; }
  // Length of the byte-order mark found; 0 without one.
  int64_t GetMarkLength() const { return markLength_; }

 private:
  int32_t encoding_ = kEncodingNone;
  int64_t size_ = 0;
  int64_t markLength_ = 0;
};

}  // namespace NDataImport
