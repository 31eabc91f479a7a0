#include "porosimetry/PoroQuantities.h"

#include "core/UnitTypes.h"

namespace {

SNumFormatSpec Fixed(int width, int decimals) { return SNumFormatSpec{width, decimals, 0}; }
SNumFormatSpec Sci(int width, int decimals) { return SNumFormatSpec{width, decimals, 1}; }

CFmtNum Fmt(double lo, double hi, double dflt, SNumFormatSpec edit, SNumFormatSpec display, const CUnits& units) {
  return CFmtNum(lo, hi, dflt, edit, display, units);
}

}  // namespace

// Each unit is built on first use; a function-local static is safe when two
// threads ask at once.
#define ZAD_HGPORO_UNIT(Name, Label)        \
  const CUnits& Name() {                    \
    static const CUnits units(#Name, Label); \
    return units;                           \
  }

ZAD_HGPORO_UNIT(UT_Degrees, 19571)
ZAD_HGPORO_UNIT(UT_Dynes_per_cm, 19590)
ZAD_HGPORO_UNIT(UT_Grams_per_mL, 19592)
ZAD_HGPORO_UNIT(UT_uL_per_pF, 19595)
ZAD_HGPORO_UNIT(UT_MinutesPerDecade, 19605)
ZAD_HGPORO_UNIT(UT_Minutes, 10065)
ZAD_HGPORO_UNIT(UT_Seconds, 10067)
ZAD_HGPORO_UNIT(UT_microMetersHg, 10126)

#undef ZAD_HGPORO_UNIT

namespace NHgPoro {

#define ZAD_HGPORO_FMT(Fn, ...)                  \
  const CFmtNum& Fn() {                          \
    static const CFmtNum fmt = Fmt(__VA_ARGS__); \
    return fmt;                                  \
  }

ZAD_HGPORO_FMT(BETSurfaceAreaFmt, 0.0001, 9999.9999, 200, Fixed(9, 4), Fixed(0, 4), UT_SurfaceArea())
ZAD_HGPORO_FMT(ContactAngleFmt, 90.1, 179.9, 130, Fixed(7, 3), Fixed(0, 3), UT_Degrees())
ZAD_HGPORO_FMT(EvacFastCrossoverFmt, 100, 50000, 900, Fixed(5, 0), Fixed(0, 0), UT_microMetersHg())
ZAD_HGPORO_FMT(EvacTimeFmt, 0, 10000, 5, Fixed(5, 0), Fixed(0, 0), UT_Minutes())
ZAD_HGPORO_FMT(FillPressureFmt, 0.2, 20, 0.5, Fixed(6, 3), Fixed(0, 3), UT_Pressure())
ZAD_HGPORO_FMT(FractalDimFmt, 0, 1500, 200, Fixed(9, 3), Fixed(0, 3), NoUnits())
ZAD_HGPORO_FMT(HGEvacPressureFmt, 15, 500, 50, Fixed(7, 0), Fixed(0, 0), UT_microMetersHg())
ZAD_HGPORO_FMT(HGEvacRateFmt, 0.2, 10, 5, Fixed(6, 1), Fixed(0, 1), UT_PressureRate())
ZAD_HGPORO_FMT(HGPoreSizeFmt, 5, 50000000, 5, Fixed(10, 1), Fixed(0, 1), UT_CircleArea().Combine(UT_SmallLength()))
ZAD_HGPORO_FMT(HGTemperatureFmt, 10, 50, 25, Fixed(5, 2), Fixed(0, 2), UT_AbsTempInternalC())
ZAD_HGPORO_FMT(HgDensityFmt, 13, 14, 13.5335, Fixed(7, 4), Fixed(0, 4), UT_Grams_per_mL())
ZAD_HGPORO_FMT(HgSurfaceTensionFmt, 400, 600, 485, Fixed(7, 3), Fixed(0, 3), UT_Dynes_per_cm())
ZAD_HGPORO_FMT(IntrScanRateFmt, 0.00001, 1, 0.001, Fixed(7, 5), Fixed(0, 5),
               UT_IntrusionSpecific().Combine(UT_Time_Seconds()))
ZAD_HGPORO_FMT(IntrusionVolFmt, -100, 100, 0, Fixed(9, 4), Fixed(0, 4), UT_IntrusionSpecific())
ZAD_HGPORO_FMT(LinearCompressibilityFmt, -1, 0, -0.000000274, Sci(12, 4), Sci(0, 4), UT_Pressure_Inv())
ZAD_HGPORO_FMT(MediumCrossoverPressureFmt, 0.1, 0.5, 0.2, Fixed(6, 2), Fixed(0, 2), UT_Pressure())
ZAD_HGPORO_FMT(MediumCrossoverVacuumFmt, 500, 25000, 10000, Fixed(5, 0), Fixed(0, 0), UT_microMetersHg())
ZAD_HGPORO_FMT(PenConstantFmt, 1, 50, 10.79, Fixed(6, 3), Fixed(0, 3), UT_uL_per_pF())
ZAD_HGPORO_FMT(PenHeadPressFmt, 3, 5, 4.68, Fixed(5, 3), Fixed(0, 3), UT_Pressure())
ZAD_HGPORO_FMT(PenStemVolumeFmt, 0.02, 10, 0.412, Fixed(7, 4), Fixed(0, 4), UT_Intrusion())
ZAD_HGPORO_FMT(PenVolumeFmt, 1, 30, 1, Fixed(7, 4), Fixed(0, 4), UT_Intrusion())
ZAD_HGPORO_FMT(PressScanRateFmt, 1, 180, 5, Fixed(5, 1), Fixed(0, 1), UT_MinutesPerDecade())
ZAD_HGPORO_FMT(QuadraticCompressibilityFmt, -1, 1, 0.000000000000285, Sci(12, 4), Sci(0, 4), UT_Pressure_Inv_Sqr())
ZAD_HGPORO_FMT(ReverberiPoreSizeFmt, 30, 60000, 30, Fixed(7, 1), Fixed(0, 1),
               UT_CircleArea().Combine(UT_SmallLength()))
ZAD_HGPORO_FMT(SpecificIntVolFmt, 0, 100, 0, Fixed(7, 3), Fixed(0, 3), UT_IntrusionSpecific())
ZAD_HGPORO_FMT(EquilIntervalFmt, 0, 10000, 0, Fixed(5, 0), Fixed(0, 0), UT_Seconds())
ZAD_HGPORO_FMT(SecondsFormat, 0, 10000, 0, Fixed(5, 0), Fixed(0, 0), UT_Seconds())
ZAD_HGPORO_FMT(EvacTimeShortFmt, 0, 10000, 5, Fixed(5, 0), Fixed(0, 0), UT_Minutes())
ZAD_HGPORO_FMT(PointsPerDecadeFmt, 0, 500, 0, Fixed(3, 0), Fixed(0, 0), NoUnits())
ZAD_HGPORO_FMT(ReverberiSizesFmt, 2, 20, 10, Fixed(2, 0), Fixed(0, 0), NoUnits())
ZAD_HGPORO_FMT(JaxtilDensityFmt, 0.001, 50, 1, Fixed(9, 4), Fixed(0, 4), UT_Grams_per_mL())
ZAD_HGPORO_FMT(JaxtilPressureFmt, 0.1, 61000, 0.1, Fixed(9, 2), Fixed(0, 2), UT_Pressure())
ZAD_HGPORO_FMT(CondFormationFactFmt, 0.001, 1, 0.025, Fixed(5, 3), Fixed(0, 3), NoUnits())
// The increment of a pressure-table row: 0 means none, so the range starts there.
ZAD_HGPORO_FMT(JaxtilPressureIncrementFmt, 0, 61000, 0, Fixed(9, 2), Fixed(0, 2), UT_Pressure())
ZAD_HGPORO_FMT(AssemblyMassFmt, 1, 1000, 1, Fixed(9, 4), Fixed(0, 4), UT_Weight())
ZAD_HGPORO_FMT(EquilRateFmt, 0, 1000, 0, Fixed(8, 3), Fixed(0, 3), UT_IntrusionEquil())

#undef ZAD_HGPORO_FMT

const CStr& BulletPrefix() {
  static const CStr text(u"\u2022 ");
  return text;
}

bool IsAtMostAtDisplayPrecision(const TFormattedNumeric<double>& value, double other) {
  if (other > value.GetValue()) return true;
  return value.GetFmt().Format(value.GetValue()) == value.GetFmt().Format(other);
}

CStr PoreSizeWord(int32_t choice) {
  std::u16string w = CStr(choice == 2 ? 10009u : 10011u).Std();
  for (char16_t& c : w)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return CStr(w);
}

}  // namespace NHgPoro
