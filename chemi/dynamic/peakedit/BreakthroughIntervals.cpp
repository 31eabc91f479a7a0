#include "chemi/dynamic/peakedit/BreakthroughIntervals.h"

#include <algorithm>

#include "chemi/dynamic/PeakFinding.h"

namespace NBreakthrough {

namespace {

// The samples of the curve whose time lies in [low, high]: first index
// and count.
std::pair<size_t, size_t> Window(const std::vector<double>& times, double low, double high) {
  if (low > high) std::swap(low, high);
  size_t first = 0;
  while (first < times.size() && times[first] < low) ++first;
  size_t last = first;
  while (last < times.size() && times[last] <= high) ++last;
  return {first, last - first};
}

}  // namespace

bool ComputeInterval(const SCurveSeries& curve, SPeakRecord& record) {
  if (!curve.IsComplete()) return false;
  const auto [first, n] = Window(curve.times, record.startTime, record.endTime);
  if (n == 0) return false;
  const double* t = curve.times.data() + first;
  const double* y = curve.signal.data() + first;
  const double* temperature = curve.temperatures.data() + first;
  const double y0 = y[0], y1 = y[n - 1];
  record.maxTime = record.endTime;
  record.baselineStart = y0;
  record.baselineEnd = y1;
  record.signalAtMax = y1;
  record.height = y1 - y0;
  record.startTemperature = temperature[0];
  record.endTemperature = temperature[n - 1];
  record.maxTemperature = temperature[n - 1];
  record.pointCount = static_cast<double>(n);
  double area = 0.0, uptake = 0.0;
  if (n >= 2) {
    // A rising curve takes the flow of each sample; a falling one the flow
    // that ran before the window opened, for the whole window.
    const bool rising = y1 > y0;
    const double before = curve.flows[first > 0 ? first - 1 : 0];
    for (size_t i = 1; i < n; ++i) {
      const double dt = t[i] - t[i - 1];
      area += BreakthroughAreaStep(y0, y[i], dt);
      uptake += BreakthroughUptakeStep(y0, y1, y[i], rising ? curve.flows[first + i] : before, dt);
    }
  }
  record.area = area;
  record.absoluteArea = uptake;
  return true;
}

double BreakthroughPoint(const std::vector<double>& times, const std::vector<double>& signal, double start,
                         double stop) {
  if (times.size() != signal.size()) return stop;
  const auto [first, n] = Window(times, start, stop);
  if (n < 2) return stop;
  const double* y = signal.data() + first;
  const double level = y[0] + 0.95 * (y[n - 1] - y[0]);
  for (size_t i = 1; i < n; ++i)
    if ((y[i - 1] - level) * (y[i] - level) < 0) return times[first + i];
  return stop;
}

std::vector<std::vector<SPeakRecord>> AutomaticIntervals(const std::vector<const SAutomaticInput*>& slots) {
  std::vector<std::vector<SPeakRecord>> out(slots.size());
  // Every window ends at the curve's own breakthrough point first.
  for (size_t s = 0; s < slots.size(); ++s) {
    const SAutomaticInput* in = slots[s];
    if (!in) continue;
    for (const auto& [start, stop] : in->windows) {
      SPeakRecord r;
      r.startTime = start;
      r.endTime = BreakthroughPoint(in->curve.times, in->curve.signal, start, stop);
      out[s].push_back(r);
    }
  }
  // Interval k ends for every curve at the latest of their points.
  size_t count = 0;
  bool counted = false;
  for (size_t s = 0; s < slots.size() && !counted; ++s)
    if (slots[s]) count = out[s].size(), counted = true;
  std::vector<double> common(count, -1e300);
  for (const auto& records : out)
    for (size_t k = 0; k < std::min(count, records.size()); ++k) common[k] = std::max(common[k], records[k].endTime);
  for (size_t s = 0; s < slots.size(); ++s) {
    const SAutomaticInput* in = slots[s];
    if (!in) continue;
    std::vector<SPeakRecord>& records = out[s];
    for (size_t k = 0; k < std::min(count, records.size()); ++k) {
      SPeakRecord& r = records[k];
      r.endTime = common[k];
      r.maxTime = common[k];
      SPeakRecord values = r;
      ComputeInterval(in->curve, values);
      r.baselineStart = values.baselineStart;
      r.startTemperature = values.startTemperature;
      r.pointCount = values.pointCount;
      r.area = values.area;
      r.absoluteArea = values.absoluteArea;
      const double level = in->valueAt ? in->valueAt(r.endTime) : values.baselineEnd;
      r.baselineEnd = level;
      r.signalAtMax = level;
      r.height = level - r.baselineStart;
      r.endTemperature = in->temperatureAt ? in->temperatureAt(r.endTime) : values.endTemperature;
      r.maxTemperature = r.endTemperature;
    }
  }
  return out;
}

}  // namespace NBreakthrough
