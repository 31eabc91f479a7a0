#include "porosimetry/reports/ReductionQuantities.h"

#include <mutex>

#include "core/UnitTypes.h"

namespace {

SNumFormatSpec FixedSpec(int width, int decimals) { return SNumFormatSpec{width, decimals, 0}; }
SNumFormatSpec SciSpec(int width, int decimals) { return SNumFormatSpec{width, decimals, 1}; }

}  // namespace

namespace NHgPoro {

#define ZAD_HGRED_FMT(Fn, lo, hi, dflt, edit, display, units) \
  const CFmtNum& Fn() {                                       \
    static const CFmtNum fmt(lo, hi, dflt, edit, display, units); \
    return fmt;                                               \
  }

ZAD_HGRED_FMT(JaxtilParticleSizeFmt, 10.0, 50000000.0, 10.0, FixedSpec(9, 0), FixedSpec(0, 0),
              UT_CircleArea().Combine(UT_SmallLength()))
ZAD_HGRED_FMT(JaxtilPoreVolumeFmt, -100.0, 100.0, 0.1, FixedSpec(9, 4), FixedSpec(0, 4), UT_IntrusionSpecific())
ZAD_HGRED_FMT(JaxtilDiffPoreVolumeFmt, -1.0, 1.0, 0.0, FixedSpec(12, 3), SciSpec(0, 3),
              UT_IntrusionSpecific().Combine(UT_SmallLength_Inv()).Combine(UT_CircleArea_Inv()))
ZAD_HGRED_FMT(JaxtilLogDiffPoreVolumeFmt, -10000.0, 10000.0, 0.0, FixedSpec(12, 3), SciSpec(0, 3),
              UT_IntrusionSpecific())
ZAD_HGRED_FMT(JaxtilPoreAreaFmt, -10000.0, 10000.0, 0.0, FixedSpec(10, 3), FixedSpec(0, 3), UT_SurfaceArea())
ZAD_HGRED_FMT(JaxtilPorosityFmt, 1.0, 1000.0, 1.0, FixedSpec(9, 4), FixedSpec(0, 4), UT_Percentage())
ZAD_HGRED_FMT(PercentFmt, 0.0, 100.0, 0.0, FixedSpec(8, 4), FixedSpec(0, 4), UT_Percentage())
ZAD_HGRED_FMT(PercentStemFmt, 0.0, 100.0, 0.0, FixedSpec(3, 0), FixedSpec(0, 0), UT_Percentage())
ZAD_HGRED_FMT(PoreNumberPercentFmt, 0.0, 100.0, 0.0, FixedSpec(7, 3), FixedSpec(0, 3), UT_Percentage())
ZAD_HGRED_FMT(TimeMinutesFormat, 0.0, 10000.0, 0.0, FixedSpec(7, 1), FixedSpec(7, 2), UT_Time_Minutes())

#undef ZAD_HGRED_FMT

}  // namespace NHgPoro

CUnitsContext::Ptr GetHgPoroUnitsContext() {
  static std::once_flag once;
  static CUnitsContext::Ptr context;
  std::call_once(once, [] {
    CUnitsContext::SelectionMap selections;
    selections[CStr(u"CircleArea")] = UnitSelection_Poresize();
    selections[CStr(u"Cumulative")] = UnitSelection_Cumulative();
    CUnitsContext::UnitsMap units;
    units.emplace(CStr(u"CircleArea"), UT_CircleArea());
    context = CUnitsContext::Create(CStr(u"UnitsContextHgPoroLib"), std::move(selections), std::move(units));
  });
  return context;
}
