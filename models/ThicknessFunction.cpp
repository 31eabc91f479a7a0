#include "models/ThicknessFunction.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

#if defined(__x86_64__) || defined(__i386__)
// sqrt(c0 / d) four at a time: the same correctly rounded quotients and
// roots as one at a time. Answers how many it did (a multiple of four).
__attribute__((target("avx"))) size_t QuotientRootsWide(double c0, const double* d, double* t, size_t m) {
  const __m256d vc0 = _mm256_set1_pd(c0);
  size_t i = 0;
  for (; i + 4 <= m; i += 4) _mm256_storeu_pd(t + i, _mm256_sqrt_pd(_mm256_div_pd(vc0, _mm256_loadu_pd(d + i))));
  return i;
}

// From i on, four points at a time: while all four are outside [lo, hi]
// (a pressure that is not a number is inside), their thicknesses become
// NaN; answers where that stopped.
__attribute__((target("avx"))) size_t SkipOutsideWide(const double* x, double* t, size_t i, size_t n, double lo,
                                                      double hi) {
  const __m256d vlo = _mm256_set1_pd(lo), vhi = _mm256_set1_pd(hi), nan = _mm256_set1_pd(NAN);
  for (; i + 4 <= n; i += 4) {
    const __m256d v = _mm256_loadu_pd(x + i);
    const __m256d out = _mm256_or_pd(_mm256_cmp_pd(v, vlo, _CMP_LT_OQ), _mm256_cmp_pd(v, vhi, _CMP_GT_OQ));
    if (_mm256_movemask_pd(out) != 0xF) break;
    _mm256_storeu_pd(t + i, nan);
  }
  return i;
}

// From i on, four points at a time: while all four are inside, answers
// where that stopped.
__attribute__((target("avx"))) size_t SkipInsideWide(const double* x, size_t i, size_t n, double lo, double hi) {
  const __m256d vlo = _mm256_set1_pd(lo), vhi = _mm256_set1_pd(hi);
  for (; i + 4 <= n; i += 4) {
    const __m256d v = _mm256_loadu_pd(x + i);
    const __m256d out = _mm256_or_pd(_mm256_cmp_pd(v, vlo, _CMP_LT_OQ), _mm256_cmp_pd(v, vhi, _CMP_GT_OQ));
    if (_mm256_movemask_pd(out) != 0) break;
  }
  return i;
}
#endif

bool HasAVX() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool avx = __builtin_cpu_supports("avx");
  return avx;
#else
  return false;
#endif
}

}  // namespace

CThicknessFunction::CThicknessFunction(EType type) : type_(type) { SetDefaultCoefficients(); }

void CThicknessFunction::SetDefaultCoefficients() {
  static const double kDefaults[6][3] = {
      {-5.0, 3.54, 0.333},       // Halsey
      {13.99, 0.034, 0.5},       // Harkins-Jura
      {0.88, 6.45, 2.98},        // carbon black STSA
      {-16.11, 0.1682, -0.1137}, // Broekhoff-de Boer
      {0, 0, 0},                 // user table
      {60.65, 0.03071, 0.3968},  // Kruk-Jaroniec-Sayari
  };
  if (type_ == UserDefined) {
    RebuildTable();
    return;
  }
  if (type_ < 0 || type_ > KrukJaroniecSayari) return;
  for (int i = 0; i < 3; ++i) c_[i] = kDefaults[type_][i];
}

void CThicknessFunction::SetTable(const CNumVector<double>& pressures,
                                  const CNumVector<double>& thicknesses) {
  tableX_ = pressures;
  tableT_ = thicknesses;
  RebuildTable();
}

void CThicknessFunction::RebuildTable() {
  // A table with fewer thicknesses than pressures would read past its end.
  if (tableX_.GetCount() > 1 && tableT_.GetCount() >= tableX_.GetCount()) {
    interp_.SetSortedData(tableX_, tableT_);
    return;
  }
  // Too few points for a curve: the previous curve must not stay in use
  // behind a table that no longer holds it, so the curve is left empty and
  // not valid.
  interp_.SetSortedData(CNumVector<double>(), CNumVector<double>());
}

bool CThicknessFunction::IsValid() const {
  if (type_ < 0 || type_ > KrukJaroniecSayari) return false;
  if (type_ == UserDefined) return interp_.GetCount() > 0;
  return true;
}

void CThicknessFunction::GetThicknesses(const double* x, double* t, size_t n) const {
  if (type_ != Harkins && type_ != KrukJaroniecSayari) {
    for (size_t i = 0; i < n; ++i) t[i] = GetThickness(x[i]);
    return;
  }
  // The stages of GetThickness, each over a block of points: the base's
  // denominator, then the quotient and its power (branch-free, so the
  // divisions and roots pipeline), then the special cases as GetThickness
  // decides them.
  const double c0 = c_[0], c1 = c_[1], c2 = c_[2];
  constexpr size_t kBlock = 256;
  double d[kBlock];
  for (size_t start = 0; start < n; start += kBlock) {
    const size_t m = std::min(kBlock, n - start);
    const double* xs = x + start;
    double* ts = t + start;
    for (size_t i = 0; i < m; ++i) d[i] = c1 - std::log10(xs[i]);
    if (c2 == 0.5) {
      size_t i = 0;
#if defined(__x86_64__) || defined(__i386__)
      if (HasAVX()) i = QuotientRootsWide(c0, d, ts, m);
#endif
#if defined(__SSE2__)
      // Two at a time: the same correctly rounded quotients and roots,
      // without the library's error-number path that keeps the compiler
      // from pairing them.
      const __m128d vc0 = _mm_set1_pd(c0);
      for (; i + 2 <= m; i += 2) _mm_storeu_pd(ts + i, _mm_sqrt_pd(_mm_div_pd(vc0, _mm_loadu_pd(d + i))));
#endif
      for (; i < m; ++i) ts[i] = std::sqrt(c0 / d[i]);
    } else {
      for (size_t i = 0; i < m; ++i) ts[i] = std::pow(c0 / d[i], c2);
    }
    for (size_t i = 0; i < m; ++i) {
      if (xs[i] < 1e-10) ts[i] = 0;
      else if (!(d[i] > 0) || !std::isfinite(ts[i])) ts[i] = -1;
    }
  }
}

bool CThicknessFunction::GetPressureBand(double tMin, double tMax, double& lo, double& hi) const {
  if (type_ != Harkins && type_ != KrukJaroniecSayari) return false;
  const double c0 = c_[0], c1 = c_[1], c2 = c_[2];
  if (!(c0 > 0) || !(c2 > 0) || !std::isfinite(c1) || !(tMin > 0) || !(tMax >= tMin)) return false;
  // t >= tMin means c0 / d >= tMin^(1/c2) with d = c1 - log10 x, so
  // log10 x >= c1 - c0 / tMin^(1/c2); t <= tMax the same with tMax. The
  // band is widened by a millionth, far beyond the rounding of either side,
  // so a point outside it is outside the range however its thickness rounds.
  const double dMax = c0 / std::pow(tMin, 1 / c2);
  lo = std::pow(10.0, c1 - dMax) * (1 - 1e-6);
  if (std::isinf(tMax)) {
    hi = HUGE_VAL;
  } else {
    const double dMin = c0 / std::pow(tMax, 1 / c2);
    hi = std::pow(10.0, c1 - dMin) * (1 + 1e-6);
  }
  return std::isfinite(lo) && !std::isnan(hi);
}

void CThicknessFunction::GetThicknessesInBand(const double* x, double* t, size_t n, double lo, double hi,
                                              std::vector<std::pair<size_t, size_t>>& runs) const {
  // Each run of neighbouring points inside goes through GetThicknesses as it
  // lies, so each point gets the value it would get there (the points of an
  // isotherm branch are in order, so the band is usually one run).
  auto inside = [lo, hi](double v) { return !(v < lo) && !(v > hi); };
  const bool wide = HasAVX();
  size_t i = 0;
  while (i < n) {
#if defined(__x86_64__) || defined(__i386__)
    if (wide) i = SkipOutsideWide(x, t, i, n, lo, hi);
#endif
    if (i >= n) break;
    if (!inside(x[i])) {
      t[i++] = NAN;
      continue;
    }
    size_t end = i + 1;
#if defined(__x86_64__) || defined(__i386__)
    if (wide) end = SkipInsideWide(x, end, n, lo, hi);
#endif
    while (end < n && inside(x[end])) ++end;
    GetThicknesses(x + i, t + i, end - i);
    runs.emplace_back(i, end);
    i = end;
  }
}

double CThicknessFunction::GetThickness(double x) const {
  switch (type_) {
    case Halsey: {
      if (x < 1e-10) return 0;
      // Above saturation there is no film thickness (ln x > 0 flips the
      // sign of the base); at x = 1 the formula divides by zero.
      if (x > 1) return -1;
      const double t = c_[1] * std::pow(c_[0] / std::log(x), c_[2]);
      return std::isfinite(t) ? t : -1;
    }
    case Harkins:
    case KrukJaroniecSayari: {
      if (x < 1e-10) return 0;
      // The base c0 / (c1 - log10 x) runs to infinity as log10 x nears c1
      // (p/p0 = 1.081 with the default coefficients) and is negative beyond
      // it: no thickness there.
      const double d = c_[1] - std::log10(x);
      if (!(d > 0)) return -1;
      // Harkins-Jura's exponent is one half: a square root costs a fraction
      // of the general power, which dominated the t-plot on long isotherms.
      const double b = c_[0] / d;
      const double t = c_[2] == 0.5 ? std::sqrt(b) : std::pow(b, c_[2]);
      return std::isfinite(t) ? t : -1;
    }
    case Carbon:
      return c_[0] * x * x + c_[1] * x + c_[2];
    case BroekhoffDeBoer: {
      const double l = std::log10(std::max(x, 1e-10));
      if (-c_[0] < 0) return -1;
      bool failed = false;
      double t = ThicknessFromPressure(5, l, failed);
      if (!failed) return t;
      failed = false;
      t = ThicknessFromPressure(1000, l, failed);
      return failed ? -1 : t;
    }
    case UserDefined: {
      const uint32_t n = interp_.GetCount();
      if (n == 0) return -1;
      const auto& xs = interp_.GetX();
      if (x < xs[0] - 1e-7 || x > xs[n - 1] + 1e-7) return -1;
      return interp_.Evaluate(x);
    }
  }
  return 0;
}

double CThicknessFunction::ThicknessFromPressure(double t, double l, bool& failed) const {
  failed = false;
  for (int step = 0;;) {
    bool stop = false;
    if (std::fabs(t) > 1e6) {
      failed = true;
      stop = true;
    }
    const double e = std::exp(c_[2] * t);
    const double f = (l - c_[1] * e) * t * t - c_[0];
    if (std::fabs(f) < 1e-6) return t;
    const double df = 2 * t * l - e * (c_[1] * t) * (c_[2] * t + 2);
    if (df == 0) {
      failed = true;
      stop = true;
    } else {
      t -= f / df;
    }
    if (++step >= 10000) {
      failed = true;
      return t;
    }
    if (stop) return t;
  }
}
