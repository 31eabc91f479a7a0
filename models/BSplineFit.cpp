#include "models/BSplineFit.h"

#include "models/NumMatrix.h"
#include "models/NumSVD.h"

CBSplineFit::CBSplineFit(const CNumVector<double>& knots, const CNumVector<double>& coefficients)
    : t_(knots), c_(coefficients), status_(NotFitted) {}

CNumVector<double> CBSplineFit::MakeKnots(double first, double last, int intervals) {
  CNumVector<double> t;
  for (int i = 0; i < 4; ++i) t.Append(first);
  for (int i = 1; i < intervals; ++i) t.Append(first + i * (last - first) / intervals);
  for (int i = 0; i < 4; ++i) t.Append(last);
  return t;
}

int CBSplineFit::CheckKnots(const CNumVector<double>& x, const CNumVector<double>& t, int k) {
  const int n = static_cast<int>(x.GetCount()), m = static_cast<int>(t.GetCount());
  const int k1 = k + 1, nk1 = m - k1;
  if (k < 1 || k > 5) return 3;
  if (n < k1 || m < 2 * k1) return 2;
  for (int i = 1; i < n; ++i)
    if (!(x[i - 1] < x[i])) return 4;
  if (nk1 < k1 || n < nk1) return 5;
  for (int i = 1; i < k1; ++i)
    if (t[i] < t[i - 1] || t[m - k1 + i] < t[m - k1 + i - 1]) return 6;
  for (int i = k + 1; i <= nk1; ++i)
    if (!(t[i - 1] < t[i])) return 7;
  if (x[0] < t[k] || x[n - 1] > t[m - k - 1]) return 8;
  if (x[0] >= t[k + 1] || x[n - 1] <= t[m - k - 2]) return 9;
  if (m == k + 2 || m == k + 3) return 0;
  // Schoenberg-Whitney: every basis function needs a data point inside its
  // support, in order.
  int j = 1;
  for (int i = 1; i < n; ++i) {
    const double xi = x[i];
    if (xi <= t[j]) continue;
    if (xi >= t[j + k + 1]) return 9;
    ++j;
    if (j >= m - k - 2) return 0;
  }
  return 9;
}

void CBSplineFit::BasisValues(const CNumVector<double>& t, int k, double x, int l, double* h) {
  for (int i = 0; i <= k; ++i) h[i] = 0.0;
  const int m = static_cast<int>(t.GetCount());
  if (!(l + 1 < m && l >= 0 && t[l] <= x && x <= t[l + 1])) return;
  double hh[6];
  h[0] = 1.0;
  for (int i = 1; i <= k; ++i) {
    for (int j = 0; j < i; ++j) hh[j] = h[j];
    h[0] = 0.0;
    for (int j = 1; j <= i; ++j) {
      const int li = l + j, lj = li - i;
      const double f = hh[j - 1] / (t[li] - t[lj]);
      h[j - 1] += f * (t[li] - x);
      h[j] = f * (x - t[lj]);
    }
  }
}

CBSplineFit::CBSplineFit(const CNumVector<double>& x, const CNumVector<double>& y, int intervals)
    : x_(x), status_(NotFitted) {
  const uint32_t n = x.GetCount();
  if (n < 2 || y.GetCount() != n || intervals <= 1) {
    status_ = UnusableInput;
    return;
  }
  t_ = MakeKnots(x[0], x[n - 1], intervals);
  status_ = CheckKnots(x, t_, 3);
  if (status_ != 0) return;
  const int nb = static_cast<int>(t_.GetCount()) - 4;
  CNumMatrix<double> a(nb, nb, 0.0);
  CNumVector<double> b(nb, 0.0);
  int l = 3;
  double h[4];
  for (uint32_t i = 0; i < n; ++i) {
    while (l + 1 <= nb - 1 && t_[l + 1] <= x[i]) ++l;
    BasisValues(t_, 3, x[i], l, h);
    for (int p = 0; p < 4; ++p) {
      b[l - 3 + p] += h[p] * y[i];
      for (int q = 0; q < 4; ++q) a(l - 3 + p, l - 3 + q) += h[p] * h[q];
    }
  }
  CNumSVD svd(a);
  svd.ZeroSmallSingularValues(1e-9);
  svd.Solve(b, c_);
}

CNumVector<double> CBSplineFit::Evaluate(const CNumVector<double>& xs) const {
  CNumVector<double> out;
  const int m = static_cast<int>(t_.GetCount());
  if (xs.IsEmpty() || m < 8) return out;
  for (uint32_t i = 1; i < xs.GetCount(); ++i)
    if (xs[i] < xs[i - 1]) return out;
  out.SetSize(xs.GetCount());
  int l = 3;
  double h[4];
  for (uint32_t i = 0; i < xs.GetCount(); ++i) {
    const double x = std::min(std::max(xs[i], t_[3]), t_[m - 4]);
    while (l < m - 5 && t_[l + 1] <= x) ++l;
    BasisValues(t_, 3, x, l, h);
    double v = 0.0;
    for (int p = 0; p < 4; ++p)
      if (l - 3 + p < static_cast<int>(c_.GetCount())) v += c_[l - 3 + p] * h[p];
    out[i] = v;
  }
  return out;
}

CBSplineSeriesFit::CBSplineSeriesFit(const CNumVector<double>& x, int intervals) {
  const uint32_t n = x.GetCount();
  count_ = n;
  if (n < 2 || intervals <= 1) {
    status_ = CBSplineFit::UnusableInput;
    return;
  }
  t_ = CBSplineFit::MakeKnots(x[0], x[n - 1], intervals);
  status_ = CBSplineFit::CheckKnots(x, t_, 3);
  if (status_ != 0) return;
  const int nb = static_cast<int>(t_.GetCount()) - 4;
  CNumMatrix<double> a(nb, nb, 0.0);
  interval_.resize(n);
  basis_.resize(4 * static_cast<size_t>(n));
  // The same walk and sums as CBSplineFit, so that the results agree.
  int l = 3;
  for (uint32_t i = 0; i < n; ++i) {
    while (l + 1 <= nb - 1 && t_[l + 1] <= x[i]) ++l;
    double* h = &basis_[4 * static_cast<size_t>(i)];
    CBSplineFit::BasisValues(t_, 3, x[i], l, h);
    interval_[i] = l;
    for (int p = 0; p < 4; ++p)
      for (int q = 0; q < 4; ++q) a(l - 3 + p, l - 3 + q) += h[p] * h[q];
  }
  svd_.SetMatrix(a);
  svd_.ZeroSmallSingularValues(1e-9);
}

bool CBSplineSeriesFit::Fit(const CNumVector<double>& y, CNumVector<double>& coefficients) {
  if (!IsValid() || y.GetCount() != count_) return false;
  const int nb = static_cast<int>(t_.GetCount()) - 4;
  CNumVector<double> b(nb, 0.0);
  for (uint32_t i = 0; i < count_; ++i) {
    const int l = interval_[i];
    const double* h = &basis_[4 * static_cast<size_t>(i)];
    for (int p = 0; p < 4; ++p) b[l - 3 + p] += h[p] * y[i];
  }
  svd_.Solve(b, coefficients);
  return true;
}

