#include "chemi/dynamic/PeakFinding.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/PeakQuantities.h"
#include "chemi/dynamic/PeakSignalSource.h"
#include "documents/SubsetOptions.h"
#include "models/NumVector.h"

namespace {

uint16_t ExperimentPeakCount(const CExperiment& x) {
  if (x.UsesFitPeaks() != 0) return x.GetFitPeakSets().GetTotalPeakCount();
  return static_cast<uint16_t>(std::min<size_t>(x.GetPeakTable().GetCount(), 0xFFFF));
}

struct SSeriesWithTemperatures {
  SPeakSeries series;
  std::vector<double> temperatures;
};

SSeriesWithTemperatures ReadSearchSeries(CExperiment& x) {
  SSeriesWithTemperatures s;
  s.series = NPeakSource::DetectorSeries(x);
  s.temperatures = NPeakSource::TemperaturesAt(x, s.series.times);
  return s;
}

bool IsInjectionCode(uint32_t k) { return std::find(std::begin(kInjectionStatusCodes), std::end(kInjectionStatusCodes), k) != std::end(kInjectionStatusCodes); }

}  // namespace

void SubtractNestedPeaks(std::vector<SPeakRecord>& records) {
  const std::vector<SPeakRecord> gross = records;
  for (size_t s = 0; s < gross.size(); ++s) {
    size_t parent = gross.size();
    for (size_t r = 0; r < gross.size(); ++r) {
      if (r == s || !CPeakGenerator::IsInside(gross[s], gross[r])) continue;
      if (gross[s].startTime == gross[r].startTime && gross[s].endTime == gross[r].endTime) continue;
      if (parent == gross.size() ||
          gross[r].endTime - gross[r].startTime < gross[parent].endTime - gross[parent].startTime)
        parent = r;
    }
    if (parent == gross.size()) continue;
    records[parent].area -= gross[s].area;
    records[parent].absoluteArea -= gross[s].absoluteArea;
  }
}

bool CPeakTable::AppendPeak(const NFlowChem::CPeak& p) {
  if (GetCount() >= 0xFFFF) return false;
  Append(p);
  return true;
}

int PeakPolarity(const double* signal, size_t n) {
  if (!signal || n == 0) return 1;
  const auto [lo, hi] = std::minmax_element(signal, signal + n);
  const double y0 = signal[0];
  return y0 - *lo > *hi - y0 ? -1 : 1;
}

double BaselineNoise(const double* signal, size_t n) {
  if (!signal || n < 3) return 0.0;
  // The signal in short blocks, each against its own straight line: a block
  // of baseline scatters as the detector does, a block on a pulse far more
  // (the pulse curves within it). The quietest quarter of the blocks lies
  // on the baseline however many pulses fill the rest; the blocks within a
  // few times its scatter are the baseline's, and their residuals give the
  // noise. Only points outside the pulses count, so pulse flanks never
  // raise it, whatever share of the recording the pulses take.
  constexpr size_t kBlock = 16;
  const size_t block = std::min(kBlock, n);
  std::vector<double> scatter, squares;
  for (size_t b0 = 0; b0 + block <= n; b0 += block) {
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = 0; i < block; ++i) {
      const double x = static_cast<double>(i), y = signal[b0 + i] - signal[b0];
      sx += x;
      sy += y;
      sxx += x * x;
      sxy += x * y;
    }
    const double m = static_cast<double>(block);
    const double slope = (m * sxy - sx * sy) / (m * sxx - sx * sx);
    const double offset = (sy - slope * sx) / m;
    double ss = 0;
    for (size_t i = 0; i < block; ++i) {
      const double r = signal[b0 + i] - signal[b0] - (offset + slope * static_cast<double>(i));
      ss += r * r;
    }
    squares.push_back(ss);
    // A line through m points leaves m - 2 degrees of freedom.
    scatter.push_back(m > 2 ? std::sqrt(ss / (m - 2)) : 0.0);
  }
  if (scatter.empty()) return 0.0;
  std::vector<double> sorted = scatter;
  const size_t q = sorted.size() / 4;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(q), sorted.end());
  const double quiet = sorted[q];
  double ss = 0, dof = 0;
  for (size_t k = 0; k < scatter.size(); ++k) {
    if (scatter[k] > 3 * quiet) continue;
    ss += squares[k];
    dof += static_cast<double>(block) - 2;
  }
  return dof > 0 ? std::sqrt(ss / dof) : 0.0;
}

double PeakHeightThreshold(const double* signal, size_t n, double minimumHeightPercent) {
  if (!signal || n == 0) return 0.0;
  // A straight baseline through two noisy ends leaves a stretch of noise a
  // few times its scatter away from it; a pulse rises far beyond that.
  constexpr double kNoiseMultiple = 8.0;
  const auto [lo, hi] = std::minmax_element(signal, signal + n);
  return std::max(kNoiseMultiple * BaselineNoise(signal, n), minimumHeightPercent / 100.0 * (*hi - *lo));
}

std::vector<SPeakRecord> SearchSegmentPeaks(const std::vector<double>& signal, const std::vector<double>& times,
                                            const std::vector<double>& temperatures,
                                            const SIntegrationSettings& settings) {
  const size_t n = std::min({signal.size(), times.size(), temperatures.size()});
  if (n == 0) return {};
  std::vector<SPeakRecord> records(kMaxSegmentPeaks);
  // The kept storage of the numeric vectors: a long recording's copy is not
  // faulted in afresh on every search.
  CNumVector<double> work(static_cast<uint32_t>(n), signal.data());
  if (PeakPolarity(signal.data(), n) < 0)
    for (double& v : work) v = -v;
  int16_t count = 0;
  CPeakGenerator generator;
  generator.FindPeaks(&settings, static_cast<int>(n), work.GetData(), temperatures.data(), times.data(), count,
                      records.data(), kMaxSegmentPeaks);
  records.resize(std::clamp<int>(count, 0, kMaxSegmentPeaks));
  // The first sample at a limit's time. A recording's times rise, so a
  // binary search finds it; times out of order are searched one by one.
  const bool rising = std::adjacent_find(times.begin(), times.begin() + n,
                                         [](double a, double b) { return !(a <= b); }) == times.begin() + n;
  auto firstAt = [&](double t, size_t otherwise) {
    if (rising) {
      const auto it = std::lower_bound(times.begin(), times.begin() + n, t);
      return it != times.begin() + n && *it == t ? static_cast<size_t>(it - times.begin()) : otherwise;
    }
    for (size_t k = 0; k < n; ++k)
      if (times[k] == t) return k;
    return otherwise;
  };
  for (SPeakRecord& r : records) {
    const size_t i0 = firstAt(r.startTime, 0), i1 = firstAt(r.endTime, n - 1);
    if (r.startTime < times[0]) continue;
    generator.IntegratePeak(static_cast<int>(n), signal.data(), temperatures.data(), times.data(), r.startTime,
                            r.endTime, signal[i0], signal[i1], r);
  }
  SubtractNestedPeaks(records);
  return records;
}

double LookUpNearest(double x, const std::vector<double>& values, const std::vector<double>& times) {
  if (times.size() < 2 || values.size() != times.size()) return 0.0;
  const size_t k = std::lower_bound(times.begin(), times.end(), x) - times.begin();
  if (k == 0) return values[0];
  if (k == times.size()) return values.back();
  return std::fabs(times[k] - x) < std::fabs(x - times[k - 1]) ? values[k] : values[k - 1];
}

void CPeakTable::FindPeaksBySearch(CExperiment& x) {
  if (ExperimentPeakCount(x) != 0) return;
  SSeriesWithTemperatures s = ReadSearchSeries(x);
  const std::vector<double>& y = s.series.signal;
  const std::vector<double>& t = s.series.times;
  if (y.size() < 3 || t.size() < 3 || s.temperatures.size() < 3) return;
  const SIntegrationSettings settings = x.GetIntegrationOptions().ToSettings();
  std::vector<SPeakRecord> found;
  std::vector<uint32_t> ends = s.series.segmentEnds;
  const size_t total = std::min({y.size(), t.size(), s.temperatures.size()});
  ends.push_back(static_cast<uint32_t>(total));
  size_t begin = 0;
  for (uint32_t end : ends) {
    const size_t e = std::min<size_t>(end, total);
    if (e >= begin + 3) {
      std::vector<double> ys(y.begin() + begin, y.begin() + e), ts(t.begin() + begin, t.begin() + e),
          temps(s.temperatures.begin() + begin, s.temperatures.begin() + e);
      std::vector<SPeakRecord> part = SearchSegmentPeaks(ys, ts, temps, settings);
      found.insert(found.end(), part.begin(), part.end());
    }
    begin = std::max(begin, e);
  }
  const bool keepSign = x.IsPeakAnalysisOptionOn();
  const bool calibrated = NPeakSource::UsesValidCalibration(x);
  for (SPeakRecord r : found) {
    if (calibrated) r.absoluteArea = NPeakSource::ApplyCalibration(&x, r.area);
    AppendPeak(RecordToPeak(r, keepSign, false));
  }
}

void CPeakTable::FindPeaksByEvents(CExperiment& x, std::vector<size_t>* emptyWindows) {
  if (ExperimentPeakCount(x) != 0) return;
  SSeriesWithTemperatures s = ReadSearchSeries(x);
  const std::vector<double>& y = s.series.signal;
  const std::vector<double>& t = s.series.times;
  if (y.empty() || t.empty() || s.temperatures.empty()) return;
  const size_t n = std::min({y.size(), t.size(), s.temperatures.size()});
  const CSubsetOptions& options = x.GetSubsetOptions();
  const uint16_t type = x.GetExperimentType();
  std::vector<uint32_t> startCodes{13}, endCodes{14, 7, 8, 5, 12};
  if (type == 6 || type == 11) startCodes.push_back(4);
  if (options.IsOn(6148) && (type == 4 || type == 8)) endCodes.push_back(11);
  const double delay = options.GetValue(6159) / 60000.0;
  auto has = [](const std::vector<uint32_t>& v, uint32_t k) { return std::find(v.begin(), v.end(), k) != v.end(); };

  struct SWindow {
    double start = -DBL_MAX, end = -DBL_MAX;
  };
  std::vector<SWindow> windows(1);
  for (const SPeakStatusEvent& e : NPeakSource::StatusEvents(x, false)) {
    const bool injection = IsInjectionCode(e.code), start = has(startCodes, e.code);
    const bool opens = injection || start, closes = opens || has(endCodes, e.code);
    SWindow& w = windows.back();
    if (w.start >= 0 && w.end < 0 && closes) {
      w.end = e.minutes;
      windows.emplace_back();
    }
    if (opens) windows.back().start = injection ? e.minutes + delay : e.minutes;
  }

  std::vector<uint32_t> bounds{0};
  for (uint32_t b : s.series.segmentEnds)
    if (b > bounds.back() && b < n) bounds.push_back(b);
  bounds.push_back(static_cast<uint32_t>(n));
  const bool keepSign = x.IsPeakAnalysisOptionOn();
  const bool calibrated = NPeakSource::UsesValidCalibration(x);
  // Under the peak-analysis options every window is the user's to judge;
  // otherwise, where peaks are looked for, a window that holds nothing but
  // baseline noise is no peak.
  const bool judged = emptyWindows && !keepSign;
  const int polarity = PeakPolarity(y.data(), n);
  const double threshold =
      judged ? PeakHeightThreshold(y.data(), n, x.GetIntegrationOptions().ToSettings().minHeight) : 0.0;
  CPeakGenerator generator;
  for (size_t k = 0; k < windows.size(); ++k) {
    const SWindow& w = windows[k];
    if (w.start < 0) break;
    const double end = w.end >= 0 ? w.end : t[n - 1];
    size_t first = 0;
    while (first < n && t[first] < w.start) ++first;
    if (first == n) continue;
    size_t last = first;
    while (last + 1 < n && t[last + 1] <= end) ++last;
    if (first == last) continue;
    // The recording segment that holds the window's start.
    size_t seg = 0;
    while (seg + 2 < bounds.size() && bounds[seg + 1] <= first) ++seg;
    const size_t s0 = bounds[seg], s1 = bounds[seg + 1];
    if (last >= s1) last = s1 - 1;
    if (first >= last) continue;
    auto integrate = [&](size_t to) {
      SPeakRecord r;
      r.startTime = t[first];
      r.endTime = t[to];
      r.baselineStart = y[first];
      r.baselineEnd = y[to];
      generator.IntegratePeak(static_cast<int>(s1 - s0), y.data() + s0, s.temperatures.data() + s0, t.data() + s0,
                              r.startTime, r.endTime, r.baselineStart, r.baselineEnd, r);
      return r;
    };
    SPeakRecord r = integrate(last);
    if (judged && !(polarity * r.height > threshold)) {
      // A window closed before its pulse reached the detector (a valve
      // that closes as the dose leaves the loop): the pulse is looked for
      // up to the next window, within the segment.
      const double next = k + 1 < windows.size() && windows[k + 1].start >= 0 ? windows[k + 1].start : t[s1 - 1];
      size_t further = last;
      while (further + 1 < s1 && t[further + 1] < next) ++further;
      if (further > last) r = integrate(further);
      if (!(polarity * r.height > threshold)) {
        emptyWindows->push_back(k);
        continue;
      }
    }
    if (calibrated) r.absoluteArea = NPeakSource::ApplyCalibration(&x, r.area);
    AppendPeak(RecordToPeak(r, keepSign, false));
  }
}

void CPeakTable::FindCalibrationPlateaus(CExperiment& x) {
  if (ExperimentPeakCount(x) != 0) return;
  const SPeakSeries series = NPeakSource::RawSeries(x);
  const std::vector<double>& y = series.signal;
  const std::vector<double>& t = series.times;
  if (y.empty() || t.empty()) return;
  const size_t n = std::min(y.size(), t.size());
  size_t s = 0, e = n;
  for (const SPeakStatusEvent& ev : NPeakSource::StatusEvents(x, false)) {
    if (ev.code == 4) {
      s = 0;
      while (s < n && t[s] < ev.minutes) ++s;
      // No sample at or after the code: the plateau starts at the last one.
      if (s == n) s = n - 1;
    } else if (ev.code == 5) {
      while (e > 0 && ev.minutes < t[e - 1]) --e;
      size_t l = e == 0 ? 0 : e - 1;
      double startTime = t[s], stopTime = t[l];
      if (s >= l) {
        startTime = stopTime = 0;
        s = 0;
        l = 1;
      }
      // The sample at the code-5 time itself is not part of the level.
      double sum = 0;
      size_t count = 0;
      for (size_t k = s; k < l && k < n; ++k, ++count) sum += y[k];
      const double m = count ? sum / count : y[0];
      NFlowChem::CPeak p;
      p.SetStartTime(startTime);
      p.SetStopTime(stopTime);
      p.SetCenterTime((startTime + stopTime) / 2);
      p.startBaseline = p.endBaseline = p.maxHeight = p.peakHeight = DTCDSignal(m);
      AppendPeak(p);
    }
  }
}

bool FindExperimentPeaks(CExperiment& x, bool allowSearch, std::vector<size_t>* emptyWindows) {
  const uint16_t type = x.GetExperimentType();
  CPeakTable& table = x.GetPeakTable();
  const CSubsetOptions& options = x.GetSubsetOptions();
  switch (type) {
    case 0:
    case 1:
    case 2:
    case 5: {
      bool byEvents = false;
      if (options.IsOn(6148))
        for (const SPeakStatusEvent& e : NPeakSource::StatusEvents(x, true))
          if (IsInjectionCode(e.code)) byEvents = true;
      if (byEvents)
        table.FindPeaksByEvents(x, emptyWindows);
      else
        table.FindPeaksBySearch(x);
      return true;
    }
    case 3:
    case 4:
    case 7:
      if (allowSearch && x.IsPeakAnalysisOptionOn())
        table.FindPeaksBySearch(x);
      else
        table.FindPeaksByEvents(x, emptyWindows);
      return true;
    case 8:
      table.FindPeaksByEvents(x, emptyWindows);
      return true;
    case 6:
    case 11:
      table.FindCalibrationPlateaus(x);
      return true;
    case 10:
    case 15:
      return true;
    default:
      return false;
  }
}
