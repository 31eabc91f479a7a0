#include "models/PointTableFit.h"

#include <algorithm>
#include <cmath>

#include "models/NumLinRegress.h"

void CPointTableFit::Clear() {
  slope = slopeError = intercept = interceptError = correlation = 0;
  valid = 0;
}

bool CPointTableFit::Solve(const CNumLinRegress& sums, int64_t n) {
  const double cxx = sums.Cxx();
  // D = W * Cxx: both are exactly 0 when every x is the same. A D that
  // rounding made negative has no line either.
  if (!(sums.D() > 0) || !(cxx > 0)) {
    Clear();
    return false;
  }
  const double cyy = std::max(0.0, sums.Cyy());
  const double cxy = sums.Cxy();
  slope = sums.Slope();
  intercept = sums.Intercept();
  correlation = cyy > 0 ? std::clamp(cxy / (std::sqrt(cxx) * std::sqrt(cyy)), -1.0, 1.0) : 0.0;
  slopeError = interceptError = 0;
  if (n > 2) {
    // Residual sum of squares of the fitted line, from the centred sums.
    const double ssr = std::max(0.0, cyy - cxy * (cxy / cxx));
    const double s2 = ssr / static_cast<double>(n - 2);
    const double vSlope = s2 / cxx;
    if (vSlope > 0) slopeError = std::sqrt(vSlope);
    const double mx = sums.MeanX();
    const double vIntercept = (1.0 / sums.GetWeightSum() + mx * (mx / cxx)) * s2;
    if (vIntercept > 0) interceptError = std::sqrt(vIntercept);
  }
  if (!std::isfinite(slope) || !std::isfinite(intercept) || !std::isfinite(slopeError) ||
      !std::isfinite(interceptError) || !std::isfinite(correlation)) {
    // Sums that overflowed: no number of this fit can be trusted.
    Clear();
    return false;
  }
  valid = 1;
  return true;
}

bool CPointTableFit::Fit(std::span<const CQdPoint> points) {
  Clear();
  if (points.empty()) return false;
  CNumLinRegress sums(CNumLinRegress::kLine);
  for (const CQdPoint& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    sums.Add(p.x, p.y);
  }
  return Solve(sums, static_cast<int64_t>(points.size()));
}

bool CPointTableFit::FitWeighted(std::span<const CQdPoint> points, const std::vector<double>& weights) {
  if (!Fit(points)) return false;
  if (weights.size() != points.size()) return true;
  CNumLinRegress sums(CNumLinRegress::kLine);
  for (size_t i = 0; i < points.size(); ++i) {
    if (!std::isfinite(weights[i])) return false;
    sums.Add(points[i].x, points[i].y, weights[i]);
  }
  // The shifted sums make D exactly 0 when the weighted points share one x.
  if (sums.GetWeightSum() == 0 || sums.D() == 0) return false;
  const double s = sums.Slope(), b = sums.Intercept();
  if (!std::isfinite(s) || !std::isfinite(b)) return false;
  slope = s;
  intercept = b;
  valid = 1;
  return true;
}
