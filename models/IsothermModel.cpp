#include "models/IsothermModel.h"

#include <algorithm>
#include <cmath>

#include "models/NumLinRegress.h"
#include "models/NumMatrix.h"
#include "models/NumSVD.h"

namespace NIsothermModel {

double L(double u) { return u > 0.0 ? std::log(u) : 1e-9; }

namespace {

// The start values of the non-linear models (an affinity of 0.5, an
// exponent of 1) are numbers without a unit: 0.5 per mmHg sits a thousand
// times from a gas's affinity per bar, and the same isotherm fitted, fitted
// badly or failed with the user's pressure unit. The fits are also run with
// pressure in units of the largest pressure of the points, where the start
// means the same in every unit, and the affinities scaled back.
double PressureScale(const PointList& points) {
  double s = 0.0;
  for (const auto& pt : points) s = std::max(s, std::fabs(pt.p));
  return s > 0.0 && std::isfinite(s) ? s : 1.0;
}

PointList Scaled(const PointList& points, double s) {
  PointList out = points;
  for (auto& pt : out) pt.p /= s;
  return out;
}

}  // namespace

double SolveMonotone(double target, double x0, const std::function<double(double)>& f) {
  if (!(target > 0.0) || !(x0 > 0.0)) return -1.0;
  // Accept only a match to a few units in the last place: the mixture
  // fractions of IAST are differences of two pure-component pressures, so
  // two components of nearly equal affinity need their pressures to far more
  // digits than the mixture result is wanted to.
  const double tol = 1e-14 * target;
  // The search's own tolerance, 1e-4 of the target, still decides which
  // searches succeed: when it reaches 1 (a target of 10000 or more), only a
  // start or a first bracket end that already lies within it is refined;
  // any other search fails.
  const double coarseTol = 1e-4 * target;
  double lo = x0, hi = x0;
  double flo = f(x0), fhi = flo;
  if (std::fabs(flo - target) <= tol) return x0;
  bool coarseMatch = std::fabs(flo - target) < coarseTol;
  if (flo > target) {
    int i = 0;
    do {
      hi = lo;
      fhi = flo;
      lo *= 0.1;
      if (++i > 20) return -1.0;
      flo = f(lo);
    } while (flo > target);
  } else {
    int i = 0;
    do {
      lo = hi;
      flo = fhi;
      hi *= 10.0;
      if (++i > 20) return -1.0;
      fhi = f(hi);
    } while (fhi < target);
    coarseMatch = coarseMatch || std::fabs(fhi - target) < coarseTol;
  }
  if (coarseTol >= 1.0 && !coarseMatch) return 0.0;
  if (std::fabs(fhi - target) <= tol) return hi;
  if (std::fabs(flo - target) <= tol) return lo;
  // The root is bracketed by [lo, hi] (f increasing). Regula falsi in ln x
  // with the Illinois modification: superlinear on the smooth spreading
  // pressures, and it never leaves the bracket; the step count guards
  // against a function that never gets within the tolerance in floating
  // point (an integrated one).
  double u0 = std::log(lo), u1 = std::log(hi);
  double g0 = flo - target, g1 = fhi - target;
  int side = 0;
  double u = u0;
  for (int i = 0; i < 200; ++i) {
    u = (u0 * g1 - u1 * g0) / (g1 - g0);
    if (!(u > u0 && u < u1)) u = 0.5 * (u0 + u1);
    const double g = f(std::exp(u)) - target;
    if (std::fabs(g) <= tol || u1 - u0 <= 1e-15 * (1.0 + std::max(std::fabs(u0), std::fabs(u1))))
      break;
    if (g < 0.0) {
      u0 = u;
      g0 = g;
      if (side == -1) g1 *= 0.5;
      side = -1;
    } else {
      u1 = u;
      g1 = g;
      if (side == 1) g0 *= 0.5;
      side = 1;
    }
  }
  const double x = std::exp(u);
  return x > 0.0 ? x : 0.0;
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
  return fitStatus_ == CCurveFitter::Converged || fitStatus_ == CCurveFitter::AtBound;
}

bool CLoadingModel::FitEitherScale(const PointList& points, std::vector<SCurveFitParam>& params,
                                   const CurveFitModel& model, double& scale) {
  const std::vector<SCurveFitParam> start = params;
  auto misfit = [&](std::vector<SCurveFitParam> fitted, double s) {
    double sum = 0.0;
    for (const auto& pt : points) {
      const double d = model(pt.p / s, fitted) - pt.n;
      sum += d * d;
    }
    return std::isfinite(sum) ? sum : HUGE_VAL;
  };
  std::vector<SCurveFitParam> own = start;
  const bool ownFitted = Fit(points, own, model);
  const int32_t ownStatus = fitStatus_;
  const double s = PressureScale(points);
  std::vector<SCurveFitParam> scaled = start;
  const bool scaledFitted = s != 1.0 && Fit(Scaled(points, s), scaled, model);
  const bool takeScaled = scaledFitted && (!ownFitted || misfit(scaled, s) < misfit(own, 1.0));
  if (takeScaled) {
    params = scaled;
    scale = s;
    return true;
  }
  fitStatus_ = ownStatus;
  if (!ownFitted) return false;
  params = own;
  scale = 1.0;
  return true;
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
  double s = 1.0;
  std::vector<SCurveFitParam> p = {{nLast, true, 0}, {0.5, true, 0}, {nLast / 10, true, 0},
                                   {0.5, true, 0}};
  if (!FitEitherScale(points, p, Function, s)) return;
  Q1 = p[0].value;
  b1 = p[1].value / s;
  Q2 = p[2].value;
  b2 = p[3].value / s;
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
  double s = 1.0;
  std::vector<SCurveFitParam> p = {{1.0, true, 0}, {0.5, true, 0}, {1.0, true, 0}};
  if (!FitEitherScale(points, p, Function, s)) return;
  // n = a x / (1 + b x^beta) with x = p / s.
  a = p[0].value / s;
  beta = p[2].value;
  b = p[1].value / std::pow(s, beta);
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
  double s = 1.0;
  std::vector<SCurveFitParam> p = {{points.back().n, true, 0}, {0.5, true, 0}, {1.0, true, 0}};
  if (!FitEitherScale(points, p, Function, s)) return;
  Q = p[0].value;
  b = p[1].value / s;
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
  double s = 1.0;
  std::vector<SCurveFitParam> p = {{points.back().n, true, 0}, {0.5, true, 0}, {1.0, true, 0}};
  if (!FitEitherScale(points, p, Function, s)) return;
  Q = p[0].value;
  b = p[1].value / s;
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
  size_t N = 0;
  for (const auto& iso : isotherms) N += std::min(iso.pressures.size(), iso.loadings.size());
  if (N < static_cast<size_t>(P)) {
    state_ = 4;
    return;
  }
  CNumMatrix<double> A(static_cast<uint32_t>(N), static_cast<uint32_t>(P));
  CNumVector<double> rhs(static_cast<uint32_t>(N));
  uint32_t row = 0;
  for (const auto& iso : isotherms) {
    const size_t n = std::min(iso.pressures.size(), iso.loadings.size());
    for (size_t i = 0; i < n; ++i, ++row) {
      const double q = iso.loadings[i];
      double pw = 1.0;
      for (int c = 0; c < ma; ++c, pw *= q) A(row, c) = pw / iso.temperature;
      pw = 1.0;
      for (int c = 0; c < kb; ++c, pw *= q) A(row, ma + c) = pw;
      rhs[row] = L(iso.pressures[i] / q);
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
