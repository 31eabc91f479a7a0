#include "porosimetry/reports/CurveFits.h"

#include <algorithm>
#include <cmath>

uint16_t CQuadraticFit::Fit(const std::vector<double>& x, const std::vector<double>& y) {
  const size_t n = x.size();
  if (n < kMinPoints || y.size() != n) return status = kTooFewPoints;
  // Pressures reach 61000 psia, so the raw sums of x^4 reach 1e19 per point
  // and the raw normal equations lose every digit of the small coefficients.
  // The fit is made in t = (x - m) / s, t within [-1, 1], and mapped back.
  double lo = x[0], hi = x[0], m = 0;
  for (double v : x) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    m += v;
  }
  m /= static_cast<double>(n);
  const double s = (hi - lo) * 0.5;
  if (!(s > 0) || !std::isfinite(s) || !std::isfinite(m)) return status = kSingular;
  double N[3][4] = {};
  for (size_t i = 0; i < n; ++i) {
    const double t = (x[i] - m) / s;
    const double p[3] = {1, t, t * t};
    for (int r = 0; r < 3; ++r) {
      for (int k = 0; k < 3; ++k) N[r][k] += p[r] * p[k];
      N[r][3] += -y[i] * p[r];
    }
  }
  // Gaussian elimination with partial pivoting; a pivot that is tiny
  // against the matrix' scale means the points do not fix a parabola.
  double scale = 0;
  for (int r = 0; r < 3; ++r) scale = std::max(scale, std::fabs(N[r][r]));
  for (int col = 0; col < 3; ++col) {
    int best = col;
    for (int r = col + 1; r < 3; ++r)
      if (std::fabs(N[r][col]) > std::fabs(N[best][col])) best = r;
    if (!(std::fabs(N[best][col]) > scale * 1e-10)) return status = kSingular;
    if (best != col)
      for (int k = 0; k < 4; ++k) std::swap(N[col][k], N[best][k]);
    for (int r = col + 1; r < 3; ++r) {
      const double f = N[r][col] / N[col][col];
      for (int k = col; k < 4; ++k) N[r][k] -= f * N[col][k];
    }
  }
  double q[3];
  for (int r = 2; r >= 0; --r) {
    double v = N[r][3];
    for (int k = r + 1; k < 3; ++k) v -= N[r][k] * q[k];
    q[r] = v / N[r][r];
  }
  if (!std::isfinite(q[0]) || !std::isfinite(q[1]) || !std::isfinite(q[2])) return status = kSingular;
  // q0 + q1 (x - m)/s + q2 (x - m)^2/s^2 in powers of x.
  const double u = m / s;
  c = q[2] / (s * s);
  b = q[1] / s - 2 * q[2] * u / s;
  a = q[0] - q[1] * u + q[2] * u * u;
  return status = kFitted;
}

void CPowerLawFit::Fit(const std::vector<double>& x, const std::vector<double>& y, double offset) {
  regression.Reset(CNumLinRegress::kLine);
  for (size_t i = 0; i < x.size(); ++i) {
    const double yi = i < y.size() ? y[i] : 0.0;
    if (x[i] - offset > 0 && yi > 0) regression.Add(std::log(x[i] - offset), std::log(yi));
  }
  x0 = offset;
}

double CPowerLawFit::Evaluate(double x) const {
  if (x <= x0) return 0;
  return std::exp(regression.Intercept() + regression.Slope() * std::log(x - x0));
}
