#include "porosimetry/reports/SummaryQuantities.h"

#include "core/UnitTypes.h"

namespace {

SNumFormatSpec SumFixed(int width, int decimals) { return SNumFormatSpec{width, decimals, 0}; }

const CUnits& UT_millidarcy() {
  static const CUnits units("UT_millidarcy", 19607);
  return units;
}

}  // namespace

namespace NHgPoro {

#define ZAD_HGSUM_FMT(Fn, lo, hi, dflt, w, d, units)                                        \
  const CFmtNum& Fn() {                                                                     \
    static const CFmtNum fmt(lo, hi, dflt, SumFixed(w, d), SumFixed(0, d), units);           \
    return fmt;                                                                             \
  }

ZAD_HGSUM_FMT(PermeabilityFmt, 0.0, 1000.0, 200.0, 9, 4, UT_millidarcy())
ZAD_HGSUM_FMT(PermConstantFmt, 0.0025, 0.01, 1.0 / 226.0, 7, 5, NoUnits())
ZAD_HGSUM_FMT(PoreShapeExpFmt, 0.02, 2.0, 1.0, 4, 2, NoUnits())
ZAD_HGSUM_FMT(TortuosityFmt, 0.0, 1500.0, 200.0, 9, 4, NoUnits())
ZAD_HGSUM_FMT(TortFactorFmt, 0.0, 1500.0, 200.0, 7, 3, NoUnits())
ZAD_HGSUM_FMT(BreakthroughPressRatioFmt, 0.0, 1.0, 1.0, 6, 4, NoUnits())
ZAD_HGSUM_FMT(Percent2Fmt, 0.0, 100.0, 0.0, 6, 2, UT_Percentage())
ZAD_HGSUM_FMT(Percent3Fmt, 0.0, 100.0, 5.0, 8, 4, UT_Percentage())
ZAD_HGSUM_FMT(GeneralValueFormat, 0.0, 1500.0, 200.0, 9, 4, NoUnits())
ZAD_HGSUM_FMT(FractionalValueFormat, 0.0, 999.999, 0.0, 7, 3, NoUnits())
ZAD_HGSUM_FMT(GenericFmt, -10000.0, 10000.0, 0.0, 11, 4, NoUnits())

#undef ZAD_HGSUM_FMT

}  // namespace NHgPoro
