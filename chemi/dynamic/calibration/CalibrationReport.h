// The calibration report of a *.TCD file: one page with the calibration's
// identity, its gases, its coefficients and R², every point with its
// deviation from the curve, and the sample files the points came from.
#pragma once
#include <memory>

#include "core/Str.h"

class CReportModel;
class CNexilCalibrationFile;
class GasDescription;
class CReportStdTable;
class CNexilCalibrationDirectory;

enum : unsigned {
  IDS_CAL_REPORT_TITLE = 21696,
  IDS_CAL_TYPE_NAME_BASE = 21460,  // + 2 x calibration type
};

// appName heads the page; serial and unit: the instrument of the
// calibration's folder (the unit's number shown when above 0); massSpec:
// the folder's points come from a mass spectrometer, whose signal has no
// unit. The points and the curve are printed in the user's units, as the
// editor shows them.
std::shared_ptr<CReportModel> BuildCalibrationReport(CNexilCalibrationFile& file, const CStr& appName,
                                                     const CStr& serial, int unit, bool massSpec = false);
// A coefficient of the fitted curve as the editor and the report show it:
// every digit the curve needs.
CStr CalibrationCoefficientText(double coefficient);
// The format of those texts, for a cell that keeps the number.
class CFmtNum;
const CFmtNum& CalibrationCoefficientFormat();
// One row of the gas table; nothing for a gas that is the default gas.
void AddCalibrationGasRow(CReportStdTable& table, unsigned labelId, const GasDescription& gas);

// The list of a unit's calibrations: one row each with its name, title,
// curve order, whether it is held through zero, first gas with its
// concentration, the file's date and the file.
std::shared_ptr<CReportModel> BuildCalibrationListReport(CNexilCalibrationDirectory& directory, const CStr& title,
                                                         const CStr& appName);
