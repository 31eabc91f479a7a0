#include "particle/PeakFindingOptions.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "core/StreamUtil.h"

namespace NPartlib {

void CPeakFindingOptions::Reset() {
  useSizeRanges_ = 0;
  rangeMode_ = 0;
  minimumPeak_.SetValue(5.0);
  minimumValley_ = 5.0;
  rangeCount_ = 0;
  first_.fill(0.0);
  second_.fill(0.0);
}

bool CPeakFindingOptions::Read(std::istream& is) {
  uint32_t use = 0, mode = 0;
  double peak = 0, valley = 0;
  uint16_t count = 0;
  std::array<double, kMaxRanges> first{}, second{};
  if (!zad::ReadLE(is, use) || !zad::ReadLE(is, peak) || !zad::ReadLE(is, valley) || !zad::ReadLE(is, mode) ||
      !zad::ReadLE(is, count))
    return false;
  // A bound that is no number is none (0).
  for (auto* bounds : {&first, &second})
    for (double& v : *bounds) {
      if (!zad::ReadLE(is, v)) return false;
      if (!std::isfinite(v)) v = 0.0;
    }
  // A count beyond the ten slots uses the ten.
  useSizeRanges_ = use;
  rangeMode_ = mode;
  minimumPeak_.SetValue(std::isfinite(peak) ? peak : 5.0);
  minimumValley_ = std::isfinite(valley) ? valley : 5.0;
  rangeCount_ = count;
  first_ = first;
  second_ = second;
  return true;
}

bool CPeakFindingOptions::Write(std::ostream& os) {
  zad::WriteLE(os, useSizeRanges_);
  zad::WriteLE(os, minimumPeak_.GetValue());
  zad::WriteLE(os, minimumValley_);
  zad::WriteLE(os, rangeMode_);
  zad::WriteLE(os, rangeCount_);
  for (double v : first_) zad::WriteLE(os, v);
  for (double v : second_) zad::WriteLE(os, v);
  return os.good();
}

double CPeakFindingOptions::AsSize(double bound) const {
  if (rangeMode_ != 1) return bound;
  return bound > 0 ? std::cbrt(6.0 * bound / 3.14159265358979323846) : 0.0;
}

double CPeakFindingOptions::GetRangeStart(unsigned i) const { return i < kMaxRanges ? AsSize(first_[i]) : 0.0; }
double CPeakFindingOptions::GetRangeEnd(unsigned i) const { return i < kMaxRanges ? AsSize(second_[i]) : 0.0; }

void CPeakFindingOptions::SetRange(unsigned i, double first, double second) {
  if (i >= kMaxRanges) return;
  first_[i] = first;
  second_[i] = second;
}

}  // namespace NPartlib
