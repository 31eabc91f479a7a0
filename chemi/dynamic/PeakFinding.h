// Finding the peaks of an experiment's detector signal: by search (the peak
// generator over each recording segment, every peak integrated again over
// its own straight baseline), by the windows between status events, or as
// the calibration plateaus between codes 4 and 5. The experiment's type
// chooses the method. Also the small integration steps of the breakthrough
// analysis and the nearest-sample look-up the editors share.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "chemi/dynamic/PeakRecords.h"

class CExperiment;

// Fills the experiment's peak table by the method of its type; true when a
// method ran or the type needs none, false for types that have no peaks.
// With emptyWindows given, event windows without a peak are left out and
// listed there (CPeakTable::FindPeaksByEvents).
bool FindExperimentPeaks(CExperiment& x, bool allowSearch, std::vector<size_t>* emptyWindows = nullptr);

// The side a recorded signal's peaks point to: -1 when it starts nearer its
// maximum than its minimum (its peaks go down), else +1.
int PeakPolarity(const double* signal, size_t n);
// Whether an integrated window holds a peak: its apex leaves the baseline on
// the side the signal's peaks point to. A window over the baseline alone, or
// under a baseline drawn above the signal, does not.
inline bool HoldsPeak(const SPeakRecord& r, int polarity) { return polarity * r.height > 0; }

// The scatter of a recorded signal's baseline: of the points outside its
// peaks (short blocks of the signal whose scatter about their own line is
// that of the quietest quarter, within a few times), whatever share of the
// recording the peaks fill; 0 for a baseline of equal readings and for
// fewer than three samples.
double BaselineNoise(const double* signal, size_t n);
// The height a window's apex must rise above its baseline, on the side the
// peaks point to, to count as a peak: several times the baseline noise, and
// no less than the search's minimum height (percent of the signal's range).
double PeakHeightThreshold(const double* signal, size_t n, double minimumHeightPercent);

// The search of one segment (at most kMaxSegmentPeaks records). A signal
// that starts nearer its maximum than its minimum is searched for negative
// peaks; baselines, heights and areas always come from the signal as
// recorded. A peak strictly inside another is subtracted once from its
// innermost enclosing peak.
inline constexpr int kMaxSegmentPeaks = 1000;
std::vector<SPeakRecord> SearchSegmentPeaks(const std::vector<double>& signal, const std::vector<double>& times,
                                            const std::vector<double>& temperatures,
                                            const SIntegrationSettings& settings);

// Each peak strictly inside another gives up its integrated area and
// quantity once, to the narrowest peak holding it; peaks with the same
// limits are not nested, and the list's order does not matter.
void SubtractNestedPeaks(std::vector<SPeakRecord>& records);

// The value at the sample whose time is nearest to x (the earlier on a
// tie); 0 with fewer than two times or tables of different lengths.
double LookUpNearest(double x, const std::vector<double>& values, const std::vector<double>& times);

// The area increment of a breakthrough curve above its initial level a.
inline double BreakthroughAreaStep(double a, double b, double dt) { return (b - a) * dt; }
// The gas taken up during dt at the breakthrough fraction of c between c0
// and c1; 0 when c1 equals c0.
inline double BreakthroughUptakeStep(double c0, double c1, double c, double flow, double dt) {
  return c1 == c0 ? 0.0 : (1.0 - (c - c0) / (c1 - c0)) * flow * dt;
}
