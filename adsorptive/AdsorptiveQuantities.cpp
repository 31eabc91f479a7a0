#include "adsorptive/AdsorptiveQuantities.h"

#include "core/UnitTypes.h"

namespace {

SNumFormatSpec Fixed(int width, int decimals) { return SNumFormatSpec{width, decimals, 0}; }

CFmtNum Make(double lo, double hi, double dflt, int width, int decimals, const CUnits& units) {
  return CFmtNum(lo, hi, dflt, Fixed(width, decimals), Fixed(0, decimals), units);
}

CStr IdText(unsigned id) { return CStr(id); }

}  // namespace

#define ZAD_FMT(Fn, ...)                     \
  const CFmtNum& Fn() {                      \
    static const CFmtNum fmt = Make(__VA_ARGS__); \
    return fmt;                              \
  }

ZAD_FMT(ManifoldPressFmt, 0.01, 7650, 925, 7, 2, UT_GasPressure())
ZAD_FMT(NonIdealityFmt, -1, 1, 0.000062, 10, 7, NoUnits())
ZAD_FMT(DCFFmt, 0.0000001, 1, 0.0015468, 9, 7, NoUnits())
ZAD_FMT(AdsorbateCSAreaFmt, 0.001, 99.999, 0.162, 6, 3, UT_AtomicArea())
ZAD_FMT(AdsorbateMolWeightFmt, 2, 1000, 28.01, 7, 2, NoUnits())
ZAD_FMT(MFCGasConstantFmt, 0.01, 2, 1, 5, 3, NoUnits())
ZAD_FMT(MFCGasInertFmt, 0, 100, 0, 7, 3, NoUnits())
ZAD_FMT(VaporParamAFmt, 0, 9999.9999, 0, 9, 4, NoUnits())
ZAD_FMT(VaporParamBFmt, 0, 9999.9999, 0, 9, 4, NoUnits())
ZAD_FMT(VaporParamCFmt, -400, 0, 0, 9, 4, NoUnits())
ZAD_FMT(Kelvin2Fmt, 0, 1000, 0, 7, 2, UT_AbsTemp())
ZAD_FMT(Kelvin3Fmt, 0, 1000, 0, 8, 3, UT_AbsTemp())
ZAD_FMT(VaporTemperatureFmt, 20, 43, 43, 4, 1, UT_AbsTempInternalC())
ZAD_FMT(ThermalConductivityFmt, 0.01, 100, 1, 6, 2, NoUnits())
ZAD_FMT(ActiveGasPctConcFmt, 0, 100, 0, 7, 3, UT_Percentage())
ZAD_FMT(HardSphereDiameterFmt, 1, 10, 3.86, 4, 1, UT_SmallLength())
ZAD_FMT(LengthFmt, 0, 100, 1, 8, 4, UT_SmallLength())
ZAD_FMT(MSMZRatioFmt, 1, 999, 1, 3, 0, NoUnits())
ZAD_FMT(MSIntensityFmt, 0, 9999, 9999, 4, 0, NoUnits())
ZAD_FMT(PoPressFmt, 0.1, 999999, 760, 10, 3, UT_GasPressure())
ZAD_FMT(PsatTemperatureFmt, 0, 999, 0, 6, 2, UT_AbsAnlTemp())

#undef ZAD_FMT

CStr DosingModeLabel(const EDosingMode& mode) {
  switch (mode) {
    case kDosingNormal: return IdText(IDS_DOSING_NORMAL);
    case kDosingFromPsat: return IdText(IDS_DOSING_FROM_PSAT);
    case kDosingFromSamplePort: return IdText(IDS_DOSING_FROM_SAMPLE_PORT);
    case kDosingVapor: return IdText(IDS_DOSING_VAPOR);
    case kDosingMode4: return IdText(IDS_DOSING_MODE4);
  }
  return IdText(IDS_ADS_NOT_AVAILABLE);
}

CStr CompressibilityCorrectionLabel(const EAdsCompressibilityCorrection& c) {
  switch (c) {
    case kCorrectionFromData: return IdText(IDS_CORRECTION_FROM_DATA);
    case kCorrectionFromFactors: return IdText(IDS_CORRECTION_FROM_FACTORS);
  }
  return IdText(IDS_ADS_NOT_AVAILABLE);
}

CStr VaporPressureRelationLabel(const EAdsVaporPressureRelation& r) {
  switch (r) {
    case kVaporPressureFromData: return IdText(IDS_VAPOR_FROM_DATA);
    case kVaporPressureAntoine: return IdText(IDS_VAPOR_ANTOINE);
  }
  return IdText(IDS_ADS_NOT_AVAILABLE);
}

bool DisplaysEqual(const TFormattedNumeric<double>& q, double x) {
  return q.GetFmt().Format(x) == q.Format();
}
