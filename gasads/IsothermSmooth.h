// CIsothermSmooth: smooths the low-pressure part of a measured isotherm.
// The region up to a relative pressure of 0.1 (and below the plateau, where
// the quantity reaches 0.9 of the region's last one) is read as pressure
// against quantity adsorbed, resampled on an even quantity grid through an
// Akima spline, its lowest part optionally replaced by a fitted power law
// p = 10^(s log10 q + b) + c, filtered with an 11-point window, and read back
// at the measured quantities. Points are (x pressure, y quantity adsorbed).
// The static-chemisorption smoother reuses the filter.
#pragma once
#include <cstdint>
#include <vector>

#include "core/QdPoint.h"
#include "reports/framework/PointInterpolator.h"

class CIsothermSmooth : public CPointInterpolator {
 public:
  static constexpr double kLowRegionLimit = 0.1;
  static constexpr double kPlateauFraction = 0.9;
  static constexpr double kMinimumPressure = 5e-05;
  static constexpr uint32_t kMaxResample = 1000;
  static constexpr uint32_t kMinResample = 11;
  static constexpr uint16_t kNodeLimit = 2500;
  static constexpr double kFitRegion = 0.2;
  static constexpr uint32_t kMinFitPoints = 5;
  static constexpr double kMinCorrelation = 0.2;
  static const double kFilter[11];

  CIsothermSmooth() = default;
  virtual ~CIsothermSmooth() = default;

  // 1 when the table was smoothed, else 0. The x of the points change in
  // place; non-positive pressures are shifted up to kMinimumPressure even
  // when the result then is 0.
  uint16_t Smooth(double saturationPressure, std::vector<CQdPoint>& points);
  // 1 when the lowest points of the table were replaced by a fitted power
  // law whose constant offset stays below pressureLimit, else 0 (unchanged).
  uint16_t FitLowRegion(std::vector<CQdPoint>& table, double pressureLimit);
  // Filters the x of the table in place with the window, the ends reflected
  // through the end points; with keepFirst the first five points stay.
  // Tables of fewer than 7 points are left alone (the reflections need 6).
  void WeightedSmooth(std::vector<CQdPoint>& table, bool keepFirst);

 private:
  bool BuildOnQuantity(const std::vector<CQdPoint>& points, uint32_t n);
};
