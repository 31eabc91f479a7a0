#include "gasads/GasAdsReportQuantities.h"

#include "core/UnitTypes.h"

namespace {

// The length unit followed by the pore-dimension choice (radius or diameter).
CUnits PoreSizeUnits() { return UT_SmallLength().Combine(UT_BJHPoreDim()); }

}  // namespace


const CFmtNum& MolecularDiameterFmt() {
  static const CFmtNum fmt(1.0, 99999.999, 1.0, SNumFormatSpec{9, 3, 0, 0, 0, 0},
                           SNumFormatSpec{0, 3, 0, 0, 0, 0}, UT_SmallLength());
  return fmt;
}

const CFmtNum& HKEnteredIPFmt() {
  static const CFmtNum fmt(1e-46, 9.99e-40, 1e-43, SNumFormatSpec{10, 3, 1, -46, 0, 0},
                           SNumFormatSpec{10, 3, 1, -46, 0, 0}, NoUnits());
  return fmt;
}

const CFmtNum& HKParamDensityFmt() {
  static const CFmtNum fmt(1e13, 9.99e15, 1e14, SNumFormatSpec{10, 3, 1, 13, 0, 0},
                           SNumFormatSpec{10, 3, 1, 13, 0, 0}, NoUnits());
  return fmt;
}

const CFmtNum& HKParamMagSusceptFmt() {
  static const CFmtNum fmt(1e-30, 9.99e-28, 1e-29, SNumFormatSpec{10, 3, 1, -30, 0, 0},
                           SNumFormatSpec{10, 3, 1, -30, 0, 0}, NoUnits());
  return fmt;
}

const CFmtNum& HKParamPolarFmt() {
  static const CFmtNum fmt(1e-25, 9.99e-23, 1e-24, SNumFormatSpec{10, 3, 1, -25, 0, 0},
                           SNumFormatSpec{10, 3, 1, -25, 0, 0}, NoUnits());
  return fmt;
}

const CFmtNum& TemperatureDifferenceCelciusFmt() {
  static const CFmtNum fmt(-10.0, 10.0, 0.0, SNumFormatSpec{6, 3, 0, 0, 0, 0},
                           SNumFormatSpec{6, 3, 0, 0, 0, 0}, UT_RelTemp());
  return fmt;
}


const CFmtNum& AlphaSFmt() {
  static const CFmtNum fmt(0, 1000, 1.0, SNumFormatSpec{9, 4, 0, 0, 0, 0},
                           SNumFormatSpec{0, 4, 0, 0, 0, 0}, NoUnits());
  return fmt;
}

const CFmtNum& PressureAlphaSFmt() {
  static const CFmtNum fmt(1e-9, 1.0, 1.0, SNumFormatSpec{11, 9, 0, 0, 0, 0},
                           SNumFormatSpec{0, 9, 0, 0, 0, 0}, UT_RelativePressure());
  return fmt;
}

const CFmtNum& DFTVolRelErrorFmt() {
  static const CFmtNum fmt(-9.999999, 9.999999, 0, SNumFormatSpec{10, 6, 0, 0, 0, 0},
                           SNumFormatSpec{10, 6, 0, 0, 0, 0}, NoUnits());
  return fmt;
}

const CFmtNum& PoreSizeFmt() {
  static const CFmtNum fmt(1.0, 99999.999, 1.0, SNumFormatSpec{9, 3, 0, 0, 0, 0},
                           SNumFormatSpec{0, 3, 0, 0, 0, 0}, PoreSizeUnits());
  return fmt;
}

const CFmtNum& PoreWidthFmt() {
  static const CFmtNum fmt(0.01, 10000, 0.01, SNumFormatSpec{8, 2, 0, 0, 0, 0},
                           SNumFormatSpec{8, 2, 0, 0, 0, 0}, UT_SmallLength());
  return fmt;
}

const CFmtNum& PressureAbsHighFmt() {
  static const CFmtNum fmt(0, 7500, 760, SNumFormatSpec{11, 6, 0, 0, 0, 0},
                           SNumFormatSpec{0, 6, 0, 0, 0, 0}, UT_GasPressure());
  return fmt;
}

const CFmtNum& SurfaceEnergyFmt() {
  static const CFmtNum fmt(0, 1000, 0, SNumFormatSpec{7, 2, 0, 0, 0, 0},
                           SNumFormatSpec{7, 2, 0, 0, 0, 0}, UT_Energy());
  return fmt;
}

const CFmtNum& TemperatureFmt() {
  static const CFmtNum fmt(10, 50, 25, SNumFormatSpec{5, 2, 0, 0, 0, 0},
                           SNumFormatSpec{0, 2, 0, 0, 0, 0}, UT_AbsTemp());
  return fmt;
}

const CFmtNum& ThicknessFmt() {
  static const CFmtNum fmt(0, 100, 1.0, SNumFormatSpec{8, 4, 0, 0, 0, 0},
                           SNumFormatSpec{0, 4, 0, 0, 0, 0}, UT_SmallLength());
  return fmt;
}

