// The quantity formats the gas-adsorption report types share with the rest
// of the program: a number without a quantity of its own (DGeneric), a
// porosity in per cent (DPctPorosity), the full-range absolute pressure
// (DPressureAbsFull, defined with the pressure quantities) and the results
// the summary and its pass/fail tests compare: surface area, pore volume,
// pore width. Each format is built once, on first use, and never changes;
// quantities refer to it.
#pragma once
#include "core/FormattedNumeric.h"
#include "core/GenericQuantities.h"   // DGeneric
#include "core/PressureQuantities.h"  // DPressureAbsFull

// Per cent, 0 to 1000, default 0; 2 decimals.
const CFmtNum& PctPorosityFmt();
class DPctPorosity : public TFormattedNumeric<double> {
 public:
  DPctPorosity() : TFormattedNumeric<double>(&PctPorosityFmt()) {}
  explicit DPctPorosity(double v) : TFormattedNumeric<double>(&PctPorosityFmt(), v) {}
};

// m²/g, 0.0001 to 9999.9999, default 1; 4 decimals.
const CFmtNum& SurfaceAreaFmt();
class DSurfaceArea : public TFormattedNumeric<double> {
 public:
  DSurfaceArea() : TFormattedNumeric<double>(&SurfaceAreaFmt()) {}
  explicit DSurfaceArea(double v) : TFormattedNumeric<double>(&SurfaceAreaFmt(), v) {}
};

// cm³/g (the specific-volume unit the user chose), 0 to 99.999999, default 1;
// 6 decimals.
const CFmtNum& PoreVolumeFmt();
class DPoreVolume : public TFormattedNumeric<double> {
 public:
  DPoreVolume() : TFormattedNumeric<double>(&PoreVolumeFmt()) {}
  explicit DPoreVolume(double v) : TFormattedNumeric<double>(&PoreVolumeFmt(), v) {}
};

// Å in the user's length unit, 1 to 99999.999, default 1; 3 decimals.
const CFmtNum& PoreWidth3Fmt();
class DPoreWidth3 : public TFormattedNumeric<double> {
 public:
  DPoreWidth3() : TFormattedNumeric<double>(&PoreWidth3Fmt()) {}
  explicit DPoreWidth3(double v) : TFormattedNumeric<double>(&PoreWidth3Fmt(), v) {}
};

class CReportOptionsTable;
class CStr;

// Whether an amount adsorbed can be turned into a pore volume: the adsorptive
// needs a liquid density at the analysis temperature (its density conversion
// factor is 0 where it has none, and every volume would read 0).
inline bool PoreVolumeComputable(double densityConversion) { return densityConversion > 0; }

// A pore volume made from an amount adsorbed with the density conversion
// factor, as a row of a results table: "not available" with its reason
// where the adsorptive has no liquid density at the analysis temperature
// (a factor of 0, which would print every volume as 0); a negative volume
// from a fit's intercept keeps its number with the note that it is none.
void AddPoreVolumeRow(CReportOptionsTable& table, const CStr& label, double volume, double densityConversion,
                      bool fromIntercept);
// The same as one text (number and unit, or the reason).
CStr PoreVolumeText(double volume, double densityConversion, bool fromIntercept);
