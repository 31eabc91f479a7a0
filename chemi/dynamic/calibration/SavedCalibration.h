// What a sample's copy of a calibration and the saved calibration of its
// name say to the user: the curve as text, and the offer to take the saved
// one when it was edited since the experiment was calibrated with it.
#pragma once
#include "core/Str.h"

class CNexilCalibrationData;
struct SSavedCalibrationState;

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
