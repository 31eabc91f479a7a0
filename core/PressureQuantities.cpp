#include "core/PressureQuantities.h"

#include "core/UnitTypes.h"

const CFmtNum& PressureRelFmt() {
  static const CFmtNum fmt(0, 1, 1, SNumFormatSpec{11, 9, 0}, SNumFormatSpec{0, 9, 0}, UT_RelativePressure());
  return fmt;
}

const CFmtNum& PressureAbsFullFmt() {
  static const CFmtNum fmt(0, 380000, 760, SNumFormatSpec{6, 0, 0}, SNumFormatSpec{0, 0, 0}, UT_GasPressure());
  return fmt;
}
