#include "chemi/static/StatChemQuantities.h"

#include "core/UnitTypes.h"

namespace {
SNumFormatSpec Fixed(int width, int decimals) { return SNumFormatSpec{width, decimals, 0}; }
}  // namespace

#define ZAD_STATCHEM_FMT(FMT, UNITS, EW, DW, DEC, LO, HI, DEF)                        \
  const CFmtNum& FMT() {                                                              \
    static const CFmtNum fmt(LO, HI, DEF, Fixed(EW, DEC), Fixed(DW, DEC), UNITS);     \
    return fmt;                                                                       \
  }

ZAD_STATCHEM_FMT(DoseAmountFmt, UT_GasAmountAdsorbed(), 6, 6, 3, 0.001, 10, 0.001)
ZAD_STATCHEM_FMT(EquilibrationDelayFmt, UT_Time_Hours(), 6, 6, 2, 0, 999, 0)
ZAD_STATCHEM_FMT(RelPressToleranceFmt, UT_Percentage(), 5, 0, 1, 0, 100, 5)
ZAD_STATCHEM_FMT(DoseDelayFmt, UT_Time_Seconds(), 2, 0, 0, 10, 30, 10)
ZAD_STATCHEM_FMT(StatFlowRateFmt, UT_GasFlowRate(), 5, 0, 1, 0, 200, 50)
ZAD_STATCHEM_FMT(FillerRodDiameterFmt, UT_TubeDiameter(), 5, 0, 3, 0.1, 12, 3)
ZAD_STATCHEM_FMT(ManualFreespaceFmt, UT_freeSpaceVolume(), 9, 0, 4, 0, 1000, 20)
ZAD_STATCHEM_FMT(PreAnalysisEvacTimeFmt, UT_Time_Hours(), 6, 6, 2, 0, 999.99, 0.5)
ZAD_STATCHEM_FMT(PressureMinFmt, UT_GasPressure(), 3, 0, 0, 0, 800, 0)
ZAD_STATCHEM_FMT(TargetPressureFmt, UT_GasPressure(), 11, 0, 6, 0.05, 900, 0.05)
ZAD_STATCHEM_FMT(UEvacuationTimeFmt, UT_Time_Minutes(), 4, 0, 0, 5, 1440, 60)
ZAD_STATCHEM_FMT(UTaskDurationFmt, UT_Time_Minutes(), 4, 0, 0, 1, 1000, 60)
ZAD_STATCHEM_FMT(OptionSecondsFmt, UT_Time_Seconds(), 5, 5, 0, 1, 10000, 5)

#undef ZAD_STATCHEM_FMT

// Outgas rates span several decades: one decimal in scientific notation.
const CFmtNum& LeakOutgasRateFmt() {
  static const CFmtNum fmt(0.000001, 0.1, 0.004, SNumFormatSpec{8, 1, 1, 0, -8.0, 0},
                           SNumFormatSpec{0, 1, 1, 0, -8.0, 0}, UT_GasPressureRateMin());
  return fmt;
}
