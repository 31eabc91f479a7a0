// CChemStatPressureTable: the target pressures (and, in collected data, the
// measured points) of one static-chemisorption analysis: the gas-adsorption
// pressure rows with the family's report list for their point flags, plus
// the smoothing of an isotherm kept in its rows.
//
// Body (version 1): the pressure-table body (u16 n, u16 0, default row,
// n rows, u16 pressure mode), u16 t, t x (f64 first, f64 second point
// temperature, kelvin), f64 scalar, f64 first value, f64 second value.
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

  void Reset() override;
  uint8_t GetVersion() const override { return 1; }
  bool CanReadVersion(uint8_t v) const override { return v == 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  void Assign(const CPressureTableBase& o) override;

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
