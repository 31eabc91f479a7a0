#include "chemi/dynamic/ExperimentSeries.h"

#include <algorithm>
#include <cmath>

#include "chemi/dynamic/PeakRecords.h"
#include "core/FmtNum.h"
#include "models/NumSmoothSG.h"

uint32_t MinutesToMs(double minutes) { return NFlowChem::CPeak::MinutesToMs(minutes); }

CNumInterpTable BuildChannelInterpolator(const SRecordedData::SChannel& channel) {
  CNumInterpTable table(CNumInterpTable::kLinear);
  const size_t n = std::min(channel.values.size(), channel.times.size());
  if (n == 0) return table;
  std::vector<double> x(n);
  for (size_t i = 0; i < n; ++i) x[i] = static_cast<double>(channel.times[i]);
  table.SetPoints(static_cast<uint32_t>(n), x.data(), channel.values.data());
  return table;
}

void ResampleChannel(std::vector<double>& out, const SRecordedData::SChannel& channel,
                     const std::vector<double>& minutes) {
  if (channel.values.empty()) return;
  CNumInterpTable table = BuildChannelInterpolator(channel);
  out.clear();
  out.reserve(minutes.size());
  for (double t : minutes) out.push_back(table.Evaluate(t * kMinutesToMs));
}

void ResampleChannelAtMs(std::vector<double>& out, const SRecordedData::SChannel& channel,
                         const std::vector<uint32_t>& timesMs) {
  ResampleValuesAtMs(out, channel.values, channel.times, timesMs);
}

void ResampleValuesAtMs(std::vector<double>& out, const std::vector<double>& values,
                        const std::vector<uint32_t>& times, const std::vector<uint32_t>& timesMs) {
  out.clear();
  if (values.empty()) return;
  const size_t n = std::min(values.size(), times.size());
  bool rising = n >= 2 && n < 0x7FFFFFFFu;
  for (size_t k = 1; rising && k < n; ++k) rising = times[k] > times[k - 1];
  if (!rising) {
    // Repeated or falling times: the table keeps the rising points only.
    CNumInterpTable table(CNumInterpTable::kLinear);
    if (n > 0) {
      std::vector<double> x(n);
      for (size_t k = 0; k < n; ++k) x[k] = static_cast<double>(times[k]);
      table.SetPoints(static_cast<uint32_t>(n), x.data(), values.data());
    }
    out.reserve(timesMs.size());
    for (uint32_t t : timesMs) out.push_back(table.Evaluate(static_cast<double>(t)));
    return;
  }
  // Strictly rising times are the table's own nodes: they are read in place,
  // with the table's interval search and its formula, so each value is the
  // table's to the bit without copying the recording into one first.
  const int32_t last = static_cast<int32_t>(n) - 2;
  const double* ys = values.data();
  const uint32_t* ts = times.data();
  auto xs = [ts](int32_t k) { return static_cast<double>(ts[k]); };
  out.resize(timesMs.size());
  double* o = out.data();
  int32_t i = 0;
  for (uint32_t t : timesMs) {
    const double x = static_cast<double>(t);
    while (i > 3 && x < xs(i)) {
      if (x >= xs(i - 1)) {
        i -= 1;
        break;
      }
      if (x >= xs(i - 2)) {
        i -= 2;
        break;
      }
      if (x >= xs(i - 3)) {
        i -= 3;
        break;
      }
      i -= 4;
    }
    while (i > 0 && i <= 3 && x < xs(i)) --i;
    while (i < last && x > xs(i + 1)) ++i;
    *o++ = ys[i] + (ys[i + 1] - ys[i]) * (x - xs(i)) / (xs(i + 1) - xs(i));
  }
}

std::vector<double> MsToMinutes(const std::vector<uint32_t>& timesMs) {
  std::vector<double> out(timesMs.size());
  for (size_t i = 0; i < timesMs.size(); ++i) out[i] = timesMs[i] * kMsToMinutes;
  return out;
}

void TrimSeriesToRange(std::vector<double>& values, std::vector<double>& times, double low, double high) {
  if (values.size() != times.size() || values.empty()) return;
  if (low > high) std::swap(low, high);
  size_t kept = 0;
  for (size_t i = 0; i < times.size(); ++i) {
    if (times[i] > high) break;
    if (times[i] >= low) {
      values[kept] = values[i];
      times[kept] = times[i];
      ++kept;
    }
  }
  values.resize(kept);
  times.resize(kept);
  values.shrink_to_fit();
  times.shrink_to_fit();
}

void CopyChannelInRange(std::vector<double>& outValues, std::vector<double>& outTimes, double start, double end,
                        const SRecordedData::SChannel& channel) {
  outValues.clear();
  outTimes.clear();
  if (channel.values.empty() || channel.values.size() != channel.times.size()) return;
  outValues = channel.values;
  outTimes = MsToMinutes(channel.times);
  TrimSeriesToRange(outValues, outTimes, start, end);
}

void ConvertVectorUnits(std::vector<double>& values, const CFmtNum& quantity) {
  const double a = quantity.units.ToDisplay(0.0);
  const double b = quantity.units.ToDisplay(1.0);
  for (double& v : values) v = (b - a) * v + a;
}

std::vector<double> SmoothSeries(const std::vector<double>& values, uint16_t window, uint16_t order) {
  if (order == 0 || order >= window || values.empty()) return {};
  const uint16_t h = window / 2;
  if (values.size() < 2u * h + 1u) return values;
  std::vector<double> out(values.size());
  CNumSGFilter(h, h, order).Apply(static_cast<uint32_t>(values.size()), values.data(), out.data());
  return out;
}

std::vector<uint32_t> SplitIntoSegments(const CExperiment& e, const std::vector<uint32_t>& timesMs) {
  std::vector<uint32_t> starts;
  if (timesMs.empty()) return starts;
  const auto intervals = e.GetMarkedIntervals(timesMs.back());
  if (intervals.empty()) return starts;
  size_t remembered = 0;
  for (size_t k = 0; k < timesMs.size(); ++k) {
    const int64_t t = timesMs[k];
    size_t found = intervals.size();
    for (size_t i = 0; i < intervals.size(); ++i) {
      if (intervals[i].first <= t && t <= intervals[i].second) {
        found = i;
        break;
      }
    }
    if (found == intervals.size()) {
      starts.push_back(static_cast<uint32_t>(k));
    } else if (found != remembered) {
      starts.push_back(static_cast<uint32_t>(k));
      remembered = found;
    }
  }
  if (!starts.empty() && starts.front() == 0) starts.erase(starts.begin());
  return starts;
}

void AlignInjectionLists(const CExperiment& e, std::vector<double>& volumes, std::vector<uint32_t>& statuses) {
  if (!e.IsPeakAnalysisOptionOn()) return;
  const std::vector<SStatusEvent> every = e.GetStatusEvents(true);
  const std::vector<SStatusEvent> merged = e.GetStatusEvents(false);
  if (every.size() == merged.size() || every.size() < 2 || volumes.size() < 2 || volumes.size() != statuses.size())
    return;
  std::vector<uint32_t> injectionCodes, injectionStatus;
  for (const SStatusEvent& ev : every)
    if (ev.code == 2 || ev.code == 3) injectionCodes.push_back(ev.code);
  for (uint32_t s : statuses)
    if (s == 1 || s == 2) injectionStatus.push_back(s);
  if (injectionCodes.size() != injectionStatus.size()) return;
  for (size_t i = 0; i < injectionCodes.size(); ++i) {
    if ((injectionStatus[i] == 1 && injectionCodes[i] == 3) || (injectionStatus[i] == 2 && injectionCodes[i] == 2))
      return;
  }
  std::vector<double> keptVolumes;
  std::vector<uint32_t> keptStatus;
  size_t j = 0;
  for (size_t l = 0; l < statuses.size(); ++l) {
    const uint32_t o = statuses[l];
    if (o != 1 && o != 2) {
      keptVolumes.push_back(volumes[l]);
      keptStatus.push_back(o);
      continue;
    }
    while (j < every.size() && every[j].code != 2 && every[j].code != 3) ++j;
    bool drop = false;
    if (j > 0 && j < every.size()) {
      const SStatusEvent& a = every[j - 1];
      const SStatusEvent& b = every[j];
      drop = a.code == b.code && a.code >= 2 && a.code <= 5 && MinutesToMs(a.minutes) == MinutesToMs(b.minutes);
    }
    if (!drop) {
      keptVolumes.push_back(volumes[l]);
      keptStatus.push_back(o);
    }
    ++j;
  }
  if (keptVolumes.empty() || keptStatus.empty()) return;
  volumes = std::move(keptVolumes);
  statuses = std::move(keptStatus);
}

std::vector<uint32_t> BuildTimeGrid(const CExperiment& e, const std::vector<uint32_t>& timesMs, uint32_t interval) {
  if (timesMs.empty()) return {0};
  // A grid step of 0 would never advance; the finest grid is 1 ms.
  if (interval == 0) interval = 1;
  const uint32_t first = timesMs.front(), last = timesMs.back();
  const uint32_t steps = last > first ? (last - first) / interval : 0;
  std::vector<std::pair<int64_t, int64_t>> ranges;
  for (const auto& r : e.GetMarkedIntervals(last)) ranges.emplace_back(r.first, r.second);
  if (ranges.empty()) ranges.emplace_back(first, last);
  std::vector<uint32_t> grid;
  grid.reserve(static_cast<size_t>(steps) + 1);
  grid.push_back(first);
  uint64_t t = first;
  size_t head = 0;  // pairs before head have ended
  for (uint32_t s = 0; s < steps; ++s) {
    t += interval;
    const int64_t ti = static_cast<int64_t>(t);
    for (size_t i = head; i < ranges.size(); ++i) {
      if (ranges[i].first <= ti && ti <= ranges[i].second) {
        grid.push_back(static_cast<uint32_t>(t));
        break;
      }
    }
    if (head < ranges.size() && ti > ranges[head].second) ++head;
  }
  grid.shrink_to_fit();
  return grid;
}

std::vector<double> SmoothSegmentwise(const std::vector<double>& values, const CExperiment& e,
                                      const std::vector<uint32_t>& starts) {
  if (values.empty()) return {};
  const uint16_t w = e.GetSmoothingWindow(), o = e.GetSmoothingOrder();
  if (starts.empty()) return SmoothSeries(values, w, o);
  std::vector<uint32_t> ends = starts;
  ends.push_back(static_cast<uint32_t>(values.size()));
  std::vector<double> out(values.size());
  size_t from = 0;
  for (uint32_t p : ends) {
    const size_t to = std::min<size_t>(p, values.size());
    if (to <= from) continue;
    std::vector<double> part(values.begin() + static_cast<std::ptrdiff_t>(from),
                             values.begin() + static_cast<std::ptrdiff_t>(to));
    std::vector<double> smoothed = SmoothSeries(part, w, o);
    if (smoothed.size() != part.size()) smoothed = part;  // smoothing not possible keeps the values
    std::copy(smoothed.begin(), smoothed.end(), out.begin() + static_cast<std::ptrdiff_t>(from));
    from = to;
  }
  return out;
}
