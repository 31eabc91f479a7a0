#include "chemi/dynamic/PeakSignalSource.h"

#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/NexilCalibrationData.h"

namespace NPeakSource {

SPeakSeries DetectorSeries(CExperiment& x) {
  SPeakSeries out;
  out.segmentEnds = x.GetSeries(UsesInvalidCalibration(x) ? 6 : 1, out.signal, out.times, true, true);
  return out;
}

SPeakSeries RawSeries(CExperiment& x) {
  SPeakSeries out;
  out.segmentEnds = x.GetSeries(0, out.signal, out.times, false, false);
  return out;
}

std::vector<double> TemperaturesAt(const CExperiment& x, const std::vector<double>& times) {
  std::vector<double> out;
  if (x.IsTypeSevenOrEleven())
    x.GetRefluxTemperatureAtTimes(out, times);
  else
    x.GetChannelOneAtTimes(out, times);
  return out;
}

std::vector<SPeakStatusEvent> StatusEvents(const CExperiment& x, bool every) {
  std::vector<SPeakStatusEvent> out;
  for (const SStatusEvent& e : x.GetStatusEvents(every)) out.push_back({e.code, e.minutes});
  return out;
}

bool UsesInvalidCalibration(const CExperiment& x) { return x.CalibrationApplies(); }

bool UsesValidCalibration(const CExperiment& x) { return x.UsesCalibration() != 0 && x.GetCalibration().IsPeakArea(); }

double ApplyCalibration(const CExperiment* x, double value) {
  if (x == nullptr || !UsesValidCalibration(*x)) return value;
  const CNexilCalibrationData& c = x->GetCalibration();
  if (c.IsInverted() && x->GetInvertSignal() != 0) value = -value;
  return c.EvaluatePolynomial(value);
}

}  // namespace NPeakSource
