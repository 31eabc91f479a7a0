#include "models/PsatVsT.h"

#include <algorithm>
#include <cmath>

namespace {

// Householder vector for v (length len, stride 1) so that H v = (s, 0, ...);
// returns s and leaves u in v with u[0] = v[0] - s; beta = 1 / (s u[0]).
double Householder(double* v, int len, double& beta) {
  double norm = 0;
  for (int i = 0; i < len; ++i) norm = std::hypot(norm, v[i]);
  if (norm == 0) {
    beta = 0;
    return 0;
  }
  const double s = v[0] > 0 ? -norm : norm;
  v[0] -= s;
  beta = 1 / (s * v[0]);
  return s;
}

}  // namespace

int SolveHFTI(int m, int n, double* a, double* b, double tau, double* x) {
  constexpr int kMax = 16;
  if (m <= 0 || n <= 0 || m > kMax || n > kMax) return 0;
  auto A = [&](int i, int j) -> double& { return a[i * n + j]; };
  int perm[kMax];
  double h[kMax], diag[kMax];
  for (int j = 0; j < n; ++j) {
    perm[j] = j;
    x[j] = 0;
  }
  const int steps = std::min(m, n);
  double hmax = 0;
  for (int j = 0; j < steps; ++j) {
    // Pivot: the remaining column of largest norm, with the down-dated norms
    // recomputed once they have lost their accuracy.
    int lmax = j;
    if (j > 0) {
      for (int l = j; l < n; ++l) {
        h[l] -= A(j - 1, l) * A(j - 1, l);
        if (h[l] > h[lmax]) lmax = l;
      }
    }
    if (j == 0 || hmax + 1e-3 * h[lmax] == hmax) {
      lmax = j;
      for (int l = j; l < n; ++l) {
        h[l] = 0;
        for (int i = j; i < m; ++i) h[l] += A(i, l) * A(i, l);
        if (h[l] > h[lmax]) lmax = l;
      }
      hmax = h[lmax];
    }
    if (lmax != j) {
      std::swap(perm[j], perm[lmax]);
      std::swap(h[j], h[lmax]);
      for (int i = 0; i < m; ++i) std::swap(A(i, j), A(i, lmax));
    }
    // Householder reflection of column j, rows j .. m-1.
    double u[kMax], beta;
    for (int i = j; i < m; ++i) u[i - j] = A(i, j);
    const double s = Householder(u, m - j, beta);
    diag[j] = s;
    A(j, j) = s;
    for (int i = j + 1; i < m; ++i) A(i, j) = 0;
    if (beta != 0) {
      for (int l = j + 1; l < n; ++l) {
        double d = 0;
        for (int i = j; i < m; ++i) d += u[i - j] * A(i, l);
        d *= beta;
        for (int i = j; i < m; ++i) A(i, l) += d * u[i - j];
      }
      double d = 0;
      for (int i = j; i < m; ++i) d += u[i - j] * b[i];
      d *= beta;
      for (int i = j; i < m; ++i) b[i] += d * u[i - j];
    }
  }
  if (std::fabs(diag[0]) < 1e-20) return 0;
  int rank = 0;
  while (rank < steps && std::fabs(diag[rank]) > tau * std::fabs(diag[0])) ++rank;
  if (rank == 0) return 0;

  // Rank-deficient: reflections from the right zero R[0:rank, rank:n], so the
  // triangular solve gives the minimum-length solution.
  double ru[kMax][kMax], rbeta[kMax];
  const bool deficient = rank < n;
  if (deficient) {
    for (int i = rank - 1; i >= 0; --i) {
      // Components i, rank .. n-1 of row i.
      double v[kMax];
      int len = 0;
      v[len++] = A(i, i);
      for (int l = rank; l < n; ++l) v[len++] = A(i, l);
      double beta;
      const double s = Householder(v, len, beta);
      for (int q = 0; q < len; ++q) ru[i][q] = v[q];
      rbeta[i] = beta;
      A(i, i) = s;
      for (int l = rank; l < n; ++l) A(i, l) = 0;
      if (beta == 0) continue;
      for (int r = 0; r < i; ++r) {
        double d = v[0] * A(r, i);
        for (int l = rank, q = 1; l < n; ++l, ++q) d += v[q] * A(r, l);
        d *= beta;
        A(r, i) += d * v[0];
        for (int l = rank, q = 1; l < n; ++l, ++q) A(r, l) += d * v[q];
      }
    }
  }
  double w[kMax];
  for (int i = rank - 1; i >= 0; --i) {
    double s = b[i];
    for (int l = i + 1; l < rank; ++l) s -= A(i, l) * w[l];
    w[i] = s / A(i, i);
  }
  for (int l = rank; l < n; ++l) w[l] = 0;
  if (deficient) {
    for (int i = 0; i < rank; ++i) {
      if (rbeta[i] == 0) continue;
      double d = ru[i][0] * w[i];
      for (int l = rank, q = 1; l < n; ++l, ++q) d += ru[i][q] * w[l];
      d *= rbeta[i];
      w[i] += d * ru[i][0];
      for (int l = rank, q = 1; l < n; ++l, ++q) w[l] += d * ru[i][q];
    }
  }
  for (int j = 0; j < n; ++j) x[perm[j]] = w[j];
  return rank;
}

CVaporPressureFit::CVaporPressureFit(const std::vector<NPsatVsT::SElement>& el) {
  const int n = static_cast<int>(std::min<size_t>(el.size(), CPsatVsT::kMaxElements));
  terms_ = std::min(n, 5);
  if (terms_ == 0) return;
  double a[CPsatVsT::kMaxElements * 5], b[CPsatVsT::kMaxElements];
  for (int i = 0; i < n; ++i) {
    const double t = el[i].temperature;
    const double row[5] = {1, 1 / t, std::log(t), t, t * t};
    for (int j = 0; j < terms_; ++j) a[i * terms_ + j] = row[j];
    b[i] = std::log(el[i].pressure);
    if (!(el[i].pressure > 0) || !std::isfinite(b[i]) || !(t > 0)) usable_ = false;
  }
  double x[5];
  if (SolveHFTI(n, terms_, a, b, 1e-20, x) > 0)
    for (int j = 0; j < terms_; ++j) c_[j] = std::isfinite(x[j]) ? x[j] : 0;
}

double CVaporPressureFit::Pressure(double t) const {
  const double terms[5] = {1, 1 / t, std::log(t), t, t * t};
  double s = 0;
  for (int j = 0; j < terms_; ++j) s += c_[j] * terms[j];
  return std::exp(s);
}

void CPsatVsT::Add(double p, double t) {
  if (elements_.size() < kMaxElements) elements_.push_back({p, t});
}

void CPsatVsT::InsertAt(size_t i, double p, double t) {
  if (elements_.size() < kMaxElements && i <= elements_.size())
    elements_.insert(elements_.begin() + static_cast<std::ptrdiff_t>(i), {p, t});
}

void CPsatVsT::RemoveAt(size_t i) {
  if (i < elements_.size()) elements_.erase(elements_.begin() + static_cast<std::ptrdiff_t>(i));
}

size_t CPsatVsT::SetPressure(size_t i, double p) {
  if (i < elements_.size()) elements_[i].pressure = p;
  return elements_.size();
}

size_t CPsatVsT::SetTemperature(size_t i, double t) {
  if (i < elements_.size()) elements_[i].temperature = t;
  return elements_.size();
}

bool CPsatVsT::PsatTablePressureAt(double& p, double t) const {
  if (elements_.empty()) {
    p = 0;
    return false;
  }
  if (t < elements_.front().temperature) {
    p = elements_.front().pressure;
    return false;
  }
  if (t > elements_.back().temperature) {
    p = elements_.back().pressure;
    return false;
  }
  const CVaporPressureFit fit(elements_);
  p = fit.Pressure(t);
  // A pair with a pressure of 0 or below has no logarithm: the fit means
  // nothing. Report that as a failure, not as a pressure.
  if (!fit.HasUsablePairs() || !std::isfinite(p)) {
    p = 0;
    return false;
  }
  return true;
}

bool CPsatVsT::PsatTableTemperatureAt(double& t, double p) const {
  if (elements_.empty()) {
    t = 0;
    return false;
  }
  if (p < elements_.front().pressure) {
    t = elements_.front().temperature;
    return false;
  }
  if (p > elements_.back().pressure) {
    t = elements_.back().temperature;
    return false;
  }
  const CVaporPressureFit fit(elements_);
  // A fit from unusable pairs (a pressure of 0 or below) would otherwise
  // give a constant curve, and the search below would report success.
  bool usable = fit.HasUsablePairs();
  for (const auto& e : elements_) usable = usable && std::isfinite(fit.Pressure(e.temperature));
  if (!usable) {
    t = 0;
    return false;
  }
  size_t i = 0;
  while (i < elements_.size() && !(fit.Pressure(elements_[i].temperature) > p)) ++i;
  if (i == 0) {
    t = elements_.front().temperature;
    return true;
  }
  if (i == elements_.size()) {
    t = elements_.back().temperature;
    return true;
  }
  // Walk from T_i towards T_(i-1), halving and reversing the step at every
  // crossing of p, for a bounded number of steps.
  double x = elements_[i].temperature;
  double f = fit.Pressure(x);
  double s = (elements_[i - 1].temperature - x) / 2;
  for (int step = 0; std::fabs(f - p) > 1e-5 * p; ++step) {
    if (step >= kMaxInversionSteps || !std::isfinite(f)) {
      t = 0;
      return false;
    }
    x += s;
    const double g = fit.Pressure(x);
    if ((f - p) * (g - p) < 0) s = -s / 2;
    f = g;
  }
  t = x;
  return true;
}
