#include "models/NumSmoothSG.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace {

// LU decomposition with implicit partial pivoting (Crout); a zero pivot is
// replaced by a tiny one so that a singular system stays finite.
void LUDecompose(std::vector<std::vector<double>>& a, std::vector<int>& indx) {
  const int n = static_cast<int>(a.size());
  std::vector<double> vv(n);
  indx.assign(n, 0);
  for (int i = 0; i < n; ++i) {
    double big = 0.0;
    for (int j = 0; j < n; ++j) big = std::max(big, std::fabs(a[i][j]));
    vv[i] = big == 0.0 ? 1.0 : 1.0 / big;
  }
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < j; ++i) {
      double sum = a[i][j];
      for (int k = 0; k < i; ++k) sum -= a[i][k] * a[k][j];
      a[i][j] = sum;
    }
    double big = 0.0;
    int imax = j;
    for (int i = j; i < n; ++i) {
      double sum = a[i][j];
      for (int k = 0; k < j; ++k) sum -= a[i][k] * a[k][j];
      a[i][j] = sum;
      const double dum = vv[i] * std::fabs(sum);
      if (dum >= big) {
        big = dum;
        imax = i;
      }
    }
    if (j != imax) {
      std::swap(a[imax], a[j]);
      vv[imax] = vv[j];
    }
    indx[j] = imax;
    if (a[j][j] == 0.0) a[j][j] = 1e-20;
    if (j != n - 1) {
      const double dum = 1.0 / a[j][j];
      for (int i = j + 1; i < n; ++i) a[i][j] *= dum;
    }
  }
}

// Forward and back substitution, skipping the leading zeros of b.
void LUSolve(const std::vector<std::vector<double>>& a, const std::vector<int>& indx,
             std::vector<double>& b) {
  const int n = static_cast<int>(a.size());
  int ii = -1;
  for (int i = 0; i < n; ++i) {
    const int ip = indx[i];
    double sum = b[ip];
    b[ip] = b[i];
    if (ii >= 0)
      for (int j = ii; j < i; ++j) sum -= a[i][j] * b[j];
    else if (sum != 0.0)
      ii = i;
    b[i] = sum;
  }
  for (int i = n - 1; i >= 0; --i) {
    double sum = b[i];
    for (int j = i + 1; j < n; ++j) sum -= a[i][j] * b[j];
    b[i] = sum / a[i][i];
  }
}

std::vector<double> ComputeSet(int nl, int nr, int m, int d) {
  const int np = m + 1;
  std::vector<std::vector<double>> a(np, std::vector<double>(np, 0.0));
  for (int i = 0; i < np; ++i)
    for (int j = 0; j < np; ++j) {
      double s = 0.0;
      for (int k = -nl; k <= nr; ++k) s += (i + j == 0) ? 1.0 : std::pow(k, i + j);
      a[i][j] = s;
    }
  std::vector<int> indx;
  LUDecompose(a, indx);
  std::vector<double> b(np, 0.0);
  if (d < np) b[d] = 1.0;
  LUSolve(a, indx, b);
  std::vector<double> set(nl + nr + 1);
  for (int k = -nl; k <= nr; ++k) {
    double s = b[0], fac = 1.0;
    for (int j = 1; j <= m; ++j) s += b[j] * (fac *= k);
    set[k + nl] = s;
  }
  return set;
}

// Window keys of the frequently used sets; "derivative" marks those that
// also have a first-derivative set. Their values come from the same rule.
struct SBuiltInKey {
  int nl, nr, m;
  bool derivative;
};
constexpr SBuiltInKey kBuiltIn[] = {
    {2, 2, 2, false},   {3, 3, 2, false},  {4, 4, 2, false},   {5, 5, 2, false},
    {5, 0, 2, true},    {6, 4, 2, false},  {7, 3, 2, false},   {8, 2, 2, false},
    {9, 1, 2, false},   {10, 0, 2, true},  {20, 0, 2, true},   {5, 0, 4, true},
    {10, 0, 4, true},   {20, 0, 4, true},  {15, 15, 2, true},  {12, 12, 2, true},
    {30, 30, 2, true},  {60, 60, 2, true}, {120, 120, 2, true},
};

}  // namespace

const double* SavitzkyGolayCoefficients(int nl, int nr, int m, int d) {
  static std::mutex lock;
  static auto* cache = new std::map<std::tuple<int, int, int, int>, std::vector<double>>();
  if (nl < 0 || nr < 0 || m < 0 || d < 0) return nullptr;
  std::lock_guard<std::mutex> guard(lock);
  auto key = std::make_tuple(nl, nr, m, d);
  auto it = cache->find(key);
  if (it == cache->end()) it = cache->emplace(key, ComputeSet(nl, nr, m, d)).first;
  return it->second.data();
}

CNumSmoothSG::CNumSmoothSG(int nl, int nr, int m) { Setup(nl, nr, m, nullptr, 0); }

CNumSmoothSG::CNumSmoothSG(int nl, int nr, int m, const double* values) {
  Setup(nl, nr, m, values, static_cast<uint32_t>(nl + nr + 1));
}

void CNumSmoothSG::Setup(int nl, int nr, int m, const double* values, uint32_t count) {
  const uint32_t L = static_cast<uint32_t>(std::max(0, nl) + std::max(0, nr) + 1);
  ring_.assign(L, 0.0);
  start_ = -1;
  filled_ = 0;
  sum_ = 0.0;
  if (values) {
    for (uint32_t i = 0; i < std::min(count, L); ++i) Add(values[i]);
  }
  smoothing_ = derivative_ = nullptr;
  for (const auto& k : kBuiltIn) {
    if (k.nl == nl && k.nr == nr && k.m == m) {
      smoothing_ = SavitzkyGolayCoefficients(nl, nr, m, 0);
      derivative_ = k.derivative ? SavitzkyGolayCoefficients(nl, nr, m, 1) : nullptr;
      return;
    }
  }
  // Symmetric low-order windows use the running mean and the centred
  // least-squares slope, which is what the filter reduces to there.
  if (nl == nr && m <= 2) return;
  smoothing_ = SavitzkyGolayCoefficients(nl, nr, m, 0);
  derivative_ = SavitzkyGolayCoefficients(nl, nr, m, 1);
}

void CNumSmoothSG::Add(double x) {
  const uint32_t L = static_cast<uint32_t>(ring_.size());
  if (filled_ == L) {
    sum_ -= ring_[start_];
    start_ = static_cast<int32_t>((static_cast<uint32_t>(start_) + 1) % filled_);
    --filled_;
  }
  if (filled_ == 0) start_ = 0;
  ring_[(static_cast<uint32_t>(start_) + filled_) % L] = x;
  sum_ += x;
  ++filled_;
}

double CNumSmoothSG::Value() const {
  if (ring_.empty() || filled_ == 0) return 0.0;
  if (smoothing_) {
    double s = 0.0;
    for (uint32_t k = 0; k < filled_; ++k) s += smoothing_[k] * At(k);
    return s;
  }
  return sum_ / filled_;
}

double CNumSmoothSG::Slope() const {
  if (ring_.empty() || filled_ == 0) return 0.0;
  if (derivative_) {
    double s = 0.0;
    for (uint32_t k = 0; k < filled_; ++k) s += derivative_[k] * At(k);
    return s;
  }
  if (filled_ > 1 && filled_ % 2 == 1) {
    const double c = (filled_ - 1) / 2.0;
    double num = 0.0, den = 0.0;
    for (uint32_t k = 0; k < filled_; ++k) {
      num += (k - c) * At(k);
      den += (k - c) * (k - c);
    }
    return num / den;
  }
  return 0.0;
}

#if defined(__x86_64__) && defined(__GNUC__)
namespace {

// Sixteen interior outputs per pass in four-wide registers, on processors
// that have them: each output's products added one by one in the window's
// order, with separate multiplications and additions (no fused ones), so the
// same results as the eight-output loop below. Answers the first output
// left for it.
__attribute__((target("avx"))) uint32_t SGInteriorWide(const double* mid, uint32_t L, const double* in, double* out,
                                                       uint32_t i, uint32_t end, uint32_t nl) {
  for (; i + 16 <= end; i += 16) {
    const double* v = in + i - nl;
    __m256d s0 = _mm256_setzero_pd(), s1 = _mm256_setzero_pd(), s2 = _mm256_setzero_pd(), s3 = _mm256_setzero_pd();
    for (uint32_t k = 0; k < L; ++k) {
      const __m256d c = _mm256_broadcast_sd(mid + k);
      const double* w = v + k;
      s0 = _mm256_add_pd(s0, _mm256_mul_pd(c, _mm256_loadu_pd(w)));
      s1 = _mm256_add_pd(s1, _mm256_mul_pd(c, _mm256_loadu_pd(w + 4)));
      s2 = _mm256_add_pd(s2, _mm256_mul_pd(c, _mm256_loadu_pd(w + 8)));
      s3 = _mm256_add_pd(s3, _mm256_mul_pd(c, _mm256_loadu_pd(w + 12)));
    }
    _mm256_storeu_pd(out + i, s0);
    _mm256_storeu_pd(out + i + 4, s1);
    _mm256_storeu_pd(out + i + 8, s2);
    _mm256_storeu_pd(out + i + 12, s3);
  }
  _mm256_zeroupper();
  return i;
}

}  // namespace
#endif

void CNumSGFilter::Apply(uint32_t n, const double* in, double* out) const {
  const uint32_t L = static_cast<uint32_t>(nl_) + nr_ + 1;
  if (n < L) {
    std::copy(in, in + n, out);
    return;
  }
  auto dot = [](const double* c, const double* v, uint32_t len) {
    double s = 0.0;
    for (uint32_t k = 0; k < len; ++k) s += c[k] * v[k];
    return s;
  };
  for (uint32_t i = 0; i < nl_; ++i)
    out[i] = dot(SavitzkyGolayCoefficients(i, nl_ + nr_ - i, m_, 0), in, L);
  const double* mid = SavitzkyGolayCoefficients(nl_, nr_, m_, 0);
  // The interior takes eight outputs per pass over the window: one
  // accumulator each, so the additions no longer wait on each other, and each
  // output still adds its products in the same order as a single dot product,
  // which keeps the result bit for bit.
  const uint32_t end = n - nr_;
  uint32_t i = nl_;
#if defined(__x86_64__) && defined(__GNUC__)
  static const bool wide = __builtin_cpu_supports("avx");
  if (wide) i = SGInteriorWide(mid, L, in, out, i, end, nl_);
#endif
  for (; i + 8 <= end; i += 8) {
    const double* v = in + i - nl_;
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0, s4 = 0.0, s5 = 0.0, s6 = 0.0, s7 = 0.0;
    for (uint32_t k = 0; k < L; ++k) {
      const double c = mid[k];
      const double* w = v + k;
      s0 += c * w[0];
      s1 += c * w[1];
      s2 += c * w[2];
      s3 += c * w[3];
      s4 += c * w[4];
      s5 += c * w[5];
      s6 += c * w[6];
      s7 += c * w[7];
    }
    out[i] = s0;
    out[i + 1] = s1;
    out[i + 2] = s2;
    out[i + 3] = s3;
    out[i + 4] = s4;
    out[i + 5] = s5;
    out[i + 6] = s6;
    out[i + 7] = s7;
  }
  for (; i < end; ++i) out[i] = dot(mid, in + i - nl_, L);
  for (uint32_t j = 0; j < nr_; ++j)
    out[n - 1 - j] = dot(SavitzkyGolayCoefficients(nl_ + nr_ - j, j, m_, 0), in + n - L, L);
}
