// Shared definitions of the detector side: the fixed unit of injection-loop
// volumes, the number formats of detector signals and calibration values,
// the texts that belong to a calibration type, and the file kinds of the
// mass-spectrometer data files by extension. (The flow-rate quantities and
// their unit live with the step quantities.)
#pragma once
#include <cstdint>
#include <map>

#include "core/FmtNum.h"
#include "core/Str.h"

const CUnits& GetPhysicalVolumeUnit();

// Automatic notation, free edit width and display width 9, -20 to 20:
// calibration amounts (y) of types 0 and 3 with 4 decimals, those of every
// other type and the calibration values (x, the detector's) with 5 (4 when
// written scientific).
const CFmtNum& GetCalibrationAmountFormat(uint16_t calibrationType);
const CFmtNum& GetFourDecimalSignalFormat();
const CFmtNum& GetCalibrationValueFormat();

// The units of a calibration's detector values: the detector's signal in
// mV for the types that take a signal level (0 and 3), its peak areas in
// mV·min for the others; a mass spectrometer's signal is on a scale of its
// own and has no unit. The values are stored in these units.
const CUnits& GetCalibrationXUnits(uint16_t calibrationType, bool massSpec);
// The units of a calibration's amounts: percent for the concentrations of
// types 0 and 3, the user's unit of gas quantities for the others (stored
// as cm³ STP, which the units convert from).
const CUnits& GetCalibrationYUnits(uint16_t calibrationType);
// A title with its unit in brackets, "title (unit)"; the title alone for a
// unit without a label.
CStr TitleWithUnit(const CStr& title, const CUnits& units);

CStr GetCalibrationTypeText(uint16_t calibrationType);
CStr GetCalibrationXTitle(uint16_t calibrationType);
CStr GetCalibrationYTitle(uint16_t calibrationType, bool plainlyInverted);

// The file kinds of the mass-spectrometer data files (ids of the file-kind
// table, which gives each its filter text and pattern).
enum EMassSpecFileKind : int {
  kMassSpecCsvKind = 57,
  kMassSpecTxtKind = 58,
  kMassSpecDatKind = 59,
  kMassSpecAscKind = 60,
  kMassSpecMdcKind = 61,
  kMassSpecXlsKind = 62,
};
// Extension (with its dot) -> file kind, ordered without regard to case:
// the one table by which the import offers, recognises and reads the
// files.
struct SExtensionNoCaseLess {
  bool operator()(const CStr& a, const CStr& b) const { return a.CollateNoCase(b) < 0; }
};
using MassSpecFileKindMap = std::map<CStr, int, SExtensionNoCaseLess>;
const MassSpecFileKindMap& MassSpecFileKinds();
