// The values of breakthrough intervals, computed on plain series so that the
// breakthrough editor's graph and its tests share one form. An interval is a
// time window common to every component curve of a breakthrough run; each
// curve gets its own levels, temperatures, the area between the curve and
// its initial level, and the amount of gas the sample took up in it.
#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "models/PeakGenerator.h"

namespace NBreakthrough {

// One component curve: times (minutes), signal, temperatures and total
// flows, all of one length.
struct SCurveSeries {
  std::vector<double> times, signal, temperatures, flows;
  bool IsComplete() const {
    return !times.empty() && signal.size() == times.size() && temperatures.size() == times.size() &&
           flows.size() == times.size();
  }
};

// The record's window [startTime, endTime] over the curve: levels,
// temperatures, area and uptake set as the interval table defines them.
// A window without samples, or series of different lengths, leave the
// record as it was; false then.
bool ComputeInterval(const SCurveSeries& curve, SPeakRecord& record);

// The time of the first crossing of the 95 % level between the first and
// the last value of the signal inside [start, stop]; stop when the curve
// never crosses it there.
double BreakthroughPoint(const std::vector<double>& times, const std::vector<double>& signal, double start,
                         double stop);

// The automatic intervals of one curve: its status-event windows, its
// series, and how its calibrated signal and its temperature read at any
// time.
struct SAutomaticInput {
  std::vector<std::pair<double, double>> windows;
  SCurveSeries curve;
  std::function<double(double)> valueAt;
  std::function<double(double)> temperatureAt;
};

// The intervals of every curve: each window ends at its breakthrough point,
// and interval k of every curve ends at the latest breakthrough point of
// interval k over all curves. The first curve decides how many intervals
// there are. A null slot has no curve: it is skipped and gets no intervals.
std::vector<std::vector<SPeakRecord>> AutomaticIntervals(const std::vector<const SAutomaticInput*>& slots);

}  // namespace NBreakthrough
