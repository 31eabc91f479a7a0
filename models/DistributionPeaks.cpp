#include "models/DistributionPeaks.h"

#include <algorithm>
#include <cmath>

bool FindNextPeak(const CNumVector<double>& y, uint32_t from, uint32_t& top, uint32_t& start,
                  uint32_t& last) {
  const uint32_t n = y.GetCount();
  if (n == 0) return false;
  uint32_t i = from;
  for (;; ++i) {
    if (i >= n - 1) return false;
    if (y[i] > y[i + 1] && y[i] != 0.0) break;
  }
  top = i;
  uint32_t s = i;
  while (s > from && y[s] != 0.0 && y[s] >= y[s - 1]) --s;
  start = s;
  uint32_t j = i;
  while (j < n - 1 && y[j] != 0.0 && !(y[j] < y[j + 1])) ++j;
  last = j;
  return true;
}

namespace {

// Groups neighbouring peaks whose valley between their tops is shallow.
SDistributionPeaks Merge(const CNumVector<double>& y, const SDistributionPeaks& raw, double a) {
  SDistributionPeaks out;
  if (raw.GetCount() == 0) return out;
  unsigned int T = raw.top[0], S = raw.start[0], E = raw.end[0];
  for (uint32_t p = 1; p < raw.GetCount(); ++p) {
    const unsigned int t = raw.top[p];
    const double d = std::min(y[T], y[t]);
    double v = d;
    for (unsigned int i = T; i < t; ++i) v = std::min(v, y[i]);
    if (d > 0.0 && (d - v) / d <= a) {
      E = raw.end[p];
      if (y[t] > y[T]) T = t;
    } else {
      out.Append(T, S, E);
      T = t;
      S = raw.start[p];
      E = raw.end[p];
    }
  }
  out.Append(T, S, E);
  return out;
}

}  // namespace

void FilterPeaksByWidth(const CNumVector<double>& x, SDistributionPeaks& peaks, double w) {
  const uint32_t nx = x.GetCount();
  if (nx == 0) return;
  const double range = std::fabs(x[0] - x[nx - 1]);
  // The end index is one past the peak's last class: a peak that runs to
  // the last class ends at the last x, never beyond the vector.
  auto at = [&](unsigned int i) { return x[std::min<uint32_t>(i, nx - 1)]; };
  SDistributionPeaks kept;
  for (uint32_t p = 0; p < peaks.GetCount(); ++p)
    if (std::fabs(at(peaks.start[p]) - at(peaks.end[p])) >= w * range)
      kept.Append(peaks.top[p], peaks.start[p], peaks.end[p]);
  peaks = kept;
}

SDistributionPeaks FindMonotoneRuns(const CNumVector<double>& y, const CNumVector<double>& x,
                                    double a, double w) {
  SDistributionPeaks raw;
  const uint32_t n = y.GetCount();
  if (n == 0) return raw;
  uint32_t from = 0, top, start, last;
  while (raw.GetCount() < n / 2 && FindNextPeak(y, from, top, start, last)) {
    raw.Append(top, start, last + 1);
    from = last + 1;
  }
  SDistributionPeaks merged = Merge(y, raw, a);
  FilterPeaksByWidth(x, merged, w);
  return merged;
}

SDistributionPeaks FindPeaksFromStarts(const CNumVector<double>& y, const CNumVector<double>& x,
                                       const CNumVector<int>* lists, int count) {
  SDistributionPeaks raw;
  const int limit = std::min<int>(count, static_cast<int>(y.GetCount() / 2));
  for (int i = 0; i < limit; ++i) {
    if (lists[i].IsEmpty()) {
      raw.Append(0, 0, 0);
      continue;
    }
    uint32_t top, start, last;
    const int from = std::max(0, lists[i][0]);
    if (!FindNextPeak(y, static_cast<uint32_t>(from), top, start, last)) break;
    raw.Append(top, start, last + 1);
  }
  SDistributionPeaks merged = Merge(y, raw, 0.0);
  FilterPeaksByWidth(x, merged, 0.0);
  return merged;
}

SDistributionPeaks FindRangePeaks(const CNumVector<double>& values,
                                  const CNumVector<double>& bounds,
                                  const CNumVector<double>& limits1,
                                  const CNumVector<double>& limits2) {
  SDistributionPeaks out;
  const uint32_t nb = bounds.GetCount();
  if (nb == 0) return out;
  const uint32_t lastBound = nb - 1;
  for (uint32_t r = 0; r < std::min(limits1.GetCount(), limits2.GetCount()); ++r) {
    uint32_t j = 0;
    while (j < nb && bounds[j] < limits1[r]) ++j;
    uint32_t k = j;
    while (k < nb && bounds[k] <= limits2[r]) ++k;
    if (j >= nb || k == j) continue;
    uint32_t peak = j;
    for (uint32_t l = j + 1; l < k && l < values.GetCount(); ++l)
      if (peak >= values.GetCount() || values[l] > values[peak]) peak = l;
    out.Append(peak, std::min(j, lastBound), std::min(k, lastBound));
  }
  return out;
}
