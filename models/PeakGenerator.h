// Peak search and integration of a recorded detector signal: the signal is
// normalised to percent of its range, smoothed, given a baseline from its
// flat start and end, searched for peaks above a minimum height, grouped,
// merged, skimmed for riders on the flanks of larger peaks and integrated
// against straight baselines. The object holds no data.
#pragma once
#include <cstdint>

struct SPeakSettings {
  double minHeight = 0.25;       // percent of the signal range
  int16_t smoothingWindow = 0;   // points; below 2: automatic
  double sensitivity = 0.01;     // percent of the signal range
  int16_t shoulderPercent = 33;
  int16_t separationPercent = 33;
  double minArea = 1.0;          // percent of range x minutes
  double baselineSlope = 0.01;   // percent of range per second
  int16_t baselineMode = 0;      // 1: a straight baseline per peak
};

struct SPeakRecord {
  double startTime = 0.0;  // minutes
  double endTime = 0.0;
  double maxTime = 0.0;
  double baselineStart = 0.0;
  double baselineEnd = 0.0;
  double startTemperature = 0.0;
  double endTemperature = 0.0;
  double maxTemperature = 0.0;
  double height = 0.0;
  double signalAtMax = 0.0;
  double area = 0.0;
  double absoluteArea = 0.0;
  double height2 = 0.0;
  double signalAtMax2 = 0.0;
  double rampRate = 0.0;  // temperature change per minute
  double pointCount = 0.0;
  // Three flags carried unchanged through the peak table; the generator
  // writes them as 0.
  uint8_t flag1 = 0;
  uint8_t flag2 = 0;
  uint8_t flag3 = 0;
};

class CPeakGenerator {
 public:
  // Fills up to capacity records and sets count (unchanged for n == 0).
  void FindPeaks(const SPeakSettings* settings, int n, const double* signal,
                 const double* temperatures, const double* times, int16_t& count,
                 SPeakRecord* peaks, int capacity) const;
  // Integrates one peak between two times against the straight baseline
  // through the two baseline values; returns the index of the maximum.
  int IntegratePeak(int n, const double* signal, const double* temperatures, const double* times,
                    double start, double end, double baseStart, double baseEnd,
                    SPeakRecord& out) const;
  // a lies within b.
  static bool IsInside(const SPeakRecord& a, const SPeakRecord& b) {
    return a.startTime >= b.startTime && a.endTime <= b.endTime;
  }
};
