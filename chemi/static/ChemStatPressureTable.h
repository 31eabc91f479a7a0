// CChemStatPressureTable: the target pressures (and, in collected data, the
// measured points) of one static-chemisorption analysis: the gas-adsorption
// pressure rows with the family's report list for their point flags, two
// values per point (the point's first and second temperature, kelvin), three
// table constants, and the smoothing of an isotherm kept in its rows. The
// table works in absolute pressures only: its pressure mode is always 1.
//
// Body (version 8): the pressure-table body (u16 n, u16 0, default row, n
// rows, u16 pressure mode), 2000 first values, 2000 second values (f64
// each), then the constants a, b, c (f64). Older versions, as read:
//   1     the table body alone: no values, the constants of version 2, the
//         rows' report ids numbered from zero (880 is added to each);
//   2     the table body in its older layout, no values, constants
//         15.021, 0.3834 (0.38339999999999996), 21.3; the rows' report ids numbered from zero
//         (880 is added to each);
//   3     500 first and 500 second values (the rest 0), default constants;
//   4-5   as 3, then a, b, c (in version 4 b is stored divided by c);
//   6     as 5, then 21 retired bytes;
//   7     2000 and 2000 values, a, b, c, 21 retired bytes.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "gasads/PressureTable.h"

class CChemStatPressureTable : public CPressureTableBase {
 public:
  explicit CChemStatPressureTable(const CReportListBase* reports);
  CChemStatPressureTable(const CChemStatPressureTable& o) : CPressureTableBase(o) { Assign(o); }
  CChemStatPressureTable& operator=(const CChemStatPressureTable& o) {
    if (this != &o) Assign(o);
    return *this;
  }

  static constexpr uint16_t kMaxPoints = 2000;
  // Points whose values versions 3 to 6 kept.
  static constexpr uint16_t kOldValueCount = 500;
  static constexpr uint16_t kOldReportIdOffset = 880;
  // b is that exact double, the one next below 0.3834.
  static constexpr double kDefaultA = 15.021, kDefaultB = 0.38339999999999996, kDefaultC = 21.3;

  void Reset() override;
  uint8_t GetVersion() const override { return 8; }
  bool CanReadVersion(uint8_t v) const override { return v >= 1 && v <= 8; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  void Assign(const CPressureTableBase& o) override;

  // Always absolute pressures, whatever a file or a caller says.
  uint16_t SetPressureModeIfEmpty(uint16_t) override { return pressureMode_ = 1; }
  uint16_t GetPressureMode() const override { return 1; }
  bool IsRelativeMode() const override { return false; }
  bool HasAbsolutePressures() const override { return true; }
  bool ShowsRelativePressures() const override { return false; }
  void AfterRead() override;
  // After a read: the report ids of a version-1 or -2 table moved past 880.
  void FixUpOldRows();

  // No rows and no point temperatures; the owner's values stay.
  void Clear();
  // The rows, temperatures and values of another table, keeping this
  // table's own report types (the bits of its rows' flags follow them).
  void AssignKeepingReports(const CChemStatPressureTable& o);

  // Per point a first and a second temperature (kelvin); 0 for a point
  // that has none, and an index past the last point is ignored.
  double GetFirstTemperature(uint16_t i) const;
  double GetSecondTemperature(uint16_t i) const;
  void SetFirstTemperature(uint16_t i, double kelvin);
  void SetSecondTemperature(uint16_t i, double kelvin);
  void CopyTemperatures(const CChemStatPressureTable& o) { temperatures_ = o.temperatures_; }

  // The scalar and the pair of values the owner sets.
  void SetValues(double scalar, double first, double second);
  double GetScalar() const { return scalar_; }
  std::pair<double, double> GetValues() const { return {first_, second_}; }

  // Adds the offset to the report ids of every row and takes the flags
  // again from the ids (records that numbered their reports from zero).
  void OffsetReportIds(uint16_t offset);

  // Whether the isotherm in columns 3 (pressure) and 4 (quantity) has
  // enough points from the first with a quantity; and its smoothing: 0, or
  // the message id of the refusal with the rows unchanged.
  bool CanSmooth() const;
  uint16_t Smooth();

 private:
  std::vector<std::pair<double, double>> temperatures_;
  double scalar_ = 0, first_ = 0, second_ = 0;
};
