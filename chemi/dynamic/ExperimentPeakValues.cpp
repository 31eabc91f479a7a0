#include "chemi/dynamic/ExperimentPeakValues.h"

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/PeakRecords.h"
#include "chemi/dynamic/PeakSignalSource.h"
#include "documents/SubsetOptions.h"

namespace NExperimentPeaks {

namespace {

bool FromFitSets(const CExperiment& x) { return x.UsesFitPeaks() != 0 && x.GetFitPeakSets().GetCount() != 0; }

}  // namespace

size_t PeakCount(const CExperiment& x) {
  return FromFitSets(x) ? x.GetFitPeakSets().GetTotalPeakCount() : x.GetPeakTable().GetCount();
}

double PeakMaxTime(const CExperiment& x, size_t k) {
  if (k >= PeakCount(x)) return DSampleMinutes().GetValue();
  if (FromFitSets(x)) return x.GetFitPeakSets().GetMaxTime(static_cast<uint16_t>(k)).GetValue();
  return x.GetPeakTable().GetPeak(k).GetCenterTime().GetValue();
}

double PeakStartTime(const CExperiment& x, size_t k) {
  if (k >= PeakCount(x)) return DSampleMinutes().GetValue();
  if (FromFitSets(x)) return x.GetFitPeakSets().GetStartTime(static_cast<uint16_t>(k)).GetValue();
  return x.GetPeakTable().GetPeak(k).GetStartTime().GetValue();
}

double PeakEndTime(const CExperiment& x, size_t k) {
  if (k >= PeakCount(x)) return DSampleMinutes().GetValue();
  if (FromFitSets(x)) return x.GetFitPeakSets().GetEndTime(static_cast<uint16_t>(k)).GetValue();
  return x.GetPeakTable().GetPeak(k).GetStopTime().GetValue();
}

double PeakArea(const CExperiment& x, size_t k) {
  if (k >= PeakCount(x)) return DSpecificArea().GetValue();
  if (FromFitSets(x)) return x.GetFitPeakSets().GetArea(static_cast<uint16_t>(k)).GetValue();
  return x.GetPeakTable().GetPeak(k).GetArea().GetValue();
}

double PeakVolume(const CExperiment& x, size_t k) {
  if (k >= PeakCount(x)) return DChemiVolume().GetValue();
  if (FromFitSets(x)) return x.GetFitPeakSets().GetQuantity(static_cast<uint16_t>(k)).GetValue();
  return x.GetPeakTable().GetPeak(k).GetQuantity().GetValue();
}

double PeakMaxTemperature(const CExperiment& x, size_t k) {
  if (k >= PeakCount(x)) return DMeasuredTemp().GetValue();
  if (FromFitSets(x)) return x.GetFitPeakSets().GetMaxTemperature(static_cast<uint16_t>(k)).GetValue();
  return x.GetPeakTable().GetPeak(k).GetRetentionTemperature().GetValue();
}

bool UsesCalibration(const CExperiment& x) {
  return NPeakSource::UsesValidCalibration(x) || NPeakSource::UsesInvalidCalibration(x);
}

double AmbientPressure(double t, const CExperiment& x, const CChemLibCollectedData* data) {
  if (x.HasChannel(110)) return x.GetChannelValueAtTime(110, t);
  return data ? data->GetAmbientPressure().GetValue() : DAmbPress().GetValue();
}

double AmbientTemperature(double t, const CExperiment& x, const CChemLibCollectedData* data) {
  bool entered = false;
  x.GetAmbientTemperature(&entered);
  if (entered || x.HasChannel(109)) return x.GetChannelValueAtTime(109, t);
  return data ? data->GetAmbientTemperature().GetValue() : DAmbTemp().GetValue();
}

double LoopTemperature(double t, const CExperiment& x, const CChemLibCollectedData* data) {
  // One reading of the loop for every dose of the sample: the pulse and
  // loop reports and a calibration made from the experiment.
  if (data) return MakeLoopTemperature(t, &x, *data).GetValue();
  if (x.GetSubsetOptions().IsOn(6144) || !x.HasChannel(107)) return AmbientTemperature(t, x, data);
  return x.GetChannelValueAtTime(107, t);
}

double AmbientSaturationPressure(const CExperiment& x, const CChemLibCollectedData* data) {
  bool entered = false;
  const double own = x.GetSaturationPressure(&entered).GetValue();
  if (entered) return own;
  return data ? data->GetAmbientSaturationPressure().GetValue() : DAmbSatPress().GetValue();
}

}  // namespace NExperimentPeaks
