// The heating program of a sample preparation: at most five steps, each with
// a soak temperature (degrees Celsius), one ramp rate per kind of degas unit
// and a soak time. The table's degas-unit type picks the ramp-rate column in
// use; it is not stored, so the same steps serve every unit.
#pragma once
#include <array>
#include <cstdint>
#include <iosfwd>

#include "core/DataContainer.h"
#include "core/FormattedNumeric.h"
#include "gasads/GasAdsQuantities.h"
#include "gasads/GasAdsStartup.h"

class CReportDataItemBase;
class CReportPageData;

// Ramp rates of the preparation units (degrees per minute).
const CFmtNum& PrepRampRateFmt();
class DPrepRampRate : public TFormattedNumeric<double> {
 public:
  DPrepRampRate() : TFormattedNumeric<double>(&PrepRampRateFmt()) {}
  explicit DPrepRampRate(double v) : TFormattedNumeric<double>(&PrepRampRateFmt(), v) {}
};
const CFmtNum& DraveltRampRateFmt();
class DDraveltRampRate : public TFormattedNumeric<double> {
 public:
  DDraveltRampRate() : TFormattedNumeric<double>(&DraveltRampRateFmt()) {}
  explicit DDraveltRampRate(double v) : TFormattedNumeric<double>(&DraveltRampRateFmt(), v) {}
};
// The whole-number ramp rate of the oldest stored steps.
const CFmtNum& RampRate16Fmt();
class UIRampRate : public TFormattedNumeric<uint16_t> {
 public:
  UIRampRate() : TFormattedNumeric<uint16_t>(&RampRate16Fmt()) {}
  explicit UIRampRate(uint16_t v) : TFormattedNumeric<uint16_t>(&RampRate16Fmt(), v) {}
};

enum EDegasUnitType : uint16_t {
  DegasUnitDravelt = 0,
  DegasUnitOvk = 1,
  DegasUnitOvkSteps = 2,
  DegasUnitHeatingMantle = 3,
  DegasUnitPrep = 4,
};

enum : unsigned {
  IDS_DEGAS_STEP_COL_NUMBER = 8325,
  IDS_DEGAS_STEP_COL_TEMP = 8326,
  IDS_DEGAS_STEP_COL_RATE = 8327,
  IDS_DEGAS_STEP_COL_TIME = 8328,
  // 3464 and 3466 are other records' texts: the step count and the steps
  // have labels of their own.
  IDS_META_DEGAS_COUNT = 8678,
  IDS_META_DEGAS_STEPS = 8679,
  IDS_META_DEGAS_RAMP = 8665,
  IDS_META_DEGAS_SOAK_TEMP = 8666,
  IDS_META_DEGAS_SOAK_TIME = 8673,
  IDS_META_DEGAS_TABLE = 8677,
};

// The range test of a degas temperature at display precision, done in the
// stored unit (degrees Celsius) so that it does not depend on the user's unit.
bool IsInStoredRange(const CFmtNum& fmt, double value);
// A soak temperature outside the limits brought onto the nearer one.
double ClampSoakTemp(double celsius);

class CDegasTableEntry : public CDataContainer {
 public:
  static constexpr uint8_t kVersion = 5;
  CDegasTableEntry() = default;
  ~CDegasTableEntry() override = default;

  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // The ramp rate of the column the unit type selects (any type above 4:
  // the Ovk column).
  TFormattedNumeric<double>& RampRateFor(uint16_t unitType);
  const TFormattedNumeric<double>& RampRateFor(uint16_t unitType) const;

  DSoakTemp SoakTemp;
  DDraveltRampRate DraveltRampRate;
  DOvkRampRate OvkRampRate;
  DHeatingMantleRampRate HeatingMantleRampRate;
  DPrepRampRate PrepRampRate;
  UISoakTime SoakTime;
};

class CDegasTable : public CDataContainer {
 public:
  static constexpr uint8_t kVersion = 3;
  static constexpr uint16_t kMaxSteps = 5;

  explicit CDegasTable(uint16_t unitType = DegasUnitDravelt) : UnitType(unitType) {}
  CDegasTable(const CDegasTable& o) : CDataContainer(o) { *this = o; }
  CDegasTable& operator=(const CDegasTable& o);
  ~CDegasTable() override = default;

  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // No bound check: callers stay below GetCount().
  CDegasTableEntry& EntryAt(uint16_t n) { return Entries[n]; }
  const CDegasTableEntry& EntryAt(uint16_t n) const { return Entries[n]; }
  // Requires a count below five; false (and nothing changed) otherwise.
  bool Insert(const CDegasTableEntry& step, uint16_t n);
  // The step n out; the later ones move down. False when n is not in use.
  bool RemoveAt(uint16_t n);
  void RemoveAll() { Count = 0; }
  uint16_t GetCount() const { return Count; }
  uint16_t GetUnitType() const { return UnitType; }
  void SetUnitType(uint16_t type) { UnitType = type; }
  // The steps go to a unit that takes ramp rates only from lo to hi (in
  // the stored unit): the step editors offer no more than that. Held by
  // this table only, never stored nor copied.
  void LimitRampRates(double lo, double hi) {
    rampLow_ = lo;
    rampHigh_ = hi;
  }
  bool HasRampLimits() const { return rampHigh_ > rampLow_; }
  double GetRampLow() const { return rampLow_; }
  double GetRampHigh() const { return rampHigh_; }

  // The step table of a report page, placed after the given item; returns its item.
  CReportDataItemBase* AddReportTable(CReportPageData* page, CReportDataItemBase* after, const CStr& title) const;

  // Reflection: the table and its steps (all five, in use or not).
  static void RegisterMeta();

  uint16_t Count = 0;
  CDegasTableEntry Entries[kMaxSteps];
  uint16_t UnitType;

 private:
  double rampLow_ = 0, rampHigh_ = 0;
};
