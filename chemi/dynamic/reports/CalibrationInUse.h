// The detector calibration a report uses, as the experiment holds it: a
// sample keeps the copy of the calibration it was calibrated with, so a
// calibration edited and saved since under the same name does not reach
// it until the user takes it. The report prints the curve it used (order,
// coefficients, the date of the saved file while that holds the same curve)
// and names the saved curve when it is another.
#pragma once

class CExperiment;
class CReportOptionsTable;

void AddCalibrationCurveRows(CReportOptionsTable& table, const CExperiment& e);
