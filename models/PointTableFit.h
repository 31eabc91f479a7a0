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
// Weighted fits take the weights as relative precisions (1/sigma^2 up to a
// common factor): every sum counts a point w times and s^2 is the weighted
// residual sum over (points with a positive weight - 2), the estimator of
// numpy.polyfit(x, y, 1, w=sqrt(w), cov=True) and of weighted least squares
// in general. All weights 1 give the unweighted numbers; a point of weight 0
// counts as absent.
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
  // points the line, its errors and r are then those of the weighted fit;
  // with a different number of weights the unweighted fit stands (true). A
  // weight that is negative or not finite, a weight sum of 0 or a weighted
  // system without a line (one weighted x only) gives false and valid 0.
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
