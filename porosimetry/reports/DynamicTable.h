// A table of plain rows: a template row and the rows themselves. Reading a
// row past the last gives the template row; Reset sets every row to it.
// Stored as a u16 row count, the template row, then each row, every row in
// the form its ReadTableRow and WriteTableRow give (found by the row type).
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <utility>
#include <vector>

#include "core/DataContainer.h"
#include "core/StreamUtil.h"

// The rows, in order, without the stored form.
template <class Row, int Kind = 0>
class TDynamicTableBase {
 public:
  size_t GetCount() const { return rows_.size(); }
  void Add(const Row& r) { rows_.push_back(r); }
  // Room for n rows, so that adding them moves none.
  void Reserve(size_t n) { rows_.reserve(n); }
  bool RemoveAt(size_t i) {
    if (i >= rows_.size()) return false;
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
  }
  void Clear() { rows_.clear(); }

 protected:
  std::vector<Row> rows_;
};

template <class Row, int Kind = 0>
class TDynamicTable : public CDataContainer, public TDynamicTableBase<Row, Kind> {
  using Base = TDynamicTableBase<Row, Kind>;

 public:
  // The count is stored in 16 bits.
  static constexpr size_t kMaxRecords = 65535;

  void Reset() override {
    for (Row& r : Base::rows_) r = default_;
  }
  bool Read(std::istream& is) override {
    uint16_t n = 0;
    Row def{};
    if (!zad::ReadLE<uint16_t>(is, n) || !ReadTableRow(is, def)) return false;
    // Rows are read one by one: a damaged count cannot ask for memory the
    // stream does not hold.
    std::vector<Row> rows;
    rows.reserve(std::min<size_t>(n, 4096));
    for (uint16_t i = 0; i < n; ++i) {
      Row r{};
      if (!ReadTableRow(is, r)) return false;
      rows.push_back(r);
    }
    default_ = def;
    Base::rows_ = std::move(rows);
    return true;
  }
  bool Write(std::ostream& os) override {
    if (Base::rows_.size() > kMaxRecords) return false;
    zad::WriteLE<uint16_t>(os, static_cast<uint16_t>(Base::rows_.size()));
    WriteTableRow(os, default_);
    for (const Row& r : Base::rows_) WriteTableRow(os, r);
    return !os.fail();
  }

  const Row& GetAt(size_t i) const { return i < Base::rows_.size() ? Base::rows_[i] : default_; }
  Row& At(size_t i) { return Base::rows_[i]; }
  // Truncates, or extends with copies of the template row; the new count.
  size_t SetSize(size_t n) {
    Base::rows_.resize(n, default_);
    return Base::rows_.size();
  }
  const Row& GetDefault() const { return default_; }
  Row& Default() { return default_; }

 private:
  Row default_{};
};
