#include "chemi/dynamic/FlowChemQuantities.h"

#include "core/UnitTypes.h"

namespace {

SNumFormatSpec FlowFixed(int width, int decimals) { return SNumFormatSpec{width, decimals, 0}; }

CFmtNum FlowFmt(double lo, double hi, double dflt, int width, int decimals, int displayWidth, const CUnits& units) {
  return CFmtNum(lo, hi, dflt, FlowFixed(width, decimals), FlowFixed(displayWidth, decimals), units);
}

// Automatic notation: fixed between 0.1 and 999, scientific elsewhere.
CFmtNum FlowAutoFmt(int decimals) {
  SNumFormatSpec spec{9, decimals, 2, 999, 0.1, decimals};
  return CFmtNum(-20, 20, 0, spec, spec, NoUnits());
}

}  // namespace

// The detector's slope limit of the peak search, in percent of full scale
// per second: a unit of its own, made on first use and kept.
const CUnits& UT_PercentFullScalePerSec() {
  static const CUnits units("UT_PercentFullScalePerSec", 21398);
  return units;
}

#define ZAD_FLOWCHEM_FMT(Fn, ...)                      \
  const CFmtNum& Fn() {                                \
    static const CFmtNum fmt = FlowFmt(__VA_ARGS__);   \
    return fmt;                                        \
  }

ZAD_FLOWCHEM_FMT(AmbPressFmt, 500, 899, 760, 3, 0, 0, UT_GasPressure())
ZAD_FLOWCHEM_FMT(AmbSatPressFmt, 0.1, 99999.38, 775, 8, 3, 0, UT_GasPressure())
ZAD_FLOWCHEM_FMT(AmbTempFmt, 10, 40, 25, 4, 1, 0, UT_Temperature())
ZAD_FLOWCHEM_FMT(ConcentrationFmt, 0, 100, 0, 6, 2, 0, UT_Percentage())
ZAD_FLOWCHEM_FMT(MetalCSAreaFmt, 0.0001, 10, 1.0, 7, 4, 0, NoUnits())
ZAD_FLOWCHEM_FMT(PhysicalInjectionVolFmt, 0, 99.9999, 1.0, 7, 4, 7, UT_Volume())
ZAD_FLOWCHEM_FMT(SampleMinutesFmt, 0, 99999, 0, 8, 2, 0, UT_Time_Minutes())
ZAD_FLOWCHEM_FMT(SampleSecondsFmt, 0.02, 3600, 0, 5, 2, 5, UT_Time_Seconds())
ZAD_FLOWCHEM_FMT(StoFactorFmt, 0.001, 100, 1.0, 7, 3, 0, NoUnits())
ZAD_FLOWCHEM_FMT(ExportTimeFmt, 0, 99999, 0, 10, 4, 0, UT_Time_Minutes())
ZAD_FLOWCHEM_FMT(FlowRateChemLFmt, 0, 200, 10, 6, 2, 0, UT_GasAmountPerMin())
ZAD_FLOWCHEM_FMT(TCDSignalFmt, -20, 20, 0, 9, 5, 0, NoUnits())
// Recorded temperatures are held in degrees Celsius and shown in the user's
// temperature unit, as the peak editor's temperature axis shows them.
ZAD_FLOWCHEM_FMT(MeasuredTempFmt, -100, 1100, 0, 6, 1, 0, UT_AbsTempInternalC())
ZAD_FLOWCHEM_FMT(ChemiVolumeFmt, 0, 20, 0, 8, 5, 0, UT_GasAmountAdsorbedAbs())
ZAD_FLOWCHEM_FMT(RampRateFmt, 0.1, 90, 0.1, 4, 1, 0, UT_Temperature())
ZAD_FLOWCHEM_FMT(PeakHeightFmt, 0, 100, 0.25, 6, 2, 0, UT_PercentFullScale())
// The search's minimum area and baseline slope are shown and typed to the
// hundredth: its usual slope of 0.01 %FS/s must survive an edit.
ZAD_FLOWCHEM_FMT(PeakMinAreaFmt, 0, 100, 1.0, 6, 2, 0, UT_PercentFullScale().Combine(UT_Time_Minutes()))
ZAD_FLOWCHEM_FMT(PeakBaselineSlopeFmt, 0, 100, 0.1, 6, 2, 0, UT_PercentFullScalePerSec())

#undef ZAD_FLOWCHEM_FMT

const CFmtNum& ArbitrarySignal2Fmt() {
  static const CFmtNum fmt = FlowAutoFmt(2);
  return fmt;
}
const CFmtNum& ArbitrarySignal3Fmt() {
  static const CFmtNum fmt = FlowAutoFmt(3);
  return fmt;
}
// Peak areas: fixed with 5 decimals between 0.1 and 999, else 3 decimals
// in scientific notation.
const CFmtNum& SpecificAreaFmt() {
  static const CFmtNum fmt(-20, 20, 0, SNumFormatSpec{9, 5, 2, 999, 0.1, 3}, SNumFormatSpec{9, 5, 2, 999, 0.1, 3},
                           NoUnits());
  return fmt;
}
const CFmtNum& PeakSensitivityFmt() {
  SNumFormatSpec spec{3, 1, 1};
  static const CFmtNum fmt(0, 100, 0.01, spec, spec, UT_PercentFullScale());
  return fmt;
}
