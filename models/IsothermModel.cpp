#include "models/IsothermModel.h"

#include <algorithm>
#include <cmath>

#include "models/NumLinRegress.h"
#include "models/NumMatrix.h"
#include "models/NumSVD.h"

namespace NIsothermModel {

double L(double u) { return u > 0.0 ? std::log(u) : 1e-9; }

double SolveMonotone(double target, double x0, const std::function<double(double)>& f) {
  if (!(target > 0.0)) return -1.0;
  const double tol = 1e-4 * target;
  double lo = x0, hi = x0;
  const double f0 = f(x0);
  if (std::fabs(f0 - target) < tol) return x0;
  if (f0 > target) {
    int i = 0;
    do {
      if (++i > 20) return -1.0;
      lo *= 0.1;
    } while (f(lo) > target);
  } else {
    int i = 0;
    double fhi = f0;
    do {
      if (++i > 20) return -1.0;
      hi *= 10.0;
      fhi = f(hi);
    } while (fhi < target);
    if (std::fabs(fhi - target) < tol) return hi;
  }
  // A tolerance of 1 or more is no tolerance for a bisection to meet.
  if (tol >= 1.0) return 0.0;
  double mid = lo;
  for (int i = 0; i < 2000; ++i) {
    mid = 0.5 * (lo + hi);
    // The bracket cannot shrink any further in floating point: a function
    // that never comes within the tolerance (an integrated one, a flat
    // stretch) has no root to give here.
    if (mid == lo || mid == hi) return -1.0;
    const double d = target - f(mid);
    if (std::fabs(d) <= tol) return mid > 0.0 ? mid : 0.0;
    if (d > 0.0) lo = mid;
    else hi = mid;
  }
  return -1.0;
}

std::pair<double, double> CLoadingModel::SpreadingPressureRange(double pLow, double pHigh) const {
  return {std::min(ReducedSpreadingPressure(pLow), 1e-6), ReducedSpreadingPressure(pHigh)};
}

bool CLoadingModel::SolveForSpreadingPressure(double target, double& p, double& n) const {
  const double r = SolveMonotone(target, p, [this](double x) { return ReducedSpreadingPressure(x); });
  if (!(r > 0.0)) return false;
  p = r;
  n = LoadingAt(p);
  return true;
}

double CLoadingModel::IntegrateSpreadingPressure(double p) const {
  auto F = [this](double t) { return t > 0.0 ? LoadingAt(t) / t : 0.0; };
  double s = 0.5 * p * F(p);
  double previous = -1e30;
  int a = 1;
  for (int i = 2; i <= 15; ++i) {
    const double h = p / a;
    double sum = 0.0;
    for (int j = 0; j < a; ++j) sum += F(h / 2 + j * h);
    s = 0.5 * (s + h * sum);
    if (std::fabs(s - previous) < 1e-6 * std::fabs(previous)) return s;
    if (s == 0.0 && previous == 0.0 && i > 6) return s;
    previous = s;
    a *= 2;
  }
  return s;
}

bool CLoadingModel::Fit(const PointList& points, std::vector<SCurveFitParam>& params,
                        const CurveFitModel& model) {
  std::vector<SCurveFitPoint> data;
  for (const auto& pt : points) data.push_back({pt.p, pt.n, 1.0});
  CCurveFitter fitter(data, params, model);
  fitStatus_ = fitter.GetStatus();
  // A fit that never accepted a step still holds its start values: those are
  // no fit, and the page says so as for any other fit that did not converge.
  return fitStatus_ == CCurveFitter::Converged;
}

// --- Langmuir --------------------------------------------------------------

CLangmuir::CLangmuir(const PointList& points) {
  if (points.size() < 2) {
    state_ = 1;
    return;
  }
  CNumLinRegress reg;
  for (const auto& pt : points)
    if (pt.n != 0.0) reg.Add(pt.p, pt.p / pt.n);
  reg.ScaleByResidualVariance();
  const double slope = reg.Slope(), intercept = reg.Intercept();
  if (slope == 0.0) {
    state_ = 2;
    return;
  }
  if (intercept == 0.0) {
    state_ = 3;
    return;
  }
  b = slope / intercept;
  Q = 1.0 / slope;
  relativeErrorQ = std::sqrt(reg.SlopeErrorFactor()) / slope;
  state_ = 4;
}

double CLangmuir::LoadingAt(double p) const {
  const double d = 1.0 + b * p;
  return d == 0.0 ? 0.0 : b * Q * p / d;
}

// --- dual-site Langmuir -------------------------------------------------------

double CDualSiteLangmuir::Function(double x, std::vector<SCurveFitParam>& p) {
  if (p.size() != 4) return 0.0;
  const double Q1 = p[0].value, b1 = p[1].value, Q2 = p[2].value, b2 = p[3].value;
  const double d1 = 1.0 + b1 * x, d2 = 1.0 + b2 * x;
  p[0].derivative = d1 != 0.0 ? b1 * x / d1 : 0.0;
  p[1].derivative = d1 != 0.0 ? Q1 * x / (d1 * d1) : 0.0;
  p[2].derivative = d2 != 0.0 ? b2 * x / d2 : 0.0;
  p[3].derivative = d2 != 0.0 ? Q2 * x / (d2 * d2) : 0.0;
  if (x <= 0.0) return 0.0;
  return (d1 != 0.0 ? Q1 * b1 * x / d1 : 0.0) + (d2 != 0.0 ? Q2 * b2 * x / d2 : 0.0);
}

CDualSiteLangmuir::CDualSiteLangmuir(const PointList& points) {
  if (points.size() < 2) return;
  const double nLast = points.back().n;
  std::vector<SCurveFitParam> p = {{nLast, true, 0}, {0.5, true, 0}, {nLast / 10, true, 0},
                                   {0.5, true, 0}};
  if (!Fit(points, p, Function)) return;
  Q1 = p[0].value;
  b1 = p[1].value;
  Q2 = p[2].value;
  b2 = p[3].value;
  state_ = 2;
}

double CDualSiteLangmuir::LoadingAt(double p) const {
  if (p <= 0.0) return 0.0;
  const double d1 = 1.0 + b1 * p, d2 = 1.0 + b2 * p;
  return (d1 != 0.0 ? Q1 * b1 * p / d1 : 0.0) + (d2 != 0.0 ? Q2 * b2 * p / d2 : 0.0);
}

// --- Redlich-Peterson -----------------------------------------------------------

double CRedlichPeterson::Function(double x, std::vector<SCurveFitParam>& p) {
  if (p.size() != 3) return 0.0;
  const double a = p[0].value, b = p[1].value, beta = p[2].value;
  const double xb = x > 0.0 ? std::pow(x, beta) : 0.0;
  const double w = 1.0 + b * xb;
  const double xb1 = xb * x;
  p[0].derivative = x / w;
  p[1].derivative = -a * xb1 / (w * w);
  p[2].derivative = -a * b * xb1 * L(x) / (w * w);
  if (x <= 0.0) return 0.0;
  return a * x / w;
}

CRedlichPeterson::CRedlichPeterson(const PointList& points) {
  if (points.size() < 2) return;
  std::vector<SCurveFitParam> p = {{1.0, true, 0}, {0.5, true, 0}, {1.0, true, 0}};
  if (!Fit(points, p, Function)) return;
  a = p[0].value;
  b = p[1].value;
  beta = p[2].value;
  state_ = 2;
}

double CRedlichPeterson::LoadingAt(double p) const {
  if (p <= 0.0) return 0.0;
  return a * p / (1.0 + b * std::pow(p, beta));
}

// --- Sips ---------------------------------------------------------------------

double CSips::Function(double x, std::vector<SCurveFitParam>& p) {
  if (p.size() != 3) return 0.0;
  const double Q = p[0].value, b = p[1].value, m = p[2].value;
  const double u = b * x;
  const double um = u > 0.0 ? std::pow(u, m) : 0.0;
  const double w = 1.0 + um;
  p[0].derivative = um / w;
  p[1].derivative = b != 0.0 ? m * Q * um / (w * w * b) : 0.0;
  p[2].derivative = Q * um * L(u) / (w * w);
  if (x <= 0.0) return 0.0;
  return Q * um / w;
}

CSips::CSips(const PointList& points) {
  if (points.size() < 2) return;
  std::vector<SCurveFitParam> p = {{points.back().n, true, 0}, {0.5, true, 0}, {1.0, true, 0}};
  if (!Fit(points, p, Function)) return;
  Q = p[0].value;
  b = p[1].value;
  m = p[2].value;
  state_ = 2;
}

double CSips::LoadingAt(double p) const {
  if (p <= 0.0) return 0.0;
  const double u = std::pow(b * p, m);
  return Q * u / (1.0 + u);
}

// --- Toth -----------------------------------------------------------------------

double CToth::Function(double x, std::vector<SCurveFitParam>& p) {
  if (p.size() != 3) return 0.0;
  const double Q = p[0].value, b = p[1].value, t = p[2].value;
  const double u = b * x;
  const double ut = u > 0.0 ? std::pow(u, t) : 0.0;
  const double w = 1.0 + ut;
  p[0].derivative = u * std::pow(w, -1.0 / t);
  p[1].derivative = Q * x * std::pow(w, -1.0 - 1.0 / t);
  p[2].derivative =
      -Q * b * x * std::pow(w, -(t + 1.0) / t) * (t * ut * L(u) - w * L(w)) / (t * t);
  if (x <= 0.0) return 0.0;
  return Q * u / std::pow(w, 1.0 / t);
}

CToth::CToth(const PointList& points) {
  if (points.size() < 2) return;
  std::vector<SCurveFitParam> p = {{points.back().n, true, 0}, {0.5, true, 0}, {1.0, true, 0}};
  if (!Fit(points, p, Function)) return;
  Q = p[0].value;
  b = p[1].value;
  t = p[2].value;
  state_ = 2;
}

double CToth::LoadingAt(double p) const {
  if (p <= 0.0) return 0.0;
  return b * Q * p / std::pow(1.0 + std::pow(b * p, t), 1.0 / t);
}

// --- virial -----------------------------------------------------------------------

CVirialExpansion::CVirialExpansion(const std::vector<SIsotherm>& isotherms, int16_t m, int16_t k) {
  if (isotherms.size() < 2) {
    state_ = 2;
    return;
  }
  const int16_t ma = static_cast<int16_t>(m + 1), kb = static_cast<int16_t>(k + 1);
  const int P = ma + kb;
  if (ma < 0 || kb < 0 || P <= 0) {
    state_ = 3;
    return;
  }
  // ln(p/n) has no value for a point without loading or pressure (the first
  // point of a loading grid that starts at 0): such points are left out,
  // else every coefficient would be NaN under a valid state.
  auto usable = [](double p, double q) { return p > 0.0 && q > 0.0 && std::isfinite(p) && std::isfinite(q); };
  size_t N = 0;
  for (const auto& iso : isotherms) {
    const size_t n = std::min(iso.pressures.size(), iso.loadings.size());
    for (size_t i = 0; i < n; ++i) N += usable(iso.pressures[i], iso.loadings[i]) ? 1 : 0;
  }
  if (N < static_cast<size_t>(P)) {
    state_ = 4;
    return;
  }
  CNumMatrix<double> A(static_cast<uint32_t>(N), static_cast<uint32_t>(P));
  CNumVector<double> rhs(static_cast<uint32_t>(N));
  uint32_t row = 0;
  for (const auto& iso : isotherms) {
    const size_t n = std::min(iso.pressures.size(), iso.loadings.size());
    for (size_t i = 0; i < n; ++i) {
      if (!usable(iso.pressures[i], iso.loadings[i])) continue;
      const double q = iso.loadings[i];
      double pw = 1.0;
      for (int c = 0; c < ma; ++c, pw *= q) A(row, c) = pw / iso.temperature;
      pw = 1.0;
      for (int c = 0; c < kb; ++c, pw *= q) A(row, ma + c) = pw;
      rhs[row] = L(iso.pressures[i] / q);
      ++row;
    }
  }
  CNumSVD svd(A);
  svd.ZeroSmallSingularValues(1e-9);
  CNumVector<double> x;
  svd.Solve(rhs, x);
  a_.assign(x.begin(), x.begin() + ma);
  b_.assign(x.begin() + ma, x.end());
  state_ = 5;
}

CVirialExpansion::CVirialExpansion(const SCoefficients& c)
    : a_(c.a), b_(c.b), T_(c.temperature), hasTemperature_(true) {
  if (T_ <= 0.0) {
    a_.clear();
    b_.clear();
    state_ = 1;
  } else {
    state_ = a_.empty() || b_.empty() ? 3 : 5;
  }
}

CVirialExpansion::SCoefficients CVirialExpansion::GetCoefficients() const {
  return {a_, b_, hasTemperature_ ? T_ : 0.0};
}

double CVirialExpansion::SumA(double n) const {
  double s = 0.0, pw = 1.0;
  for (double a : a_) {
    s += a * pw;
    pw *= n;
  }
  return s;
}

double CVirialExpansion::SumB(double n) const {
  double s = 0.0, pw = 1.0;
  for (double b : b_) {
    s += b * pw;
    pw *= n;
  }
  return s;
}

double CVirialExpansion::HenryConstant(double T) const {
  if (state_ != 5 || a_.empty() || b_.empty() || std::fabs(T) <= 2.220446049250313e-16) return 0.0;
  return std::exp(-a_[0] / T - b_[0]);
}

double CVirialExpansion::PressureAt(double n) const {
  if (!hasTemperature_) return 760.0;
  if (std::fabs(T_) <= 2.220446049250313e-16) return 0.0;
  return std::exp(SumA(n) / T_ + L(n) + SumB(n));
}

double CVirialExpansion::ReducedSpreadingPressureAtLoading(double n) const {
  if (!hasTemperature_) return 1e-6;
  double sa = 0.0, sb = 0.0, pw = 1.0;
  for (size_t i = 0; i < std::max(a_.size(), b_.size()); ++i, pw *= n) {
    if (i < a_.size()) sa += i * a_[i] * pw / (i + 1.0);
    if (i < b_.size()) sb += i * b_[i] * pw / (i + 1.0);
  }
  return n * (1.0 + sa / T_ + sb);
}

std::pair<double, double> CVirialExpansion::SpreadingPressureRange(double pLow,
                                                                   double pHigh) const {
  if (!hasTemperature_) return {1e-6, 1e-6};
  double low = 1e-6;
  double n = 0.01;
  for (int i = 0; i < 11; ++i, n *= 0.1) {
    if (PressureAt(n) <= pLow) {
      low = ReducedSpreadingPressureAtLoading(n);
      break;
    }
  }
  n = 1.0;
  double high = ReducedSpreadingPressureAtLoading(n);
  for (int steps = 0; PressureAt(n) < pHigh && steps < 10; ++steps) {
    n *= 10.0;
    high = std::max(high, ReducedSpreadingPressureAtLoading(n));
  }
  return {low, high};
}

bool CVirialExpansion::SolveForSpreadingPressure(double target, double& p, double& n) const {
  const double r =
      SolveMonotone(target, n, [this](double x) { return ReducedSpreadingPressureAtLoading(x); });
  if (!(r > 0.0)) return false;
  n = r;
  p = PressureAt(n);
  return true;
}

}  // namespace NIsothermModel
