#include "models/PoreDistribution.h"

#include <cmath>

#include "models/SmoothedDerivative.h"

void CPoreDistribution::GetCumulative(CNumVector<double>& out, bool forward) const {
  if (!IsValid()) {
    out.Clear();
    return;
  }
  out = increments_;
  CumulativeSum(out, forward);
}

bool CPoreDistribution::GetCumulativeCurve(CNumVector<double>& x, CNumVector<double>& y,
                                           bool forward) const {
  GetCumulative(y, forward);
  if (!IsValid()) {
    x.Clear();
    y.Clear();
    return false;
  }
  const uint32_t n = increments_.GetCount();
  x.SetSize(n);
  for (uint32_t i = 0; i < n; ++i) x[i] = boundaries_[i + 1];
  if (x.GetCount() != y.GetCount()) {
    x.Clear();
    y.Clear();
    return false;
  }
  return true;
}

void CPoreDistribution::SmoothingPoints(CNumVector<double>& at) const {
  const uint32_t n = increments_.GetCount();
  at.SetSize(n);
  for (uint32_t i = 0; i < n; ++i) at[i] = boundaries_[i + 1];
}

void CPoreDistribution::Density(CNumVector<double>& out, bool smoothed, bool perLog) const {
  if (!IsValid()) {
    out.Clear();
    return;
  }
  const uint32_t n = increments_.GetCount();
  if (!smoothed) {
    out.SetSize(n);
    for (uint32_t i = 0; i < n; ++i) {
      const double b0 = boundaries_[i], b1 = boundaries_[i + 1];
      double div;
      if (perLog) {
        const double ratio = b0 / b1;
        div = ratio > 0 ? std::log10(ratio) : 1e-9;
      } else {
        div = b0 - b1;
      }
      // A bin of zero width has no density; 0 rather than an infinity.
      out[i] = div != 0 && std::isfinite(div) ? increments_[i] / div : 0;
    }
    return;
  }
  CNumVector<double> x, y, at;
  if (!GetCumulativeCurve(x, y, true)) {
    out.Clear();
    return;
  }
  SmoothingPoints(at);
  // The boundaries run from large to small: the points go in reverse order
  // and the result is negated, so a curve growing towards small widths gives
  // a positive density.
  SmoothedDerivative(x, y, at, out, false, perLog);
}

void CPoreDistribution::GetDensity(CNumVector<double>& out, bool smoothed) const {
  Density(out, smoothed, false);
}

void CPoreDistribution::GetLogDensity(CNumVector<double>& out, bool smoothed) const {
  Density(out, smoothed, true);
}

CImportedPoreDistribution::CImportedPoreDistribution(const CNumVector<double>& boundaries,
                                                     const CNumVector<double>& increments,
                                                     double startValue, double endValue)
    : start_(startValue), end_(endValue) {
  if (boundaries.GetCount() != 0 && boundaries.GetCount() == increments.GetCount() + 1)
    Set(boundaries, increments);
}

void CImportedPoreDistribution::GetCumulative(CNumVector<double>& out, bool forward) const {
  if (!IsValid()) {
    out.Clear();
    return;
  }
  out = increments_;
  AddEndValue(boundaries_, out, start_, end_);
  CumulativeSum(out, forward);
}

bool CImportedPoreDistribution::GetCumulativeCurve(CNumVector<double>& x, CNumVector<double>& y,
                                                   bool forward) const {
  GetCumulative(y, forward);
  x = boundaries_;
  if (!IsValid() || x.GetCount() != y.GetCount()) {
    x.Clear();
    y.Clear();
    return false;
  }
  return true;
}

void CImportedPoreDistribution::GetData(CNumVector<double>& boundaries,
                                        CNumVector<double>& values) const {
  boundaries = boundaries_;
  values = increments_;
  AddEndValue(boundaries, values, start_, end_);
}

void CImportedPoreDistribution::SmoothingPoints(CNumVector<double>& at) const {
  const uint32_t n = increments_.GetCount();
  at.SetSize(n);
  for (uint32_t i = 0; i < n; ++i) at[i] = (boundaries_[i] + boundaries_[i + 1]) / 2;
}

bool DetectSeriesOrder(const CNumVector<double>& x, CNumVector<double>& y, double& start,
                       double& end) {
  if (x.GetCount() != y.GetCount()) return false;
  const uint32_t n = y.GetCount();
  uint32_t rises = 0, falls = 0;
  for (uint32_t i = 1; i < n; ++i) {
    if (y[i] > y[i - 1]) ++rises;
    if (y[i] < y[i - 1]) ++falls;
  }
  const bool rising = rises > 0 && (falls == 0 || (falls < rises && (falls < 3 || 3 * falls < rises)));
  const bool falling = falls > 0 && (rises == 0 || (rises < falls && (rises < 3 || 3 * rises < falls)));
  if (rising) {
    start = y[0];
    end = 0;
    for (uint32_t i = 0; i + 1 < n; ++i) y[i] = y[i + 1] - y[i];
  } else if (falling) {
    start = 0;
    end = y[n - 1];
    for (uint32_t i = 0; i + 1 < n; ++i) y[i] = y[i] - y[i + 1];
  } else {
    return false;
  }
  y.Resize(n - 1);
  return true;
}

void AddEndValue(const CNumVector<double>& boundaries, CNumVector<double>& values, double start,
                 double end) {
  const uint32_t n = values.GetCount();
  if (boundaries.GetCount() != n + 1) return;
  CNumVector<double> out(n + 1);
  if (start > 0 || end == 0) {
    out[0] = start;
    for (uint32_t i = 0; i < n; ++i) out[i + 1] = values[i];
  } else {
    for (uint32_t i = 0; i < n; ++i) out[i] = values[i];
    out[n] = end;
  }
  values = std::move(out);
}

bool CumulativeSum(CNumVector<double>& values, bool forward) {
  const uint32_t n = values.GetCount();
  if (n == 0) return false;
  if (forward) {
    for (uint32_t i = 1; i < n; ++i) values[i] += values[i - 1];
  } else {
    for (uint32_t i = n - 1; i-- > 0;) values[i] += values[i + 1];
  }
  return true;
}
