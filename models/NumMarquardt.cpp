#include "models/NumMarquardt.h"

#include <cmath>
#include <utility>

int32_t GaussJordanSolve(CNumMatrix<double>& a, int n, CNumMatrix<double>& b, int m) {
  std::vector<int> indxc(n), indxr(n), ipiv(n, 0);
  int irow = 0, icol = 0;
  for (int i = 0; i < n; ++i) {
    double big = 0.0;
    for (int j = 0; j < n; ++j) {
      if (ipiv[j] == 1) continue;
      for (int k = 0; k < n; ++k) {
        if (ipiv[k] == 0) {
          // The last of equal candidates wins.
          if (std::fabs(a(j, k)) >= big) {
            big = std::fabs(a(j, k));
            irow = j;
            icol = k;
          }
        } else if (ipiv[k] > 1) {
          return 1;
        }
      }
    }
    ++ipiv[icol];
    if (ipiv[icol] > 1) return 1;
    if (irow != icol) {
      for (int l = 0; l < n; ++l) std::swap(a(irow, l), a(icol, l));
      for (int l = 0; l < m; ++l) std::swap(b(irow, l), b(icol, l));
    }
    indxr[i] = irow;
    indxc[i] = icol;
    if (a(icol, icol) == 0.0) return 2;
    const double pivinv = 1.0 / a(icol, icol);
    a(icol, icol) = 1.0;
    for (int l = 0; l < n; ++l) a(icol, l) *= pivinv;
    for (int l = 0; l < m; ++l) b(icol, l) *= pivinv;
    for (int ll = 0; ll < n; ++ll) {
      if (ll == icol) continue;
      const double dum = a(ll, icol);
      a(ll, icol) = 0.0;
      for (int l = 0; l < n; ++l) a(ll, l) -= a(icol, l) * dum;
      for (int l = 0; l < m; ++l) b(ll, l) -= b(icol, l) * dum;
    }
  }
  for (int l = n - 1; l >= 0; --l) {
    if (indxr[l] == indxc[l]) continue;
    for (int k = 0; k < n; ++k) std::swap(a(k, indxr[l]), a(k, indxc[l]));
  }
  return 0;
}

void CNumMarquardt::ComputeCoefficients(const double* x, const double* y, const double* sigma,
                                        int ndata, const double* a, const int* ia, int ma,
                                        CNumMatrix<double>& alpha, double* beta, double& chisq,
                                        const CNumParamCurve* curves, int curveCount) {
  int mfit = 0;
  for (int j = 0; j < ma; ++j)
    if (ia[j]) ++mfit;
  for (int j = 0; j < mfit; ++j) {
    for (int k = 0; k <= j; ++k) alpha(j, k) = 0.0;
    beta[j] = 0.0;
  }
  chisq = 0.0;
  std::vector<double> dyda(ma, 0.0);
  for (int i = 0; i < ndata; ++i) {
    double ymod = 0.0;
    int offset = 0;
    for (int c = 0; c < curveCount && offset < ma; ++c) {
      const int np = curves[c].ParameterCount();
      if (offset + np > ma) break;
      ymod += curves[c].Evaluate(x[i], a + offset, dyda.data() + offset);
      offset += np;
    }
    const double sig2i = 1.0 / (sigma[i] * sigma[i]);
    const double dy = y[i] - ymod;
    for (int j = -1, l = 0; l < ma; ++l) {
      if (!ia[l]) continue;
      const double wt = dyda[l] * sig2i;
      ++j;
      for (int k = -1, mm = 0; mm <= l; ++mm)
        if (ia[mm]) alpha(j, ++k) += wt * dyda[mm];
      beta[j] += dy * wt;
    }
    chisq += dy * dy * sig2i;
  }
  for (int j = 1; j < mfit; ++j)
    for (int k = 0; k < j; ++k) alpha(k, j) = alpha(j, k);
}

void CNumMarquardt::ExpandCovariance(CNumMatrix<double>& m, int ma, const int* ia, int mfit) {
  for (int i = mfit; i < ma; ++i)
    for (int j = 0; j < i; ++j) m(i, j) = m(j, i) = 0.0;
  int k = mfit - 1;
  for (int j = ma - 1; j >= 0 && k >= 0; --j) {
    if (!ia[j]) continue;
    for (int i = 0; i < ma; ++i) std::swap(m(i, k), m(i, j));
    for (int i = 0; i < ma; ++i) std::swap(m(k, i), m(j, i));
    --k;
  }
}

void CNumMarquardt::Release() {
  trial_.clear();
  beta_.clear();
  step_.clear();
  column_.Resize(0, 0);
  active_ = false;
}

int32_t CNumMarquardt::Iterate(const double* x, const double* y, const double* sigma, int ndata,
                               double* a, const int* ia, int ma, CNumMatrix<double>& covar,
                               CNumMatrix<double>& alpha, double& chisq,
                               const CNumParamCurve* curves, int curveCount, double& lambda) {
  if (lambda < 0.0 || !active_) {
    trial_.assign(ma, 0.0);
    beta_.assign(ma, 0.0);
    step_.assign(ma, 0.0);
    mfit_ = 0;
    for (int j = 0; j < ma; ++j)
      if (ia[j]) ++mfit_;
    column_.Resize(mfit_, 1);
    if (covar.GetRows() < static_cast<uint32_t>(ma) || covar.GetColumns() < static_cast<uint32_t>(ma))
      covar.Resize(ma, ma);
    if (alpha.GetRows() < static_cast<uint32_t>(ma) || alpha.GetColumns() < static_cast<uint32_t>(ma))
      alpha.Resize(ma, ma);
    active_ = true;
    atFloor_.assign(ma, false);
    if (lambda < 0.0) lambda = 0.001;
    ComputeCoefficients(x, y, sigma, ndata, a, ia, ma, alpha, beta_.data(), chisq, curves,
                        curveCount);
    previousChisq_ = chisq;
    for (int j = 0; j < ma; ++j) trial_[j] = a[j];
  }
  for (int j = 0; j < mfit_; ++j) {
    for (int k = 0; k < mfit_; ++k) covar(j, k) = alpha(j, k);
    covar(j, j) = alpha(j, j) * (1.0 + lambda);
    column_(j, 0) = beta_[j];
  }
  if (int32_t rc = GaussJordanSolve(covar, mfit_, column_, 1); rc != 0) {
    // The caller ends the fit without a final call.
    Release();
    return rc;
  }
  for (int j = 0; j < mfit_; ++j) step_[j] = column_(j, 0);
  if (lambda == 0.0) {
    ExpandCovariance(covar, ma, ia, mfit_);
    ExpandCovariance(alpha, ma, ia, mfit_);
    Release();
    return 0;
  }
  for (int j = 0, l = 0; l < ma; ++l) trial_[l] = ia[l] ? a[l] + step_[j++] : a[l];
  bool rejected = false;
  for (int l = 0; l < ma; ++l) {
    if (trial_[l] < kFloor) {
      atFloor_[l] = true;
      rejected = true;
    }
  }
  if (rejected) {
    lambda *= 10.0;
    chisq = previousChisq_;
    return 0;
  }
  ComputeCoefficients(x, y, sigma, ndata, trial_.data(), ia, ma, covar, step_.data(), chisq,
                      curves, curveCount);
  if (chisq < previousChisq_) {
    lambda *= 0.1;
    previousChisq_ = chisq;
    for (int j = 0; j < mfit_; ++j) {
      for (int k = 0; k < mfit_; ++k) alpha(j, k) = covar(j, k);
      beta_[j] = step_[j];
    }
    for (int l = 0; l < ma; ++l) a[l] = trial_[l];
    atFloor_.assign(ma, false);
  } else {
    lambda *= 10.0;
    chisq = previousChisq_;
  }
  return 0;
}
