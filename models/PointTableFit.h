// CPointTableFit: the least-squares straight line y = slope * x + intercept
// through a table of points, with the standard errors of slope and intercept
// and the correlation coefficient r. The linearised isotherm reports, the
// static-chemisorption reports, isotherm smoothing and particle sizing fit
// their point tables with it.
//
// The sums are the centred sums of CNumLinRegress, so data far from the
// origin (x around 1e6 with a spread of 1e3) keep their digits, and "all x
// equal" is found exactly.
//
// Standard errors are those of ordinary least squares with the residual
// variance estimated from the points: s^2 = SSR / (n - 2),
// se(slope) = sqrt(s^2 / Cxx), se(intercept) = sqrt(s^2 (1/W + mean_x^2 / Cxx));
// with two points (or an exact fit) both are 0.
//
// A weighted fit moves only the line: its slope and intercept come from the
// weighted sums (every sum counts a point w times), while r and the two
// standard errors stay those of the unweighted fit of the same points, which
// is what the smoothing that calls it compares its candidate lines by.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "core/QdPoint.h"

class CNumLinRegress;

class CPointTableFit {
 public:
  CPointTableFit() = default;

  // Fits the points in order. False (every number 0, valid 0) for no points,
  // all x equal, or a coordinate that is not a finite number.
  bool Fit(std::span<const CQdPoint> points);
  bool FitPoints(const std::vector<CQdPoint>& points) { return Fit(std::span<const CQdPoint>(points)); }
  // First the unweighted fit (false when it fails). With as many weights as
  // points the slope and intercept are then those of the weighted fit; r and
  // the errors stay unweighted. With a different number of weights the
  // unweighted fit stands (true). Weights are taken as given, negative ones
  // too. A weighted system without a line (weight sum 0, or
  // W * Wxx - Wx^2 = 0) or a weight that is not a finite number gives false
  // and leaves the unweighted fit in place, valid.
  bool FitWeighted(std::span<const CQdPoint> points, const std::vector<double>& weights);

  double GetSlope() const { return slope; }
  double GetSlopeError() const { return slopeError; }
  double GetIntercept() const { return intercept; }
  double GetInterceptError() const { return interceptError; }
  double GetCorrelation() const { return correlation; }
  bool IsValid() const { return valid != 0; }

  double slope = 0;
  double slopeError = 0;
  double intercept = 0;
  double interceptError = 0;
  double correlation = 0;
  uint16_t valid = 0;

 private:
  void Clear();
  // The line and its statistics from the sums; n is the number of points
  // that count for the residual variance.
  bool Solve(const CNumLinRegress& sums, int64_t n);
};
