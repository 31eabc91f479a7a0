// TDynamicTableDC: a persistent table of exactly N rows of one value class
// (a CDataContainer) plus a prototype row. The table never changes its row
// count: resizing honours only N (cutting or filling with prototype copies),
// and a stored count other than N still reads N rows. An index past the end
// answers the prototype row.
//
// Body (version 1): u16 row count, u16 reserved (0), the prototype row
// (version byte and body), then every row (version byte and body). The first
// row that fails ends the read or write with failure.
#pragma once
#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <vector>

#include "core/DataContainer.h"
#include "core/StreamUtil.h"

template <class Row, size_t N>
class TDynamicTableDC : public CDataContainer {
 public:
  TDynamicTableDC() : rows_(N, prototype_) {
    for (Row& r : rows_) r.Reset();
  }
  TDynamicTableDC(const TDynamicTableDC& o) : CDataContainer(o), prototype_(o.prototype_), rows_(o.rows_) {}
  TDynamicTableDC& operator=(const TDynamicTableDC& o) {
    if (this == &o) return *this;
    CDataContainer::operator=(o);
    rows_ = o.rows_;
    return *this;
  }

  uint8_t GetVersion() const override { return 1; }
  void Reset() override {
    for (Row& r : rows_) r.Reset();
  }

  size_t GetCount() const { return rows_.size(); }
  // Only N is honoured; answers the number of rows.
  size_t Resize(size_t count) {
    if (count == N) {
      if (rows_.size() > N) rows_.resize(N, prototype_);
      while (rows_.size() < N) rows_.push_back(prototype_);
    }
    return rows_.size();
  }
  Row& GetAt(size_t i) { return i < rows_.size() ? rows_[i] : prototype_; }
  const Row& GetAt(size_t i) const { return i < rows_.size() ? rows_[i] : prototype_; }
  Row& operator[](size_t i) { return GetAt(i); }
  const Row& operator[](size_t i) const { return GetAt(i); }
  Row& GetPrototype() { return prototype_; }
  const Row& GetPrototype() const { return prototype_; }
  const std::vector<Row>& GetRows() const { return rows_; }

  bool Read(std::istream& is) override {
    uint16_t count = 0, reserved = 0;
    if (!zad::ReadLE(is, count) || !zad::ReadLE(is, reserved)) return false;
    if (!prototype_.Load(is)) return false;
    if (count != rows_.size()) Resize(count);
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

 protected:
  std::vector<Row>& Rows() { return rows_; }

 private:
  Row prototype_;
  std::vector<Row> rows_;
};
