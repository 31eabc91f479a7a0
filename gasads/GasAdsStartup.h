// Program-wide constants of the gas-adsorption family that exist before the
// first record needs them: the formats of the soak time, the heating-mantle
// ramp rate and the two generic report values, the preset rows of the
// Horvath-Kawazoe physical-parameter table and the method wizard's gas
// mnemonics. They are built on first use and keep the values below for the
// life of the program.
#pragma once
#include <array>
#include <cstdint>

#include "core/FormattedNumeric.h"
#include "core/GenericQuantities.h"
#include "core/Str.h"

const CFmtNum& SoakTimeFmt();
class UISoakTime : public TFormattedNumeric<uint16_t> {
 public:
  UISoakTime() : TFormattedNumeric<uint16_t>(&SoakTimeFmt()) {}
  explicit UISoakTime(uint16_t v) : TFormattedNumeric<uint16_t>(&SoakTimeFmt(), v) {}
};

const CFmtNum& HeatingMantleRampRateFmt();
class DHeatingMantleRampRate : public TFormattedNumeric<double> {
 public:
  DHeatingMantleRampRate() : TFormattedNumeric<double>(&HeatingMantleRampRateFmt()) {}
  explicit DHeatingMantleRampRate(double v) : TFormattedNumeric<double>(&HeatingMantleRampRateFmt(), v) {}
};

// One preset row of the Horvath-Kawazoe physical parameters: diameter (Å),
// the second length constant (as stored, about 0.858 × the diameter),
// surface density, polarizability, magnetic susceptibility.
struct SPhysParameterPreset {
  const char16_t* name;
  std::array<double, 5> values;
  bool adsorbate;  // false: an adsorbent row
};

// The nine presets in their stored (alphabetical) order.
const std::array<SPhysParameterPreset, 9>& PhysParameterPresets();
// The empty default row: a copy of the "N2" preset.
const SPhysParameterPreset& DefaultPhysParameter();
// The orders a reset table takes its rows in: adsorbents Aluminophosphate,
// Aluminosilicate, both carbon-graphite rows, Zeolite, Other; adsorbates N2,
// Ar, CO2 (N2 selected).
const std::array<const SPhysParameterPreset*, 6>& AdsorbentPresetOrder();
const std::array<const SPhysParameterPreset*, 3>& AdsorbatePresetOrder();
const SPhysParameterPreset* FindPhysParameterPreset(const CStr& name);

// The gases the method wizard's adsorptive chooser offers first.
const CStr& WizardKryptonMnemonic();   // "Kr"
const CStr& WizardNitrogenMnemonic();  // "N2"
