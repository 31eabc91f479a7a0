#include "models/NumInterpTable.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

CNumInterpTable::CNumInterpTable(const CNumVector<double>& x, const CNumVector<double>& y,
                                 int mode)
    : mode_(mode) {
  SetSortedData(x, y);
}

CNumInterpTable::CNumInterpTable(uint32_t count, const double* x, const double* y, int mode)
    : mode_(mode) {
  SetSortedPoints(count, x, y);
}

void CNumInterpTable::SetSortedData(const CNumVector<double>& x, const CNumVector<double>& y) {
  SetSortedPoints(x.GetCount(), x.GetData(), y.GetData());
}

void CNumInterpTable::SetData(const CNumVector<double>& x, const CNumVector<double>& y) {
  SetPoints(x.GetCount(), x.GetData(), y.GetData());
}

void CNumInterpTable::SetDataReversed(const CNumVector<double>& x,
                                      const CNumVector<double>& y) {
  SetPointsReversed(x.GetCount(), x.GetData(), y.GetData());
}

void CNumInterpTable::Invalidate() {
  built_ = false;
  slopes_.Clear();
  derivatives_.Clear();
}

void CNumInterpTable::Reset(int mode) {
  mode_ = mode;
  Invalidate();
}

void CNumInterpTable::SetSortedPoints(uint32_t count, const double* x, const double* y) {
  x_.SetSize(count);
  y_.SetSize(count);
  uint32_t n = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (std::isnan(x[i])) continue;  // a NaN abscissa has no place in the order
    x_[n] = x[i];
    y_[n] = y[i];
    ++n;
  }
  bool unsorted = false, equal = false;
  for (uint32_t i = 0; i + 1 < n; ++i) {
    if (x_[i] > x_[i + 1]) unsorted = true;
    if (x_[i] == x_[i + 1]) equal = true;
  }
  if (unsorted) {
    std::vector<std::pair<double, double>> p(n);
    for (uint32_t i = 0; i < n; ++i) p[i] = {x_[i], y_[i]};
    std::sort(p.begin(), p.end());
    for (uint32_t i = 0; i < n; ++i) {
      x_[i] = p[i].first;
      y_[i] = p[i].second;
    }
    equal = false;
    for (uint32_t i = 0; i + 1 < n; ++i)
      if (x_[i] == x_[i + 1]) equal = true;
  }
  if (equal) {
    uint32_t out = 0;
    for (uint32_t i = 0; i < n;) {
      uint32_t j = i;
      double sum = 0;
      while (j < n && x_[j] == x_[i]) sum += y_[j++];
      x_[out] = x_[i];
      y_[out] = sum / (j - i);
      ++out;
      i = j;
    }
    n = out;
  }
  if (n != count) {
    x_.Resize(n);
    y_.Resize(n);
  }
  Invalidate();
}

void CNumInterpTable::LoadRising(uint32_t count, const double* x, const double* y,
                                 bool reversed) {
  x_.SetSize(count);
  y_.SetSize(count);
  uint32_t n = 0;
  for (uint32_t k = 0; k < count; ++k) {
    const uint32_t i = reversed ? count - 1 - k : k;
    if (std::isnan(x[i])) continue;
    if (n == 0 || x[i] > x_[n - 1]) {
      x_[n] = x[i];
      y_[n] = y[i];
      ++n;
    }
  }
  if (n != count) {
    x_.Resize(n);
    y_.Resize(n);
  }
  Invalidate();
}

void CNumInterpTable::SetPoints(uint32_t count, const double* x, const double* y) {
  LoadRising(count, x, y, false);
}

void CNumInterpTable::SetPointsReversed(uint32_t count, const double* x, const double* y) {
  LoadRising(count, x, y, true);
}

uint32_t CNumInterpTable::FindInterval(double x) {
  const int32_t n = static_cast<int32_t>(x_.GetCount());
  const double* xs = x_.GetData();
  int32_t i = cached_;
  if (i < 0 || n < i + 2) i = 0;
  // Back off in steps of up to four nodes, then one at a time near the start.
  while (i > 3 && x < xs[i]) {
    if (x >= xs[i - 1]) {
      i -= 1;
      break;
    }
    if (x >= xs[i - 2]) {
      i -= 2;
      break;
    }
    if (x >= xs[i - 3]) {
      i -= 3;
      break;
    }
    i -= 4;
  }
  while (i > 0 && i <= 3 && x < xs[i]) --i;
  while (i < n - 2 && x > xs[i + 1]) ++i;
  cached_ = i;
  return static_cast<uint32_t>(i);
}

void CNumInterpTable::Build() {
  built_ = true;
  if (mode_ != kAkima) return;
  const uint32_t n = x_.GetCount();
  if (n < 2) return;
  slopes_.SetSize(n + 4);
  derivatives_.SetSize(n);
  double* s = slopes_.GetData();
  for (uint32_t k = 0; k + 1 < n; ++k) s[k + 2] = (y_[k + 1] - y_[k]) / (x_[k + 1] - x_[k]);
  // The right end is held at the last secant, the left end is extrapolated.
  s[n + 1] = s[n];
  s[n + 2] = s[n + 1];
  if (n >= 3) {
    s[1] = 2 * s[2] - s[3];
    s[0] = 2 * s[1] - s[2];
  } else {
    s[1] = s[0] = s[2];
  }
  for (uint32_t i = 0; i < n; ++i) {
    const double w1 = std::fabs(s[i + 1] - s[i]);
    const double w2 = std::fabs(s[i + 3] - s[i + 2]);
    derivatives_[i] = (w1 + w2 == 0) ? (s[i + 1] + s[i + 2]) / 2
                                     : (w2 * s[i + 1] + w1 * s[i + 2]) / (w1 + w2);
  }
}

double CNumInterpTable::Evaluate(double x) {
  if (!built_) Build();
  const uint32_t n = x_.GetCount();
  if (n == 0) return 0;
  if (n == 1) return y_[0];
  if (mode_ != kAkima) {
    const uint32_t i = FindInterval(x);
    return y_[i] + (y_[i + 1] - y_[i]) * (x - x_[i]) / (x_[i + 1] - x_[i]);
  }
  if (x <= x_[0]) return y_[0];
  if (x >= x_[n - 1]) return y_[n - 1];
  const uint32_t i = FindInterval(x);
  const double h = x_[i + 1] - x_[i], u = x - x_[i];
  const double m = slopes_[i + 2], t0 = derivatives_[i], t1 = derivatives_[i + 1];
  const double v =
      y_[i] + t0 * u + (3 * m - 2 * t0 - t1) * u * u / h + (t0 + t1 - 2 * m) * u * u * u / (h * h);
  const double lo = std::min(y_[i], y_[i + 1]), hi = std::max(y_[i], y_[i + 1]);
  return std::clamp(v, lo, hi);
}

double CNumInterpTable::Derivative(double x) {
  if (!built_) Build();
  const uint32_t n = x_.GetCount();
  if (n <= 1) return 0;
  if (mode_ != kAkima) {
    const uint32_t i = FindInterval(x);
    return (y_[i + 1] - y_[i]) / (x_[i + 1] - x_[i]);
  }
  if (x < x_[0] || x > x_[n - 1]) return 0;
  const uint32_t i = FindInterval(x);
  const double h = x_[i + 1] - x_[i], u = x - x_[i];
  const double m = slopes_[i + 2], t0 = derivatives_[i], t1 = derivatives_[i + 1];
  return t0 + 2 * (3 * m - 2 * t0 - t1) * u / h + 3 * (t0 + t1 - 2 * m) * u * u / (h * h);
}

double CNumInterpTable::FindTurningPoint(double x) {
  if (!built_) Build();
  const uint32_t n = x_.GetCount();
  if (n == 0) return 0;
  if (n == 1) return x_[0];
  if (mode_ != kAkima) return x_[n - 1];
  const double a = std::max(x, x_[0]);
  if (x_[n - 1] <= a) return x_[n - 1];
  for (uint32_t i = FindInterval(a); i + 1 < n; ++i) {
    const double h = x_[i + 1] - x_[i];
    const double m = slopes_[i + 2], t0 = derivatives_[i], t1 = derivatives_[i + 1];
    const double b2 = 2 * (3 * m - 2 * t0 - t1) / h;
    const double c3 = 3 * (t0 + t1 - 2 * m) / (h * h);
    const double d = b2 * b2 - 4 * c3 * t0;
    if (d < 0) continue;
    // The stable form of the quadratic's roots (no cancellation).
    const double q = -(b2 + (b2 <= 0 ? -1.0 : 1.0) * std::sqrt(d)) / 2;
    double r1 = c3 == 0 ? a : x_[i] + q / c3;
    double r2 = q == 0 ? a : x_[i] + t0 / q;
    if (r2 < r1) std::swap(r1, r2);
    for (double r : {r1, r2})
      if (a < r && x_[i] <= r && r < x_[i + 1]) return r;
  }
  return x_[n - 1];
}
