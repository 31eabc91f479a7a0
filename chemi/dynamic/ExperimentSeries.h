// Stateless operations on the recorded series of an experiment: a channel is
// a value vector with an equally long vector of u32 milliseconds. Reports,
// editors and the concentration code need channels at other times, within a
// time window, smoothed, in display units or cut into the intervals that the
// status events mark; the per-injection lists are aligned with the injection
// events here too. Query times and windows are minutes.
//
// SExperimentCaches is what an experiment derives from its recording and
// settings on first use (interpolators, thinned grid, segment starts, the
// intervals of the signal correction). Every setter that changes what they
// were derived from drops them as a whole.
#pragma once
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "chemi/dynamic/Experiment.h"
#include "models/NumInterpTable.h"

class CFmtNum;

// One interval of the signal correction, opened by the event of `code` (3
// or 14) at `eventIndex` of the merged status events, searched from `ms`.
struct SEventInterval {
  uint32_t code = 0;
  double minutes = 0;
  int32_t firstIndex = -1;
  int32_t lastIndex = -1;
  uint32_t ms = 0;
  uint32_t eventIndex = 0;
};

struct SExperimentCaches {
  std::optional<CNumInterpTable> signalInterp;
  std::optional<CNumInterpTable> carrierFlowInterp;
  std::optional<CNumInterpTable> loopFlowInterp;
  std::vector<uint32_t> gridTimes;
  std::vector<uint32_t> signalSegments;
  std::vector<uint32_t> gridSegments;
  bool eventIntervalsBuilt = false;
  std::vector<SEventInterval> eventIntervals;
};

constexpr double kMsToMinutes = 1.0 / 60000.0;
constexpr double kMinutesToMs = 60000.0;
// Minutes to whole milliseconds, truncated toward zero (0 for negative times
// and NaN, the top of the range for times past it).
uint32_t MinutesToMs(double minutes);

// Straight-line interpolation over (ms, value); empty for an empty channel.
CNumInterpTable BuildChannelInterpolator(const SRecordedData::SChannel& channel);
// Values of a channel at query times (minutes); an empty channel leaves out
// as it was.
void ResampleChannel(std::vector<double>& out, const SRecordedData::SChannel& channel,
                     const std::vector<double>& minutes);
// The same with times in milliseconds; out is emptied first, so an empty
// channel gives an empty output.
void ResampleChannelAtMs(std::vector<double>& out, const SRecordedData::SChannel& channel,
                         const std::vector<uint32_t>& timesMs);
// The same from a recording's values and times held apart (nothing copied).
void ResampleValuesAtMs(std::vector<double>& out, const std::vector<double>& values,
                        const std::vector<uint32_t>& times, const std::vector<uint32_t>& timesMs);
std::vector<double> MsToMinutes(const std::vector<uint32_t>& timesMs);
// The channel within [start, end] (minutes), times in minutes.
void CopyChannelInRange(std::vector<double>& outValues, std::vector<double>& outTimes, double start, double end,
                        const SRecordedData::SChannel& channel);
// Keeps the points with low <= time <= high (limits swapped when given the
// wrong way round); the scan ends at the first time above high. Vectors of
// different lengths are left unchanged.
void TrimSeriesToRange(std::vector<double>& values, std::vector<double>& times, double low, double high);
// Internal values to the display unit of a quantity's format.
void ConvertVectorUnits(std::vector<double>& values, const CFmtNum& quantity);
// Savitzky-Golay smoothing with window / 2 points on each side; empty when
// the order is 0 or not below the window, a copy when there are too few
// values for one window.
std::vector<double> SmoothSeries(const std::vector<double>& values, uint16_t window, uint16_t order);
// Indices at which a new marked interval (or a point outside every interval)
// begins; never index 0.
std::vector<uint32_t> SplitIntoSegments(const CExperiment& e, const std::vector<uint32_t>& timesMs);
// Drops the per-injection entries of injection events the recording holds
// twice (same code, same millisecond), under the peak-analysis models.
void AlignInjectionLists(const CExperiment& e, std::vector<double>& volumes, std::vector<uint32_t>& statuses);

// The thinned time grid: from the first time in steps of `interval` ms
// (taken as at least 1 ms), keeping the steps that lie in a marked interval
// (or between first and last time when none is marked).
std::vector<uint32_t> BuildTimeGrid(const CExperiment& e, const std::vector<uint32_t>& timesMs, uint32_t interval);
// SmoothSeries over each segment between the given starts.
std::vector<double> SmoothSegmentwise(const std::vector<double>& values, const CExperiment& e,
                                      const std::vector<uint32_t>& starts);

// The concentration of two mixed streams, (c1 f1 + c2 f2) / (f1 + f2), and of
// a vapour carried by the second stream at pressure ratio pv / pd; 0 where
// the denominator is zero.
double MixConcentration(double c1, double c2, double f1, double f2);
double VaporConcentration(double f1, double f2, double pv, double pd);

// The saturation pressure of a vapour at a temperature (Celsius) from its
// adsorptive file, in the file's pressure unit; 0 with a warning when there
// is no file or it gives none (quietly for an unnamed vapour when quiet).
enum : unsigned { IDS_NO_VAPOR_FILE = 22877, IDS_NO_VAPOR_PRESSURE = 22878 };
// A peak area through the experiment's calibration when that calibrates peak
// areas (negated first when both the calibration and the experiment invert
// the signal); x itself without an experiment or such a calibration.
double CalibrateValue(const CExperiment* e, double x);
// The same without the inversion rule.
double CalibrateValueAsIs(const CExperiment* e, double x);
// x as a percentage of the total flow at t (minutes) for a calibrated
// signal (0 for a vanishing flow); x itself otherwise.
double PercentOfReference(CExperiment* e, double x, double t);

// target := the gas of the adsorptive file of source's mnemonic with
// source's active-gas concentration, or source itself without such a file.
void AssignGasFromAdsorptiveFile(GasDescription& target, const GasDescription& source);
// The vapour's saturation pressure at celsius from its adsorptive file; 0,
// with a message the user sees or a logged warning, when there is none.
// A caller that refuses the value with a message of its own passes
// showMessage false: the reason is then only logged, and the user meets
// one message, not two.
double GetVaporSaturationPressure(double celsius, const CStr& vaporName, bool quiet, bool showMessage = true);
