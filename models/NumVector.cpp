#include "models/NumVector.h"

#include <istream>
#include <ostream>

#include "core/StreamUtil.h"

template <>
std::istream& CNumVector<double>::ReadBinary(std::istream& is) {
  uint32_t n = 0;
  if (!zad::ReadLE(is, n)) return is;
  if (n > kMaxBinaryCount) {
    is.clear(std::ios::failbit);
    return is;
  }
  // A count that the stream cannot hold fails before anything is allocated.
  const int64_t left = zad::RemainingBytes(is);
  if (left >= 0 && static_cast<uint64_t>(left) < uint64_t{n} * 8) {
    is.clear(std::ios::failbit);
    return is;
  }
  CNumVector<double> tmp(n);
  for (uint32_t i = 0; i < n; ++i) {
    if (!zad::ReadLE(is, tmp[i])) return is;  // short read: vector unchanged
  }
  if (capacity_ < n || n == 0) {
    Swap(tmp);
  } else {
    count_ = n;
    std::copy(tmp.data_, tmp.data_ + n, data_);
  }
  return is;
}

template <>
std::ostream& CNumVector<double>::WriteBinary(std::ostream& os) const {
  zad::WriteLE(os, count_);
  for (uint32_t i = 0; i < count_; ++i) zad::WriteLE(os, data_[i]);
  return os;
}
