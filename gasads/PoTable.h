// The two small point tables of the collected data: the Po table (saturation
// pressures, each with the 16-bit key the sample model gives it) and the
// pressure-time table of the quasi-equilibrium free space (amount and
// pressure per whole minute of elapsed time), with their report tables.
//
// PoTable record (version 1): u16 count, u16 0 (ignored when read), the
// default row, then the rows; a row is f64 value, u16 key (10 bytes).
// CQuasiPavruneTable record (version 1): u16 count, u16 0, the default point,
// then the points; a point is f64 amount, f64 pressure, u16 minutes (18
// bytes). A short body keeps the rows read so far; the failing row and those
// after it hold the default row.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "core/DataContainer.h"

class CReportDataItemBase;
class CReportPageData;

// One measured Po: the value (mmHg) and its key, the elapsed whole minutes.
class PoPoint : public CBaseDataContainer {
 public:
  static constexpr size_t kBytes = 10;
  enum : unsigned short { IDS_META_VALUE = 3514, IDS_META_KEY = 3545 };
  static void RegisterMeta();
  PoPoint() = default;
  PoPoint(double value, uint16_t key) : po(value), minutes(key) {}
  PoPoint(const PoPoint& o) : CBaseDataContainer(), po(o.po), minutes(o.minutes) {}
  PoPoint& operator=(const PoPoint& o) {
    po = o.po;
    minutes = o.minutes;
    return *this;
  }
  void Reset() override { po = 0, minutes = 0; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  bool operator==(const PoPoint& o) const { return po == o.po && minutes == o.minutes; }

  double po = 0;
  uint16_t minutes = 0;
};

class PoTable : public CDataContainer {
 public:
  static constexpr size_t kRowBytes = PoPoint::kBytes;
  enum : unsigned { IDS_TITLE = 6370, IDS_KEY = 6371, IDS_VALUE = 6372 };

  // An empty table: Reset removes every row.
  void Reset() override { rows_.clear(); }
  uint8_t GetVersion() const override { return 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  size_t GetCount() const { return rows_.size(); }
  bool IsEmpty() const { return rows_.empty(); }
  const PoPoint& GetRow(size_t i) const { return i < rows_.size() ? rows_[i] : prototype_; }
  void Add(const PoPoint& p) { rows_.push_back(p); }
  // Row index becomes (value, key); a table too short first grows to index + 1
  // rows of the default row.
  void SetAt(size_t index, double value, uint16_t key);
  bool RemoveAt(size_t i);
  void RemoveAll() { rows_.clear(); }
  size_t SetCount(size_t n);
  const std::vector<PoPoint>& Rows() const { return rows_; }
  bool operator==(const PoTable& o) const { return rows_ == o.rows_ && prototype_ == o.prototype_; }

  // A titled three-column table after `after`: row number from 1, key and
  // Po in the user's pressure unit. An empty table gives the titled table
  // without rows.
  CReportDataItemBase* AddReportTable(CReportPageData* page, CReportDataItemBase* after, bool showTitle) const;

 private:
  PoPoint prototype_;
  std::vector<PoPoint> rows_;
};

// One row of the quasi-equilibrium table: amount, absolute pressure (mmHg)
// and elapsed whole minutes. A new point holds 760 mmHg.
class CQuasiPavrunePoint : public CBaseDataContainer {
 public:
  static constexpr size_t kBytes = 18;
  CQuasiPavrunePoint() = default;
  CQuasiPavrunePoint(double a, double p, uint16_t m) : amount(a), pressure(p), minutes(m) {}
  CQuasiPavrunePoint(const CQuasiPavrunePoint& o)
      : CBaseDataContainer(), amount(o.amount), pressure(o.pressure), minutes(o.minutes) {}
  CQuasiPavrunePoint& operator=(const CQuasiPavrunePoint& o) {
    amount = o.amount;
    pressure = o.pressure;
    minutes = o.minutes;
    return *this;
  }
  void Reset() override { amount = 0, pressure = 760.0, minutes = 0; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  bool operator==(const CQuasiPavrunePoint& o) const {
    return amount == o.amount && pressure == o.pressure && minutes == o.minutes;
  }

  double amount = 0;
  double pressure = 760.0;
  uint16_t minutes = 0;
};

// Kept in ascending minutes by its filler.
class CQuasiPavruneTable : public CDataContainer {
 public:
  enum : unsigned { IDS_TITLE = 7129, IDS_KEY = 7130, IDS_PRESSURE = 7131, IDS_AMOUNT = 7132 };

  void Reset() override;  // every point to its defaults; the count stays
  uint8_t GetVersion() const override { return 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  size_t GetCount() const { return points_.size(); }
  bool IsEmpty() const { return points_.empty(); }
  const CQuasiPavrunePoint& GetPoint(size_t i) const { return i < points_.size() ? points_[i] : prototype_; }
  CQuasiPavrunePoint& GetPointRef(size_t i) { return i < points_.size() ? points_[i] : prototype_; }
  void Add(const CQuasiPavrunePoint& p) { points_.push_back(p); }
  bool RemoveAt(size_t i);
  void RemoveAll() { points_.clear(); }
  size_t SetSize(size_t n);
  bool operator==(const CQuasiPavruneTable& o) const { return points_ == o.points_ && prototype_ == o.prototype_; }

  // The first point whose minutes are not below the key, else the last
  // point; an empty table gives 0.
  double GetPressureAt(uint16_t minutes) const;
  double GetAmountAt(uint16_t minutes) const;
  double PressureAt(uint16_t minutes) const { return GetPressureAt(minutes); }
  double AmountAt(uint16_t minutes) const { return GetAmountAt(minutes); }

  // A titled four-column table after `after` (row number from 0, key,
  // pressure, amount); `after` itself when the table is empty.
  CReportDataItemBase* AddReportTable(CReportPageData* page, CReportDataItemBase* after, bool showTitle) const;

 private:
  const CQuasiPavrunePoint* PointAt(uint16_t minutes) const;
  CQuasiPavrunePoint prototype_;
  std::vector<CQuasiPavrunePoint> points_;
};
