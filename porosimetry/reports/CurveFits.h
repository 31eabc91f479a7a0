// Two small curve fits of the porosimetry reports: a least-squares parabola
// -(a + b x + c x^2) for a compressible sample's volume against pressure,
// and a straight line in log-log coordinates for power laws.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "models/NumLinRegress.h"

class CQuadraticFit {
 public:
  enum EStatus : uint16_t { kNotComputed = 17, kFitted = 4, kTooFewPoints = 33, kSingular = 49 };
  static constexpr size_t kMinPoints = 7;

  // Fewer than seven points or vectors of unequal length: 33; equations
  // that do not determine three coefficients: 49. The coefficients are left
  // as they were unless the fit succeeds.
  uint16_t Fit(const std::vector<double>& x, const std::vector<double>& y);
  double Evaluate(double x) const { return -(x * b + a + x * c * x); }

  double a = 0, b = 0, c = 0;
  uint16_t status = kNotComputed;
};

class CPowerLawFit {
 public:
  // y = exp(intercept + slope ln(x - x0)) for x > x0, from the points with
  // x - x0 > 0 and y > 0.
  void Fit(const std::vector<double>& x, const std::vector<double>& y, double offset);
  double Evaluate(double x) const;
  const CNumLinRegress& GetRegression() const { return regression; }

  double x0 = 0;
  CNumLinRegress regression{CNumLinRegress::kLine};
};
