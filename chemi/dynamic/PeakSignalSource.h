// What the peak analysis reads of an experiment, in the forms its finders
// and editors use: the detector series with times in minutes and the
// recording's segment ends, the temperatures at those times (the reflux
// temperature for experiments of types 7 and 11), the status events, and
// the calibration decisions.
#pragma once
#include <cstdint>
#include <vector>

class CExperiment;

struct SPeakSeries {
  std::vector<double> signal;
  std::vector<double> times;  // minutes
  // The index at which each recording segment after the first begins.
  std::vector<uint32_t> segmentEnds;
};

struct SPeakStatusEvent {
  uint32_t code = 0;
  double minutes = 0;
};

namespace NPeakSource {

// The detector series the peak finders search: the calibrated flow form
// when the experiment uses a calibration not marked calibrated, else the
// recorded signal.
SPeakSeries DetectorSeries(CExperiment& x);
// The recorded detector signal on its own times (the calibration plateaus).
SPeakSeries RawSeries(CExperiment& x);
// Recorded temperatures at the times.
std::vector<double> TemperaturesAt(const CExperiment& x, const std::vector<double>& times);
// The status events in time order (repeats merged unless every).
std::vector<SPeakStatusEvent> StatusEvents(const CExperiment& x, bool every);

// The experiment is set to use its calibration and the calibration converts
// the detector signal (not marked calibrated): the series are calibrated.
bool UsesInvalidCalibration(const CExperiment& x);
// The experiment is set to use its calibration and the calibration converts
// peak areas into quantities (marked calibrated).
bool UsesValidCalibration(const CExperiment& x);
// An area as a quantity through a calibration marked calibrated (its sign
// inverted first when both the calibration and the experiment's signal are
// inverted); the value unchanged otherwise or without an experiment.
double ApplyCalibration(const CExperiment* x, double value);

}  // namespace NPeakSource
