#include "particle/ParticleScales.h"

#include <cmath>
#include <vector>

#include "core/QdPoint.h"
#include "reports/framework/PointInterpolator.h"

namespace NPartlib {

namespace {

constexpr double kPositiveZ[49] = {0.03, 0.05, 0.08, 0.10, 0.13, 0.15, 0.18, 0.20, 0.23, 0.25, 0.28, 0.31, 0.33,
                                   0.36, 0.39, 0.44, 0.47, 0.50, 0.52, 0.55, 0.58, 0.61, 0.64, 0.67, 0.71, 0.74,
                                   0.77, 0.81, 0.84, 0.88, 0.92, 0.95, 0.99, 1.04, 1.08, 1.13, 1.18, 1.23, 1.28,
                                   1.34, 1.41, 1.48, 1.56, 1.65, 1.75, 1.88, 2.05, 2.33, 2.88};

// The 99 points (fraction, z): each fraction is the standard-normal
// distribution at z in percent rounded to two decimals.
const std::vector<CQdPoint>& ProbabilityPoints() {
  static const std::vector<CQdPoint> points = [] {
    std::vector<double> z;
    for (int k = 48; k >= 0; --k) z.push_back(-kPositiveZ[k]);
    z.push_back(0.0);
    for (double v : kPositiveZ) z.push_back(v);
    std::vector<CQdPoint> out;
    for (double v : z) {
      const double percent = std::round(100.0 * 0.5 * std::erfc(-v / std::sqrt(2.0)) * 100.0) / 100.0;
      out.emplace_back(percent / 100.0, v);
    }
    return out;
  }();
  return points;
}

CPointInterpolator& ProbabilityCurve() {
  static CPointInterpolator curve = [] {
    CPointInterpolator c;
    const std::vector<CQdPoint>& p = ProbabilityPoints();
    c.Build(p, static_cast<uint16_t>(p.size()), 0, 0, false, false, 2500);
    return c;
  }();
  return curve;
}

}  // namespace

double PhiSize(double diameter) { return diameter > 0 ? -std::log(diameter / 1000.0) / std::log(2.0) : -20.0; }

double GetMinProbabilityFraction() { return ProbabilityPoints().front().x; }
double GetMaxProbabilityFraction() { return ProbabilityPoints().back().x; }

DProbability FractionToProbability(double fraction) {
  double z = 0;
  if (!(fraction > GetMinProbabilityFraction())) {
    z = ProbabilityPoints().front().y;
  } else if (fraction >= GetMaxProbabilityFraction()) {
    z = ProbabilityPoints().back().y;
  } else {
    z = ProbabilityCurve().Interpolate(fraction);
  }
  DProbability q;
  q.SetValue(z);
  return q;
}

double RosinRammlerValue(double fraction) {
  double inverse = fraction < 0.0001 ? 10000.0 : 1.0 / fraction;
  if (fraction >= 1.0) inverse = 1.000010000100001;
  return std::log10(std::log10(inverse));
}

}  // namespace NPartlib
