// Peaks (modes) of a size distribution: for each peak the index of its top,
// of its first class and one past its last class. Neighbouring peaks
// separated only by a shallow valley are merged and narrow peaks dropped.
#pragma once
#include <cstdint>

#include "models/NumVector.h"

struct SDistributionPeaks {
  CNumVector<unsigned int> top;
  CNumVector<unsigned int> start;
  CNumVector<unsigned int> end;  // one past the last class
  uint32_t GetCount() const { return top.GetCount(); }
  void Append(unsigned int t, unsigned int s, unsigned int e) {
    top.Append(t);
    start.Append(s);
    end.Append(e);
  }
};

// The next peak at or after index from: its top, first and last class.
bool FindNextPeak(const CNumVector<double>& y, uint32_t from, uint32_t& top, uint32_t& start,
                  uint32_t& last);
// All peaks, merged where the relative valley depth is at most mergeThreshold
// and filtered by widthFraction of the whole x range.
SDistributionPeaks FindMonotoneRuns(const CNumVector<double>& y, const CNumVector<double>& x,
                                    double mergeThreshold, double widthFraction);
// One peak per given start list (its first element is the start index).
SDistributionPeaks FindPeaksFromStarts(const CNumVector<double>& y, const CNumVector<double>& x,
                                       const CNumVector<int>* lists, int count);
// Removes peaks narrower than w times the x range, in place.
void FilterPeaksByWidth(const CNumVector<double>& x, SDistributionPeaks& peaks, double w);
// One entry per size range: the class of largest value among the classes
// whose bounds lie between the range's two limits (bounds ascending).
SDistributionPeaks FindRangePeaks(const CNumVector<double>& values,
                                  const CNumVector<double>& bounds,
                                  const CNumVector<double>& limits1,
                                  const CNumVector<double>& limits2);
