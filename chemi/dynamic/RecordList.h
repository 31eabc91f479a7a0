// Small building blocks of the flow-chemisorption records: a growable table
// of records with a prototype row (u16 count, u16 0, the prototype, then the
// rows, each as version byte and body), and counted arrays of plain values
// (u32 count, then the items). Counts come from files, so none is trusted
// with an allocation: a count the bytes left cannot hold fails the read.
#pragma once
#include <cstdint>
#include <istream>
#include <ostream>
#include <type_traits>
#include <vector>

#include "core/DataContainer.h"
#include "core/StreamUtil.h"

namespace NFlowChemRecords {

// True when `count` items of `itemSize` bytes can still be in the stream
// (always true when the stream cannot tell; the reads then fail at its end).
inline bool CountFits(std::istream& is, uint64_t count, uint64_t itemSize) {
  const int64_t left = zad::RemainingBytes(is);
  return left < 0 || count * itemSize <= static_cast<uint64_t>(left);
}

// The fewest bytes one stored row can take: a row class tells it by its
// kMinStoredBytes, any other row takes at least its version byte.
template <class Row>
constexpr uint64_t MinStoredBytes() {
  if constexpr (requires { Row::kMinStoredBytes; })
    return Row::kMinStoredBytes;
  else
    return 1;
}

template <class T>
bool ReadCountedArray(std::istream& is, std::vector<T>& v) {
  static_assert(std::is_trivially_copyable_v<T>);
  uint32_t n = 0;
  if (!zad::ReadLE(is, n)) return false;
  if (!CountFits(is, n, sizeof(T))) {
    is.setstate(std::ios::failbit);
    return false;
  }
  std::vector<T> items;
  items.reserve(n);
  for (uint32_t i = 0; i < n; ++i) {
    T x{};
    if (!zad::ReadLE(is, x)) return false;
    items.push_back(x);
  }
  v = std::move(items);
  return true;
}

template <class T>
void WriteCountedArray(std::ostream& os, const std::vector<T>& v) {
  zad::WriteLE(os, static_cast<uint32_t>(v.size()));
  for (const T& x : v) zad::WriteLE(os, x);
}

template <class Row>
class TRecordList : public CDataContainer {
 public:
  TRecordList() = default;
  TRecordList(const TRecordList&) = default;
  TRecordList& operator=(const TRecordList&) = default;

  uint8_t GetVersion() const override { return 1; }
  // Every row back to its defaults; the number of rows stays.
  void Reset() override {
    for (Row& r : rows_) r.Reset();
  }
  void Clear() { rows_.clear(); }
  size_t GetCount() const { return rows_.size(); }
  Row& GetAt(size_t i) { return i < rows_.size() ? rows_[i] : prototype_; }
  const Row& GetAt(size_t i) const { return i < rows_.size() ? rows_[i] : prototype_; }
  void Append(const Row& r) { rows_.push_back(r); }
  Row& GetPrototype() { return prototype_; }
  const Row& GetPrototype() const { return prototype_; }
  std::vector<Row>& Rows() { return rows_; }
  const std::vector<Row>& Rows() const { return rows_; }

  bool Read(std::istream& is) override {
    uint16_t count = 0, reserved = 0;
    if (!zad::ReadLE(is, count) || !zad::ReadLE(is, reserved)) return false;
    if (!prototype_.Load(is)) return false;
    if (!CountFits(is, count, MinStoredBytes<Row>())) {
      is.setstate(std::ios::failbit);
      return false;
    }
    rows_.resize(std::min<size_t>(rows_.size(), count), prototype_);
    while (rows_.size() < count) rows_.push_back(prototype_);
    for (Row& r : rows_)
      if (!r.Load(is)) return false;
    return !is.fail();
  }
  bool Write(std::ostream& os) override {
    zad::WriteLE(os, static_cast<uint16_t>(rows_.size()));
    zad::WriteLE(os, static_cast<uint16_t>(0));
    if (!prototype_.Save(os)) return false;
    for (Row& r : rows_)
      if (!r.Save(os)) return false;
    return os.good();
  }

 private:
  Row prototype_;
  std::vector<Row> rows_;
};

}  // namespace NFlowChemRecords
