#include "gasads/GasAdsQuantities.h"

#include <limits>

#include "core/UnitTypes.h"

const CFmtNum& AmbientTemperatureFmt() {
  static const CFmtNum fmt(283.1499938964844, 323.1499938964844, 295.1499938964844, SNumFormatSpec{6, 2, 0}, SNumFormatSpec{0, 2, 0}, UT_AbsTemp());
  return fmt;
}

const CFmtNum& DFTPoreVolumeFmt() {
  static const CFmtNum fmt(0, 10, 0, SNumFormatSpec{8, 5, 0}, SNumFormatSpec{8, 5, 0}, UT_VolumeSpecific());
  return fmt;
}

const CFmtNum& DFTSurfaceAreaFmt() {
  static const CFmtNum fmt(0, 2000, 0, SNumFormatSpec{8, 3, 0}, SNumFormatSpec{8, 3, 0}, UT_SurfaceArea());
  return fmt;
}

const CFmtNum& FreespaceVolumeFmt() {
  static const CFmtNum fmt(0, 9999, 1, SNumFormatSpec{9, 4, 0}, SNumFormatSpec{0, 4, 0}, UT_freeSpaceVolume());
  return fmt;
}

const CFmtNum& FreespaceVolumeCorrectionFmt() {
  static const CFmtNum fmt(-99, 99, 0, SNumFormatSpec{9, 4, 0}, SNumFormatSpec{0, 4, 0}, UT_freeSpaceVolume());
  return fmt;
}

const CFmtNum& HighPressureEquilDelayFmt() {
  static const CFmtNum fmt(1, 10000, 600, SNumFormatSpec{5, 0, 0}, SNumFormatSpec{0, 0, 0}, UT_Time_Seconds());
  return fmt;
}

const CFmtNum& LowPressDoseFmt() {
  static const CFmtNum fmt(0.01, 50, 0.01, SNumFormatSpec{7, 4, 0}, SNumFormatSpec{0, 4, 0}, UT_GasAmountAdsorbed());
  return fmt;
}

const CFmtNum& MaxDecantsFmt() {
  static const CFmtNum fmt(0, 6, 6, SNumFormatSpec{2, 0, 0}, SNumFormatSpec{0, 0, 0}, NoUnits());
  return fmt;
}

const CFmtNum& MonolayerCapacityFmt() {
  static const CFmtNum fmt(0.0001, 999.9999, 1, SNumFormatSpec{8, 4, 0}, SNumFormatSpec{0, 4, 0}, UT_GasAmountAdsorbed());
  return fmt;
}

const CFmtNum& NanoparticleSizeFmt() {
  static const CFmtNum fmt(0, 9999.999, 10, SNumFormatSpec{8, 3, 0}, SNumFormatSpec{0, 3, 0}, UT_SmallLength());
  return fmt;
}

const CFmtNum& OutgasDurationFmt() {
  static const CFmtNum fmt(60, 99999, 180, SNumFormatSpec{5, 0, 0}, SNumFormatSpec{5, 0, 0}, UT_Time_Seconds());
  return fmt;
}

const CFmtNum& PortVolumeFmt() {
  static const CFmtNum fmt(0, 9.9999, 0, SNumFormatSpec{6, 4, 0}, SNumFormatSpec{0, 4, 0}, UT_freeSpaceVolume());
  return fmt;
}

const CFmtNum& PressureFmt() {
  static const CFmtNum fmt(0, 1000, 760, SNumFormatSpec{9, 2, 0}, SNumFormatSpec{0, 2, 0}, NoUnits());
  return fmt;
}

const CFmtNum& QuantityDosedFmt() {
  static const CFmtNum fmt(0, 10000, 0.0001, SNumFormatSpec{10, 4, 0}, SNumFormatSpec{0, 4, 0}, UT_GasAmountAdsorbedAbs());
  return fmt;
}

const CFmtNum& VolumeAdsErrFmt() {
  static const CFmtNum fmt(-10000, 10000, 0, SNumFormatSpec{10, 5, 0}, SNumFormatSpec{0, 5, 0}, UT_GasAmountAdsorbed());
  return fmt;
}

const CFmtNum& VolumeOverPressureFmt() {
  static const CFmtNum fmt(0, 99999.999, 1, SNumFormatSpec{9, 6, 0}, SNumFormatSpec{0, 6, 0}, UT_GasAmountAdsorbed().Combine(UT_GasPressureInv()));
  return fmt;
}

const CFmtNum& OvkEvacRateFmt() {
  static const CFmtNum fmt(1, 50, 5, SNumFormatSpec{4, 1, 0}, SNumFormatSpec{0, 1, 0}, UT_GasPressureRate());
  return fmt;
}

const CFmtNum& OvkEvacTimeFmt() {
  static const CFmtNum fmt(0, 99999, 10, SNumFormatSpec{5, 0, 0}, SNumFormatSpec{0, 0, 0}, UT_Time_Minutes());
  return fmt;
}

const CFmtNum& OvkHoldPressFmt() {
  static const CFmtNum fmt(1, 1000, 100, SNumFormatSpec{4, 0, 0}, SNumFormatSpec{0, 0, 0}, UT_GasPressure());
  return fmt;
}

const CFmtNum& OvkRampRateFmt() {
  static const CFmtNum fmt(0.1, 10, 10, SNumFormatSpec{4, 1, 0}, SNumFormatSpec{0, 1, 0}, UT_AbsTempRate());
  return fmt;
}

const CFmtNum& OvkTempTargetFmt() {
  static const CFmtNum fmt(20, 450, 30, SNumFormatSpec{3, 0, 0}, SNumFormatSpec{0, 0, 0}, UT_AbsTempInternalC());
  return fmt;
}

const CFmtNum& OvkUnresEvacFmt() {
  static const CFmtNum fmt(0.5, 30, 5, SNumFormatSpec{4, 1, 0}, SNumFormatSpec{0, 1, 0}, UT_GasPressure());
  return fmt;
}

const CFmtNum& OvkVacSetFmt() {
  static const CFmtNum fmt(1, 500, 10, SNumFormatSpec{3, 0, 0}, SNumFormatSpec{0, 0, 0}, UT_GasVacLevel());
  return fmt;
}

const CFmtNum& SoakTempFmt() {
  static const CFmtNum fmt(20, 450, 30, SNumFormatSpec{3, 0, 0}, SNumFormatSpec{3, 0, 0}, UT_AbsTempInternalC());
  return fmt;
}

const CFmtNum& SampleTubeVolumeFmt() {
  static const CFmtNum fmt(0, 9999, 1, SNumFormatSpec{9, 4, 0}, SNumFormatSpec{0, 4, 0}, UT_freeSpaceVolume());
  return fmt;
}

const CFmtNum& BathTempFmt() {
  static const CFmtNum fmt(0, 999, 77.3, SNumFormatSpec{7, 3, 0}, SNumFormatSpec{0, 3, 0}, UT_AbsAnlTemp());
  return fmt;
}

const CFmtNum& EvacuationTimeFmt() {
  static const CFmtNum fmt(0, 999.99, 0.1, SNumFormatSpec{6, 2, 0}, SNumFormatSpec{0, 2, 0}, UT_Time_Hours());
  return fmt;
}

const CFmtNum& PoMeasurementIntervalFmt() {
  static const CFmtNum fmt(1, 30000, 120, SNumFormatSpec{5, 0, 0}, SNumFormatSpec{5, 0, 0}, UT_Time_Minutes());
  return fmt;
}

const CFmtNum& EquilibrationIntervalFmt() {
  static const CFmtNum fmt(1, 10000, 5, SNumFormatSpec{5, 0, 0}, SNumFormatSpec{5, 0, 0}, UT_Time_Seconds());
  return fmt;
}

const CFmtNum& AltVacuumLevelFmt() {
  static const CFmtNum fmt(0.001, 1, 0.01, SNumFormatSpec{8, 1, 1, 0, -8}, SNumFormatSpec{0, 1, 1, 0, -8}, UT_GasPressure());
  return fmt;
}

const CFmtNum& DegasPressureCoarseFmt() {
  static const CFmtNum fmt(0.001, 1000, 0.5, SNumFormatSpec{9, 2, 1}, SNumFormatSpec{0, 0, 1}, UT_GasPressure());
  return fmt;
}

const CFmtNum& DegasPressureFineFmt() {
  static const CFmtNum fmt(0.0000001, 1000, 0.01, SNumFormatSpec{9, 2, 1}, SNumFormatSpec{0, 0, 1}, UT_GasPressure());
  return fmt;
}

const CFmtNum& SpcAreaFmt() {
  static const CFmtNum fmt(0.000001, 9999.999999, 1, SNumFormatSpec{11, 6, 0}, SNumFormatSpec{0, 6, 0}, UT_SurfaceArea());
  return fmt;
}

const CFmtNum& SpcUserParameterFmt() {
  static const CFmtNum fmt(0, 10, 0, SNumFormatSpec{10, 3, 0}, SNumFormatSpec{10, 3, 0}, NoUnits());
  return fmt;
}

const CFmtNum& SpcConstantFmt() {
  static const CFmtNum fmt(1, 900, 760, SNumFormatSpec{10, 6, 0}, SNumFormatSpec{10, 6, 0}, NoUnits());
  return fmt;
}

const CFmtNum& SpcCorrelationFmt() {
  static const CFmtNum fmt(0, 9.9999999, 0, SNumFormatSpec{9, 7, 0}, SNumFormatSpec{9, 7, 0}, NoUnits());
  return fmt;
}

const CFmtNum& SpcMicroporeVolumeFmt() {
  static const CFmtNum fmt(0, 10, 0, SNumFormatSpec{10, 4, 0}, SNumFormatSpec{10, 4, 0}, UT_VolumeSpecific());
  return fmt;
}

const CFmtNum& SpcGenericFmt() {
  static const CFmtNum fmt(std::numeric_limits<double>::min(), std::numeric_limits<double>::max(), 0, SNumFormatSpec{12, 9, 0}, SNumFormatSpec{0, 9, 0}, NoUnits());
  return fmt;
}
