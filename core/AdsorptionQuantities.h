// The typed quantities of absolute pressure, quantity adsorbed and dose
// increment that the adsorption records share: DPressureAbs (mmHg, 0 to
// 1000, default 760), DVolumeAds (quantity adsorbed, 0 to 10000) and
// DDoseIncrement (the dose of a dosing segment, 0 to 999).
#pragma once
#include "core/FormattedNumeric.h"

const CFmtNum& PressureAbsFmt();
const CFmtNum& VolumeAdsFmt();
const CFmtNum& DoseIncrementFmt();

class DPressureAbs : public TFormattedNumeric<double> {
 public:
  DPressureAbs() : TFormattedNumeric<double>(&PressureAbsFmt()) {}
  explicit DPressureAbs(double v) : TFormattedNumeric<double>(&PressureAbsFmt(), v) {}
};

class DVolumeAds : public TFormattedNumeric<double> {
 public:
  DVolumeAds() : TFormattedNumeric<double>(&VolumeAdsFmt()) {}
  explicit DVolumeAds(double v) : TFormattedNumeric<double>(&VolumeAdsFmt(), v) {}
};

class DDoseIncrement : public TFormattedNumeric<double> {
 public:
  DDoseIncrement() : TFormattedNumeric<double>(&DoseIncrementFmt()) {}
  explicit DDoseIncrement(double v) : TFormattedNumeric<double>(&DoseIncrementFmt(), v) {}
};
