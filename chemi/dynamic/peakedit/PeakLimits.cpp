#include "chemi/dynamic/peakedit/PeakLimits.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSameTime = 1.1920928955078125e-07;

std::vector<size_t> SegmentBounds(const std::vector<uint32_t>& ends, size_t n) {
  std::vector<size_t> b;
  for (uint32_t e : ends)
    if (e < n) b.push_back(e);
  b.push_back(n);
  return b;
}

}  // namespace

SPeakSegment SnapPeakToSegment(SPeakRecord& r, const std::vector<double>& signal, const std::vector<double>& times,
                               const std::vector<uint32_t>& segmentEnds, bool takeBaselines) {
  SPeakSegment out;
  const size_t n = times.size();
  if (n == 0) return out;
  const std::vector<size_t> bounds = SegmentBounds(segmentEnds, n);
  auto at = [&](size_t i) { return i < signal.size() ? signal[i] : 0.0; };
  for (int pass = 0; pass < 2; ++pass) {
    size_t begin = 0;
    for (size_t end : bounds) {
      if (end > begin && times[begin] <= r.startTime && r.startTime <= times[end - 1]) {
        out.first = begin;
        out.count = end - begin;
        if (r.endTime < times[begin] || r.endTime > times[end - 1]) {
          r.endTime = times[end - 1];
          if (std::fabs(r.endTime - r.startTime) <= kSameTime) r.startTime -= kOneMsInMinutes;
          if (takeBaselines) r.baselineEnd = at(end - 1);
        }
        return out;
      }
      begin = end;
    }
    bool moved = false;
    for (size_t i = 0; i + 1 < bounds.size(); ++i) {
      const size_t e = bounds[i];
      if (e == 0 || e >= n) continue;
      if (times[e - 1] < r.startTime && r.startTime < times[e]) {
        r.startTime = times[e];
        if (std::fabs(r.endTime - r.startTime) <= kSameTime) r.endTime += kOneMsInMinutes;
        if (takeBaselines) r.baselineStart = at(e);
        moved = true;
        break;
      }
    }
    if (!moved) break;
  }
  return SPeakSegment{};
}

bool PlateauPeakValues(SPeakRecord& r, const std::vector<double>& signal, const std::vector<double>& times,
                       const std::vector<double>& temperatures, bool takeBaselines) {
  const size_t n = times.size();
  if (n < 2 || signal.size() != n || temperatures.size() != n) return false;
  size_t i0 = 0;
  for (size_t i = 0; i < n; ++i)
    if (!(times[i] < r.startTime)) {
      i0 = i;
      break;
    }
  size_t i1 = 1;
  for (size_t i = n; i-- > 0;)
    if (!(times[i] > r.endTime)) {
      i1 = i;
      break;
    }
  if (i0 == i1) i1 = i1 + 1 < n ? i1 + 1 : i1 - 1;
  const size_t lo = std::min(i0, i1), hi = std::max(i0, i1);
  double sum = 0.0;
  for (size_t i = lo; i < hi; ++i) sum += signal[i];
  const double mean = sum / static_cast<double>(hi - lo);
  r.height = mean;
  r.signalAtMax = mean;
  r.maxTime = (times[lo] + times[hi]) / 2.0;
  r.maxTemperature = (temperatures[lo] + temperatures[hi]) / 2.0;
  r.startTemperature = temperatures[lo];
  r.endTemperature = temperatures[hi];
  if (takeBaselines) r.baselineStart = r.baselineEnd = mean;
  return true;
}
