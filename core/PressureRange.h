// CPressureRange: the band of pressures a report type uses, a lower and an
// upper bound and whether they are relative pressures (p/p0) or absolute
// pressures in the stored unit (mmHg). The bounds need not be ordered: the
// range is the closed interval between them.
//
// Record (version 2): f64 lower, f64 upper, u16 relative. Version 1 had two
// more words and no flag; there the flag follows from the upper bound (at
// most 1.5 means relative).
//
// CChemStatPressureRange: the always-absolute range of the
// static-chemisorption reports (0 to 1000 mmHg by default).
#pragma once
#include <cstdint>
#include <iosfwd>

#include "core/DataContainer.h"

class CPressureRange : public CDataContainer {
 public:
  CPressureRange() = default;
  CPressureRange(double lower, double upper, uint16_t relative) : lower_(lower), upper_(upper), relative_(relative) {}

  void Reset() override;
  uint8_t GetVersion() const override { return 2; }
  bool CanReadVersion(uint8_t) const override { return false; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  virtual void SetRelative(uint16_t relative) { relative_ = relative; }
  virtual void Set(double lower, double upper, uint16_t relative);

  double GetLower() const { return lower_; }
  double GetUpper() const { return upper_; }
  void SetLower(double v) { lower_ = v; }
  void SetUpper(double v) { upper_ = v; }
  // The flag as stored.
  uint16_t IsRelative() const { return relative_; }
  bool IsAbsolute() const { return relative_ == 0; }

  // Copies the bounds and the flag, nothing of the record state.
  void Assign(const CPressureRange& o);
  // lower <= p <= upper or upper <= p <= lower; false for NaN. A bound
  // typed as a measured pressure holds that point although the point went
  // through p0 and back (0.03 stored as 0.030000000000000002).
  bool Contains(double p) const;
  // The same closed test between any two bounds, in either order.
  static bool Between(double p, double a, double b);

  // The editor binds its fields to the bounds.
  double& LowerRef() { return lower_; }
  double& UpperRef() { return upper_; }

  static void RegisterMeta();

 protected:
  double lower_ = 0;
  double upper_ = 1.0;
  uint16_t relative_ = 1;
};

class CChemStatPressureRange : public CPressureRange {
 public:
  CChemStatPressureRange() : CPressureRange(0, 1000, 0) {}

  void Reset() override;
  // The flag is always absolute, whatever is asked.
  void SetRelative(uint16_t relative) override;
  void Set(double lower, double upper, uint16_t relative) override;
};
