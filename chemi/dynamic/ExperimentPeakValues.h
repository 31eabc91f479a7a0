// What the reports and the selections read of an experiment's peaks and
// conditions: the peaks come from its fitted sets when the experiment is set
// to use them, else from its peak table; an index past the peaks gives the
// quantity's default.
#pragma once
#include <cstddef>

class CExperiment;
class CChemLibCollectedData;

namespace NExperimentPeaks {

size_t PeakCount(const CExperiment& x);
double PeakMaxTime(const CExperiment& x, size_t k);   // minutes
double PeakStartTime(const CExperiment& x, size_t k);  // minutes
double PeakEndTime(const CExperiment& x, size_t k);    // minutes
double PeakArea(const CExperiment& x, size_t k);
double PeakVolume(const CExperiment& x, size_t k);  // calibrated gas volume
double PeakMaxTemperature(const CExperiment& x, size_t k);  // degrees C

// The experiment is set to use its detector calibration, calibrated or not.
bool UsesCalibration(const CExperiment& x);

// mmHg: the recorded ambient pressure (channel 110) at t when the experiment
// recorded it, else the collected data's.
double AmbientPressure(double t, const CExperiment& x, const CChemLibCollectedData* data);
// °C: the experiment's entered or recorded ambient temperature (channel 109)
// at t, else the collected data's.
double AmbientTemperature(double t, const CExperiment& x, const CChemLibCollectedData* data);
// °C: the recorded loop temperature (channel 107) at t; documents whose
// loop is not recorded (option 6144, or no channel 107) keep the loop at
// the ambient temperature.
double LoopTemperature(double t, const CExperiment& x, const CChemLibCollectedData* data);
// mmHg: the experiment's own saturation pressure when entered, else the
// collected data's.
double AmbientSaturationPressure(const CExperiment& x, const CChemLibCollectedData* data);

}  // namespace NExperimentPeaks
