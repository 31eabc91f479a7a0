#include "models/StudentTQuantile.h"

#include <cmath>
#include <numbers>

namespace {

double LnGamma(double xx) {
  static const double cof[6] = {76.18009172947146,     -86.50532032941678,
                                24.01409824083091,     -1.231739572450155,
                                0.001208650973866179, -5.395239384953e-6};
  double x = xx;
  double y = xx;
  double tmp = x + 5.5;
  tmp -= (x + 0.5) * std::log(tmp);
  double ser = 1.000000000190015;
  for (double c : cof) ser += c / ++y;
  return -tmp + std::log(2.5066282746310007 * ser / x);
}

// Regularised incomplete beta function I_x(a, b).
double IncompleteBeta(double a, double b, double x) {
  if (x <= 0.0) return 0.0;
  if (x >= 1.0) return 1.0;
  double bt = std::exp(LnGamma(a + b) - LnGamma(a) - LnGamma(b) + a * std::log(x) +
                       b * std::log(1.0 - x));
  if (x < (a + 1.0) / (a + b + 2.0)) return bt * BetaContinuedFraction(a, b, x) / a;
  return 1.0 - bt * BetaContinuedFraction(b, a, 1.0 - x) / b;
}

// One-entry cache of the last (p, nu) and its quantile: reports ask for the
// same level over and over while they fill a table.
struct SLastQuantile {
  double p = 0.0;
  double nu = 0.0;
  double t = 0.0;
};
SLastQuantile g_last;

}  // namespace

double BetaContinuedFraction(double a, double b, double x) {
  double am = 1.0, bm = 1.0, az = 1.0;
  double qab = a + b, qap = a + 1.0, qam = a - 1.0;
  double bz = 1.0 - qab * x / qap;
  for (int m = 1; m <= 100; ++m) {
    double em = m, tem = em + em;
    double d = em * (b - em) * x / ((qam + tem) * (a + tem));
    double ap = az + d * am;
    double bp = bz + d * bm;
    d = -(a + em) * (qab + em) * x / ((qap + tem) * (a + tem));
    double app = ap + d * az;
    double bpp = bp + d * bz;
    double aold = az;
    am = ap / bpp;
    bm = bp / bpp;
    az = app / bpp;
    bz = 1.0;
    if (std::fabs(az - aold) < 3.0e-7 * std::fabs(az)) return az;
  }
  return az;
}

double StudentTQuantile(double p, double nu) {
  const double pi = std::numbers::pi;
  if (nu == 1.0) return std::tan((0.5 - p) * pi);
  if (p == g_last.p && nu == g_last.nu) return g_last.t;

  // F(t) = 2p - P(|T| > t); it rises from 2p - 1 at t = 0 towards 2p.
  auto F = [&](double t) { return 2.0 * p - IncompleteBeta(nu / 2.0, 0.5, nu / (nu + t * t)); };
  // The Cauchy quantile (nu = 1) lies above the quantile for every nu > 1.
  double lo = 0.0, hi = std::tan((0.5 - p) * pi);
  double flo = F(lo), fhi = F(hi);
  while (hi - lo > 1e-6) {
    if (flo == 0.0) {
      hi = lo;
      break;
    }
    if (fhi == 0.0) {
      lo = hi;
      break;
    }
    double mid = 0.5 * (lo + hi);
    double fm = F(mid);
    if (fm * flo <= 0.0) {
      hi = mid;
      fhi = fm;
    } else {
      lo = mid;
      flo = fm;
    }
  }
  double t = 0.5 * (lo + hi);
  g_last = {p, nu, t};
  return t;
}
