#include "reports/framework/LogoMetafile.h"

#include <cstdint>
#include <climits>
#include <cstdlib>

namespace {

uint32_t U32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t U16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutI32(std::string& out, int32_t v) { Put32(out, static_cast<uint32_t>(v)); }
void Put16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
void PadTo4(std::string& out) {
  while (out.size() % 4) out.push_back('\0');
}

constexpr uint32_t kHeaderRecord = 1, kStretchDiBitsRecord = 81, kEofRecord = 14;
constexpr uint32_t kSrcCopy = 0x00CC0020;
// A reference device of 480 x 480 pixels on 127 x 127 mm is exactly 96 pixels
// per inch, so the frame and the records' units agree.
constexpr int32_t kDevicePixels = 480, kDeviceMillimetres = 127;

}  // namespace

std::string MetafileOfBitmap(std::string_view bmp) {
  if (bmp.size() < 54 || bmp[0] != 'B' || bmp[1] != 'M') return {};
  const uint32_t bitsAt = U32(bmp, 10), infoSize = U32(bmp, 14);
  if (infoSize < 40 || infoSize > bmp.size() - 14) return {};
  const int32_t width = static_cast<int32_t>(U32(bmp, 18)), signedHeight = static_cast<int32_t>(U32(bmp, 22));
  const uint16_t bitCount = U16(bmp, 28);
  const uint32_t compression = U32(bmp, 30);
  if (width <= 0 || signedHeight == 0 || signedHeight == INT32_MIN || compression != 0) return {};
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32) return {};
  const int32_t height = std::abs(signedHeight);
  const uint64_t stride = (static_cast<uint64_t>(width) * bitCount + 31) / 32 * 4;
  const uint64_t bitsSize = stride * static_cast<uint64_t>(height);
  if (bitsAt < 14 + infoSize || bitsAt > bmp.size() || bitsSize > bmp.size() - bitsAt) return {};
  // The information header with its colour table: everything between the
  // file header and the pixels.
  const std::string_view info = bmp.substr(14, bitsAt - 14);
  const std::string_view bits = bmp.substr(bitsAt, static_cast<size_t>(bitsSize));

  std::string dib;  // the stretch-DIB record
  const uint32_t fixed = 80;
  const uint32_t infoPadded = static_cast<uint32_t>((info.size() + 3) / 4 * 4);
  const uint32_t bitsPadded = static_cast<uint32_t>((bits.size() + 3) / 4 * 4);
  Put32(dib, kStretchDiBitsRecord);
  Put32(dib, fixed + infoPadded + bitsPadded);
  PutI32(dib, 0);  // bounds, inclusive
  PutI32(dib, 0);
  PutI32(dib, width - 1);
  PutI32(dib, height - 1);
  PutI32(dib, 0);  // destination x, y
  PutI32(dib, 0);
  PutI32(dib, 0);  // source x, y, width, height
  PutI32(dib, 0);
  PutI32(dib, width);
  PutI32(dib, height);
  Put32(dib, fixed);  // offset and size of the information header
  Put32(dib, static_cast<uint32_t>(info.size()));
  Put32(dib, fixed + infoPadded);  // offset and size of the pixels
  Put32(dib, static_cast<uint32_t>(bits.size()));
  Put32(dib, 0);  // colours are RGB values
  Put32(dib, kSrcCopy);
  PutI32(dib, width);  // destination width, height
  PutI32(dib, height);
  dib.append(info);
  PadTo4(dib);
  dib.append(bits);
  PadTo4(dib);

  std::string eof;
  Put32(eof, kEofRecord);
  Put32(eof, 20);
  Put32(eof, 0);   // no palette entries
  Put32(eof, 16);  // where they would be
  Put32(eof, 20);  // the record's size again

  constexpr uint32_t kHeaderSize = 88;
  std::string out;
  Put32(out, kHeaderRecord);
  Put32(out, kHeaderSize);
  PutI32(out, 0);  // bounds in device units, inclusive
  PutI32(out, 0);
  PutI32(out, width - 1);
  PutI32(out, height - 1);
  // The frame in hundredths of a millimetre, at 96 pixels per inch.
  PutI32(out, 0);
  PutI32(out, 0);
  PutI32(out, static_cast<int32_t>((static_cast<int64_t>(width) * 2540 + 48) / 96));
  PutI32(out, static_cast<int32_t>((static_cast<int64_t>(height) * 2540 + 48) / 96));
  Put32(out, 0x464D4520);  // " EMF"
  Put32(out, 0x10000);
  Put32(out, static_cast<uint32_t>(kHeaderSize + dib.size() + eof.size()));
  Put32(out, 3);  // records
  Put16(out, 1);  // handles: the reserved first one
  Put16(out, 0);
  Put32(out, 0);  // no description
  Put32(out, 0);
  Put32(out, 0);  // no palette
  PutI32(out, kDevicePixels);
  PutI32(out, kDevicePixels);
  PutI32(out, kDeviceMillimetres);
  PutI32(out, kDeviceMillimetres);
  out += dib;
  out += eof;
  return out;
}
