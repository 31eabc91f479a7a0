// What a sample's copy of a calibration and the saved calibration of its
// name say to the user: the curve as text, and the offer to take the saved
// one when it was edited since the experiment was calibrated with it.
#pragma once
#include <cstddef>
#include <vector>

#include "chemi/dynamic/calibration/CalibrationDirectory.h"
#include "core/Str.h"

class CNexilCalibrationData;
class CChemLibCollectedData;
class CExperiment;
namespace plat {
class Window;
}

// "order 2, c0 = 0.000000e+00, c1 = ..., through zero".
CStr DescribeCalibrationCurve(const CNexilCalibrationData& c);
// The coefficients the curve applies: "c0 = ..., c1 = ...".
CStr DescribeCalibrationCoefficients(const CNexilCalibrationData& c);
// The date of the saved file, or that none is known.
CStr DescribeSavedCalibrationDate(SSavedCalibrationState& s);
// The question whether experiment `experiment` takes the saved curve.
CStr SavedCalibrationQuestion(const CStr& experiment, const CStr& shownName, const CNexilCalibrationData& copy,
                              SSavedCalibrationState& s);
// Why a signal calibration's saved curve is not taken as the experiment
// opens (its peaks are found from the converted signal).
CStr SavedCalibrationNotTaken(const CStr& experiment, const CStr& shownName, const CNexilCalibrationData& copy,
                              SSavedCalibrationState& s);

// An experiment whose copy of a calibration is not the curve now saved under
// that name in its unit's folder (edited and saved since).
struct SEditedCalibration {
  size_t index = 0;  // the experiment's place in the sample, from 0
  CExperiment* experiment = nullptr;
  SSavedCalibrationState state;
};
std::vector<SEditedCalibration> FindEditedCalibrations(const CChemLibCollectedData& data);

// The experiment takes the saved curve: every integrated and fitted peak is
// converted from its area anew; the limits stay as the user set them.
void TakeSavedCalibration(CExperiment& x, const CNexilCalibrationData& saved);

// Where the offer is made: the sample's window opens, or a report of the
// file is about to be built.
enum class ESavedCurveRoad { kOpen, kReport };

// The question for each such experiment of the sample read from `file`,
// the saved curve taken where the user says so (a signal calibration is only
// named: its peaks must be found again). On the report road, `shown` is the
// same file's sample open in a window, if any: what that window already
// holds is used without asking, and an answer given here reaches it too
// (`shownChanged` is then set). Each question is asked once a session per
// experiment, file and saved curve on each road; the open road's answer also
// stands for the peak editor of that window. Returns the experiments that
// took the saved curve.
int OfferSavedCalibrations(CChemLibCollectedData& data, const CFileSpec& file, ESavedCurveRoad road,
                           plat::Window* parent, CChemLibCollectedData* shown = nullptr, bool* shownChanged = nullptr);
// Whether the experiment at `index` of `file` was asked about that saved
// curve on the open road this session (the peak editor then asks no more).
bool WasSavedCurveOffered(const CFileSpec& file, size_t index, const CNexilCalibrationData& saved);
