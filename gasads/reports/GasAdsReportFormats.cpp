#include "gasads/reports/GasAdsReportFormats.h"

#include "core/UnitTypes.h"

const CFmtNum& PctPorosityFmt() {
  static const CFmtNum fmt(0, 1000, 0, SNumFormatSpec{9, 2, 0}, SNumFormatSpec{0, 2, 0}, UT_Percentage());
  return fmt;
}

const CFmtNum& SurfaceAreaFmt() {
  static const CFmtNum fmt(0.0001, 9999.9999, 1, SNumFormatSpec{9, 4, 0}, SNumFormatSpec{0, 4, 0}, UT_SurfaceArea());
  return fmt;
}

const CFmtNum& PoreVolumeFmt() {
  static const CFmtNum fmt(0, 99.999999, 1, SNumFormatSpec{9, 6, 0}, SNumFormatSpec{0, 6, 0}, UT_VolumeSpecific());
  return fmt;
}

const CFmtNum& PoreWidth3Fmt() {
  static const CFmtNum fmt(1, 99999.999, 1, SNumFormatSpec{9, 3, 0}, SNumFormatSpec{0, 3, 0}, UT_SmallLength());
  return fmt;
}
