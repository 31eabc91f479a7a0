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

CStr GetCalibrationTypeText(uint16_t calibrationType);
CStr GetCalibrationXTitle(uint16_t calibrationType);
CStr GetCalibrationYTitle(uint16_t calibrationType, bool plainlyInverted);

// Extension (with its dot) -> file kind, ordered without regard to case.
struct SNoCaseLess {
  bool operator()(const CStr& a, const CStr& b) const { return a.CollateNoCase(b) < 0; }
};
using MassSpecFileKindMap = std::map<CStr, int, SNoCaseLess>;
const MassSpecFileKindMap& MassSpecFileKinds();
