// How a detector calibration fits an experiment: the gases, the vapour and
// the flow rate of both side by side, the differences as text, and the
// question whether to use the calibration anyway.
#pragma once
#include "core/Str.h"

struct SCalibrationMatch {
  CStr experimentGas1, calibrationGas1;
  CStr experimentGas2, calibrationGas2;
  // Filled only for vapour experiments.
  CStr experimentVapor, calibrationVapor;
  // -1 when unknown.
  double experimentFlow = -1, calibrationFlow = -1;
};

enum : unsigned {
  IDS_CAL_DIFF_GAS1 = 22750,
  IDS_CAL_DIFF_GAS2 = 22751,
  IDS_CAL_DIFF_FLOW = 22752,
  IDS_CAL_DIFF_VAPOR = 22753,
  IDS_CAL_NO_GAS_ASK = 22787,
  IDS_CAL_NO_GAS = 22788,
  IDS_CAL_DIFF_TAIL = 22803,
  IDS_CAL_OTHER_VAPOR = 22879,
  IDS_CAL_NO_GAS_NAME = 21261,
};

// Appends string id with the two texts when they differ (an empty one
// shown as "no gas").
void AppendTextDifference(CStr& text, const CStr& a, const CStr& b, unsigned id);
// Appends string id with the two flow rates when they differ.
void AppendRangeDifference(CStr& text, double a, double b, unsigned id);
// Asks the user when the calibration differs; false when it is not to be
// used (a calibration of another vapour never is).
bool ConfirmCalibrationDifferences(const SCalibrationMatch& m);
CStr DescribeCalibrationDifferences(const SCalibrationMatch& m);
CStr DescribeGasMismatch(const SCalibrationMatch& m);
