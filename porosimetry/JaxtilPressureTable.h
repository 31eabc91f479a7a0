// The pressure points of a porosimetry analysis: the rows the porosimeter
// measures at, the fill pressure of the penetrometer and the last row of the
// low-pressure port. Also the scan-segment rows of older condition records
// and their conversion into per-row scan rates.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "core/DataContainer.h"
#include "porosimetry/PoroQuantities.h"

class CPressureEntry : public CDataContainer {
 public:
  CPressureEntry() = default;
  explicit CPressureEntry(double pressure) { Pressure.SetValue(pressure); }

  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  DJaxtilPressureIncrement PressureIncrement;
  UPointsPerDecade PointsPerDecade;
  DJaxtilPressure Pressure;
  DSpecificIntVol SpecificIntrusionVolume;
  DPressScanRate PressureScanRate;
  DIntrScanRate IntrusionScanRate;
};

// One scan segment of older files: the segment runs up to UpperPressure.
struct SScanEntry {
  double UpperPressure = 0;
  double Rate = 0;
  uint16_t PointsPerDecade = 0;
};

// The read-only scan table of older condition records: version byte 1, u16
// count, the template row, then the rows (18 bytes each).
class CScanTable : public CDataContainer {
 public:
  void Reset() override;
  bool Read(std::istream& is) override;
  // Never written: the program stores per-row rates instead.
  bool Write(std::ostream& os) override;

  SScanEntry Template;
  std::vector<SScanEntry> Rows;
};

class CJaxtilPressureTable : public CDataContainer {
 public:
  CJaxtilPressureTable();

  void Reset() override;
  uint8_t GetVersion() const override { return 2; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  size_t GetCount() const { return rows_.size(); }
  // An index at or past the count answers the template row.
  CPressureEntry& GetAt(size_t i) { return i < rows_.size() ? rows_[i] : template_; }
  const CPressureEntry& GetAt(size_t i) const { return i < rows_.size() ? rows_[i] : template_; }
  CPressureEntry& GetTemplate() { return template_; }
  void Append(const CPressureEntry& row) { rows_.push_back(row); }
  // False (nothing inserted) when i is past the count.
  bool InsertAt(size_t i, const CPressureEntry& row);
  bool RemoveAt(size_t i);
  void Resize(size_t count) { rows_.resize(count, template_); }
  void Clear() { rows_.clear(); }

  // Turns the scan segments of an older record into per-row scan rates of
  // the high-pressure rows.
  void ConvertScanTables(const CScanTable& pressureScan, const CScanTable& intrusionScan, uint16_t scanningFlag,
                         uint16_t scanMode);

  DFillPressure FillPressure;
  uint16_t LastLowPressureIndex = 0;

 private:
  bool ReadV1(std::istream& is);
  CPressureEntry template_;
  std::vector<CPressureEntry> rows_;
};
