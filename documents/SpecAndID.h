// CSpecAndID: one row of a report's table of referenced sample files (a
// reference file, files of acceptance limits, overlay files): the file's path with
// an identification text. TDynamicPtrTable is the persistent table of such
// rows held by pointer; an owning table deletes its rows.
//
// Row record: 0xE0, u16 1, the path (CFileSpec record), the id (CStr
// record). Older rows: 0xFF, the path record, the id in 78 narrow bytes; the
// oldest: the path in 80 narrow bytes and no id.
// Table body (version 1): u16 row count, then per row u16 1 for an empty row
// or u16 0 and the row record.
#pragma once
#include <cstdint>
#include <istream>
#include <ostream>
#include <vector>

#include "core/DataContainer.h"
#include "core/FileSpec.h"
#include "core/Str.h"
#include "core/StreamUtil.h"

class CSpecAndID : public CBaseDataContainer {
 public:
  static constexpr uint8_t kMarker = 0xE0;
  static constexpr uint8_t kOldMarker = 0xFF;
  static constexpr int kOldIdBytes = 78;
  static constexpr int kOldestPathBytes = 80;

  CSpecAndID() = default;
  CSpecAndID(const CFileSpec& file, const CStr& id) : File(file), ID(id) {}
  CSpecAndID(const CSpecAndID& o) : CBaseDataContainer(), File(o.File), ID(o.ID) {}
  CSpecAndID& operator=(const CSpecAndID& o) {
    if (this != &o) {
      File = o.File;
      ID = o.ID;
    }
    return *this;
  }

  void Reset() override { Clear(); }
  void Clear() {
    File.Clear();
    ID = CStr();
  }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  CFileSpec File;
  CStr ID;
};

template <class Row, int Kind>
class TDynamicPtrTable : public CDataContainer {
 public:
  explicit TDynamicPtrTable(bool owning = true) : owning_(owning) {}
  TDynamicPtrTable(const TDynamicPtrTable&) = delete;
  TDynamicPtrTable& operator=(const TDynamicPtrTable&) = delete;
  ~TDynamicPtrTable() override { Forget(); }

  uint8_t GetVersion() const override { return 1; }
  void Reset() override {
    for (Row* r : rows_)
      if (r) r->Reset();
  }
  bool IsOwning() const { return owning_; }
  size_t GetCount() const { return rows_.size(); }
  Row* GetRow(size_t i) const { return i < rows_.size() ? rows_[i] : nullptr; }
  // Appends a row; an owning table takes it over.
  void Add(Row* row) { rows_.push_back(row); }
  void SetRow(size_t i, Row* row) {
    if (i >= rows_.size()) return;
    if (owning_ && rows_[i] != row) delete rows_[i];
    rows_[i] = row;
  }
  void Resize(size_t n) {
    while (rows_.size() > n) {
      if (owning_) delete rows_.back();
      rows_.pop_back();
    }
    rows_.resize(n, nullptr);
  }
  virtual Row* CreateRow() const { return new Row(); }

  bool Read(std::istream& is) override {
    // Rows read into a table that does not own them would be nobody's.
    if (!owning_) return false;
    uint16_t count = 0;
    if (!zad::ReadLE(is, count)) return false;
    const int64_t left = zad::RemainingBytes(is);
    if (left >= 0 && left < int64_t{count} * 2) return false;
    Resize(count);
    for (size_t i = 0; i < count; ++i) {
      uint16_t empty = 0;
      if (!zad::ReadLE(is, empty)) return false;
      if (empty != 0) {
        SetRow(i, nullptr);
        continue;
      }
      if (!rows_[i]) rows_[i] = CreateRow();
      if (!rows_[i]->Read(is)) return false;
    }
    return is.good();
  }
  bool Write(std::ostream& os) override {
    zad::WriteLE(os, static_cast<uint16_t>(rows_.size()));
    for (Row* r : rows_) {
      zad::WriteLE(os, static_cast<uint16_t>(r ? 0 : 1));
      if (r && !r->Write(os)) return false;
    }
    return os.good();
  }

 private:
  void Forget() {
    if (owning_)
      for (Row* r : rows_) delete r;
    rows_.clear();
  }
  std::vector<Row*> rows_;
  bool owning_;
};
