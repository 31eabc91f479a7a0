#include "models/CurveFitter.h"

#include <utility>
#include <vector>

#include "models/NumMarquardt.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

// One point's weight, residual and free parameters' derivatives, as the
// model gave them.
struct SCurvatureInput {
  std::vector<double> w, dy, d;  // d: mfit values per point
};

// The sums of the curvature pass over the collected points: the lower half
// of the matrix packed row by row, beta and chi-square, each element adding
// the points' products in the points' order. With the number of free
// parameters fixed at compile time the loops unroll and most sums stay in
// registers.
template <int M>
void SumCurvature(const SCurvatureInput& in, size_t n, double* lower, double* beta, double& chisq) {
  double a[M * (M + 1) / 2] = {};
  double b[M] = {};
  double c = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double* d = in.d.data() + i * M;
    const double w = in.w[i], dy = in.dy[i];
#pragma GCC unroll 8
    for (int j = 0; j < M; ++j) {
      const double wt = w * d[j];
      double* row = a + j * (j + 1) / 2;
#pragma GCC unroll 8
      for (int k = 0; k <= j; ++k) row[k] += wt * d[k];
      b[j] += dy * wt;
    }
    c += w * dy * dy;
  }
  for (int t = 0; t < M * (M + 1) / 2; ++t) lower[t] = a[t];
  for (int j = 0; j < M; ++j) beta[j] = b[j];
  chisq = c;
}

#if defined(__x86_64__) || defined(__i386__)
// Eight free parameters in four-wide registers: the lower half of the matrix
// as blocks of four columns (rows 0-3 one block, rows 4-7 two), beta in two.
// Every element still adds the points' products w d_j d_k in the points'
// order, with separate multiplications and additions, so each sum is bit
// for bit the one-at-a-time sum; the blocks' spare elements above the
// diagonal are dropped.
__attribute__((target("avx"))) void SumCurvature8Wide(const SCurvatureInput& in, size_t n, double* lower,
                                                       double* beta, double& chisq) {
  __m256d lo[4] = {_mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd()};
  __m256d hiL[4] = {_mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd()};
  __m256d hiR[4] = {_mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd()};
  __m256d b0 = _mm256_setzero_pd(), b1 = _mm256_setzero_pd();
  double c = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double* d = in.d.data() + i * 8;
    const double w = in.w[i], dy = in.dy[i];
    const __m256d d0 = _mm256_loadu_pd(d), d1 = _mm256_loadu_pd(d + 4);
    const __m256d vw = _mm256_set1_pd(w), vdy = _mm256_set1_pd(dy);
    const __m256d wt0 = _mm256_mul_pd(vw, d0), wt1 = _mm256_mul_pd(vw, d1);
    for (int j = 0; j < 4; ++j) {
      const __m256d wt = _mm256_set1_pd(w * d[j]);
      lo[j] = _mm256_add_pd(lo[j], _mm256_mul_pd(wt, d0));
    }
    for (int j = 0; j < 4; ++j) {
      const __m256d wt = _mm256_set1_pd(w * d[4 + j]);
      hiL[j] = _mm256_add_pd(hiL[j], _mm256_mul_pd(wt, d0));
      hiR[j] = _mm256_add_pd(hiR[j], _mm256_mul_pd(wt, d1));
    }
    b0 = _mm256_add_pd(b0, _mm256_mul_pd(vdy, wt0));
    b1 = _mm256_add_pd(b1, _mm256_mul_pd(vdy, wt1));
    c += w * dy * dy;
  }
  alignas(32) double row[8];
  double* a = lower;
  for (int j = 0; j < 4; ++j) {
    _mm256_store_pd(row, lo[j]);
    for (int k = 0; k <= j; ++k) *a++ = row[k];
  }
  for (int j = 0; j < 4; ++j) {
    _mm256_store_pd(row, hiL[j]);
    _mm256_store_pd(row + 4, hiR[j]);
    for (int k = 0; k <= 4 + j; ++k) *a++ = row[k];
  }
  _mm256_storeu_pd(beta, b0);
  _mm256_storeu_pd(beta + 4, b1);
  chisq = c;
}

bool HasAVX() {
  static const bool avx = __builtin_cpu_supports("avx");
  return avx;
}
#endif

void SumCurvature(const SCurvatureInput& in, size_t n, int mfit, double* lower, double* beta, double& chisq) {
  chisq = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double* d = in.d.data() + i * mfit;
    const double w = in.w[i], dy = in.dy[i];
    double* a = lower;
    for (int j = 0; j < mfit; ++j) {
      const double wt = w * d[j];
      for (int k = 0; k <= j; ++k) *a++ += wt * d[k];
      beta[j] += dy * wt;
    }
    chisq += w * dy * dy;
  }
}

}  // namespace

void CCurveFitter::ComputeCurvature(const std::vector<SCurveFitPoint>& points,
                                    std::vector<SCurveFitParam>& params,
                                    CNumMatrix<double>& alpha, std::vector<double>& beta,
                                    double& chisq, const CurveFitModel& model,
                                    const CurveFitBatchModel& batch) {
  // The free parameters are found once, not for every point. The model is
  // evaluated at every point first, its values and derivatives kept; then
  // the lower half of the matrix, beta and chi-square are summed over them,
  // each element adding the points' products in the same order as a single
  // pass would.
  const int ma = static_cast<int>(params.size());
  std::vector<int> freeAt;
  freeAt.reserve(ma);
  for (int l = 0; l < ma; ++l)
    if (params[l].free) freeAt.push_back(l);
  const int mfit = static_cast<int>(freeAt.size());
  const size_t n = points.size();
  // Kept between passes: a fit makes dozens of them over the same points.
  thread_local SCurvatureInput in;
  in.w.resize(n);
  in.dy.resize(n);
  in.d.resize(n * static_cast<size_t>(mfit));
  if (batch) {
    // The whole array at once: values, then every parameter's derivative
    // per point, of which the free ones are kept.
    thread_local std::vector<double> ym, all;
    ym.assign(n, 0.0);
    all.resize(n * static_cast<size_t>(ma));
    batch(points, params, ym.data(), all.data());
    for (size_t i = 0; i < n; ++i) {
      const SCurveFitPoint& pt = points[i];
      in.w[i] = 1.0 / (pt.sigma * pt.sigma);
      in.dy[i] = pt.y - ym[i];
      double* d = in.d.data() + i * mfit;
      const double* from = all.data() + i * ma;
      for (int j = 0; j < mfit; ++j) d[j] = from[freeAt[j]];
    }
  } else {
    for (size_t i = 0; i < n; ++i) {
      const SCurveFitPoint& pt = points[i];
      const double ym = model(pt.x, params);
      in.w[i] = 1.0 / (pt.sigma * pt.sigma);
      in.dy[i] = pt.y - ym;
      double* d = in.d.data() + i * mfit;
      for (int j = 0; j < mfit; ++j) d[j] = params[freeAt[j]].derivative;
    }
  }
  std::vector<double> lower(static_cast<size_t>(mfit) * (mfit + 1) / 2, 0.0);
  beta.assign(mfit, 0.0);
  switch (mfit) {
    case 1: SumCurvature<1>(in, n, lower.data(), beta.data(), chisq); break;
    case 2: SumCurvature<2>(in, n, lower.data(), beta.data(), chisq); break;
    case 3: SumCurvature<3>(in, n, lower.data(), beta.data(), chisq); break;
    case 4: SumCurvature<4>(in, n, lower.data(), beta.data(), chisq); break;
    case 5: SumCurvature<5>(in, n, lower.data(), beta.data(), chisq); break;
    case 6: SumCurvature<6>(in, n, lower.data(), beta.data(), chisq); break;
    case 7: SumCurvature<7>(in, n, lower.data(), beta.data(), chisq); break;
    case 8:
#if defined(__x86_64__) || defined(__i386__)
      if (HasAVX()) {
        SumCurvature8Wide(in, n, lower.data(), beta.data(), chisq);
        break;
      }
#endif
      SumCurvature<8>(in, n, lower.data(), beta.data(), chisq);
      break;
    // Three peak curves of three parameters, and of four.
    case 9: SumCurvature<9>(in, n, lower.data(), beta.data(), chisq); break;
    case 12: SumCurvature<12>(in, n, lower.data(), beta.data(), chisq); break;
    default: SumCurvature(in, n, mfit, lower.data(), beta.data(), chisq); break;
  }
  const double* a = lower.data();
  for (int j = 0; j < mfit; ++j)
    for (int k = 0; k <= j; ++k, ++a) alpha(j, k) = alpha(k, j) = *a;
}

void CCurveFitter::ExpandCovariance(CNumMatrix<double>& m,
                                    const std::vector<SCurveFitParam>& params) {
  const int ma = static_cast<int>(params.size());
  int mfit = 0;
  for (const auto& p : params)
    if (p.free) ++mfit;
  for (int i = mfit; i < ma; ++i)
    for (int j = 0; j < i; ++j) m(i, j) = m(j, i) = 0.0;
  int k = mfit - 1;
  for (int j = ma - 1; j >= 0 && k >= 0; --j) {
    if (!params[j].free) continue;
    for (int i = 0; i < ma; ++i) std::swap(m(i, k), m(i, j));
    for (int i = 0; i < ma; ++i) std::swap(m(k, i), m(j, i));
    --k;
  }
}

int32_t CCurveFitter::MarquardtStep(const std::vector<SCurveFitPoint>& points,
                                    std::vector<SCurveFitParam>& params,
                                    CNumMatrix<double>& alpha, CNumMatrix<double>& covariance,
                                    double& chisq, const CurveFitModel& model, double& lambda) {
  const int ma = static_cast<int>(params.size());
  if (lambda < 0.0) {
    mfit_ = 0;
    for (const auto& p : params)
      if (p.free) ++mfit_;
    column_.Resize(mfit_, 1);
    alpha.Resize(ma, ma);
    covariance.Resize(ma, ma);
    alpha.Fill(0.0);
    covariance.Fill(0.0);
    lambda = 0.001;
    ComputeCurvature(points, params, alpha, beta_, chisq, model, batch_);
    acceptedChisq_ = chisq;
    trial_ = params;
  }
  for (int j = 0; j < mfit_; ++j) {
    for (int k = 0; k < mfit_; ++k) covariance(j, k) = alpha(j, k);
    covariance(j, j) = alpha(j, j) * (1.0 + lambda);
    column_(j, 0) = beta_[j];
  }
  if (int32_t rc = GaussJordanSolve(covariance, mfit_, column_, 1); rc != 0) return rc;
  delta_.assign(mfit_, 0.0);
  for (int j = 0; j < mfit_; ++j) delta_[j] = column_(j, 0);
  if (lambda == 0.0) {
    ExpandCovariance(covariance, params);
    ExpandCovariance(alpha, params);
    return 0;
  }
  for (int l = 0, j = 0; l < ma; ++l) {
    trial_[l] = params[l];
    if (params[l].free) trial_[l].value = params[l].value + delta_[j++];
  }
  bool rejected = false;
  for (int l = 0; l < ma; ++l)
    if (trial_[l].bounded && trial_[l].value < kFloor) rejected = true;
  if (rejected) {
    lambda *= 10.0;
    chisq = acceptedChisq_;
    return 0;
  }
  ComputeCurvature(points, trial_, covariance, delta_, chisq, model, batch_);
  if (chisq < acceptedChisq_) {
    lambda *= 0.1;
    acceptedChisq_ = chisq;
    for (int j = 0; j < mfit_; ++j)
      for (int k = 0; k < mfit_; ++k) alpha(j, k) = covariance(j, k);
    beta_ = delta_;
    for (int l = 0; l < ma; ++l) params[l].value = trial_[l].value;
    ++accepted_;
  } else {
    lambda *= 10.0;
    chisq = acceptedChisq_;
  }
  return 0;
}

CCurveFitter::CCurveFitter(const std::vector<SCurveFitPoint>& points,
                           std::vector<SCurveFitParam>& params, const CurveFitModel& model) {
  if (points.size() < 2) {
    status_ = TooFewPoints;
    return;
  }
  if (params.empty()) {
    status_ = NoParameters;
    return;
  }
  double chisq = 0.0;
  for (const auto& p : points) chisq += p.y * p.y;
  double previous = chisq;
  double lambda = -1.0;
  int small = 0;
  bool first = true;
  while (true) {
    const double f = first || previous == 0.0 ? 0.0 : (previous - chisq) / previous;
    first = false;
    if (f > 0.0) {
      if (f < 1e-6) {
        if (++small == 5) lambda = 0.0;
      } else {
        small = 0;
      }
    } else if (lambda >= 1e10) {
      lambda = 0.0;
    }
    previous = chisq;
    if (MarquardtStep(points, params, alpha_, covariance_, chisq, model, lambda) != 0) {
      status_ = Singular;
      break;
    }
    if (lambda == 0.0) {
      // Convergence needs at least one accepted step, unless the start
      // already fitted the data exactly.
      status_ = accepted_ > 0 || acceptedChisq_ == 0.0 ? Converged : NoStepAccepted;
      break;
    }
    if (++steps_ >= kMaxSteps) {
      status_ = NotConverged;
      break;
    }
  }
  trial_.clear();
  beta_.clear();
  delta_.clear();
  column_.Resize(0, 0);
}
