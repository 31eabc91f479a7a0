// CRecordBytes: the bytes of a stored record put together field by field
// from its layout, so that a reader is checked against bytes no writer of
// the program made. Little-endian throughout; texts in the CStr record form
// (marker 0xE0, u16 1, u32 byte count with the closing NUL, UTF-16) or as
// fixed-size ANSI fields.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

namespace zadtest {

class CRecordBytes {
 public:
  CRecordBytes& U8(uint8_t v) { return Put(&v, 1); }
  CRecordBytes& U16(uint16_t v) { return Put(&v, 2); }
  CRecordBytes& U32(uint32_t v) { return Put(&v, 4); }
  CRecordBytes& F64(double v) { return Put(&v, 8); }
  CRecordBytes& Str(const std::u16string& text) {
    U8(0xE0).U16(1);
    if (text.empty()) return U32(0);
    U32(static_cast<uint32_t>(2 * text.size() + 2));
    for (char16_t c : text) U16(static_cast<uint16_t>(c));
    return U16(0);
  }
  CRecordBytes& Ansi(const std::string& text, size_t size) {
    std::string field(size, '\0');
    std::memcpy(field.data(), text.data(), std::min(text.size(), size));
    bytes_ += field;
    return *this;
  }
  // A point of the point tables: u16 written as 2, then x and y.
  CRecordBytes& Point(double x, double y) { return U16(2).F64(x).F64(y); }
  // A list of booleans: u32 count, u16 0 or 1 each.
  CRecordBytes& Bools(std::initializer_list<bool> bits) {
    U32(static_cast<uint32_t>(bits.size()));
    for (bool b : bits) U16(b ? 1 : 0);
    return *this;
  }
  CRecordBytes& Raw(const std::string& bytes) {
    bytes_ += bytes;
    return *this;
  }
  const std::string& Get() const { return bytes_; }
  size_t Size() const { return bytes_.size(); }

 private:
  CRecordBytes& Put(const void* p, size_t n) {
    bytes_.append(static_cast<const char*>(p), n);
    return *this;
  }
  std::string bytes_;
};

}  // namespace zadtest
