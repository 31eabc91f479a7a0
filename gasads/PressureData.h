// CPressureData: one row of every pressure table of the gas-adsorption model
// (a target point of the analysis conditions, a measured point of the
// collected data, a row of the static-chemisorption table).
//
// Columns: 0 pressure as recorded, 1 relative pressure, 2 quantity dosed,
// 3 absolute pressure, 4 quantity adsorbed, 5-9 one value per
// mass-spectrometer channel; any other index is a spare value. Only columns
// 0-2 are stored; 3-9 are filled again by the owner after a read.
//
// Exclusions: in memory one bit per position of the owning table's report
// list (positions 0-30); on disk the report-list ids of the excluding reports
// (at most 31). The table converts after every read and before every write.
//
// Row record written (version 5, little-endian, 66 + 2n bytes):
//   u8 0xE0, f64 quiet NaN, u16 5, f64 col0, f64 col1, f64 col2,
//   u16 minutes, u16 n, n x u16 ids, u8 selected, f64 start pressure,
//   f64 pressure increment, f64 dose increment, u16 equilibration interval.
// Older layouts read: A (no header), B (0xE0, u16 1) and C (0xE0, NaN, u16 v).
#pragma once
#include <array>
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "core/AdsorptionQuantities.h"
#include "core/DataContainer.h"
#include "core/PressureQuantities.h"
#include "gasads/GasAdsQuantities.h"
#include "reports/framework/ReportID.h"

class CReportListBase;

// The assignment state of a row that a table sets for all its rows: the
// list position of the report asked about, and a switch no row operation reads.
class AssignmentData {
 public:
  AssignmentData() = default;
  // The state belongs to the row object, not to its value.
  AssignmentData(const AssignmentData&) {}
  AssignmentData& operator=(const AssignmentData&) { return *this; }
  virtual ~AssignmentData() = default;
  virtual bool IsAssigned() const = 0;

  uint8_t currentReportIndex = 0;
  uint8_t assignmentSwitch = 1;
};

namespace NPressureData {
struct SData {
  std::array<double, 10> columns{};
  double spare = 0;
};
}  // namespace NPressureData

class CPressureData : public CBaseDataContainer, public AssignmentData {
 public:
  static constexpr uint8_t kMarker = 0xE0;
  static constexpr uint16_t kVersion = 5;
  static constexpr uint16_t kMaxReportIds = 31;
  // The layout a row was last read from (for tests and diagnostics).
  enum ELayout : uint8_t { kLayoutNone = 0, kLayoutA = 1, kLayoutB = 2, kLayoutC = 3 };

  // (absolute pressure, relative pressure, quantity adsorbed, quantity dosed, minutes)
  CPressureData(double absolute = 0, double relative = 0, double adsorbed = 0, double dosed = 0,
                uint16_t minutes = 0);
  CPressureData(const CPressureData& o);
  CPressureData& operator=(const CPressureData& o);
  ~CPressureData() override = default;

  virtual void InitNew();
  void Reset() override { InitNew(); }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  // The row of older table files: the record, then one selection byte.
  virtual bool ReadWithSelection(std::istream& is);

  // Column 0-9; any other index addresses the spare value.
  double& ValueRef(uint16_t index) { return index < 10 ? data_.columns[index] : data_.spare; }
  double Value(uint16_t index) const { return index < 10 ? data_.columns[index] : data_.spare; }
  bool IsBlank() const;

  bool TestFlag(uint32_t n) const { return n < 31 && (flags_ >> n) & 1u; }
  void SetFlag(uint32_t n, bool on) {
    if (n > 30) return;
    if (on)
      flags_ |= 1u << n;
    else
      flags_ &= ~(1u << n);
  }
  void CopyFlags(const CPressureData& o) { flags_ = o.flags_; }
  void SetAllFlags(bool on) { flags_ = on ? 0xFFFFFFFFu : 0u; }
  uint32_t GetFlags() const { return flags_; }
  bool IsSelected() const { return selected_ != 0; }
  void SetSelected(bool on) { selected_ = on ? 1 : 0; }

  uint16_t AddToAllItems(uint16_t delta);
  void FlagsFromReportIds(const CReportListBase& list);
  void ReportIdsFromFlags(const CReportListBase& list);
  uint16_t GetReportIdCount() const { return idCount_; }
  ReportID GetReportId(uint16_t i) const { return i < idCount_ ? ids_[i] : 0; }
  void SetReportIds(const std::vector<ReportID>& ids);

  bool IsAssigned() const override { return TestFlag(currentReportIndex); }

  // Reflection of the row and of its column values.
  static void RegisterMeta();

  uint16_t minutes = 0;
  double startPressure = 0;
  DPressureRel pressureIncrement{0.0};
  DDoseIncrement doseIncrement{0.0};
  UIEquilibrationInterval equilibrationInterval;

  ELayout GetLastLayout() const { return lastLayout_; }
  // True when the last read met more report ids than a row can hold; the
  // excess was skipped.
  bool HadExcessIds() const { return excessIds_; }

 private:
  bool ReadIds(std::istream& is, uint32_t count);
  bool ReadLayoutA(std::istream& is);

  NPressureData::SData data_;
  uint8_t selected_ = 0;
  uint16_t idCount_ = 0;
  std::array<ReportID, 31> ids_{};
  uint32_t flags_ = 0;
  ELayout lastLayout_ = kLayoutNone;
  bool excessIds_ = false;
};
