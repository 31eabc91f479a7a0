// How the peaks of a distribution are found: automatically (peaks below a
// share of the distribution dropped, maxima separated only by a shallow
// valley merged) or one peak per user size range, the ranges given as sizes
// or as particle volumes.
#pragma once
#include <array>
#include <cstdint>
#include <iosfwd>

#include "core/DataContainer.h"
#include "particle/ParticleQuantities.h"

namespace NPartlib {

class CPeakFindingOptions : public CDataContainer {
 public:
  static constexpr uint8_t kVersion = 1;
  static constexpr unsigned kMaxRanges = 10;

  CPeakFindingOptions() { Reset(); }
  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  // All ten bounds of both arrays are stored, whatever the count.
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  bool IsAutomatic() const { return useSizeRanges_ == 0; }
  void SetUseSizeRanges(bool on) { useSizeRanges_ = on ? 1 : 0; }
  bool AreRangesVolumes() const { return rangeMode_ == 1; }
  void SetRangeMode(uint32_t mode) { rangeMode_ = mode; }
  double GetMinimumPeakPercent() const { return minimumPeak_.GetValue(); }
  void SetMinimumPeakPercent(double percent) { minimumPeak_.SetValue(percent); }
  double GetMinimumValleyPercent() const { return minimumValley_; }
  void SetMinimumValleyPercent(double percent) { minimumValley_ = percent; }
  unsigned GetRangeCount() const { return rangeCount_ < kMaxRanges ? rangeCount_ : kMaxRanges; }
  // Bounds as sizes: a volume V is the diameter of its sphere, (6V/π)^(1/3).
  double GetRangeStart(unsigned i) const;
  double GetRangeEnd(unsigned i) const;
  // The stored bounds.
  void SetRange(unsigned i, double first, double second);
  double GetStoredFirst(unsigned i) const { return i < kMaxRanges ? first_[i] : 0.0; }
  double GetStoredSecond(unsigned i) const { return i < kMaxRanges ? second_[i] : 0.0; }
  const DPartPercentMinimum& GetMinimumPeakQuantity() const { return minimumPeak_; }
  DPartPercentMinimum& MinimumPeakRef() { return minimumPeak_; }
  void SetRangeCount(uint16_t count) { rangeCount_ = count; }

 private:
  double AsSize(double bound) const;

  uint32_t useSizeRanges_ = 0;
  uint32_t rangeMode_ = 0;
  DPartPercentMinimum minimumPeak_;
  double minimumValley_ = 5.0;
  uint16_t rangeCount_ = 0;
  std::array<double, kMaxRanges> first_{};
  std::array<double, kMaxRanges> second_{};
};

}  // namespace NPartlib
