// The calculators that turn one calibration experiment into calibration
// points: one per calibration type (0 gas, 1 vapour pulse, 2 user
// injections, 3 vapour flow), the gas and vapour-pulse types with a variant
// for instruments whose calibrations invert the signal. Each point holds a
// detector value x (a peak signal or area) and the known amount y.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "chemi/dynamic/calibration/NexilCalibrationFile.h"
#include "core/Str.h"

class CExperiment;
class CChemLibCollectedData;

// 273.15 as the single-precision constant the amounts are reduced with.
constexpr double kCalZeroCelsius = static_cast<double>(273.15f);

// What the calculators ask of an experiment's sample at a time (minutes).
struct SExperimentFunctions {
  std::function<double(double, const CExperiment&)> ambientTemperature;
  std::function<double(double, const CExperiment&)> ambientPressure;
  std::function<double(double, const CExperiment&)> measuredTemperature;
};
// Bound to the collected data of the experiment's sample (null: the
// experiment's own values).
SExperimentFunctions MakeExperimentFunctions(const CChemLibCollectedData* data);

// The amounts, as plain formulas.
// A gas volume V at P (mmHg) and T (K) reduced to 273.15 K and 760 mmHg;
// 1.0 when T is 0.
double ReducedGasAmount(double volume, double pressure, double kelvin);
// The active-gas concentration of two mixed flows; 1.0 when no gas flows.
double MixtureConcentration(double c1, double f1, double c2, double f2);
// The vapour concentration (%) of a carrier stream saturated at Psat within
// a total pressure Ptot: F1 the carrier, F2 the saturated flow; 0 when
// Ptot = Psat or nothing flows.
double VaporFlowConcentration(double psat, double ptot, double f1, double f2);

enum : unsigned {
  IDS_CAL_CALIBRATED_EXPERIMENT = 21720,  // %s experiment label
  IDS_CAL_NO_VAPOR_PRESSURE = 21755,      // %s vapour, %s temperature
  IDS_CAL_NO_CONCENTRATION = 21729,       // %s experiment label
  IDS_CAL_WHOLE_DOSES = 21730,            // %s calibration name
  IDS_CAL_PASSED_WHOLE = 26204,           // %s experiment, %s injections used, %d left out
};

class CCalibrationCalcBase {
 public:
  CCalibrationCalcBase(bool checkGases, bool checkVapor) : checkGases_(checkGases), checkVapor_(checkVapor) {}
  virtual ~CCalibrationCalcBase() = default;
  // Appends the experiment's points; false when it is refused (points
  // appended before a refusal stay).
  virtual bool AddExperiment(std::vector<CNexilNewPeakInfo>& points, CExperiment& e, CNexilCalibrationData& cal,
                             const CStr& label1, const CStr& label2, const SExperimentFunctions& f) = 0;

  static bool RejectCalibratedExperiment(const CExperiment& e);
  // True when the experiment must be refused because its gases differ.
  bool ConfirmGasMatch(const CExperiment& e, const CNexilCalibrationData& cal);
  static void CopyGasesToCalibration(CExperiment& e, CNexilCalibrationData& cal);

 protected:
  // Steps shared by every calculator: the type, an experiment converted by
  // a calibration, the gases (with points already there).
  bool Preamble(std::vector<CNexilNewPeakInfo>& points, CExperiment& e, CNexilCalibrationData& cal,
                bool typeOk, bool checkGases);

 private:
  bool checkGases_;
  bool checkVapor_;
};

// Asks the concentrations (%) of the first and last level; false when the
// user cancelled.
using ConcentrationRangeAsker = std::function<bool(double& first, double& last)>;

// The calculator of the type; null for a type outside 0 to 3. invertedVariant:
// the first experiment's calibration inverts the signal.
std::unique_ptr<CCalibrationCalcBase> CreateCalibrationCalculator(uint16_t calibrationType, bool invertedVariant,
                                                                 ConcentrationRangeAsker askRange);
// The time axis (minutes) of the experiment's recorded detector series.
std::vector<double> GetExperimentTimeAxis(CExperiment& e);
