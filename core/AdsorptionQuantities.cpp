#include "core/AdsorptionQuantities.h"

#include "core/UnitTypes.h"

const CFmtNum& PressureAbsFmt() {
  static const CFmtNum fmt(0, 1000, 760, SNumFormatSpec{11, 6, 0}, SNumFormatSpec{0, 6, 0}, UT_GasPressure());
  return fmt;
}

const CFmtNum& VolumeAdsFmt() {
  static const CFmtNum fmt(0, 10000, 0.0001, SNumFormatSpec{10, 4, 0}, SNumFormatSpec{0, 4, 0},
                           UT_GasAmountAdsorbed());
  return fmt;
}

const CFmtNum& DoseIncrementFmt() {
  static const CFmtNum fmt(0, 999, 1, SNumFormatSpec{8, 4, 0}, SNumFormatSpec{0, 4, 0}, UT_GasAmountAdsorbed());
  return fmt;
}
